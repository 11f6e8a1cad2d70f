// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/optionsdlg.h"
#include "app/gui/languagedlg.h"
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/documentfile.h"
#include "elements/renderer.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <functional>

class MainWindowTest : public AppTest {
protected:
    // Builds the window with the given command-line arguments, shows it and runs the deferred
    // start-up. The tests rely on that start-up for the work that depends on settings.
    std::unique_ptr<TMainWindow> Start(const QStringList& args = {}) {
        auto form = std::make_unique<TMainWindow>(args);
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Opens the options dialog on a page and lets `act` work on it; `act` closes it.
    static void WithOptions(TMainWindow& form, int page, std::function<void(TOptionsDlg&)> act) {
        bool ran = false;
        // OpenOptions does not return while the modal dialog is open. A zero timer therefore runs
        // act inside the dialog's own event loop, and ran shows that this happened.
        QTimer::singleShot(0, [&] {
            ran = true;
            act(*form.OptionsDlg);
            // Rejects the dialog when act left it open, so OpenOptions can return.
            if (form.OptionsDlg->isVisible()) form.OptionsDlg->reject();
        });
        form.OpenOptions(page);
        EXPECT_TRUE(ran);
    }
    // Finds the tool button by object name and returns nullptr when it is missing.
    static QToolButton* Button(TMainWindow& form, const char* name) {
        return form.findChild<QToolButton*>(name);
    }
    static void SelectRow(TOptionsDlg& d, int row) {
        d.HotkeyTree->setCurrentItem(d.HotkeyTree->topLevelItem(row));
    }
    // Column 1 of a hotkey row holds the key text.
    static QString RowKey(TOptionsDlg& d, int row) {
        return d.HotkeyTree->topLevelItem(row)->text(1);
    }
};

// With default settings the window starts in German, maximised. Each tool button shows its hotkey
// as caption and its tool name as tooltip.
TEST_F(MainWindowTest, WindowHasItsMenusToolButtonsAndStatusBar) {
    auto form = Start();
    auto* fileMenu = form->findChild<QMenu*>("FileMenu");
    ASSERT_TRUE(fileMenu);
    EXPECT_EQ(fileMenu->title(), "&Datei");
    auto* exitAction = form->findChild<QAction*>("ExitAction");
    ASSERT_TRUE(exitAction);
    EXPECT_EQ(exitAction->text(), "&Beenden");
    EXPECT_EQ(form->findChild<QMenu*>("SettingsMenu")->title(), "&Einstellungen");
    EXPECT_EQ(form->findChild<QAction*>("GeneralSettingsAction")->text(), "Grundeinstellungen...");
    // The viewer's language command is hidden in the editor.
    EXPECT_FALSE(form->findChild<QAction*>("ViewerLanguageAction")->isVisible());

    const struct {
        const char* Button;
        const char* Caption;
        const char* Hint;
    } tools[] = {
        {"SelectToolButton", "ESC", "Standard"}, {"LineToolButton", "L", "Linie"},
        {"RectangleToolButton", "R", "Rechteck"},       {"EllipseToolButton", "K", "Kreis"},
        {"DimensionToolButton", "B", "Bemaßung"},  {"FreehandToolButton", "H", "Freihandlinie"},
        {"ZoomToolButton", "Z", "Zoom"},           {"ContactToolButton", "-", "Kontakt"},
    };
    for (const auto& t : tools) {
        QToolButton* b = Button(*form, t.Button);
        ASSERT_TRUE(b) << t.Button;
        EXPECT_EQ(b->text(), t.Caption) << t.Button;
        EXPECT_EQ(b->toolTip(), t.Hint) << t.Button;
    }
    // The contact tool button belongs to the component editor only, so it is hidden here.
    EXPECT_FALSE(Button(*form, "ContactToolButton")->isVisible()); // component editor only
    EXPECT_TRUE(form->findChild<QToolBar*>("ToolPalette")->isVisible());
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>("UnitLabel")->text(), "mm");
    EXPECT_EQ(form->windowTitle(), "Kavro 8.0");
    EXPECT_TRUE(form->isMaximized()); // first start
    EXPECT_TRUE(form->close());
    // Closing the window writes the main settings file.
    EXPECT_TRUE(QFileInfo::exists(MainIni()));
}

