// SPDX-License-Identifier: GPL-3.0-or-later
// Generating the zone frame on a sheet: the question about an existing form sheet, its three
// answers and their undo steps.
#include "editor/editor.h"
#include "editor/formsheetgen.h"
#include "editor/selection.h"
#include "elements/rectangle.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "schematic/zoneframe.h"

#include <gtest/gtest.h>

namespace {

// Tallies the top-level elements on the form layer against all the others, and compares member by
// member so EXPECT_EQ can check whole tallies.
struct TCounts {
    int Form = 0, Other = 0;
    friend bool operator==(const TCounts&, const TCounts&) = default;
};

TCounts Count(const TSheet& sheet) {
    TCounts c;
    for (const TElementPtr& e : sheet.Elements)
        ++(e->FormLayer ? c.Form : c.Other);
    return c;
}

// Lets gtest print a tally in its failure messages.
std::ostream& operator<<(std::ostream& os, const TCounts& c) {
    return os << "form " << c.Form << ", other " << c.Other;
}

// A frame of the default settings on the default grid: 2 rectangles, 10 column and 8 row
// labels, 9 and 7 dividers, one corner.
constexpr int kFrame = 37;

} // namespace

// The interface language is set because the question text and caption are compared as literal
// English strings.
TEST(FormSheetGeneration, AnswersToTheQuestionAndTheirUndoSteps) {
    SetInterfaceLanguage(LangEnglish);
    // OldForm puts a form-layer rectangle before the generation; After is the expected tally,
    // where answering No keeps the old one beside the new frame, giving 1 + kFrame.
    struct {
        const char* Name;
        bool OldForm;
        TPromptResult Answer; // None: no question expected
        bool Generated;
        TCounts After;
    } cases[] = {
        {"no form sheet: no question", false, TPromptResult::None, true, {kFrame, 1}},
        {"Cancel: nothing at all", true, TPromptResult::Cancel, false, {1, 1}},
        {"Yes: the old form sheet goes", true, TPromptResult::Yes, true, {kFrame, 1}},
        {"No: the old form sheet stays", true, TPromptResult::No, true, {1 + kFrame, 1}},
    };
    for (const auto& c : cases) {
        // Each case uses a fresh editor holding one ordinary rectangle, so Other stays 1 in every
        // expectation.
        TEditor sheet;
        sheet.Elements.push_back(std::make_unique<TRectangle>(TRRect{500, 500, 900, 800}));
        // The old form sheet is selected and placed first, so a Yes answer can be seen both
        // removing it and clearing it from the selection.
        if (c.OldForm) {
            auto old = std::make_unique<TRectangle>(TRRect{10, 10, 2960, 2090});
            old->SetFormLayer(true);
            sheet.Selection().SetSelected(*old, true);
            sheet.Elements.insert(sheet.Elements.begin(), std::move(old));
        }
        const TCounts before = Count(sheet);
        int checks = 0;
        // Counts the outside checks; each generation expects exactly one, and a cancelled one
        // expects none.
        sheet.OnCheckOutside = [&](TEditor&) { ++checks; };
        TScriptedPrompt prompt;
        TScopedPrompts scope(prompt);
        // An answer is queued only when a question is expected; the None case instead requires an
        // empty prompt history.
        if (c.Answer != TPromptResult::None) prompt.Answer(c.Answer);

        EXPECT_EQ(GenerateZoneFrame(sheet, {}), c.Generated) << c.Name;
        EXPECT_EQ(Count(sheet), c.After) << c.Name;
        if (c.Answer == TPromptResult::None) {
            EXPECT_TRUE(prompt.History().empty()) << c.Name;
        } else {
            ASSERT_EQ(prompt.History().size(), 1) << c.Name;
            const TPromptRequest& asked = prompt.History()[0].Request;
            EXPECT_EQ(asked.Text, "Remove the existing form before generating it?");
            EXPECT_EQ(asked.Buttons, TPromptButtons::YesNoCancel);
            EXPECT_EQ(asked.Icon, TPromptIcon::Confirmation);
            EXPECT_EQ(asked.Caption, "Kavro");
        }
        EXPECT_EQ(checks, c.Generated ? 1 : 0) << c.Name;
        if (c.Answer == TPromptResult::Yes)
            EXPECT_TRUE(sheet.Selection().SelectedList().empty()) << "the deleted form sheet";
        // Cancel must leave the sheet without any undo step.
        if (!c.Generated) {
            EXPECT_FALSE(sheet.HasUndoSteps()) << c.Name << ": no step recorded";
            continue;
        }
        // The frame is the end of the list, and one undo step takes all of it back.
        EXPECT_TRUE(sheet.Elements.back()->FormLayer) << c.Name;
        // Undo must bring back the tally from before, including the removed old form sheet for
        // Yes, and leave no further step; redo then restores the generated state.
        ASSERT_TRUE(sheet.Undo()) << c.Name;
        EXPECT_EQ(Count(sheet), before) << c.Name;
        EXPECT_FALSE(sheet.HasUndoSteps()) << c.Name << ": exactly one step";
        ASSERT_TRUE(sheet.Redo()) << c.Name;
        EXPECT_EQ(Count(sheet), c.After) << c.Name;
    }
}

TEST(FormSheetGeneration, UsesTheSheetsZoneGridAndSettings) {
    SetInterfaceLanguage(LangGerman);
    TEditor sheet;
    sheet.ZoneGrid.Columns = 2;
    sheet.ZoneGrid.Rows = 2;
    sheet.ZoneGrid.OffsetX = 200;
    TZoneFrameSettings s;
    s.Top = TZoneLabels::None;
    s.Left = TZoneLabels::Numbers;
    s.TextHeight = 50;
    ASSERT_TRUE(GenerateZoneFrame(sheet, s));
    // The generated elements must match what BuildZoneFrame produces from the same grid and
    // settings, compared by bounds and in the same order, on a sheet that started empty.
    const TElementList expected = BuildZoneFrame(sheet.ZoneGrid, s);
    ASSERT_EQ(sheet.Elements.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sheet.Elements[i]->GetBounds(), expected[i]->GetBounds()) << i;
    // 200 is the grid's OffsetX, and the message attributes the final 1 to the line width of the
    // outer rectangle.
    EXPECT_EQ(sheet.Elements[1]->GetBounds().Left, 200 - 60 - 1) << "outer left edge, line width";
}
