// SPDX-License-Identifier: GPL-3.0-or-later
// The document in the main window: menus with their captions, keys and states, the sheet commands
// through their dialogs, tabs, the pages panel, the status read-out, file dialogs and caption.
#include "app/gui/mainwindow.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "document/documentfile.h"
#include "document/gui/uservariablesdlg.h"
#include "document/gui/pagespanel.h"
#include "document/gui/sheetdialogs.h"
#include "document/gui/sheettabs.h"
#include "document/gui/textconstantsdlg.h"
#include "document/textconstants.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/outsideelementsdlg.h"
#include "editor/drawingsettings.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/selection.h"
#include "editor/viewplan.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "output/gui/pageselectdlg.h"
#include "output/gui/valueinputdlg.h"
#include "support/processes.h"

#include <QApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the main window tests; Start passes command-line arguments to the window and runs
// DeferredStartUp after show.
class SheetWindow : public AppTest {
protected:
    std::unique_ptr<TMainWindow> Start(const QStringList& args = {}) {
        auto form = std::make_unique<TMainWindow>(args);
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Sheet names in document order, joined by the tests to compare the whole list at once.
    static QStringList Names(const TDocument& doc) {
        QStringList names;
        for (int i = 0; i < doc.SheetCount(); ++i)
            names << doc.Sheet(i).SheetName;
        return names;
    }
    // Renames sheets from the front, stopping at the shorter of the two lists, then calls
    // SheetsChanged once for all of them.
    static void Name(TDocument& doc, const QStringList& names) {
        for (int i = 0; i < names.size() && i < doc.SheetCount(); ++i)
            doc.Sheet(i).SheetName = names[i];
        doc.SheetsChanged();
    }
    // One rectangle on the form layer is enough for the sheet to hold form-sheet content in the
    // tests below.
    static void AddFormElement(TSheet& sheet) {
        auto r = std::make_unique<TRectangle>(TRRect{100, 100, 400, 300});
        r->FormLayer = true;
        sheet.Elements.push_back(std::move(r));
    }
    // Runs the command line's dump command on a saved file and parses its standard output as a
    // JSON object; a non-zero exit code fails the test and prints the error output.
    static QJsonObject Dump(const QString& file) {
        const ProcessResult r = RunCli({"dump", file});
        EXPECT_EQ(r.code, 0) << r.Err().toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
};

TEST_F(SheetWindow, MenusInOrderWithCaptionsAndKeys) {
    auto form = Start();
    // Only visible menu-bar entries are collected and only the first seven compared, so entries
    // after them do not matter.
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible()) titles << a->text();
    EXPECT_EQ(titles.mid(0, 7).join('|'),
              "&Datei|Bearbeiten|B&latt|&Formblatt|&Funktionen|B&auteil|&Einstellungen");

    // Each item's caption with its & mnemonic and its shortcut; an empty QKeySequence means the
    // item has none.
    const struct {
        QAction* Item;
        const char* Caption;
        QKeySequence Key;
    } items[] = {
        {form->NewAction, "&Neu", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {form->OpenAction, "&Öffnen...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form->SaveAction, "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form->SaveAsAction, "Speichern &unter...", {}},
        {form->SaveAsTemplateAction, "Als Vorlage speichern...", {}},
        {form->ClipboardAction, "Zwischenablage...", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {form->FullScreenAction, "Vollbildansicht", QKeySequence(Qt::CTRL | Qt::Key_F11)},
        {form->NewSheetAction, "&Neues Blatt...", {}},
        {form->CopySheetAction, "Blatt kopieren...", {}},
        {form->DeleteSheetAction, "Blatt &löschen...", {}},
        {form->SortSheetsAction, "Sortieren...", {}},
        {form->LoadSheetAction, "Blatt la&den...", {}},
        {form->SaveSheetAction, "Blatt &speichern...", {}},
        {form->EditFormSheetAction, "&Formblatt-Ebene bearbeiten", {}},
        {form->LoadFormSheetAction, "Formblatt &laden...", {}},
        {form->SaveFormSheetAction, "Formblatt &speichern...", {}},
        {form->RemoveFormSheetAction, "Formblatt entfernen...", {}},
        {form->ZoomSheetAction, "Zoom Blatt", QKeySequence(Qt::Key_F5)},
        {form->ZoomElementsAction, "Zoom Elemente", QKeySequence(Qt::Key_F6)},
    };
    for (const auto& i : items) {
        EXPECT_EQ(i.Item->text(), i.Caption) << i.Caption;
        EXPECT_EQ(i.Item->shortcut(), i.Key) << i.Caption;
    }
    EXPECT_EQ(form->TemplateMenu->title(), "Vorlage");
    EXPECT_EQ(form->NewFromTemplateMenu->title(), "Neu von Vorlage");
    EXPECT_EQ(form->GotoSheetMenu->title(), "Gehe zu Blatt");
    // ExitAction must be the File menu's last item.
    EXPECT_EQ(form->FileMenu->actions().last(), form->ExitAction);
    EXPECT_EQ(form->findChild<QToolButton*>("GridButton")->toolTip(), "Raster");
    EXPECT_EQ(form->findChild<QToolButton*>("PagesButton")->toolTip(), "Blattliste");

    // "Gehe zu Blatt" lists the sheets with the current one checked.
    form->Document->CreateSheet(false);
    // The go-to entries are built when the Sheet menu's aboutToShow fires, here emitted by hand,
    // as "n: name" with a 1-based n; the sheet created last is current, hence its entry is
    // checked.
    Name(*form->Document, {"Eins", "Zwei"});
    Q_EMIT form->SheetMenu->aboutToShow();
    const QList<QAction*> go = form->GotoSheetMenu->actions();
    ASSERT_EQ(go.size(), 2);
    EXPECT_EQ(go[0]->text(), "1: Eins");
    EXPECT_TRUE(go[1]->isChecked());
    // Triggering an entry makes that sheet current.
    go[0]->trigger();
    EXPECT_EQ(form->Document->CurrentIndex(), 0);
    // Modified is cleared before close, as a modified document makes closing ask about saving.
    form->Document->Modified = false;
    form->close();
}

TEST_F(SheetWindow, FormSheetMenuFollowsTheSheet) {
    auto form = Start();
    // The menu's aboutToShow enables Save Form Sheet from the current sheet's form-layer elements,
    // so the signal is emitted again after adding one.
    Q_EMIT form->FormSheetMenu->aboutToShow();
    EXPECT_FALSE(form->SaveFormSheetAction->isEnabled()) << "no form-sheet elements";
    AddFormElement(*form->Document->CurrentSheet());
    Q_EMIT form->FormSheetMenu->aboutToShow();
    EXPECT_TRUE(form->SaveFormSheetAction->isEnabled());

    // Edit mode sets FormSheetEditing on the sheet and checks both the menu item and the toolbar
    // button; the sheet area shows its form-sheet bar, whose finish button ends the mode and hides
    // the bar.
    form->EditFormSheetAction->trigger();
    EXPECT_TRUE(form->Document->CurrentSheet()->FormSheetEditing);
    EXPECT_TRUE(form->EditFormSheetAction->isChecked());
    EXPECT_TRUE(form->FormSheetButton->isChecked());
    EXPECT_TRUE(form->SheetArea->FormSheetBar->isVisible());
    form->SheetArea->FinishFormSheetButton->click();
    EXPECT_FALSE(form->Document->CurrentSheet()->FormSheetEditing);
    EXPECT_FALSE(form->SheetArea->FormSheetBar->isVisible());

    // Saved, then loaded into both sheets of a two-sheet document through the page selection.
    const QString sbk = Scratch() + "rahmen";
    // The file-dialog hook answers without a dialog: for saving it returns the name without
    // extension and ".sbk" is expected to be appended; for loading it returns the full name.
    form->FileDialogHook = [&](bool save, const QString& filter, const QString&, const QString&) {
        EXPECT_TRUE(filter.contains("*.sbk"));
        return save ? sbk : sbk + ".sbk";
    };
    form->SaveFormSheetAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(sbk + ".sbk")) << "the extension is added";
    // A second sheet, so the page selection offers two entries.
    form->Document->CreateSheet(false);
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TPageSelectDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Formblatt laden");
        dlg.SelectAllButton->click();
        // The status text starts with a space and counts selected pages over all pages.
        EXPECT_EQ(dlg.StatusLabel->text(), " Ausgewählt: 2 / 2");
        dlg.accept();
    };
    form->LoadFormSheetAction->trigger();
    EXPECT_TRUE(form->Document->Sheet(0).HasFormSheet());
    EXPECT_TRUE(form->Document->Sheet(1).HasFormSheet());
    // The first sheet held one form rectangle before loading and still has one element afterwards,
    // so loading replaces its form sheet instead of adding to it.
    EXPECT_EQ(form->Document->Sheet(0).Elements.size(), 1u) << "the old form sheet is replaced";

    // Removal asks which sheets and whether.
    form->DialogHook = [](QDialog& d) {
        // Only the second row is selected; the queued Yes confirms the removal, and the first
        // sheet keeps its form sheet.
        auto& dlg = dynamic_cast<TPageSelectDlg&>(d);
        dlg.PageList->item(1)->setSelected(true);
        dlg.accept();
    };
    Prompt.Answer(TPromptResult::Yes);
    form->RemoveFormSheetAction->trigger();
    EXPECT_TRUE(form->Document->Sheet(0).HasFormSheet());
    EXPECT_FALSE(form->Document->Sheet(1).HasFormSheet());
    form->Document->Modified = false;
    form->close();
}

TEST_F(SheetWindow, SheetCommandsChangeTheDocumentAndTheSavedFile) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    Name(doc, {"A", "B", "C"});