// The first sheet takes its size and grid from the "Blatt-Default" section. A document path split
// at its space across two arguments is rejoined and opened.
TEST_F(MainWindowTest, FirstSheetAndTheCommandLineDocument) {
    WriteSettingsFile(MainIni(), "[Blatt-Default]\nBreite=420\nHoehe=297\nRaster=25\n");
    {
        auto form = Start();
        ASSERT_EQ(form->Document->SheetCount(), 1);
        const TSheet& sheet = form->Document->Sheet(0);
        EXPECT_EQ(sheet.SheetName, "Neues Blatt");
        EXPECT_EQ(sheet.SheetWidth, 420);
        EXPECT_EQ(sheet.SheetHeight, 297);
        EXPECT_EQ(sheet.GridSize, 25);
        EXPECT_TRUE(form->Document->SheetPageNumbers);
        form->close();
    }
    // A document named by two arguments that are the halves of its path.
    const QString file = Scratch() + "Mein Plan.kav8";
    {
        TDocument doc;
        doc.CreateSheet(false).SheetName = "Übersicht";
        ASSERT_TRUE(SaveDocumentFile(doc, file, FileKind::Document));
    }
    // "Mein" and "Plan.kav8" are joined with a space back into the saved path.
    auto form = Start({Scratch() + "Mein", "Plan.kav8"});
    EXPECT_EQ(form->Document->FileName, file);
    EXPECT_EQ(form->windowTitle(), "Kavro 8.0 - [" + file + "]");
    ASSERT_EQ(form->Document->SheetCount(), 1);
    EXPECT_EQ(form->Document->Sheet(0).SheetName, "Übersicht");
    // The recent files follow the menu's commands.
    QList<QAction*> recent;
    // Recent-file entries are the menu actions that carry a path in their data.
    for (QAction* a : form->FileMenu->actions())
        if (!a->data().toString().isEmpty()) recent << a;
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent[0]->data().toString(), file);
    EXPECT_EQ(recent[0]->text(), ShortenRecentFile(file));
    form->close();
    // On close, the opened file is written as the first recent file.
    EXPECT_EQ(TMemIniFile(MainIni()).ReadString("MRU", "MRU0", {}), file);
}

// The stored recent files appear in their stored order directly above the separator that precedes
// Exit.
TEST_F(MainWindowTest, RecentFilesAreListedBeforeExit) {
    WriteSettingsFile(MainIni(),
                      "[MRU]\nMRU0=" + Scratch() + "a.kav8\nMRU1=" + Scratch() + "b.kav8\n");
    auto form = Start();
    QList<QAction*> actions = form->FileMenu->actions();
    const int exit = int(actions.indexOf(form->ExitAction));
    ASSERT_GE(exit, 3);
    EXPECT_EQ(actions[exit - 3]->data().toString(), Scratch() + "a.kav8");
    EXPECT_EQ(actions[exit - 2]->data().toString(), Scratch() + "b.kav8");
    EXPECT_TRUE(actions[exit - 1]->isSeparator());
    form->close();
}

// A fixed 144 PPI against the screen's 96 gives a factor of 1.5. The factor is applied only in the
// deferred start-up: the application font is scaled by it, and a 24-pixel icon becomes 36.
TEST_F(MainWindowTest, ChosenScalingAppliesFromTheNextStart) {
    const QFont before = QApplication::font();
    WriteSettingsFile(MainIni(), "[General]\nUserScalingAuto=0\nUserScalingPPI=144\n");
    {
        TMainWindow form;
        form.show();
        EXPECT_EQ(QApplication::font().pointSizeF(),
                  before.pointSizeF()); // not before the deferred start-up
        const double factor = form.InterfaceScaleFactor();
        ASSERT_NE(factor, 1.0); // 144 against the offscreen screen's 96
        form.DeferredStartUp();
        EXPECT_NEAR(QApplication::font().pointSizeF(), before.pointSizeF() * factor, 0.01);
        const int icon = Button(form, "LineToolButton")->iconSize().width();
        EXPECT_EQ(icon, int(std::lround(24 * factor)));
        form.close();
    }
    // Restores the application font, since the scaling changed it for the whole process.
    QApplication::setFont(before);
}

