// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandstate.h"

#include "document/textlinks.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "library/library.h"
#include "platform/config.h"
#include "platform/messages.h"

namespace {

// Dimensions count at any depth: a selected group or component carries its own.
void countDimensions(TElement& e, TCommandCounts& n) {
    if (e.TypeCode == etDimension)
        ++(static_cast<const TDimension&>(e).AutoValue ? n.DimensionsAutomatic : n.DimensionsFixed);
    std::vector<TElement*> children;
    e.AppendChildren(children);
    for (TElement* c : children)
        countDimensions(*c, n);
}

// The shapes the convert commands take, also inside selected groups (whose members are
// selected with them), as converting walks them.
void countShapes(TElement& e, TCommandCounts& n) {
    switch (e.TypeCode) {
    case etPolyLine:
        if (static_cast<const TPolyLine&>(e).Points.size() > 2) ++n.Polylines;
        break;
    case etPolygon:
        ++n.Polygons;
        break;
    case etBezier:
        ++n.Beziers;
        break;
    case etEllipse:
        ++n.Ellipses;
        break;
    case etRectangle:
        ++n.Rectangles;
        break;
    default:
        break;
    }
    if (auto* g = dynamic_cast<TGroup*>(&e))
        for (const TElementPtr& c : g->Children)
            if (c->Selected) countShapes(*c, n);
}

void countSelected(TElement& e, TCommandCounts& n, const TComponent*& parent) {
    ++n.Selected;
    switch (e.TypeCode) {
    case etComponent: {
        const auto& c = static_cast<const TComponent&>(e);
        ++n.Components;
        ++(c.ParentId != 0 ? n.ComponentsWithParent : n.ComponentsWithoutParent);
        if (c.IsParent) {
            ++n.Parents;
            parent = &c;
        }
        break;
    }
    default:
        break;
    }
    countShapes(e, n);
    countDimensions(e, n);
}

bool canFollow(const TText* text) {
    return text && (text->IsLinkText() || text->HasLinkArrow());
}

} // namespace

TCommandCounts CountCommands(const TEditor* sheet) {
    TCommandCounts n;
    n.Viewer = IsViewer();
    if (!sheet) return n;
    const TEditor& s = *sheet;
    n.HasSheet = true;
    n.ComponentEditor = s.ComponentEditorSheet;
    n.ToolBusy = s.ElementUnderConstruction || s.DraggingNew || s.Mode == TToolMode::Placing;
    n.FormSheetEditing = s.FormSheetEditing;
    n.CanUndo = s.HasUndoSteps();
    n.CanRedo = s.HasRedoSteps();
    n.PasteRepeat = s.PasteRepeat;
    n.Elements = int(s.Elements.size());
    const TComponent* parent = nullptr;
    for (TElement* e : s.Selection().SelectedList())
        countSelected(*e, n, parent);
    if (n.Parents == 1) n.ChildrenOfParent = int(parent->Children.size());
    for (const TElementPtr& e : s.Elements) {
        if (e->FormLayer) ++n.FormSheetElements;
        if (!e->Selected) continue;
        ++n.TopLevelSelected;
        if (e->TypeCode == etGroup) ++n.SelectedGroups;
        if (e->TypeCode == etComponent) ++n.TopLevelComponents;
    }
    const TLibrary::TCopyCount copy = TLibrary::CountCopyable(s);
    n.LibraryCopyCount = copy.Eligible;
    n.WithChildren = copy.WithChildren;
    n.SelectedMagnetLines = SelectedMagnetLineCount(s);
    n.LinkableText = canFollow(FirstSelectedText(s.Elements));
    return n;
}

