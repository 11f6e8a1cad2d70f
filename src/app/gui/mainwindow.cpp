// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"
#include "app/gui/commandtable.h"
#include "app/gui/libraryhost.h"
#include "library/gui/libraryview.h"

#include "app/gui/optionsdlg.h"
#include "app/gui/languagedlg.h"
#include "app/settings.h"
#include "document/gui/uservariablesdlg.h"
#include "document/gui/sheetdialogs.h"
#include "document/gui/sheettabs.h"
#include "document/gui/textconstantsdlg.h"
#include "editor/gui/outsideelementsdlg.h"
#include "editor/gui/penwidthdlg.h"
#include "output/gui/clipboarddlg.h"
#include "editor/editor.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/drawingsettings.h"
#include "editor/gui/specialshapedlg.h"
#include "editor/specialshapes.h"
#include "editor/viewplan.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/textsettings.h"
#include "output/gui/pageselectdlg.h"
#include "output/gui/valueinputdlg.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/gui/icons.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace {

// The tool palette, in its order: button, tag, hint message, hotkey (-1: the fixed "ESC").
struct TToolDef {
    // Object name given to the button; Translate looks the button up by this name to set its
    // tooltip.
    const char* Name;
    // Value emitted through ToolChosen when the button is clicked, and the key ToolIcon picks the
    // picture by.
    int Tag;
    // Message number used as the button's tooltip and, in OpenOptions, as the caption of the
    // tool's hotkey row.
    int Hint;
    // Index into HotkeyButtons and Settings().Hotkeys; a negative value marks the select button,
    // which gets no row in the options dialog.
    int Hotkey;
};
// Order matters twice: BuildToolPalette hides the last button added, so the contact tool must stay
// last, and the hotkey rows of the options dialog follow this order.
constexpr TToolDef ToolDefs[] = {
    {"SelectToolButton", 0, 4100, -1},
    {"LineToolButton", 5, 4101, hkLine},
    {"JunctionToolButton", 8, 4102, hkPoint},
    {"RectangleToolButton", 2, 4103, hkRect},
    {"EllipseToolButton", 3, 4104, hkCircle},
    {"PolygonToolButton", 4, 4105, hkPolygon},
    {"BezierToolButton", 12, 4106, hkBezier},
    {"FreehandToolButton", 15, 4120, hkFreehand},
    {"SpecialShapeToolButton", 11, 4107, hkSpecial},
    {"DimensionToolButton", 13, 4108, hkDimension},
    {"TextToolButton", 6, 4109, hkText},
    {"TextBoxToolButton", 10, 4110, hkTextRect},
    {"PictureToolButton", 9, 4111, hkBitmap},
    {"ZoomToolButton", 7, 4112, hkZoom},
    {"MeasureToolButton", 14, 4113, hkMeasure},
    {"ContactToolButton", 16, 4114, hkContact},
};

// Snap and text buttons of the palette with the switch each one toggles.
struct TSnapDef {
    const char* Name;
    int Hint;
    // Returns a reference to the global switch, so the same entry both reads the state in
    // BuildWindow and writes it from the button's toggled handler.
    bool& (*Field)();
};
// BuildWindow and Translate pair m_snapButtons[i] with SnapDefs[i], which holds because
// BuildToolPalette appends the buttons in this order.
constexpr TSnapDef SnapDefs[] = {
    {"GridSnapButton", 4200, []() -> bool& { return Settings().View.GridSnap; }},
    {"RubberBandButton", 4201, []() -> bool& { return Settings().Tools.RubberBand; }},
    {"ConnectionSnapButton", 4202, []() -> bool& { return Settings().Tools.ConnectionSnap; }},
    {"AngleSnapButton", 4213, []() -> bool& { return Settings().Tools.AngleSnap; }},
    {"RotateTextsButton", 4211, []() -> bool& { return g_TextSettings.RotateTexts; }},
    {"MirrorTextsButton", 4212, []() -> bool& { return g_TextSettings.MirrorTexts; }},
};

// Grid steps of the grid menu in world units; 0 is "...".
constexpr int GridTags[] = {1, 2, 5, 10, 20, 25, 50, 100, 0};

// ApplyInterfaceScaling multiplies this base size when bitmap scaling is on, e.g. 24 × 1.5 gives
// 36-pixel icons.
constexpr int IconSize = 24; // the drawings' own grid: sharp lines at 1x and 2x

// The palette's icon of a tool; `centred` picks the from-the-centre drawing of rectangle and
// ellipse.
QIcon ToolIcon(int tag, bool centred) {
    // Any tag the switch does not list, including the contact tool's 16, keeps this default name.
    const char* name = "tool-contact";
    switch (tag) {
    case 0: name = "tool-select"; break;
    case 5: name = "tool-line"; break;
    case 8: name = "tool-junction"; break;
    case 2: name = centred ? "tool-rect-centre" : "tool-rect-corner"; break;
    case 3: name = centred ? "tool-ellipse-centre" : "tool-ellipse-corner"; break;
    case 4: name = "tool-polygon"; break;
    case 12: name = "tool-bezier"; break;
    case 15: name = "tool-freehand"; break;
    case 11: name = "tool-special"; break;
    case 13: name = "tool-dimension"; break;
    case 6: name = "tool-text"; break;
    case 10: name = "tool-textbox"; break;
    case 9: name = "tool-bitmap"; break;
    case 7: name = "tool-zoom"; break;
    case 14: name = "tool-measure"; break;
    }
    // The name chosen above is handed to KavroIcon.
    return KavroIcon(QString::fromLatin1(name));
}

// Icons of the snap and text buttons and of the parent/child toggle.
QIcon SwitchIcon(const QString& name) {
    // Looked up by the button's object name rather than by index, so the order here is free.
    static const std::pair<const char*, const char*> icons[] = {
        {"GridSnapButton", "snap-grid"},        {"RubberBandButton", "snap-rubberband"},
        {"ConnectionSnapButton", "snap-connection"}, {"AngleSnapButton", "snap-angle"},
        {"RotateTextsButton", "text-rotate"},     {"MirrorTextsButton", "text-mirror"},
    };
    for (auto [button, icon] : icons)
        if (name == QLatin1String(button)) return KavroIcon(QString::fromLatin1(icon));
    // Every name not listed, ShowParentChildButton among them, falls through to this icon.
    return KavroIcon(QStringLiteral("parent-child"));
}

