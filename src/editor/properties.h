// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the properties panel edits, which of its categories fit, what it shows for several
// elements at once and how a typed value reaches them. Widget-free: the panel only shows and
// forwards.

#include "elements/element.h"

#include <QString>
#include <functional>
#include <vector>

constexpr quint16 TypeBit(int code) {
    return quint16(1u << code);
}
// Ellipse, rectangle, line, polygon, Bezier curve.
constexpr quint16 kOutlineTypes = 4150;
// Ellipse, rectangle, polygon.
constexpr quint16 kFillTypes = 38;
constexpr quint16 kLineTypes = TypeBit(etPolyLine) | TypeBit(etBezier);
constexpr quint16 kFontTypes =
    TypeBit(etText) | TypeBit(etTextRect) | TypeBit(etContactText) | TypeBit(etDimension);
constexpr quint16 kAllTypes = 0xFFFF;

// The categories of the panel, top to bottom.
enum class TPropCategory {
    Position,
    Outline,
    LineEnds,
    Fill,
    Ellipse,
    Rectangle,
    Font,
    Text,
    TextLinks,
    TextBox,
    Contact,
    Component,
    LibraryCaption,
    ComponentContacts,
    ParentChild,
    Junction,
    Dimension,
    Picture,
    Sheet,
    Scale,
    FormSheet,
};
constexpr int kPropCategoryCount = int(TPropCategory::FormSheet) + 1;

// What decides which categories show.
struct TPropContext {
    quint16 Mask = 0; // types of the edited elements; 0 when nothing is edited
    bool Preset = false;
    bool LibraryElement = false;
    bool ComponentEditor = false;
    bool HasSheet = true;
    bool ComponentHasContacts = false; // the one edited component has contacts
    bool TextTool = false; // the preset is the text tool's: its text is typed in the panel
};

// True when the mask is not empty and holds no type outside `allowed`.
constexpr bool MaskWithin(quint16 mask, quint16 allowed) {
    return mask != 0 && (mask & ~allowed) == 0;
}
bool CategoryVisible(TPropCategory category, const TPropContext& context);
// The element types a category's controls act on (the sheet categories act on none).
quint16 CategoryTypes(TPropCategory category);

// The edited list of a selection: groups replaced by their selected members, recursively;
// components stay components, but fixed symbols (clips) are left out.
std::vector<TElement*> EditedList(const std::vector<TElement*>& selected);
quint16 TypeMask(const std::vector<TElement*>& list);
// Elements of the list whose type lies in the mask.
int CountOfTypes(const std::vector<TElement*>& list, quint16 types);

// What a control shows for the edited elements of its types: the first one's value, whether
// another one differs, and how many contributed.
template <class T> struct TShown {
    T Value{};
    bool Mixed = false;
    int Count = 0;
};
template <class T, class Get>
TShown<T> Gather(const std::vector<TElement*>& list, quint16 types, Get get) {
    TShown<T> out;
    for (const TElement* e : list) {
        if (!(types & TypeBit(e->TypeCode))) continue;
        T v = get(*e);
        if (out.Count++ == 0)
            out.Value = std::move(v);
        else if (!(v == out.Value))
            out.Mixed = true;
    }
    return out;
}

// Lengths: shown in millimetres times the sheet's scale, stored in 1/10 mm.
double ShownLength(double world, double scale);
double WorldLength(double shown, double scale);
// Two decimals with the interface's separator ("40,00").
QString FormatLength(double shown);
// A typed number; "," and "." both separate decimals. Nothing readable counts as 0.
double ParseNumber(const QString& text, bool* ok = nullptr);
// A shown length entered in a field: above scale × 1200 becomes that, below `minimum` × scale
// (0 for positions) becomes that.
double ClampShownLength(double shown, double scale, double minimum = 0);

// Reference points of a box for the position fields.
enum class TPosReference { TopLeft, TopRight, BottomLeft, BottomRight, Center };
TRPoint ReferencePoint(const TRRect& box, TPosReference reference);
// Geometric bounds (without line widths) of one element or of a list.
TRRect GeometricBounds(const TElement& e);

// One filling of the panel: the edited list, and the changes that reach it. The first change
// after a filling (or after a field took the focus) asks the host to record one undo step.
class TPropertyEdit {
public:
    // The host records its undo step here (not in preset mode).
    std::function<void()> BeforeFirstChange;
    // An element's world rectangle needs repainting (before and after a change).
    std::function<void(const TRRect&)> Repaint;
    // Asked before a change touches the edited elements; false drops the change (they were
    // replaced since the filling).
    std::function<bool()> StillEdited;

    void SetEdited(std::vector<TElement*> edited);
    const std::vector<TElement*>& Edited() const { return m_edited; }
    quint16 Mask() const { return m_mask; }
    // The panel was filled or a field took the focus: the next change is a new undo step.
    void Arm() { m_armed = true; }
    bool Armed() const { return m_armed; }

    // Writes a value into every edited element of the types whose value differs. Returns how
    // many changed; nothing changes (and no undo step) when all already hold it.
    template <class T, class Get, class Set>
    int SetField(quint16 types, const T& value, Get get, Set set) {
        return Change(
            types, [&](const TElement& e) { return !(get(e) == value); },
            [&](TElement& e) { set(e, value); });
    }
    // The general form: `differs` tells whether `write` would change the element.
    int Change(quint16 types, const std::function<bool(const TElement&)>& differs,
               const std::function<void(TElement&)>& write);

    // Moves the edited elements so that their reference point's x (or y) lies at a world
    // coordinate: each by its own bounds, or, as a group, all by the bounds of the whole list.
    int MoveTo(bool horizontal, double world, TPosReference reference, bool asGroup);

private:
    std::vector<TElement*> m_edited;
    quint16 m_mask = 0;
    bool m_armed = true;
};