    // "Neues Blatt..." as the first sheet.
    form->DialogHook = [](QDialog& d) {
        // For a new sheet the count group is hidden and the sheet number stays disabled while no
        // before/after position is chosen; FirstSheetRadio inserts at the front and makes the new
        // sheet current.
        auto& dlg = dynamic_cast<TInsertSheetDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Blatt einfügen");
        EXPECT_FALSE(dlg.CountGroup->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.SheetNumberSpin->isEnabled());
        dlg.FirstSheetRadio->click();
        dlg.accept();
    };
    form->NewSheetAction->trigger();
    EXPECT_EQ(Names(doc).join(','), "Neues Blatt,A,B,C");
    EXPECT_EQ(doc.CurrentIndex(), 0);
    EXPECT_TRUE(doc.Modified);

    // Three copies of "B" before sheet 2.
    doc.ShowSheet(2);
    // With "Neues Blatt,A,B,C" the current sheet 2 is "B", shown as 3 because the spin is 1-based;
    // before sheet 2 puts the three copies at indexes 1 to 3.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TInsertSheetDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Blatt kopieren");
        EXPECT_TRUE(dlg.CountGroup->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.SheetNumberSpin->value(), 3) << "starts at the current sheet";
        dlg.BeforeRadio->click();
        EXPECT_TRUE(dlg.SheetNumberSpin->isEnabled());
        dlg.SheetNumberSpin->setValue(2);
        dlg.CountSpin->setValue(3);
        dlg.accept();
    };
    form->CopySheetAction->trigger();
    EXPECT_EQ(Names(doc).join(','), "Neues Blatt,Kopie von B,Kopie von B,Kopie von B,A,B,C");

    // Cancel changes nothing.
    form->DialogHook = [](QDialog& d) { d.reject(); };
    // Rejecting the dialog leaves all seven sheets.
    form->CopySheetAction->trigger();
    EXPECT_EQ(doc.SheetCount(), 7);

    // Sorting: the current sheet ("Kopie von B", the last copy) moves to the end.
    const TSheet* moved = doc.CurrentSheet();
    // A step of 10 is more than the list allows but still moves the current copy to the end; a
    // further step of 1 is refused.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TSortSheetsDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Blätter sortieren");
        EXPECT_TRUE(dlg.MoveSelection(10));
        EXPECT_FALSE(dlg.MoveSelection(1)) << "stops at the end";
        dlg.accept();
    };
    form->SortSheetsAction->trigger();
    EXPECT_EQ(doc.Sheet(6).SheetName, "Kopie von B");
    // The same sheet object stays current after sorting, now at index 6.
    EXPECT_EQ(doc.CurrentSheet(), moved);
    EXPECT_EQ(doc.CurrentIndex(), 6);

    // Deleting asks first.
    doc.ShowSheet(0);
    // The Yes answer is queued before the trigger; the question names the sheet in quotes.
    Prompt.Answer(TPromptResult::Yes);
    form->DeleteSheetAction->trigger();
    EXPECT_EQ(Prompt.History().back().Request.Text, "Blatt löschen \"Neues Blatt\" ?");
    EXPECT_EQ(Names(doc).join(','), "Kopie von B,Kopie von B,A,B,C,Kopie von B");

    // The tabs show the list in its order.
    const TSheetTabs* tabs = form->TabStrip->Tabs;
    // Each tab shows the document's TabText for its index, and the strip's current tab follows the
    // current sheet.
    ASSERT_EQ(tabs->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs->Tab(i).Text, doc.TabText(i));
    EXPECT_EQ(tabs->Current(), doc.CurrentIndex());

    // Saved through the dialog: the file holds the same order, the caption names the file.
    const QString file = Scratch() + "plan.kav8";
    // The document has no file yet, so Save goes through the save dialog; afterwards the caption
    // carries the path and Modified is cleared.
    form->FileDialogHook = [&](bool save, const QString&, const QString&, const QString&) {
        EXPECT_TRUE(save);
        return file;
    };
    form->SaveAction->trigger();
    EXPECT_EQ(form->windowTitle(), "Kavro 8.0 - [" + file + "]");
    EXPECT_FALSE(doc.Modified);
    // The dump's "sheets" array holds each sheet's SheetName in saved order.
    const QJsonArray sheets = Dump(file).value("sheets").toArray();
    QStringList saved;
    for (const QJsonValue& s : sheets)
        saved << s.toObject().value("SheetName").toString();
    EXPECT_EQ(saved, Names(doc));
    form->close();
}

