// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/geometry.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

class QJsonObject;
class QPainterPath;
class TDrawContext;
class TStreamReader;
class TStreamWriter;
class TSVG;
class TSheet;
class TElementList;

// Stored type codes; the factory dispatches on the low 7 bits.
enum TElementType : quint8 {
    etLine = 0,
    etEllipse = 1,
    etRectangle = 2,
    etText = 3,
    etPolyLine = 4,
    etPolygon = 5,
    etGroup = 6,
    etComponent = 7,
    etJunctionDot = 8,
    etPixelBitmap = 9,
    etTextRect = 10,
    etContactText = 11,
    etBezier = 12,
    etDimension = 14,
};

// Colours are 0x00BBGGRR in signed 32-bit fields.
constexpr qint32 clBlack = 0x000000;
constexpr qint32 clWhite = 0xFFFFFF;
constexpr qint32 clRed = 0x0000FF;

// The common base of every element: the stored header and the thirty operations, in the order
// the rest of the program knows them. Lists own their elements through std::unique_ptr; the
// destructor releases everything the element owns.
class TElement {
public:
    explicit TElement(quint8 typeCode);
    virtual ~TElement();
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    // Header, in declaration order.
    qint32 LineWidth = 2; // 1/10 mm; 0 is the thinnest line
    qint32 LineColor = clBlack;
    quint8 PenStyle = 0; // dash style 0..7; junction dots keep their diameter here while stored
    quint8 Reserved1[3] = {0, 0, 0};
    qint32 FillColor = clWhite;
    quint8 FillStyle = 0; // 0 solid, 2..7 hatches; 1 is never set
    quint8 Reserved2[3] = {0, 0, 0};
    const quint8 TypeCode;
    bool IsLabel = false;
    bool Marked = false;   // scratch mark of parts-list and numbering passes; not stored
    bool Selected = false; // not stored
    bool Visible = true;   // not stored
    bool FormLayer = false;
    bool TwoColor = false;
    // Declared among the other one-byte fields, so an element has no padding holes.
    bool NoLine = false;
    qint32 LineColor2 = clRed;
    qint32 ShapePenStyle = 0;
    bool InnerStripe = false;
    bool CrossStripes = false;
    bool NoFill = true;
    qint32 InnerStripeColor = 0;
    qint32 CrossStripeColor = 0;
    qint32 HatchWidth = 0;
    qint32 HatchDistance = 0;

    // Where the element lives: the sheet whose list holds it, or the element (group, component)
    // it is a part of; both none while it is in no owned list. Kept by TElementList.
    TSheet* OwnerSheet() const {
        return m_owner & kOwnerIsElement ? nullptr : reinterpret_cast<TSheet*>(m_owner);
    }
    TElement* OwnerElement() const {
        return m_owner & kOwnerIsElement
                   ? reinterpret_cast<TElement*>(m_owner & ~kOwnerIsElement)
                   : nullptr;
    }
    // The sheet at the end of the owner chain, or none.
    TSheet* HomeSheet() const;

