// SPDX-License-Identifier: GPL-3.0-or-later
// The properties panel with nothing selected: the sheet's own properties, edited through the
// panel's controls in the main window and applied to the current sheet at once.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/gui/pagespanel.h"
#include "document/gui/sheettabs.h"
#include "editor/drawingsettings.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/polyline.h"
#include "support/processes.h"
#include "support/sheetdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class PropertiesPanel : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // The panel's control of that name.
    template <class T> static T* Find(TMainWindow& form, const char* name) {
        // findChild searches the whole panel tree by object name. A missing control is recorded as
        // a failure that names it, but the test carries on with the null pointer that comes back.
        T* w = form.PropertiesPanel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Types into a field and leaves it with ENTER.
    static void Type(QWidget* field, const QString& text) {
        // Both fields are selected first so that Delete clears all of their text. A QPlainTextEdit
        // matches neither cast. With empty text, only Delete and Return reach the field, so an
        // emptied field is committed.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Runs the command-line "dump" on the saved file and reads its standard output as JSON. It
    // picks element index of "sheets". A non-zero exit is reported with the tool's error text. An
    // index past the end yields an empty object, so every value read from it is a default.
    static QJsonObject DumpSheet(const QString& file, int index) {
        const ProcessResult r = RunCli({"dump", file});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        return QJsonDocument::fromJson(r.out)
            .object()
            .value("sheets")
            .toArray()
            .at(index)
            .toObject();
    }
    // The hook answers the save dialog with the given path, so nothing is shown. A successful save
    // must leave the document unmodified.
    static void Save(TMainWindow& form, const QString& file) {
        form.FileDialogHook = [file](bool, const QString&, const QString&, const QString&) {
            return file;
        };
        form.SaveAction->trigger();
        EXPECT_FALSE(form.Document->Modified);
    }
};

TEST_F(PropertiesPanel, EveryCommandShowsTheSheetCategories) {
    auto form = Start();
    TPropertiesPanel* panel = form->PropertiesPanel;
    // Each of the four ways in shows the docked panel with the current sheet's values.
    QAction* tabEntry = form->TabMenu->actions().value(0);
    // Each entry pairs a label, used in failure messages, with one way of opening the panel.
    // tabEntry is the tab menu's first action and is read once, before the loop.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [&] { form->SheetPropertiesAction->trigger(); }},
        {"tab menu", [&] { tabEntry->trigger(); }},
        {"pages panel", [&] { form->PagesContent->PagesPropertiesAction->trigger(); }},
        {"tool button", [&] { form->PropertiesButton->click(); }},
    };
    for (const auto& [way, run] : ways) {
        // Unchecking the tool button hides the dock. The assertion stops the test if it does not,
        // so every way starts from a hidden panel.
        form->PropertiesButton->setChecked(false);
        ASSERT_FALSE(form->PropertiesDock->isVisible());
        // The enabled state of the commands is refreshed explicitly before the three actions are
        // checked.
        form->UpdateCommands();
        EXPECT_TRUE(form->SheetPropertiesAction->isEnabled());
        EXPECT_TRUE(tabEntry->isEnabled());
        EXPECT_TRUE(form->PagesContent->PagesPropertiesAction->isEnabled());
        run();
        EXPECT_TRUE(form->PropertiesDock->isVisible()) << way;
        EXPECT_TRUE(form->PropertiesButton->isChecked()) << way;
    }
    EXPECT_EQ(panel->window(), form.get());
    for (TCategoryPanel* c : {panel->SheetCategory, panel->ScaleCategory, panel->FormSheetCategory})
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_EQ(panel->SheetCategory->Caption(), "Blatt");
    EXPECT_EQ(panel->ScaleCategory->Caption(), "Maßstab");
    EXPECT_EQ(panel->FormSheetCategory->Caption(), "Formblatt");
    // A fresh sheet is "Neues Blatt", A4 in landscape, so its width is 297 mm.
    EXPECT_EQ(panel->SheetNameEdit->text(), "Neues Blatt");
    EXPECT_EQ(panel->SheetWidthSpin->value(), 297);
    EXPECT_EQ(panel->SheetFormatCombo->currentText(), "A4");
    EXPECT_TRUE(panel->SheetLandscapeRadio->isChecked());
    EXPECT_EQ(panel->ReserveSheetCheck->text(), "(nicht mitdrucken)");
    EXPECT_TRUE(panel->GenerateZoneFrameButton->isVisible());
    EXPECT_EQ(panel->GenerateZoneFrameButton->text(), "Generieren...");

    // A category folds and opens from its caption bar.
    panel->SheetCategory->Header()->click();
    // One click on the caption bar folds the category and hides the name field inside it. A second
    // click shows the field again.
    EXPECT_TRUE(panel->SheetCategory->Collapsed());
    EXPECT_FALSE(panel->SheetNameEdit->isVisible());
    panel->SheetCategory->Header()->click();
    EXPECT_TRUE(panel->SheetNameEdit->isVisible());

    // The component editor's sheet has no sheet or form-sheet category, but keeps its scale.
    form->Document->CurrentSheet()->ComponentEditorSheet = true;
    // The flag is set straight on the sheet, so RefreshProperties has to run before the panel
    // shows the change. The flag is cleared again before the window closes.
    form->RefreshProperties();
    EXPECT_FALSE(panel->SheetCategory->isVisible());
    EXPECT_FALSE(panel->FormSheetCategory->isVisible());
    EXPECT_TRUE(panel->ScaleCategory->isVisible());
    form->Document->CurrentSheet()->ComponentEditorSheet = false;
    form->close();
}

