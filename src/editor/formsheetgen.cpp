// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/formsheetgen.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "schematic/zoneframe.h"

bool GenerateZoneFrame(TEditor& sheet, const TZoneFrameSettings& settings) {
    if (sheet.HasFormSheet()) {
        switch (Prompts().Ask(GetMessage(5060), TPromptButtons::YesNoCancel)) {
        case TPromptResult::Yes: {
            std::vector<TElement*> form;
            // Every element with FormLayer set is collected first and then deleted in one call, so
            // the element list is not changed while it is being walked.
            for (const TElementPtr& e : sheet.Elements)
                if (e->FormLayer) form.push_back(e.get());
            DeleteElements(sheet, form); // records the one step the frame shares
            break;
        }
        case TPromptResult::No:
            // No keeps the old form elements, so the new frame is laid over them.
            sheet.RecordUndo();
            break;
        default:
            return false;
        }
    } else {
        sheet.RecordUndo();
    }
    // The frame is built from the sheet's zone grid, and its elements are moved into the sheet's
    // element list.
    TElementList frame = BuildZoneFrame(sheet.ZoneGrid, settings);
    sheet.Elements.Append(std::move(frame));
    sheet.NoteChange();
    sheet.RaiseCheckOutside();
    sheet.Invalidate();
    return true;
}