// Language 1 in the data folder's SPRACHE.INI gives English captions and English default hotkeys,
// such as C for the circle tool. Those hotkeys are written back under "Hotkeys".
TEST_F(MainWindowTest, EnglishInterfaceHasItsOwnHotkeys) {
    WriteSettingsFile(Data() + "SPRACHE.INI", "[Sprache]\nSprache=1\n");
    auto form = Start();
    EXPECT_EQ(Button(*form, "EllipseToolButton")->text(), "C");
    EXPECT_EQ(Button(*form, "DimensionToolButton")->text(), "D");
    EXPECT_EQ(form->FileMenu->title(), "&File");
    form->close();
    EXPECT_EQ(TMemIniFile(MainIni()).ReadString("Hotkeys", "Circle", {}), "C");
}

// The toolkit's own dialog strings follow the chosen language while the window exists and return
// to the untranslated text after it is gone.
TEST_F(MainWindowTest, ToolkitDialogsSpeakTheInterfaceLanguage) {
    auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const struct {
        int language;
        const char* expected;
    } cases[] = {{0, "Suchen in:"}, {1, "Look in:"}, {2, "Voir dans :"}};
    for (const auto& c : cases) {
        WriteSettingsFile(Data() + "SPRACHE.INI",
                          QString("[Sprache]\nSprache=%1\n").arg(c.language));
        {
            auto form = Start();
            EXPECT_EQ(lookIn(), QString::fromUtf8(c.expected)) << c.language;
            form->close();
        }
        EXPECT_EQ(lookIn(), "Look in:") << "the window takes its translation with it";
    }
}

// The stored size and library width are applied at start. On close, the current size and the first
// splitter section are written back.
TEST_F(MainWindowTest, WindowPlacementIsRestoredAndKept) {
    WriteSettingsFile(MainIni(), "[General]\nWindowMax=0\nWindowX=30\nWindowY=40\n"
                                 "WindowW=900\nWindowH=650\n[BIBO]\nBiboW=250\n");
    auto form = Start();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->size(), QSize(900, 650));
    // The library fills its slot at the stored width.
    EXPECT_TRUE(form->LibraryDock->isVisible());
    EXPECT_EQ(form->LibraryDock->width(), 250);
    form->resize(950, 700);
    // The first section's 300 pixels are stored as the library width.
    form->MainSplitter->setSizes({300, 600});
    form->close();
    TMemIniFile ini(MainIni());
    EXPECT_EQ(ini.ReadInteger("BIBO", "BiboW", 0), 300);
    EXPECT_FALSE(ini.ReadBool("General", "WindowMax", true));
    EXPECT_EQ(ini.ReadInteger("General", "WindowW", 0), 950);
    EXPECT_EQ(ini.ReadInteger("General", "WindowH", 0), 700);
}

// A maximised start must still keep the stored normal placement, both in the file after closing
// and when the window leaves the maximised state.
TEST_F(MainWindowTest, MaximisedStartFillsTheScreenAndKeepsTheNormalPlacement) {
    WriteSettingsFile(MainIni(), "[General]\nWindowMax=1\nWindowX=30\nWindowY=40\n"
                                 "WindowW=640\nWindowH=450\n");
    const QRect normal(30, 40, 640, 450);
    {
        auto form = Start();
        ASSERT_NE(form->screen(), nullptr);
        EXPECT_TRUE(form->isMaximized());
        EXPECT_TRUE(form->frameGeometry().contains(form->screen()->availableGeometry()));
        form->close();
    }
    TMemIniFile ini(MainIni());
    EXPECT_TRUE(ini.ReadBool("General", "WindowMax", false));
    EXPECT_EQ(
        QRect(ini.ReadInteger("General", "WindowX", 0), ini.ReadInteger("General", "WindowY", 0),
              ini.ReadInteger("General", "WindowW", 0), ini.ReadInteger("General", "WindowH", 0)),
        normal);

    // Leaving the maximised state goes back to the remembered placement.
    auto form = Start();
    form->showNormal();
    // Gives the window system time to apply the normal geometry before it is read.
    QTest::qWait(20);
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), normal);
}

// Closing before the deferred start-up keeps the stored values that were never applied, such as
// width 901 and panel width 99. The remaining settings are still written, for example the default
// contrast 2.
TEST_F(MainWindowTest, ClosingBeforeTheDeferredStartUpLosesNothing) {
    WriteSettingsFile(MainIni(), "[General]\nWindowMax=0\nWindowW=901\n[Panels]\nPages_Width=99\n");
    {
        TMainWindow form;
        form.close();
    }
    TMemIniFile ini(MainIni());
    EXPECT_EQ(ini.ReadInteger("General", "WindowW", 0), 901);
    EXPECT_EQ(ini.ReadInteger("Panels", "Pages_Width", 0), 99);
    EXPECT_EQ(ini.ReadInteger("General", "Kontrast", -1), 2); // the rest was written
}

