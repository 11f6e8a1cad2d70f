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
class TAnwenderVariablenDlg;
class TBTFontDlg;
class TBitmapExplorerDlg;
class TBlattEinfuegenDlg;
class TBlattSortierenDlg;
class TEigenschaftenDlg;
class TLibraryHost;
class TEigenschaftenFenster;
class TEigenschaftenPanel;
class TF_Suchen;
class TSuchenFenster;
class TElementeAusserhalbDlg;
class TOptionsDlg;
class TPageSelectDlg;
class TPagesPanel;
class TSheetArea;
class TSheetListPanel;
class TSheetTabStrip;
class TSheetView;
class TStrichstaerkeDlg;
class TTextKonstantenDlg;
class TUnicodeDlg;
class TWertEingabeDlg;
class TVieleckDlg;
class TAutoNumDlg;
struct TSheetProperties;
struct TStatusTexts;
struct TKeyHints;
struct TPlacedCommand;
struct TCommandTable;
enum class TKeyAction;

// The main window. It owns the open document and routes every command to it.
//
// Start-up runs in the constructor (FormCreate); the first show starts the deferred start-up
// (SplashTimerTimer) two seconds later; closing runs the close request and the shutdown.
// With the environment variable KAVRO_QUIT_AFTER_STARTUP set, the window closes itself through
// the ordinary close path right after the deferred start-up (used by the tests of the programs).
class TForm1 : public QMainWindow, public TDocumentHost {
    Q_OBJECT
    friend struct TCommandTable; // the command table names the handlers
public:
    // `arguments`: the command line without the program name.
    explicit TForm1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The open document; it lives as long as the window.
    const std::unique_ptr<TDocument> Document;
    // The current sheet as the window shows it (every sheet of the window's document is one).
    TEditor* CurrentEditor() const { return EditorOf(Document->CurrentSheet()); }

    TAppLifecycle& Lifecycle() { return *m_lifecycle; }
    const TCommandLine& CommandLine() const { return m_commandLine; }

    // Menu "Einstellungen" > "Grundeinstellungen...": the options dialog on its first page.
    void Grundeinstellungen1Click();
    // The options dialog on a page; filled from the settings before, taken over after OK.
    void OpenOptions(int page);
    // Menu "Einstellungen" > "Textkonstanten...": the program's text constants; OK writes them.
    void Textkonstanten1Click();
    // Menu "Einstellungen" > "Anwender-Variablen...": the document's user variables; OK
    // expands every text again.
    void AnwenderVariablen1Click();
    // The deferred start-up; runs once.
    void SplashTimerTimer();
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
    void Neu1Click();
    void OeffnenClick();
    void SpeichernClick();
    void SpeichernunterClick();
    void NeuVonVorlageClick(const QString& file);
    void AlsVorlageSpeichern1Click();
    void Explorer2Click();
    void NeuesBlatt1Click();
    void Blattkopieren2Click();
    void Blattlschen1Click();
    void Sortieren2Click();
    void Blattladen1Click();
    void Blattspeichernunter1Click();
    void HintergrundbearbeitenClick();
    void Hintergrundladen1Click();
    void Hintergrundspeichern1Click();
    void Formblattentfernen1Click();
    // "Eigenschaften..." (menu, tab menu, pages panel): the current sheet's properties in the
    // docked properties panel, or in TEigenschaftenDlg with the setting "AlteDialoge".
    void Blatteinrichten1Click();
    // Fills the properties panel from the current sheet.
    void RefreshProperties();
    // A double click or ALT+Enter on an element: the properties panel comes up for it.
    void ShowElementProperties(TEditor& sheet, TElement& element);
    // The node menu of a polyline or polygon, opened at a client point of the sheet view.
    void ShowNodeMenu(TEditor& sheet, TElement& element, int node, QPoint client);
    // The element menu at a client point of the sheet.
    void ShowPlanPopup(TEditor& sheet, QPoint client);
    // TB_CheckAusserhalb: asks what to do with the elements outside the current sheet.
    void TB_CheckAusserhalbClick();
    // TB_CheckAusserhalb and its separator show while elements lie outside the current sheet.
    void UpdateCheckOutside();
    // The handles of the current sheet take the size of the screen showing it.
    void ApplyDeviceScale();
    // Shows a sheet by index (tabs, menus, pages panel).
    void GotoSheet(int index);
    // The zoom dialog of L_Zoomfaktor.
    void ZoomDialog();
    // Every command's state (enabled, visible, checked, caption) from the counts of the current
    // sheet, applied to every place of it.
    void UpdateCommands();
    // The places the command table built, in its order.
    const std::vector<TPlacedCommand>& PlacedCommands() const { return m_placed; }
    // Refreshes tabs, pages panel and the status labels of the current sheet.
    void RefreshSheetControls();
    // Edit menu (mainwindow_edit.cpp): undo and redo on the current sheet, select all.
    void UndoClick();
    void RedoClick();
    void Allesmarkieren1Click();

