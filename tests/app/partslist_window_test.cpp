// SPDX-License-Identifier: GPL-3.0-or-later
// The parts list from the window: the sheet choice, the report window and its options, the
// export, the table placed on the sheet as one undo step, and the table of contents.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/gui/PagesPanel.h"
#include "editor/editor.h"
#include "elements/Gruppe.h"
#include "elements/bauteil.h"
#include "elements/text.h"
#include "output/gui/PageSelectDlg.h"
#include "platform/messages.h"
#include "schematic/gui/SListExport_Dlg.h"
#include "schematic/gui/SListGenerate_Dlg.h"
#include "schematic/gui/SList_Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

class PartsListWindow : public AppTest {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        return form;
    }
    static void Put(TSheet& sheet, const QString& designator, const QString& value) {
        sheet.Elements.push_back(Part(designator, value));
    }
    static std::unique_ptr<TBauteil> Part(const QString& designator, const QString& value) {
        auto c = std::make_unique<TBauteil>();
        c->Designator = designator;
        TText& d = *c->DesignatorLabel;
        d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
        TText& v = *c->ValueLabel;
        v.SetTextAndFormat(value, v.Font, v.Alignment, v.Font.Height);
        return c;
    }
    // Sheet 1: R1 .. R40 of one value; sheet 2: C1 and, inside a group, C2; sheet 3 reserved.
    static void Fill(TDocument& doc) {
        while (doc.SheetCount() < 3)
            doc.CreateSheet(false);
        for (int i = 1; i <= 40; ++i)
            Put(doc.Sheet(0), QStringLiteral("R%1").arg(i), "1k");
        Put(doc.Sheet(1), "C1", "10n");
        auto g = std::make_unique<TGruppe>();
        g->Add(Part("C2", "22n"));
        doc.Sheet(1).Elements.push_back(std::move(g));
        doc.Sheet(2).ReserveSheet = true;
        Put(doc.Sheet(2), "K1", "relay");
        doc.ShowSheet(0);
    }
};