TEST_F(MainWindowTest, OptionsDialogPagesAndTitles) {
    auto form = Start();
    QStringList titles;
    int shownPage = -1;
    // Opening at the grid page shows that page. Picking the hotkey row in the page tree switches
    // the page shown.
    WithOptions(*form, TOptionsDlg::pgGrid, [&](TOptionsDlg& d) {
        shownPage = d.CurrentPage();
        for (int i = 0; i < d.PageTree->topLevelItemCount(); ++i)
            titles.append(d.PageTree->topLevelItem(i)->text(0));
        d.PageTree->setCurrentItem(d.PageTree->topLevelItem(TOptionsDlg::pgHotkeys));
        EXPECT_EQ(d.CurrentPage(), TOptionsDlg::pgHotkeys);
    });
    EXPECT_EQ(shownPage, TOptionsDlg::pgGrid);
    EXPECT_EQ(titles, QStringList({"Grundeinstellungen", "Anzeige", "Verzeichnisse", "Bibliothek",
                                   "Raster", "Autospeichern", "Neues Blatt", "Hotkeys"}));
    // The menu command opens the first page.
    QTimer::singleShot(0, [&] {
        shownPage = form->OptionsDlg->CurrentPage();
        form->OptionsDlg->reject();
    });
    // The menu command opens page 0.
    form->findChild<QAction*>("GeneralSettingsAction")->trigger();
    EXPECT_EQ(shownPage, 0);
    form->close();
}

// A key already used by another tool is refused when typed and disabled in the key menu. Once the
// zoom tool's key is cleared, the line tool can take it, and an empty key is written as an empty
// value.
TEST_F(MainWindowTest, HotkeysTakenByAnotherToolAreRefused) {
    auto form = Start();
    WithOptions(*form, TOptionsDlg::pgHotkeys, [&](TOptionsDlg& d) {
        ASSERT_EQ(d.HotkeyTree->topLevelItemCount(), 15);
        EXPECT_EQ(d.HotkeyTree->topLevelItem(0)->text(0), "Linie");
        const int zoom = 12;
        ASSERT_EQ(d.HotkeyTree->topLevelItem(zoom)->text(0), "Zoom");
        SelectRow(d, 0);
        // The press is refused because the zoom tool holds Z, so the row keeps "L".
        QTest::keyClick(d.HotkeyTree, Qt::Key_Z);
        EXPECT_EQ(RowKey(d, 0), "L"); // the zoom tool has "Z"
        QTest::keyClick(d.HotkeyTree, Qt::Key_9);
        EXPECT_EQ(RowKey(d, 0), "9");
        EXPECT_EQ(d.HotkeyButton->text(), "9");

        // The key menu offers only the keys nobody else has.
        Q_EMIT d.HotkeyMenu->aboutToShow();
        QStringList disabled;
        for (QAction* a : d.HotkeyMenu->actions())
            if (!a->isEnabled()) disabled.append(a->text());
        EXPECT_TRUE(disabled.contains("Z"));
        EXPECT_TRUE(disabled.contains("-"));  // the contact tool
        EXPECT_FALSE(disabled.contains("9")); // the row's own key
        EXPECT_FALSE(disabled.contains("---"));
        // The key menu's total entry count, as written.
        EXPECT_EQ(d.HotkeyMenu->actions().size(), 1 + 26 + 1 + 10);

        SelectRow(d, zoom);
        // Delete clears the row's key, which then shows "---".
        QTest::keyClick(d.HotkeyTree, Qt::Key_Delete);
        EXPECT_EQ(RowKey(d, zoom), "---");
        SelectRow(d, 0);
        Q_EMIT d.HotkeyMenu->aboutToShow();
        for (QAction* a : d.HotkeyMenu->actions())
            if (a->text() == "Z") a->trigger();
        EXPECT_EQ(RowKey(d, 0), "Z"); // free now
        d.OkButton->click();
    });
    // After OK the tool buttons show the new keys, and the zoom button shows none.
    EXPECT_EQ(Button(*form, "LineToolButton")->text(), "Z");
    EXPECT_EQ(Button(*form, "ZoomToolButton")->text(), "");
    form->close();
    TMemIniFile ini(MainIni());
    EXPECT_EQ(ini.ReadString("Hotkeys", "Line", {}), "Z");
    EXPECT_TRUE(ini.ValueExists("Hotkeys", "Zoom"));
    EXPECT_EQ(ini.ReadString("Hotkeys", "Zoom", "?"), "");
}

