// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own features: icons, full-screen view, manual, interface language and the
// widths of the docked panels.
#include "app/gui/optionsdlg.h"
#include "app/gui/languagedlg.h"
#include "app/gui/mainwindow.h"
#include "app/lifecycle.h"
#include "app/manual.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/gui/sheettabs.h"
#include "editor/gui/sheetview.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/gui/icons.h"
#include "platform/inifile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Fixture that starts the main window at a fixed size and sends keys the way a user's keypress
// would arrive.
class WindowTest : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->resize(1200, 800);
        form->show();
        form->DeferredStartUp();
        // Offscreen there is no window manager; the placement is the stored one.
        form->showNormal();
        form->resize(1200, 800);
        QCoreApplication::processEvents();
        return form;
    }
    static QToolButton* Button(TMainWindow& form, const char* name) {
        return form.findChild<QToolButton*>(name);
    }
    static void Key(TMainWindow& form, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to the focused widget, or to the sheet view when nothing has focus, so window
        // shortcuts see them as real input. processEvents runs the queued reactions before the
        // caller checks anything.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : static_cast<QWidget*>(form.SheetView);
        QTest::keyClick(target, Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }
};

// The language is read from the locale's leading code, whatever the separator (_, - or @) and
// whatever the case ("DE"). A longer code that starts with the same letters ("frr", "dsb") does
// not count. Empty, "C" and "POSIX" fall back to English.
TEST(LanguageRule, SystemLocaleGivesGermanFrenchOrEnglish) {
    const struct {
        const char* Locale;
        int Language;
    } cases[] = {
        {"de_DE.UTF-8", LangGerman}, {"de_AT", LangGerman},       {"de-CH", LangGerman},
        {"DE", LangGerman},          {"fr_FR.UTF-8", LangFrench}, {"fr-CA", LangFrench},
        {"fr_BE@euro", LangFrench},  {"en_US.UTF-8", LangEnglish}, {"nl_NL", LangEnglish},
        {"C", LangEnglish},          {"POSIX", LangEnglish},      {"", LangEnglish},
        {"frr_DE", LangEnglish}, // North Frisian is not French
        {"dsb_DE", LangEnglish}, // Lower Sorbian is not German
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(QString::fromLatin1(c.Locale)), c.Language) << c.Locale;
}

// The expected widths match clamping the stored width to 20..800 and then raising it to the
// contents' minimum. For example, (5000, 900) is clamped to 800 and then raised to 900.
TEST(PanelWidth, StoredWidthWithinLimitsButNeverBelowTheContents) {
    const struct {
        int Stored, ContentMinimum, Expected;
    } cases[] = {
        {330, 200, 330}, // the stored width
        {160, 290, 290}, // a squeezed width gives way to what the contents need
        {0, 0, 20},      {5, 10, 20}, // at least the lower limit
        {5000, 100, 800},             // at most the upper limit
        {5000, 900, 900},             // unless the contents need more
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPanelSettings::DockedWidth(c.Stored, c.ContentMinimum), c.Expected)
            << c.Stored << " " << c.ContentMinimum;
}