TEST_F(PartsListWindow, ReportOptionsExportAndTablesOnTheSheetAsOneUndoStep) {
    auto form = Start();
    TDocument& doc = *form->Document;
    Fill(doc);
    TEditor* sheet = form->CurrentEditor();
    ASSERT_TRUE(sheet);
    const size_t before = sheet->Elements.size();

    auto* button = form->ToolBar1->findChild<QToolButton*>("TB_SList");
    ASSERT_NE(button, nullptr);
    form->UpdateCommands();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(form->Stcklisteerstellen1->text(), GetMessage(1415));

    QString exported = Scratch() + "bom.txt";
    QStringList seen;
    form->DialogHook = [&](QDialog& d) {
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            EXPECT_EQ(pages->windowTitle(), GetMessage(5010));
            EXPECT_EQ(pages->LB_Seiten->item(2)->text(), TPageSelectDlg::ReservedMarker);
            pages->B_Alle->click();
            pages->accept();
            return;
        }
        if (auto* f = dynamic_cast<TSListForm*>(&d)) {
            EXPECT_EQ(f->L_Status->text(), " " + GetMessage(7216) + " 42");
            // Not merged: the header, two groups each led by a rule, one row per component.
            EXPECT_EQ(f->Rows().size(), 1 + 1 + 2 + 1 + 40);
            EXPECT_FALSE(f->TrackBar1->isVisible());
            f->CB_Werte->click(); // rebuilds at once
            EXPECT_TRUE(f->TrackBar1->isVisible());
            EXPECT_TRUE(f->RichEdit->toPlainText().contains(GetMessage(7218)));
            // The designator column starts as wide as the widest designator: R1 .. R40 wrap.
            const qsizetype narrow = f->Rows().size();
            EXPECT_GT(narrow, 10);
            f->TrackBar1->setValue(10000);
            EXPECT_LT(f->Rows().size(), narrow);
            // The export joins the pieces again: C1, C2 and the forty R in one row.
            TSListExportOptions eo;
            eo.Merge = true;
            EXPECT_EQ(ExportGrid(f->Table(true), eo).size(), 1u + 3u);
            f->CB_Werte->click();

            // The export: the grid from the report, saved as the text file.
            f->ExportDlg->ChooseFile = [&](const QString&, const QString&) { return exported; };
            f->B_Exportieren->click();

            // The table: 42 rows at 16 a table.
            f->B_AufBlatt->click();
            return;
        }
        if (auto* e = dynamic_cast<TSListExportDlg*>(&d)) {
            seen << "export";
            EXPECT_EQ(e->SG_Export->rowCount(), 42);
            e->CB_Feldnamen->click();
            EXPECT_EQ(e->SG_Export->rowCount(), 43);
            e->SG_Export->item(1, 1)->setText("edited;value");
            e->B_Speichern->click();
            return;
        }
        if (auto* g = dynamic_cast<TSListGenerateDlg*>(&d)) {
            seen << "generate";
            EXPECT_EQ(g->windowTitle(), GetMessage(7330));
            EXPECT_TRUE(g->GB_Hoehe->title().contains("(42 " + GetMessage(7338) + ")"));
            g->RB_Manuell->click();
            g->SE_Zeilen->setValue(16);
            EXPECT_EQ(g->L_Umbruch->text(), "2 " + GetMessage(7342));
            g->CB_Alternierend->click();
            g->B_Einfuegen->click();
            return;
        }
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
    };
    button->click();
    EXPECT_EQ(seen, (QStringList{"export", "generate"}));

    const QByteArray bytes = ReadBytes(exported);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                            (bytes.size() - 2) / 2);
    const QStringList lines = text.split("\r\n");
    EXPECT_EQ(lines.size(), 43 + 1); // the names and 42 rows, each ended by CR LF
    EXPECT_EQ(lines[0], GetMessage(7217) + ";" + GetMessage(7219));
    EXPECT_EQ(lines[1], "C1;\"edited;value\"");

    // The tables float with the pointer until a click drops them.
    ASSERT_EQ(sheet->Mode, TToolMode::Placing);
    sheet->MouseDown(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton, {});
    sheet->MouseUp(QPoint(300, 300), Qt::LeftButton, Qt::NoButton, {});
    ASSERT_EQ(sheet->Elements.size(), before + 1);
    const auto& tables = dynamic_cast<const TGruppe&>(*sheet->Elements.back());
    EXPECT_EQ(tables.ChildCount(), 3);
    // With alternating rows the first data row is plain, the second shaded: the first band
    // starts three rows (header, empty line, first data row) below the top, the frame half a
    // row above it.
    const auto& first = dynamic_cast<const TGruppe&>(tables.Child(0));
    const TRRect frame = first.Child(0).GetBounds();
    const TRRect band = first.Child(1).GetBounds();
    EXPECT_NEAR(band.Top - frame.Top, 8 + 3 * 16, 1.5);

    form->Undo->trigger();
    EXPECT_EQ(sheet->Elements.size(), before);
    form->Document->Modified = false;
    form->close();
}

TEST_F(PartsListWindow, RtfSaveOpenAndClipboard) {
    auto form = Start();
    Fill(*form->Document);
    const QString rtf = Scratch() + "report.rtf";
    const QString pdf = Scratch() + "report.pdf";
    form->DialogHook = [&](QDialog& d) {
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            pages->accept(); // the current sheet
            return;
        }
        auto* f = dynamic_cast<TSListForm*>(&d);
        ASSERT_TRUE(f);
        f->ChooseFile = [&](bool, const QString&) { return rtf; };
        f->B_Save->click();
        const QStringList rows = f->Rows();
        f->CB_Horz->click();
        EXPECT_NE(f->Rows(), rows);
        f->B_Open->click();
        EXPECT_EQ(f->Rows(), rows);

        f->B_Kopieren->click();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->data("text/rtf").startsWith("{\\rtf1"));
        EXPECT_TRUE(m->text().startsWith(GetMessage(7217)));

        f->ChoosePrinter = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        f->B_Print->click();
        f->B_Close->click();
    };
    form->Stcklisteerstellen1->trigger();
    EXPECT_TRUE(ReadBytes(rtf).contains("R40"));
    EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::Select); // closed: nothing to place
    form->Document->Modified = false;
    form->close();
}