TEST_F(SheetWindow, SettingsMenuEditsTextConstantsAndUserVariables) {
    // The global text-constant list is kept here, emptied for the test and restored at the end.
    const QStringList constantsBefore = TextConstants();
    TextConstants().clear();
    auto form = Start();
    TDocument& doc = *form->Document;
    const QList<QAction*> items = form->SettingsMenu->actions();
    ASSERT_TRUE(items.contains(form->TextConstantsAction));
    ASSERT_TRUE(items.contains(form->UserVariablesAction));
    // Order in the Settings menu: general settings, then text constants, then user variables.
    EXPECT_LT(items.indexOf(form->GeneralSettingsAction), items.indexOf(form->TextConstantsAction));
    EXPECT_LT(items.indexOf(form->TextConstantsAction), items.indexOf(form->UserVariablesAction));
    EXPECT_EQ(form->TextConstantsAction->text(), "Textkonstanten...");
    EXPECT_EQ(form->UserVariablesAction->text(), "Anwender-Variablen...");

    // Text constants: OK writes the sorted list without empty rows to the data folder's file.
    const QString constantsFile = Data() + "USERTEXT.DAT";
    // Installs a hook that fills the dialog's rows and presses OK or Cancel, then triggers the
    // menu item; the hook is called with the dialog the item opens.
    auto editConstants = [&](const QList<QStringList>& rows, bool ok) {
        form->DialogHook = [rows, ok](QDialog& d) {
            auto& dlg = dynamic_cast<TTextConstantsDlg&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Textkonstanten");
            dlg.SetRows(rows);
            (ok ? dlg.OkButton : dlg.CancelButton)->click();
        };
        form->TextConstantsAction->trigger();
    };
    // Traced: the empty row is dropped and the other two are written sorted, "Erste Zeile" before
    // "zweite Zeile", to USERTEXT.DAT in the data folder.
    editConstants({{"zweite Zeile"}, {""}, {"Erste Zeile"}}, true);
    EXPECT_EQ(DecodeTextFileLines(ReadBytes(constantsFile)),
              (QStringList{"Erste Zeile", "zweite Zeile"}));
    const QByteArray written = ReadBytes(constantsFile);
    // After Cancel the file's bytes and the in-memory list are unchanged.
    editConstants({{"verworfen"}}, false);
    EXPECT_EQ(ReadBytes(constantsFile), written) << "cancel writes nothing";
    EXPECT_EQ(TextConstants(), (QStringList{"Erste Zeile", "zweite Zeile"}));

    // User variables: OK changes the document's list and what its texts show; cancel does not.
    auto text = std::make_unique<TText>();
    // A text whose source holds the placeholder <Kunde>, to see the variables reach what texts
    // show.
    TText& label = *text;
    doc.CurrentSheet()->Elements.push_back(std::move(text));
    label.SetSourceText("Kunde: <Kunde>");
    doc.Modified = false;
    auto editVariables = [&](const QList<QStringList>& rows, bool ok) {
        form->DialogHook = [rows, ok](QDialog& d) {
            auto& dlg = dynamic_cast<TUserVariablesDlg&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Anwender-Variablen");
            dlg.SetRows(rows);
            (ok ? dlg.OkButton : dlg.CancelButton)->click();
        };
        form->UserVariablesAction->trigger();
    };
    // " Ort " is stored trimmed as "Ort"; OK marks the document modified and the text shows ACME
    // in place of the placeholder.
    editVariables({{"Kunde", "ACME"}, {" Ort ", "Bonn"}}, true);
    EXPECT_EQ(doc.UserVariables, (TUserVariables{{"Kunde", "ACME"}, {"Ort", "Bonn"}}));
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(label.ShownText, "Kunde: ACME");
    // Cancel leaves both variables and the shown text as they were.
    editVariables({{"Kunde", "Andere"}}, false);
    EXPECT_EQ(doc.UserVariables.size(), 2);
    EXPECT_EQ(label.ShownText, "Kunde: ACME");

    // The saved file holds the variables.
    const QString file = Scratch() + "variablen.kav8";
    form->FileDialogHook = [&](bool, const QString&, const QString&, const QString&) {
        return file;
    };
    form->SaveAction->trigger();
    // The dump lists the variables in their order, each with Name and Value.
    const QJsonArray vars = Dump(file).value("UserVariables").toArray();
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].toObject().value("Name").toString(), "Kunde");
    EXPECT_EQ(vars[0].toObject().value("Value").toString(), "ACME");
    EXPECT_EQ(vars[1].toObject().value("Name").toString(), "Ort");
    form->close();
    TextConstants() = constantsBefore;
}

TEST_F(SheetWindow, SheetFilesThroughTheirDialogs) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    Name(doc, {"A", "B", "C"});
    doc.ShowSheet(1);
    const QString blt = Scratch() + "einzeln";
    // The .blt filter is checked in both directions; saving without extension expects ".blt" to be
    // appended.
    form->FileDialogHook = [&](bool save, const QString& filter, const QString&, const QString&) {
        EXPECT_TRUE(filter.contains("*.blt"));
        return save ? blt : blt + ".blt";
    };
    // The current sheet "B" is saved to its own file.
    form->SaveSheetAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(blt + ".blt"));
    // Loaded after sheet 1: it becomes the second sheet.
    form->DialogHook = [](QDialog& d) {
        // After sheet 1, counted from 1, puts the loaded copy of B at index 1, and it becomes
        // current.
        auto& dlg = dynamic_cast<TInsertSheetDlg&>(d);
        dlg.AfterRadio->click();
        dlg.SheetNumberSpin->setValue(1);
        dlg.accept();
    };
    form->LoadSheetAction->trigger();
    EXPECT_EQ(Names(doc).join(','), "A,B,B,C");
    EXPECT_EQ(doc.CurrentIndex(), 1);
    doc.Modified = false;
    form->close();
}

