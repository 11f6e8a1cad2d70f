// The sheet's element menu (right click with the selection tool): the commands on the selection
// that the menus and tool bar also offer, plus those reached only from here (align to grid,
// conversions, fixing dimensions).
#include "app/gui/mainwindow.h"

#include "editor/align.h"
#include "editor/convert.h"
#include "editor/editor.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/selection.h"
#include "elements/Bemassung.h"
#include "elements/Polyline.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QMenu>

namespace {
// What the menu's own items depend on, counted over the selection (dimensions at any depth).
struct TPopupCounts {
    int Selected = 0;
    bool ToPolygon = false, ToLine = false;
    int AutoDimensions = 0, FixedDimensions = 0;
};

void countDimensions(TElement& e, TPopupCounts& n) {
    if (e.TypeCode == etBemassung)
        ++(static_cast<const TBemassung&>(e).AutoValue ? n.AutoDimensions : n.FixedDimensions);
    std::vector<TElement*> children;
    e.AppendChildren(children);
    for (TElement* c : children) countDimensions(*c, n);
}

// Fixes or frees every dimension in an element, at any depth.
void fixDimensions(TElement& e, bool fix) {
    if (e.TypeCode == etBemassung) {
        auto& d = static_cast<TBemassung&>(e);
        if (fix && d.AutoValue) d.Fix();
        if (!fix && !d.AutoValue) d.Unfix();
    }
    std::vector<TElement*> children;
    e.AppendChildren(children);
    for (TElement* c : children) fixDimensions(*c, fix);
}

TPopupCounts countPopup(const TEditor& sheet) {
    TPopupCounts n;
    for (TElement* e : sheet.Selection().SelectedList()) {
        ++n.Selected;
        // A line of two points stays a line, so it offers nothing to convert.
        const auto* line = e->TypeCode == etPolyLine ? static_cast<const TPolyLine*>(e) : nullptr;
        n.ToPolygon |= e->TypeCode == etKreis || e->TypeCode == etRechteck ||
                       (line && line->Points.size() > 2);
        n.ToLine |= e->TypeCode == etPolygon || e->TypeCode == etBezier || e->TypeCode == etKreis;
        countDimensions(*e, n);
    }
    return n;
}
} // namespace

