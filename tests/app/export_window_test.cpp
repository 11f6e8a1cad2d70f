// SPDX-License-Identifier: GPL-3.0-or-later
// "&Exportieren..." from the main window: its item and state, the export dialog's controls and
// read-outs, the save dialog, and the file written for each area.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/Gruppe.h"
#include "elements/Rechteck.h"
#include "output/gui/ExportDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

constexpr qint32 kInnerFill = 0x563412; // red 0x12, green 0x34, blue 0x56

std::unique_ptr<TRechteck> box(TRRect r, qint32 fill = -1) {
    auto e = std::make_unique<TRechteck>(r);
    e->ResetStyle();
    e->LineWidth = 0; // bounds one unit wider on every side
    if (fill >= 0) {
        e->NoFill = false;
        e->FillColor = fill;
    }
    return e;
}

class ExportWindow : public AppTest {
protected:
    std::unique_ptr<TForm1> Start() {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->SplashTimerTimer();
        return form;
    }
    // Answers the export dialog with `choose` (then OK) and the save dialog with `file`.
    void Export(TForm1& form, const std::function<void(TExportDlg&)>& choose, const QString& file) {
        form.DialogHook = [&](QDialog& d) {
            auto& dlg = static_cast<TExportDlg&>(d);
            choose(dlg);
            dlg.OKBtn->click();
        };
        form.FileDialogHook = [&, file](bool save, const QString& filter, const QString& folder,
                                        const QString& preset) {
            EXPECT_TRUE(save);
            Filters.append(filter);
            Folders.append(folder);
            Presets.append(preset);
            return file;
        };
        form.BitmapExport1->trigger();
        form.DialogHook = nullptr;
        form.FileDialogHook = nullptr;
    }
    QStringList Filters, Folders, Presets;
};

TEST_F(ExportWindow, TheItemStandsInTheFileMenuAndNeedsElements) {
    auto form = Start();
    const QList<QAction*> file = form->Datei1->actions();
    const qsizetype at = file.indexOf(form->BitmapExport1);
    ASSERT_GE(at, 0);
    EXPECT_EQ(file.value(at - 1), form->Bildeinfgen1);
    EXPECT_EQ(file.value(at + 1), form->Zwischenablage1);
    const struct {
        TLanguage Language;
        const char *Item, *Title;
    } languages[] = {
        {LangGerman, "&Exportieren...", "Schaltplan exportieren"},
        {LangEnglish, "&Export...", "Export"},
        {LangFrench, "&Exporter...", "Exporter"},
    };
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(box({100, 100, 300, 300}));
    form->UpdateCommands();
    for (const auto& l : languages) {
        SetInterfaceLanguage(l.Language);
        form->Translate();
        EXPECT_EQ(form->BitmapExport1->text(), QString::fromUtf8(l.Item));
        QString title;
        form->DialogHook = [&](QDialog& d) { title = d.windowTitle(); };
        form->BitmapExport1->trigger();
        EXPECT_EQ(title, QString::fromUtf8(l.Title));
    }
    // The help button opens the manual's page on exporting.
    QList<QUrl> opened;
    form->OpenUrlHook = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    form->DialogHook = [](QDialog& d) { static_cast<TExportDlg&>(d).B_Help->click(); };
    form->BitmapExport1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/fr/export.html"))
        << opened[0].toString().toStdString();
    EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
    SetInterfaceLanguage(LangGerman);

    sheet->Elements.clear();
    form->UpdateCommands();
    EXPECT_FALSE(form->BitmapExport1->isEnabled());
    sheet->Elements.push_back(box({100, 100, 300, 300}));
    form->UpdateCommands();
    EXPECT_TRUE(form->BitmapExport1->isEnabled());
    form->Document->Modified = false;
    form->close();
}