TEST_F(PropertiesPanel, NameDescriptionAndReserveReachTabsListsAndTheFile) {
    auto form = Start();
    TDocument& doc = *form->Document;
    // A second sheet is added and the first is shown again. Modified is reset so the check after
    // typing proves that the edit set it.
    doc.CreateSheet(false);
    doc.ShowSheet(0);
    doc.Modified = false;
    form->SheetPropertiesAction->trigger();
    auto* name = Find<QLineEdit>(*form, "SheetNameEdit");
    auto* memo = Find<QPlainTextEdit>(*form, "SheetDescriptionMemo");
    auto* reserve = Find<QCheckBox>(*form, "ReserveSheetCheck");
    const TSheetTabs* tabs = form->TabStrip->Tabs;

    Type(name, "Steuerung");
    EXPECT_EQ(doc.Sheet(0).SheetName, "Steuerung");
    // A tab's text is the sheet's caption with two spaces on each side.
    EXPECT_EQ(tabs->Tab(0).Text, "  " + doc.SheetCaption(0) + "  ");
    EXPECT_TRUE(doc.SheetCaption(0).endsWith("Steuerung"));
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(name->text(), "Steuerung") << "the field keeps what was typed";

    // No Return is pressed here. The description is checked right after the keystrokes, so the
    // memo applies its text while typing.
    memo->setFocus();
    QTest::keyClicks(memo, "Zeile 1");
    EXPECT_EQ(doc.Sheet(0).SheetDescription, "Zeile 1");
    EXPECT_EQ(tabs->Tab(0).Hint, "Zeile 1");

    // The pages panel shows the new name as well.
    form->PagesButton->click();
    // Column 1 of the pages table holds the sheet name, and its tooltip is the description. The
    // second click on the button closes the pages panel again.
    EXPECT_EQ(form->PagesContent->PagesTable->item(0, 1)->text(), "Steuerung");
    EXPECT_EQ(form->PagesContent->PagesTable->item(0, 1)->toolTip(), "Zeile 1");
    form->PagesButton->click();

    // A reserve sheet's tab is its number in parentheses, grey.
    doc.ShowSheet(1);
    // The properties now show sheet 1. Its reserve tab reads "(2)", the one-based sheet number,
    // and sheet 0 stays a normal sheet.
    form->SheetPropertiesAction->trigger();
    reserve->click();
    EXPECT_TRUE(doc.Sheet(1).ReserveSheet);
    EXPECT_EQ(tabs->Tab(1).Text, "  (2)  ");
    EXPECT_TRUE(tabs->Tab(1).Reserve);
    EXPECT_FALSE(doc.Sheet(0).ReserveSheet);

    const QString file = Scratch() + "namen.kav8";
    Save(*form, file);
    // The file is dumped once per sheet, to check that each value was saved with its own sheet.
    const QJsonObject first = DumpSheet(file, 0), second = DumpSheet(file, 1);
    EXPECT_EQ(first.value("SheetName").toString(), "Steuerung");
    EXPECT_EQ(first.value("SheetDescription").toString(), "Zeile 1");
    EXPECT_FALSE(first.value("ReserveSheet").toBool());
    EXPECT_TRUE(second.value("ReserveSheet").toBool());

    // Nothing typed: leaving the field changes nothing.
    name->setFocus();
    // The save above cleared Modified. Pressing Return with the old name still in the field must
    // not set it again.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(doc.Modified);
    form->close();
}

