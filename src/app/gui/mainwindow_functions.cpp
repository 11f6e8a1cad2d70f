// The main window's commands on the selection of the current sheet: drawing order, groups,
// components, aligning, colours, pen widths and deleting. The sheet does the work; this file
// places the commands in the menus and tool bar, enables them and asks for what they need.
#include "app/gui/mainwindow.h"
#include "editor/magnetlines.h"

#include "document/customcolors.h"
#include "editor/align.h"
#include "editor/arrange.h"
#include "editor/components.h"
#include "editor/deletion.h"
#include "editor/gui/SheetView.h"
#include "editor/gui/StrichstaerkeDlg.h"
#include "editor/selection.h"
#include "editor/style.h"
#include "elements/bauteil.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QColorDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
QToolButton* toolButton(QToolBar* bar, const char* name) {
    return bar ? bar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}

QColor toQColor(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

qint32 fromQColor(const QColor& c) {
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// What the enabling rules count on a sheet.
struct TSelectionCounts {
    int Selected = 0;
    int TopLevel = 0;
    int TopLevelGroups = 0;
    int Components = 0;
    bool OneComponent() const { return Selected == 1 && Components == 1; }
};

// The current sheet when a command may change it: not in the viewer, and not while a tool is
// building an element (that element stays where the tool expects it).
TEditor* commandSheet(const TForm1& form) {
    TEditor* s = form.CurrentEditor();
    if (!s || IsViewer() || s->ElementUnderConstruction || s->DraggingNew ||
        s->Mode == TToolMode::Placing)
        return nullptr;
    return s;
}

TSelectionCounts countSelection(const TEditor& sheet) {
    TSelectionCounts n;
    for (const TElement* e : sheet.Selection().SelectedList()) {
        ++n.Selected;
        if (e->TypeCode == etBauteil) ++n.Components;
    }
    for (const TElementPtr& e : sheet.Elements) {
        if (!e->Selected) continue;
        ++n.TopLevel;
        if (e->TypeCode == etGruppe) ++n.TopLevelGroups;
    }
    return n;
}
} // namespace

void TForm1::BuildFunctionCommands() {
    auto add = [this](QMenu* menu, const char* name, QKeySequence key, void (TForm1::*slot)()) {
        QAction* a = Named(menu->addAction(QString()), name);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Front and back open the menu even when the rotate and mirror commands, which go between
    // them and the group commands, were added before.
    QAction* rotateBlock = Funktionen1->actions().value(0);
    Nachvornestellen1 = add(Funktionen1, "Nachvornestellen1", {}, &TForm1::NachvornestellenClick);
    Nachhintenstellen1 =
        add(Funktionen1, "Nachhintenstellen1", {}, &TForm1::NachhintenstellenClick);
    if (rotateBlock) {
        Funktionen1->insertAction(rotateBlock, Nachvornestellen1);
        Funktionen1->insertAction(rotateBlock, Nachhintenstellen1);
        Funktionen1->insertSeparator(rotateBlock);
    }
    Funktionen1->addSeparator();
    Gruppebilden1 = add(Funktionen1, "Gruppebilden1", QKeySequence(Qt::CTRL | Qt::Key_G),
                        &TForm1::GruppebildenClick);
    Gruppeauflsen1 = add(Funktionen1, "Gruppeauflsen1", QKeySequence(Qt::CTRL | Qt::Key_U),
                         &TForm1::GruppeaufloesenClick);
    Funktionen1->addSeparator();
    Einfrben1 = add(Funktionen1, "Einfrben1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                    &TForm1::EinfaerbenClick);
    Strichstaerkeveraendern1 =
        add(Funktionen1, "Strichstaerkeveraendern1", {}, &TForm1::StrichstaerkeClick);

    Bauteilauflsen1 = add(Bauteil1, "Bauteilauflsen1", {}, &TForm1::BauteilaufloesenClick);
    Bauteilerstellen1 = add(Bauteil1, "Bauteilerstellen1", {}, &TForm1::BauteilerstellenClick);

    Loeschen1 = add(Bearbeiten1, "Loeschen1", QKeySequence(Qt::Key_Delete), &TForm1::LoeschenClick);
    // "Löschen" stands before "Alles markieren".
    if (Allesmarkieren1) {
        Bearbeiten1->removeAction(Loeschen1);
        Bearbeiten1->insertAction(Allesmarkieren1, Loeschen1);
    }
    // DEL belongs to the sheet with the keyboard focus (see ConnectFunctionButtons); the menu
    // only shows it, so the key keeps its meaning in edit fields.
    Loeschen1->setShortcutContext(Qt::WidgetShortcut);

    Popup_Ausrichten = Named(new QMenu(this), "Popup_Ausrichten");
    for (int kind = 1; kind <= 8; ++kind) {
        if (kind == 7) Popup_Ausrichten->addSeparator();
        QAction* a = Popup_Ausrichten->addAction(QString());
        a->setData(kind);
        connect(a, &QAction::triggered, this, [this, kind] { AusrichtenClick(kind); });
    }
    connect(Popup_Ausrichten, &QMenu::aboutToShow, this, &TForm1::UpdateCommands);
    for (QMenu* m : {Funktionen1, Bauteil1, Bearbeiten1})
        connect(m, &QMenu::aboutToShow, this, &TForm1::UpdateCommands);

    StrichstaerkeDlg = new TStrichstaerkeDlg(this);
}

void TForm1::ConnectFunctionButtons() {
    const std::pair<const char*, void (TForm1::*)()> buttons[] = {
        {"TB_NachVorn", &TForm1::NachvornestellenClick},
        {"TB_NachHinten", &TForm1::NachhintenstellenClick},
        {"TB_GruppEin", &TForm1::GruppebildenClick},
        {"TB_GruppAus", &TForm1::GruppeaufloesenClick},
        {"TB_Delete", &TForm1::LoeschenClick},
    };
    for (auto [name, slot] : buttons)
        if (QToolButton* b = toolButton(ToolBar1, name))
            connect(b, &QToolButton::clicked, this, slot);
    if (QToolButton* b = toolButton(ToolBar1, "TB_Ausrichten")) {
        b->setMenu(Popup_Ausrichten);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    connect(ScrollBox_Editor, &TSheetView::UnhandledKey, this,
            [this](int key, Qt::KeyboardModifiers mods) {
                if (key == Qt::Key_Delete && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
                    LoeschenClick();
            });
}

void TForm1::TranslateFunctionCommands() {
    const std::pair<QAction*, int> items[] = {
        {Nachvornestellen1, 1401}, {Nachhintenstellen1, 1402}, {Gruppebilden1, 1407},
        {Gruppeauflsen1, 1408},    {Einfrben1, 1419},          {Strichstaerkeveraendern1, 1420},
        {Bauteilerstellen1, 1601}, {Loeschen1, 1107},
    };
    for (auto [a, id] : items)
        a->setText(GetMessage(id));
    for (QAction* a : Popup_Ausrichten->actions())
        if (!a->isSeparator()) a->setText(GetMessage(2399 + a->data().toInt()));
    StrichstaerkeDlg->Translate();
    UpdateFunctionCommands(); // the dissolve caption depends on the count
}

void TForm1::UpdateFunctionCommands() {
    if (!Loeschen1) return;
    const TEditor* s = CurrentEditor();
    // Pasted elements being placed are selected, but belong to the placing.
    const bool on = s && !IsViewer() && s->Mode != TToolMode::Placing;
    const TSelectionCounts n = on ? countSelection(*s) : TSelectionCounts{};
    const bool any = n.Selected > 0;
    const std::pair<QAction*, bool> items[] = {
        {Nachvornestellen1, any},
        {Nachhintenstellen1, any},
        {Gruppebilden1, n.TopLevel > 1},
        {Gruppeauflsen1, n.TopLevelGroups > 0},
        {Einfrben1, any},
        {Strichstaerkeveraendern1, any},
        {Bauteilerstellen1, any && !n.OneComponent()},
        {Bauteilauflsen1, n.Components > 0},
        {Loeschen1, any || (on && SelectedMagnetLineCount(*s) > 0)},
    };
    for (auto [a, enabled] : items)
        a->setEnabled(enabled);
    Bauteilauflsen1->setText(GetMessage(n.Components >= 2 ? 1603 : 1602));
    const QList<QAction*> kinds = Popup_Ausrichten->actions();
    for (QAction* a : kinds)
        if (!a->isSeparator()) a->setEnabled(n.Selected > (a->data().toInt() >= 7 ? 2 : 1));
    const std::pair<const char*, bool> buttons[] = {
        {"TB_NachVorn", any},
        {"TB_NachHinten", any},
        {"TB_Ausrichten", n.Selected > 1},
        {"TB_GruppEin", n.TopLevel > 1},
        {"TB_GruppAus", n.TopLevelGroups > 0},
        {"TB_Delete", any || (on && SelectedMagnetLineCount(*s) > 0)},
    };
    for (auto [name, enabled] : buttons)
        if (QToolButton* b = toolButton(ToolBar1, name)) b->setEnabled(enabled);
}

void TForm1::RunOnSheet(const std::function<bool(TEditor&)>& command) {
    EndPlacing();
    TEditor* s = commandSheet(*this);
    if (!s || !command(*s)) return;
    Document->Modified = true;
    UpdateCommands();
    RefreshProperties();
}

void TForm1::NachvornestellenClick() {
    RunOnSheet([](TEditor& s) { return BringToFront(s); });
}

void TForm1::NachhintenstellenClick() {
    RunOnSheet([](TEditor& s) { return SendToBack(s); });
}

void TForm1::GruppebildenClick() {
    RunOnSheet([](TEditor& s) { return GroupSelection(s); });
}

void TForm1::GruppeaufloesenClick() {
    RunOnSheet([](TEditor& s) { return UngroupSelection(s); });
}

void TForm1::BauteilerstellenClick() {
    RunOnSheet([](TEditor& s) { return MakeComponent(s) != nullptr; });
}

void TForm1::BauteilaufloesenClick() {
    RunOnSheet([](TEditor& s) { return DissolveComponents(s, true); });
}

void TForm1::AusrichtenClick(int kind) {
    RunOnSheet([kind](TEditor& s) {
        const auto k = TAlignKind(kind);
        return kind >= 7 ? DistributeSelection(s, k) : AlignSelection(s, k);
    });
}

void TForm1::EinfaerbenClick() {
    TEditor* s = commandSheet(*this);
    if (!s || s->Selection().SelectedList().empty()) return;
    TCustomColors custom = DefaultCustomColors();
    const QString file = CustomColorsFileName();
    if (LoadCustomColors(file, custom))
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(toQColor(s->Selection().SelectedList().front()->LineColor));
    if (!RunDialog(dialog)) return;
    const QColor chosen = dialog.selectedColor();
    RunOnSheet([&](TEditor& sheet) {
        return RecolourSelection(sheet, chosen.isValid() ? fromQColor(chosen) : 0);
    });
    for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
        custom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
    SaveCustomColors(file, custom); // a failure to keep them costs nothing but the colours
}

void TForm1::StrichstaerkeClick() {
    TEditor* s = commandSheet(*this);
    if (!s || s->Selection().SelectedList().empty()) return;
    if (!RunDialog(*StrichstaerkeDlg)) return;
    RunOnSheet(
        [this](TEditor& sheet) { return ChangeLineWidth(sheet, StrichstaerkeDlg->Values) > 0; });
}

void TForm1::LoeschenClick() {
    RunOnSheet([](TEditor& s) { return DeleteSelection(s); });
}
