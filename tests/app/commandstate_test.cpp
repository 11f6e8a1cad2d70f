// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the window's commands can run: the states worked out from counts, and the counts
// taken on a real sheet.
#include "app/commandstate.h"
#include "editor/convert.h"
#include "editor/editor.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "elements/dimension.h"
#include "elements/group.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

using C = TCommand;

// Tests which window commands are available. ComputeCommandStates turns a TCommandCounts summary
// into an enabled, visible, checked and captioned state for every TCommand, and CountCommands
// builds that summary from a TEditor sheet and its selection. The first fixture feeds hand-made
// counts into a table of scenarios, built with the selecting, components and with helpers, and
// checks only the commands each scenario lists. The second fixture places real elements, groups
// and components on a sheet, selects some of them, and checks the counts. A few of those tests
// also pass the counts to ComputeCommandStates or ConvertSelection.
struct TExpect {
    // Indexes the state that ComputeCommandStates returns, through StateOf.
    TCommand Command;
    bool Enabled;
    // Defaults to true, so a two-value entry such as {C::Cut, true} also requires the command to
    // be shown, and {C::X, false, false} requires it to be hidden.
    bool Visible = true;
};

// One scenario: a name for failure messages, the counts to evaluate, and the expected states.
// Commands that are not listed go unchecked for that scenario.
struct TStateCase {
    const char* Name;
    TCommandCounts Counts;
    std::vector<TExpect> Expected;
};

// Gives a readable command name for failure messages by indexing with the enum's underlying value,
// so the list order must follow the TCommand declaration order. The static_assert catches an added
// or removed command but not a reordering.
const char* nameOf(TCommand c) {
    static const char* const names[] = {
        "Save",
        "SaveAs",
        "SaveAsTemplate",
        "Clipboard",
        "FullScreen",
        "Undo",
        "Redo",
        "Cut",
        "Copy",
        "Paste",
        "Duplicate",
        "Delete",
        "SelectAll",
        "SheetProperties",
        "NewSheet",
        "CopySheet",
        "DeleteSheet",
        "SortSheets",
        "LoadSheet",
        "SaveSheet",
        "EditFormSheet",
        "LoadFormSheet",
        "SaveFormSheet",
        "RemoveFormSheet",
        "ToFront",
        "ToBack",
        "Rotate90",
        "Rotate",
        "Scale",
        "MirrorHorizontal",
        "MirrorVertical",
        "AlignToGrid",
        "Align",
        "Distribute",
        "Group",
        "Ungroup",
        "Recolour",
        "PenWidth",
        "ConvertToPolyline",
        "ConvertToPolygon",
        "MagnetLines",
        "MakeComponent",
        "DissolveComponent",
        "LibraryCopy",
        "ClipToLibrary",
        "Inscription",
        "Properties",
        "SetParent",
        "ShowChildren",
        "FixDimension",
        "UnfixDimension",
        "ZoomSheet",
        "ZoomElements",
        "ZoomSelected",
        "FollowLink",
        "ShowParentChild",
        "PropertiesPanel",
        "PagesPanel",
        "Search",
        "BitmapExplorer",
        "Renumber",
        "Export",
        "PartsList",
        "TableOfContents",
        "DocumentMenus",
        "ZoomMenu",
        "ComponentEditorMenu",
        "ContactMirror",
        "CrossReferenceLists",
    };
    // A size mismatch stops the build here instead of leading to an out-of-range read in nameOf.
    static_assert(std::size(names) == kCommandCount);
    return names[static_cast<std::size_t>(c)];
}

// A sheet holding five elements with nothing selected. Most scenarios start from it, so commands
// that need any content at all, such as SelectAll or Export, can be enabled.
constexpr TCommandCounts kFullSheet{.HasSheet = true, .Elements = 5};

// Models n elements picked directly at the top level, so Selected and TopLevelSelected agree. The
// base is taken by value, which leaves kFullSheet untouched.
TCommandCounts selecting(int n, TCommandCounts base = kFullSheet) {
    base.Selected = n;
    base.TopLevelSelected = n;
    return base;
}