TEST_F(PropertiesPanel, FormatOrientationAndSizeFollowEachOther) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    form->SheetPropertiesAction->trigger();
    TPropertiesPanel* p = form->PropertiesPanel;
    // setCurrentIndex alone does not emit activated, which Qt raises only for user choices, so the
    // signal is emitted by hand. A format not in the list fails the ASSERT, which returns only
    // from this lambda.
    auto chooseFormat = [&](const char* format) {
        const int i = p->SheetFormatCombo->findText(QString::fromLatin1(format));
        ASSERT_GE(i, 0) << format;
        p->SheetFormatCombo->setCurrentIndex(i);
        Q_EMIT p->SheetFormatCombo->activated(i);
    };
    // Each case holds an action and the expected size in millimetres, format text and orientation.
    // The cases run in order, and each starts from the sheet left by the one before.
    const struct {
        const char* Name;
        std::function<void()> Do;
        int Width, Height;
        const char* Format;
        bool Portrait;
    } cases[] = {
        {"A3 in portrait",
         [&] {
             p->SheetPortraitRadio->click();
             chooseFormat("A3");
         },
         297, 420, "A3", true},
        {"to landscape", [&] { p->SheetLandscapeRadio->click(); }, 420, 297, "A3", false},
        {"landscape again", [&] { p->SheetLandscapeRadio->click(); }, 420, 297, "A3", false},
        {"300 x 300",
         [&] {
             Type(p->SheetWidthSpin, "300");
             Type(p->SheetHeightSpin, "300");
         },
         300, 300, "Frei", false},
        {"letter typed upright",
         [&] {
             Type(p->SheetWidthSpin, "216");
             Type(p->SheetHeightSpin, "279");
         },
         216, 279, "Ansi-A (Letter)", true},
        {"Ansi-F keeps portrait", [&] { chooseFormat("Ansi-F"); }, 711, 1016, "Ansi-F", true},
        {"Frei changes nothing", [&] { chooseFormat("Frei"); }, 711, 1016, "Ansi-F", true},
        {"A0 to landscape",
         [&] {
             chooseFormat("A0");
             p->SheetLandscapeRadio->click();
         },
         1189, 841, "A0", false},
        {"B5 landscape", [&] { chooseFormat("B5"); }, 250, 176, "B5", false},
    };
    // The canvas is expected at ten world units per millimetre times the zoom. At zoom 1 the final
    // B5 case gives 2500×1760.
    for (const auto& c : cases) {
        c.Do();
        EXPECT_EQ(sheet.SheetWidth, c.Width) << c.Name;
        EXPECT_EQ(sheet.SheetHeight, c.Height) << c.Name;
        EXPECT_EQ(p->SheetWidthSpin->value(), c.Width) << c.Name;
        EXPECT_EQ(p->SheetHeightSpin->value(), c.Height) << c.Name;
        EXPECT_EQ(p->SheetFormatCombo->currentText(), c.Format) << c.Name;
        EXPECT_EQ(p->SheetPortraitRadio->isChecked(), c.Portrait) << c.Name;
        // The two radio buttons are exclusive, so exactly one is checked in each case.
        EXPECT_NE(p->SheetLandscapeRadio->isChecked(), c.Portrait) << c.Name;
        // The sheet view takes the new size.
        EXPECT_EQ(sheet.CanvasSize(),
                  QSize(qRound(c.Width * 10 * sheet.Zoom), qRound(c.Height * 10 * sheet.Zoom)))
            << c.Name;
        // The view's horizontal scroll range is taken from the editor's MaxScroll after every
        // resize.
        EXPECT_EQ(form->SheetView->horizontalScrollBar()->maximum(), sheet.MaxScroll().x())
            << c.Name;
    }
    EXPECT_TRUE(form->Document->Modified);
    const QString file = Scratch() + "format.kav8";
    Save(*form, file);
    const QJsonObject saved = DumpSheet(file, 0);
    // The dump shows the size left by the last case, B5 landscape.
    EXPECT_EQ(saved.value("SheetWidth").toInt(), 250);
    EXPECT_EQ(saved.value("SheetHeight").toInt(), 176);
    form->close();
}