TEST_F(SheetWindow, TabsClickAndDrag) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    Name(doc, {"A", "B", "C"});
    doc.ShowSheet(0);
    doc.Modified = false;
    form->PropertiesButton->setChecked(false); // the tabs need the room of the docked panel
    TSheetTabs* tabs = form->TabStrip->Tabs;
    // processEvents lets the layout settle so TabRect gives the tabs' final places.
    QApplication::processEvents();
    const QPoint onC = tabs->TabRect(2).center();
    // A click shows sheet C without marking the document modified.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, onC);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_FALSE(doc.Modified) << "showing a sheet is no change";

    // Drag "A" onto "C": the red bar shows on the right of C, the sheet moves there.
    const QPoint onA = tabs->TabRect(0).center();
    // Sends mouse events straight to the tab strip; the reported button is always Left, and
    // buttons is what stays held, NoButton for the release.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(tabs->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(tabs, &e);
    };
    send(QEvent::MouseButtonPress, onA, Qt::LeftButton);
    EXPECT_EQ(doc.CurrentIndex(), 0) << "the pressed tab is shown";
    send(QEvent::MouseMove, onA + QPoint(10, 0), Qt::LeftButton);
    EXPECT_EQ(tabs->DropTarget(), -1) << "below the drag threshold";
    // C's rectangle is taken again after the press has made A current.
    const QPoint onCNow = tabs->TabRect(2).center();
    send(QEvent::MouseMove, onCNow, Qt::LeftButton);
    EXPECT_EQ(tabs->DropTarget(), 2);
    EXPECT_TRUE(tabs->DropOnRight());
    // Release drops A to the right of C, turning "A,B,C" into "B,C,A"; A stays current at its new
    // index 2 and the move marks the document modified.
    send(QEvent::MouseButtonRelease, onCNow, Qt::NoButton);
    EXPECT_EQ(Names(doc).join(','), "B,C,A");
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_EQ(tabs->Current(), 2);
    doc.Modified = false;
    form->close();
}

TEST_F(SheetWindow, ButtonsAndKeysBesideTheTabs) {
    auto form = Start();
    TDocument& doc = *form->Document;
    Name(doc, {"A"});
    // "+": an empty sheet appended, or a copy of any sheet.
    Q_EMIT form->NewSheetMenu->aboutToShow();
    // The "+" menu is built on aboutToShow: an empty sheet appended at the end, and a submenu with
    // a copy of each sheet.
    QList<QAction*> items = form->NewSheetMenu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Leeres Blatt");
    EXPECT_EQ(items[1]->text(), "Kopie von");
    items[0]->trigger();
    EXPECT_EQ(Names(doc).join(','), "A,Neues Blatt");
    Q_EMIT form->NewSheetMenu->aboutToShow();
    // The menu is built afresh, so the submenu now lists both sheets; copying the first appends
    // "Kopie von A" and makes it current.
    QMenu* copies = form->NewSheetMenu->actions()[1]->menu();
    ASSERT_TRUE(copies);
    ASSERT_EQ(copies->actions().size(), 2);
    copies->actions()[0]->trigger();
    EXPECT_EQ(Names(doc).join(','), "A,Neues Blatt,Kopie von A");
    EXPECT_EQ(doc.CurrentIndex(), 2);

    // The go-to button lists the sheets; CTRL+TAB and CTRL+arrows walk through them.
    Q_EMIT form->GotoPageMenu->aboutToShow();
    // One go-to entry per sheet; the first shows sheet 0.
    ASSERT_EQ(form->GotoPageMenu->actions().size(), 3);
    form->GotoPageMenu->actions()[0]->trigger();
    EXPECT_EQ(doc.CurrentIndex(), 0);
    TSheetView* view = form->SheetView;
    // CTRL+TAB and CTRL+RIGHT go to the next sheet without wrapping past the last; CTRL+LEFT goes
    // back one.
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentIndex(), 1);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentIndex(), 2) << "the last sheet stays";
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentIndex(), 1);

    // A right click on a tab offers the sheet commands.
    TSheetTabs* tabs = form->TabStrip->Tabs;
    // A right press on a tab opens TabMenu, whose captions are compared in order; the menu is
    // hidden again before closing.
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->TabRect(0).center());
    EXPECT_TRUE(form->TabMenu->isVisible());
    QStringList captions;
    for (QAction* a : form->TabMenu->actions())
        captions << a->text();
    EXPECT_EQ(captions.join('|'),
              "Eigenschaften...|Neues Blatt...|Blatt kopieren...|Blatt löschen...|Sortieren...");
    form->TabMenu->hide();
    doc.Modified = false;
    form->close();
}