// A minimum width of 0 leaves the label's width to its text.
QLabel* StatusLabel(const char* name, int minWidth) {
    auto* l = Named(new QLabel, name);
    l->setMinimumWidth(minWidth);
    return l;
}

QLabel* KeyLabel(const char* name, const QString& text) {
    auto* l = Named(new QLabel(text), name);
    // Opaque, so the key colours of the hints show.
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignCenter);
    // 44 pixels keep the three key labels the same width whatever their text.
    l->setMinimumWidth(44);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

double ScreenPPI(const QWidget* w) {
    // Before the widget is placed on a screen it has none, so the primary screen stands in;
    // without any screen 96 is assumed.
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return 96;
    // Physical pixels per inch: logical DPI times the device pixel ratio, e.g. 96 × 2 = 192 on a
    // 2x screen.
    return screen->logicalDotsPerInch() * screen->devicePixelRatio();
}

} // namespace

// The lifecycle object is handed a reference to *Document, so it relies on Document being built
// before it in the initialiser list.
TMainWindow::TMainWindow(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), Document(std::make_unique<TDocument>()),
      m_lifecycle(std::make_unique<TAppLifecycle>(IsViewer(), *Document, this)),
      m_commandLine(ParseCommandLine(arguments)) {
    setObjectName(QStringLiteral("MainWindow"));
    // The document calls back into this window through Host until the destructor clears it.
    Document->Host = this;
    // Pasted elements still floating are not part of the document yet: the tick waits.
    m_lifecycle->Hooks.AutosaveAllowed = [this] {
        const TEditor* shown = SheetArea ? SheetArea->Sheet() : nullptr;
        return isActiveWindow() && !(shown && shown->Mode == TToolMode::Placing);
    };
    m_lifecycle->Hooks.DocumentNameChanged = [this] { FileNameChanged(); };
    ConnectSheetHooks();
    // Single-shot, two seconds: showEvent starts it on the first show, and DeferredStartUp stops
    // it and sets m_deferredDone, so the start-up runs only once.
    DeferredStartTimer = Named(new QTimer(this), "DeferredStartTimer");
    DeferredStartTimer->setSingleShot(true);
    DeferredStartTimer->setInterval(2000);
    connect(DeferredStartTimer, &QTimer::timeout, this, &TMainWindow::DeferredStartUp);
    // Runs last, after the hooks above are set, because BuildWindow calls hooks such as
    // SetSheetColors.
    BuildWindow();
}

// Teardown order: the sheet widgets drop their sheet, then the lifecycle goes, and only then is
// the document's back-pointer cleared.
TMainWindow::~TMainWindow() {
    // The sheet widgets go with the window after the document and its sheets.
    SheetArea->SetSheet(nullptr);
    // The document outlives the lifecycle object that refers to it.
    m_lifecycle.reset();
    // Leaves the document with no host, so it can no longer call into a window being destroyed.
    Document->Host = nullptr;
}

void TMainWindow::FileNameChanged() {
    // The caption comes from the document, so it follows every rename or new file.
    setWindowTitle(Document->WindowCaption());
    // A renamed or newly opened document can change the recent-files list as well.
    RebuildRecentFiles();
}

// Builds widgets first, then reads the settings files and pushes their values into those widgets,
// and creates the dialogs before Translate, which uses them.
void TMainWindow::BuildWindow() {
    TAppLifecycle& lc = *m_lifecycle;
    const bool viewer = lc.Viewer();
    // 1.
    lc.ReadLanguage();
    // 2. Invisible until the deferred start-up fades the window in.
    setWindowOpacity(0);
    // 3.-5.
    lc.DetermineFolders();
    lc.BuildMessageTable();
    // 6.-8.: the sheet tabs, cursors and tool images come with the sheet view and the commands.
    BuildMenus();
    BuildToolPalette();
    BuildStatusBar();
    ApplyIcons();
    // 9.
    lc.OpenSettingsFiles();
    // 10.-11.
    lc.InitialiseDocument();
    setWindowTitle(Document->WindowCaption());
    // 13.
    lc.ReadSettingsFiles();
    // Gives the library its remembered width and the rest to the work area, e.g. width 1000 and
    // panel 200 give {200, 800}; the max keeps the second part at least 1 if the panel is wider
    // than the window.
    MainSplitter->setSizes(
        {Settings().Library.PanelWidth, std::max(1, width() - Settings().Library.PanelWidth)});
    ApplyHotkeys();
    ShowParentChildButton->setChecked(Settings().Tools.ShowParentChild);
    for (QToolButton* b : m_snapButtons)
        b->setChecked(SnapDefs[m_snapButtons.indexOf(b)].Field());
    RebuildRecentFiles();
    // 15.
    if (lc.Hooks.SetSheetColors) lc.Hooks.SetSheetColors();
    // 16.
    lc.ChooseRenderer(m_commandLine);
    // 17.
    FilterOpenDocument = FileTypeFilter(4300) + QStringLiteral(";;") + FileTypeFilter(4301) +
                         QStringLiteral(";;") + FileTypeFilter(4302);
    FilterSaveDocument = FileTypeFilter(4303);
    FilterFormSheet = FileTypeFilter(4304);
    FilterSheetFile = FileTypeFilter(4305);

    // The options dialog shares GridMenu, so its grid choice uses the same steps and FillGridMenu
    // fills them for it.
    OptionsDlg = new TOptionsDlg(this);
    connect(OptionsDlg, &TOptionsDlg::HelpRequested, this, [this](int page) {
        if (m_lifecycle->Hooks.ShowOptionsHelp) m_lifecycle->Hooks.ShowOptionsHelp(page);
    });
    OptionsDlg->GridMenu = GridMenu;
    ValueInputDlg = new TValueInputDlg(this);
    PageSelectDlg = new TPageSelectDlg(this);
    InsertSheetDlg = new TInsertSheetDlg(this);
    SortSheetsDlg = new TSortSheetsDlg(this);
    TextConstantsDlg = new TTextConstantsDlg(this);
    UserVariablesDlg = new TUserVariablesDlg(*Document, this);
    OutsideElementsDlg = new TOutsideElementsDlg(this);
    BuildLinkCommands();
    BuildComponentEditor();
    // 19.
    if (viewer) HideEditingInterface();
    // 20.
    Translate();
    // Only the size is set here; the position and maximised state wait for RestorePlacement in the
    // deferred start-up.
    resize(Settings().Window.W, Settings().Window.H);
}