TEST(Manual, PageLookupRelativeToTheProgram) {
    // Builds an installed layout in a temporary folder so the lookup can be checked against known
    // files.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/";
    // Installed layout: bin/ beside share/kavro/manual/, German and English only.
    QDir().mkpath(root + "bin");
    for (const char* lang : {"de", "en"}) {
        QDir().mkpath(root + "share/kavro/manual/" + lang);
        QFile f(root + "share/kavro/manual/" + lang + "/index.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile only(root + "share/kavro/manual/en/keys.html");
    ASSERT_TRUE(only.open(QIODevice::WriteOnly));
    // The expected paths use the canonical folder because the results are compared as strings with
    // the paths that ManualPage returns.
    const QString manual = QDir(root + "share/kavro/manual").canonicalPath() + "/";
    const QString bin = root + "bin/";
    const struct {
        const char* Name;
        QString Program;
        int Language;
        QString Page;
        QString Expected;
    } cases[] = {
        {"German", bin, LangGerman, "index.html", manual + "de/index.html"},
        {"English", bin, LangEnglish, "index.html", manual + "en/index.html"},
        {"French falls back to English", bin, LangFrench, "index.html",
         manual + "en/index.html"},
        {"a page only in English", bin, LangGerman, "keys.html", manual + "en/keys.html"},
        {"missing page", bin, LangGerman, "nothing.html", QString()},
        {"a page outside the manual", bin, LangGerman, "../../../bin", QString()},
        {"absolute path", bin, LangGerman, root + "share/kavro/manual/de/index.html",
         QString()},
        {"no manual near the program", root + "other/deeper/", LangGerman, "index.html", QString()},
        {"no program folder", QString(), LangGerman, "index.html", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualPage(c.Program, c.Language, c.Page), c.Expected) << c.Name;
}

TEST(Manual, BuiltManualIsCompleteInEveryLanguage) {
    // The test programs sit beside the programs in the build tree and find the same manual.
    const QString folder = ManualFolder(ProgramFolder());
    ASSERT_FALSE(folder.isEmpty()) << ProgramFolder().toStdString();
    const QStringList english = QDir(folder + "en").entryList({"*.html"}, QDir::Files);
    ASSERT_GE(english.size(), 8);
    // The capture stops at '#', '"' or ':', so links that contain a scheme are cut before the
    // colon, and a page anchor is checked as the bare file name.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)"));
    for (const char* lang : {"de", "en", "fr"}) {
        const QStringList pages = QDir(folder + lang).entryList({"*.html"}, QDir::Files);
        // Each language must hold exactly the same file names as English; entryList gives them in
        // the same sorted order.
        EXPECT_EQ(pages, english) << lang << ": every page in every language";
        for (const QString& page : pages) {
            QFile f(folder + lang + "/" + page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            EXPECT_TRUE(html.contains(QString("<html lang=\"%1\"").arg(lang))) << page.toStdString();
            for (const auto& m : link.globalMatch(html)) {
                // Link targets are taken relative to the language folder of the page that contains
                // them.
                const QString target = QDir(folder + lang).filePath(m.captured(1));
                EXPECT_TRUE(QFileInfo::exists(target))
                    << lang << "/" << page.toStdString() << " -> " << m.captured(1).toStdString();
            }
        }
    }
}

TEST(Icons, EveryBundledIconIsSharpAtOneAndTwoTimes) {
    (void)BundledIconPath("tool-line"); // registers the resources
    const QStringList all = QDir(":/kavro/icons").entryList({"*.svg"});
    ASSERT_GE(all.size(), 60);
    for (QString name : all) {
        // Removes the ".svg" extension to get the icon name.
        name.chop(4);
        for (qreal dpr : {1.0, 2.0}) {
            const QPixmap pm = BundledPixmap(name, 24, dpr);
            ASSERT_FALSE(pm.isNull()) << name.toStdString();
            // Rendered at the device's own pixels, not scaled up from a 24-pixel picture.
            EXPECT_EQ(pm.width(), int(24 * dpr)) << name.toStdString();
            const QImage img = pm.toImage();
            int inked = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) > 128) ++inked;
            EXPECT_GT(inked, img.width()) << name.toStdString() << " draws something";
        }
        EXPECT_FALSE(KavroIcon(name).isNull()) << name.toStdString();
    }
    // An unknown name gives a null icon rather than a placeholder picture.
    EXPECT_TRUE(KavroIcon("no-such-icon").isNull());
}

TEST_F(WindowTest, EveryButtonAndIconSlotHasAnIcon) {
    auto form = Start();
    for (QToolBar* bar : {form->MainToolBar, form->PanelToolBar, form->ToolPalette})
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            // Buttons without an object name are skipped.
            if (b->objectName().isEmpty()) continue; // the bars' own extension buttons
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        }
    for (const char* name : {"PropertiesFloatButton",
                             "PropertiesCloseButton", "PagesFloatButton", "PagesCloseButton", "NewSheetButton",
                             "GotoPageButton", "OriginButton"})
        EXPECT_FALSE(Button(*form, name)->icon().isNull()) << name;
    for (const char* name :
         {"NewAction", "OpenAction", "SaveAction", "SaveAsAction", "FullScreenAction", "ExitAction", "Undo",
          "Redo", "SelectAllAction", "DeleteAction", "ToFrontAction", "RotateAction",
          "MirrorHorizontalAction", "MirrorVerticalAction", "GroupAction", "UngroupAction",
          "RecolourAction", "SheetPropertiesAction", "NewSheetAction", "GeneralSettingsAction", "LanguageAction",
          "ManualAction", "ZoomSheetAction"}) {
        QAction* a = form->findChild<QAction*>(name);
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->icon().isNull()) << name;
    }
    // The menu bar's own items keep their captions visible.
    for (QAction* a : form->menuBar()->actions())
        EXPECT_TRUE(a->icon().isNull()) << a->text().toStdString();
        // Rectangle and ellipse show where they are drawn from.
    Settings().Tools.RectFromCentre = false;
    // ApplyHotkeys is called after each settings change so the button picks up the new drawing.
    // The two rendered images must then differ.
    form->ApplyHotkeys();
    const QImage corner = Button(*form, "RectangleToolButton")->icon().pixmap(24).toImage();
    Settings().Tools.RectFromCentre = true;
    form->ApplyHotkeys();
    EXPECT_NE(Button(*form, "RectangleToolButton")->icon().pixmap(24).toImage(), corner);
    form->close();
}