void TForm1::BuildPlanPopup() {
    Plan_Popup = Named(new QMenu(this), "Plan_Popup");
    auto add = [this](const char* name, auto handler) {
        QAction* a = Named(Plan_Popup->addAction(QString()), name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Eigenschaften1 = add("Eigenschaften1", [this] { PlanPopupProperties(); });
    Plan_Popup->addSeparator();
    // The clipboard items run the menu's own commands.
    Ausschneiden2 = add("Ausschneiden2", [this] { Ausschneiden1->trigger(); });
    Kopieren2 = add("Kopieren2", [this] { Kopieren1->trigger(); });
    Einfgen1 = add("Einfgen1", [this] { Einfuegen1->trigger(); });
    Duplizieren2 = add("Duplizieren2", [this] { Duplizieren1->trigger(); });
    Lschen1 = add("Lschen1", &TForm1::LoeschenClick);
    Plan_Popup->addSeparator();
    Nachvornestellen2 = add("Nachvornestellen2", &TForm1::NachvornestellenClick);
    Nachhintenstellen2 = add("Nachhintenstellen2", &TForm1::NachhintenstellenClick);
    AmRasterausrichten1 = add("AmRasterausrichten1", [this] {
        RunOnSheet([](TEditor& s) { return AlignToGrid(s); });
    });
    Rotieren2 = add("Rotieren2", &TForm1::Rotieren1Click);
    Skalieren1 = add("Skalieren1", &TForm1::Skalieren2Click);
    Horizontalspiegeln2 = add("Horizontalspiegeln2", &TForm1::Horizontalspiegeln1Click);
    Vertikalspiegeln2 = add("Vertikalspiegeln2", &TForm1::Vertikalspiegeln1Click);
    Plan_Popup->addSeparator();
    ConvertToPolyline = add("ConvertToPolyline", [this] {
        RunOnSheet([](TEditor& s) { return ConvertSelection(s, TConvertKind::ToLine); });
    });
    ConvertToPolygon = add("ConvertToPolygon", [this] {
        RunOnSheet([](TEditor& s) { return ConvertSelection(s, TConvertKind::ToPolygon); });
    });
    Plan_Popup->addSeparator();
    Gruppebilden2 = add("Gruppebilden2", &TForm1::GruppebildenClick);
    Gruppeauflsen2 = add("Gruppeauflsen2", &TForm1::GruppeaufloesenClick);
    Plan_Popup->addSeparator();
    M_BemFixieren = add("M_BemFixieren", [this] { FixDimensions(true); });
    M_BemFixierenAufheben = add("M_BemFixierenAufheben", [this] { FixDimensions(false); });
}

void TForm1::TranslatePlanPopup() {
    const std::pair<QAction*, int> items[] = {
        {Eigenschaften1, 2000},
        {Ausschneiden2, 2001},
        {Kopieren2, 2002},
        {Einfgen1, 2003},
        {Duplizieren2, 2004},
        {Lschen1, 2005},
        {Nachvornestellen2, 2006},
        {Nachhintenstellen2, 2007},
        {AmRasterausrichten1, 2012},
        {Rotieren2, 2008},
        {Skalieren1, 2009},
        {Horizontalspiegeln2, 2010},
        {Vertikalspiegeln2, 2011},
        {ConvertToPolyline, 2022},
        {ConvertToPolygon, 2021},
        {Gruppebilden2, 2013},
        {Gruppeauflsen2, 2014},
        {M_BemFixieren, 2017},
        {M_BemFixierenAufheben, 2018},
    };
    for (auto [a, id] : items)
        a->setText(GetMessage(id));
}

void TForm1::ShowPlanPopup(TEditor& sheet, QPoint client) {
    if (&sheet != P_SheetArea->Sheet() || IsViewer()) return;
    m_planPopupPoint = client;
    UpdateCommands();
    const TPopupCounts n = countPopup(sheet);
    // The items shared with the menus take the states the menus have.
    const std::pair<QAction*, QAction*> mirrored[] = {
        {Ausschneiden2, Ausschneiden1},
        {Kopieren2, Kopieren1},
        {Einfgen1, Einfuegen1},
        {Duplizieren2, Duplizieren1},
        {Lschen1, Loeschen1},
        {Nachvornestellen2, Nachvornestellen1},
        {Nachhintenstellen2, Nachhintenstellen1},
        {Rotieren2, Rotieren1},
        {Skalieren1, Skalieren2},
        {Horizontalspiegeln2, Horizontalspiegeln1},
        {Vertikalspiegeln2, Vertikalspiegeln1},
        {Gruppebilden2, Gruppebilden1},
        {Gruppeauflsen2, Gruppeauflsen1},
    };
    for (auto [item, menu] : mirrored)
        item->setEnabled(menu->isEnabled());
    Eigenschaften1->setEnabled(n.Selected > 0);
    AmRasterausrichten1->setEnabled(n.Selected > 0);
    ConvertToPolygon->setEnabled(n.ToPolygon);
    ConvertToPolyline->setEnabled(n.ToLine);
    M_BemFixieren->setEnabled(n.AutoDimensions > 0);
    M_BemFixierenAufheben->setEnabled(n.FixedDimensions > 0);
    const bool dimensions = n.AutoDimensions + n.FixedDimensions > 0;
    M_BemFixieren->setVisible(dimensions);
    M_BemFixierenAufheben->setVisible(dimensions);
    // The menu takes the release of the right button; the sheet must still learn of it.
    connect(
        Plan_Popup, &QMenu::aboutToHide, this,
        [this, client, &sheet] {
            if (&sheet == P_SheetArea->Sheet())
                sheet.MouseUp(client, Qt::RightButton,
                              QGuiApplication::mouseButtons() & ~Qt::RightButton,
                              QGuiApplication::keyboardModifiers());
        },
        Qt::SingleShotConnection);
    Plan_Popup->popup(ScrollBox_Editor->viewport()->mapToGlobal(client));
}

void TForm1::PlanPopupProperties() {
    TEditor* s = CurrentEditor();
    if (!s) return;
    // The element where the menu was opened; else the one selected element.
    TElement* e = s->Selection().HitTest(m_planPopupPoint);
    const std::vector<TElement*> selected = s->Selection().SelectedList();
    if (!e && selected.size() == 1) e = selected.front();
    if (e) ShowElementProperties(*s, *e);
}

void TForm1::FixDimensions(bool fix) {
    RunOnSheet([fix](TEditor& s) {
        const TPopupCounts n = countPopup(s);
        if ((fix ? n.AutoDimensions : n.FixedDimensions) == 0) return false;
        s.RecordUndo();
        for (TElement* e : s.Selection().SelectedList()) {
            fixDimensions(*e, fix);
            s.InvalidateWorld(e->GetBounds());
        }
        return true;
    });
}
