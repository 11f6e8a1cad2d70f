// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/style.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "platform/stream.h"

#include <cmath>

namespace {
bool takesLineWidth(const TElement& e) {
    switch (e.TypeCode) {
    case etEllipse:
    case etRectangle:
    case etPolyLine:
    case etPolygon:
    case etBezier:
        return true;
    default:
        return false;
    }
}

// Every element of the list and below it, with whether it or an element containing it is
// selected.
template <class F> void walkDeep(const TElementList& list, F&& f) {
    std::vector<std::pair<TElement*, bool>> stack;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        stack.emplace_back(it->get(), false);
    std::vector<TElement*> parts;
    while (!stack.empty()) {
        auto [e, inSelected] = stack.back();
        stack.pop_back();
        const bool selected = inSelected || e->Selected;
        f(*e, selected);
        parts.clear();
        e->AppendChildren(parts);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            stack.emplace_back(*it, selected);
    }
}
} // namespace

bool RecolourSelection(TEditor& sheet, qint32 color) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    if (list.empty()) return false;
    // Which colours an element takes depends on its kind (white stays, groups pass it on): the
    // records before and after tell whether anything changed, and only a change is a step.
    auto records = [&list] {
        QByteArray out;
        TStreamWriter s(&out);
        for (const TElement* e : list)
            e->SaveToStream(s);
        return out;
    };
    sheet.PreRecordUndo();
    const QByteArray before = records();
    const qint32 c = std::max(color, 0);
    for (TElement* e : list)
        e->SetColor(c);
    if (records() == before) {
        sheet.ClearPreRecordedUndo();
        return false;
    }
    sheet.RecordUndo();
    for (TElement* e : list)
        sheet.InvalidateWorld(e->GetBounds());
    sheet.RaiseSelectionChanged();
    return true;
}

int ChangeLineWidth(TEditor& sheet, const TLineWidthChange& change) {
    auto widthOf = [&](const TElement& e) {
        if (change.Fixed) return change.Width;
        const double w = std::nearbyint(double(e.LineWidth) * change.Percent / 100.0);
        // A width too large for the field stays as it was.
        return std::isfinite(w) && std::abs(w) < 2147483647.0 ? qint32(w) : e.LineWidth;
    };
    std::vector<TElement*> chosen;
    walkDeep(sheet.Elements, [&](TElement& e, bool selected) {
        if (selected && takesLineWidth(e) && widthOf(e) != e.LineWidth) chosen.push_back(&e);
    });
    // Nothing to change leaves no undo step.
    if (chosen.empty()) return 0;
    sheet.RecordUndo();
    for (TElement* e : chosen) {
        sheet.InvalidateWorld(e->GetBounds());
        e->LineWidth = widthOf(*e);
        sheet.InvalidateWorld(e->GetBounds());
    }
    return int(chosen.size());
}

bool SetLabelFonts(TEditor& sheet, const TLabelFonts& fonts, bool selectedOnly) {
    std::vector<TComponent*> chosen;
    walkDeep(sheet.Elements, [&](TElement& e, bool selected) {
        if (auto* c = dynamic_cast<TComponent*>(&e))
            if (!selectedOnly || selected) chosen.push_back(c);
    });
    if (chosen.empty()) return false;
    sheet.RecordUndo();
    for (TComponent* c : chosen) {
        sheet.InvalidateWorld(c->GetBounds());
        TText& d = *c->DesignatorLabel;
        d.SetTextAndFormat(d.SourceText, fonts.Designator, d.Alignment, fonts.Designator.Height);
        // The source text, not the shown one: placeholders in the value stay placeholders.
        TText& v = *c->ValueLabel;
        v.SetTextAndFormat(v.SourceText, fonts.Value, v.Alignment, fonts.Value.Height);
        for (TContactText* k : c->Contacts())
            k->SetTextAndFormat(k->SourceText, fonts.Contact, k->Alignment, fonts.Contact.Height);
        sheet.InvalidateWorld(c->GetBounds());
    }
    sheet.Invalidate();
    return true;
}
