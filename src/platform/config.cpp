// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/config.h"

namespace {
// A process-wide flag, false until SetViewerConfiguration sets it; IsViewer only reads it.
bool g_viewer = false;
}

void SetViewerConfiguration(bool viewer) { g_viewer = viewer; }
bool IsViewer() { return g_viewer; }
// The string comes from KAVRO_VERSION_STRING, which the build defines.
const char* KavroVersion() { return KAVRO_VERSION_STRING; }
const char* KavroLicenceNotice() {
    return "Copyright (C) 2026 The Kavro developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
