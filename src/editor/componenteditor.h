// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The component editor: a component's symbol (body, label positions, contacts, grid anchor) is
// edited on a temporary sheet of its own and written back as one step, or dropped. The sheet is
// filled and written back through the element-list stream, so what comes back is what any sheet
// would store.

#include "elements/geometry.h"

#include <QString>

class TComponent;
class TDocument;
class TEditor;
class TContactText;
class TSheet;

// Radius of the anchor marker on the screen (pixels); a press this near it drags the anchor.
constexpr double kAnchorMarkerRadius = 5;

// The texts standing for the designator and the value label in the interface language.
QString DesignatorMarkerText();
QString ValueMarkerText();

// A contact shows its name (or its text again); the box is stretched along its baseline to
// what is shown, keeping its alignment point and its turn.
void ShowContactName(TContactText& contact, bool on);

// Fills an empty sheet with k's symbol: k's grid becomes the sheet's, the drawing is moved so
// that it starts about 100 units from the top-left corner with its grid anchor on a grid point,
// contacts show their names and two marker texts stand for the labels. k is left as it was.
void FillComponentEditor(TSheet& sheet, TComponent& k);

// The contact tool: a new contact named after the contacts already there ("K2" or "C2"), showing
// its name, selected alone; one undo step.
TContactText& PlaceContact(TEditor& sheet, TRPoint at);

// Writes the sheet back into its component: label positions from the markers (a missing or
// untouched marker leaves its label), the body from the sheet's elements, the grid anchor and the
// grid; k goes back to where it stood. An untouched sheet (no undo step, anchor, grid and markers
// as placed) leaves k bit for bit as it was. The sheet is left without its markers.
struct TWriteBack {
    bool Changed = false;
    bool BodyEmpty = false;
};
TWriteBack WriteBackComponent(TSheet& sheet);

// The anchor drag of the selection tool: the anchor goes to the grid point (pitch only) nearest
// to a world point.
void MoveComponentAnchor(TSheet& sheet, TRPoint to);

// A new grid on the editor sheet: when the anchor is off it (pitch only), the user is asked
// whether the anchor goes to the nearest grid point with every element following it; true when
// they were moved.
bool OfferAnchorOnGrid(TSheet& sheet);

// After the sheet's list was rebuilt (undo, redo, paste): marker texts are markers again and
// contacts show their names.
void RestoreComponentEditorMarks(TSheet& sheet);

// The editor on a document: the temporary sheet appended to it, the sheet shown before, and
// whether a library entry is edited.
class TComponentEditorSession {
public:
    explicit TComponentEditorSession(TDocument& doc) : m_doc(doc) {}

    bool IsOpen() const { return m_sheet != nullptr; }
    TSheet* Sheet() const { return m_sheet; }
    TComponent* Component() const;
    bool LibraryMode() const { return m_library; }
    // The sheet that holds the component (none for a library entry, or when it is gone).
    TSheet* Holder() const;

    // Appends the editor sheet for k, fills it and shows it. Refused (false, nothing changed)
    // while the editor is open: a second sheet would orphan the first.
    bool Open(TComponent& k, bool library);
    // Something was changed on the editor sheet.
    bool HasChanges() const;

    struct TSaved {
        bool BodyEmpty = false;
        bool Deleted = false; // the component left its sheet (empty body, not in the library)
    };
    // "Speichern und Beenden": one undo step on the holder sheet, the write-back, the editor
    // sheet removed and the previous sheet shown; with a body the holder's components are
    // re-linked, without one the component is deleted from its sheet. A library entry is left
    // to the caller (its page). Nothing happens when the editor is closed.
    TSaved Save();
    // Drops the editor sheet and shows the previous one; the component is untouched.
    void Discard();

private:
    void closeSheet();

    TDocument& m_doc;
    TSheet* m_sheet = nullptr;
    TSheet* m_previous = nullptr;
    bool m_library = false;
};
