// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/component.h"

#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/renderer.h"
#include "elements/elementdump.h"
#include "elements/factory_hook.h"
#include "elements/text.h"
#include "elements/textsettings.h"
#include "platform/stream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <unordered_set>

namespace {
// With a style the label is a preset text that starts empty, measured and placed at the origin.
// Without one, the bare reading constructor is used and LoadFromStream fills everything in.
// Exactly one of IsDesignator and IsValue is set.
std::unique_ptr<TText> NewLabel(const TTextStyle* style, bool designator) {
    auto t = style ? std::make_unique<TText>() : std::make_unique<TText>(TForReading{});
    t->IsDesignator = designator;
    t->IsValue = !designator;
    if (!style) return t;
    t->ApplyTextStyle(*style);
    // The texts are cleared after the style is applied, so the label starts without text; Measure
    // and PlaceAt then give it a layout before any text is set.
    t->SourceText.clear();
    t->ShownText.clear();
    t->Measure();
    t->PlaceAt({0, 0});
    return t;
}

// Recurses only into etGroup elements, depth first in list order. Contacts inside any other
// element type are not collected.
void CollectContacts(const TElementList& list, std::vector<TContactText*>& out) {
    for (const TElementPtr& e : list) {
        if (e->TypeCode == etContactText)
            out.push_back(static_cast<TContactText*>(e.get()));
        else if (e->TypeCode == etGroup)
            CollectContacts(static_cast<const TGroup&>(*e).Children, out);
    }
}
// A function-local static, so it is built on first use. Every constructor inserts this, and the
// destructor erases it. It holds bare addresses, so a new component created at a freed address
// counts as live again.
std::unordered_set<const TComponent*>& LiveComponents() {
    static std::unordered_set<const TComponent*> live;
    return live;
}
} // namespace

// Null is never live.
bool IsLiveComponent(const TComponent* c) {
    return c && LiveComponents().count(c) > 0;
}

std::vector<TContactText*> FindContacts(const TElementList& list) {
    std::vector<TContactText*> out;
    CollectContacts(list, out);
    return out;
}

TComponent::TComponent()
    : TCompound(etComponent), Body(std::make_unique<TGroup>()),
      DesignatorLabel(NewLabel(&g_TextSettings.TextDesignator, true)),
      ValueLabel(NewLabel(&g_TextSettings.TextValue, false)), ComponentId(DrawComponentId()) {
    // Registering first lets contacts that point here answer ParentComponent from the start.
    LiveComponents().insert(this);
    AdoptPart(*this, *Body);
    AdoptPart(*this, *DesignatorLabel);
    AdoptPart(*this, *ValueLabel);
    // AutoNum is false here and no children exist yet, so this only stores 0 and leaves the
    // designator label untouched.
    SetDesignatorNumber(0);
}

// ComponentId stays 0 until LoadFromStream reads one or draws a new one. SetDesignatorNumber is
// left to the loader too.
TComponent::TComponent(TForReading)
    : TCompound(etComponent), Body(std::make_unique<TGroup>()),
      DesignatorLabel(NewLabel(nullptr, true)), ValueLabel(NewLabel(nullptr, false)) {
    LiveComponents().insert(this);
    AdoptPart(*this, *Body);
    AdoptPart(*this, *DesignatorLabel);
    AdoptPart(*this, *ValueLabel);
}

TComponent::~TComponent() {
    // Erasing first makes every contact whose m_parent is this read ParentComponent as null. The
    // children keep their ParentId, so they can be linked again by identity.
    LiveComponents().erase(this);
    detachParent();
    for (TComponent* child : Children) {
        child->Parent = nullptr;
        child->setContactParents(nullptr);
    }
    Children.clear();
}

// ------------------------------------------------------------------------- numbering, parents

void TComponent::SetDesignatorNumber(qint32 n) {
    DesignatorNumber = n;
    if (AutoNum) {
        TText& label = *DesignatorLabel;
        // Example: Designator "R" with n = 12 shows "R12", and n = -1 shows "R-1". The label's own
        // font, alignment and height are passed back, so only the text changes.
        label.SetTextAndFormat(Designator + QString::number(n), label.Font, label.Alignment,
                               label.Font.Height);
    }
    // Children are refreshed so that their placeholders can take up the parent's new designator.
    if (IsParent)
        for (TComponent* child : Children)
            child->RefreshLabels();
}

