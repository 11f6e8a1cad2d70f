// The sheet's element menu (right click with the selection tool): the commands on the selection
// that the menus and tool bar also offer, plus those reached only from here (align to grid,
// conversions, fixing dimensions).
#include "app/gui/mainwindow.h"

#include "app/commandstate.h"
#include "editor/editor.h"
#include "editor/gui/SheetArea.h"
#include "editor/gui/SheetView.h"
#include "editor/selection.h"
#include "elements/Bemassung.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QMenu>

namespace {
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
} // namespace

void TForm1::ShowPlanPopup(TEditor& sheet, QPoint client) {
    if (&sheet != P_SheetArea->Sheet() || IsViewer()) return;
    m_planPopupPoint = client;
    // The items take their states as the menu opens. The menu takes the release of the right button; the sheet must still learn of it.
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
        const TCommandCounts n = CountCommands(&s);
        if ((fix ? n.DimensionsAutomatic : n.DimensionsFixed) == 0) return false;
        s.RecordUndo();
        for (TElement* e : s.Selection().SelectedList()) {
            fixDimensions(*e, fix);
            s.InvalidateWorld(e->GetBounds());
        }
        return true;
    });
}
