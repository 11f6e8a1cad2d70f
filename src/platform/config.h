// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor and the viewer are one code base; each program's main() states which it is before
// anything else runs, and nothing changes it afterwards.
void SetViewerConfiguration(bool viewer);
bool IsViewer();

// Program version as shown by --version and written into nothing else.
const char* KavroVersion();
// What --version prints after the program's name and version: the copyright and the licence.
const char* KavroLicenceNotice();
