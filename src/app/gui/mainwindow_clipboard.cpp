// The window's side of the clipboard and of the magnet lines: cut, copy, paste and duplicate in
// "Bearbeiten" with their tool buttons, the clipboard picture in "Datei", and the magnet-line
// submenu of "Funktionen".
#include "app/gui/mainwindow.h"

#include "editor/clipboard.h"
#include "editor/editor.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "output/gui/ClipboardDlg.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
QToolButton* barButton(QToolBar* bar, const char* name) {
    return bar ? bar->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
}

// A sheet a clipboard command may act on: none in the viewer, while a tool builds an element and
// while pasted elements are being placed.
TEditor* clipboardSheet(const TForm1& form) {
    TEditor* s = form.CurrentEditor();
    if (!s || IsViewer() || s->ElementUnderConstruction || s->DraggingNew ||
        s->Mode == TToolMode::Placing)
        return nullptr;
    return s;
}
} // namespace

void TForm1::BuildClipboardCommands() {
    auto add = [](QMenu* menu, const char* name, QKeySequence key) {
        QAction* a = Named(new QAction(menu), name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setEnabled(false);
        return a;
    };
    Ausschneiden1 = add(Bearbeiten1, "Ausschneiden1", QKeySequence(Qt::CTRL | Qt::Key_X));
    Kopieren1 = add(Bearbeiten1, "Kopieren1", QKeySequence(Qt::CTRL | Qt::Key_C));
    Einfuegen1 = add(Bearbeiten1, "Einfuegen1", QKeySequence(Qt::CTRL | Qt::Key_V));
    Duplizieren1 = add(Bearbeiten1, "Duplizieren1", QKeySequence(Qt::CTRL | Qt::Key_D));
    // After undo and redo, before "Löschen".
    QAction* before = Loeschen1 ? Loeschen1 : Allesmarkieren1;
    for (QAction* a : {Ausschneiden1, Kopieren1, Einfuegen1, Duplizieren1})
        Bearbeiten1->insertAction(before, a);
    Bearbeiten1->insertSeparator(before);
    connect(Ausschneiden1, &QAction::triggered, this, [this] {
        if (TEditor* s = clipboardSheet(*this); s && CutSelection(*s)) {
            Document->Modified = true;
            UpdateCommands();
            RefreshProperties();
        }
    });
    connect(Kopieren1, &QAction::triggered, this, [this] {
        if (TEditor* s = clipboardSheet(*this)) CopySelection(*s);
        UpdateClipboardCommands();
    });
    connect(Einfuegen1, &QAction::triggered, this, &TForm1::PasteClick);
    connect(Duplizieren1, &QAction::triggered, this, [this] { DuplicateClick(false); });
    connect(Zwischenablage1, &QAction::triggered, this, &TForm1::ClipboardPictureClick);

    Funktionen1->addSeparator();
    Magnetlinien1 = Named(Funktionen1->addMenu(QString()), "Magnetlinien1");
    NeueHilfslinie1 = Named(Magnetlinien1->addAction(QString()), "NeueHilfslinie1");
    NeueHilfslinieHorizontal1 =
        Named(Magnetlinien1->addAction(QString()), "NeueHilfslinieHorizontal1");
    Magnetlinien1->addSeparator();
    Magnetlinienfixieren1 = Named(Magnetlinien1->addAction(QString()), "Magnetlinienfixieren1");
    Magnetlinienausblenden1 = Named(Magnetlinien1->addAction(QString()), "Magnetlinienausblenden1");
    Magnetlinienfixieren1->setCheckable(true);
    Magnetlinienausblenden1->setCheckable(true);
    auto newLine = [this](bool vertical) {
        TEditor* s = clipboardSheet(*this);
        if (!s || !MagnetLinesEditable() || s->MouseButtonHeld()) return;
        if (vertical)
            NewMagnetLineV(*s, true);
        else
            NewMagnetLineH(*s, true);
        Document->Modified = true;
    };
    connect(NeueHilfslinie1, &QAction::triggered, this, [newLine] { newLine(true); });
    connect(NeueHilfslinieHorizontal1, &QAction::triggered, this, [newLine] { newLine(false); });
    connect(Magnetlinienfixieren1, &QAction::triggered, this,
            [this] { ToggleMagnetSwitch(g_MagnetLineSwitches.Fixed); });
    connect(Magnetlinienausblenden1, &QAction::triggered, this,
            [this] { ToggleMagnetSwitch(g_MagnetLineSwitches.Hidden); });
    connect(Magnetlinien1, &QMenu::aboutToShow, this, [this] {
        Magnetlinienfixieren1->setChecked(g_MagnetLineSwitches.Fixed);
        Magnetlinienausblenden1->setChecked(g_MagnetLineSwitches.Hidden);
        const bool on = MagnetLinesEditable() && clipboardSheet(*this);
        NeueHilfslinie1->setEnabled(on);
        NeueHilfslinieHorizontal1->setEnabled(on);
    });

    ClipboardDlg = new TClipboardDlg(this);
    if (QClipboard* board = QGuiApplication::clipboard())
        connect(board, &QClipboard::dataChanged, this, &TForm1::UpdateClipboardCommands);
}

void TForm1::ConnectClipboardButtons() {
    const std::pair<const char*, QAction*> buttons[] = {
        {"TB_Cut", Ausschneiden1}, {"TB_Copy", Kopieren1}, {"TB_Paste", Einfuegen1}};
    for (auto [name, action] : buttons)
        if (QToolButton* b = barButton(ToolBar1, name))
            connect(b, &QToolButton::clicked, action, &QAction::trigger);
    if (QToolButton* b = barButton(ToolBar1, "TB_Duplizieren")) {
        // With CTRL the copies keep coming until ESC; the button stays down meanwhile.
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this] {
            DuplicateClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        });
    }
}