// Makes every selected element a top-level component without a parent, each of which is copied to
// the library on its own. For example, components(2) sets Selected, TopLevelSelected, Components,
// TopLevelComponents, ComponentsWithoutParent and LibraryCopyCount all to 2.
TCommandCounts components(int n, TCommandCounts base = kFullSheet) {
    base = selecting(n, base);
    base.Components = base.TopLevelComponents = base.ComponentsWithoutParent = n;
    base.LibraryCopyCount = n;
    return base;
}

// Applies a captureless lambda, which converts to this function pointer, to a copy of base. This
// lets one table entry adjust a few fields inline.
TCommandCounts with(TCommandCounts base, void (*change)(TCommandCounts&)) {
    change(base);
    return base;
}

class CommandStates : public ::testing::Test {
protected:
    // The caption test compares German strings and changes the language per case, so each test
    // starts again from German.
    void SetUp() override { SetInterfaceLanguage(LangGerman); }
};

TEST_F(CommandStates, FollowTheSelectionAndTheSheet) {
    // Each entry lists only the commands the scenario is about. For example, "two members of an
    // unselected group" has Selected 2 but TopLevelSelected 0, and this is what separates Align
    // and Cut, which are enabled, from Group, which is disabled, and ClipToLibrary, which is
    // hidden.
    const TStateCase cases[] = {
        {"nothing selected on a full sheet",
         kFullSheet,
         {{C::Cut, false},           {C::Copy, false},        {C::Duplicate, false},
          {C::Delete, false},        {C::ToFront, false},     {C::ToBack, false},
          {C::Rotate90, false},      {C::Align, false},       {C::Group, false},
          {C::MakeComponent, false}, {C::Properties, false},  {C::SelectAll, true},
          {C::Clipboard, true},      {C::ZoomElements, true}, {C::ZoomSelected, false},
          {C::Paste, false},         {C::Undo, false},        {C::NewSheet, true},
          {C::SaveFormSheet, false}, {C::FollowLink, false},
          {C::BitmapExplorer, true}, {C::Renumber, true},  {C::Export, true},
          {C::PartsList, true},      {C::TableOfContents, true},
          {C::CrossReferenceLists, true}}},
        {"empty sheet",
         TCommandCounts{.HasSheet = true},
         {{C::SelectAll, false},
          {C::Clipboard, false},
          {C::Export, false},
          {C::ZoomElements, false},
          {C::ZoomSheet, true},
          {C::Save, true},
          {C::SheetProperties, true}}},
        {"one element",
         selecting(1),
         {{C::Cut, true},
          {C::Copy, true},
          {C::Duplicate, true},
          {C::Delete, true},
          {C::ToFront, true},
          {C::ToBack, true},
          {C::Rotate90, true},
          {C::Rotate, true},
          {C::Scale, true},
          {C::MirrorHorizontal, true},
          {C::MirrorVertical, true},
          {C::AlignToGrid, true},
          {C::Recolour, true},
          {C::PenWidth, true},
          {C::MakeComponent, true},
          {C::Properties, true},
          {C::ZoomSelected, true},
          {C::Align, false},
          {C::Distribute, false},
          {C::Group, false},
          {C::Ungroup, false},
          {C::DissolveComponent, false},
          {C::ClipToLibrary, true}}},
        {"two elements",
         selecting(2),
         {{C::Align, true}, {C::Distribute, false}, {C::Group, true}}},
        {"three elements", selecting(3), {{C::Distribute, true}}},
        {"two members of an unselected group",
         with(kFullSheet, [](TCommandCounts& n) { n.Selected = 2; }),
         {{C::Align, true}, {C::Cut, true}, {C::Group, false}, {C::ClipToLibrary, false, false}}},
        {"a selected group",
         with(selecting(1), [](TCommandCounts& n) { n.SelectedGroups = 1; }),
         {{C::Ungroup, true}, {C::Group, false}}},
        {"one component",
         components(1),
         {{C::MakeComponent, false},
          {C::DissolveComponent, true},
          {C::LibraryCopy, true},
          {C::ClipToLibrary, false, false},
          {C::SetParent, true},
          {C::ShowChildren, false, false}}},
        {"two components",
         components(2),
         {{C::MakeComponent, true}, {C::DissolveComponent, true}, {C::ClipToLibrary, true}}},
        {"a component and a line",
         with(components(1), [](TCommandCounts& n) { n.Selected = n.TopLevelSelected = 2; }),
         {{C::MakeComponent, true}, {C::ClipToLibrary, true}}},
        {"a selected magnet line",
         with(kFullSheet, [](TCommandCounts& n) { n.SelectedMagnetLines = 1; }),
         {{C::Delete, true}, {C::Cut, false}, {C::Properties, false}}},
        {"own clipboard data",
         with(kFullSheet, [](TCommandCounts& n) { n.CanPaste = true; }),
         {{C::Paste, true}}},
        {"undo and redo",
         with(kFullSheet, [](TCommandCounts& n) { n.CanUndo = n.CanRedo = true; }),
         {{C::Undo, true}, {C::Redo, true}}},
        {"a tool building an element",
         with(selecting(2),
              [](TCommandCounts& n) {
                  // A busy tool must outweigh paste and undo being available, and two selected
                  // elements. The expected Cut, Paste, Undo and Group are all disabled even though
                  // these flags alone would enable them.
                  n.ToolBusy = n.CanPaste = n.CanUndo = true;
                  // A selected magnet line and an automatic dimension would otherwise enable
                  // Delete and FixDimension. With the tool busy, FixDimension is expected to be
                  // hidden as well as disabled.
                  n.SelectedMagnetLines = n.DimensionsAutomatic = 1;
              }),
         {{C::Cut, false},
          {C::Copy, false},
          {C::Delete, false},
          {C::Paste, false},
          {C::Undo, false},
          {C::SelectAll, false},
          {C::Group, false},
          {C::Align, false},
          {C::NewSheet, false},
          {C::MagnetLines, false},
          {C::FixDimension, false, false},
          {C::BitmapExplorer, false},
          {C::Export, false},
          {C::PartsList, false},
          {C::TableOfContents, false},
          {C::CrossReferenceLists, true},
          {C::Save, true},
          {C::SaveSheet, true},
          {C::ZoomSheet, true},
          {C::ZoomSelected, true}}},
        {"copies repeating after each drop",
         with(kFullSheet, [](TCommandCounts& n) { n.ToolBusy = n.PasteRepeat = true; }),
         {{C::Duplicate, true}, {C::Cut, false}}},
        {"an automatic dimension",
         with(selecting(1), [](TCommandCounts& n) { n.DimensionsAutomatic = 1; }),
         {{C::FixDimension, true}, {C::UnfixDimension, false, true}}},
        {"a fixed dimension",
         with(selecting(1), [](TCommandCounts& n) { n.DimensionsFixed = 1; }),
         {{C::FixDimension, false, true}, {C::UnfixDimension, true}}},
        {"no dimension",
         selecting(1),
         {{C::FixDimension, false, false}, {C::UnfixDimension, false, false}}},
        {"a line of three points",
         with(selecting(1), [](TCommandCounts& n) { n.Polylines = 1; }),
         {{C::ConvertToPolygon, true}, {C::ConvertToPolyline, false}}},
        {"an ellipse",
         with(selecting(1), [](TCommandCounts& n) { n.Ellipses = 1; }),
         {{C::ConvertToPolygon, true}, {C::ConvertToPolyline, true}}},
        {"a rectangle",
         with(selecting(1), [](TCommandCounts& n) { n.Rectangles = 1; }),
         {{C::ConvertToPolygon, true}, {C::ConvertToPolyline, false}}},
        {"a Bezier curve",
         with(selecting(1), [](TCommandCounts& n) { n.Beziers = 1; }),
         {{C::ConvertToPolygon, false}, {C::ConvertToPolyline, true}}},
        {"a polygon",
         with(selecting(1), [](TCommandCounts& n) { n.Polygons = 1; }),
         {{C::ConvertToPolygon, false}, {C::ConvertToPolyline, true}}},
        {"a parent with children",
         with(components(1),
              [](TCommandCounts& n) {
                  // Only the parent is selected and it has two children, so ShowChildren and
                  // ContactMirror are offered. SetParent is expected to be hidden because nothing
                  // besides the parent is selected.
                  n.Parents = 1;
                  n.ChildrenOfParent = 2;
              }),
         {{C::ShowChildren, true}, {C::SetParent, false, false}, {C::ContactMirror, true}}},
        {"a parent without children",
         with(components(1), [](TCommandCounts& n) { n.Parents = 1; }),
         {{C::ShowChildren, false, true}, {C::ContactMirror, false, false}}},
        {"a parent and another component",
         with(components(2),
              [](TCommandCounts& n) {
                  // A parent plus one other component is selected, which is the case where
                  // SetParent becomes usable. ChildrenOfParent at 1 keeps ShowChildren and
                  // ContactMirror enabled.
                  n.Parents = 1;
                  n.ChildrenOfParent = 1;
              }),
         {{C::ShowChildren, true}, {C::SetParent, true}, {C::ContactMirror, true}}},
        {"two parents",
         with(components(2),
              [](TCommandCounts& n) {
                  // With two parents selected, it is unclear which one is meant, so all three
                  // parent commands are expected to be hidden.
                  n.Parents = 2;
                  n.ChildrenOfParent = 0;
              }),
         {{C::ShowChildren, false, false},
          {C::SetParent, false, false},
          {C::ContactMirror, false, false}}},
        {"a parent with children in the component editor",
         with(components(1),
              [](TCommandCounts& n) {
                  // The same parent with children as above, but inside the component editor. This
                  // alone is expected to hide ShowChildren and ContactMirror.
                  n.Parents = 1;
                  n.ChildrenOfParent = 2;
                  n.ComponentEditor = true;
              }),
         {{C::ShowChildren, false, false}, {C::ContactMirror, false, false}}},
        {"a parent with children while a tool is busy",
         with(components(1),
              [](TCommandCounts& n) {
                  // Unlike most editing commands, these two are expected to stay enabled while a
                  // tool is busy.
                  n.Parents = 1;
                  n.ChildrenOfParent = 2;
                  n.ToolBusy = true;
              }),
         {{C::ShowChildren, true}, {C::ContactMirror, true}}},
        {"form-sheet elements",
         with(kFullSheet, [](TCommandCounts& n) { n.FormSheetElements = 2; }),
         {{C::SaveFormSheet, true}, {C::RemoveFormSheet, true}}},
        {"a text with a link",
         with(selecting(1), [](TCommandCounts& n) { n.LinkableText = true; }),
         {{C::FollowLink, true}}},
        {"the component editor",
         with(components(1), [](TCommandCounts& n) { n.ComponentEditor = true; }),
         {{C::Cut, true},
          {C::Delete, true},
          {C::Save, false, false},
          {C::NewSheet, false, false},
          {C::EditFormSheet, false, false},
          {C::LibraryCopy, false, false},
          {C::DissolveComponent, false, false},
          {C::SetParent, false, false},
          {C::PagesPanel, false, false},
          {C::Search, false, false},
          {C::ShowParentChild, false, false},
          {C::BitmapExplorer, false, false},
          {C::Renumber, false, false},
          {C::Export, false, false},
          {C::PartsList, false, false},
          {C::TableOfContents, false, false},
          {C::CrossReferenceLists, false, false},
          {C::DocumentMenus, false, false},
          {C::ZoomMenu, false, false},
          {C::ComponentEditorMenu, true},
          {C::ZoomSheet, true}}},
        {"a sheet of the document",
         kFullSheet,
         {{C::DocumentMenus, true}, {C::ZoomMenu, true}, {C::ComponentEditorMenu, false, false}}},
        {"no sheet",
         TCommandCounts{.CanPaste = true},
         {{C::Paste, false},
          {C::ZoomSheet, false},
          {C::Save, false},
          {C::NewSheet, false},
          {C::PagesPanel, false},
          {C::Search, false},
          {C::BitmapExplorer, false},
          {C::Renumber, false},
          {C::Export, false},
          {C::PartsList, false},
          {C::TableOfContents, false},
          {C::CrossReferenceLists, false}}},
    };
    // Computes the states once per scenario, then compares each listed command. The streamed case
    // name and command name identify the failing row among the many checked in one test.
    for (const TStateCase& c : cases) {
        const TCommandStates states = ComputeCommandStates(c.Counts);
        for (const TExpect& e : c.Expected) {
            const TCommandState& s = StateOf(states, e.Command);
            EXPECT_EQ(s.Enabled, e.Enabled) << c.Name << ": " << nameOf(e.Command);
            EXPECT_EQ(s.Visible, e.Visible) << c.Name << ": " << nameOf(e.Command);
        }
    }
}

