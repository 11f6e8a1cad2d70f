// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandstate.h"
#include "app/lifecycle.h"
#include "document/document.h"
#include "editor/editor.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QDialog;
class QDockWidget;
class QUrl;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QTranslator;
class QToolButton;
class TUserVariablesDlg;
class TLabelFontsDlg;
class TBitmapExplorerDlg;
class TInsertSheetDlg;
class TSortSheetsDlg;
class TPropertiesDlg;
class TLibraryHost;
class TPropertiesWindow;
class TPropertiesPanel;
class TSearchPanel;
class TSearchWindow;
class TOutsideElementsDlg;
class TOptionsDlg;
class TPageSelectDlg;
class TPagesPanel;
class TSheetArea;
class TSheetListPanel;
class TSheetTabStrip;
class TSheetView;
class TPenWidthDlg;
class TTextConstantsDlg;
class TUnicodeDlg;
class TValueInputDlg;
class TSpecialShapeDlg;
class TAutoNumDlg;
struct TSheetProperties;
struct TStatusTexts;
struct TKeyHints;
struct TPlacedCommand;
struct TCommandTable;
enum class TKeyAction;

// The main window. It owns the open document and routes every command to it.
//
// Start-up runs in the constructor (BuildWindow); the first show starts the deferred start-up
// (DeferredStartUp) two seconds later; closing runs the close request and the shutdown.
// With the environment variable KAVRO_QUIT_AFTER_STARTUP set, the window closes itself through
// the ordinary close path right after the deferred start-up (used by the tests of the programs).
class TMainWindow : public QMainWindow, public TDocumentHost {
    Q_OBJECT
    friend struct TCommandTable; // the command table names the handlers
public:
    // `arguments`: the command line without the program name.
    explicit TMainWindow(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The open document; it lives as long as the window.
    const std::unique_ptr<TDocument> Document;
    // The current sheet as the window shows it (every sheet of the window's document is one).
    TEditor* CurrentEditor() const { return EditorOf(Document->CurrentSheet()); }

    TAppLifecycle& Lifecycle() { return *m_lifecycle; }
    const TCommandLine& CommandLine() const { return m_commandLine; }

    // Menu "Einstellungen" > "Grundeinstellungen...": the options dialog on its first page.
    void OpenGeneralSettings();
    // The options dialog on a page; filled from the settings before, taken over after OK.
    void OpenOptions(int page);
    // Menu "Einstellungen" > "Textkonstanten...": the program's text constants; OK writes them.
    void EditTextConstants();
    // Menu "Einstellungen" > "Anwender-Variablen...": the document's user variables; OK
    // expands every text again.
    void EditUserVariables();
    // The deferred start-up; runs once.
    void DeferredStartUp();
    // Sets every text of the window from the message table.
    void Translate();
    void InstallToolkitTexts();
    // The tool buttons' captions from the hotkey settings.
    void ApplyHotkeys();
    // The factor the interface is scaled by on top of the screen's own scaling.
    double InterfaceScaleFactor() const;

    // TDocumentHost: the window caption and the recent files follow the file name; tabs, menus
    // and the pages panel follow the sheet list; the sheet area shows the current sheet.
    void FileNameChanged() override;
    void SheetsChanged() override;
    void CurrentSheetChanged() override;
    void PageLabelsChanged() override;
    void FormSheetEditingChanged() override;
    std::unique_ptr<TSheet> MakeSheet() override;
    void SheetCreated(TSheet& sheet) override;
    void SyncShownSheet(TSheet& sheet) override;
    void SheetDeleting(TSheet& sheet) override;
    void SetBusy(bool busy) override;
    void SetSheetAreaVisible(bool visible) override;
    QString ChooseSaveFileName(const QString& preset, const QString& startFolder) override;
    std::vector<int> ChooseSheets(int titleMessage, const std::vector<int>& candidates,
                                  const std::vector<int>& preselected) override;

    // File dialogs go through this when it is set (tests answer them): save or open, the
    // dialog's filter, start folder and preset name; empty for Cancel.
    std::function<QString(bool save, const QString& filter, const QString& folder,
                          const QString& preset)>
        FileDialogHook;
    // Modal dialogs of the sheet commands go through this when it is set: the dialog is shown
    // with open() and the hook answers it (accept or reject) before the command goes on.
    std::function<void(QDialog& dialog)> DialogHook;

    // Commands of the "&Datei", "B&latt" and "&Formblatt" menus.
    void NewDocument();
    void OpenDocument();
    void SaveDocument();
    void SaveDocumentAs();
    void NewFromTemplate(const QString& file);
    void SaveAsTemplate();
    void OpenTemplateFolder();
    void NewSheet();
    void CopySheet();
    void DeleteSheet();
    void SortSheets();
    void LoadSheet();
    void SaveSheet();
    void EditFormSheet();
    void LoadFormSheet();
    void SaveFormSheet();
    void RemoveFormSheet();
    // "Eigenschaften..." (menu, tab menu, pages panel): the current sheet's properties in the
    // docked properties panel, or in TPropertiesDlg with the setting "AlteDialoge".
    void ShowSheetProperties();
    // Fills the properties panel from the current sheet.
    void RefreshProperties();
    // A double click or ALT+Enter on an element: the properties panel comes up for it.
    void ShowElementProperties(TEditor& sheet, TElement& element);
    // The node menu of a polyline or polygon, opened at a client point of the sheet view.
    void ShowNodeMenu(TEditor& sheet, TElement& element, int node, QPoint client);
    // The element menu at a client point of the sheet.
    void ShowElementMenu(TEditor& sheet, QPoint client);
    // CheckOutsideButton: asks what to do with the elements outside the current sheet.
    void HandleOutsideElements();
    // CheckOutsideButton and its separator show while elements lie outside the current sheet.
    void UpdateCheckOutside();
    // The handles of the current sheet take the size of the screen showing it.
    void ApplyDeviceScale();
    // Shows a sheet by index (tabs, menus, pages panel).
    void GotoSheet(int index);
    // The zoom dialog of ZoomFactorLabel.
    void ZoomDialog();
    // Every command's state (enabled, visible, checked, caption) from the counts of the current
    // sheet, applied to every place of it.
    void UpdateCommands();
    // The places the command table built, in its order.
    const std::vector<TPlacedCommand>& PlacedCommands() const { return m_placed; }
    // Refreshes tabs, pages panel and the status labels of the current sheet.
    void RefreshSheetControls();
    // Edit menu (mainwindow_edit.cpp): undo and redo on the current sheet, select all.
    void UndoStep();
    void RedoStep();
    void SelectAll();

    // "&Funktionen": rotating, scaling and mirroring the selection (mainwindow_arrange.cpp).
    void Rotate90(); // RotateButton and CTRL+R: 90 degrees; the button's picture turns
    void Rotate();
    void Scale();
    void MirrorHorizontal();
    void MirrorVertical();
    QAction* Rotate90Action = nullptr; // hidden item: only its key
    QAction* RotateAction = nullptr;
    QAction* ScaleAction = nullptr;
    QAction* MirrorHorizontalAction = nullptr;
    QAction* MirrorVerticalAction = nullptr;
    QToolButton* RotateButton = nullptr;
    QToolButton* MirrorHorizontalButton = nullptr;
    QToolButton* MirrorVerticalButton = nullptr;
    QToolButton* DuplicateButton = nullptr;

    // Commands on the selection (mainwindow_arrange.cpp): drawing order, groups, components,
    // aligning, colours, pen widths and deleting.
    void ToFront();
    void ToBack();
    void MakeGroup();
    void DissolveGroup();
    void CreateComponent();
    void DissolveComponent();
    // Kinds 1-6 align, 7 and 8 distribute (AlignMenu).
    void Align(int kind);
    void Recolour();
    void ChangePenWidth();
    void DeleteSelected();

    // Presets for new elements (mainwindow_presets.cpp): tag 1 line ... 9 junction point, as the
    // settings menu's items. The panel edits the preset until a selection or a tool replaces it.
    void EditPreset(int tag);
    QMenu* PresetsMenu = nullptr;

    // Menus and controls, named as in the design.
    QMenu* FileMenu;
    QAction* NewAction;
    QAction* OpenAction;
    QAction* SaveAction;
    QAction* SaveAsAction;
    QMenu* TemplateMenu;
    QMenu* NewFromTemplateMenu;
    QAction* SaveAsTemplateAction;
    QAction* TemplateFolderAction;
    QAction* InsertPictureAction;
    QAction* ClipboardAction;
    QAction* FullScreenAction;
    QAction* ExitAction;
    QAction* MruSeparator;
    // Edit, functions and component menus; each feature adds its items.
    QMenu* EditMenu;
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* SelectAllAction = nullptr;
    QAction* CutAction = nullptr;
    QAction* CopyAction = nullptr;
    QAction* PasteAction = nullptr;
    QAction* DuplicateAction = nullptr;
    QMenu* MagnetLinesMenu = nullptr;
    QAction* NewVerticalMagnetLineAction = nullptr;
    QAction* NewHorizontalMagnetLineAction = nullptr;
    QAction* FixMagnetLinesAction = nullptr;
    QAction* HideMagnetLinesAction = nullptr;
    class TClipboardDlg* ClipboardDlg = nullptr;
    QMenu* FunctionsMenu;
    QMenu* ComponentMenu;
    QMenu* SheetMenu;
    QAction* SheetPropertiesAction;
    QAction* NewSheetAction;
    QAction* CopySheetAction;
    QAction* DeleteSheetAction;
    QAction* SortSheetsAction;
    QMenu* GotoSheetMenu;
    QAction* LoadSheetAction;
    QAction* SaveSheetAction;
    QMenu* FormSheetMenu;
    QAction* EditFormSheetAction;
    QAction* LoadFormSheetAction;
    QAction* SaveFormSheetAction;
    QAction* RemoveFormSheetAction;
    QMenu* ZoomMenu;
    // Options of the rectangle, ellipse and dimension tools, from their buttons' corner.
    QMenu* RectangleOptionsMenu = nullptr;
    QMenu* EllipseOptionsMenu = nullptr;
    QMenu* DimensionOptionsMenu = nullptr;
    // The figure of the special-shape tool (tags 1-4 ask for their parameters first).
    QMenu* SpecialShapesMenu = nullptr;
    QAction* ZoomSheetAction;
    QAction* ZoomElementsAction;
    QAction* ZoomSelectedAction;
    QMenu* TabMenu;
    QMenu* NewSheetMenu;
    QMenu* GotoPageMenu;
    QMenu* SettingsMenu;
    QAction* GeneralSettingsAction;
    QAction* TextConstantsAction;
    QAction* UserVariablesAction;
    QAction* ViewerLanguageAction;
    QMenu* GridMenu;
    QToolBar* MainToolBar;
    QToolButton* ShowParentChildButton;
    QToolButton* NewButton;
    QToolButton* OpenButton;
    QToolButton* SaveButton;
    QToolButton* UndoButton = nullptr;
    QToolButton* RedoButton = nullptr;
    QToolButton* GridButton;
    QToolButton* ZoomButton;
    QToolButton* FormSheetButton;
    QToolBar* PanelToolBar;
    QToolButton* PropertiesButton;
    QToolButton* PagesButton;
    QToolButton* CheckOutsideButton;
    QAction* CheckOutsideButtonAction = nullptr; // the button's place in PanelToolBar
    QAction* CheckOutsideSeparator = nullptr;
    // The sheet's element menu.
    QMenu* ElementMenu = nullptr;
    QAction* PopupPropertiesAction = nullptr;
    QAction* PopupCutAction = nullptr;
    QAction* PopupCopyAction = nullptr;
    QAction* PopupPasteAction = nullptr;
    QAction* PopupDuplicateAction = nullptr;
    QAction* PopupDeleteAction = nullptr;
    QAction* PopupToFrontAction = nullptr;
    QAction* PopupToBackAction = nullptr;
    QAction* AlignToGridAction = nullptr;
    QAction* PopupRotateAction = nullptr;
    QAction* PopupScaleAction = nullptr;
    QAction* PopupMirrorHorizontalAction = nullptr;
    QAction* PopupMirrorVerticalAction = nullptr;
    QAction* ConvertToPolyline = nullptr;
    QAction* ConvertToPolygon = nullptr;
    QAction* PopupGroupAction = nullptr;
    QAction* PopupUngroupAction = nullptr;
    QAction* FixDimensionAction = nullptr;
    QAction* UnfixDimensionAction = nullptr;
    QMenu* NodeMenu;
    QAction* DeleteNodeAction;
    QAction* NodeToGridAction;
    QAction* AllNodesToGridAction;
    QAction* SplitLineAction;
    QAction* JoinLinesAction;
    // Find and replace: the search panel docked or free (mainwindow_find.cpp).
    QWidget* SearchDock = nullptr;
    QToolButton* SearchButton = nullptr;
    QAction* FindReplaceAction = nullptr;
    TSearchPanel* SearchContent = nullptr;
    TSearchWindow* SearchFree = nullptr;
    void BuildSearchPanel(QToolButton* free, QToolButton* close);
    void ToggleSearchPanel();
    void SetSearchFree(bool free);
    void ApplySearchSettings();
    void RememberSearchSettings();
    void TranslateSearch();
    // The search finds the hits of the shown sheets; replacing repaints what it changed.
    void SearchReplaced(const std::vector<TSheet*>& sheets);

    QSplitter* SplitterPanels;
    QWidget* PropertiesDock;
    QWidget* PagesDock;
    TSheetListPanel* PagesContent;
    TPropertiesPanel* PropertiesPanel;
    TPropertiesDlg* PropertiesDlg;
    TPropertiesWindow* PropertiesFree;
    TPagesPanel* PagesFree;
    QDockWidget* LibraryDock;
    QSplitter* MainSplitter;
    QWidget* ToolPanel;
    QToolBar* ToolPalette;
    QToolButton* SelectToolButton;
    std::array<QToolButton*, 15> HotkeyButtons{}; // in the order of the hotkey settings
    TSheetArea* SheetArea;
    TSheetView* SheetView;
    TSheetTabStrip* TabStrip;
    QWidget* KeyHintPanel;
    QLabel* CtrlKeyLabel;
    QLabel* ShiftKeyLabel;
    QLabel* AltKeyLabel;
    QLabel* FirstHintLabel;
    QLabel* SecondHintLabel;
    QStatusBar* StatusBar;
    QLabel* CursorXLabel;
    QLabel* CursorYLabel;
    QLabel* DeltaXCaptionLabel;
    QLabel* DeltaXLabel;
    QLabel* DeltaYCaptionLabel;
    QLabel* DeltaYLabel;
    QLabel* CtrlHintLabel;
    QLabel* ShiftHintLabel;
    QLabel* AltHintLabel;
    QLabel* GridLabel;
    QLabel* ScaleLabel;
    QLabel* UnitLabel;
    QLabel* ZoomFactorLabel;
    QTimer* DeferredStartTimer;
    TOptionsDlg* OptionsDlg;
    TValueInputDlg* ValueInputDlg;
    TSpecialShapeDlg* SpecialShapeDlg = nullptr;
    TPageSelectDlg* PageSelectDlg;
    TInsertSheetDlg* InsertSheetDlg;
    TSortSheetsDlg* SortSheetsDlg;
    TTextConstantsDlg* TextConstantsDlg;
    TUserVariablesDlg* UserVariablesDlg;
    TOutsideElementsDlg* OutsideElementsDlg = nullptr;
    // Commands on the selection.
    QAction* ToFrontAction = nullptr;
    QAction* ToBackAction = nullptr;
    QAction* GroupAction = nullptr;
    QAction* UngroupAction = nullptr;
    QAction* RecolourAction = nullptr;
    QAction* PenWidthAction = nullptr;
    QAction* DissolveComponentAction = nullptr;
    QAction* MakeComponentAction = nullptr;
    QAction* DeleteAction = nullptr;
    QMenu* AlignMenu = nullptr;
    TPenWidthDlg* PenWidthDlg = nullptr;

    // Printing (mainwindow_print.cpp): "&Drucken...", PrintButton and CTRL+P open the print
    // preview, created once; the window hides while it is open.
    void Print();
    QAction* PrintAction = nullptr;
    QToolButton* PrintButton = nullptr;
    class TPrintPreview* PrintPreview = nullptr;

    // Export (mainwindow_export.cpp): "&Exportieren..." writes the current sheet, all of its
    // elements or the selection as a picture, SVG, EMF, DXF or PDF file.
    void Export();
    QAction* ExportAction = nullptr;
    class TExportDlg* ExportDlg = nullptr;

    // The window itself (mainwindow_window.cpp): icons, full-screen view, manual, language and
    // the docked panels.
    // The library panel's contents (the window owns them; earlier contents are deleted). The
    // slot stays hidden until it is filled, and always in the viewer.
    void SetLibraryPanelWidget(QWidget* content);
    // "Vollbildansicht" (CTRL+F11): enters the full-screen view, or leaves it.
    void ToggleFullScreen();
    bool FullScreenView() const { return m_fullScreen; }
    // "&Hilfethemen..." (F1): the manual's start page in the interface language, in the
    // system's browser.
    void ShowManual();
    // Editor: "Sprache..." in "&Einstellungen"; the choice applies from the next start.
    void ChooseLanguage();
    // Opens a URL with the desktop's program; tests record the URL instead.
    std::function<bool(const QUrl&)> OpenUrlHook;
    QMenu* HelpMenu = nullptr;
    QAction* ManualAction = nullptr;
    // "Info..." in the help menu (mainwindow_about.cpp): the program's name and version.
    void ShowAbout();
    QAction* AboutAction = nullptr;
    QAction* LanguageAction = nullptr;
    // The bitmap explorer (mainwindow_bitmaps.cpp): made at its first call, then shown again,
    // restored to normal size.
    void ShowBitmapExplorer();
    QAction* BitmapExplorerAction = nullptr;
    TBitmapExplorerDlg* BitmapExplorerDlg = nullptr;
    // Parent links, links of texts and label fonts (mainwindow_component.cpp).
    void EditLabelFonts();
    // F8: follows the link of the first selected text.
    void FollowLink();
    // Shows an element wherever it lies in the document, selected; the commands follow.
    void ShowElement(TElement& element);
    QAction* LabelFontsAction = nullptr;
    QMenu* SetParentMenu = nullptr; // in ElementMenu
    QMenu* ShowChildrenMenu = nullptr;  // in ElementMenu
    TLabelFontsDlg* LabelFontsDlg = nullptr;
    TUnicodeDlg* UnicodeDlg = nullptr; // the text fields insert its characters (CTRL+Insert)
    // Renumbering (mainwindow_num.cpp): "&Bauteile neu nummerieren..." and RenumberButton.
    void Renumber();
    QAction* RenumberAction = nullptr;
    TAutoNumDlg* AutoNumDlg = nullptr; // made when first used
    // Parts list and table of contents (mainwindow_bom.cpp): "&Stückliste erstellen...",
    // PartsListButton and "Inhaltsverzeichnis einfügen..."; a table they prepare is pasted on the
    // current sheet in the placing mode.
    void MakePartsList();
    void InsertTableOfContents();
    void PlacePreparedTable(std::unique_ptr<TElement> table);
    QAction* PartsListAction = nullptr;
    QAction* TableOfContentsAction = nullptr;
    class TPartsListWindow* PartsListWindow = nullptr;                  // made when first used
    class TPartsListTableDlg* TableOfContentsDlg = nullptr; // made when first used
    // The contact mirror (mainwindow_xref.cpp): "Childliste (Kontaktspiegel) einfügen" places
    // the table of the one marked parent's children.
    void InsertContactMirror();
    class TContactMirrorDlg* ContactMirrorDlg = nullptr; // made when first used
    // Zone frame generator (mainwindow_zone.cpp): "Generieren..." of the properties panel's
    // form-sheet category, on the current sheet.
    void ShowZoneFrameDlg();
    void TranslateZoneFrameDlg();
    class TZoneFrameDlg* ZoneFrameDlg = nullptr; // made when first used
    // The cross-reference lists (mainwindow_lists.cpp): parent-child, contact and link list,
    // each a snapshot of the document with "Zwischenablage...".
    void ShowParentChildList();
    void ShowContactList();
    void ShowLinkList();
    QAction* ParentChildListAction = nullptr;
    QAction* ContactListAction = nullptr;
    QAction* LinkListAction = nullptr;
    class TChildListDlg* ChildListDlg = nullptr;     // made when first used
    class TContactListDlg* ContactListDlg = nullptr; // made when first used
    class TLinkListDlg* LinkListDlg = nullptr;       // made when first used

    // The component editor (mainwindow_compeditor.cpp): a component of a sheet, or a library
    // entry, edited on a temporary sheet while the window shows the editor's menu and bar.
    void BuildComponentEditor();
    void TranslateComponentEditor();
    // Opens the editor for k; false when refused (the editor is open already).
    bool OpenComponentEditor(class TComponent& k, bool library);
    bool ComponentEditorOpen() const;
    // "Speichern und Beenden".
    void SaveAndExitComponentEditor();
    // "Abbrechen", ESC and closing the window: asks 5036 when something changed; false when
    // the editor stays open.
    bool CancelComponentEditor();
    // ContactToolButton: a new numbered contact, selected, to be moved into place.
    void AddContact();
    // Menus, panels, tabs and buttons as they were before the editor opened.
    void LeaveComponentEditorMode();
    QMenu* ComponentEditorMenu = nullptr;
    QAction* SaveAndExitAction = nullptr;
    QAction* CancelComponentEditorAction = nullptr;
    QWidget* ComponentEditorBar = nullptr;
    QLabel* ComponentEditorLabel = nullptr;
    class QPushButton* ComponentEditorOkButton = nullptr;
    class QPushButton* ComponentEditorCancelButton = nullptr;
    QTimer* ComponentEditorBlinkTimer = nullptr;
    std::shared_ptr<class TComponentEditorSession> ComponentEditor;

    // File-dialog filters built at start-up (Qt filter syntax).
    QString FilterOpenDocument;
    QString FilterSaveDocument;
    QString FilterFormSheet;
    QString FilterSheetFile;

    // The library panel, its menus, hooks and the sheet taking dragged entries
    // (mainwindow_library.cpp).
    void BuildLibrary();
    void AttachLibraryPanel();
    void TranslateLibrary();
    TLibraryHost* LibraryHost = nullptr;

Q_SIGNALS:
    // A tool button was pressed: the tool's tag.
    void ToolChosen(int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    // The command table (mainwindow_commands.cpp): menus, tool bars and pop-up menus built from
    // it, their texts and states, and the keys the window takes.
    void BuildCommands();
    void TranslateCommands();
    void ApplyCommandStates(const TCommandStates& states);
    void Cut();
    void Copy();
    void NewMagnetLine(bool vertical);
    void ToggleParentChild();
    void Zoom(TKeyAction zoom);
    // The current sheet when a command may change it: not in the viewer, and not while a tool
    // is building an element (that element stays where the tool expects it).
    TEditor* CommandSheet() const;
    // A key pressed in this window, in the dispatch's order; true when the window took it.
    bool DispatchWindowKey(QObject* watched, QKeyEvent* key);
    bool MouseEventFilter(QObject* watched, QEvent* event);
    std::vector<TPlacedCommand> m_placed;
    void ShowElementMenuProperties();
    void FixDimensions(bool fix);
    QPoint m_elementMenuPoint;
    void ConnectTransformHooks(TEditor& sheet);
    int m_rotateQuarters = 0; // turns of RotateButton's picture
    QIcon m_rotateIcon;
    // mainwindow_window.cpp
    void BuildWindowCommands();
    void ApplyIcons();
    void EnterFullScreen();
    void LeaveFullScreen();
    // Opens a page of the manual in the interface language; a missing manual is reported.
    void OpenManual(const QString& page);
    // A docked panel is shown at its stored width, never narrower than its contents need.
    void RestoreDockedWidth(QWidget* panel);
    void RememberDockedWidth(QWidget* panel);
    int DockedContentMinimum(QWidget* panel) const;
    bool m_fullScreen = false;
    bool m_wasMaximized = false;
    void BuildToolPalette();
    void BuildStatusBar();
    void HideEditingInterface();
    void RestorePlacement();
    void RememberPlacement();
    void NoteNormalGeometry();
    void ApplyInterfaceScaling();
    void RebuildRecentFiles();
    void FillGridMenu();
    void GridChosen(int tag);
    void ChangeLanguage();
    bool ConfirmClose();
    void ShutDown();

    // The sheet area and the document's controls (mainwindow_sheets.cpp).
    // The dialogs of the commands on the selection (mainwindow_arrange.cpp).
    void BuildFunctionCommands();
    // Runs a command on the current sheet (none while the viewer shows it); a command that
    // changed the sheet marks the document modified and refreshes the commands.
    void RunOnSheet(const std::function<bool(TEditor&)>& command);
    // Pasted elements still being placed on the shown sheet go, as with ESC; commands that
    // change, save or leave the sheet call this first.
    void EndPlacing();
    void BuildSheetMenus();
    void BuildNodeMenu();
    void RunNodeCommand(QAction* item);
    QWidget* BuildSheetArea();
    void BuildSidePanels();
    void TranslateDocumentCommands();
    void HideDocumentEditing();
    void ConnectSheetHooks();
    void ApplyPanelSettings();
    void RememberPanelSettings();
    void ShowDockedPanel(QWidget* panel, bool on);
    void SetPagesFree(bool free);
    void DockProperties();
    void SetPropertiesFree(bool free);
    void SheetPropertiesEdited(const TSheetProperties& values);
    void FillTemplateMenu();
    void FillGotoMenu(QMenu* menu);
    void FillNewSheetMenu();
    void ShowStatus(TEditor& sheet, const TStatusTexts& t);
    void ShowKeyHints(const TKeyHints& hints);
    // Key-hint labels: a pressed modifier green, one whose snap is switched off grey.
    void UpdateKeyHintStates(Qt::KeyboardModifiers mods);
    void BuildToolOptionMenus();
    // The option menu a click at a button's point opens; none outside its corner triangle.
    QMenu* ToolOptionMenuAt(QObject* button, QPoint at) const;
    // A figure of SpecialShapesMenu is chosen: asks for its parameters where it has any, then
    // starts the special-shape tool.
    void ChooseSpecialShape(int tag);
    void UpdateSheetLabels();
    bool RunDialog(QDialog& dialog);
    QString ChooseFile(bool save, const QString& filter, const QString& folder,
                       const QString& preset = QString());
    // Insert dialog: the position (and count); false for Cancel.
    bool ChooseInsertPosition(bool copy, int& position, int& count);
    void TabMoved(int from, int to);
    void CopySheets(int source, int position, int count);
    // Clipboard and magnet lines (mainwindow_edit.cpp).
    void BuildClipboardCommands();
    void Paste();
    void Duplicate(bool repeat);
    void CopyPictureToClipboard();
    void ToggleMagnetSwitch(bool& sw);
    std::optional<QPoint> SheetPointer() const;
    // Parent links, links of texts and label fonts (mainwindow_component.cpp): their dialogs.
    void BuildLinkCommands();
    void TranslateLinkCommands();
    void FillParentMenu();
    void FillChildMenu();

    std::unique_ptr<TAppLifecycle> m_lifecycle;
    std::unique_ptr<QTranslator> m_toolkitTexts; // the toolkit's dialogs in the interface language
    TCommandLine m_commandLine;
    bool m_shownOnce = false;
    bool m_deferredDone = false;
    bool m_placementRestored = false;
    QRect m_normalGeometry;
    QList<QAction*> m_mruActions;
    QList<QToolButton*> m_snapButtons;
    TEditor* m_zoomOnShow = nullptr; // a new sheet is zoomed to the whole sheet when first shown
    std::optional<QPoint> m_pointerBeforeZoom; // where SPACE found the pointer
    int m_toolTag = 0;                         // the tool the sheets get
    // The chosen drawing tool's preset while the properties panel edits it.
    std::unique_ptr<TElement> m_toolPreset;
    TToolMode m_toolPresetMode = TToolMode::Select;
    int m_menuPresetTag = 0; // the preset came from the settings menu (its tag)
    int m_busy = 0;
    // What the open node menu acts on.
    TEditor* m_nodeSheet = nullptr;
    TElement* m_nodeElement = nullptr;
    int m_node = -1;
};