TEST_F(PropertiesPanel, EnteredValuesAreKeptWithinTheirLimits) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    form->SheetPropertiesAction->trigger();
    // Stored values are read through lambdas as double, so int, float and double fields share one
    // comparison.
    const struct {
        const char* Field;
        const char* Typed;
        std::function<double()> Stored;
        double Expected;
        const char* Shown;
    } cases[] = {
        {"SheetWidthSpin", "2000", [&] { return sheet.SheetWidth; }, 1200, "1200 mm"},
        {"SheetWidthSpin", "10", [&] { return sheet.SheetWidth; }, 50, "50 mm"},
        {"SheetHeightSpin", "1201", [&] { return sheet.SheetHeight; }, 1200, "1200 mm"},
        {"SheetHeightSpin", "", [&] { return sheet.SheetHeight; }, 50, "50 mm"},
        {"SheetHeightSpin", "640", [&] { return sheet.SheetHeight; }, 640, "640 mm"},
        {"ZoneWidthSpin", "1500", [&] { return sheet.ZoneGrid.Width; }, 12000, "1200 mm"},
        {"ZoneXOffsetSpin", "7", [&] { return sheet.ZoneGrid.OffsetX; }, 70, "7 mm"},
        {"ZoneColumnCountSpin", "99", [&] { return sheet.ZoneGrid.Columns; }, 50, "50"},
        {"ZoneRowCountSpin", "0", [&] { return sheet.ZoneGrid.Rows; }, 1, "1"},
        {"ZoneXStartSpin", "20000", [&] { return sheet.ZoneGrid.FirstColumn; }, 10000,
         "10000"},
        {"ScaleEdit", "5000", [&] { return sheet.Scale; }, 1000, "1000"},
        {"ScaleEdit", "0", [&] { return sheet.Scale; }, 0.1, "0,1"},
        {"ScaleEdit", "2,54", [&] { return sheet.Scale; }, 2.5, "2,5"},
        {"ScaleEdit", "7.5", [&] { return sheet.Scale; }, 7.5, "7,5"},
        {"ScaleEdit", "abc", [&] { return sheet.Scale; }, 0.1, "0,1"},
    };
    for (const auto& c : cases) {
        QWidget* field = Find<QWidget>(*form, c.Field);
        Type(field, QString::fromLatin1(c.Typed));
        EXPECT_DOUBLE_EQ(c.Stored(), c.Expected) << c.Field << " " << c.Typed;
        // A spin box's text includes its " mm" suffix. Any other field here is a QLineEdit.
        const QString shown = qobject_cast<QAbstractSpinBox*>(field)
                                  ? qobject_cast<QAbstractSpinBox*>(field)->text()
                                  : qobject_cast<QLineEdit*>(field)->text();
        EXPECT_EQ(shown, c.Shown) << c.Field << " " << c.Typed;
    }
    // Letters never get into a spin edit.
    QTest::keyClicks(form->PropertiesPanel->SheetWidthSpin, "x");
    // The spin box rejects the letter as it is typed, so no commit is needed for this check.
    EXPECT_FALSE(form->PropertiesPanel->SheetWidthSpin->text().contains('x'));

    // The name takes 80 characters at most.
    auto* name = Find<QLineEdit>(*form, "SheetNameEdit");
    // Typing 100 characters leaves 80 of them in the sheet name.
    Type(name, QString(100, QLatin1Char('n')));
    EXPECT_EQ(sheet.SheetName, QString(80, QLatin1Char('n')));

    // ESC throws a typed entry away and changes nothing.
    auto* width = form->PropertiesPanel->SheetWidthSpin;
    // Escape restores both the value and the suffixed text. The later Return commits the restored
    // width, so the sheet keeps its old size.
    const int before = sheet.SheetWidth;
    width->selectAll();
    QTest::keyClicks(width, "99");
    QTest::keyClick(width, Qt::Key_Escape);
    EXPECT_EQ(width->value(), before);
    EXPECT_EQ(width->text(), QString::number(before) + " mm");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(sheet.SheetWidth, before);
    form->close();
}

