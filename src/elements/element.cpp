// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/element.h"

#include "platform/stream.h"

#include <QPainterPath>
#include <cmath>

// A reader whose Version is 0 or negative has no known version yet and reads as the current one,
// 80.
int VersionOf(const TStreamReader& s) {
    return s.Version > 0 ? s.Version : kCurrentFileVersion;
}

// Both stamps only ever grow; caches keep the value they saw and rebuild once it differs.
quint64 g_ElementLifeStamp = 0;
quint64 g_ElementOrderStamp = 0;
// A nesting count rather than a flag, so pauses may nest; any value above 0 stops the life stamp.
int g_ElementLifeStampPaused = 0;

// Creation and destruction both bump the life stamp, so a cache keyed by address notices when a
// freed address could come back for a new element.
TElement::TElement(quint8 typeCode) : TypeCode(typeCode) {
    if (!g_ElementLifeStampPaused) ++g_ElementLifeStamp;
}

TElement::~TElement() {
    if (!g_ElementLifeStampPaused) ++g_ElementLifeStamp;
}

void TElement::AddOutline(const TView&, QPainterPath&) const {}

// The bounds go through the view's RepaintRect and then grow by 2 pixels on each side.
TIRect TElement::GetScreenRect(const TView& view) const {
    return view.RepaintRect(GetBounds()).Inflated(2);
}

TIRect TElement::GetGripScreenRect(const TView& view) const { return GetScreenRect(view); }

// Only exact white survives. For example, LineColor 0 with FillColor 0xFFFFFF and color 0x0000FF
// gives a red outline and a white fill.
void TElement::SetColor(qint32 color) {
    if (LineColor != clWhite) LineColor = color;
    if (FillColor != clWhite) FillColor = color;
}

void TElement::SaveToStream(TStreamWriter& s) const { SaveHeader(s); }

// The write order must match the read order in LoadHeader. The sizes 1+1+4+4+1+3+4+1+3+1 add up to
// the 23-byte header.
void TElement::SaveHeader(TStreamWriter& s, quint8 penStyle) const {
    s.WriteBool(NoLine);
    s.WriteBool(NoFill);
    s.WriteI32(LineWidth);
    s.WriteI32(LineColor);
    s.WriteU8(penStyle);
    s.WriteRaw(Reserved1, 3);
    s.WriteI32(FillColor);
    s.WriteU8(FillStyle);
    s.WriteRaw(Reserved2, 3);
    s.WriteBool(FormLayer);
}

// Negative colours are read as 0. FormLayer goes through the virtual SetFormLayer, so a subclass
// sees it as if it were set in the editor.
void TElement::LoadHeader(TStreamReader& s) {
    NoLine = s.ReadBool();
    NoFill = s.ReadBool();
    LineWidth = s.ReadI32();
    LineColor = s.ReadI32();
    PenStyle = s.ReadU8();
    s.ReadRaw(Reserved1, 3);
    FillColor = s.ReadI32();
    FillStyle = s.ReadU8();
    s.ReadRaw(Reserved2, 3);
    if (LineColor < 0) LineColor = 0;
    if (FillColor < 0) FillColor = 0;
    SetFormLayer(s.ReadBool());
    // A closed shape with neither outline nor fill would be invisible.
    if ((TypeCode == etEllipse || TypeCode == etRectangle || TypeCode == etPolygon) && NoLine && NoFill) {
        // The shape then gets the thinnest black solid outline in place of nothing.
        NoLine = false;
        LineWidth = 0;
        LineColor = 0;
        PenStyle = 0;
    }
}

// ------------------------------------------------------------------------------ owned lists

static_assert(alignof(TElement) > 1, "the owner word tags an element pointer in its low bit");

// Follows element owners upward; the topmost element's sheet is the answer, which is null when
// that element lies in a free list.
TSheet* TElement::HomeSheet() const {
    const TElement* e = this;
    while (TElement* up = e->OwnerElement()) e = up;
    return e->OwnerSheet();
}

// Sets only the tagged element owner; unlike list adoption it does not bump the order stamp.
void AdoptPart(TElement& owner, TElement& part) {
    part.SetOwner(nullptr, &owner);
}

// SetOwner prefers the element when both are set; a free list, with neither, leaves its elements
// ownerless.
void TElementList::adopt(TElement& e) const {
    ++g_ElementOrderStamp;
    e.SetOwner(m_sheet, m_element);
}

void TElementList::release(TElement& e) {
    ++g_ElementOrderStamp;
    e.SetOwner(nullptr, nullptr);
}

// A move-constructed list has no owner of its own, so adopting here clears the owners of the
// elements it takes. The source vector is cleared explicitly, since a moved-from vector is only
// left valid.
TElementList::TElementList(TElementList&& other) noexcept : m_items(std::move(other.m_items)) {
    other.m_items.clear();
    for (const TElementPtr& e : m_items)
        if (e) adopt(*e);
}

