// SPDX-License-Identifier: GPL-3.0-or-later
// An undo history for tests of the drawing tools: it keeps, for each step, the element count
// the sheet had (the pre-recorded one when a state was pre-recorded).
#pragma once

#include "document/sheet.h"

#include <optional>
#include <vector>

class TCountingUndo : public TUndoHistory {
public:
    std::vector<size_t> Steps;
    std::optional<size_t> Pre;
    bool HasSteps() const override { return !Steps.empty(); }
    void Record(const TSheet& sheet) override {
        Steps.push_back(Pre ? *Pre : sheet.Elements.size());
        Pre.reset();
    }
    void PreRecord(const TSheet& sheet) override { Pre = sheet.Elements.size(); }
    void ClearPreRecorded() override { Pre.reset(); }
};