void TMainWindow::BuildMenus() {
    // The grid steps: GridButton, GridLabel and the options dialog open them.
    GridMenu = Named(new QMenu(this), "GridMenu");
    for (int tag : GridTags) {
        QAction* a = GridMenu->addAction(QString());
        a->setData(tag);
        a->setCheckable(tag != 0);
        // The tag is captured by value, so every action reports its own step.
        connect(a, &QAction::triggered, this, [this, tag] { GridChosen(tag); });
    }
    // Texts and checks are refilled on every show, because they depend on the current sheet's
    // scale and unit.
    connect(GridMenu, &QMenu::aboutToShow, this, &TMainWindow::FillGridMenu);
    BuildCommands();
    BuildSheetMenus();
    BuildNodeMenu();
    BuildFunctionCommands();
    BuildClipboardCommands();
    BuildLibrary();
    BuildWindowCommands();
}

void TMainWindow::BuildToolPalette() {
    // The switch shows its state as the palette's snap switches do.
    ShowParentChildButton->setIcon(SwitchIcon(QStringLiteral("ShowParentChildButton")));

    // Left to right: the library panel with its splitter, the tool palette, the sheet area. The
    // sheet view and the library view replace the placeholders inside them.
    MainSplitter = Named(new QSplitter(Qt::Horizontal), "MainSplitter");
    // The library's slot: a fixed panel left of the palette, hidden until the library fills it.
    LibraryDock = Named(new QDockWidget, "LibraryDock");
    LibraryDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    LibraryDock->setTitleBarWidget(new QWidget);
    LibraryDock->setMinimumWidth(60);
    LibraryDock->setVisible(false);

    ToolPanel = Named(new QWidget, "ToolPanel");
    ToolPalette = Named(new QToolBar(ToolPanel), "ToolPalette");
    ToolPalette->setOrientation(Qt::Vertical);
    ToolPalette->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolPalette->setIconSize(QSize(IconSize, IconSize));
    // Exclusive: checking one tool button unchecks the others, which ChooseSpecialShape relies on
    // when it checks a button.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const TToolDef& def : ToolDefs) {
        auto* b = Named(new QToolButton, def.Name);
        // The tag is also stored on the widget as a property.
        b->setProperty("Tag", def.Tag);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(ToolIcon(def.Tag, false));
        b->setMinimumWidth(56);
        group->addButton(b);
        ToolPalette->addWidget(b);
        // Only the select button has no hotkey; its text stays "ESC" and it is the tool checked at
        // start.
        if (def.Hotkey < 0) {
            SelectToolButton = b;
            b->setText(QStringLiteral("ESC"));
            b->setChecked(true);
        } else {
            // ApplyHotkeys later writes each button's key text through this table.
            HotkeyButtons[def.Hotkey] = b;
        }
        const int tag = def.Tag;
        // Each click emits the button's tag; switching the tool itself is left to the receivers of
        // ToolChosen.
        connect(b, &QToolButton::clicked, this, [this, tag] { Q_EMIT ToolChosen(tag); });
    }
    // The contact tool exists only inside the component editor.
    ToolPalette->actions().last()->setVisible(false);
    // Must follow the loop above: it installs event filters on buttons taken from HotkeyButtons.
    BuildToolOptionMenus();
    ToolPalette->addSeparator();
    for (const TSnapDef& def : SnapDefs) {
        auto* b = Named(new QToolButton, def.Name);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(SwitchIcon(b->objectName()));
        ToolPalette->addWidget(b);
        m_snapButtons.append(b);
        // Copies the function pointer so the lambda does not refer to the loop's entry.
        auto field = def.Field;
        connect(b, &QToolButton::toggled, this, [field](bool on) {
            // Writes the switch through its reference, then shares the tool settings.
            field() = on;
            ShareToolSettings(Settings().Tools);
        });
    }
    auto* paletteLayout = new QVBoxLayout(ToolPanel);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    paletteLayout->addWidget(ToolPalette);
    // The stretch keeps the palette packed at the top of its panel.
    paletteLayout->addStretch(1);

    auto* work = new QWidget;
    auto* workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    workLayout->addWidget(ToolPanel);
    // Stretch 1 gives the sheet area all the width the palette does not use.
    workLayout->addWidget(BuildSheetArea(), 1);
    MainSplitter->addWidget(LibraryDock);
    MainSplitter->addWidget(work);
    // On resizing, the library pane keeps its width and the work area takes the change.
    MainSplitter->setStretchFactor(0, 0);
    MainSplitter->setStretchFactor(1, 1);
    setCentralWidget(MainSplitter);
    // Called only once LibraryDock and the splitter are in place.
    AttachLibraryPanel();
}