// The window's options and place outlive the program: kept when it closes, written at shutdown,
// read at the next start.
TEST_F(PartsListWindow, OptionsAndPlaceSurviveARestart) {
    auto open = [](TForm1& form, const std::function<void(TSListForm&)>& look) {
        Fill(*form.Document);
        bool shown = false;
        form.DialogHook = [&](QDialog& d) {
            if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
                pages->accept();
                return;
            }
            auto* f = dynamic_cast<TSListForm*>(&d);
            ASSERT_TRUE(f);
            shown = true;
            look(*f);
            f->reject();
        };
        form.ToolBar1->findChild<QToolButton*>("TB_SList")->click();
        EXPECT_TRUE(shown);
        form.Document->Modified = false;
        form.close();
    };
    double width = 0;
    {
        auto form = Start();
        open(*form, [&](TSListForm& f) {
            f.CB_Werte->setChecked(true);
            f.RB_Anzahl->setChecked(true);
            f.CB_Vert->setChecked(false);
            f.SE_FontSize->setValue(11);
            f.SE_Oben->setValue(25);
            f.RB_Quer->setChecked(true);
            f.TrackBar1->setValue(f.TrackBar1->value() * 2);
            width = f.Options().DesignatorWidth;
            f.setGeometry(40, 50, 900, 600);
        });
    }
    auto form = Start();
    open(*form, [&](TSListForm& f) {
        EXPECT_TRUE(f.CB_Werte->isChecked());
        EXPECT_TRUE(f.RB_Anzahl->isChecked());
        EXPECT_FALSE(f.CB_Vert->isChecked());
        EXPECT_TRUE(f.CB_Horz->isChecked());
        EXPECT_EQ(f.SE_FontSize->value(), 11);
        EXPECT_EQ(f.SE_Oben->value(), 25);
        EXPECT_EQ(f.SE_Links->value(), 20);
        EXPECT_TRUE(f.RB_Quer->isChecked());
        EXPECT_GT(width, f.Report().MinDesignatorWidth * 1.5);
        EXPECT_NEAR(f.Options().DesignatorWidth, width, 1);
        EXPECT_EQ(f.geometry(), QRect(40, 50, 900, 600));
        // The list was built before the window had its size; shown, the track bar tells the
        // column's share of the report's width.
        static_cast<QWidget&>(f).show(); // the form hides show() with its own
        EXPECT_NEAR(f.TrackBar1->value(),
                    f.Options().DesignatorWidth / f.RichEdit->viewport()->width() * 10000, 1);
        EXPECT_NEAR(f.Options().DesignatorWidth, width, 1) << "showing changes no width";
    });
}

// The menu item and the pages panel's button run the same command.
TEST_F(PartsListWindow, TableOfContentsListsTheChosenSheets) {
    auto form = Start();
    TDocument& doc = *form->Document;
    Fill(doc);
    doc.Sheet(0).SheetName = "  Power  ";
    doc.Sheet(1).SheetName = "IO";
    TEditor* sheet = form->CurrentEditor();
    form->DialogHook = [&](QDialog& d) {
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            EXPECT_EQ(pages->windowTitle(), GetMessage(7350));
            pages->accept(); // every sheet that is not reserved is preselected
            return;
        }
        auto* g = dynamic_cast<TSListGenerateDlg*>(&d);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->windowTitle(), GetMessage(7350));
        EXPECT_TRUE(g->GB_Hoehe->title().startsWith(GetMessage(7351) + " (2 "));
        EXPECT_EQ(g->CB_Font->currentText(), "ARIAL");
        g->B_Einfuegen->click();
    };
    QPushButton* button = form->PagesContent->B_Inhaltsverzeichnis;
    EXPECT_EQ(button->text(), GetMessage(1421));
    EXPECT_TRUE(button->isEnabled());
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [&] { form->Inhaltsverzeichnis1->trigger(); }},
        {"pages panel", [&] { button->click(); }},
    };
    for (const auto& [name, run] : ways) {
        SCOPED_TRACE(name);
        const size_t before = sheet->Elements.size();
        run();
        ASSERT_EQ(sheet->Mode, TToolMode::Placing);
        sheet->MouseDown(QPoint(300, 300), Qt::LeftButton, Qt::LeftButton, {});
        sheet->MouseUp(QPoint(300, 300), Qt::LeftButton, Qt::NoButton, {});
        ASSERT_EQ(sheet->Elements.size(), before + 1);
        QStringList texts;
        for (const auto& e : dynamic_cast<const TGruppe&>(*sheet->Elements.back()).Children)
            if (const auto* t = dynamic_cast<const TText*>(e.get())) texts << t->ShownText;
        EXPECT_EQ(texts, (QStringList{GetMessage(7352), GetMessage(7353), "1", "Power", "2", "IO"}));
    }
    form->Document->Modified = false;
    form->close();
}

} // namespace