// A viewer sets every flag that would enable something: components, paste, undo, redo, a link,
// parents, a magnet line, a dimension and a form sheet. The test then requires that only the
// looking commands are visible and enabled, and that no command at all is checked.
TEST_F(CommandStates, ViewerShowsNoEditingCommand) {
    TCommandCounts n = components(2);
    n.Viewer = n.CanPaste = n.CanUndo = n.CanRedo = n.LinkableText = true;
    n.Parents = n.ChildrenOfParent = n.SelectedMagnetLines = n.DimensionsAutomatic = 1;
    n.FormSheetElements = 1;
    // The only commands a viewer may show and use. Every other command must end up both hidden and
    // disabled.
    const std::set<TCommand> looking = {C::ZoomSheet,  C::ZoomElements,    C::ZoomSelected,
                                        C::FollowLink, C::ShowParentChild, C::PagesPanel,
                                        C::Search,     C::DocumentMenus,   C::ZoomMenu};
    const TCommandStates states = ComputeCommandStates(n);
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const auto c = static_cast<TCommand>(i);
        const TCommandState& s = StateOf(states, c);
        const bool looks = looking.count(c) > 0;
        EXPECT_EQ(s.Visible, looks) << nameOf(c);
        EXPECT_EQ(s.Enabled, looks) << nameOf(c);
        EXPECT_FALSE(s.Checked) << nameOf(c);
    }
}