void TMainWindow::BuildStatusBar() {
    // The key-hint panel sits above the status bar.
    KeyHintPanel = Named(new QWidget, "KeyHintPanel");
    // The key captions are fixed strings.
    CtrlKeyLabel = KeyLabel("CtrlKeyLabel", QStringLiteral("STRG"));
    ShiftKeyLabel = KeyLabel("ShiftKeyLabel", QStringLiteral("SHIFT"));
    AltKeyLabel = KeyLabel("AltKeyLabel", QStringLiteral("ALT"));
    CtrlHintLabel = StatusLabel("CtrlHintLabel", 0);
    ShiftHintLabel = StatusLabel("ShiftHintLabel", 0);
    AltHintLabel = StatusLabel("AltHintLabel", 0);
    FirstHintLabel = StatusLabel("FirstHintLabel", 0);
    SecondHintLabel = StatusLabel("SecondHintLabel", 0);
    auto* hints = new QHBoxLayout(KeyHintPanel);
    hints->setContentsMargins(4, 2, 4, 2);
    // The modifier labels and their hints start hidden; only the two general hint labels show from
    // the start.
    for (QLabel* l :
         {CtrlKeyLabel, CtrlHintLabel, ShiftKeyLabel, ShiftHintLabel, AltKeyLabel, AltHintLabel}) {
        l->setVisible(false);
        hints->addWidget(l);
    }
    hints->addWidget(FirstHintLabel);
    // The second hint takes the remaining width of the row.
    hints->addWidget(SecondHintLabel, 1);

    // A status bar of its own inside the bottom panel; the window's status bar holds that whole
    // panel, which is how the key-hint row sits above the coordinates.
    StatusBar = Named(new QStatusBar, "StatusBar");
    CursorXLabel = StatusLabel("CursorXLabel", 70);
    CursorYLabel = StatusLabel("CursorYLabel", 70);
    DeltaXCaptionLabel = StatusLabel("DeltaXCaptionLabel", 0);
    DeltaXLabel = StatusLabel("DeltaXLabel", 60);
    DeltaYCaptionLabel = StatusLabel("DeltaYCaptionLabel", 0);
    DeltaYLabel = StatusLabel("DeltaYLabel", 60);
    DeltaXCaptionLabel->setVisible(false);
    DeltaYCaptionLabel->setVisible(false);
    GridLabel = StatusLabel("GridLabel", 80);
    ScaleLabel = StatusLabel("ScaleLabel", 50);
    UnitLabel = StatusLabel("UnitLabel", 30);
    ZoomFactorLabel = StatusLabel("ZoomFactorLabel", 80);
    for (QLabel* l : {CursorXLabel, CursorYLabel, DeltaXCaptionLabel, DeltaXLabel, DeltaYCaptionLabel, DeltaYLabel, GridLabel, ScaleLabel,
                      UnitLabel, ZoomFactorLabel})
        StatusBar->addWidget(l);
    // A click on the grid label opens the grid menu, on the zoom label the zoom dialog.
    GridLabel->installEventFilter(this);
    // Modifier keys colour the key hints wherever the keyboard focus is.
    qApp->installEventFilter(this);
    // The zoom label's clicks reach the event filter too.
    ZoomFactorLabel->installEventFilter(this);
    UnitLabel->setText(QStringLiteral("mm"));

    auto* bottom = Named(new QWidget, "BottomPanel");
    auto* l = new QVBoxLayout(bottom);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(KeyHintPanel);
    l->addWidget(StatusBar);
    // The window's own status bar only hosts the bottom panel; without a size grip it leaves the
    // full width to it.
    setStatusBar(new QStatusBar);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(bottom, 1);
    statusBar()->setContentsMargins(0, 0, 0, 0);
}

void TMainWindow::BuildToolOptionMenus() {
    // "Mittelpunkt" (tag 0) or "Ecke" (tag 1): where rectangles and ellipses are drawn from.
    auto centreMenu = [this](const char* name, bool TToolSettings::*field) {
        auto* menu = Named(new QMenu(this), name);
        for (int tag : {0, 1}) menu->addAction(QString())->setData(tag);
        connect(menu, &QMenu::aboutToShow, this, [menu, field] {
            const QList<QAction*> items = menu->actions();
            const bool centred = Settings().Tools.*field;
            for (QAction* a : items) {
                // Tags 0 and 1 take messages 2810 and 2811.
                a->setText(GetMessage(2810 + a->data().toInt()));
                a->setCheckable(true);
                // Checks tag 0 when drawing from the centre and tag 1 otherwise, e.g. centred
                // false: tag 0 gives true == false, unchecked; tag 1 gives false == false,
                // checked.
                a->setChecked((a->data().toInt() == 0) == centred);
            }
        });
        connect(menu, &QMenu::triggered, this, [this, field](QAction* a) {
            // Tag 0 means from the centre; any other tag means from the corner.
            Settings().Tools.*field = a->data().toInt() == 0;
            ShareToolSettings(Settings().Tools);
            ApplyHotkeys(); // the button's picture shows the choice
        });
        return menu;
    };
    RectangleOptionsMenu = centreMenu("RectangleOptionsMenu", &TToolSettings::RectFromCentre);
    EllipseOptionsMenu = centreMenu("EllipseOptionsMenu", &TToolSettings::CircleFromCentre);
    // The dimension kind lives as long as the program (tags 1 to 4).
    DimensionOptionsMenu = Named(new QMenu(this), "DimensionOptionsMenu");
    // Each tag carries its kind plus one.
    for (int tag = 1; tag <= 4; ++tag) DimensionOptionsMenu->addAction(QString())->setData(tag);
    connect(DimensionOptionsMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : DimensionOptionsMenu->actions()) {
            const int tag = a->data().toInt();
            // Tag t shows message 2800 + t − 1 and is checked for DimensionKind t − 1, so tags 1–4
            // stand for kinds 0–3.
            a->setText(GetMessage(2800 + tag - 1));
            a->setCheckable(true);
            a->setChecked(g_DrawingSettings.DimensionKind == tag - 1);
        }
    });
    connect(DimensionOptionsMenu, &QMenu::triggered, this,
            [](QAction* a) { g_DrawingSettings.DimensionKind = a->data().toInt() - 1; });
    // The special shapes: tags 1-4 open their page of the dialog, 10-22 are taken directly.
    SpecialShapeDlg = new TSpecialShapeDlg(g_SpecialShapes, this);
    SpecialShapesMenu = Named(new QMenu(this), "SpecialShapesMenu");
    // A separator goes in front of the curly brace, splitting the list into two groups.
    for (int tag : kSpecialShapeKinds) {
        if (tag == skCurlyBrace) SpecialShapesMenu->addSeparator();
        SpecialShapesMenu->addAction(QString())->setData(tag);
    }
    connect(SpecialShapesMenu, &QMenu::aboutToShow, this, [this] {
        // Messages are handed out in menu order from 2820, skipping separators, so the order of
        // kSpecialShapeKinds decides which text each entry gets.
        int message = 2820;
        for (QAction* a : SpecialShapesMenu->actions()) {
            if (a->isSeparator()) continue;
            a->setText(GetMessage(message++));
            a->setCheckable(true);
            a->setChecked(a->data().toInt() == g_SpecialShapes.Kind);
        }
    });
    connect(SpecialShapesMenu, &QMenu::triggered, this,
            [this](QAction* a) { ChooseSpecialShape(a->data().toInt()); });
    // These four buttons' events also go to this window's event filter; they are the buttons whose
    // menus ToolOptionMenuAt returns.
    for (int hk : {hkRect, hkCircle, hkDimension, hkSpecial})
        HotkeyButtons[hk]->installEventFilter(this);
}

