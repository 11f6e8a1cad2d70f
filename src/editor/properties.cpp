// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/properties.h"

#include "editor/selection.h"
#include "elements/group.h"
#include "elements/component.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>

// `only` is true just when every edited element has that one type, so any mixed selection hides
// the type-specific categories. Example: a text plus an ellipse sets two bits, so Text, Ellipse
// and Font all fail, because the ellipse lies outside kFontTypes.
bool CategoryVisible(TPropCategory category, const TPropContext& c) {
    const quint16 m = c.Mask;
    auto only = [m](int type) { return m == TypeBit(type); };
    using C = TPropCategory;
    switch (category) {
    case C::Position:
        return m != 0 && !c.Preset && !c.LibraryElement;
    case C::Outline:
        return MaskWithin(m, kOutlineTypes);
    case C::LineEnds:
        return MaskWithin(m, kLineTypes);
    case C::Fill:
        return MaskWithin(m, kFillTypes);
    case C::Ellipse:
        return only(etEllipse);
    case C::Rectangle:
        return only(etRectangle);
    case C::Font:
        return MaskWithin(m, kFontTypes);
    case C::Text:
        // A text preset shows the Text category only when it is the text tool's preset, whose text
        // is typed in the panel.
        return only(etText) && (!c.Preset || c.TextTool);
    case C::TextLinks:
        return only(etText) && !c.Preset && !c.ComponentEditor;
    case C::TextBox:
        return only(etTextRect) && !c.Preset;
    case C::Contact:
        return only(etContactText) && !c.Preset;
    case C::Component:
    case C::LibraryCaption:
        return only(etComponent);
    case C::ComponentContacts:
        return only(etComponent) && c.ComponentHasContacts;
    case C::ParentChild:
        return only(etComponent) && !c.LibraryElement && !c.ComponentEditor;
    case C::Junction:
        return only(etJunctionDot);
    case C::Dimension:
        return only(etDimension);
    case C::Picture:
        return only(etPixelBitmap);
    case C::Sheet:
    case C::FormSheet:
        // The sheet categories need an empty mask, so they show only when nothing is edited.
        // Scale, unlike Sheet and FormSheet, also shows in the component editor.
        return m == 0 && c.HasSheet && !c.ComponentEditor;
    case C::Scale:
        return m == 0 && c.HasSheet;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

// Supplies the `types` bits that a category's controls pass to Gather, CountOfTypes and
// TPropertyEdit::Change.
quint16 CategoryTypes(TPropCategory category) {
    using C = TPropCategory;
    switch (category) {
    case C::Position:
        return kAllTypes;
    case C::Outline:
        return kOutlineTypes;
    case C::LineEnds:
        return kLineTypes;
    case C::Fill:
        return kFillTypes;
    case C::Ellipse:
        return TypeBit(etEllipse);
    case C::Rectangle:
        return TypeBit(etRectangle);
    case C::Font:
        return kFontTypes;
    case C::Text:
    case C::TextLinks:
        return TypeBit(etText);
    case C::TextBox:
        return TypeBit(etTextRect);
    case C::Contact:
        return TypeBit(etContactText);
    case C::Component:
    case C::LibraryCaption:
    case C::ComponentContacts:
    case C::ParentChild:
        return TypeBit(etComponent);
    case C::Junction:
        return TypeBit(etJunctionDot);
    case C::Dimension:
        return TypeBit(etDimension);
    case C::Picture:
        return TypeBit(etPixelBitmap);
    case C::Sheet:
    case C::Scale:
    case C::FormSheet:
        // A mask of 0 matches no element in Change or CountOfTypes.
        return 0;
    }
    return 0;
}

namespace {
// A selected group's members carry the flag too; a member left unselected stays out.
void openGroups(TElement* e, std::vector<TElement*>& out) {
    // Clips (fixed symbols) are never edited in the panel.
    if (e->TypeCode == etComponent && static_cast<const TComponent*>(e)->FixedSymbol) return;
    // The cast runs only when the type code says group. If the cast fails, the element is pushed
    // as it is.
    auto* g = e->TypeCode == etGroup ? dynamic_cast<TGroup*>(e) : nullptr;
    if (!g) {
        out.push_back(e);
        return;
    }
    // Only selected members descend, and nested groups open the same way. The result therefore
    // lists leaves in member order, never TGroup objects.
    for (const TElementPtr& child : g->Children)
        if (child->Selected) openGroups(child.get(), out);
}
} // namespace

// Order follows the selection, then member order inside each group. An empty selection gives an
// empty list.
std::vector<TElement*> EditedList(const std::vector<TElement*>& selected) {
    std::vector<TElement*> out;
    out.reserve(selected.size());
    for (TElement* e : selected)
        openGroups(e, out);
    return out;
}

quint16 TypeMask(const std::vector<TElement*>& list) {
    quint16 mask = 0;
    // TypeBit shifts within 16 bits, so codes of 16 and above are skipped rather than shifted out
    // of range. Elements with such codes never count in any mask.
    for (const TElement* e : list)
        if (e->TypeCode < 16) mask |= TypeBit(e->TypeCode);
    return mask;
}

int CountOfTypes(const std::vector<TElement*>& list, quint16 types) {
    return int(std::count_if(list.begin(), list.end(), [types](const TElement* e) {
        return e->TypeCode < 16 && (types & TypeBit(e->TypeCode));
    }));
}

// World units are 1/10 mm. Example: 400 world units show as 40 at scale 1 and as 80 at scale 2.
double ShownLength(double world, double scale) {
    return world / 10.0 * scale;
}

double WorldLength(double shown, double scale) {
    // This is the inverse of ShownLength: 80 at scale 2 gives 400. A scale of 0 or below gives 0
    // instead of a division by zero.
    return scale > 0 ? shown * 10.0 / scale : 0;
}

QString FormatLength(double shown) {
    if (!std::isfinite(shown)) shown = 0;
    // Without this, a value such as -0.003 would format as "-0.00".
    if (std::fabs(shown) < 0.005) shown = 0; // no "-0,00"
    QString text = QString::number(shown, 'f', 2);
    // QString::number always writes '.', so the dot is swapped for the interface's separator.
    const QChar sep = LocalDecimalSeparator();
    if (sep != QLatin1Char('.')) text.replace(QLatin1Char('.'), sep);
    return text;
}

double ParseNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    // Example: "12,5" reads as 12.5. "1.234,5" becomes "1.234.5", which fails, so it returns 0
    // with ok false.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool read = false;
    double v = t.toDouble(&read);
    // "inf" or "nan" count as unreadable, just as text that does not parse.
    if (!read || !std::isfinite(v)) v = 0, read = false;
    if (ok) *ok = read;
    return v;
}

double ClampShownLength(double shown, double scale, double minimum) {
    if (!std::isfinite(shown)) shown = 0;
    // Rounding to two decimals happens before the clamp. Example at scale 1 with minimum 0.5:
    // 0.004 rounds to 0, then rises to 0.5; 1500 drops to 1200.
    const double upper = scale * 1200;
    // Two decimals, as the field writes it back.
    return std::clamp(std::nearbyint(shown * 100) / 100, scale * minimum, upper);
}

TRPoint ReferencePoint(const TRRect& b, TPosReference reference) {
    switch (reference) {
    case TPosReference::TopLeft:
        return {b.Left, b.Top};
    case TPosReference::TopRight:
        return {b.Right, b.Top};
    case TPosReference::BottomLeft:
        return {b.Left, b.Bottom};
    case TPosReference::BottomRight:
        return {b.Right, b.Bottom};
    case TPosReference::Center:
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }
    return {b.Left, b.Top};
}

TRRect GeometricBounds(const TElement& e) {
    // The const_cast is needed because SelectionBounds takes non-const pointers. `true` leaves
    // line widths out of the bounds.
    return SelectionBounds({const_cast<TElement*>(&e)}, true);
}

void TPropertyEdit::SetEdited(std::vector<TElement*> edited) {
    m_edited = std::move(edited);
    m_mask = TypeMask(m_edited);
    // Each filling re-arms, so the first change after it records a fresh undo step.
    m_armed = true;
}

int TPropertyEdit::Change(quint16 types, const std::function<bool(const TElement&)>& differs,
                          const std::function<void(TElement&)>& write) {
    // When the elements were replaced, the change returns before any stale pointer is read.
    if (StillEdited && !StillEdited()) return 0;
    // All elements to change are collected before any write. `differs` is then judged on the
    // untouched state, and the undo step comes before the first write.
    std::vector<TElement*> changing;
    for (TElement* e : m_edited)
        if (e->TypeCode < 16 && (types & TypeBit(e->TypeCode)) && differs(*e))
            changing.push_back(e);
    if (changing.empty()) return 0;
    if (m_armed) {
        // The flag drops before the host is called. Every later change until Arm or SetEdited
        // joins the same undo step.
        m_armed = false;
        if (BeforeFirstChange) BeforeFirstChange();
    }
    for (TElement* e : changing) {
        // Both the old and the new bounds are repainted, since the write can move or resize the
        // element.
        if (Repaint) Repaint(e->GetBounds());
        write(*e);
        if (Repaint) Repaint(e->GetBounds());
    }
    return int(changing.size());
}

int TPropertyEdit::MoveTo(bool horizontal, double world, TPosReference reference, bool asGroup) {
    if (!std::isfinite(world)) return 0;
    // The group reference is taken once, before anything moves, so the whole list shifts by one
    // shared offset.
    const TRPoint groupRef =
        asGroup ? ReferencePoint(SelectionBounds(m_edited, true), reference) : TRPoint{};
    auto delta = [&](const TElement& e) {
        const TRPoint ref = asGroup ? groupRef : ReferencePoint(GeometricBounds(e), reference);
        // Example: horizontal, world 500, reference x at 420 gives d = 80, so the move is (80, 0).
        // An element already at 500 gives 0 and is skipped by `differs`. Per element, `write`
        // recomputes the delta before MoveBy, so it matches what `differs` saw.
        const double d = world - (horizontal ? ref.X : ref.Y);
        return horizontal ? TRPoint{float(d), 0} : TRPoint{0, float(d)};
    };
    return Change(
        kAllTypes,
        [&](const TElement& e) {
            const TRPoint d = delta(e);
            return d.X != 0 || d.Y != 0;
        },
        [&](TElement& e) { e.MoveBy(delta(e)); });
}