// The steps run in order, each starting from the state the previous one left. Picking a format
// sets the size, typing a size that fits no format gives "Frei", and the orientation radios swap
// width and height. A size that fits a format selects that format.
TEST_F(MainWindowTest, NewSheetPageKeepsFormatSizeAndOrientationConsistent) {
    auto form = Start();
    WithOptions(*form, TOptionsDlg::pgNewSheet, [&](TOptionsDlg& d) {
        EXPECT_EQ(d.SheetWidth(), 297);
        EXPECT_EQ(d.SheetHeight(), 210);
        EXPECT_EQ(d.FormatCombo->currentText(), "A4");
        EXPECT_TRUE(d.LandscapeRadio->isChecked());
        EXPECT_EQ(d.GridButton->text(), "1 mm");

        const struct {
            const char* Step;
            std::function<void()> Do;
            int W, H;
            const char* Format;
            bool Landscape;
        } steps[] = {
            {"A3 landscape",
             [&] {
                 // Setting the index alone does not emit activated, so the signal is emitted by
                 // hand.
                 d.FormatCombo->setCurrentIndex(4);
                 Q_EMIT d.FormatCombo->activated(4);
             },
             420, 297, "A3", true},
            {"width typed", [&] { d.WidthSpin->setValue(300); }, 300, 297, "Frei", true},
            {"portrait swaps", [&] { d.PortraitRadio->click(); }, 297, 300, "Frei", false},
            {"A5 portrait",
             [&] {
                 d.FormatCombo->setCurrentIndex(6);
                 Q_EMIT d.FormatCombo->activated(6);
             },
             148, 210, "A5", false},
            {"landscape swaps", [&] { d.LandscapeRadio->click(); }, 210, 148, "A5", true},
            {"height to a format",
             [&] {
                 // 279 by 432 fits a format in portrait orientation, so the combo box picks it and
                 // portrait is set.
                 d.WidthSpin->setValue(279);
                 d.HeightSpin->setValue(432);
             },
             279, 432, "Ansi-B (Ledger)", false},
        };
        for (const auto& s : steps) {
            s.Do();
            EXPECT_EQ(d.SheetWidth(), s.W) << s.Step;
            EXPECT_EQ(d.SheetHeight(), s.H) << s.Step;
            EXPECT_EQ(d.FormatCombo->currentText(), s.Format) << s.Step;
            EXPECT_EQ(d.Landscape(), s.Landscape) << s.Step;
        }
        // The grid menu of the main window serves the dialog while it is open.
        form->GridMenu->actions()[5]->trigger(); // 2,5 mm
        EXPECT_EQ(d.GridButton->text(), "2,5 mm");
        d.FormSheetEdit->setText("/forms/a.sbk");
        d.OkButton->click();
    });
    const TDocumentSettings& s = form->Document->Settings;
    EXPECT_EQ(s.NewSheetWidth, 279);
    EXPECT_EQ(s.NewSheetHeight, 432);
    EXPECT_EQ(s.NewSheetGrid, 25);
    EXPECT_EQ(s.DefaultFormSheet, "/forms/a.sbk");
    form->close();
}

// Pixel-exact drawing disables snapped points and enables text antialiasing. A message is shown
// only when the choice differs from the running renderer. Turning bitmap scaling on shows a
// message, and turning it off again shows none.
TEST_F(MainWindowTest, DisplayPageRulesAndMessages) {
    auto form = Start();
    WithOptions(*form, TOptionsDlg::pgDisplay, [&](TOptionsDlg& d) {
        EXPECT_TRUE(d.SmoothRadio->isChecked());
        EXPECT_TRUE(d.SnappedPointsCheck->isEnabled());
        EXPECT_FALSE(d.TextAntiAliasingCheck->isEnabled());
        d.PixelExactRadio->click();
        EXPECT_FALSE(d.SnappedPointsCheck->isEnabled());
        EXPECT_TRUE(d.TextAntiAliasingCheck->isEnabled());
        EXPECT_EQ(Prompt.Texts(), QStringList{GetMessage(5315)});
        d.SmoothRadio->click(); // back to the running renderer: no message
        EXPECT_EQ(Prompt.Texts().size(), 1);
        d.BitmapScalingCheck->click();
        EXPECT_EQ(Prompt.Texts().size(), 2);
        d.BitmapScalingCheck->click();
        EXPECT_EQ(Prompt.Texts().size(), 2);
        d.SnappedPointsCheck->click();
        d.OkButton->click();
    });
    // Snapped points were clicked after smooth drawing was restored and enabled it again, so OK
    // stores the option as on.
    EXPECT_TRUE(g_RenderSettings.SnappedPoints);
    form->close();
}