void TMainWindow::ChooseSpecialShape(int tag) {
    if (IsViewer()) return;
    // Kinds in this range open the dialog first, on page tag − 1.
    if (tag >= skPolygon && tag <= skWave) {
        SpecialShapeDlg->Prepare(tag - 1);
        // Cancelling checks the select button and emits tag 0.
        if (!RunDialog(*SpecialShapeDlg)) {
            // The figure stays as it was; the sheet goes back to selecting.
            SelectToolButton->setChecked(true);
            Q_EMIT ToolChosen(0);
            return;
        }
    } else if (IsSpecialShapeKind(tag)) {
        g_SpecialShapes.Kind = tag;
    } else {
        // A tag that is no special shape leaves the tool and the kind unchanged.
        return;
    }
    // Checking the button unchecks the others through the exclusive group, and 11 is the
    // special-shape tool's tag.
    HotkeyButtons[hkSpecial]->setChecked(true);
    Q_EMIT ToolChosen(11);
}

// Returns the option menu only when `at`, in the button's own coordinates, falls on the corner
// triangle; any other button or point gives null.
QMenu* TMainWindow::ToolOptionMenuAt(QObject* button, QPoint at) const {
    QMenu* menu = button == HotkeyButtons[hkRect]        ? RectangleOptionsMenu
                  : button == HotkeyButtons[hkCircle]    ? EllipseOptionsMenu
                  : button == HotkeyButtons[hkDimension] ? DimensionOptionsMenu
                  : button == HotkeyButtons[hkSpecial]   ? SpecialShapesMenu
                                                         : nullptr;
    if (!menu) return nullptr;
    // Only the triangle in the button's lower-right corner opens the menu.
    const auto* w = static_cast<const QWidget*>(button);
    // The triangle's side is 14 pixels at 96 DPI, scaled with the button's DPI, e.g. 144 DPI gives
    // s = 21.
    const int s = int(std::lround(14 * w->logicalDpiX() / 96.0));
    const int dx = at.x() - (w->width() - s), dy = at.y() - (w->height() - s);
    // Inside the s × s corner square, dx + dy ≥ s keeps the half below the diagonal, e.g. 40 × 40
    // with s 14: (39, 39) gives 13 + 13 ≥ 14, a hit, while (27, 27) gives 1 + 1, a miss.
    return dx >= 0 && dy >= 0 && dx + dy >= s ? menu : nullptr;
}

// The widgets stay built and only hide, so the viewer keeps menus and dialogs working.
void TMainWindow::HideEditingInterface() {
    ToolPanel->setVisible(false);
    LibraryDock->setVisible(false);
    statusBar()->setVisible(false);
    HideDocumentEditing();
}

void TMainWindow::InstallToolkitTexts() {
    // The toolkit's own texts (file dialogs, standard buttons) in the interface language too.
    static const char* const suffixes[] = {"qtbase_de", "qtbase_en", "qtbase_fr"};
    if (!m_toolkitTexts) m_toolkitTexts = std::make_unique<QTranslator>();
    // Removed before loading, so repeated calls never install the same translator twice.
    QCoreApplication::removeTranslator(m_toolkitTexts.get());
    // If no file loads, the translator stays removed and the toolkit falls back to its built-in
    // texts.
    if (m_toolkitTexts->load(QString::fromLatin1(suffixes[InterfaceLanguage()]),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_toolkitTexts.get());
}

void TMainWindow::Translate() {
    InstallToolkitTexts();
    TextConstantsDlg->UpdateTexts();
    UserVariablesDlg->UpdateTexts();
    // The buttons are found by their object names, because only some of them are kept in members.
    for (const TToolDef& def : ToolDefs)
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(def.Name)))
            b->setToolTip(GetMessage(def.Hint));
    for (int i = 0; i < m_snapButtons.size(); ++i)
        m_snapButtons[i]->setToolTip(GetMessage(SnapDefs[i].Hint));
    // The last grid entry keeps a fixed text.
    GridMenu->actions().last()->setText(QStringLiteral("..."));
    OptionsDlg->Language = InterfaceLanguage();
    OptionsDlg->Translate();
    SpecialShapeDlg->Translate();
    TranslateDocumentCommands();
    PenWidthDlg->Translate();
    // Unlike the other dialogs, the clipboard dialog may not exist yet.
    if (ClipboardDlg) ClipboardDlg->Translate();
    TranslateZoneFrameDlg();
    TranslateLinkCommands();
    TranslateLibrary();
    TranslateComponentEditor();
    TranslateCommands();
}

// Expects HotkeyButtons to hold a button for each of the hkCount indices.
void TMainWindow::ApplyHotkeys() {
    for (int i = 0; i < hkCount; ++i)
        HotkeyButtons[i]->setText(Settings().Hotkeys[i]);
    // The pictures show the corner or centre choice, which is why the option menus call this after
    // a change.
    HotkeyButtons[hkRect]->setIcon(ToolIcon(2, Settings().Tools.RectFromCentre));
    HotkeyButtons[hkCircle]->setIcon(ToolIcon(3, Settings().Tools.CircleFromCentre));
}

void TMainWindow::RebuildRecentFiles() {
    // Actions are taken out of the menu before they are deleted.
    for (QAction* a : m_mruActions)
        FileMenu->removeAction(a);
    qDeleteAll(m_mruActions);
    m_mruActions.clear();
    for (const QString& file : Document->Settings.RecentFiles) {
        auto* a = new QAction(ShortenRecentFile(file), FileMenu);
        a->setData(file);
        a->setToolTip(file);
        // Queued: the entry's own action is rebuilt when the document's name changes.
        connect(
            a, &QAction::triggered, this,
            [this, file] {
                // The file opens only if CancelComponentEditor agrees.
                if (CancelComponentEditor()) Document->OpenRecent(file);
            },
            Qt::QueuedConnection);
        // Inserted in front of the separator one by one, so the menu keeps the order of
        // RecentFiles.
        FileMenu->insertAction(MruSeparator, a);
        m_mruActions.append(a);
    }
    // With no recent files the separator hides too.
    MruSeparator->setVisible(!m_mruActions.isEmpty());
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow: the deferred start-up begins with the first show.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_lifecycle->SetPhase(TAppLifecycle::TPhase::Shown);
        DeferredStartTimer->start();
        // Handles keep their size on the screen the window moves to.
        if (QWindow* w = windowHandle())
            connect(w, &QWindow::screenChanged, this, &TMainWindow::ApplyDeviceScale);
    }
    // The sheet view takes the keyboard focus on every show.
    SheetView->setFocus();
}

double TMainWindow::InterfaceScaleFactor() const {
    // The viewer never scales its interface.
    if (m_lifecycle->Viewer()) return 1.0;
    return InterfaceScale(Settings().Scaling, ScreenPPI(this));
}