// Default counts have HasSheet false. Paste and undo are set anyway, to show that they cannot
// enable anything without a sheet. The states are indexed directly by position here, in the same
// order as TCommand.
TEST_F(CommandStates, NoSheetEnablesNothing) {
    TCommandCounts n;
    n.CanPaste = n.CanUndo = true;
    const TCommandStates states = ComputeCommandStates(n);
    for (std::size_t i = 0; i < kCommandCount; ++i)
        EXPECT_FALSE(states[i].Enabled) << nameOf(static_cast<TCommand>(i));
}

// Checked marks are driven by two flags: FormSheetEditing checks EditFormSheet, and PasteRepeat
// checks Duplicate. Both stay unchecked on a plain sheet.
TEST_F(CommandStates, ChecksFollowTheFormSheetAndTheRepeatingCopies) {
    TCommandCounts n = kFullSheet;
    EXPECT_FALSE(StateOf(ComputeCommandStates(n), C::EditFormSheet).Checked);
    EXPECT_FALSE(StateOf(ComputeCommandStates(n), C::Duplicate).Checked);
    n.FormSheetEditing = true;
    n.PasteRepeat = true;
    EXPECT_TRUE(StateOf(ComputeCommandStates(n), C::EditFormSheet).Checked);
    EXPECT_TRUE(StateOf(ComputeCommandStates(n), C::Duplicate).Checked);
}