    // "&Funktionen": rotating, scaling and mirroring the selection (mainwindow_arrange.cpp).
    void Rotieren3Click(); // TB_Rotieren and CTRL+R: 90 degrees; the button's picture turns
    void Rotieren1Click();
    void Skalieren2Click();
    void Horizontalspiegeln1Click();
    void Vertikalspiegeln1Click();
    QAction* Rotieren3 = nullptr; // hidden item: only its key
    QAction* Rotieren1 = nullptr;
    QAction* Skalieren2 = nullptr;
    QAction* Horizontalspiegeln1 = nullptr;
    QAction* Vertikalspiegeln1 = nullptr;
    QToolButton* TB_Rotieren = nullptr;
    QToolButton* TB_SpiegelnH = nullptr;
    QToolButton* TB_SpiegelnV = nullptr;
    QToolButton* TB_Duplizieren = nullptr;

    // Commands on the selection (mainwindow_arrange.cpp): drawing order, groups, components,
    // aligning, colours, pen widths and deleting.
    void NachvornestellenClick();
    void NachhintenstellenClick();
    void GruppebildenClick();
    void GruppeaufloesenClick();
    void BauteilerstellenClick();
    void BauteilaufloesenClick();
    // Kinds 1-6 align, 7 and 8 distribute (Popup_Ausrichten).
    void AusrichtenClick(int kind);
    void EinfaerbenClick();
    void StrichstaerkeClick();
    void LoeschenClick();

    // Presets for new elements (mainwindow_presets.cpp): tag 1 line ... 9 junction point, as the
    // settings menu's items. The panel edits the preset until a selection or a tool replaces it.
    void VoreinstellungClick(int tag);
    QMenu* Voreinstellungen1 = nullptr;

