// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/components.h"

#include "document/document.h"
#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "elements/textsettings.h"

#include <unordered_set>

namespace {
// A label preset's typeface, height, colour, bold and italic; no other style bits.
TTextFont presetFont(const TTextStyle& style) {
    TTextFont f;
    f.Name = style.Name;
    f.Height = style.Height;
    f.Color = style.Color;
    // Only bold and italic reach the style byte: bold alone gives fsBold, both give fsBold |
    // fsItalic, neither gives 0.
    f.Style = quint8((style.Bold ? fsBold : 0) | (style.Italic ? fsItalic : 0));
    return f;
}

void setLabel(TText& label, const TTextStyle& style, TRPoint at) {
    const TTextFont font = presetFont(style);
    // The label is emptied and takes the preset's font and height while keeping its own alignment;
    // PlaceAt then sets its reference point.
    label.SetTextAndFormat(QString(), font, label.Alignment, font.Height);
    label.PlaceAt(at);
}

// Identities must stay unique in the document (parent/child links cross sheets); a fresh random
// one rarely collides, but may.
void makeIdentityUnique(TEditor& sheet, TComponent& c) {
    std::unordered_set<qint32> taken;
    std::vector<TElementList*> lists{&sheet.Elements};
    if (TDocument* doc = sheet.Document)
        for (int i = 0; i < doc->SheetCount(); ++i)
            if (&doc->Sheet(i) != &sheet) lists.push_back(&doc->Sheet(i).Elements);
    ForEachElementDeep(lists, [&](TElement* e) {
        // The component itself is skipped: it is already in the sheet's list when this runs, so
        // its own identity would otherwise always count as taken.
        if (e != &c)
            if (TComponentLinks* l = AsComponent(e)) taken.insert(l->GetComponentId());
    });
    // A new identity is drawn until it matches none of the other components in any sheet.
    while (taken.count(c.ComponentId))
        c.ComponentId = DrawComponentId();
}
} // namespace

TComponent* MakeComponent(TEditor& sheet) {
    TElementList& list = sheet.Elements;
    const bool any =
        std::any_of(list.begin(), list.end(), [](const TElementPtr& e) { return e->Selected; });
    // Without a selected top-level element nothing is recorded or changed.
    if (!any) return nullptr;
    sheet.RecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    auto made = std::make_unique<TComponent>();
    TComponent& c = *made;
    // The index advances only past unselected elements, because Take(i) closes the gap and the
    // next element is then at i. Selected elements at 1 and 2 are both taken at index 1, and they
    // keep their order in the body.
    for (size_t i = 0; i < list.size();) {
        if (!list[i]->Selected) {
            ++i;
            continue;
        }
        c.Body->Add(list.Take(i));
    }
    list.push_back(std::move(made));
    makeIdentityUnique(sheet, c);
    const TRRect body = NormalizedRect(c.Body->GetBounds());
    const TTextSettings& presets = g_TextSettings;
    // The value label stands one value height above the body's top-left corner, and the designator
    // one designator height above that. With Top 100, value height 10 and designator height 12,
    // they sit at y 90 and 78.
    setLabel(*c.ValueLabel, presets.TextValue,
             {body.Left, body.Top - float(presets.TextValue.Height)});
    setLabel(
        *c.DesignatorLabel, presets.TextDesignator,
        {body.Left, body.Top - float(presets.TextValue.Height) - float(presets.TextDesignator.Height)});
    c.SetFormLayer(sheet.FormSheetEditing);
    c.SetSelected(true);
    sheet.InvalidateWorld(c.GetBounds());
    sel.ShowAllHandles();
    sheet.RaiseSelectionChanged();
    return &c;
}

bool DissolveComponents(TEditor& sheet, bool recordUndo) {
    TSelection& sel = sheet.Selection();
    std::vector<TComponent*> chosen;
    for (TElement* e : sel.SelectedList())
        if (auto* c = dynamic_cast<TComponent*>(e)) chosen.push_back(c);
    if (chosen.empty()) return false;
    if (recordUndo) sheet.RecordUndo();
    sel.HideHandles();
    for (TComponent* c : chosen) {
        const TElementPlace place = FindPlace(sheet.Elements, *c);
        // A component that is no longer found in the sheet's lists is skipped.
        if (!place.List) continue;
        sheet.InvalidateWorld(c->GetBounds());
        InvalidateRelatedComponents(sheet, *c);
        // The contacts leave with the body: they no longer belong to the parent's family.
        c->SetParent(nullptr);
        TElementList body = c->Body->TakeChildren();
        // Each body element goes into the group that held the component, or to the end of the list
        // that held it.
        for (TElementPtr& e : body.TakeAll()) {
            if (place.Group)
                place.Group->Add(std::move(e)); // takes the group's layer, as it had
            else
                place.List->push_back(std::move(e));
        }
        NoteElementAdopted();
        TElement* promoted = nullptr;
        // TakeNested frees the component and may report a promoted element, whose area is then
        // redrawn.
        TakeNested(sheet.Elements, *c, &promoted); // freed with its labels
        if (promoted) sheet.InvalidateWorld(promoted->GetBounds());
    }
    sel.ShowAllHandles();
    sheet.RaiseSelectionChanged();
    return true;
}