void TComponent::setContactParents(TComponent* parent) {
    // FindContacts' order, without building the list: every link and unlink of a child passes
    // here.
    auto visit = [parent](auto& self, const TElementList& list) -> void {
        for (const TElementPtr& e : list) {
            if (e->TypeCode == etContactText)
                static_cast<TContactText*>(e.get())->m_parent = parent;
            else if (e->TypeCode == etGroup)
                self(self, static_cast<const TGroup&>(*e).Children);
        }
    };
    // Only the body is walked. The labels are plain texts, not contacts.
    visit(visit, Body->Children);
}

void TComponent::detachParent() {
    if (!Parent) return;
    auto& siblings = Parent->Children;
    // Erase-remove drops every occurrence of this from the parent's list. ParentId is left as it
    // is.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Parent = nullptr;
    setContactParents(nullptr);
}

void TComponent::SetParent(TComponent* parent) {
    // Making a component its own parent is ignored completely, and ParentId does not change.
    if (parent == this) return;
    // When the parent is already the same, the list work is skipped, but ParentId and the contacts
    // are still set again. A repeat call therefore picks up a parent ComponentId that has changed.
    if (Parent != parent) {
        detachParent();
        Parent = parent;
        // The check keeps a child from appearing twice in the parent's Children.
        if (parent && parent->ChildIndex(this) < 0) parent->Children.push_back(this);
    }
    ParentId = parent ? parent->ComponentId : 0;
    setContactParents(parent);
}

int TComponent::ChildIndex(const TComponent* child) const {
    const auto it = std::find(Children.begin(), Children.end(), child);
    // A linear search. With no match, -1 is returned.
    return it == Children.end() ? -1 : int(it - Children.begin());
}

QString TComponent::ShownDesignator() const {
    return DesignatorLabel->ShownText;
}
QString TComponent::ShownValue() const {
    return ValueLabel->ShownText;
}

std::vector<TContactText*> TComponent::Contacts() const {
    return FindContacts(Body->Children);
}

void TComponent::RefreshLabels() {
    DesignatorLabel->RefreshShownText();
    ValueLabel->RefreshShownText();
}

void TComponent::LinkParent(TComponentLinks& parent) {
    // Links whose object is not a TComponent are ignored.
    if (auto* p = dynamic_cast<TComponent*>(&parent)) SetParent(p);
}

void TComponent::AddChild(TComponentLinks& child) {
    // A child is always linked both ways, so that freeing either side leaves nothing dangling.
    auto* c = dynamic_cast<TComponent*>(&child);
    // Self and already-linked children are skipped. SetParent adds the child to this component's
    // Children.
    if (c && c != this && c->Parent != this) c->SetParent(this);
}

bool TComponent::BodyIsEmpty() const {
    return Body->Children.empty();
}

// ---------------------------------------------------------------------------------- operations

void TComponent::Done() {
    // This is the destructor's unlinking, but the component stays in the live registry.
    // TCompound::Done then runs Done on the body and on both labels.
    detachParent();
    for (TComponent* child : Children) {
        child->Parent = nullptr;
        child->setContactParents(nullptr);
    }
    Children.clear();
    TCompound::Done();
}

void TComponent::Draw(TDrawContext& dc) {
    if (!Visible) return;
    // InsideGroup is read before the scope below forces it to true, so the grid cross depends on
    // the caller's state.
    const bool inGroup = dc.View.Modes.InsideGroup;
    Body->Draw(dc);
    bool changed = false;
    {
        TDrawingInsideGroup scope(dc);
        for (auto [label, visible] : {std::pair{DesignatorLabel.get(), DesignatorVisible},
                                      std::pair{ValueLabel.get(), ValueVisible}}) {
            if (!visible) continue;
            // Drawing can lay the label out again and change ShownText, so the text is compared
            // before and after.
            const QString before = label->ShownText;
            label->Draw(dc);
            changed |= label->ShownText != before;
        }
    }
    // When dc.Prepared is set, PrepareDrawing has already refreshed the children.
    if (changed && IsParent && !dc.Prepared)
        for (TComponent* child : Children)
            child->RefreshLabels();
    if (dc.View.Modes.NodeEditing && !inGroup && !FixedSymbol) {
        // The grid cross: where the component snaps to the grid.
        const TRPoint a = GetGridAnchor();
        // The anchor plus AnchorOffset, mapped to screen coordinates.
        const QPointF c = dc.Map({a.X + AnchorOffset.X, a.Y + AnchorOffset.Y});
        // The half arm length is 6 px times the zoom, kept between 3 and 30. Example: zoom 0.25
        // gives 1.5, clamped to 3, and zoom 10 gives 60, clamped to 30.
        const double h = std::clamp(6.0 * dc.View.ZoomX, 3.0, 30.0);
        QPainter& p = dc.Painter;
        const QPen old = p.pen();
        p.setPen(QPen(ToQColor(clMarker), dc.AntiAliased ? 1.5 : 2));
        p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        p.setPen(old);
    }
}