    // Menus and controls, named as in the design.
    QMenu* Datei1;
    QAction* Neu1;
    QAction* Oeffnen;
    QAction* Speichern;
    QAction* Speichernunter;
    QMenu* Vorlage1;
    QMenu* NeuvonVorlage1;
    QAction* AlsVorlageSpeichern1;
    QAction* Explorer2;
    QAction* Bildeinfgen1;
    QAction* Zwischenablage1;
    QAction* Vollbild1;
    QAction* Beenden1;
    QAction* MruSeparator;
    // Edit, functions and component menus; each feature adds its items.
    QMenu* Bearbeiten1;
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* Allesmarkieren1 = nullptr;
    QAction* Ausschneiden1 = nullptr;
    QAction* Kopieren1 = nullptr;
    QAction* Einfuegen1 = nullptr;
    QAction* Duplizieren1 = nullptr;
    QMenu* Magnetlinien1 = nullptr;
    QAction* NeueHilfslinie1 = nullptr;
    QAction* NeueHilfslinieHorizontal1 = nullptr;
    QAction* Magnetlinienfixieren1 = nullptr;
    QAction* Magnetlinienausblenden1 = nullptr;
    class TClipboardDlg* ClipboardDlg = nullptr;
    QMenu* Funktionen1;
    QMenu* Bauteil1;
    QMenu* Blatt1;
    QAction* Blatteinrichten1;
    QAction* NeuesBlatt1;
    QAction* Blattkopieren2;
    QAction* Blattlschen1;
    QAction* Sortieren2;
    QMenu* GehezuBlatt1;
    QAction* Blattladen1;
    QAction* Blattspeichernunter1;
    QMenu* Formblatt1;
    QAction* Hintergrundbearbeiten;
    QAction* Hintergrundladen1;
    QAction* Hintergrundspeichern1;
    QAction* Formblattentfernen1;
    QMenu* Popup_Zoom;
    // Options of the rectangle, ellipse and dimension tools, from their buttons' corner.
    QMenu* Pop_Rectangle = nullptr;
    QMenu* Pop_Circle = nullptr;
    QMenu* Pop_Bemassung = nullptr;
    // The figure of the special-shape tool (tags 1-4 ask for their parameters first).
    QMenu* Pop_Spezialformen = nullptr;
    QAction* ZoomBlatt1;
    QAction* ZoomElemente1;
    QAction* ZoomMarkierte1;
    QMenu* Popup_Tab;
    QMenu* Popup_NeuesBlatt;
    QMenu* Popup_GotoPage;
    QMenu* Einstellungen1;
    QAction* Grundeinstellungen1;
    QAction* Textkonstanten1;
    QAction* AnwenderVariablen1;
    QAction* ViewerSprache1;
    QMenu* Popup_Raster;
    QToolBar* ToolBar1;
    QToolButton* TB_ShowParentChild;
    QToolButton* TB_Neu;
    QToolButton* TB_Open;
    QToolButton* TB_Save;
    QToolButton* TB_Undo = nullptr;
    QToolButton* TB_Redo = nullptr;
    QToolButton* TB_Raster;
    QToolButton* TB_ZoomFunction;
    QToolButton* TB_Formblatt;
    QToolBar* ToolBar2;
    QToolButton* TB_Eigenschaften;
    QToolButton* TB_Pages;
    QToolButton* TB_CheckAusserhalb;
    QAction* TB_CheckAusserhalbAction = nullptr; // the button's place in ToolBar2
    QAction* TB_CheckAusserhalbSeparator = nullptr;
    // The sheet's element menu.
    QMenu* Plan_Popup = nullptr;
    QAction* Eigenschaften1 = nullptr;
    QAction* Ausschneiden2 = nullptr;
    QAction* Kopieren2 = nullptr;
    QAction* Einfgen1 = nullptr;
    QAction* Duplizieren2 = nullptr;
    QAction* Lschen1 = nullptr;
    QAction* Nachvornestellen2 = nullptr;
    QAction* Nachhintenstellen2 = nullptr;
    QAction* AmRasterausrichten1 = nullptr;
    QAction* Rotieren2 = nullptr;
    QAction* Skalieren1 = nullptr;
    QAction* Horizontalspiegeln2 = nullptr;
    QAction* Vertikalspiegeln2 = nullptr;
    QAction* ConvertToPolyline = nullptr;
    QAction* ConvertToPolygon = nullptr;
    QAction* Gruppebilden2 = nullptr;
    QAction* Gruppeauflsen2 = nullptr;
    QAction* M_BemFixieren = nullptr;
    QAction* M_BemFixierenAufheben = nullptr;
    QMenu* Knoten_Popup;
    QAction* KnotenEntfernen1;
    QAction* KnotenAmRaster1;
    QAction* AlleKnotenAmRaster1;
    QAction* LinieAuftrennen1;
    QAction* LinienVerbinden1;
    // Find and replace: the search panel docked or free (mainwindow_find.cpp).
    QWidget* P_Suchen = nullptr;
    QToolButton* TB_Suche = nullptr;
    QAction* Bauteilesuchen1 = nullptr;
    TF_Suchen* SuchenContent = nullptr;
    TSuchenFenster* SuchenFree = nullptr;
    void BuildSearchPanel(QToolButton* free, QToolButton* close);
    void Bauteilesuchen1Click();
    void SetSearchFree(bool free);
    void ApplySearchSettings();
    void RememberSearchSettings();
    void TranslateSearch();
    // The search finds the hits of the shown sheets; replacing repaints what it changed.
    void SearchReplaced(const std::vector<TSheet*>& sheets);

    QSplitter* SplitterPanels;
    QWidget* P_Eigenschaften;
    QWidget* P_Pages;
    TSheetListPanel* PagesContent;
    TEigenschaftenPanel* EigenschaftenPanel;
    TEigenschaftenDlg* EigenschaftenDlg;
    TEigenschaftenFenster* EigenschaftenFree;
    TPagesPanel* PagesFree;
    QDockWidget* Bibo_panel;
    QSplitter* Splitter1;
    QWidget* P_Modus;
    QToolBar* TB_Modus;
    QToolButton* TB_Standard;
    std::array<QToolButton*, 15> HotkeyButtons{}; // in the order of the hotkey settings
    TSheetArea* P_SheetArea;
    TSheetView* ScrollBox_Editor;
    TSheetTabStrip* Panel_Tabs;
    QWidget* P_KeyHint;
    QLabel* L_Key_STRG;
    QLabel* L_Key_SHIFT;
    QLabel* L_Key_ALT;
    QLabel* L_Hint1;
    QLabel* L_Hint2;
    QStatusBar* LMDStatusBar;
    QLabel* L_KX;
    QLabel* L_KY;
    QLabel* L_DXCaption;
    QLabel* L_DX;
    QLabel* L_DYCaption;
    QLabel* L_DY;
    QLabel* L_KeyHint_STRG;
    QLabel* L_KeyHint_SHIFT;
    QLabel* L_KeyHint_ALT;
    QLabel* L_Raster;
    QLabel* L_Massstab;
    QLabel* L_Einheit;
    QLabel* L_Zoomfaktor;
    QTimer* SplashTimer;
    TOptionsDlg* OptionsDlg;
    TWertEingabeDlg* WertEingabeDlg;
    TVieleckDlg* VieleckDlg = nullptr;
    TPageSelectDlg* PageSelectDlg;
    TBlattEinfuegenDlg* BlattEinfuegenDlg;
    TBlattSortierenDlg* BlattSortierenDlg;
    TTextKonstantenDlg* TextKonstantenDlg;
    TAnwenderVariablenDlg* AnwenderVariablenDlg;
    TElementeAusserhalbDlg* ElementeAusserhalbDlg = nullptr;
    // Commands on the selection.
    QAction* Nachvornestellen1 = nullptr;
    QAction* Nachhintenstellen1 = nullptr;
    QAction* Gruppebilden1 = nullptr;
    QAction* Gruppeauflsen1 = nullptr;
    QAction* Einfrben1 = nullptr;
    QAction* Strichstaerkeveraendern1 = nullptr;
    QAction* Bauteilauflsen1 = nullptr;
    QAction* Bauteilerstellen1 = nullptr;
    QAction* Loeschen1 = nullptr;
    QMenu* Popup_Ausrichten = nullptr;
    TStrichstaerkeDlg* StrichstaerkeDlg = nullptr;