// Cancel still stores the scaling choice, in memory and in the file. The bitmap scaling and white
// background clicks are dropped.
TEST_F(MainWindowTest, CancelStillKeepsTheScalingChoice) {
    auto form = Start();
    WithOptions(*form, TOptionsDlg::pgDisplay, [&](TOptionsDlg& d) {
        EXPECT_EQ(d.ScalingCombo->currentIndex(), 0);
        d.ScalingCombo->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d.ScalingCombo, Qt::Key_Down); // "150%"
        EXPECT_EQ(d.ScalingCombo->currentText(), "150%");
        d.WhiteBackgroundCheck->click();
        d.BitmapScalingCheck->click();
        d.CancelButton->click();
    });
    EXPECT_FALSE(Settings().Scaling.UserScalingAuto);
    EXPECT_EQ(Settings().Scaling.UserScalingPPI, 144);
    EXPECT_FALSE(Settings().Scaling.BitmapScaling);
    EXPECT_FALSE(Settings().View.WhiteBackground); // everything else is dropped
    form->close();
    TMemIniFile ini(MainIni());
    EXPECT_FALSE(ini.ReadBool("General", "UserScalingAuto", true));
    EXPECT_EQ(ini.ReadInteger("General", "UserScalingPPI", 0), 144);
}

// Each case sets the screen PPI, starts from automatic scaling and activates a combo index with a
// queued answer. Index 1 on a 144 PPI screen is questioned: No goes back to index 0 and Yes keeps
// index 1. Index 3 there and index 2 on a 96 PPI screen are kept without a question.
TEST_F(MainWindowTest, ScalingOtherThanTheScreenIsQuestioned) {
    const struct {
        int Screen;
        int Index;
        TPromptResult Answer;
        bool Asked;
        int Kept;
    } cases[] = {
        {144, 1, TPromptResult::No, true, 0},
        {144, 1, TPromptResult::Yes, true, 1},
        {144, 3, TPromptResult::No, false, 3},
        {96, 2, TPromptResult::No, false, 2},
    };
    for (const auto& c : cases) {
        TOptionsDlg d;
        d.ScreenPPI = c.Screen;
        d.SetScaling(true, 96);
        Prompt.Clear();
        Prompt.Answer(c.Answer);
        d.ScalingCombo->setCurrentIndex(c.Index);
        Q_EMIT d.ScalingCombo->activated(c.Index);
        EXPECT_EQ(Prompt.History().size(), c.Asked ? 1 : 0) << c.Screen << " " << c.Index;
        if (c.Asked) {
            // The question joins two messages with two carriage returns.
            EXPECT_EQ(Prompt.History()[0].Request.Text,
                      GetMessage(5068) + "\r\r" + GetMessage(5070));
            EXPECT_EQ(Prompt.History()[0].Request.Buttons, TPromptButtons::YesNo);
        }
        EXPECT_EQ(d.ScalingCombo->currentIndex(), c.Kept) << c.Screen << " " << c.Index;
    }
}