TEST_F(PropertiesPanel, SwitchingSheetsRefillsThePanel) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    // Sheet 1 is set up directly on the document, so nothing reaches the panel until that sheet is
    // shown.
    doc.Sheet(0).SheetName = "Eins";
    doc.Sheet(1).SheetName = "Zwei";
    doc.Sheet(1).SheetWidth = 420;
    doc.Sheet(1).SheetHeight = 594;
    doc.Sheet(1).Scale = 2.5;
    doc.Sheet(1).UnitDivisor = 1000;
    doc.Sheet(1).ZoneGrid.Columns = 6;
    doc.Sheet(1).ZoneGridVisible = true;
    doc.ShowSheet(0);
    form->SheetPropertiesAction->trigger();
    TPropertiesPanel* p = form->PropertiesPanel;
    EXPECT_EQ(p->SheetNameEdit->text(), "Eins");
    EXPECT_EQ(p->SheetWidthSpin->value(), 297);
    EXPECT_FALSE(p->ShowZonesCheck->isChecked());

    form->GotoSheet(1);
    EXPECT_EQ(p->SheetNameEdit->text(), "Zwei");
    EXPECT_EQ(p->SheetWidthSpin->value(), 420);
    // 420×594 is recognised as A2, and as portrait because it is taller than wide. A UnitDivisor
    // of 1000 shows as "m".
    EXPECT_EQ(p->SheetFormatCombo->currentText(), "A2");
    EXPECT_TRUE(p->SheetPortraitRadio->isChecked());
    EXPECT_EQ(p->ScaleEdit->text(), "2,5");
    EXPECT_EQ(p->ScaleUnitCombo->currentText(), "m");
    EXPECT_EQ(p->ZoneColumnCountSpin->value(), 6);
    EXPECT_TRUE(p->ShowZonesCheck->isChecked());

    // An edit goes to the sheet shown, and only there.
    Type(p->SheetNameEdit, "Zwei neu");
    // The edit goes to the sheet that is shown while the other sheet keeps its name. Going back
    // refills every field, including the scale "1" of sheet 0.
    EXPECT_EQ(doc.Sheet(1).SheetName, "Zwei neu");
    EXPECT_EQ(doc.Sheet(0).SheetName, "Eins");
    form->GotoSheet(0);
    EXPECT_EQ(p->SheetNameEdit->text(), "Eins");
    EXPECT_EQ(p->ScaleEdit->text(), "1");
    form->close();
}

TEST_F(PropertiesPanel, ScaleAndZoneGridReachTheSheet) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    form->SheetPropertiesAction->trigger();
    TPropertiesPanel* p = form->PropertiesPanel;

    // Scale and unit: the status bar follows.
    Type(p->ScaleEdit, "2");
    // The status bar follows the scale. At 1:2 the grid label reads "Raster: 2 mm".
    EXPECT_EQ(sheet.Scale, 2.0);
    EXPECT_EQ(form->ScaleLabel->text(), "1:2");
    EXPECT_EQ(form->GridLabel->text(), "Raster: 2 mm");
    // Combo index 1 is the entry whose divisor is 10, shown as "cm". activated is emitted by hand
    // for the same reason as in chooseFormat.
    p->ScaleUnitCombo->setCurrentIndex(1);
    Q_EMIT p->ScaleUnitCombo->activated(1);
    EXPECT_EQ(sheet.UnitDivisor, 10);
    EXPECT_EQ(form->UnitLabel->text(), "cm");

    // Zone grid: every field to its own value of the grid.
    p->ShowZonesCheck->click();
    // Ticking the check makes the grid visible. Millimetre fields are stored ×10 (250 → 2500, 15 →
    // 150), while counts and start numbers are stored as typed.
    Type(p->ZoneWidthSpin, "250");
    Type(p->ZoneHeightSpin, "180");
    Type(p->ZoneXOffsetSpin, "15");
    Type(p->ZoneYOffsetSpin, "12");
    Type(p->ZoneColumnCountSpin, "12");
    Type(p->ZoneRowCountSpin, "6");
    Type(p->ZoneXStartSpin, "0");
    Type(p->ZoneYStartSpin, "3");
    const TZoneGrid& z = sheet.ZoneGrid;
    EXPECT_TRUE(sheet.ZoneGridVisible);
    EXPECT_EQ(z.Width, 2500.0f);
    EXPECT_EQ(z.Height, 1800.0f);
    EXPECT_EQ(z.OffsetX, 150.0f);
    EXPECT_EQ(z.OffsetY, 120.0f);
    EXPECT_EQ(z.Columns, 12);
    EXPECT_EQ(z.Rows, 6);
    EXPECT_EQ(z.FirstColumn, 0);
    EXPECT_EQ(z.FirstRow, 3);

    // The zone grid is drawn: a cyan line at its left edge.
    sheet.SetZoom(0.5f);
    // The panel is refreshed after the zoom change, and then the viewport is rendered into an
    // image. World x = 150 is the grid's OffsetX, its left edge. y = 400 lies inside the grid's
    // height, which runs from 120 to 1920.
    form->RefreshProperties();
    QImage shot(form->SheetView->viewport()->size(), QImage::Format_RGB32);
    form->SheetView->viewport()->render(&shot);
    const QPoint edge = sheet.WorldToClientPoint(TRPoint{150, 400});
    ASSERT_TRUE(shot.rect().contains(edge));
    EXPECT_EQ(QColor(shot.pixel(edge)), QColor(0, 255, 255));

    // "Auto..." fits the grid into the sheet with its offsets as the margin all round.
    Type(p->SheetWidthSpin, "400");
    // With the width set to 400 mm (4000), Auto keeps OffsetX and OffsetY as margins. The width
    // becomes 4000 − 2·150 = 3700 and the height 2100 − 2·120 = 1860. The panel then shows 370 mm.
    p->AutoZoneGridButton->click();
    EXPECT_EQ(z.Width, 4000.0f - 300);
    EXPECT_EQ(z.Height, 2100.0f - 240);
    EXPECT_EQ(z.Columns, 12) << "the counts stay";
    EXPECT_EQ(p->ZoneWidthSpin->value(), 370);

    const QString file = Scratch() + "zonen.kav8";
    Save(*form, file);
    const QJsonObject saved = DumpSheet(file, 0);
    EXPECT_EQ(saved.value("Scale").toDouble(), 2.0);
    EXPECT_EQ(saved.value("UnitDivisor").toInt(), 10);
    EXPECT_TRUE(saved.value("ZoneGridVisible").toBool());
    const QJsonObject grid = saved.value("ZoneGrid").toObject();
    // The saved grid width is the one Auto computed, not the 250 mm typed earlier.
    EXPECT_EQ(grid.value("Width").toDouble(), 3700.0);
    EXPECT_EQ(grid.value("Columns").toInt(), 12);
    EXPECT_EQ(grid.value("FirstRow").toInt(), 3);

    // "Zurücksetzen": scale 1 in millimetres.
    p->ResetScaleButton->click();
    // Reset sets scale 1 and divisor 1. The panel fields and the status bar follow.
    EXPECT_EQ(sheet.Scale, 1.0);
    EXPECT_EQ(sheet.UnitDivisor, 1);
    EXPECT_EQ(p->ScaleEdit->text(), "1");
    EXPECT_EQ(p->ScaleUnitCombo->currentText(), "mm");
    EXPECT_EQ(form->ScaleLabel->text(), "1:1");
    // Modified is cleared so that closing meets an unmodified document. The same is done before
    // close in the other tests that leave edits behind.
    form->Document->Modified = false;
    form->close();
}