void TComponent::PrepareDrawing(const TDrawContext& dc) {
    if (!Visible) return;
    Body->PrepareDrawing(dc);
    bool changed = false;
    for (auto [label, visible] : {std::pair{DesignatorLabel.get(), DesignatorVisible},
                                  std::pair{ValueLabel.get(), ValueVisible}}) {
        if (!visible) continue;
        const QString before = label->ShownText;
        label->PrepareDrawing(dc);
        changed |= label->ShownText != before;
    }
    // A child that was prepared after its parent is prepared a second time here.
    if (!changed || !IsParent) return;
    // A child met before its parent is prepared again with the parent's new labels.
    for (TComponent* child : Children) {
        child->RefreshLabels();
        child->PrepareDrawing(dc);
    }
}

TRRect TComponent::GetBounds() const {
    // have tells whether r holds anything yet. With an empty body, its bounds are replaced by the
    // first label that counts. With an empty body and no visible, non-empty label, the body's
    // bounds are returned as they are.
    bool have = !Body->Children.empty();
    TRRect r = Body->GetBounds();
    for (auto [label, visible] : {std::pair{DesignatorLabel.get(), DesignatorVisible},
                                  std::pair{ValueLabel.get(), ValueVisible}}) {
        if (!visible || label->ShownText.isEmpty()) continue;
        r = have ? UnionRect(r, label->GetBounds()) : label->GetBounds();
        have = true;
    }
    return r;
}

TRPoint TComponent::GetRefPoint() const {
    return Body->GetRefPoint();
}

bool TComponent::SnapToPoint(const TView& view, TRPoint& p) const {
    // A copy of the view, so SnapEndPointsOnly reaches only the body. The labels snap with the
    // caller's modes.
    TView body = view;
    if (!FixedSymbol) body.Modes.SnapEndPointsOnly = true;
    bool snapped = Body->SnapToPoint(body, p);
    // The first part that snaps wins, in the order body, designator, value.
    if (!snapped && DesignatorVisible) snapped = DesignatorLabel->SnapToPoint(view, p);
    if (!snapped && ValueVisible) snapped = ValueLabel->SnapToPoint(view, p);
    return snapped;
}

void TComponent::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    // This replaces TCompound's version, so the labels contribute no snap points.
    Body->AddSnapPoints(points, modes);
}

TElement* TComponent::PartAt(size_t index) const {
    switch (index) {
    case 0:
        return Body.get();
    case 1:
        return DesignatorLabel.get();
    case 2:
        return ValueLabel.get();
    default:
        // Null at index 3 ends every part loop in TCompound.
        return nullptr;
    }
}

bool TComponent::PartShown(size_t index) const {
    if (index == 1) return DesignatorVisible;
    if (index == 2) return ValueVisible;
    // The body is always shown.
    return true;
}

// ------------------------------------------------------------------------------------- records

void TComponent::SaveToStream(TStreamWriter& s) const {
    // There is no header or length, so LoadFromStream must read the same fields in exactly this
    // order.
    Body->SaveToStream(s);
    DesignatorLabel->SaveToStream(s);
    ValueLabel->SaveToStream(s);
    s.WriteBool(AutoNum);
    s.WriteBool(AskOnInsert);
    s.WriteBool(ValueVisible);
    s.WriteBool(DesignatorVisible);
    s.WriteString(LibraryCaption);
    s.WriteString(Designator);
    s.WriteI32(DesignatorNumber);
    s.WriteF32(AnchorOffset.X);
    s.WriteF32(AnchorOffset.Y);
    s.WriteI32(EditGrid);
    s.WriteBool(InPartsList);
    // Always four strings, because ExtraText is a fixed array.
    for (const QString& t : ExtraText)
        s.WriteString(t);
    s.WriteBool(IsParent);
    s.WriteI32(ComponentId);
    s.WriteI32(ParentId);
    s.WriteBool(FixedSymbol);
}