    // 0
    virtual void Done() {}
    // 1
    virtual bool HitPoint(const TView& view, QPoint screen) const = 0;
    // 2: draws nothing while Visible is false
    virtual void Draw(TDrawContext& dc) = 0;
    // Brings up to date, on the calling thread, everything Draw would otherwise derive as it
    // draws (shown texts, layouts, glyph outlines, converted images, lazy bounds), members of
    // groups and components included. Afterwards, until the element or its sheet changes, a Draw
    // with a context whose Prepared is set only reads the element, so several threads may draw
    // it at once. The pixels are those of an unprepared Draw.
    virtual void PrepareDrawing(const TDrawContext& dc) {}
    // 3: outline path in device coordinates of the view's pixel mode
    virtual void AddOutline(const TView& view, QPainterPath& path) const;
    // 4
    virtual void MoveBy(TRPoint v) = 0;
    // 5: normalised, widened by half the line width and by line ends
    virtual TRRect GetBounds() const = 0;
    // 6
    virtual TIRect GetGripScreenRect(const TView& view) const;
    // 7: GetBounds on the screen, floored/ceiled, inflated by 2 pixels
    virtual TIRect GetScreenRect(const TView& view) const;
    // 8: the editor moves a grip by writing through the pointer
    virtual void AddGrips(std::vector<TRPoint*>& grips) {}
    // 9
    virtual void ScaleAt(TRPoint c, double fx, double fy) = 0;
    // 10
    virtual void ShearAt(TRPoint c, double sx, double sy) = 0;
    // 11: recompute derived values after grips were moved
    virtual void GripsChanged() {}
    // 12: positive angles turn clockwise on the screen
    virtual void RotateAt(TRPoint c, double radians) = 0;
    // 13
    virtual void MirrorX(TRPoint axis) = 0;
    // 14
    virtual void MirrorY(TRPoint axis) = 0;
    // 15: writes the record, common header first
    virtual void SaveToStream(TStreamWriter& s) const;
    // 16
    virtual void LoadFromStream(TStreamReader& s) = 0;
    // 17
    virtual void SetSelected(bool on) { Selected = on; }
    // 18
    virtual void SetVisible(bool on) { Visible = on; }
    // 19
    virtual TRPoint GetRefPoint() const = 0;
    // 20
    virtual TRPoint GetGridAnchor() const { return GetRefPoint(); }
    // 21
    virtual void SetFormLayer(bool on) { FormLayer = on; }
    // 22: outline and fill take the colour unless they are exactly white
    virtual void SetColor(qint32 color);
    // 23: copy the drawing tool's current style
    virtual void ApplyCurrentStyle() {}
    // 24: restore the factory style
    virtual void ResetStyle() {}
    // 25: moves the point onto a nearby characteristic point
    virtual bool SnapToPoint(const TView& view, TRPoint& p) const { return false; }
    // 26
    virtual void AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {}
    // 27: index of the segment under the point, -1 for none
    virtual int SegmentAt(const TView& view, QPoint screen) const { return -1; }
    // 28
    virtual void WriteSvg(TSVG& svg) const {}
    // 29: with enclose the element must lie wholly inside, else touching suffices
    virtual bool HitRect(const TView& view, const TIRect& rect, bool enclose) const = 0;

    // Beyond the thirty operations:
    // The elements this one owns (group children, component body and labels) in stored order,
    // so walks over a whole document (re-linking, search, placeholders) reach nested elements.
    virtual void AppendChildren(std::vector<TElement*>& out) {}
    // The child at a position of that order, or none past the last: lets a cache of where an
    // element sits check each step of its path in constant time.
    virtual const TElement* ChildAt(size_t index) const { return nullptr; }
    // Writes the stored fields after the common header under their design names for
    // `kavro-cli dump`; false when the type has none of its own to show (the dump then shows
    // the record bytes).
    virtual bool DumpTypeFields(QJsonObject& out) const { return false; }

private:
    friend class TElementList;
    friend void AdoptPart(TElement& owner, TElement& part);
    // The owning sheet, or the owning element with the low bit set (both are aligned), so the
    // owner costs one word per element.
    static constexpr quintptr kOwnerIsElement = 1;
    void SetOwner(TSheet* sheet, TElement* element) {
        m_owner = element ? reinterpret_cast<quintptr>(element) | kOwnerIsElement
                          : reinterpret_cast<quintptr>(sheet);
    }
    quintptr m_owner = 0;

protected:
    // The 23-byte stored header every record except the group record starts with.
    void SaveHeader(TStreamWriter& s) const { SaveHeader(s, PenStyle); }
    // The same with another byte in the PenStyle slot (junction dots store their diameter there).
    void SaveHeader(TStreamWriter& s, quint8 penStyle) const;
    void LoadHeader(TStreamReader& s);
};

// Counts every change of where an element stands: put into or taken out of a list, or its list
// reordered; caches that depend on document order (the first text linking to a target) follow it.
extern quint64 g_ElementOrderStamp;

using TElementPtr = std::unique_ptr<TElement>;
// An owned list of elements (a sheet's drawing, a group's children). Every way in sets the
// element's owner to the list's, every way out clears it, so an element always knows where it
// lives. Slots are read-only from outside: replacing or releasing an element in place would
// bypass that, so it goes through Replace and Take.
class TElementList {
public:
    using Store = std::vector<TElementPtr>;
    using value_type = TElementPtr;
    using size_type = size_t;
    using const_iterator = Store::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = Store::const_reverse_iterator;

    TElementList() = default; // a free list: its elements have no owner
    explicit TElementList(TSheet* sheet) : m_sheet(sheet) {}
    explicit TElementList(TElement* element) : m_element(element) {}
    ~TElementList() { clear(); }
    TElementList(const TElementList&) = delete;
    TElementList& operator=(const TElementList&) = delete;
    // Moving hands the elements over; each list keeps its own owner.
    TElementList(TElementList&& other) noexcept;
    TElementList& operator=(TElementList&& other) noexcept;

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void reserve(size_t n) { m_items.reserve(n); }
    const TElementPtr& operator[](size_t i) const { return m_items[i]; }
    const TElementPtr& at(size_t i) const { return m_items.at(i); }
    const TElementPtr& front() const { return m_items.front(); }
    const TElementPtr& back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_reverse_iterator rbegin() const { return m_items.rbegin(); }
    const_reverse_iterator rend() const { return m_items.rend(); }

