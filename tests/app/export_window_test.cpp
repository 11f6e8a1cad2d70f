// SPDX-License-Identifier: GPL-3.0-or-later
// "&Exportieren..." from the main window: its item and state, the export dialog's controls and
// read-outs, the save dialog, and the file written for each area.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/rectangle.h"
#include "output/gui/exportdlg.h"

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

// A fill below zero, the default -1, leaves the box unfilled. ResetStyle runs before the line
// width and fill are set, so those two settings are not overwritten.
std::unique_ptr<TRectangle> box(TRRect r, qint32 fill = -1) {
    auto e = std::make_unique<TRectangle>(r);
    e->ResetStyle();
    e->LineWidth = 0; // bounds one unit wider on every side
    if (fill >= 0) {
        e->NoFill = false;
        e->FillColor = fill;
    }
    return e;
}

// Filters, Folders and Presets collect one entry per save dialog call across a test, in call
// order.
class ExportWindow : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Answers the export dialog with `choose` (then OK) and the save dialog with `file`.
    void Export(TMainWindow& form, const std::function<void(TExportDlg&)>& choose, const QString& file) {
        // The hook casts to TExportDlg because the export command is the only one run while it is
        // set. It applies `choose` and then presses OK.
        form.DialogHook = [&](QDialog& d) {
            auto& dlg = static_cast<TExportDlg&>(d);
            choose(dlg);
            dlg.OkButton->click();
        };
        // `file` is captured by value. The tests pass an empty name to stand for a cancelled save
        // dialog.
        form.FileDialogHook = [&, file](bool save, const QString& filter, const QString& folder,
                                        const QString& preset) {
            EXPECT_TRUE(save);
            Filters.append(filter);
            Folders.append(folder);
            Presets.append(preset);
            return file;
        };
        form.ExportAction->trigger();
        // The hooks are reset because their lambdas capture `choose` and locals by reference, and
        // those die when Export returns.
        form.DialogHook = nullptr;
        form.FileDialogHook = nullptr;
    }
    QStringList Filters, Folders, Presets;
};