void TMainWindow::ApplyInterfaceScaling() {
    const double factor = InterfaceScaleFactor();
    // With a factor of exactly 1 neither fonts nor icons change.
    if (factor == 1.0) return;
    QFont font = QApplication::font();
    // A font set in pixels reports a point size of −1, so its pixel size is scaled instead, e.g. 9
    // pt × 1.25 = 11.25 pt, or 12 px × 1.25 = 15 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    QApplication::setFont(font);
    // Icons grow only when bitmap scaling is chosen.
    if (Settings().Scaling.BitmapScaling) {
        const int size = int(std::lround(IconSize * factor));
        ToolPalette->setIconSize(QSize(size, size));
        for (QToolButton* b : findChildren<QToolButton*>())
            b->setIconSize(QSize(size, size));
    }
}

void TMainWindow::RestorePlacement() {
    const TWindowPlacement& w = Settings().Window;
    // The stored placement is also the normal geometry that changeEvent returns to.
    m_normalGeometry = QRect(w.X, w.Y, w.W, w.H);
    setGeometry(m_normalGeometry);
    if (w.Maximized) {
        // Where no window manager maximises the window it still fills the screen's work area;
        // the normal placement stays the remembered one (changeEvent).
        if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
        showMaximized();
    } else {
        showNormal();
    }
    // From here on NoteNormalGeometry and changeEvent track the window; geometry changes made
    // while it was being built are ignored.
    m_placementRestored = true;
}

void TMainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only window-state changes after the placement was restored matter.
    if (event->type() != QEvent::WindowStateChange || !m_placementRestored) return;
    // Back from maximised: the remembered normal placement, not the screen-sized geometry the
    // window had before it was maximised.
    const auto* e = static_cast<QWindowStateChangeEvent*>(event);
    // Only the step from maximised back to the normal state sets the remembered geometry.
    if ((e->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState)
        setGeometry(m_normalGeometry);
}

void TMainWindow::NoteNormalGeometry() {
    // Records only while the window is visible and neither maximised, minimised nor full screen,
    // so the remembered geometry is always a normal one.
    if (m_placementRestored && windowState() == Qt::WindowNoState && isVisible())
        m_normalGeometry = geometry();
}

void TMainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    NoteNormalGeometry();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    NoteNormalGeometry();
}

void TMainWindow::RememberPlacement() {
    // Only a window that was placed from the settings has a placement worth keeping; a window
    // that stayed maximised keeps the normal placement it was given.
    if (!m_placementRestored) return;
    NoteNormalGeometry();
    TWindowPlacement& w = Settings().Window;
    // The maximised state is stored on its own, and the normal geometry next to it.
    w.Maximized = isMaximized();
    w.X = m_normalGeometry.x();
    w.Y = m_normalGeometry.y();
    w.W = m_normalGeometry.width();
    w.H = m_normalGeometry.height();
}

void TMainWindow::DeferredStartUp() {
    // Guards against a second run.
    if (m_deferredDone) return;
    m_deferredDone = true;
    TAppLifecycle& lc = *m_lifecycle;
    const TLifecycleHooks& h = lc.Hooks;
    const bool viewer = lc.Viewer();
    // 1.-2.
    DeferredStartTimer->stop();
    // The first sheet is created only now, two seconds after the first show or when the timer is
    // started early.
    lc.CreateFirstSheet();
    if (h.ConnectPanels) h.ConnectPanels();
    // 3.-4.
    lc.ReadDeferredSections();
    ApplyPanelSettings();
    // Scaling follows the deferred settings it depends on.
    ApplyInterfaceScaling();
    // 5.-6.
    if (!viewer) {
        lc.RestoreLibraryPage();
    } else {
        lc.ReadViewerSettings();
        // The viewer starts with the zoom tool (tag 7) and its button checked.
        Q_EMIT ToolChosen(7);
        HotkeyButtons[hkZoom]->setChecked(true);
    }
    RestorePlacement();
    // The docked panels take their widths in the window's final size.
    for (QWidget* panel : {SearchDock, PropertiesDock, PagesDock})
        if (panel->isVisibleTo(this)) RestoreDockedWidth(panel);
    // 7. Fade in.
    if (h.ZoomToWholeSheet) h.ZoomToWholeSheet();
    // Fades from the opacity 0 set in BuildWindow to fully opaque over 250 ms; the animation
    // deletes itself when done.
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(250);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // 8.
    lc.OpenCommandLineDocument(m_commandLine);
    RebuildRecentFiles();
    // 9.
    if (viewer) {
        ViewerLanguageAction->setVisible(true);
        // The choice is offered in English: its standard buttons must not keep the texts of
        // the language the window was built in.
        lc.ViewerLanguageChoice([this](int language) {
            InstallToolkitTexts();
            return TLanguageDlg::Choose(this, language);
        });
        // Translating again brings back the toolkit texts of the interface language after the
        // English ones and applies any new choice.
        Translate();
    }
    lc.SetPhase(TAppLifecycle::TPhase::Running);
    // The close is queued, so it runs after this method has finished and passes through closeEvent
    // like any other close.
    if (qEnvironmentVariableIsSet("KAVRO_QUIT_AFTER_STARTUP"))
        QTimer::singleShot(0, this, &QWidget::close);
}

void TMainWindow::ChangeLanguage() {
    const int chosen = TLanguageDlg::Choose(this, m_lifecycle->Language());
    // A negative choice means the dialog was cancelled; it also returns when ChangeViewerLanguage
    // reports false.
    if (chosen < 0 || !m_lifecycle->ChangeViewerLanguage(chosen)) return;
    TPromptRequest r;
    // Language 0 gets the German text, any other the English one.
    r.Text = chosen == 0
                 ? QStringLiteral("Die Änderung wird erst beim nächsten Programmstart wirksam.")
                 : QStringLiteral("The changing will take effect at the next start.");
    r.Caption = QStringLiteral("Kavro-Viewer");
    r.Icon = TPromptIcon::Warning;
    Prompts().Show(r);
}

bool TMainWindow::ConfirmClose() {
    // Placing ends before the lifecycle is asked, and the answer decides whether closing goes on.
    EndPlacing();
    return m_lifecycle->CloseQuery();
}