// Captions depend on both the counts and the interface language. An empty QString is expected when
// there is nothing to copy.
TEST_F(CommandStates, CaptionsCountTheSelection) {
    struct Case {
        const char* Name;
        TCommandCounts Counts;
        int Language;
        TCommand Command;
        QString Caption;
    };
    // Selects n components plus one more when withChildren is set, then overrides
    // LibraryCopyCount. For example, copy(1, true) gives Components 2 but LibraryCopyCount 1, and
    // the expected caption is singular with the children note. This shows the caption follows
    // LibraryCopyCount, not Components.
    const auto copy = [](int n, bool withChildren) {
        TCommandCounts c = components(n + (withChildren ? 1 : 0));
        c.LibraryCopyCount = n;
        c.WithChildren = withChildren;
        return c;
    };
    // Selects one parent component with the given number of children, for the ShowChildren
    // caption. The expected results are "Keine Children" for 0, "1 Child" for 1 and "4 Children"
    // for 4.
    const auto parent = [](int children) {
        TCommandCounts c = components(1);
        c.Parents = 1;
        c.ChildrenOfParent = children;
        return c;
    };
    const Case cases[] = {
        {"a component with its parent", copy(1, true), LangGerman, C::LibraryCopy,
         "Markiertes Bauteil (mit Children) in die Bibliothek kopieren"},
        {"three components", copy(3, false), LangGerman, C::LibraryCopy,
         "Markierte Bauteile [3] in die Bibliothek kopieren"},
        {"two with children in English", copy(2, true), LangEnglish, C::LibraryCopy,
         "Selected components [2] (with children) copy to library"},
        {"nothing to copy", kFullSheet, LangGerman, C::LibraryCopy, QString()},
        {"one component dissolved", components(1), LangGerman, C::DissolveComponent,
         "Markiertes Bauteil &auflösen"},
        {"two components dissolved", components(2), LangGerman, C::DissolveComponent,
         "Markierte Bauteile &auflösen"},
        {"no child", parent(0), LangGerman, C::ShowChildren, "Keine Children"},
        {"one child", parent(1), LangGerman, C::ShowChildren, "1 Child"},
        {"four children", parent(4), LangGerman, C::ShowChildren, "4 Children"},
    };
    // Each case sets its own language because the setting persists into later cases. The English
    // case sits between German ones.
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.Language);
        EXPECT_EQ(StateOf(ComputeCommandStates(c.Counts), c.Command).Caption, c.Caption) << c.Name;
    }
}