TEST_F(ExportWindow, TheItemStandsInTheFileMenuAndNeedsElements) {
    auto form = Start();
    const QList<QAction*> file = form->FileMenu->actions();
    const qsizetype at = file.indexOf(form->ExportAction);
    ASSERT_GE(at, 0);
    // value(at - 1) and value(at + 1) give null at the ends, so Export must stand between
    // InsertPictureAction and ClipboardAction.
    EXPECT_EQ(file.value(at - 1), form->InsertPictureAction);
    EXPECT_EQ(file.value(at + 1), form->ClipboardAction);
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
        EXPECT_EQ(form->ExportAction->text(), QString::fromUtf8(l.Item));
        QString title;
        // The hook only reads the title and returns, so nothing is exported.
        form->DialogHook = [&](QDialog& d) { title = d.windowTitle(); };
        form->ExportAction->trigger();
        EXPECT_EQ(title, QString::fromUtf8(l.Title));
    }
    // The help button opens the manual's page on exporting.
    QList<QUrl> opened;
    form->OpenUrlHook = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    // French is still current here, so help opens the French page, which must exist as a local
    // file.
    form->DialogHook = [](QDialog& d) { static_cast<TExportDlg&>(d).HelpButton->click(); };
    form->ExportAction->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/fr/export.html"))
        << opened[0].toString().toStdString();
    EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
    SetInterfaceLanguage(LangGerman);

    // Export needs at least one element; its state is re-read only through UpdateCommands.
    sheet->Elements.clear();
    form->UpdateCommands();
    EXPECT_FALSE(form->ExportAction->isEnabled());
    sheet->Elements.push_back(box({100, 100, 300, 300}));
    form->UpdateCommands();
    EXPECT_TRUE(form->ExportAction->isEnabled());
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
        EXPECT_TRUE(dlg.JpgRadio->isChecked());
        // The sheet is 210 x 297 mm, with no selection.
        EXPECT_EQ(dlg.ResolutionSlider->value(), 150);
        EXPECT_TRUE(dlg.ColorRadio->isChecked());
        EXPECT_FALSE(dlg.TransparentCheck->isChecked());
        EXPECT_TRUE(dlg.PageRadio->isChecked());
        EXPECT_FALSE(dlg.SelectionRadio->isEnabled());
        EXPECT_EQ(dlg.OriginalLabel->text(), QStringLiteral("210,0 mm x 297,0 mm"));
        EXPECT_EQ(dlg.DpiLabel->text(), QStringLiteral("150 dpi"));
        // At 150 dpi, 210 / 25.4 * 150 = 1240.2 gives 1240, and 297 / 25.4 * 150 = 1753.9 gives
        // 1754.
        EXPECT_EQ(dlg.PixelLabel->text(), QStringLiteral("1240 x 1754"));

        // BMP in S/W, then JPG: JPG is always in colour, and BMP finds colour chosen again.
        dlg.BmpRadio->click();
        EXPECT_TRUE(dlg.BlackWhiteRadio->isEnabled());
        dlg.BlackWhiteRadio->click();
        const struct {
            QRadioButton* Button;
            bool Options, SW, Color, Transparent, Resolution, Sizes;
        } formats[] = {
            {dlg.JpgRadio, false, false, false, false, true, true},
            {dlg.BmpRadio, true, true, true, false, true, true},
            {dlg.PngRadio, true, false, false, true, true, true},
            {dlg.EmfRadio, false, false, false, false, false, false},
            {dlg.SvgRadio, false, false, false, false, false, false},
            {dlg.PdfRadio, false, false, false, false, false, false},
            {dlg.DxfRadio, false, false, false, false, false, false},
        };
        // The SW and Color flags count only while the options group is enabled, which is why the
        // checks combine them with Options.
        for (const auto& f : formats) {
            SCOPED_TRACE(f.Button->objectName().toStdString());
            f.Button->click();
            EXPECT_EQ(dlg.OptionsGroup->isEnabled(), f.Options);
            EXPECT_EQ(dlg.BlackWhiteRadio->isEnabled(), f.SW && f.Options);
            EXPECT_EQ(dlg.ColorRadio->isEnabled(), f.Color && f.Options);
            EXPECT_TRUE(dlg.ColorRadio->isChecked());
            EXPECT_EQ(dlg.TransparentCheck->isEnabled(), f.Transparent);
            EXPECT_EQ(dlg.ResolutionGroup->isEnabled(), f.Resolution);
            EXPECT_EQ(dlg.ResolutionSlider->isEnabled(), f.Resolution);
            // isVisibleTo(&dlg) checks whether the label shows within the dialog, independent of
            // the dialog being on screen.
            EXPECT_EQ(dlg.PixelLabel->isVisibleTo(&dlg), f.Sizes);
            EXPECT_EQ(dlg.DpiLabel->isVisibleTo(&dlg), f.Sizes);
        }

        // The read-outs follow the track bar and the area.
        dlg.PngRadio->click();
        // At 300 dpi, 2480.3 gives 2480 and 3507.9 gives 3508.
        dlg.ResolutionSlider->setValue(300);
        EXPECT_EQ(dlg.DpiLabel->text(), QStringLiteral("300 dpi"));
        EXPECT_EQ(dlg.PixelLabel->text(), QStringLiteral("2480 x 3508"));
        // The box spans 252 x 125 units. One unit of bounds on each side makes 254 x 127, which is
        // 25.4 x 12.7 mm at 10 units per mm.
        dlg.ElementsRadio->click();
        // 25.4 x 12.7 mm of box with its bounds and 4 mm on every side.
        EXPECT_EQ(dlg.OriginalLabel->text(), QStringLiteral("33,4 mm x 20,7 mm"));
        // At 300 dpi, 33.4 / 25.4 * 300 = 394.49 and 20.7 / 25.4 * 300 = 244.49.
        EXPECT_EQ(dlg.PixelLabel->text(), QStringLiteral("394 x 244"));
        d.reject();
    };
    form->ExportAction->trigger();
    EXPECT_TRUE(shown);
    form->Document->Modified = false;
    form->close();
}