TCommandStates ComputeCommandStates(const TCommandCounts& n) {
    TCommandStates states;
    auto set = [&states](TCommand c, bool enabled, bool visible = true) {
        TCommandState& st = states[static_cast<std::size_t>(c)];
        st.Visible = visible;
        st.Enabled = enabled && visible;
        return &st;
    };
    const bool sheet = n.HasSheet;
    const bool editor = !n.Viewer;         // editing commands exist at all
    const bool edit = sheet && editor;     // ... and there is a sheet to edit
    const bool idle = edit && !n.ToolBusy; // a tool building an element owns the sheet's end
    const bool any = n.Selected > 0;
    const bool onSelection = idle && any;
    // The component editor hides the file, sheet, form-sheet and component menus.
    const bool document = editor && !n.ComponentEditor;

    using C = TCommand;
    // File: saving writes what is there, also while a tool is busy.
    set(C::Save, edit, document);
    set(C::SaveAs, edit, document);
    set(C::SaveAsTemplate, edit, document);
    set(C::Clipboard, idle && n.Elements > 0, document);
    set(C::FullScreen, edit, editor);

    set(C::Undo, idle && n.CanUndo, editor);
    set(C::Redo, idle && n.CanRedo, editor);
    set(C::Cut, onSelection, editor);
    set(C::Copy, onSelection, editor);
    set(C::Paste, idle && n.CanPaste, editor);
    // Down and clickable while copies keep coming, so the repeat can be ended.
    TCommandState* duplicate = set(C::Duplicate, onSelection || (edit && n.PasteRepeat), editor);
    duplicate->Checked = editor && n.PasteRepeat;
    set(C::Delete, idle && (any || n.SelectedMagnetLines > 0), editor);
    set(C::SelectAll, idle && n.Elements > 0, editor);

    for (C c : {C::SheetProperties, C::NewSheet, C::CopySheet, C::DeleteSheet, C::SortSheets,
                C::LoadSheet, C::LoadFormSheet, C::RemoveFormSheet})
        set(c, idle, document);
    set(C::SaveSheet, edit, document);
    set(C::SaveFormSheet, edit && n.FormSheetElements > 0, document);
    set(C::EditFormSheet, idle, document)->Checked = document && sheet && n.FormSheetEditing;

    for (C c : {C::ToFront, C::ToBack, C::Rotate90, C::Rotate, C::Scale, C::MirrorHorizontal,
                C::MirrorVertical, C::AlignToGrid, C::Recolour, C::PenWidth})
        set(c, onSelection, editor);
    set(C::Align, idle && n.Selected > 1, editor);
    set(C::Distribute, idle && n.Selected > 2, editor);
    set(C::Group, idle && n.TopLevelSelected > 1, editor);
    set(C::Ungroup, idle && n.SelectedGroups > 0, editor);
    set(C::ConvertToPolyline, idle && n.Polygons + n.Beziers + n.Ellipses > 0, editor);
    set(C::ConvertToPolygon, idle && n.Polylines + n.Ellipses + n.Rectangles > 0, editor);
    set(C::MagnetLines, idle, editor);

    const bool oneComponent = n.Selected == 1 && n.Components == 1;
    // Renumbering goes over sheets of the document, so not in the component editor.
    set(C::Renumber, idle, document);
    // Both read sheets of the document and paste a table: not while a tool or a paste is busy.
    set(C::PartsList, idle, document);
    set(C::TableOfContents, idle, document);
    set(C::MakeComponent, onSelection && !oneComponent, document);
    set(C::DissolveComponent, idle && n.Components > 0, document)->Caption =
        GetMessage(n.Components >= 2 ? 1603 : 1602);
    set(C::LibraryCopy, idle && n.LibraryCopyCount > 0, document)->Caption =
        TLibrary::CopyCaption(n.LibraryCopyCount, n.WithChildren);
    // The clip takes the selected top-level elements; one component goes as a component.
    const bool clip =
        idle && n.TopLevelSelected > 0 && !(n.TopLevelSelected == 1 && n.TopLevelComponents == 1);
    set(C::ClipToLibrary, clip, document && clip);
    set(C::Inscription, idle, document);
    set(C::Properties, edit && any, editor);
    const bool setParent = idle && n.Components > n.Parents;
    set(C::SetParent, setParent, document && setParent);
    const bool showChildren = edit && n.Parents == 1;
    TCommandState* children =
        set(C::ShowChildren, showChildren && n.ChildrenOfParent > 0, document && showChildren);
    children->Caption = n.ChildrenOfParent == 0 ? GetMessage(5030)
                        : n.ChildrenOfParent == 1
                            ? GetMessage(5031)
                            : QString::number(n.ChildrenOfParent) + u' ' + GetMessage(5032);
    // The contact mirror follows "Zeige Childs": there only while that is shown and enabled.
    const bool mirror = showChildren && n.ChildrenOfParent > 0;
    set(C::ContactMirror, mirror, document && mirror);
    const bool fix = idle && n.DimensionsAutomatic > 0;
    const bool unfix = idle && n.DimensionsFixed > 0;
    set(C::FixDimension, fix, fix || unfix);
    set(C::UnfixDimension, unfix, fix || unfix);

    // Looking, not editing: the viewer has these too.
    set(C::ZoomSheet, sheet);
    set(C::ZoomElements, sheet && n.Elements > 0);
    set(C::ZoomSelected, sheet && any);
    set(C::FollowLink, sheet && n.LinkableText);
    set(C::ShowParentChild, sheet, !n.ComponentEditor);
    set(C::PropertiesPanel, sheet, editor);
    set(C::PagesPanel, sheet, !n.ComponentEditor);
    // The viewer searches too; the component editor's sheet is no part of the document.
    set(C::Search, sheet && !n.ComponentEditor, !n.ComponentEditor);
    // Its reductions change the document; the component editor hides it.
    set(C::BitmapExplorer, idle, document);
    // Writes what the sheet holds; the component editor hides "&Datei".
    set(C::Export, idle && n.Elements > 0, document);
    set(C::DocumentMenus, sheet, !n.ComponentEditor);
    set(C::ZoomMenu, sheet, !n.ComponentEditor);
    set(C::ComponentEditorMenu, edit, editor && n.ComponentEditor);
    // They only read the document's sheets, so a busy tool does not stop them; the component
    // editor's sheet is no part of the document.
    set(C::CrossReferenceLists, edit, document);
    return states;
}