// Counting on a real sheet.
class CountingCommands : public ::testing::Test {
protected:
    // A fresh editor for each test. Its Elements list is the top level of the sheet.
    TEditor sheet;

    // Takes ownership of e, appends it to list or, when list is null, to the sheet, and returns a
    // reference of the concrete type so the test can set fields afterwards. The reference stays
    // valid because only the unique_ptr moves, not the object.
    template <class T> T& add(std::unique_ptr<T> e, TElementList* list = nullptr) {
        T& r = *e;
        (list ? *list : sheet.Elements).push_back(std::move(e));
        return r;
    }
    // Clears any earlier selection first, so each call describes the whole selection rather than
    // adding to it.
    void select(std::initializer_list<TElement*> list) {
        sheet.Selection().DeselectAll(false);
        for (TElement* e : list)
            sheet.Selection().SetSelected(*e, true);
    }
    // Builds a polyline with the given number of points along a slope: line(3) gives (0,0), (10,5)
    // and (20,10). The point count decides whether the counts treat the line as convertible.
    static std::unique_ptr<TPolyLine> line(int points) {
        auto l = std::make_unique<TPolyLine>();
        for (int i = 0; i < points; ++i)
            l->Points.push_back({float(10 * i), float(5 * i)});
        return l;
    }
};

// A null editor is the no-sheet case and yields default counts.
TEST_F(CountingCommands, NoSheetCountsNothing) {
    const TCommandCounts n = CountCommands(nullptr);
    EXPECT_FALSE(n.HasSheet);
    EXPECT_EQ(n.Elements, 0);
}