// Tool hotkeys choose the palette's tools on the sheet; ESC returns to the selection tool, and a
// held SPACE lends the zoom tool until it is released.
TEST_F(SheetWindow, ToolKeysEscapeAndSpace) {
    auto form = Start();
    TSheetView* view = form->SheetView;
    TEditor* sheet = form->CurrentEditor();
    ASSERT_TRUE(sheet);
    // Each case pairs a key with the tool mode it sets and the palette button that must be
    // checked; ESC after each one returns to Select.
    struct Case {
        Qt::Key key;
        TToolMode mode;
        const char* button;
    } cases[] = {
        {Qt::Key_L, TToolMode::Line, "LineToolButton"},
        {Qt::Key_R, TToolMode::Rectangle, "RectangleToolButton"},
        {Qt::Key_K, TToolMode::Ellipse, "EllipseToolButton"},
        {Qt::Key_Z, TToolMode::Zoom, "ZoomToolButton"},
        {Qt::Key_T, TToolMode::Text, "TextToolButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::keyClick(view, c.key);
        EXPECT_EQ(sheet->Mode, c.mode);
        EXPECT_TRUE(form->findChild<QToolButton*>(c.button)->isChecked());
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(sheet->Mode, TToolMode::Select);
        EXPECT_TRUE(form->SelectToolButton->isChecked());
    }
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(sheet->Mode, TToolMode::Select) << "no tool with CTRL";

    QTest::keyClick(view, Qt::Key_L);
    QTest::keyPress(view, Qt::Key_Space);
    EXPECT_EQ(sheet->Mode, TToolMode::Zoom);
    EXPECT_TRUE(form->findChild<QToolButton*>("ZoomToolButton")->isChecked());
    QTest::keyRelease(view, Qt::Key_Space);
    EXPECT_EQ(sheet->Mode, TToolMode::Line);
    EXPECT_TRUE(form->findChild<QToolButton*>("LineToolButton")->isChecked());
    form->close();
}

// The corner triangle of the rectangle, ellipse and dimension buttons opens their options;
// a click elsewhere on the button only chooses the tool.
TEST_F(SheetWindow, ToolOptionMenusFromTheButtonCorner) {
    auto form = Start();
    // The tool settings and the dimension kind are kept here, since the menu items change them,
    // and put back after the cases.
    const bool rect = Settings().Tools.RectFromCentre, circle = Settings().Tools.CircleFromCentre;
    const int kind = g_DrawingSettings.DimensionKind;
    // Each case names the tool button, its options menu, the item to trigger and a check that the
    // item took effect, in Settings().Tools and g_DrawingSettings where both hold the option.
    struct Case {
        const char* button;
        const char* menu;
        int item;
        std::function<bool()> took;
    } cases[] = {
        {"RectangleToolButton", "RectangleOptionsMenu", 0,
         [] { return Settings().Tools.RectFromCentre && g_DrawingSettings.RectFromCentre; }},
        {"EllipseToolButton", "EllipseOptionsMenu", 1,
         [] { return !Settings().Tools.CircleFromCentre && !g_DrawingSettings.CircleFromCentre; }},
        {"DimensionToolButton", "DimensionOptionsMenu", 2, [] { return g_DrawingSettings.DimensionKind == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* b = form->findChild<QToolButton*>(c.button);
        auto* menu = form->findChild<QMenu*>(c.menu);
        ASSERT_TRUE(b && menu);
        // A click at a third of the button's width and height lies away from the corner and must
        // not open the menu; a click 2 pixels inside the bottom-right corner must.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 3));
        EXPECT_FALSE(menu->isVisible());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 2, b->height() - 2));
        ASSERT_TRUE(menu->isVisible());
        EXPECT_FALSE(menu->actions()[c.item]->text().isEmpty());
        menu->actions()[c.item]->trigger();
        menu->hide();
        EXPECT_TRUE(c.took());
    }
    // The kept values are restored and ShareToolSettings is called with them, since the items
    // changed both Settings().Tools and g_DrawingSettings.
    Settings().Tools.RectFromCentre = rect;
    Settings().Tools.CircleFromCentre = circle;
    ShareToolSettings(Settings().Tools);
    g_DrawingSettings.DimensionKind = kind;
    form->close();
}

// The key hints show which modifier is held (green) and which one's snap is off (grey).
TEST_F(SheetWindow, KeyHintsFollowTheModifiersAndTheSnaps) {
    auto form = Start();
    const bool connectionSnap = Settings().Tools.ConnectionSnap;
    // Connection snap is off for this test and restored at the end; the key hints are raised with
    // {1, 1, 1} before any key is pressed.
    Settings().Tools.ConnectionSnap = false;
    form->CurrentEditor()->RaiseKeyHints(TKeyHints{1, 1, 1});
    const QColor green(0x00, 0xFF, 0x00), grey(0xC0, 0xC0, 0xC0);
    // While CTRL is held its label is green and its hint bold; the ALT label is grey because
    // connection snap is off, and SHIFT, not held, is not green.
    QTest::keyPress(form->SheetView, Qt::Key_Control);
    EXPECT_EQ(form->CtrlKeyLabel->palette().color(QPalette::Window), green);
    EXPECT_TRUE(form->CtrlHintLabel->font().bold());
    EXPECT_EQ(form->AltKeyLabel->palette().color(QPalette::Window), grey) << "connection snap off";
    EXPECT_NE(form->ShiftKeyLabel->palette().color(QPalette::Window), green);
    QTest::keyRelease(form->SheetView, Qt::Key_Control);
    // Releasing CTRL takes the green and the bold away again.
    EXPECT_NE(form->CtrlKeyLabel->palette().color(QPalette::Window), green);
    EXPECT_FALSE(form->CtrlHintLabel->font().bold());
    Settings().Tools.ConnectionSnap = connectionSnap;
    form->close();
}

TEST_F(SheetWindow, PagesPanelReplacesTheTabs) {
    auto form = Start();
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    Name(doc, {"A", "B", "C"});
    doc.Sheet(1).SheetDescription = "Zweites";
    doc.Modified = false;
    // Showing the pages panel hides the tab strip.
    form->PagesButton->click();
    EXPECT_TRUE(form->PagesDock->isVisible());
    EXPECT_FALSE(form->TabStrip->isVisible());
    QTableWidget* grid = form->PagesContent->PagesTable;
    // One row per sheet: column 0 holds the 1-based number, column 1 the name with the description
    // as tooltip; row 2 is current because the sheet created last is current.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), "2");
    EXPECT_EQ(grid->item(1, 1)->text(), "B");
    EXPECT_EQ(grid->item(1, 1)->toolTip(), "Zweites");
    EXPECT_EQ(grid->currentRow(), 2);

    // Choosing a row shows that sheet and, unlike a tab click, marks the document modified.
    grid->setCurrentCell(0, 1);
    EXPECT_EQ(doc.CurrentIndex(), 0);
    EXPECT_TRUE(doc.Modified) << "every action of the panel counts as a change";

    // A new sheet after the selected row, and a copy of it placed last.
    form->PagesContent->PagesNewHereAction->trigger();
    EXPECT_EQ(Names(doc).join(','), "A,Neues Blatt,B,C");
    form->PagesContent->PagesCopyLastAction->trigger();
    EXPECT_EQ(Names(doc).join(','), "A,Neues Blatt,B,C,Kopie von Neues Blatt");
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->currentRow(), doc.CurrentIndex());

    // Free window and back.
    form->findChild<QToolButton*>("PagesFloatButton")->click();
    EXPECT_FALSE(form->PagesDock->isVisible());
    EXPECT_TRUE(form->PagesFree->isVisible());
    EXPECT_EQ(form->PagesContent->window(), form->PagesFree);
    form->PagesFree->close();
    EXPECT_EQ(form->PagesContent->window(), form.get());
    // Two clicks on the pages button end with the dock hidden and the tab strip shown again.
    form->PagesButton->click();
    form->PagesButton->click();
    EXPECT_FALSE(form->PagesDock->isVisible());
    EXPECT_TRUE(form->TabStrip->isVisible());
    doc.Modified = false;
    form->close();
}

TEST_F(SheetWindow, StatusBarGridAndZoomDialogs) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    // At the start the zoom label matches ZoomLabelText for the editor's zoom, the grid reads 1 mm
    // and the scale 1:1.
    EXPECT_EQ(form->ZoomFactorLabel->text(), ZoomLabelText(sheet.Zoom));
    EXPECT_EQ(form->GridLabel->text(), "Raster: 1 mm");
    EXPECT_EQ(form->ScaleLabel->text(), "1:1");

    // The pointer over the sheet: X and Y, and the markers of both rulers.
    TSheetView* view = form->SheetView;
    // A move over the viewport makes the X and Y labels show what StatusAt gives for that point;
    // the delta captions stay hidden without a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 40),
                     view->viewport()->mapToGlobal(QPointF(50, 40)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    const TStatusTexts t = sheet.StatusAt(QPoint(50, 40));
    EXPECT_EQ(form->CursorXLabel->text(), t.X);
    EXPECT_EQ(form->CursorYLabel->text(), t.Y);
    EXPECT_FALSE(form->DeltaXCaptionLabel->isVisible());

    // The grid menu at scale 2, then "..." with 2,5 mm.
    sheet.Scale = 2;
    // At scale 2 the menu checks "2 mm" while the dialog behind "..." starts at 1. Traced:
    // entering 2,5 sets GridSize to 25 and the label to 2,5 × 2 = 5 mm.
    Q_EMIT form->GridMenu->aboutToShow();
    QStringList captions;
    for (QAction* a : form->GridMenu->actions())
        captions << a->text();
    EXPECT_EQ(captions.join('|'), "0,2 mm|0,4 mm|1 mm|2 mm|4 mm|5 mm|10 mm|20 mm|...");
    EXPECT_TRUE(form->GridMenu->actions()[3]->isChecked());
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TValueInputDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Raster...");
        EXPECT_EQ(dlg.ValueEdit->text(), "1");
        dlg.ValueEdit->setText("2,5");
        dlg.OkButton->click();
    };
    form->GridMenu->actions().last()->trigger();
    EXPECT_EQ(sheet.GridSize, 25);
    EXPECT_EQ(form->GridLabel->text(), "Raster: 5 mm");

    // The zoom dialog behind the zoom label: out of range first, then 3,33.
    form->DialogHook = [](QDialog& d) {
        auto& dlg = dynamic_cast<TValueInputDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Zoomfaktor:");
        dlg.ValueEdit->setText("200");
        dlg.OkButton->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.ValueEdit->setText("3,33");
        dlg.OkButton->click();
    };
    // Prompt.Clear leaves only this dialog's messages in the history: the OK with 200 is refused
    // with the range message and the dialog stays open, and the OK with 3,33 is taken and shown in
    // the zoom label.
    Prompt.Clear();
    QTest::mouseClick(form->ZoomFactorLabel, Qt::LeftButton);
    EXPECT_FLOAT_EQ(sheet.Zoom, 1.0f);
    ASSERT_EQ(Prompt.History().size(), 1);
    EXPECT_EQ(Prompt.History()[0].Request.Text,
              "Der Wert muss zwischen folgenden Grenzen liegen: 0,17 ... 99,9");
    EXPECT_EQ(form->ZoomFactorLabel->text(), "Zoom:  3,33");
    form->close();
}

