// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the export dialog shows and enables, worked out without a widget: the controls each
// format leaves usable, the size read-outs and the save dialog's filter.

#include "output/export.h"

#include <QString>

// The three areas of the "Auswahl" group.
enum class TExportArea { Page, AllElements, Selected };

// How a format sets the other controls of the dialog.
struct TExportControls {
    enum class TState { Disabled, Enabled, Unchanged };
    bool OptionsGroup = false; // "Optionen"
    bool BlackWhite = false;   // BlackWhiteRadio enabled
    bool Colour = false;       // ColorRadio enabled
    bool ForceColour = true;   // ColorRadio checked by the format
    TState Transparent = TState::Disabled;
    bool Resolution = false; // the resolution group, its track bar and labels
    bool SizeLabels = false; // DpiLabel and PixelLabel shown
    friend bool operator==(const TExportControls&, const TExportControls&) = default;
};

TExportControls ExportControlsFor(TExportFormat format);

// OriginalLabel: "210,0 mm x 297,0 mm", with the interface language's decimal separator.
QString ExportOriginalText(const TExportRegion& region);
// DpiLabel: "150 dpi".
QString ExportDpiText(int dpi);
// PixelLabel: the raster size of the region at the resolution, "1240 x 1754".
QString ExportPixelText(const TExportRegion& region, int dpi);

// The file name's extension of a format, without the dot ("jpg").
QString ExportExtension(TExportFormat format);
// The save dialog's one filter for a format: its text and pattern, "Bitmaps (*.bmp)".
QString ExportFilter(TExportFormat format);
// The name chosen in the save dialog with the format's extension added when it has none.
QString WithExportExtension(const QString& fileName, TExportFormat format);
