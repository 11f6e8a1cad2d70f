// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/componenteditor.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/elementlist.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/stream.h"

#include <algorithm>
#include <tuple>

namespace {

// The editor sheet never shows as a page; its name only has to differ from the user's.
const QString kEditorSheetName = QStringLiteral("#Bauteileditor#");
constexpr qint32 kEditorSheetSize = 800; // mm

float snapped(float v, int g) {
    return float(RoundHalfEven(double(v) / g) * g);
}

QByteArray listBytes(const TElementList& list) {
    QByteArray bytes;
    TStreamWriter w(&bytes);
    WriteElementList(w, list);
    return bytes;
}

// Reads a list written by listBytes; the components read keep their identities (the re-linking
// comes when the edit is saved).
void readList(const QByteArray& bytes, TElementList& into) {
    TStreamReader r(bytes);
    ReadElementList(r, into);
    ComponentRegister().clear();
}

QByteArray recordOf(const TText& t) {
    QByteArray bytes;
    TStreamWriter w(&bytes);
    t.SaveToStream(w);
    return bytes;
}

// A text with the label's look, position and size, showing the marker text.
std::unique_ptr<TText> makeMarker(const TText& label, const QString& text) {
    auto m = std::make_unique<TText>();
    m->Corners = label.Corners;
    m->Font = label.Font;
    m->Alignment = label.Alignment;
    m->Fill = label.Fill;
    m->FillColorText = label.FillColorText;
    m->ReverseDirection = label.ReverseDirection;
    m->SourceText = label.ShownText;
    m->ShownText = label.ShownText;
    m->IsLabel = true;
    if (label.ShownText.isEmpty()) {
        // An empty label has no width to stretch from: the marker stands upright at its point.
        m->SetSourceText(text);
        m->Measure();
        m->PlaceAt(label.GetRefPoint());
    } else {
        m->SetTextAndFormat(text, m->Font, m->Alignment, m->Font.Height);
    }
    m->LayoutDirty = true;
    return m;
}

// The label takes the marker's look, position and size, keeping its own text.
void applyMarker(TText& label, const TText& marker) {
    const QString own = label.SourceText;
    label.Corners = marker.Corners;
    label.Font = marker.Font;
    label.Alignment = marker.Alignment;
    label.Fill = marker.Fill;
    label.FillColorText = marker.FillColorText;
    label.ReverseDirection = marker.ReverseDirection;
    // Measured with the marker's text first, so the box is stretched from the marker's width.
    label.SourceText = marker.SourceText;
    label.ShownText = marker.ShownText;
    label.SetTextAndFormat(own, marker.Font, marker.Alignment, marker.Font.Height);
    if (label.ShownText.isEmpty()) {
        label.Measure();
        label.PlaceAt(marker.GetRefPoint());
    }
    label.LayoutDirty = true;
}

bool isMarker(const TElement& e) {
    return e.IsLabel && (e.TypeCode == etText);
}

} // namespace

void ShowContactName(TContactText& contact, bool on) {
    if (contact.ShowNames == on && contact.NamesShown() == on) return;
    const QString before = contact.ShownText;
    contact.SetShowNames(on);
    const QString now = contact.SourceText;
    // Measured as the box was laid out, then stretched to the new text.
    contact.ShownText = before;
    contact.SetTextAndFormat(now, contact.Font, contact.Alignment, contact.Font.Height);
}

QString DesignatorMarkerText() {
    return InterfaceLanguage() == LangGerman ? QStringLiteral("[Bez]") : QStringLiteral("[ID]");
}

QString ValueMarkerText() {
    switch (InterfaceLanguage()) {
    case LangGerman:
        return QStringLiteral("[Wert]");
    case LangFrench:
        return QStringLiteral("[Valeur]");
    default:
        return QStringLiteral("[Value]");
    }
}