TEST_F(PropertiesPanel, OldStyleDialogHoldsTheSamePanel) {
    auto form = Start();
    // With OldDialogs set, the action opens PropertiesDlg. The same panel is moved into the
    // dialog, and the dock stays hidden.
    Settings().Tools.OldDialogs = true;
    form->SheetPropertiesAction->trigger();
    TPropertiesDlg* dlg = form->PropertiesDlg;
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Eigenschaften");
    EXPECT_EQ(form->PropertiesPanel->window(), dlg);
    EXPECT_FALSE(form->PropertiesDock->isVisible());
    // Return in a field commits it and does not close the dialog, so the second field can still be
    // edited afterwards.
    Type(form->PropertiesPanel->ScaleEdit, "2");
    Type(form->PropertiesPanel->SheetNameEdit, "Im Dialog");
    EXPECT_EQ(form->Document->CurrentSheet()->SheetName, "Im Dialog");
    EXPECT_EQ(form->Document->CurrentSheet()->Scale, 2.0) << "ENTER pressed no button";
    // The tool button opens the dialog too instead of the docked panel.
    dlg->hide();
    // The tool button opens the dialog as well. Escape in a field with nothing typed closes the
    // dialog, whereas in the earlier test Escape only threw a typed entry away.
    form->PropertiesButton->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(form->PropertiesDock->isVisible());
    // ESC with nothing typed closes it.
    QTest::keyClick(form->PropertiesPanel->SheetNameEdit, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());

    // Back to the docked panel.
    Settings().Tools.OldDialogs = false;
    // Once the setting is cleared, the same action docks the panel in the main window again.
    form->SheetPropertiesAction->trigger();
    EXPECT_TRUE(form->PropertiesDock->isVisible());
    EXPECT_EQ(form->PropertiesPanel->window(), form.get());
    form->Document->Modified = false;
    form->close();
}