TEST_F(ExportWindow, TheSelectionIsWrittenAloneAndTheChoicesStay) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // The outer box is selected only through its group's member; an unselected filled box sits
    // inside its area and must not be written.
    auto group = std::make_unique<TGroup>();
    // Add returns the added child, kept as `outer`. The far box is in the same group but stays
    // unselected.
    TElement* outer = &group->Add(box({100, 100, 500, 500}));
    group->Add(box({2000, 2000, 2100, 2100}));
    sheet->Elements.push_back(std::move(group));
    sheet->Elements.push_back(box({250, 250, 350, 350}, kInnerFill));
    // Only the member is selected, not its group.
    sheet->Selection().SetSelected(*outer, true);
    form->UpdateCommands();
    // The expected size is the bounds plus 80 units (4 mm per side), taken in inches of 254 units
    // at 100 dpi and rounded.
    const TRRect b = SelectionBounds({outer}, false);
    const QSize expected(int(std::nearbyint((double(b.Right) - b.Left + 80) / 254 * 100)),
                         int(std::nearbyint((double(b.Bottom) - b.Top + 80) / 254 * 100)));

    const QString png = Scratch() + "marked.png";
    Export(
        *form,
        [](TExportDlg& d) {
            EXPECT_TRUE(d.SelectionRadio->isEnabled());
            d.PngRadio->click();
            d.ResolutionSlider->setValue(100);
            d.SelectionRadio->click();
        },
        png);
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expected);
    // The middle of the outer box, where the unselected filled box would be.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
    EXPECT_TRUE(outer->Selected) << "the selection stays";
    // The filter matches the PNG format chosen, and the export folder is the folder of the file
    // just written.
    EXPECT_EQ(Filters.value(0), QStringLiteral("Portable Network Graphics (*.png)"));
    EXPECT_EQ(Settings().Folders.Export, Scratch());

    // The next export starts from the same choices; SVG of the selection leaves the fill out.
    const QString svg = Scratch() + "sub/marked";
    // The subfolder is made so the write can succeed. The save dialog is still offered the folder
    // of the previous export.
    QDir().mkpath(Scratch() + "sub");
    Export(
        *form,
        [](TExportDlg& d) {
            EXPECT_TRUE(d.PngRadio->isChecked());
            EXPECT_EQ(d.ResolutionSlider->value(), 100);
            EXPECT_TRUE(d.SelectionRadio->isChecked());
            d.SvgRadio->click();
        },
        svg);
    EXPECT_EQ(Folders.value(1), Scratch());
    QFile written(svg + ".svg");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the format's extension is added";
    const QByteArray text = written.readAll();
    // Searching for the colour of kInnerFill, written as an SVG rgb() value, shows that the
    // unselected inner box was left out.
    EXPECT_FALSE(text.contains("rgb(18,52,86)"));
    // The viewBox is in sheet units: the bounds plus 80.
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
            d.PngRadio->click();
            d.PageRadio->click();
        },
        page);
    // The filled box spans 250..350 units, which is 25..35 mm. Pixel 118 (30 / 25.4 * 100 = 118.1)
    // therefore lies inside it.
    image = QImage(page);
    ASSERT_FALSE(image.isNull());
    // 30 mm in at 100 dpi.
    EXPECT_EQ(image.pixelColor(118, 118), QColor(0x12, 0x34, 0x56));

    // Without a selection the marked area falls back to the page.
    Export(
        *form, [](TExportDlg& d) { d.SelectionRadio->click(); }, QString());
    // The previous run chose the selection area and cancelled the save. With the selection
    // cleared, the next dialog must disable that choice and check the page.
    sheet->Selection().DeselectAll(true);
    bool checked = false;
    form->DialogHook = [&](QDialog& d) {
        auto& dlg = static_cast<TExportDlg&>(d);
        EXPECT_FALSE(dlg.SelectionRadio->isEnabled());
        checked = dlg.PageRadio->isChecked();
        d.reject();
    };
    form->ExportAction->trigger();
    EXPECT_TRUE(checked);
    form->Document->Modified = false;
    form->close();
}

// Each format writes into a folder that does not exist. Exactly one prompt must name the file, and
// no file is created.
TEST_F(ExportWindow, AFailedExportSaysWhyAndCancelWritesNothing) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    sheet->Elements.push_back(box({100, 100, 300, 300}));
    form->UpdateCommands();
    const struct {
        const char* Name;
        void (*Choose)(TExportDlg&);
    } formats[] = {
        {"png", [](TExportDlg& d) { d.PngRadio->click(); }},
        {"svg", [](TExportDlg& d) { d.SvgRadio->click(); }},
        {"pdf", [](TExportDlg& d) { d.PdfRadio->click(); }},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.Name);
        // The prompt log is cleared per format so the count checks only this export.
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
    // An empty name from the save dialog writes nothing and shows no prompt, and the scratch
    // folder holds no file at all.
    EXPECT_TRUE(Prompt.Texts().isEmpty());
    EXPECT_EQ(QDir(Scratch()).entryList(QDir::Files).size(), 0);
    form->Document->Modified = false;
    form->close();
}

} // namespace