void FillComponentEditor(TSheet& sheet, TComponent& k) {
    const int g = std::max(1, int(k.EditGrid));
    sheet.GridSize = g;
    const TRRect b = k.GetBounds();
    TRPoint offset{-b.Left, -b.Top};
    // The grid anchor lands on a grid point; the drawing follows it.
    const TRPoint ref = k.GetRefPoint();
    TRPoint anchor{k.AnchorOffset.X + ref.X + offset.X, k.AnchorOffset.Y + ref.Y + offset.Y};
    const TRPoint onGrid{snapped(anchor.X, g), snapped(anchor.Y, g)};
    offset.X += onGrid.X - anchor.X;
    offset.Y += onGrid.Y - anchor.Y;
    anchor = onGrid;
    // About 10 mm from the corner, on a grid point.
    const float left = std::min(b.Left + offset.X, anchor.X);
    const float top = std::min(b.Top + offset.Y, anchor.Y);
    const float dx = snapped(100 - left, g);
    const float dy = snapped(100 - top, g);
    offset.X += dx;
    offset.Y += dy;
    anchor.X += dx;
    anchor.Y += dy;

    // Copies of the body are moved, never k itself: k stays bit for bit as it was.
    readList(listBytes(k.Body->Children), sheet.Elements);
    for (const TElementPtr& e : sheet.Elements) {
        e->MoveBy(offset);
        e->SetFormLayer(false);
    }
    for (TContactText* c : FindContacts(sheet.Elements))
        ShowContactName(*c, true);
    sheet.SheetWidth = kEditorSheetSize;
    sheet.SheetHeight = kEditorSheetSize;

    std::unique_ptr<TText> designator = makeMarker(*k.DesignatorLabel, DesignatorMarkerText());
    std::unique_ptr<TText> value = makeMarker(*k.ValueLabel, ValueMarkerText());
    designator->MoveBy(offset);
    value->MoveBy(offset);
    TSheet::TComponentEditing& ed = sheet.Editing;
    ed.Component = &k;
    ed.Anchor = anchor;
    ed.StartAnchor = anchor;
    ed.Offset = offset;
    ed.DesignatorMarker = recordOf(*designator);
    ed.ValueMarker = recordOf(*value);
    sheet.Elements.push_back(std::move(designator));
    sheet.Elements.push_back(std::move(value));
    sheet.ComponentEditorSheet = true;
    sheet.NoteChange();
}

TContactText& PlaceContact(TEditor& sheet, TRPoint at) {
    // Numbered after the contacts there are; a number left free by a deleted contact is not
    // given twice.
    const std::vector<TContactText*> contacts = FindContacts(sheet.Elements);
    const QString prefix = InterfaceLanguage() == LangGerman ? QStringLiteral("K") : QStringLiteral("C");
    int n = int(contacts.size());
    while (std::any_of(contacts.begin(), contacts.end(), [&](const TContactText* c) {
        return c->ContactName == prefix + QString::number(n);
    }))
        ++n;
    sheet.RecordUndo();
    auto contact = std::make_unique<TContactText>();
    contact->ContactName = prefix + QString::number(n);
    contact->SetTextAndFormat(QString::number(n), contact->Font, contact->Alignment,
                              contact->Font.Height);
    contact->PlaceAt(at);
    ShowContactName(*contact, true);
    TContactText& ref = *contact;
    sheet.Selection().DeselectAll(false);
    sheet.Elements.push_back(std::move(contact));
    ref.SetSelected(true);
    sheet.Selection().ShowAllHandles();
    sheet.NoteChange();
    sheet.InvalidateWorld(ref.GetBounds());
    sheet.RaiseSelectionChanged();
    return ref;
}

namespace {

// Nothing on the sheet differs from what opening put there.
bool untouched(const TSheet& sheet, const TText* designator, const TText* value) {
    const TSheet::TComponentEditing& ed = sheet.Editing;
    if (sheet.HasUndoSteps() || !(ed.Anchor == ed.StartAnchor)) return false;
    if (sheet.GridSize != std::max(1, int(ed.Component->EditGrid))) return false;
    if (!designator || !value) return false;
    return recordOf(*designator) == ed.DesignatorMarker && recordOf(*value) == ed.ValueMarker;
}

} // namespace