TEST_F(SheetWindow, OpenAsksFirstAndShowsTheFile) {
    // A two-sheet file is saved first by a separate document in its own scope.
    const QString file = Scratch() + "zwei.kav8";
    {
        TDocument doc;
        doc.CreateSheet(false).SheetName = "Eins";
        doc.CreateSheet(false).SheetName = "Zwei";
        doc.Sheet(0).Zoom = 0.5f;
        ASSERT_TRUE(SaveDocumentFile(doc, file, FileKind::Document));
    }
    auto form = Start();
    // A modified document makes Open ask about saving before any file dialog.
    form->Document->Modified = true;
    bool dialogShown = false;
    form->FileDialogHook = [&](bool save, const QString& filter, const QString&, const QString&) {
        EXPECT_FALSE(save);
        EXPECT_TRUE(filter.contains("*.kav8"));
        dialogShown = true;
        return file;
    };
    // Cancel at the question: no dialog, nothing opened.
    Prompt.Answer(TPromptResult::Cancel);
    // Cancel at the question stops before the file dialog; No goes on without saving, shows the
    // dialog and opens the file, with one question per trigger.
    form->OpenAction->trigger();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Prompt.History().back().Request.Text, "Änderungen speichern?");
    Prompt.Answer(TPromptResult::No);
    form->OpenAction->trigger();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(Prompt.History().size(), 2) << "asked once";
    ASSERT_EQ(form->Document->SheetCount(), 2);
    // Tab texts carry two spaces on each side of the name; the sheet area shows the opened
    // document's current sheet.
    EXPECT_EQ(form->TabStrip->Tabs->Tab(1).Text, "  Zwei  ");
    EXPECT_EQ(form->SheetArea->Sheet(), form->Document->CurrentSheet());
    EXPECT_EQ(form->windowTitle(), "Kavro 8.0 - [" + file + "]");
    // The recent-files entry opens it again.
    bool listed = false;
    // The recent-files item for the file holds its path in the action's data.
    for (QAction* a : form->FileMenu->actions())
        listed |= a->data().toString() == file;
    EXPECT_TRUE(listed);
    form->close();
}

TEST_F(SheetWindow, ViewerShowsWithoutEditing) {
    // Viewer configuration with a settings file that sets Sprache to 0; the window is built
    // directly here instead of through Start.
    SetViewerConfiguration(true);
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    TMainWindow form;
    form.show();
    form.DeferredStartUp();
    // The editing menus, New, Save and the new-sheet button are hidden, Open stays, and the
    // caption ends in "Viewer".
    EXPECT_FALSE(form.SheetMenu->menuAction()->isVisible());
    EXPECT_FALSE(form.FormSheetMenu->menuAction()->isVisible());
    EXPECT_FALSE(form.NewAction->isVisible());
    EXPECT_FALSE(form.SaveAction->isVisible());
    EXPECT_TRUE(form.OpenAction->isVisible());
    EXPECT_FALSE(form.TabStrip->NewSheetButton->isVisible());
    EXPECT_EQ(form.windowTitle(), "Kavro 8.0 - Viewer");
    ASSERT_TRUE(form.Document->CurrentSheet());
    EXPECT_EQ(form.CurrentEditor()->Mode, TToolMode::Zoom) << "the zoom tool";
    // Tool keys and ESC all leave the viewer on the zoom tool.
    for (Qt::Key key : {Qt::Key_L, Qt::Key_R, Qt::Key_T, Qt::Key_P, Qt::Key_Escape}) {
        QTest::keyClick(form.SheetView, key);
        EXPECT_EQ(form.CurrentEditor()->Mode, TToolMode::Zoom) << "no drawing tool in the viewer";
    }
    EXPECT_EQ(form.SheetArea->Sheet(), form.Document->CurrentSheet());
    form.close();
}

} // namespace

namespace {

// The node menu takes the release of the right button; the sheet hears of it all the same and
// does not go on swallowing keys.
TEST_F(SheetWindow, TheNodeMenuLeavesNoButtonHeld) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    // Elements takes ownership of the raw pointer through TElementPtr.
    auto* l = new TPolyLine;
    l->Points = {{500, 500}, {900, 500}, {900, 900}};
    sheet.Elements.emplace_back(TElementPtr(l));
    sheet.Selection().SetSelected(*l, true);
    sheet.Selection().ShowAllHandles();
    // A right press on node handle 1 of the selected three-point line opens NodeMenu while the
    // editor still counts the button as held; hiding the menu clears that state.
    const QPoint at = sheet.WorldToClientPoint(sheet.Selection().NodeHandles().HandlePoint(1));
    sheet.MouseDown(at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    ASSERT_TRUE(form->NodeMenu->isVisible());
    EXPECT_TRUE(sheet.MouseButtonHeld());
    form->NodeMenu->hide();
    EXPECT_FALSE(sheet.MouseButtonHeld());
    form->Document->Modified = false;
    form->close();
}

// Right click on a node of the one selected line or polygon: the node menu opens with the items
// that node allows, and each item changes the sheet.
TEST_F(SheetWindow, NodeMenuOffersAndRunsTheNodeCommands) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    QMenu* menu = form->findChild<QMenu*>("NodeMenu");
    ASSERT_EQ(menu, form->NodeMenu);
    QAction* remove = form->DeleteNodeAction;
    QAction* split = form->SplitLineAction;
    QAction* join = form->JoinLinesAction;
    EXPECT_EQ(remove->text(), "Knoten entfernen");
    EXPECT_EQ(form->NodeToGridAction->text(), "Knoten am Raster ausrichten");
    EXPECT_EQ(form->AllNodesToGridAction->text(), "Alle Knoten am Raster ausrichten");
    EXPECT_EQ(split->text(), "Linie auftrennen");
    EXPECT_EQ(join->text(), "Linien verbinden");