TEST_F(ExportWindow, FormatButtonsSetTheControlsAndTheSizesFollow) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->SheetWidth = 210;
    sheet->SheetHeight = 297;
    sheet->Elements.push_back(box({101, 101, 353, 226}));
    form->UpdateCommands();
    bool shown = false;
    form->DialogHook = [&](QDialog& d) {
        shown = true;
        auto& dlg = static_cast<TExportDlg&>(d);
        // The defaults: JPG, 150 dpi, colour, the whole page; no selection, so no marked area.
        EXPECT_TRUE(dlg.RB_JPG->isChecked());
        EXPECT_EQ(dlg.TrackBar1->value(), 150);
        EXPECT_TRUE(dlg.RB_Farbe->isChecked());
        EXPECT_FALSE(dlg.CB_Transparent->isChecked());
        EXPECT_TRUE(dlg.RB_Seite->isChecked());
        EXPECT_FALSE(dlg.RB_Markierung->isEnabled());
        EXPECT_EQ(dlg.L_Original->text(), QStringLiteral("210,0 mm x 297,0 mm"));
        EXPECT_EQ(dlg.L_dpi->text(), QStringLiteral("150 dpi"));
        EXPECT_EQ(dlg.L_Pixel->text(), QStringLiteral("1240 x 1754"));

        // BMP in S/W, then JPG: JPG is always in colour, and BMP finds colour chosen again.
        dlg.RB_BMP->click();
        EXPECT_TRUE(dlg.RB_SW->isEnabled());
        dlg.RB_SW->click();
        const struct {
            QRadioButton* Button;
            bool Options, SW, Farbe, Transparent, Resolution, Sizes;
        } formats[] = {
            {dlg.RB_JPG, false, false, false, false, true, true},
            {dlg.RB_BMP, true, true, true, false, true, true},
            {dlg.RB_PNG, true, false, false, true, true, true},
            {dlg.RB_EMF, false, false, false, false, false, false},
            {dlg.RB_SVG, false, false, false, false, false, false},
            {dlg.RB_PDF, false, false, false, false, false, false},
            {dlg.RB_DXF, false, false, false, false, false, false},
        };
        for (const auto& f : formats) {
            SCOPED_TRACE(f.Button->objectName().toStdString());
            f.Button->click();
            EXPECT_EQ(dlg.GroupBox2->isEnabled(), f.Options);
            EXPECT_EQ(dlg.RB_SW->isEnabled(), f.SW && f.Options);
            EXPECT_EQ(dlg.RB_Farbe->isEnabled(), f.Farbe && f.Options);
            EXPECT_TRUE(dlg.RB_Farbe->isChecked());
            EXPECT_EQ(dlg.CB_Transparent->isEnabled(), f.Transparent);
            EXPECT_EQ(dlg.GroupBox1->isEnabled(), f.Resolution);
            EXPECT_EQ(dlg.TrackBar1->isEnabled(), f.Resolution);
            EXPECT_EQ(dlg.L_Pixel->isVisibleTo(&dlg), f.Sizes);
            EXPECT_EQ(dlg.L_dpi->isVisibleTo(&dlg), f.Sizes);
        }

        // The read-outs follow the track bar and the area.
        dlg.RB_PNG->click();
        dlg.TrackBar1->setValue(300);
        EXPECT_EQ(dlg.L_dpi->text(), QStringLiteral("300 dpi"));
        EXPECT_EQ(dlg.L_Pixel->text(), QStringLiteral("2480 x 3508"));
        dlg.RB_Elemente->click();
        // 25.4 x 12.7 mm of box with its bounds and 4 mm on every side.
        EXPECT_EQ(dlg.L_Original->text(), QStringLiteral("33,4 mm x 20,7 mm"));
        EXPECT_EQ(dlg.L_Pixel->text(), QStringLiteral("394 x 244"));
        d.reject();
    };
    form->BitmapExport1->trigger();
    EXPECT_TRUE(shown);
    form->Document->Modified = false;
    form->close();
}