    void push_back(TElementPtr e);
    const TElementPtr& emplace_back(TElementPtr e) {
        push_back(std::move(e));
        return back();
    }
    void pop_back() { erase(end() - 1); }
    // Puts every element of other at pos, in order.
    void Insert(size_t pos, TElementList&& other);
    // Slot k takes the element that was in slot order[k]; order is a permutation of the slots.
    void Permute(const std::vector<size_t>& order);
    // Takes every element out (owners cleared), in order.
    Store TakeAll() { return TakeFrom(0); }
    // The same for the slots from first on.
    Store TakeFrom(size_t first);
    // Moves every element of other to the end of this list.
    void Append(TElementList&& other);
    const_iterator insert(const_iterator pos, TElementPtr e);
    // Frees the elements.
    const_iterator erase(const_iterator pos);
    const_iterator erase(const_iterator first, const_iterator last);
    void clear();
    // Takes an element out (its owner cleared) and hands it over.
    TElementPtr Take(size_t i);
    TElementPtr TakeBack() { return Take(size() - 1); }
    // Puts e in slot i and hands back what was there.
    TElementPtr Replace(size_t i, TElementPtr e);
    // Frees every element the predicate picks; how many went.
    template <class Pred> size_t EraseIf(Pred pick) {
        const auto from = std::stable_partition(m_items.begin(), m_items.end(),
                                                [&](const TElementPtr& e) { return !pick(e); });
        const size_t n = size_t(m_items.end() - from);
        Store doomed;
        doomed.reserve(n);
        for (auto it = from; it != m_items.end(); ++it) doomed.push_back(std::move(*it));
        m_items.erase(from, m_items.end());
        return n;
    }
    // Reorders the slots; the same elements stay, so no owner changes.
    template <class Less> void StableSort(Less less) {
        ++g_ElementOrderStamp;
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }
    // The picked elements first, each part in its order; the index of the first one not picked.
    template <class Pred> size_t StablePartition(Pred pick) {
        ++g_ElementOrderStamp;
        return size_t(std::stable_partition(m_items.begin(), m_items.end(), pick) -
                      m_items.begin());
    }
    void Reverse();
    void Swap(size_t a, size_t b) {
        ++g_ElementOrderStamp;
        std::swap(m_items.at(a), m_items.at(b));
    }
    // The owner this list gives its elements (for lists made before their owner).
    void SetOwner(TSheet* sheet);
    void SetOwner(TElement* element);

private:
    void adopt(TElement& e) const;
    static void release(TElement& e);
    Store m_items;
    TSheet* m_sheet = nullptr;
    TElement* m_element = nullptr;
};

// Makes part a fixed part of owner (a component's body and labels, a box's lines).
void AdoptPart(TElement& owner, TElement& part);

// Creates the empty element of a stored type code (low 7 bits); none for 13 and 15..127.
TElementPtr ElementFactory(quint8 code);
// Class name of a type code ("TPolyLine"); empty for codes without a type.
const char* ElementClassName(quint8 code);

// Counts every creation and destruction of an element, and every adoption of an existing element
// into a group (TGruppe::Add), so caches that name elements by address (the placeholder locator)
// know when an address may have been reused or an element may have entered a nested list. Text
// boxes pause it while they rebuild their own line texts, which no such cache names.
extern quint64 g_ElementLifeStamp;
extern int g_ElementLifeStampPaused;
// Code that moves an existing element into a nested list by other means says so.
inline void NoteElementAdopted() {
    if (!g_ElementLifeStampPaused) ++g_ElementLifeStamp;
}
class TElementLifeStampPause {
public:
    TElementLifeStampPause() { ++g_ElementLifeStampPaused; }
    ~TElementLifeStampPause() { --g_ElementLifeStampPaused; }
    TElementLifeStampPause(const TElementLifeStampPause&) = delete;
    TElementLifeStampPause& operator=(const TElementLifeStampPause&) = delete;
};

constexpr int kCurrentFileVersion = 80;
// A constructor tag: the element is made to be read from a record of the current version, which
// sets what the constructor would otherwise derive (the preset, a measurement, a new identity).
struct TForReading {};
// The format version of the records a reader reads.
int VersionOf(const TStreamReader& s);