    // Each case sets up one element, right-clicks the given node, checks which items are enabled
    // or visible, then triggers the case's item.
    struct Case {
        const char* name;
        bool polygon;
        int node;
        bool other; // a second line starts where the first one ends
        QAction* item;
        bool removeOn, lineItems, splitOn, joinOn;
        int elements, points; // afterwards: elements on the sheet, points of the first
    } cases[] = {
        {"remove an inner node", false, 1, false, remove, true, true, true, false, 1, 2},
        {"split at an inner node", false, 1, false, split, true, true, true, false, 2, 2},
        {"join at the last node", false, 2, true, join, true, true, false, true, 1, 5},
        {"join without a match", false, 0, false, join, true, true, false, true, 1, 3},
        {"remove on a polygon", true, 3, false, remove, true, false, false, false, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is cleared and the sheet emptied before each case.
        sheet.Selection().DeselectAll(false);
        sheet.Elements.clear();
        TElement* e;
        if (c.polygon) {
            e = new TPolygon(TRPointArray{{500, 500}, {900, 500}, {900, 900}, {500, 900}});
        } else {
            auto* l = new TPolyLine;
            l->Points = {{500, 500}, {900, 500}, {900, 900}};
            e = l;
        }
        sheet.Elements.emplace_back(TElementPtr(e));
        if (c.other) {
            auto other = std::make_unique<TPolyLine>();
            other->Points = {{900, 900}, {1300, 900}};
            sheet.Elements.push_back(std::move(other));
        }
        sheet.Selection().SetSelected(*e, true);
        sheet.Selection().ShowAllHandles();
        // The prompt count before the click, to see whether the node command showed a message.
        const int shownBefore = int(Prompt.History().size());
        form->Document->Modified = false;

        const QPoint at =
            sheet.WorldToClientPoint(sheet.Selection().NodeHandles().HandlePoint(c.node));
        // Down and up with the right button at the handle's client point open the menu.
        sheet.MouseDown(at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        sheet.MouseUp(at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        ASSERT_TRUE(menu->isVisible());
        // Split and join show only for a line; split is enabled at an inner node and join at an
        // end node.
        EXPECT_EQ(remove->isEnabled(), c.removeOn);
        EXPECT_TRUE(form->NodeToGridAction->isEnabled());
        EXPECT_EQ(split->isVisible(), c.lineItems);
        EXPECT_EQ(join->isVisible(), c.lineItems);
        if (c.lineItems) {
            EXPECT_EQ(split->isEnabled(), c.splitOn);
            EXPECT_EQ(join->isEnabled(), c.joinOn);
        }
        c.item->trigger();
        menu->hide();

        ASSERT_EQ(int(sheet.Elements.size()), c.elements);
        const TElement& first = *sheet.Elements[0];
        EXPECT_EQ(c.polygon ? dynamic_cast<const TPolygon&>(first).Points.size()
                            : dynamic_cast<const TPolyLine&>(first).Points.size(),
                  size_t(c.points));
        // Only the unmatched join leaves a single unchanged three-point line; every other case
        // changes the sheet without a message, while that one shows the message and leaves
        // Modified false.
        const bool found = c.elements != 1 || c.points != 3 || c.polygon;
        EXPECT_EQ(form->Document->Modified, found);
        if (found) {
            EXPECT_EQ(Prompt.History().size(), shownBefore);
        } else {
            ASSERT_EQ(Prompt.History().size(), shownBefore + 1);
            EXPECT_EQ(Prompt.History().back().Request.Text, "Keine Linie zum Verbinden gefunden");
            EXPECT_EQ(Prompt.History().back().Request.Caption, "Kavro");
        }
        EXPECT_TRUE(sheet.Selection().NodeHandles().Shown) << "handles come back";
    }
    form->close();
}

// CheckOutsideButton shows while elements lie outside the sheet; its dialog deletes them, moves
// them back or leaves them.
TEST_F(SheetWindow, ElementsOutsideTheSheetThroughTheirButtonAndDialog) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    // The sheet width times 10 in world units; rectangles starting at w + 100 lie to the right of
    // the sheet, stacked 500 apart.
    const float w = float(sheet.SheetWidth) * 10;
    auto visible = [&] {
        // The separator and the button's action must show or hide together.
        EXPECT_EQ(form->CheckOutsideSeparator->isVisible(),
                  form->CheckOutsideButtonAction->isVisible());
        // The bar may put the button into its overflow menu: its action tells whether it shows.
        return form->CheckOutsideButtonAction->isVisible();
    };
    EXPECT_FALSE(visible());
    EXPECT_EQ(form->CheckOutsideButton->toolTip(), "Elemente außerhalb");

    enum Answer { Delete, Move, Cancel };
    // Each case puts one rectangle on the sheet and the given number beyond its right edge,
    // answers the dialog and checks what remains; the count text is singular for one element and
    // plural for two.
    struct Case {
        const char* name;
        int outside;
        Answer answer;
        const char* count;
        int elements; // afterwards
        bool stillShown;
    } cases[] = {
        {"one is moved back", 1, Move, "1 Element befindet sich außerhalb des sichtbaren Blattes.",
         2, false},
        {"two are deleted", 2, Delete, "2 Elemente befinden sich außerhalb des sichtbaren Blattes.",
         1, false},
        {"cancel keeps them", 2, Cancel,
         "2 Elemente befinden sich außerhalb des sichtbaren Blattes.", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.Selection().DeselectAll(false);
        sheet.Elements.clear();
        sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{100, 100, 400, 300}));
        for (int i = 0; i < c.outside; ++i)
            sheet.Elements.push_back(std::make_unique<TRectangle>(
                TRRect{w + 100, 100.f + 500 * i, w + 400, 300.f + 500 * i}));
        // The host checks again whenever the selection changes.
        sheet.RaiseSelectionChanged();
        ASSERT_TRUE(visible());
        form->Document->Modified = false;
        form->DialogHook = [&](QDialog& d) {
            auto& dlg = dynamic_cast<TOutsideElementsDlg&>(d);
            EXPECT_EQ(dlg.CountLabel->text(), c.count);
            EXPECT_EQ(dlg.QuestionLabel->text(), "Was soll mit diesen Elementen geschehen?");
            EXPECT_EQ(dlg.DeleteButton->text(), "Elemente löschen");
            EXPECT_EQ(dlg.MoveInsideButton->text(),
                      "Elemente in den sichtbaren Blattbereich verschieben");
            EXPECT_EQ(dlg.CancelButton->text(), "Abbrechen");
            // Indexed by Answer, so the array order must match the enum: delete, move, cancel.
            QPushButton* buttons[] = {dlg.DeleteButton, dlg.MoveInsideButton, dlg.CancelButton};
            buttons[c.answer]->click();
        };
        form->CheckOutsideButton->click();
        // Traced: of 1 inside and 2 outside, deleting leaves 1; moving leaves 2 and hides the
        // button; cancelling leaves 3, keeps the button, leaves the document unmodified and
        // CheckOutside still finds 2.
        EXPECT_EQ(int(sheet.Elements.size()), c.elements);
        EXPECT_EQ(visible(), c.stillShown);
        EXPECT_EQ(form->Document->Modified, c.answer != Cancel);
        EXPECT_EQ(CheckOutside(sheet).size(), c.stillShown ? size_t(c.outside) : 0u);
        if (c.answer == Move) {
            // The moved element's right edge lands exactly on w, and it comes back selected with
            // its handles shown.
            EXPECT_EQ(NormalizedRect(sheet.Elements[1]->GetBounds()).Right, w);
            EXPECT_TRUE(sheet.Elements[1]->Selected);
            EXPECT_TRUE(sheet.Selection().Handles().Shown);
        }
    }

    // A smaller sheet leaves an element outside: the button comes with the size change.
    sheet.Elements.clear();
    // An element starting at x 2500 lies on the starting sheet, as the hidden button shows.
    sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{2500, 100, 2600, 300}));
    sheet.RaiseSelectionChanged();
    EXPECT_FALSE(visible());
    // Traced: a width of 210 puts the sheet edge at 2100, left of the element's 2500, so the
    // button appears once the panel's change is applied.
    form->SheetPropertiesAction->trigger();
    TSheetProperties values = form->PropertiesPanel->SheetValues();
    values.Width = 210;
    values.Height = 297;
    Q_EMIT form->PropertiesPanel->SheetPropertiesChanged(values);
    ASSERT_EQ(sheet.SheetWidth, 210);
    EXPECT_TRUE(visible());
    form->close();
}

