// SPDX-License-Identifier: GPL-3.0-or-later
// Printing from the main window: CTRL+P and the print button open the preview on the current
// sheet, in the editor and in the viewer; a setting changed there marks the document modified.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/gui/sheetview.h"
#include "elements/rectangle.h"
#include "output/gui/printpreview.h"
#include "platform/config.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class PrintWindow : public AppTest {
protected:
    // Also waits for the window to become active, since CTRL+P is sent as a key event to a widget
    // inside it.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // Two sheets; the second, current one runs far off its paper.
    static void TwoSheets(TMainWindow& form) {
        TDocument& doc = *form.Document;
        // The new sheet becomes index 1 and current, so the rectangle goes onto it; 9000 units
        // wide, it reaches past the paper, which the preview reports as one clipped element.
        doc.CreateSheet(false);
        doc.ShowSheet(1);
        form.CurrentEditor()->Elements.push_back(
            std::make_unique<TRectangle>(TRRect{100, 100, 9000, 800}));
        // Cleared so each case can check that opening the preview alone leaves the document
        // unmodified.
        doc.Modified = false;
    }
    static void PressCtrlP(TMainWindow& form) {
        // Focus goes to the sheet view's viewport so the key press reaches the window's shortcut.
        QWidget* view = form.SheetView->viewport();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    }
};

TEST_F(PrintWindow, CtrlPAndThePrintButtonOpenThePreviewOnTheCurrentSheet) {
    auto form = Start();
    TwoSheets(*form);
    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"CTRL+P", [&] { PressCtrlP(*form); }},
        {"PrintButton",
         [&] { QTest::mouseClick(form->MainToolBar->findChild<QToolButton*>("PrintButton"),
                                 Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        // DialogHook runs while the preview is open, so the checks inside it see the preview and
        // the hidden main window; the counter shows it ran once per opening.
        form->DialogHook = [&](QDialog& d) {
            ++opened;
            auto& preview = dynamic_cast<TPrintPreview&>(d);
            EXPECT_TRUE(preview.isVisible());
            EXPECT_FALSE(form->isVisible()) << "the main window hides meanwhile";
            EXPECT_EQ(preview.CurrentSheet(), 1);
            EXPECT_EQ(preview.Tabs->currentIndex(), 1);
            // Only the clipped sheet's tab carries the "[!] " mark.
            EXPECT_TRUE(preview.Tabs->tabText(1).startsWith(QLatin1String("[!] ")));
            EXPECT_FALSE(preview.Tabs->tabText(0).startsWith(QLatin1String("[!] ")));
            EXPECT_EQ(preview.ClippedCount(), 1);
            // The label ends in the clipped count, 1 here.
            EXPECT_TRUE(preview.ClippedLabel->text().endsWith(QLatin1String(" 1")));
        };
        c.open();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(form->isVisible()) << "and comes back";
        EXPECT_FALSE(form->Document->Modified) << "nothing was changed";
    }
    form->close();
}

TEST_F(PrintWindow, ClosingAfterAChangedSettingMarksTheDocumentModified) {
    auto form = Start();
    TwoSheets(*form);
    form->DialogHook = [](QDialog& d) {
        auto& preview = dynamic_cast<TPrintPreview&>(d);
        // After this function nothing is clipped and sheet 1's PrintLayout.UseScale is 1; closing
        // with the changed setting marks the document modified.
        preview.RunFunction(1); // "Anpassen"
        EXPECT_EQ(preview.ClippedCount(), 0);
        preview.CloseButton->click();
    };
    form->PrintAction->trigger();
    EXPECT_TRUE(form->Document->Modified);
    EXPECT_EQ(form->Document->Sheet(1).PrintLayout.UseScale, 1);
    form->Document->Modified = false;
    form->close();
}

TEST_F(PrintWindow, TheViewerPrintsToo) {
    SetViewerConfiguration(true);
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    auto form = Start();
    int opened = 0;
    form->DialogHook = [&](QDialog& d) {
        // Counts only print previews: the comparison adds 1 or 0.
        opened += dynamic_cast<TPrintPreview*>(&d) != nullptr;
    };
    PressCtrlP(*form);
    EXPECT_EQ(opened, 1);
    form->close();
}

} // namespace
