// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schematic/search.h"

#include <QString>
#include <QStringList>

class TDocument;

// The options find and replace share: --designator, --value, --text, --case, --typed, --sheet.
struct TSearchArgs {
    TSearchOptions Options;
    bool DesignatorGiven = false, ValueGiven = false, TextGiven = false;
    int Sheet = 0; // 1-based; 0 for every sheet
};

// Takes the shared options out of args; false after printing the usage error.
bool TakeSearchArgs(QStringList& args, TSearchArgs& out, const char* usage);
// Narrows the search to --sheet; false after printing the error when the sheet does not exist.
bool ApplySheetArg(TDocument& doc, TSearchArgs& args, const QString& input);
// One usage line on stderr; returns ExitUsage.
int SearchUsage(const QString& why, const char* usage);