TWriteBack WriteBackComponent(TSheet& sheet) {
    TWriteBack result;
    TSheet::TComponentEditing& ed = sheet.Editing;
    TComponent* k = ed.Component;
    if (!k || !IsLiveComponent(k)) return result;
    const QString valueText = ValueMarkerText();
    TText* designator = nullptr;
    TText* value = nullptr;
    for (const TElementPtr& e : sheet.Elements) {
        if (!isMarker(*e)) continue;
        auto* t = static_cast<TText*>(e.get());
        (t->SourceText == valueText ? value : designator) = t;
    }
    result.Changed = !untouched(sheet, designator, value);
    for (TContactText* c : FindContacts(sheet.Elements))
        ShowContactName(*c, false);
    if (result.Changed) {
        // Everything on the editor sheet stands where opening moved it; it all goes back
        // together. A label whose marker was left alone is not moved at all.
        const TRPoint back{-ed.Offset.X, -ed.Offset.Y};
        for (auto [marker, placed, label] :
             {std::tuple{designator, &ed.DesignatorMarker, k->DesignatorLabel.get()},
              std::tuple{value, &ed.ValueMarker, k->ValueLabel.get()}}) {
            if (!marker || recordOf(*marker) == *placed) continue;
            label->MoveBy(ed.Offset);
            applyMarker(*label, *marker);
            label->MoveBy(back);
        }
        sheet.Elements.EraseIf([](const TElementPtr& e) { return isMarker(*e); });
        k->Body->Children.clear();
        readList(listBytes(sheet.Elements), k->Body->Children);
        for (const TElementPtr& e : k->Body->Children)
            e->SetFormLayer(k->FormLayer);
        NoteElementAdopted();
        // The new contacts and nested labels refer to the parent again.
        k->SetParent(IsLiveComponent(k->Parent) ? k->Parent : nullptr);
        const TRPoint ref = k->GetRefPoint();
        k->AnchorOffset = {ed.Anchor.X - ref.X, ed.Anchor.Y - ref.Y};
        k->Body->MoveBy(back);
        k->EditGrid = sheet.GridSize;
    } else {
        sheet.Elements.EraseIf([](const TElementPtr& e) { return isMarker(*e); });
    }
    // An untouched component keeps even an empty body: only an emptied one is deleted.
    result.BodyEmpty = result.Changed && k->Body->Children.empty();
    return result;
}

void MoveComponentAnchor(TSheet& sheet, TRPoint to) {
    const int g = std::max(1, int(sheet.GridSize));
    sheet.Editing.Anchor = {snapped(to.X, g), snapped(to.Y, g)};
}

bool OfferAnchorOnGrid(TSheet& sheet) {
    if (!sheet.ComponentEditorSheet) return false;
    const int g = std::max(1, int(sheet.GridSize));
    const TRPoint a = sheet.Editing.Anchor;
    const TRPoint onGrid{snapped(a.X, g), snapped(a.Y, g)};
    if (onGrid == a) return false;
    const QString question = GetMessage(8707) + QStringLiteral("\r\n\r\n") + GetMessage(8708);
    if (Prompts().Ask(question, TPromptButtons::YesNo) != TPromptResult::Yes) return false;
    // No undo step: undo would move the drawing back but not the anchor, which is not part of
    // the sheet's elements (dragging the anchor is not undone either).
    const TRPoint delta{onGrid.X - a.X, onGrid.Y - a.Y};
    for (const TElementPtr& e : sheet.Elements)
        e->MoveBy(delta);
    sheet.Editing.Anchor = onGrid;
    sheet.NoteChange();
    return true;
}

void RestoreComponentEditorMarks(TSheet& sheet) {
    if (!sheet.ComponentEditorSheet) return;
    const QString d = DesignatorMarkerText(), v = ValueMarkerText();
    for (const TElementPtr& e : sheet.Elements)
        if (e->TypeCode == etText) {
            const auto& t = static_cast<const TText&>(*e);
            if (t.SourceText == d || t.SourceText == v) e->IsLabel = true;
        }
    for (TContactText* c : FindContacts(sheet.Elements))
        ShowContactName(*c, true);
}