// Double clicks on the sheet view: on an element the properties panel comes up and the element
// stays where it is; on empty space the view follows the pointer while the button is held.
TEST_F(SheetWindow, DoubleClickOpensPropertiesOrPansAndAltEnterOpensProperties) {
    auto form = Start();
    TEditor& sheet = *form->CurrentEditor();
    TSheetView* view = form->SheetView;
    QWidget* port = view->viewport();
    // Zoom 1 and scroll (200, 200) set up the pan check below, where pointer moves and scroll
    // changes come out equal.
    sheet.SetZoom(1);
    sheet.ScrollTo({200, 200});
    ASSERT_EQ(sheet.Scroll(), QPoint(200, 200));
    sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{300, 300, 500, 400}));
    TElement& box = *sheet.Elements.back();
    // The rectangle is filled; the clicks below land inside it, away from its outline.
    dynamic_cast<TRectangle&>(box).NoFill = false;
    // Each event advances the timestamp by 10 ms, keeping the two presses of a double click within
    // the double-click time.
    ulong time = 100000;
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(port->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        e.setTimestamp(time += 10);
        QApplication::sendEvent(port, &e);
    };
    // As Qt delivers a double click: press, release, press, double click, release.
    auto doubleClick = [&](QPoint at, bool release) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        if (release) send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    // The properties dock is hidden first, so its appearance shows the effect of the double click.
    form->PropertiesButton->setChecked(false);
    ASSERT_FALSE(form->PropertiesDock->isVisible());

    const QPoint onBox = sheet.WorldToClientPoint({400, 350});
    doubleClick(onBox, true);
    EXPECT_TRUE(form->PropertiesDock->isVisible());
    EXPECT_TRUE(box.Selected);
    EXPECT_EQ(sheet.Selection().Handles().Mode, THandleMode::Resize)
        << "the second press does not toggle the handles";

    form->PropertiesButton->click();
    ASSERT_FALSE(form->PropertiesDock->isVisible());
    // Two single clicks further apart than the double-click time stay single clicks.
    send(QEvent::MouseButtonPress, onBox, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onBox, Qt::NoButton);
    // A 5-second gap puts the second press beyond the double-click time.
    time += 5000;
    send(QEvent::MouseButtonPress, onBox, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onBox, Qt::NoButton);
    EXPECT_FALSE(form->PropertiesDock->isVisible());
    EXPECT_EQ(sheet.Selection().Handles().Mode, THandleMode::Resize) << "toggled twice";

    // ALT+Enter shows the one selected element's properties.
    QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(form->PropertiesDock->isVisible());

    const QPoint empty(40, 40);
    // A double click on empty space left unreleased turns the pointer into the move cursor and
    // starts panning.
    doubleClick(empty, false);
    EXPECT_EQ(port->cursor().shape(), Qt::SizeAllCursor);
    send(QEvent::MouseMove, empty + QPoint(30, 20), Qt::LeftButton);
    // Traced: moving the pointer by (30, 20) at zoom 1 takes the scroll from (200, 200) to (170,
    // 180), so the sheet follows the pointer.
    EXPECT_EQ(sheet.Scroll(), QPoint(170, 180));
    send(QEvent::MouseButtonRelease, empty + QPoint(30, 20), Qt::NoButton);
    // After the release a move no longer scrolls and the move cursor is gone.
    send(QEvent::MouseMove, empty, Qt::NoButton);
    EXPECT_EQ(sheet.Scroll(), QPoint(170, 180));
    EXPECT_NE(port->cursor().shape(), Qt::SizeAllCursor);
    form->close();
}

// Handles take the size of the screen the sheet is shown on, on every sheet shown.
TEST_F(SheetWindow, HandlesTakeTheScreensScale) {
    auto form = Start();
    const QScreen* screen = form->SheetView->screen();
    ASSERT_TRUE(screen);
    // Expected handle scale: device pixel ratio times logical DPI over 96, for example 1 × 144 /
    // 96 = 1.5.
    const double scale = screen->devicePixelRatio() * screen->logicalDotsPerInchX() / 96.0;
    TDocument& doc = *form->Document;
    doc.CreateSheet(false);
    ASSERT_EQ(doc.SheetCount(), 2);
    // Both editors get a wrong scale first, so only showing a sheet can set the right one.
    for (int i = 0; i < 2; ++i)
        EditorOf(&doc.Sheet(i))->Selection().SetDeviceScale(scale + 1);
    const int other = 1 - doc.CurrentIndex();
    // The other sheet is shown first, then the one current at the start, and each must carry the
    // screen's scale on both handle sets.
    for (int i : {other, 1 - other}) {
        form->GotoSheet(i);
        ASSERT_EQ(form->CurrentEditor(), EditorOf(&doc.Sheet(i)));
        const TSelection& sel = form->CurrentEditor()->Selection();
        EXPECT_EQ(sel.Handles().DeviceScale, scale) << i;
        EXPECT_EQ(sel.NodeHandles().DeviceScale, scale) << i;
    }
    form->close();
}

} // namespace
