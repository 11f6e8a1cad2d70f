// SPDX-License-Identifier: GPL-3.0-or-later
// The parts list from the window: the sheet choice, the report window and its options, the
// export, the table placed on the sheet as one undo step, and the table of contents.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/gui/pagespanel.h"
#include "editor/editor.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/text.h"
#include "output/gui/pageselectdlg.h"
#include "platform/messages.h"
#include "schematic/gui/partslistexportdlg.h"
#include "schematic/gui/partslisttabledlg.h"
#include "schematic/gui/partslistwindow.h"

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
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    static void Put(TSheet& sheet, const QString& designator, const QString& value) {
        sheet.Elements.push_back(Part(designator, value));
    }
    static std::unique_ptr<TComponent> Part(const QString& designator, const QString& value) {
        auto c = std::make_unique<TComponent>();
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
        auto g = std::make_unique<TGroup>();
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

    auto* button = form->MainToolBar->findChild<QToolButton*>("PartsListButton");
    ASSERT_NE(button, nullptr);
    form->UpdateCommands();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(form->PartsListAction->text(), GetMessage(1415));

    QString exported = Scratch() + "bom.txt";
    QStringList seen;
    form->DialogHook = [&](QDialog& d) {
        if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
            EXPECT_EQ(pages->windowTitle(), GetMessage(5010));
            EXPECT_EQ(pages->PageList->item(2)->text(), TPageSelectDlg::ReservedMarker);
            pages->SelectAllButton->click();
            pages->accept();
            return;
        }
        if (auto* f = dynamic_cast<TPartsListWindow*>(&d)) {
            EXPECT_EQ(f->StatusLabel->text(), " " + GetMessage(7216) + " 42");
            // Not merged: the header, two groups each led by a rule, one row per component.
            EXPECT_EQ(f->Rows().size(), 1 + 1 + 2 + 1 + 40);
            EXPECT_FALSE(f->ColumnFactorSlider->isVisible());
            f->MergeCheck->click(); // rebuilds at once
            EXPECT_TRUE(f->ColumnFactorSlider->isVisible());
            EXPECT_TRUE(f->ReportEdit->toPlainText().contains(GetMessage(7218)));
            // The designator column starts as wide as the widest designator: R1 .. R40 wrap.
            const qsizetype narrow = f->Rows().size();
            EXPECT_GT(narrow, 10);
            f->ColumnFactorSlider->setValue(10000);
            EXPECT_LT(f->Rows().size(), narrow);
            // The export joins the pieces again: C1, C2 and the forty R in one row.
            TPartsListExportOptions eo;
            eo.Merge = true;
            EXPECT_EQ(ExportGrid(f->Table(true), eo).size(), 1u + 3u);
            f->MergeCheck->click();

            // The export: the grid from the report, saved as the text file.
            f->ExportDlg->ChooseFile = [&](const QString&, const QString&) { return exported; };
            f->ExportButton->click();

            // The table: 42 rows at 16 a table.
            f->InsertOnSheetButton->click();
            return;
        }
        if (auto* e = dynamic_cast<TPartsListExportDlg*>(&d)) {
            seen << "export";
            EXPECT_EQ(e->ExportTable->rowCount(), 42);
            e->FieldNamesCheck->click();
            EXPECT_EQ(e->ExportTable->rowCount(), 43);
            e->ExportTable->item(1, 1)->setText("edited;value");
            e->SaveButton->click();
            return;
        }
        if (auto* g = dynamic_cast<TPartsListTableDlg*>(&d)) {
            seen << "generate";
            EXPECT_EQ(g->windowTitle(), GetMessage(7330));
            EXPECT_TRUE(g->HeightGroup->title().contains("(42 " + GetMessage(7338) + ")"));
            g->ManualBreakRadio->click();
            g->RowsSpin->setValue(16);
            EXPECT_EQ(g->NoBreakLabel->text(), "2 " + GetMessage(7342));
            g->AlternateRowsCheck->click();
            g->InsertButton->click();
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
    const auto& tables = dynamic_cast<const TGroup&>(*sheet->Elements.back());
    EXPECT_EQ(tables.ChildCount(), 3);
    // With alternating rows the first data row is plain, the second shaded: the first band
    // starts three rows (header, empty line, first data row) below the top, the frame half a
    // row above it.
    const auto& first = dynamic_cast<const TGroup&>(tables.Child(0));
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
        auto* f = dynamic_cast<TPartsListWindow*>(&d);
        ASSERT_TRUE(f);
        f->ChooseFile = [&](bool, const QString&) { return rtf; };
        f->SaveButton->click();
        const QStringList rows = f->Rows();
        f->HorizontalLinesCheck->click();
        EXPECT_NE(f->Rows(), rows);
        f->OpenButton->click();
        EXPECT_EQ(f->Rows(), rows);

        f->CopyButton->click();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->data("text/rtf").startsWith("{\\rtf1"));
        EXPECT_TRUE(m->text().startsWith(GetMessage(7217)));

        f->ChoosePrinter = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        f->PrintButton->click();
        f->CloseButton->click();
    };
    form->PartsListAction->trigger();
    EXPECT_TRUE(ReadBytes(rtf).contains("R40"));
    EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(form->CurrentEditor()->Mode, TToolMode::Select); // closed: nothing to place
    form->Document->Modified = false;
    form->close();
}

