// SPDX-License-Identifier: GPL-3.0-or-later
#include "dense_editor.h"

#include "dense_sheet.h"

// Builds an editor sized kA3Width/10 by kA3Height/10, fills it with MakeDenseSheet(count), sets
// the client size and zooms the sheet into it.
std::unique_ptr<TEditor> MakeDenseEditor(int count, QSize client) {
    auto sheet = std::make_unique<TEditor>();
    sheet->SheetWidth = kA3Width / 10;
    sheet->SheetHeight = kA3Height / 10;
    sheet->Elements = MakeDenseSheet(count);
    sheet->SetClientSize(client, client);
    sheet->ZoomSheet();
    return sheet;
}