// The hooks count which refreshes each OK triggers. The general page touches only component
// labels. The grid page changes colours, repaint and sheet captions once each.
TEST_F(MainWindowTest, GeneralAutosaveAndGridPagesAreTakenOver) {
    auto form = Start();
    int colours = 0, repaints = 0, captions = 0, labels = 0;
    TLifecycleHooks& h = form->Lifecycle().Hooks;
    h.SetSheetColors = [&] { ++colours; };
    h.RepaintSheet = [&] { ++repaints; };
    h.SheetCaptionsChanged = [&] { ++captions; };
    h.ComponentLabelsChanged = [&] { ++labels; };

    WithOptions(*form, 0, [&](TOptionsDlg& d) {
        // The prefix field is enabled only while component page numbers are on.
        EXPECT_FALSE(d.PageNumberPrefixEdit->isEnabled());
        d.ComponentPageNumberCheck->click();
        EXPECT_TRUE(d.PageNumberPrefixEdit->isEnabled());
        d.PageNumberPrefixEdit->setText("S");
        d.FileInfoCheck->click();
        // The interval spin box is enabled only while autosave is on.
        EXPECT_FALSE(d.IntervalSpin->isEnabled());
        EXPECT_EQ(d.IntervalSpin->value(), 5);
        d.AutosaveCheck->click();
        EXPECT_TRUE(d.IntervalSpin->isEnabled());
        d.IntervalSpin->setValue(7);
        d.BackupOnOpenCheck->click();
        d.OkButton->click();
    });
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(captions, 0);
    EXPECT_EQ(colours, 0); // nothing the sheet shows changed
    EXPECT_TRUE(form->Document->ComponentPageNumbers);
    EXPECT_EQ(form->Document->PageNumberPrefix, "S");
    EXPECT_TRUE(form->Document->Settings.KeepFileInfo);
    EXPECT_FALSE(form->Document->Settings.BackupOnOpen);
    EXPECT_TRUE(Settings().Autosave.Enabled);
    // An interval of 7 minutes gives 420000 ms. That value also goes to the timer and to the file.
    EXPECT_EQ(Settings().Autosave.IntervalMs, 420000);
    EXPECT_TRUE(form->Lifecycle().AutosaveTimer()->isActive());
    EXPECT_EQ(form->Lifecycle().AutosaveTimer()->interval(), 420000);

    WithOptions(*form, TOptionsDlg::pgGrid, [&](TOptionsDlg& d) {
        EXPECT_EQ(d.GridContrastCombo->currentText(), "Mittel");
        EXPECT_EQ(d.GridMarksCombo->currentText(), "5");
        EXPECT_TRUE(d.DotGridRadio->isChecked());
        d.GridContrastCombo->setCurrentIndex(3);
        d.LineGridRadio->click();
        d.SheetPageNumberCheck->click();
        d.OkButton->click();
    });
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(Settings().View.GridContrast, 3);
    EXPECT_FALSE(Settings().View.DotGrid);
    form->close();
    TMemIniFile ini(MainIni());
    EXPECT_EQ(ini.ReadInteger("General", "AutospeichernMin", 0), 420000);
    EXPECT_TRUE(ini.ReadBool("General", "Autospeichern", false));
    EXPECT_EQ(ini.ReadInteger("General", "Kontrast", 0), 3);
}

// A folder typed without its slash gets one appended. A missing export folder becomes only the
// preset and leaves the working folder unchanged. The defaults button creates the standard folders
// and refills cleared fields. A new library root reaches the hook.
TEST_F(MainWindowTest, FolderAndLibraryPages) {
    const QString drawings = Scratch() + "Zeichnungen/";
    QDir().mkpath(drawings);
    auto form = Start();
    QString newRoot;
    form->Lifecycle().Hooks.LibraryRootChanged = [&](const QString& r) { newRoot = r; };
    const QString before = Settings().Folders.Export;
    WithOptions(*form, TOptionsDlg::pgFolders, [&](TOptionsDlg& d) {
        EXPECT_EQ(d.FormSheetFolderEdit->text(), Data() + "Forms/");
        d.DocumentFolderEdit->setText(drawings.chopped(1)); // without the slash
        d.ExportFolderEdit->setText(Scratch() + "missing");
        d.FormSheetFolderEdit->clear();
        // Fills the cleared form sheet field and the template field with the data folder's
        // defaults and creates both folders.
        d.DefaultFoldersButton->click();
        EXPECT_TRUE(QFileInfo(Data() + "Templates").isDir());
        EXPECT_TRUE(QFileInfo(Data() + "Forms").isDir());
        EXPECT_EQ(d.TemplateFolderEdit->text(), Data() + "Templates/");
        EXPECT_EQ(d.FormSheetFolderEdit->text(), Data() + "Forms/");
        d.PageTree->setCurrentItem(d.PageTree->topLevelItem(TOptionsDlg::pgLibrary));
        EXPECT_EQ(d.LibraryFolderEdit->text(), Data() + "BIBO/");
        d.LibraryFolderEdit->setText(Scratch() + "Lib/");
        // The reset button restores the library default before a new root is typed again.
        d.ResetLibraryFolderButton->click();
        EXPECT_EQ(d.LibraryFolderEdit->text(), Data() + "BIBO/");
        d.LibraryFolderEdit->setText(Scratch() + "Lib/");
        d.OkButton->click();
    });
    const TWorkingFolders& f = Settings().Folders;
    EXPECT_EQ(f.DocumentPreset, drawings);
    EXPECT_EQ(form->Document->Settings.DocumentFolder, drawings); // the working folder at once
    EXPECT_EQ(f.ExportPreset, Scratch() + "missing/");
    EXPECT_EQ(f.Export, before);
    EXPECT_EQ(form->Document->Settings.TemplateFolder, Data() + "Templates/");
    EXPECT_EQ(newRoot, Scratch() + "Lib/");
    EXPECT_EQ(Settings().Library.RootFolder, Scratch() + "Lib/");
    form->close();

    // Next start: the preset wins over the last used folder.
    TMemIniFile ini(MainIni());
    // Stores the scratch folder as the last used document folder. The next start must still prefer
    // the preset.
    ini.WriteString("General", "KAV_Verz", Scratch());
    ASSERT_TRUE(ini.UpdateFile());
    auto second = Start();
    EXPECT_EQ(second->Document->Settings.DocumentFolder, drawings);
    second->close();
}