// The window's options and place outlive the program: kept when it closes, written at shutdown,
// read at the next start.
TEST_F(PartsListWindow, OptionsAndPlaceSurviveARestart) {
    auto open = [](TMainWindow& form, const std::function<void(TPartsListWindow&)>& look) {
        Fill(*form.Document);
        bool shown = false;
        form.DialogHook = [&](QDialog& d) {
            if (auto* pages = dynamic_cast<TPageSelectDlg*>(&d)) {
                pages->accept();
                return;
            }
            auto* f = dynamic_cast<TPartsListWindow*>(&d);
            ASSERT_TRUE(f);
            shown = true;
            look(*f);
            f->reject();
        };
        form.MainToolBar->findChild<QToolButton*>("PartsListButton")->click();
        EXPECT_TRUE(shown);
        form.Document->Modified = false;
        form.close();
    };
    double width = 0;
    {
        auto form = Start();
        open(*form, [&](TPartsListWindow& f) {
            f.MergeCheck->setChecked(true);
            f.ByFrequencyRadio->setChecked(true);
            f.VerticalLinesCheck->setChecked(false);
            f.FontSizeSpin->setValue(11);
            f.TopMarginSpin->setValue(25);
            f.LandscapeRadio->setChecked(true);
            f.ColumnFactorSlider->setValue(f.ColumnFactorSlider->value() * 2);
            width = f.Options().DesignatorWidth;
            f.setGeometry(40, 50, 900, 600);
        });
    }
    auto form = Start();
    open(*form, [&](TPartsListWindow& f) {
        EXPECT_TRUE(f.MergeCheck->isChecked());
        EXPECT_TRUE(f.ByFrequencyRadio->isChecked());
        EXPECT_FALSE(f.VerticalLinesCheck->isChecked());
        EXPECT_TRUE(f.HorizontalLinesCheck->isChecked());
        EXPECT_EQ(f.FontSizeSpin->value(), 11);
        EXPECT_EQ(f.TopMarginSpin->value(), 25);
        EXPECT_EQ(f.LeftMarginSpin->value(), 20);
        EXPECT_TRUE(f.LandscapeRadio->isChecked());
        EXPECT_GT(width, f.Report().MinDesignatorWidth * 1.5);
        EXPECT_NEAR(f.Options().DesignatorWidth, width, 1);
        EXPECT_EQ(f.geometry(), QRect(40, 50, 900, 600));
        // The list was built before the window had its size; shown, the track bar tells the
        // column's share of the report's width.
        static_cast<QWidget&>(f).show(); // the form hides show() with its own
        EXPECT_NEAR(f.ColumnFactorSlider->value(),
                    f.Options().DesignatorWidth / f.ReportEdit->viewport()->width() * 10000, 1);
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
        auto* g = dynamic_cast<TPartsListTableDlg*>(&d);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->windowTitle(), GetMessage(7350));
        EXPECT_TRUE(g->HeightGroup->title().startsWith(GetMessage(7351) + " (2 "));
        EXPECT_EQ(g->FontCombo->currentText(), "ARIAL");
        g->InsertButton->click();
    };
    QPushButton* button = form->PagesContent->PagesTableOfContentsButton;
    EXPECT_EQ(button->text(), GetMessage(1421));
    EXPECT_TRUE(button->isEnabled());
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [&] { form->TableOfContentsAction->trigger(); }},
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
        for (const auto& e : dynamic_cast<const TGroup&>(*sheet->Elements.back()).Children)
            if (const auto* t = dynamic_cast<const TText*>(e.get())) texts << t->ShownText;
        EXPECT_EQ(texts, (QStringList{GetMessage(7352), GetMessage(7353), "1", "Power", "2", "IO"}));
    }
    form->Document->Modified = false;
    form->close();
}

} // namespace