    // Printing (mainwindow_print.cpp): "&Drucken...", TB_Print and CTRL+P open the print
    // preview, created once; the window hides while it is open.
    void Drucken1Click();
    QAction* Drucken1 = nullptr;
    QToolButton* TB_Print = nullptr;
    class TDruckVorschau* DruckVorschau = nullptr;

    // Export (mainwindow_export.cpp): "&Exportieren..." writes the current sheet, all of its
    // elements or the selection as a picture, SVG, EMF, DXF or PDF file.
    void BitmapExport1Click();
    QAction* BitmapExport1 = nullptr;
    class TExportDlg* ExportDlg = nullptr;

    // The window itself (mainwindow_window.cpp): icons, full-screen view, manual, language and
    // the docked panels.
    // The library panel's contents (the window owns them; earlier contents are deleted). The
    // slot stays hidden until it is filled, and always in the viewer.
    void SetLibraryPanelWidget(QWidget* content);
    // "Vollbildansicht" (CTRL+F11): enters the full-screen view, or leaves it.
    void Vollbild1Click();
    bool FullScreenView() const { return m_fullScreen; }
    // "&Hilfethemen..." (F1): the manual's start page in the interface language, in the
    // system's browser.
    void Inhalt1Click();
    // Editor: "Sprache..." in "&Einstellungen"; the choice applies from the next start.
    void Sprache1Click();
    // Opens a URL with the desktop's program; tests record the URL instead.
    std::function<bool(const QUrl&)> OpenUrlHook;
    QMenu* Hilfe1 = nullptr;
    QAction* Inhalt1 = nullptr;
    // "Info..." in the help menu (mainwindow_about.cpp): the program's name and version.
    void Info1Click();
    QAction* Info1 = nullptr;
    QAction* Sprache1 = nullptr;
    // The bitmap explorer (mainwindow_bitmaps.cpp): made at its first call, then shown again,
    // restored to normal size.
    void BitmapExplorer1Click();
    QAction* BitmapExplorer1 = nullptr;
    TBitmapExplorerDlg* BitmapExplorerDlg = nullptr;
    // Parent links, links of texts and label fonts (mainwindow_component.cpp).
    void BeschriftungClick();
    // F8: follows the link of the first selected text.
    void FollowLinkClick();
    // Shows an element wherever it lies in the document, selected; the commands follow.
    void ShowElement(TElement& element);
    QAction* Beschriftung1 = nullptr;
    QMenu* SetzeParent1 = nullptr; // in Plan_Popup
    QMenu* ZeigeChilds = nullptr;  // in Plan_Popup
    TBTFontDlg* BTFontDlg = nullptr;
    TUnicodeDlg* UnicodeDlg = nullptr; // the text fields insert its characters (CTRL+Insert)
    // Renumbering (mainwindow_num.cpp): "&Bauteile neu nummerieren..." and TB_AutoNum.
    void TB_AutoNumClick();
    QAction* Bauteilenumerieren1 = nullptr;
    TAutoNumDlg* AutoNumDlg = nullptr; // made when first used
    // Parts list and table of contents (mainwindow_bom.cpp): "&Stückliste erstellen...",
    // TB_SList and "Inhaltsverzeichnis einfügen..."; a table they prepare is pasted on the
    // current sheet in the placing mode.
    void TB_SListClick();
    void Inhaltsverzeichnis1Click();
    void PlacePreparedTable(std::unique_ptr<TElement> table);
    QAction* Stcklisteerstellen1 = nullptr;
    QAction* Inhaltsverzeichnis1 = nullptr;
    class TSListForm* SListForm = nullptr;                  // made when first used
    class TSListGenerateDlg* InhaltsverzeichnisDlg = nullptr; // made when first used
    // The contact mirror (mainwindow_xref.cpp): "Childliste (Kontaktspiegel) einfügen" places
    // the table of the one marked parent's children.
    void Kontaktspiegel1Click();
    class TKontaktspiegelDlg* KontaktspiegelDlg = nullptr; // made when first used
    // Zone frame generator (mainwindow_zone.cpp): "Generieren..." of the properties panel's
    // form-sheet category, on the current sheet.
    void FormblattCreateClick();
    void TranslateFormblattCreate();
    class TFormblattCreateDlg* FormblattCreateDlg = nullptr; // made when first used
    // The cross-reference lists (mainwindow_lists.cpp): parent-child, contact and link list,
    // each a snapshot of the document with "Zwischenablage...".
    void ParentChildListeerstellen1Click();
    void Kontaktlisteerstellen1Click();
    void Linklisteerstellen1Click();
    QAction* ParentChildListeerstellen1 = nullptr;
    QAction* Kontaktlisteerstellen1 = nullptr;
    QAction* Linklisteerstellen1 = nullptr;
    class TChildlisteDlg* ChildlisteDlg = nullptr;     // made when first used
    class TKontaktListeDlg* KontaktListeDlg = nullptr; // made when first used
    class TLinkListeDlg* LinkListeDlg = nullptr;       // made when first used

