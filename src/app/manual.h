// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user manual: HTML pages per interface language, shipped with the program in
// "share/kavro/manual/<de|en|fr>/" beside the program's "bin" folder. The build tree has the
// same layout, so the program finds its pages before and after installation alike.

// The manual's folder for a program folder (ends with "/"): the first of
// "<program>/../share/kavro/manual/" and "<program>/share/kavro/manual/" that exists; empty
// when none does.
QString ManualFolder(const QString& programFolder);
// A page of the manual in the interface language (0 German, 1 English, 2 French); a language
// without that page falls back to English. Empty when the manual or the page is missing.
QString ManualPage(const QString& programFolder, int language,
                   const QString& page = QStringLiteral("index.html"));