void TForm1::TranslateClipboardCommands() {
    const std::pair<QAction*, int> items[] = {
        {Ausschneiden1, 1103},
        {Kopieren1, 1104},
        {Einfuegen1, 1105},
        {Duplizieren1, 1106},
        {NeueHilfslinie1, 1410},
        {NeueHilfslinieHorizontal1, 1411},
        {Magnetlinienfixieren1, 1412},
        {Magnetlinienausblenden1, 1413},
    };
    for (auto [a, id] : items)
        if (a) a->setText(GetMessage(id));
    if (Magnetlinien1) Magnetlinien1->setTitle(GetMessage(1409));
    if (ClipboardDlg) ClipboardDlg->Translate();
}

void TForm1::UpdateClipboardCommands() {
    if (!Kopieren1) return;
    const TEditor* s = IsViewer() ? nullptr : CurrentEditor();
    const bool idle = s && !s->ElementUnderConstruction && !s->DraggingNew &&
                      s->Mode != TToolMode::Placing;
    const bool selected = idle && !s->Selection().SelectedList().empty();
    const bool paste = idle && (PendingPaste() || Clipboard().CanPaste());
    for (QAction* a : {Ausschneiden1, Kopieren1, Duplizieren1})
        a->setEnabled(selected);
    Einfuegen1->setEnabled(paste);
    Zwischenablage1->setEnabled(idle && !s->Elements.empty());
    const std::pair<const char*, bool> buttons[] = {{"TB_Cut", selected},
                                                    {"TB_Copy", selected},
                                                    {"TB_Paste", paste},
                                                    {"TB_Duplizieren", selected}};
    for (auto [name, enabled] : buttons)
        if (QToolButton* b = barButton(ToolBar1, name)) b->setEnabled(enabled);
    if (QToolButton* b = barButton(ToolBar1, "TB_Duplizieren")) {
        const TEditor* current = IsViewer() ? nullptr : CurrentEditor();
        const bool repeating = current && current->PasteRepeat;
        b->setChecked(repeating);
        // Down while copies keep coming.
        if (repeating) b->setEnabled(true);
    }
    if (P_SheetArea) P_SheetArea->RulerLinesEnabled = !IsViewer();
}

std::optional<QPoint> TForm1::SheetPointer() const {
    if (!ScrollBox_Editor) return std::nullopt;
    return ScrollBox_Editor->viewport()->mapFromGlobal(QCursor::pos());
}

void TForm1::PasteClick() {
    TEditor* s = clipboardSheet(*this);
    if (!s) return;
    ScrollBox_Editor->viewport()->setFocus();
    // The document changes with the drop, not while the elements float.
    PasteElements(*s, SheetPointer());
    UpdateCommands();
}

void TForm1::DuplicateClick(bool repeat) {
    TEditor* s = clipboardSheet(*this);
    if (!s) return;
    ScrollBox_Editor->viewport()->setFocus();
    DuplicateSelection(*s, repeat, SheetPointer());
    UpdateCommands();
}

void TForm1::EndPlacing() {
    TEditor* s = P_SheetArea ? P_SheetArea->Sheet() : nullptr;
    if (!s || s->Mode != TToolMode::Placing) return;
    s->FinishTool();
    // The host's resting tool comes back through OnToolDone; a sheet it did not reach gets it here.
    if (s->Mode == TToolMode::Placing) s->SetMode(ToolModeOfTag(m_toolTag));
    UpdateCommands();
}

void TForm1::ClipboardPictureClick() {
    TEditor* s = clipboardSheet(*this);
    if (!s || s->Elements.empty()) return;
    ClipboardDlg->Prepare(!s->Selection().SelectedList().empty());
    if (!RunDialog(*ClipboardDlg)) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    const bool copied =
        CopyPicture(*s, ClipboardDlg->Resolution(), ClipboardDlg->SelectionOnly(), &failure);
    QGuiApplication::restoreOverrideCursor();
    if (!copied && !failure.isEmpty()) Prompts().Error(failure);
}

void TForm1::ToggleMagnetSwitch(bool& sw) {
    sw = !sw;
    if (TEditor* s = CurrentEditor()) {
        s->Selection().DeselectAll(true);
        s->Invalidate();
    }
}