// Builds a group holding a rectangle, a two-point line and a three-point line, plus a top-level
// ellipse, then selects two group members directly. Elements is 2 because it counts the group and
// the ellipse. Rectangles counts the selected rectangle, but the unselected three-point line and
// the ellipse are not counted.
TEST_F(CountingCommands, MembersOfAnUnselectedGroupCountAsSelectedButNotAsTopLevel) {
    auto g = std::make_unique<TGroup>();
    TElement& member = g->Add(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
    TElement& two = g->Add(line(2));
    g->Add(line(3));
    add(std::move(g));
    add(std::make_unique<TEllipse>());
    select({&member, &two});
    const TCommandCounts n = CountCommands(&sheet);
    EXPECT_TRUE(n.HasSheet);
    EXPECT_EQ(n.Elements, 2);
    EXPECT_EQ(n.Selected, 2);
    EXPECT_EQ(n.TopLevelSelected, 0);
    EXPECT_EQ(n.SelectedGroups, 0);
    EXPECT_EQ(n.Rectangles, 1);
    EXPECT_EQ(n.Polylines, 0) << "a two-point line has nothing to convert";
    EXPECT_EQ(n.Ellipses, 0);
}

// The group holds an automatic dimension and a component whose body holds a fixed one. Selecting
// the group counts both dimensions, including the one reached through the component body, but not
// the component itself. A dimension left at its default is expected to count as automatic.
TEST_F(CountingCommands, ASelectedGroupCountsItsDimensionsAtAnyDepth) {
    auto g = std::make_unique<TGroup>();
    g->Add(std::make_unique<TDimension>());
    auto c = std::make_unique<TComponent>();
    auto fixed = std::make_unique<TDimension>();
    fixed->AutoValue = false;
    c->Body->Add(std::move(fixed));
    g->Add(std::move(c));
    TGroup& group = add(std::move(g));
    TPolyLine& three = add(line(3));
    select({&group, &three});
    const TCommandCounts n = CountCommands(&sheet);
    EXPECT_EQ(n.Selected, 2);
    EXPECT_EQ(n.TopLevelSelected, 2);
    EXPECT_EQ(n.SelectedGroups, 1);
    EXPECT_EQ(n.Polylines, 1);
    EXPECT_EQ(n.Components, 0) << "a component inside a selected group is not selected itself";
    EXPECT_EQ(n.DimensionsAutomatic, 1);
    EXPECT_EQ(n.DimensionsFixed, 1);
}

TEST_F(CountingCommands, ConvertingIsOfferedForShapesInsideSelectedGroups) {
    using Make = std::function<std::unique_ptr<TElement>()>;
    // The same rectangle is reused by two builders. Rectangles are expected to enable only
    // ConvertToPolygon.
    auto box = [] { return std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}); };
    // A rectangle next to a three-point line. The rectangle makes polygon conversion available,
    // and the line is expected not to enable ConvertToPolyline.
    const Make groupOfBoxes = [&] {
        auto g = std::make_unique<TGroup>();
        g->Add(box());
        g->Add(line(3));
        return g;
    };
    // The ellipse is two groups deep. Ellipses are expected to enable both conversions, which
    // shows that the counting descends through nested groups.
    const Make nestedEllipse = [] {
        auto inner = std::make_unique<TGroup>();
        inner->Add(std::make_unique<TEllipse>(TRRect{0, 0, 40, 20}));
        auto g = std::make_unique<TGroup>();
        g->Add(std::move(inner));
        return g;
    };
    // A rectangle inside a component body is expected to enable neither conversion. A component's
    // body is not searched, unlike a group.
    const Make componentOfBoxes = [&] {
        auto c = std::make_unique<TComponent>();
        c->Body->Add(box());
        return c;
    };
    const struct {
        const char* name;
        Make make;
        bool toPolygon, toLine;
    } cases[] = {
        {"a group of a box and a line", groupOfBoxes, true, false},
        {"an ellipse in a group in a group", nestedEllipse, true, true},
        {"a component's body is not converted", componentOfBoxes, false, false},
    };
    // Each case rebuilds the sheet from scratch and selects only the new element. The offered
    // state is then compared with whether ConvertSelection actually converts something, which
    // keeps the two in agreement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ConvertSelection may have replaced elements in the previous case, so the sheet is
        // emptied before the next one.
        sheet.Elements.clear();
        TElement& e = add(c.make());
        select({&e});
        const TCommandStates states = ComputeCommandStates(CountCommands(&sheet));
        EXPECT_EQ(StateOf(states, C::ConvertToPolygon).Enabled, c.toPolygon);
        EXPECT_EQ(StateOf(states, C::ConvertToPolyline).Enabled, c.toLine);
        // The states promise what converting does.
        EXPECT_EQ(ConvertSelection(sheet, TConvertKind::ToPolygon), c.toPolygon);
    }
}

