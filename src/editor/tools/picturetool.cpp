// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/picturetool.h"

#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/tools/drawtool.h"
#include "elements/pixelbitmap.h"
#include "platform/messages.h"

void TPictureTool::Begin(TEditor& sheet) {
    sheet.Selection().DeselectAll(false);
    sheet.RaiseSelectionChanged();
    const TModeHints h = ModeHints(TToolMode::Picture);
    sheet.RaiseHint(GetMessage(h.ToolHint) + QLatin1Char(':'), GetMessage(h.Hint));
    const QString file = sheet.ChoosePictureFile ? sheet.ChoosePictureFile(sheet) : QString();
    if (!file.isEmpty()) {
        // The undo step stays even when the file turns out unreadable.
        sheet.RecordUndo();
        auto picture = std::make_unique<TPixelBitmap>();
        TPixelBitmap& p = *picture;
        sheet.Elements.push_back(std::move(picture));
        if (p.LoadImageFile(file)) {
            sheet.Selection().SetSelected(p, true);
            sheet.InvalidateWorld(p.GetBounds());
            sheet.RaiseSelectionChanged();
        } else {
            sheet.Elements.pop_back();
        }
    }
    // The host returns to the selection tool, which replaces this one: nothing follows.
    sheet.RaiseToolDone();
}