void TComponent::LoadFromStream(TStreamReader& s) {
    // Every version-dependent branch below keys on this value.
    const int v = VersionOf(s);
    // The old run-time link is dropped before reloading. The code below resets ParentId unless the
    // record carries one.
    detachParent();
    Body->LoadFromStream(s);
    DesignatorLabel->LoadFromStream(s);
    ValueLabel->LoadFromStream(s);
    AutoNum = s.ReadBool();
    AskOnInsert = s.ReadBool();
    ValueVisible = s.ReadBool();
    DesignatorVisible = s.ReadBool();
    // Version 80 and later store full strings. Older records use counted short strings.
    auto text = [&]() { return v >= 80 ? s.ReadString() : ReadCountedShortString(s); };
    LibraryCaption = text();
    Designator = text();
    DesignatorNumber = s.ReadI32();
    AnchorOffset.X = s.ReadF32();
    AnchorOffset.Y = s.ReadF32();
    EditGrid = s.ReadI32();
    InPartsList = s.ReadBool();
    // Reset, so that older records leave the slots they do not store empty.
    ExtraText = {};
    // From version 80 all four slots are read. From 50 to 79 only the first is read. Before 50,
    // none are read.
    if (v >= 80) {
        for (QString& t : ExtraText)
            t = s.ReadString();
    } else if (v >= 50) {
        ExtraText[0] = ReadCountedShortString(s);
    }
    if (v < 60) {
        // Old anchors were whole units measured from the body's top-left-most point.
        AnchorOffset = {float(RoundHalfEven(AnchorOffset.X)), float(RoundHalfEven(AnchorOffset.Y))};
        const TRPoint ref = GetRefPoint();
        TRPoint topLeft = ref;
        for (const TElementPtr& e : Body->Children) {
            if (e->TypeCode == etContactText) continue;
            const TRPoint p = e->GetRefPoint();
            topLeft = {std::min(topLeft.X, p.X), std::min(topLeft.Y, p.Y)};
        }
        // topLeft starts at ref, so each difference is zero or more. Example: ref (10, 20) and
        // top-left (4, 5) subtract (6, 15) from the rounded offset.
        AnchorOffset.X -= float(RoundHalfEven(double(ref.X) - topLeft.X));
        AnchorOffset.Y -= float(RoundHalfEven(double(ref.Y) - topLeft.Y));
    }
    // Defaults for records before version 70, which store no identities.
    IsParent = false;
    ParentId = 0;
    if (v >= 70) {
        IsParent = s.ReadBool();
        ComponentId = s.ReadI32();
        ParentId = s.ReadI32();
    }
    // Files before identities get random ones; 0 names no component (children store it for
    // "no parent"), so it is no identity either.
    if (v < 70 || ComponentId <= 0) ComponentId = DrawComponentId();
    FixedSymbol = v >= 80 ? s.ReadBool() : false;
    // With AutoNum, this replaces the loaded designator label's text with Designator followed by
    // the number.
    SetDesignatorNumber(DesignatorNumber);
    // The designator label's stored flag decides the form layer for every part.
    SetFormLayer(DesignatorLabel->FormLayer);
}

bool TComponent::DumpTypeFields(QJsonObject& o) const {
    // DumpPartApart may write the body on its own. Otherwise the body is dumped inline.
    if (!DumpPartApart(o, QStringLiteral("Body"), *Body))
        o.insert(QStringLiteral("Body"), DumpElement(*Body));
    o.insert(QStringLiteral("DesignatorLabel"), DumpElement(*DesignatorLabel));
    o.insert(QStringLiteral("ValueLabel"), DumpElement(*ValueLabel));
    o.insert(QStringLiteral("AutoNum"), AutoNum);
    o.insert(QStringLiteral("AskOnInsert"), AskOnInsert);
    o.insert(QStringLiteral("ValueVisible"), ValueVisible);
    o.insert(QStringLiteral("DesignatorVisible"), DesignatorVisible);
    o.insert(QStringLiteral("LibraryCaption"), LibraryCaption);
    o.insert(QStringLiteral("Designator"), Designator);
    o.insert(QStringLiteral("DesignatorNumber"), DesignatorNumber);
    o.insert(QStringLiteral("AnchorOffset"), DumpPoint(AnchorOffset));
    o.insert(QStringLiteral("EditGrid"), EditGrid);
    o.insert(QStringLiteral("InPartsList"), InPartsList);
    QJsonArray extra;
    for (const QString& t : ExtraText)
        extra.append(t);
    o.insert(QStringLiteral("ExtraText"), extra);
    o.insert(QStringLiteral("IsParent"), IsParent);
    o.insert(QStringLiteral("ComponentId"), ComponentId);
    o.insert(QStringLiteral("ParentId"), ParentId);
    o.insert(QStringLiteral("FixedSymbol"), FixedSymbol);
    // The run-time links the loader made.
    o.insert(QStringLiteral("LinkedParent"),
             Parent ? QJsonValue(Parent->ComponentId) : QJsonValue());
    QJsonArray children;
    for (const TComponent* c : Children)
        children.append(c->ComponentId);
    o.insert(QStringLiteral("LinkedChildren"), children);
    return true;
}