TEST_F(PropertiesPanel, FreeWindowAndFoldedCategoriesLastBetweenRuns) {
    {
        auto form = Start();
        form->SheetPropertiesAction->trigger();
        TPropertiesPanel* panel = form->PropertiesPanel;
        // Folding the form-sheet category and floating the panel are both saved on close and read
        // back by the second window below.
        panel->FormSheetCategory->Header()->click();
        form->findChild<QToolButton*>("PropertiesFloatButton")->click();
        EXPECT_TRUE(form->PropertiesFree->isVisible());
        EXPECT_EQ(panel->window(), form->PropertiesFree);
        EXPECT_FALSE(form->PropertiesDock->isVisible());
        // In the free window the docked panel is hidden and the tool button is unchecked.
        EXPECT_FALSE(form->PropertiesButton->isChecked());
        Type(panel->SheetNameEdit, "Im Fenster");
        EXPECT_EQ(form->Document->CurrentSheet()->SheetName, "Im Fenster");
        // "Eigenschaften..." leaves the free window where it is.
        form->SheetPropertiesAction->trigger();
        // Triggering the action while the panel floats leaves it in the free window.
        EXPECT_EQ(panel->window(), form->PropertiesFree);
        form->PropertiesFree->setGeometry(40, 50, 300, 500);
        form->Document->Modified = false;
        form->close();
    }
    if (HavePython()) {
        // The main ini file is read with Python's configparser, so this check runs only when
        // Python is present. It holds the free window's visibility and one collapsed flag per
        // category.
        const TIniView ini = ReadWithConfigParser(MainIni());
        EXPECT_EQ(ini["Panels"]["Eigenschaften_FreeDlg_Visible"], "1");
        EXPECT_EQ(ini["Prop-Panel-Collapsed"]["CP_Formblatt"], "1");
        EXPECT_EQ(ini["Prop-Panel-Collapsed"]["CP_Blatt"], "0");
    }
    auto form = Start();
    TPropertiesPanel* panel = form->PropertiesPanel;
    // The second window opens the free window again, with the form-sheet category still folded and
    // the sheet category open.
    EXPECT_TRUE(form->PropertiesFree->isVisible());
    EXPECT_EQ(panel->window(), form->PropertiesFree);
    EXPECT_TRUE(panel->FormSheetCategory->Collapsed());
    EXPECT_FALSE(panel->SheetCategory->Collapsed());
    // The tool button closes the free window and shows the docked panel.
    form->PropertiesButton->click();
    // The tool button closes the free window and moves the panel back into the dock.
    EXPECT_FALSE(form->PropertiesFree->isVisible());
    EXPECT_TRUE(form->PropertiesDock->isVisible());
    EXPECT_EQ(panel->window(), form.get());
    form->close();
}

TEST_F(PropertiesPanel, SelectedElementsAndToolPresetsAreEditedInThePanel) {
    auto form = Start();
    TDocument& doc = *form->Document;
    TEditor* s = form->CurrentEditor();
    ASSERT_TRUE(s);
    // The lambda appends a new polyline to the sheet's element list, which owns it, and returns a
    // raw pointer for later checks.
    auto add = [s](TRPointArray pts, int width) {
        auto l = std::make_unique<TPolyLine>();
        l->Points = std::move(pts);
        l->LineWidth = width;
        TPolyLine* raw = l.get();
        s->Elements.push_back(std::move(l));
        return raw;
    };
    TPolyLine* a = add({{100, 100}, {500, 100}}, 3);
    TPolyLine* b = add({{100, 300}, {500, 300}}, 5);
    form->SheetPropertiesAction->trigger();
    TPropertiesPanel* panel = form->PropertiesPanel;
    // With the selection made, the outline category replaces the sheet categories. Its caption
    // counts the selected lines, here 2.
    s->Selection().SelectAll();
    EXPECT_TRUE(panel->OutlineCategory->isVisibleTo(panel));
    EXPECT_FALSE(panel->SheetCategory->isVisibleTo(panel));
    EXPECT_EQ(panel->OutlineCategory->Caption(), QStringLiteral("Linie - [2]"));

    doc.Modified = false;
    Type(Find<QSpinBox>(*form, "LineWidthSpin"), "7");
    EXPECT_EQ(a->LineWidth, 7);
    EXPECT_EQ(b->LineWidth, 7);
    // One edit changes both lines. A single undo restores width 3, and afterwards no undo steps
    // remain, so the edit was recorded as one step.
    EXPECT_TRUE(doc.HasChanges());
    EXPECT_TRUE(form->Undo->isEnabled());
    form->Undo->trigger();
    EXPECT_FALSE(s->HasUndoSteps());
    // Nothing is selected after undo: the sheet's categories are back.
    EXPECT_TRUE(panel->SheetCategory->isVisibleTo(panel));
    EXPECT_EQ(static_cast<TPolyLine*>(s->Elements[0].get())->LineWidth, 3);

    // The line tool with nothing selected: its preset, stored as the tool's style.
    const TLineStyle savedLine = g_PolyLineStyle;
    // The tool presets are process-wide globals. They are saved here and restored before the test
    // ends, so later tests start from the same presets.
    const QString savedTemplate = g_DrawingSettings.TextTemplate;
    Q_EMIT form->ToolChosen(5);
    EXPECT_TRUE(panel->PresetBanner->isVisibleTo(panel));
    EXPECT_FALSE(panel->PositionCategory->isVisibleTo(panel));
    // With nothing selected and a tool chosen, the panel shows a preset banner. A width typed here
    // goes into g_PolyLineStyle and adds no undo step.
    Type(Find<QSpinBox>(*form, "LineWidthSpin"), "9");
    EXPECT_EQ(g_PolyLineStyle.LineWidth, 9);
    EXPECT_FALSE(s->HasUndoSteps());
    // The text tool: its text is typed in the panel, which has the keyboard.
    form->activateWindow();
    // The window must be active, or hasFocus would be false even with the text field focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Q_EMIT form->ToolChosen(6);
    auto* text = Find<QLineEdit>(*form, "TextEdit");
    EXPECT_TRUE(text->isVisibleTo(panel));
    EXPECT_TRUE(text->hasFocus());
    Type(text, "K12");
    EXPECT_EQ(g_DrawingSettings.TextTemplate, QStringLiteral("K12"));
    g_PolyLineStyle = savedLine;
    g_DrawingSettings.TextTemplate = savedTemplate;
    Q_EMIT form->ToolChosen(1);
    form->close();
}