TEST_F(WindowTest, PlaceholdersOfMissingOperationsAreGone) {
    auto form = Start();
    for (const char* name : {"UpdateButton"})
        EXPECT_FALSE(Button(*form, name)) << name;
    form->close();
}

TEST_F(WindowTest, FullScreenViewHidesTheFrameAndSwallowsKeys) {
    auto form = Start();
    ASSERT_TRUE(form->PropertiesDock->isVisible());
    // Checks first that the L hotkey works, so the same key doing nothing later shows that
    // full-screen mode swallowed it.
    Key(*form, Qt::Key_L); // the line tool by its hotkey, to see that hotkeys are dead later
    ASSERT_TRUE(form->HotkeyButtons[hkLine]->isChecked());

    form->FullScreenAction->trigger();
    ASSERT_TRUE(form->FullScreenView());
    for (QWidget* w : {static_cast<QWidget*>(form->menuBar()),
                       static_cast<QWidget*>(form->MainToolBar),
                       static_cast<QWidget*>(form->PanelToolBar), form->ToolPanel,
                       static_cast<QWidget*>(form->statusBar()), form->PropertiesDock,
                       static_cast<QWidget*>(form->TabStrip)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(form->HotkeyButtons[hkZoom]->isChecked()) << "the zoom tool is chosen";

    // The sheet count is compared after Ctrl+N and F1 to show that these keys had no effect while
    // in full screen.
    const int sheets = form->Document->SheetCount();
    Key(*form, Qt::Key_L);
    EXPECT_TRUE(form->HotkeyButtons[hkZoom]->isChecked()) << "tool hotkeys are dead";
    Key(*form, Qt::Key_N, Qt::ControlModifier);
    Key(*form, Qt::Key_F1);
    EXPECT_EQ(form->Document->SheetCount(), sheets);
    EXPECT_TRUE(form->FullScreenView());

    Key(*form, Qt::Key_Escape);
    EXPECT_FALSE(form->FullScreenView());
    for (QWidget* w : {static_cast<QWidget*>(form->menuBar()),
                       static_cast<QWidget*>(form->MainToolBar), form->ToolPanel,
                       static_cast<QWidget*>(form->statusBar()), form->PropertiesDock,
                       static_cast<QWidget*>(form->TabStrip)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // Leaving full screen switches to the selection tool, not back to the line tool chosen before.
    EXPECT_TRUE(form->SelectToolButton->isChecked()) << "back with the selection tool";

    // CTRL+F11 both ways; a sheet list docked before keeps the tabs hidden afterwards.
    form->PagesButton->setChecked(true);
    Key(*form, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(form->FullScreenView());
    EXPECT_FALSE(form->PagesDock->isVisible());
    Key(*form, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_FALSE(form->FullScreenView());
    EXPECT_TRUE(form->PagesDock->isVisible());
    EXPECT_FALSE(form->TabStrip->isVisible());
    form->close();
}

TEST_F(WindowTest, DockedPanelsOpenAtTheirWidthAndNeverSqueezed) {
    // The settings are written before Start: a properties width of 160, which is too narrow for
    // its contents, and a page-list width of 210.
    WriteSettingsFile(MainIni(), "[Panels]\nEigenschaften_Width=160\nPages_Width=210\n");
    {
        auto form = Start();
        QWidget* props = form->PropertiesDock;
        ASSERT_TRUE(props->isVisible());
        // A stored width too narrow for the contents gives way to them: no clipped captions,
        // no horizontal scroll bar.
        auto* area = props->findChild<QScrollArea*>("CategoryScrollArea");
        ASSERT_TRUE(area);
        const int need = area->widget()->minimumSizeHint().width();
        EXPECT_GT(props->width(), 160);
        EXPECT_GE(area->viewport()->width(), need);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        // Remembers the widened width, to check that switching the panel off and on reopens it at
        // the same width.
        const int opened = props->width();

        // The sheet list opens at its stored width (it used to open at none).
        form->PagesButton->setChecked(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->PagesDock->width(), 210);
        EXPECT_FALSE(form->TabStrip->isVisible());

        // Off and on again: the same widths.
        form->PropertiesButton->setChecked(false);
        form->PagesButton->setChecked(false);
        EXPECT_TRUE(form->TabStrip->isVisible());
        form->PagesButton->setChecked(true);
        form->PropertiesButton->setChecked(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(props->width(), opened);
        EXPECT_EQ(form->PagesDock->width(), 210);

        // A width the user dragged is kept.
        QList<int> sizes = form->SplitterPanels->sizes();
        // Moves 60 pixels from the first splitter section to the page list, giving 210 + 60 = 270,
        // as a drag by the user would.
        sizes[0] -= 60;
        sizes[form->SplitterPanels->indexOf(form->PagesDock)] += 60;
        form->SplitterPanels->setSizes(sizes);
        EXPECT_EQ(form->PagesDock->width(), 270);
        form->PagesButton->setChecked(false);
        form->PagesButton->setChecked(true);
        EXPECT_EQ(form->PagesDock->width(), 270);
        form->close();
    }
    // Across a restart the unsqueezed width is what was stored.
    TMemIniFile ini(MainIni());
    // The properties width is stored as the widened width, not the squeezed 160 it started from.
    EXPECT_GT(ini.ReadInteger("Panels", "Eigenschaften_Width", 0), 160);
    EXPECT_EQ(ini.ReadInteger("Panels", "Pages_Width", 0), 270);
}

TEST_F(WindowTest, HelpOpensTheManualPageOfTheInterfaceLanguage) {
    const struct {
        int Language;
        const char* Folder;
    } cases[] = {{LangGerman, "/de/"}, {LangEnglish, "/en/"}, {LangFrench, "/fr/"}};
    for (const auto& c : cases) {
        // The language file is written before Start so the window comes up in that language.
        WriteSettingsFile(Data() + "SPRACHE.INI", QString("[Sprache]\nSprache=%1\n").arg(c.Language));
        auto form = Start();
        QList<QUrl> opened;
        // Collects URLs instead of starting a browser. Returning true reports success, so no error
        // prompt appears.
        form->OpenUrlHook = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        Key(*form, Qt::Key_F1);
        ASSERT_EQ(opened.size(), 1) << c.Language;
        EXPECT_TRUE(opened[0].isLocalFile());
        EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
        EXPECT_TRUE(opened[0].toLocalFile().endsWith(QString(c.Folder) + "index.html"))
            << opened[0].toString().toStdString();
        form->ManualAction->trigger();
        EXPECT_EQ(opened.size(), 2);
        // The options dialog's help button opens the page on the settings.
        Q_EMIT form->OptionsDlg->HelpRequested(1);
        ASSERT_EQ(opened.size(), 3);
        EXPECT_TRUE(opened[2].toLocalFile().endsWith(QString(c.Folder) + "settings.html"));
        EXPECT_TRUE(Prompt.History().isEmpty());

        // A browser that cannot be started is reported, not passed over.
        form->OpenUrlHook = [](const QUrl&) { return false; };
        form->ManualAction->trigger();
        ASSERT_EQ(Prompt.History().size(), 1);
        EXPECT_TRUE(Prompt.Texts()[0].startsWith(GetMessage(5071)));
        Prompt.Clear();
        form->close();
    }
}

// "Info..." names the program, its version and its licence in the interface language.
TEST_F(WindowTest, InformationWindowShowsTheVersion) {
    const struct {
        int Language;
        const char* Words;
        const char* Licence;
    } cases[] = {{LangGerman, "Schaltpläne", "Version 3 oder später"},
                 {LangEnglish, "schematics", "version 3 or later"},
                 {LangFrench, "schémas", "version 3 ou ultérieure"}};
    for (const auto& c : cases) {
        WriteSettingsFile(Data() + "SPRACHE.INI", QString("[Sprache]\nSprache=%1\n").arg(c.Language));
        auto form = Start();
        ASSERT_TRUE(form->AboutAction);
        EXPECT_TRUE(form->AboutAction->isEnabled());
        form->AboutAction->trigger();
        ASSERT_EQ(Prompt.History().size(), 1) << c.Language;
        const QString text = Prompt.Texts()[0];
        // The text begins with the program name and a carriage return. The version appears after a
        // space and is followed by two carriage returns.
        EXPECT_TRUE(text.startsWith("Kavro\r")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Words))) << text.toStdString();
        EXPECT_TRUE(text.contains(" " + QString::fromLatin1(KavroVersion()) + "\r\r"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Licence))) << text.toStdString();
        EXPECT_EQ(Prompt.History()[0].Request.Caption, "Kavro");
        Prompt.Clear();
        form->close();
    }
}

TEST_F(WindowTest, EditorLanguageChoiceIsWrittenForTheNextStart) {
    const QString file = Data() + "SPRACHE.INI";
    // The language file is missing at first, so the system language decides.
    ASSERT_FALSE(QFile::exists(file));
    auto form = Start();
    // No file: the system language (German in the tests) is taken.
    EXPECT_EQ(form->Lifecycle().Language(), LangGerman);
    ASSERT_TRUE(form->LanguageAction->isVisible());
    EXPECT_EQ(form->LanguageAction->text(), "Sprache...");
    EXPECT_EQ(form->LanguageAction->parent(), form->SettingsMenu);

    // A pointer to member picks which radio button to check. The hook captures button and accept
    // by value because it is stored on the window and outlives this call.
    auto choose = [&](QRadioButton* TLanguageDlg::*button, bool accept) {
        form->DialogHook = [&, button, accept](QDialog& d) {
            auto& dlg = static_cast<TLanguageDlg&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Kavro");
            (dlg.*button)->setChecked(true);
            accept ? dlg.accept() : dlg.reject();
        };
        form->LanguageAction->trigger();
    };
    choose(&TLanguageDlg::FrenchRadio, false);
    EXPECT_FALSE(QFile::exists(file)) << "cancel writes nothing";
    EXPECT_TRUE(Prompt.History().isEmpty());

    choose(&TLanguageDlg::FrenchRadio, true);
    EXPECT_EQ(TMemIniFile(file).ReadInteger("Sprache", "Sprache", -1), LangFrench);
    // The notice comes in English while the interface is still German.
    ASSERT_EQ(Prompt.Texts(), QStringList{"The changing will take effect at the next start."});
    EXPECT_EQ(form->FileMenu->title(), "&Datei") << "window texts change at the next start";
    Prompt.Clear();
    // Choosing French again writes nothing new and shows no notice.
    choose(&TLanguageDlg::FrenchRadio, true);
    EXPECT_TRUE(Prompt.History().isEmpty()) << "an unchanged choice says nothing";
    form->close();
    // Destroys the first window before the second start reads the written file.
    form.reset();

    auto next = Start();
    EXPECT_EQ(next->FileMenu->title(), "&Fichier");
    next->close();
}

TEST(Icons, DesktopThemeWinsForStandardActionsOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString theme = dir.path() + "/probe/";
    QDir().mkpath(theme + "24x24/actions");
    {
        QFile index(theme + "index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=probe\nDirectories=24x24/actions\n\n"
                    "[24x24/actions]\nSize=24\nType=Fixed\n");
    }
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The theme has a picture for a standard action, one for a name only Kavro uses, and one
    // for the freedesktop name a bundled drawing stands for.
    for (const char* name : {"document-new", "tool-line", "zoom-fit-best"})
        ASSERT_TRUE(red.save(theme + "24x24/actions/" + name + ".png"));
    // Saves the theme search paths and theme name and restores them at the end, so later tests see
    // the usual icons.
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName("probe");
    auto fromTheme = [](const char* name) {
        const QImage img = KavroIcon(name).pixmap(24).toImage();
        // A red centre pixel means the picture came from the probe theme.
        return img.pixel(12, 12) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(fromTheme("document-new"));
    // The theme holds only zoom-fit-best, yet zoom-fit-sheet turns red, so that name goes through
    // the freedesktop name it stands for.
    EXPECT_TRUE(fromTheme("zoom-fit-sheet"));
    EXPECT_FALSE(fromTheme("tool-line")) << "the program's own pictures stay its own";
    EXPECT_FALSE(fromTheme("edit-cut")) << "a theme without the icon leaves the bundled one";
    EXPECT_FALSE(KavroIcon("edit-cut").isNull());
    QIcon::setThemeName(oldTheme);
    QIcon::setThemeSearchPaths(oldPaths);
}