// The viewer leaves the main settings file byte for byte as it was and keeps its own file. It
// reads neither the main contrast nor its recent files, and it asks for the language at first
// start and again from its own menu command.
TEST_F(MainWindowTest, ViewerConfiguration) {
    WriteSettingsFile(MainIni(), "[General]\nKontrast=3\n[MRU]\nMRU0=/from/editor.kav8\n");
    const QByteArray before = ReadBytes(MainIni());
    SetViewerConfiguration(true);
    TMainWindow form;
    // Settings, tool panel, library and status bar are hidden in the viewer even before show.
    EXPECT_FALSE(form.SettingsMenu->menuAction()->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("ToolPanel")->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QWidget*>("LibraryDock")->isVisibleTo(&form));
    EXPECT_FALSE(form.statusBar()->isVisibleTo(&form));
    EXPECT_EQ(form.windowTitle(), "Kavro 8.0 - Viewer");
    form.show();

    // First start: the language dialog opens with English preselected; French is chosen.
    int preselected = -1;
    // The zero timer runs inside the language dialog's modal loop, which the deferred start-up
    // opens.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TLanguageDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), "Kavro-Viewer");
        EXPECT_EQ(dlg->findChild<QPushButton*>("CancelButton")->text(), "Cancel")
            << "the buttons speak the language the choice is offered in";
        preselected = dlg->Language();
        dlg->FrenchRadio->click();
        dlg->accept();
    });
    form.DeferredStartUp();
    // The dialog preselects English (1), and choosing French sets language 2.
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(InterfaceLanguage(), 2);
    EXPECT_TRUE(form.ViewerLanguageAction->isVisible());
    EXPECT_EQ(form.ViewerLanguageAction->text(), "Langue...");
    // Contrast 3 and the recent file in the main file are not taken over.
    EXPECT_EQ(Settings().View.GridContrast, 0);
    EXPECT_TRUE(form.Document->Settings.RecentFiles.isEmpty());
    EXPECT_TRUE(form.HotkeyButtons[hkZoom]->isChecked());

    // The menu item: English from now on for messages, with the warning in the new language.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TLanguageDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Language(), 2);
        dlg->EnglishRadio->click();
        dlg->accept();
    });
    Prompt.Clear();
    // The menu command reopens the dialog with the current language. Choosing English makes its
    // warning come up in English.
    form.ViewerLanguageAction->trigger();
    EXPECT_EQ(InterfaceLanguage(), 1);
    ASSERT_EQ(Prompt.History().size(), 1);
    EXPECT_EQ(Prompt.History()[0].Request.Text, "The changing will take effect at the next start.");
    EXPECT_EQ(Prompt.History()[0].Request.Caption, "Kavro-Viewer");

    form.Document->AddRecentFile("/viewed.kav8");
    form.close();
    // Closing writes the viewer's language, recent file and window state to the viewer file only.
    EXPECT_EQ(ReadBytes(MainIni()), before);
    TMemIniFile viewer(ViewerIni());
    EXPECT_EQ(viewer.ReadInteger("General", "Sprache", -1), 1);
    EXPECT_EQ(viewer.ReadString("MRU", "MRU0", {}), "/viewed.kav8");
    EXPECT_TRUE(viewer.ValueExists("General", "WindowMax"));
}