void TMainWindow::ShutDown() {
    // The placement and panels to keep are those of the normal view.
    if (m_fullScreen) LeaveFullScreen();
    RememberPlacement();
    // The library width is kept only after a restored placement and when the panel shows.
    if (m_placementRestored && LibraryDock->isVisible())
        Settings().Library.PanelWidth = LibraryDock->width();
    RememberPanelSettings();
    m_lifecycle->Shutdown();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // Once the lifecycle is Closed, the window closes without asking again.
    if (m_lifecycle->Phase() == TAppLifecycle::TPhase::Closed) {
        event->accept();
        return;
    }
    if (!ConfirmClose()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    ShutDown();
    event->accept();
}

// ---- Grid menu

void TMainWindow::FillGridMenu() {
    // For the options dialog the new-sheet grid in mm, otherwise the sheet's grid at its scale.
    const bool forOptions = OptionsDlg->isVisible();
    const TEditor* sheet = CurrentEditor();
    // Precedence: the options dialog's grid when it is open, else the current sheet's, else the
    // document's new-sheet grid.
    const int grid = forOptions ? OptionsDlg->Grid()
                     : sheet    ? sheet->GridSize
                                : Document->Settings.NewSheetGrid;
    // The options dialog works in plain mm: scale 1 and unit divisor 1.
    const double scale = !forOptions && sheet ? sheet->Scale : 1.0;
    const int unit = !forOptions && sheet ? sheet->UnitDivisor : 1;
    for (QAction* a : GridMenu->actions()) {
        const int tag = a->data().toInt();
        // The "..." entry keeps its fixed text.
        if (tag == 0) continue;
        a->setText(GridLengthText(tag, scale, unit));
        a->setChecked(tag == grid);
    }
}

void TMainWindow::GridChosen(int tag) {
    int pitch = tag;
    if (tag == 0) {
        const TEditor* sheet = CurrentEditor();
        const int grid = OptionsDlg->isVisible() ? OptionsDlg->Grid()
                         : sheet                 ? sheet->GridSize
                                                 : Document->Settings.NewSheetGrid;
        // The dialog shows the grid divided by 10 and accepts 0.1 to 20.
        ValueInputDlg->PrepareNumber(GetMessage(5209), grid / 10.0, 0.1, 20.0);
        if (!RunDialog(*ValueInputDlg)) return;
        // Rounded to the nearest integer in tenths, e.g. 2.5 gives 25; nearbyint rounds halves to
        // even, so 1.25 gives 12.
        pitch = int(std::nearbyint(ValueInputDlg->Value * 10));
    }
    // The choice goes where the menu was opened for: the options dialog or, through the hook, the
    // sheet.
    if (OptionsDlg->isVisible())
        OptionsDlg->SetGrid(pitch);
    else if (m_lifecycle->Hooks.SetGrid)
        m_lifecycle->Hooks.SetGrid(pitch);
}

// ---- Options dialog

void TMainWindow::OpenGeneralSettings() {
    OpenOptions(0);
}

void TMainWindow::EditTextConstants() {
    TextConstantsDlg->Prepare();
    RunDialog(*TextConstantsDlg);
}

void TMainWindow::EditUserVariables() {
    UserVariablesDlg->Prepare();
    // Tab captions and hints may name variables.
    if (RunDialog(*UserVariablesDlg)) RefreshSheetControls();
}

// Fills the dialog from the settings and the document, runs it modally, and writes back only when
// it is accepted, apart from the scaling values.
void TMainWindow::OpenOptions(int page) {
    TAppLifecycle& lc = *m_lifecycle;
    TAppSettings& s = Settings();
    TRenderSettings& r = g_RenderSettings;
    TOptionsDlg& d = *OptionsDlg;
    TDocument& doc = *Document;
    TDocumentSettings& ds = doc.Settings;

    d.DataFolder = lc.DataFolder();
    // The dialog gets the screen's physical PPI rounded to an integer.
    d.ScreenPPI = int(std::lround(ScreenPPI(this)));
    d.RunningAntialiased = lc.RunningAntialiased();
    d.AntialiasedSupported = !lc.RendererSetupFailed();
    d.CurrentBitmapScaling = s.Scaling.BitmapScaling;
    d.Language = lc.Language();
    d.FormSheetFolder = ds.FormSheetFolder;
    d.FormSheetFilter = FilterFormSheet;

    d.SheetPageNumberCheck->setChecked(doc.SheetPageNumbers);
    d.ComponentPageNumberCheck->setChecked(doc.ComponentPageNumbers);
    d.PageNumberPrefixEdit->setText(doc.PageNumberPrefix);
    d.CompressBitmapsCheck->setChecked(ds.CompressPictures);
    d.FileInfoCheck->setChecked(ds.KeepFileInfo);
    d.OldDialogsCheck->setChecked(s.Tools.OldDialogs);
    d.MoveLabelsWithAltCheck->setChecked(s.Tools.MoveLabelsOnlyWithAlt);

    d.SetScaling(s.Scaling.UserScalingAuto, s.Scaling.UserScalingPPI);
    d.BitmapScalingCheck->setChecked(s.Scaling.BitmapScaling);
    d.WhiteBackgroundCheck->setChecked(s.View.WhiteBackground);
    d.TextAntiAliasingCheck->setChecked(r.TextAntiAliasing);
    d.SnappedPointsCheck->setChecked(r.SnappedPoints);
    d.SetAntialiased(r.Smooth);

    d.DocumentFolderEdit->setText(s.Folders.DocumentPreset);
    d.ExportFolderEdit->setText(s.Folders.ExportPreset);
    d.FormSheetFolderEdit->setText(s.Folders.FormSheetPreset);
    d.TemplateFolderEdit->setText(ds.TemplateFolder);

    d.LibraryFolderEdit->setText(s.Library.RootFolder);

    // Clamped to the four entries 0 to 3 of each combo box.
    d.GridContrastCombo->setCurrentIndex(std::clamp(s.View.GridContrast, 0, 3));
    d.GridMarksCombo->setCurrentIndex(std::clamp(s.View.GridMarks, 0, 3));
    d.SetDotGrid(s.View.DotGrid);
    d.GridOverFormSheetCheck->setChecked(s.View.GridOverFormSheet);

    d.AutosaveCheck->setChecked(s.Autosave.Enabled);
    // Milliseconds to minutes, clamped to 1–60, e.g. 300000 gives 5 and 0 gives 1.
    d.IntervalSpin->setValue(std::clamp(s.Autosave.IntervalMs / 60000, 1, 60));
    d.BackupOnOpenCheck->setChecked(ds.BackupOnOpen);

    d.SetSheetSize(ds.NewSheetWidth, ds.NewSheetHeight);
    d.SetGrid(ds.NewSheetGrid);
    d.FormSheetEdit->setText(ds.DefaultFormSheet);

    QList<QPair<QString, QString>> rows;
    QList<int> rowTools;
    for (const TToolDef& def : ToolDefs)
        if (def.Hotkey >= 0) {
            rows.append({GetMessage(def.Hint), s.Hotkeys[def.Hotkey]});
            rowTools.append(def.Hotkey);
        }
    d.SetHotkeys(rows);
    d.ShowPage(page);

    const int result = d.exec();

    // The scaling choice counts however the dialog was left; it applies from the next start.
    if (d.ScalingChanged()) {
        s.Scaling.UserScalingAuto = d.ScalingAutomatic();
        if (!s.Scaling.UserScalingAuto) s.Scaling.UserScalingPPI = d.ScalingChoicePPI();
    }
    // Bitmap scaling is also stored whether or not the dialog was accepted.
    s.Scaling.BitmapScaling = d.BitmapScalingCheck->isChecked();
    if (result != QDialog::Accepted) return;

    const TLifecycleHooks& h = lc.Hooks;
    // Copies taken before any change, to decide at the end whether the sheet must be repainted.
    const TSheetViewSettings viewBefore = s.View;
    const TRenderSettings renderBefore = r;

    // Page 0
    if (doc.SheetPageNumbers != d.SheetPageNumberCheck->isChecked()) {
        doc.SheetPageNumbers = d.SheetPageNumberCheck->isChecked();
        if (h.SheetCaptionsChanged) h.SheetCaptionsChanged();
    }
    if (doc.ComponentPageNumbers != d.ComponentPageNumberCheck->isChecked() ||
        doc.PageNumberPrefix != d.PageNumberPrefixEdit->text()) {
        doc.ComponentPageNumbers = d.ComponentPageNumberCheck->isChecked();
        doc.PageNumberPrefix = d.PageNumberPrefixEdit->text();
        if (h.ComponentLabelsChanged) h.ComponentLabelsChanged();
    }
    ds.CompressPictures = d.CompressBitmapsCheck->isChecked();
    // The library's own copy of the switch follows the document setting when a library host
    // exists.
    if (LibraryHost) LibraryHost->LibraryView->Library.CompressPictures = ds.CompressPictures;
    ds.KeepFileInfo = d.FileInfoCheck->isChecked();
    s.Tools.OldDialogs = d.OldDialogsCheck->isChecked();
    s.Tools.MoveLabelsOnlyWithAlt = d.MoveLabelsWithAltCheck->isChecked();

    // Page 1
    s.View.WhiteBackground = d.WhiteBackgroundCheck->isChecked();
    r.Smooth = d.Antialiased();
    r.TextAntiAliasing = d.TextAntiAliasingCheck->isChecked();
    r.SnappedPoints = d.SnappedPointsCheck->isChecked();

    // Page 2: a preset naming an existing folder is the working folder from now on.
    auto preset = [](QLineEdit* edit, QString& presetField, QString& working) {
        presetField = IncludeTrailingSlash(edit->text().trimmed());
        if (!presetField.isEmpty() && QFileInfo(presetField).isDir()) working = presetField;
    };
    preset(d.DocumentFolderEdit, s.Folders.DocumentPreset, ds.DocumentFolder);
    preset(d.ExportFolderEdit, s.Folders.ExportPreset, s.Folders.Export);
    preset(d.FormSheetFolderEdit, s.Folders.FormSheetPreset, ds.FormSheetFolder);
    ds.TemplateFolder = IncludeTrailingSlash(d.TemplateFolderEdit->text().trimmed());

    // Page 3
    const QString root = IncludeTrailingSlash(d.LibraryFolderEdit->text().trimmed());
    // An empty entry keeps the old root, and the hook runs only on a real change.
    if (!root.isEmpty() && root != s.Library.RootFolder) {
        s.Library.RootFolder = root;
        if (h.LibraryRootChanged) h.LibraryRootChanged(root);
    }

    // Page 4
    s.View.GridContrast = d.GridContrastCombo->currentIndex();
    s.View.GridMarks = d.GridMarksCombo->currentIndex();
    s.View.DotGrid = d.DotGrid();
    s.View.GridOverFormSheet = d.GridOverFormSheetCheck->isChecked();

    // Page 5
    s.Autosave.Enabled = d.AutosaveCheck->isChecked();
    // Minutes back to milliseconds, e.g. 5 gives 300000, then the lifecycle applies the new
    // autosave settings.
    s.Autosave.IntervalMs = d.IntervalSpin->value() * 60000;
    lc.ApplyAutosaveSettings();
    ds.BackupOnOpen = d.BackupOnOpenCheck->isChecked();

    // Page 6
    ds.NewSheetWidth = d.SheetWidth();
    ds.NewSheetHeight = d.SheetHeight();
    ds.NewSheetGrid = d.Grid();
    ds.DefaultFormSheet = d.FormSheetEdit->text().trimmed();

    // Page 7
    const QStringList keys = d.Hotkeys();
    // The returned keys come in row order, and rowTools maps each row back to its hotkey index;
    // the loop stops at the shorter of the two lists.
    for (int i = 0; i < rowTools.size() && i < keys.size(); ++i)
        s.Hotkeys[rowTools[i]] = keys[i];
    // Applied at once, so the buttons show the new keys.
    ApplyHotkeys();

    // Pages 1 and 4: what the sheet shows changed.
    const bool repaint =
        viewBefore.GridContrast != s.View.GridContrast || viewBefore.GridMarks != s.View.GridMarks ||
        viewBefore.DotGrid != s.View.DotGrid ||
        viewBefore.GridOverFormSheet != s.View.GridOverFormSheet || viewBefore.WhiteBackground != s.View.WhiteBackground ||
        renderBefore.TextAntiAliasing != r.TextAntiAliasing ||
        renderBefore.SnappedPoints != r.SnappedPoints;
    // The colours are set before the repaint, so the sheet is drawn once with the new view
    // settings.
    if (repaint) {
        if (h.SetSheetColors) h.SetSheetColors();
        if (h.RepaintSheet) h.RepaintSheet();
    }
}