TEST_F(PropertiesPanel, ADrawnTextBoxIsShownAndItsTextTakesTheKeyboard) {
    auto form = Start();
    TEditor* s = form->CurrentEditor();
    ASSERT_TRUE(s);
    form->SheetPropertiesAction->trigger();
    TPropertiesPanel* panel = form->PropertiesPanel;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Q_EMIT form->ToolChosen(10);
    // The element count before drawing is kept so that exactly one new element can be checked for.
    const size_t before = s->Elements.size();
    // The driver feeds the sheet a move, a press, a drag and a release, which draw one box from
    // (100,100) to (600,300).
    TSheetDriver d(*s);
    d.Move({100, 100});
    d.Press({100, 100});
    d.Move({600, 300});
    d.Release({600, 300});
    ASSERT_EQ(s->Elements.size(), before + 1);
    EXPECT_TRUE(s->Elements.back()->Selected);
    auto* memo = Find<QPlainTextEdit>(*form, "TextBoxMemo");
    EXPECT_TRUE(memo->isVisibleTo(panel));
    // The new box is selected, and its memo takes the keyboard focus so that text can be typed
    // right away.
    EXPECT_TRUE(memo->hasFocus());
    // The next box starts with nothing selected: the first one is left as drawn.
    d.Move({100, 400});
    d.Press({100, 400});
    // Pressing for the next box already deselects the first one, before the drag finishes.
    EXPECT_FALSE(s->Elements[before]->Selected);
    d.Move({600, 600});
    d.Release({600, 600});
    EXPECT_TRUE(s->Elements.back()->Selected);
    Q_EMIT form->ToolChosen(1);
    form->close();
}

TEST_F(PropertiesPanel, ViewerNeverShowsIt) {
    // Both ini files are written before the window is built, so it starts with them. The main ini
    // asks for the panel to be visible.
    SetViewerConfiguration(true);
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    WriteSettingsFile(MainIni(), "[Panels]\nEigenschaften_Visible=1\n");
    TMainWindow form;
    form.show();
    form.DeferredStartUp();
    EXPECT_FALSE(form.PropertiesDock->isVisible());
    EXPECT_FALSE(form.PropertiesButton->isVisible());
    // ShowSheetProperties is called directly rather than through the action. It shows neither the
    // dock nor the dialog, and the panel and its action stay disabled.
    form.ShowSheetProperties();
    EXPECT_FALSE(form.PropertiesDock->isVisible());
    EXPECT_FALSE(form.PropertiesDlg->isVisible());
    EXPECT_FALSE(form.PropertiesPanel->isEnabled());
    EXPECT_FALSE(form.SheetPropertiesAction->isEnabled());
    form.close();
}

} // namespace