// The relay is a parent with two children, contact and other, and lone has no parent. Each case
// selects a different mix to check how parents, children and library copies are counted.
TEST_F(CountingCommands, ParentsChildrenAndTheLibraryCopy) {
    TComponent& relay = add(std::make_unique<TComponent>());
    relay.IsParent = true;
    relay.ComponentId = 7;
    TComponent& contact = add(std::make_unique<TComponent>());
    contact.SetParent(&relay);
    TComponent& other = add(std::make_unique<TComponent>());
    other.SetParent(&relay);
    TComponent& lone = add(std::make_unique<TComponent>());
    struct Case {
        const char* Name;
        std::vector<TElement*> Selected;
        int Parents, Children, WithParent, WithoutParent, Copy;
        bool WithChildren;
    };
    // ChildrenOfParent counts the parent's children on the sheet, not just the selected ones,
    // which is why "the parent and a child" has 2. A child selected with its parent is copied
    // along with it, so Copy is 1 there and 2 for "everything", which is the relay with its
    // children plus lone.
    const Case cases[] = {
        {"the parent and a child", {&relay, &contact}, 1, 2, 1, 1, 1, true},
        {"a child alone", {&contact}, 0, 0, 1, 0, 1, false},
        {"two children and a lone one", {&contact, &other, &lone}, 0, 0, 2, 1, 3, false},
        {"everything", {&relay, &contact, &other, &lone}, 1, 2, 2, 2, 2, true},
    };
    for (const Case& c : cases) {
        sheet.Selection().DeselectAll(false);
        for (TElement* e : c.Selected)
            sheet.Selection().SetSelected(*e, true);
        const TCommandCounts n = CountCommands(&sheet);
        EXPECT_EQ(n.Components, int(c.Selected.size())) << c.Name;
        EXPECT_EQ(n.TopLevelComponents, int(c.Selected.size())) << c.Name;
        EXPECT_EQ(n.Parents, c.Parents) << c.Name;
        EXPECT_EQ(n.ChildrenOfParent, c.Children) << c.Name;
        EXPECT_EQ(n.ComponentsWithParent, c.WithParent) << c.Name;
        EXPECT_EQ(n.ComponentsWithoutParent, c.WithoutParent) << c.Name;
        EXPECT_EQ(n.LibraryCopyCount, c.Copy) << c.Name;
        EXPECT_EQ(n.WithChildren, c.WithChildren) << c.Name;
    }
}

// Two magnet lines are selected through SelectMagnetLine and one of two lines is on the form
// layer. With no element selected, the selected magnet lines alone must still enable Delete.
TEST_F(CountingCommands, MagnetLinesFormSheetAndBusyTools) {
    sheet.MagnetLinesV = {100, 200};
    sheet.MagnetLinesH = {50};
    SelectMagnetLine(sheet, true, 1, true);
    SelectMagnetLine(sheet, false, 0, true);
    add(line(2)).FormLayer = true;
    add(line(2));
    TCommandCounts n = CountCommands(&sheet);
    EXPECT_EQ(n.SelectedMagnetLines, 2);
    EXPECT_EQ(n.FormSheetElements, 1);
    EXPECT_EQ(n.Selected, 0);
    EXPECT_FALSE(n.ToolBusy);
    EXPECT_TRUE(StateOf(ComputeCommandStates(n), C::Delete).Enabled);

    // Building an element and dragging a new one are each enough to mark the tool busy. Each flag
    // is reset before the other is tested, so neither masks the other.
    sheet.ElementUnderConstruction = true;
    EXPECT_TRUE(CountCommands(&sheet).ToolBusy);
    sheet.ElementUnderConstruction = false;
    sheet.DraggingNew = true;
    EXPECT_TRUE(CountCommands(&sheet).ToolBusy);
    sheet.DraggingNew = false;
}

// CanUndo becomes true only after RecordUndo stores a step. Adding an element alone does not
// count.
TEST_F(CountingCommands, UndoStepsAndLinkedTexts) {
    TPolyLine& l = add(line(2));
    EXPECT_FALSE(CountCommands(&sheet).CanUndo);
    sheet.RecordUndo();
    EXPECT_TRUE(CountCommands(&sheet).CanUndo);

    auto g = std::make_unique<TGroup>();
    // A text inside a group is selected directly. LinkableText must follow its ExternalLink: false
    // while the link is empty, true once a path is set, and false again when the selection moves
    // to the line.
    auto& plain = static_cast<TText&>(g->Add(std::make_unique<TText>()));
    TGroup& group = add(std::move(g));
    (void)group;
    select({&plain});
    EXPECT_FALSE(CountCommands(&sheet).LinkableText) << "a text without any link";
    plain.ExternalLink = QStringLiteral("/tmp/plan.pdf");
    EXPECT_TRUE(CountCommands(&sheet).LinkableText);
    select({&l});
    EXPECT_FALSE(CountCommands(&sheet).LinkableText);
}

} // namespace