// ---------------------------------------------------------------------------------------------

TComponent* TComponentEditorSession::Component() const {
    if (!m_sheet) return nullptr;
    TComponent* k = m_sheet->Editing.Component;
    return IsLiveComponent(k) ? k : nullptr;
}

TSheet* TComponentEditorSession::Holder() const {
    TComponent* k = Component();
    if (!k || m_library) return nullptr;
    for (int i = 0; i < m_doc.SheetCount(); ++i) {
        TSheet& s = m_doc.Sheet(i);
        if (&s != m_sheet && FindPlace(s.Elements, *k).List) return &s;
    }
    return nullptr;
}

bool TComponentEditorSession::Open(TComponent& k, bool library) {
    if (m_sheet) return false;
    TSheet* current = m_doc.CurrentSheet();
    if (current && current->ComponentEditorSheet) return false;
    m_previous = current;
    m_library = library;
    // A sheet of the editor is no change of the document.
    const bool modified = m_doc.Modified;
    TSheet& sheet = m_doc.CreateSheet(false);
    m_doc.Modified = modified;
    sheet.SheetName = kEditorSheetName;
    FillComponentEditor(sheet, k);
    sheet.ClearUndo();
    m_sheet = &sheet;
    return true;
}

bool TComponentEditorSession::HasChanges() const {
    if (!m_sheet) return false;
    const TSheet::TComponentEditing& ed = m_sheet->Editing;
    // The anchor and the grid are no part of the undo steps.
    return m_sheet->HasUndoSteps() || !(ed.Anchor == ed.StartAnchor) ||
           (ed.Component && m_sheet->GridSize != std::max(1, int(ed.Component->EditGrid)));
}

TComponentEditorSession::TSaved TComponentEditorSession::Save() {
    TSaved result;
    if (!m_sheet) return result;
    TComponent* k = Component();
    TSheet* holder = Holder();
    if (!k) {
        closeSheet();
        return result;
    }
    // The state before the write-back is the undo step; it is kept only when something changed.
    if (holder) holder->PreRecordUndo();
    const TWriteBack back = WriteBackComponent(*m_sheet);
    result.BodyEmpty = back.BodyEmpty;
    closeSheet();
    // Only now: while the editor's sheet is shown, labels keep their placeholders as typed.
    if (back.Changed) k->RefreshLabels();
    if (!holder) return result;
    TEditor* shown = EditorOf(holder);
    if (shown && !back.BodyEmpty && !k->FixedSymbol) {
        shown->Selection().DeselectAll(false);
        k->SetSelected(true);
        shown->Selection().ShowAllHandles();
    }
    if (!back.Changed && !back.BodyEmpty) {
        holder->ClearPreRecordedUndo();
        return result;
    }
    holder->RecordUndo();
    if (back.BodyEmpty) {
        if (shown) shown->Selection().HideHandles();
        TakeNested(holder->Elements, *k);
        result.Deleted = true;
    } else {
        k->SetFormLayer(holder->FormSheetEditing);
        // Every component of the sheet gets a unique identity and its links again.
        ComponentRegister().clear();
        ForEachElementDeep(std::vector<TElementList*>{&holder->Elements}, [](TElement* e) {
            if (AsComponent(e)) ComponentRegister().push_back(e);
        });
        RelinkComponents(m_doc.ElementLists(), false);
        // Labels naming the parent's page come out right once the links are back.
        RefreshPageDependentLabels(m_doc, false);
    }
    m_doc.Modified = true;
    holder->NoteChange();
    return result;
}

void TComponentEditorSession::Discard() {
    if (m_sheet) closeSheet();
}

void TComponentEditorSession::closeSheet() {
    const bool modified = m_doc.Modified;
    TSheet* sheet = m_sheet;
    m_sheet = nullptr;
    m_doc.RemoveSheet(m_doc.IndexOf(sheet));
    m_doc.Modified = modified;
    const int previous = m_doc.IndexOf(m_previous);
    if (previous >= 0) m_doc.ShowSheet(previous);
    m_previous = nullptr;
}