// clear() frees this list's own elements before the others move in; the list keeps its own owner.
TElementList& TElementList::operator=(TElementList&& other) noexcept {
    if (this == &other) return *this;
    clear();
    m_items = std::move(other.m_items);
    other.m_items.clear();
    for (const TElementPtr& e : m_items)
        if (e) adopt(*e);
    return *this;
}

// Null entries may be stored; only real elements are adopted.
void TElementList::push_back(TElementPtr e) {
    if (e) adopt(*e);
    m_items.push_back(std::move(e));
}

TElementList::const_iterator TElementList::insert(const_iterator pos, TElementPtr e) {
    if (e) adopt(*e);
    return m_items.insert(pos, std::move(e));
}

// The unique_ptr destroys the element, so there is no owner to clear.
TElementList::const_iterator TElementList::erase(const_iterator pos) {
    return m_items.erase(pos);
}

TElementList::const_iterator TElementList::erase(const_iterator first, const_iterator last) {
    return m_items.erase(first, last);
}

void TElementList::clear() {
    // Elements may look at their neighbours while they go: the list empties first.
    Store doomed;
    // After the swap the list is already empty while the elements' destructors run.
    doomed.swap(m_items);
    doomed.clear();
}

// at() rejects a bad index before anything is moved; the slot is erased, so later slots shift down
// by one.
TElementPtr TElementList::Take(size_t i) {
    TElementPtr e = std::move(m_items.at(i));
    m_items.erase(m_items.begin() + std::ptrdiff_t(i));
    if (e) release(*e);
    return e;
}

// Slot i keeps its place; only its content changes owner.
TElementPtr TElementList::Replace(size_t i, TElementPtr e) {
    TElementPtr old = std::move(m_items.at(i));
    if (old) release(*old);
    if (e) adopt(*e);
    m_items[i] = std::move(e);
    return old;
}

void TElementList::Reverse() {
    ++g_ElementOrderStamp;
    std::reverse(m_items.begin(), m_items.end());
}

// Switching to a sheet drops any element owner, and every element already held is adopted again.
void TElementList::SetOwner(TSheet* sheet) {
    m_sheet = sheet;
    m_element = nullptr;
    for (const TElementPtr& e : m_items)
        if (e) adopt(*e);
}

void TElementList::SetOwner(TElement* element) {
    m_sheet = nullptr;
    m_element = element;
    for (const TElementPtr& e : m_items)
        if (e) adopt(*e);
}

// Appending a list to itself would read and fill the same vector, so it does nothing.
void TElementList::Append(TElementList&& other) {
    if (&other == this) return;
    m_items.reserve(m_items.size() + other.m_items.size());
    for (TElementPtr& e : other.m_items) {
        if (e) adopt(*e);
        m_items.push_back(std::move(e));
    }
    other.m_items.clear();
}

// first is clamped: with 5 slots, TakeFrom(7) returns nothing, while TakeFrom(2) releases and
// returns slots 2..4 and leaves 2.
TElementList::Store TElementList::TakeFrom(size_t first) {
    Store out;
    first = std::min(first, m_items.size());
    out.reserve(m_items.size() - first);
    for (size_t i = first; i < m_items.size(); ++i) {
        if (m_items[i]) release(*m_items[i]);
        out.push_back(std::move(m_items[i]));
    }
    m_items.resize(first);
    return out;
}

// Owners are set while the elements still sit in other; the move then leaves null pointers behind,
// which clear() drops.
void TElementList::Insert(size_t pos, TElementList&& other) {
    if (&other == this) return;
    for (const TElementPtr& e : other.m_items)
        if (e) adopt(*e);
    m_items.insert(m_items.begin() + std::ptrdiff_t(pos),
                   std::make_move_iterator(other.m_items.begin()),
                   std::make_move_iterator(other.m_items.end()));
    other.m_items.clear();
}

void TElementList::Permute(const std::vector<size_t>& order) {
    // A slot out of range, repeated or missing would lose an element: nothing changes then.
    if (order.size() != m_items.size()) return;
    // For example, order {2,0,1} on [A,B,C] passes the check and yields [C,A,B]; order {0,0,1}
    // stops at the repeated 0.
    std::vector<bool> seen(m_items.size());
    for (size_t k : order) {
        if (k >= seen.size() || seen[k]) return;
        seen[k] = true;
    }
    ++g_ElementOrderStamp;
    Store moved;
    moved.reserve(m_items.size());
    for (size_t k : order) moved.push_back(std::move(m_items[k]));
    m_items = std::move(moved);
}