TEST_F(ExportWindow, TheSelectionIsWrittenAloneAndTheChoicesStay) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // The outer box is selected only through its group's member; an unselected filled box sits
    // inside its area and must not be written.
    auto group = std::make_unique<TGruppe>();
    TElement* outer = &group->Add(box({100, 100, 500, 500}));
    group->Add(box({2000, 2000, 2100, 2100}));
    sheet->Elements.push_back(std::move(group));
    sheet->Elements.push_back(box({250, 250, 350, 350}, kInnerFill));
    sheet->Selection().SetSelected(*outer, true);
    form->UpdateCommands();
    const TRRect b = SelectionBounds({outer}, false);
    const QSize expected(int(std::nearbyint((double(b.Right) - b.Left + 80) / 254 * 100)),
                         int(std::nearbyint((double(b.Bottom) - b.Top + 80) / 254 * 100)));

    const QString png = Scratch() + "marked.png";
    Export(
        *form,
        [](TExportDlg& d) {
            EXPECT_TRUE(d.RB_Markierung->isEnabled());
            d.RB_PNG->click();
            d.TrackBar1->setValue(100);
            d.RB_Markierung->click();
        },
        png);
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expected);
    // The middle of the outer box, where the unselected filled box would be.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
    EXPECT_TRUE(outer->Selected) << "the selection stays";
    EXPECT_EQ(Filters.value(0), QStringLiteral("Portable Network Graphics (*.png)"));
    EXPECT_EQ(Settings().Folders.Export, Scratch());

    // The next export starts from the same choices; SVG of the selection leaves the fill out.
    const QString svg = Scratch() + "sub/marked";
    QDir().mkpath(Scratch() + "sub");
    Export(
        *form,
        [](TExportDlg& d) {
            EXPECT_TRUE(d.RB_PNG->isChecked());
            EXPECT_EQ(d.TrackBar1->value(), 100);
            EXPECT_TRUE(d.RB_Markierung->isChecked());
            d.RB_SVG->click();
        },
        svg);
    EXPECT_EQ(Folders.value(1), Scratch());
    QFile written(svg + ".svg");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the format's extension is added";
    const QByteArray text = written.readAll();
    EXPECT_FALSE(text.contains("rgb(18,52,86)"));
    EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                  .arg(std::nearbyint(b.Right - b.Left + 80))
                                  .arg(std::nearbyint(b.Bottom - b.Top + 80))
                                  .toUtf8()))
        << text.left(400).toStdString();
    EXPECT_EQ(Settings().Folders.Export, Scratch() + "sub/");

    // The whole page writes the filled box too.
    const QString page = Scratch() + "page.png";
    Export(
        *form,
        [](TExportDlg& d) {
            d.RB_PNG->click();
            d.RB_Seite->click();
        },
        page);
    image = QImage(page);
    ASSERT_FALSE(image.isNull());
    // 30 mm in at 100 dpi.
    EXPECT_EQ(image.pixelColor(118, 118), QColor(0x12, 0x34, 0x56));

    // Without a selection the marked area falls back to the page.
    Export(
        *form, [](TExportDlg& d) { d.RB_Markierung->click(); }, QString());
    sheet->Selection().DeselectAll(true);
    bool checked = false;
    form->DialogHook = [&](QDialog& d) {
        auto& dlg = static_cast<TExportDlg&>(d);
        EXPECT_FALSE(dlg.RB_Markierung->isEnabled());
        checked = dlg.RB_Seite->isChecked();
        d.reject();
    };
    form->BitmapExport1->trigger();
    EXPECT_TRUE(checked);
    form->Document->Modified = false;
    form->close();
}

TEST_F(ExportWindow, AFailedExportSaysWhyAndCancelWritesNothing) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(box({100, 100, 300, 300}));
    form->UpdateCommands();
    const struct {
        const char* Name;
        void (*Choose)(TExportDlg&);
    } formats[] = {
        {"png", [](TExportDlg& d) { d.RB_PNG->click(); }},
        {"svg", [](TExportDlg& d) { d.RB_SVG->click(); }},
        {"pdf", [](TExportDlg& d) { d.RB_PDF->click(); }},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.Name);
        Prompt.Clear();
        const QString file = Scratch() + "missing/plan." + f.Name;
        Export(*form, f.Choose, file);
        ASSERT_EQ(Prompt.Texts().size(), 1);
        EXPECT_TRUE(Prompt.Texts().front().contains(file)) << Prompt.Texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    // Cancel in the save dialog: no file, no message.
    Prompt.Clear();
    Export(
        *form, [](TExportDlg&) {}, QString());
    EXPECT_TRUE(Prompt.Texts().isEmpty());
    EXPECT_EQ(QDir(Scratch()).entryList(QDir::Files).size(), 0);
    form->Document->Modified = false;
    form->close();
}

} // namespace