    // The component editor (mainwindow_compeditor.cpp): a component of a sheet, or a library
    // entry, edited on a temporary sheet while the window shows the editor's menu and bar.
    void BuildComponentEditor();
    void TranslateComponentEditor();
    // Opens the editor for k; false when refused (the editor is open already).
    bool OpenComponentEditor(class TBauteil& k, bool library);
    bool ComponentEditorOpen() const;
    // "Speichern und Beenden".
    void SpeichernundBeenden1Click();
    // "Abbrechen", ESC and closing the window: asks 5036 when something changed; false when
    // the editor stays open.
    bool Abbrechen1Click();
    // TB_Kontakt: a new numbered contact, selected, to be moved into place.
    void KontaktClick();
    // Menus, panels, tabs and buttons as they were before the editor opened.
    void LeaveComponentEditorMode();
    QMenu* BauteilEditor1 = nullptr;
    QAction* SpeichernundBeenden1 = nullptr;
    QAction* Abbrechen1 = nullptr;
    QWidget* Panel_BTEditor = nullptr;
    QLabel* L_BTEditor = nullptr;
    class QPushButton* B_BTEditorOK = nullptr;
    class QPushButton* B_BTEditorCancel = nullptr;
    QTimer* BTEditorBlink = nullptr;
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
    void FormCreate();
    void BuildMenus();
    // The command table (mainwindow_commands.cpp): menus, tool bars and pop-up menus built from
    // it, their texts and states, and the keys the window takes.
    void BuildCommands();
    void TranslateCommands();
    void ApplyCommandStates(const TCommandStates& states);
    void CutClick();
    void CopyClick();
    void NewMagnetLine(bool vertical);
    void ShowParentChildClick();
    void ZoomClick(TKeyAction zoom);
    // The current sheet when a command may change it: not in the viewer, and not while a tool
    // is building an element (that element stays where the tool expects it).
    TEditor* CommandSheet() const;
    // A key pressed in this window, in the dispatch's order; true when the window took it.
    bool DispatchWindowKey(QObject* watched, QKeyEvent* key);
    bool MouseEventFilter(QObject* watched, QEvent* event);
    std::vector<TPlacedCommand> m_placed;
    void PlanPopupProperties();
    void FixDimensions(bool fix);
    QPoint m_planPopupPoint;
    void ConnectTransformHooks(TEditor& sheet);
    int m_rotierenQuarters = 0; // turns of TB_Rotieren's picture
    QIcon m_rotierenIcon;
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
    bool FormCloseQuery();
    void FormClose();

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
    // A figure of Pop_Spezialformen is chosen: asks for its parameters where it has any, then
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
    void PasteClick();
    void DuplicateClick(bool repeat);
    void ClipboardPictureClick();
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
