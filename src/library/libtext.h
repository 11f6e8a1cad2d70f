// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names of library pages and folders: texts in three languages, the folder-name convention,
// page file names and the summary the library menu shows without loading a page.

#include <QString>

// A text of the form German CR English CR French. The part for a language (0, 1, 2); a text
// without CR is the same in every language.
QString LangPart(const QString& text, int language);
// Replaces one language's part; the result always holds two CRs.
QString SetLangPart(const QString& text, int language, const QString& part);

// A folder named "<de>_UK=_<en>_FR=_<fr>": the part for a language. Empty when the name does
// not carry both markers.
QString FolderLangName(const QString& folderName, int language);

// "LIBn.LIB" with the smallest n >= 1 that no file of the folder has (folder ends with "/").
QString NextPageFileName(const QString& folder);

// True for a file name whose extension is ".lib" in any letter case.
bool IsPageFileName(const QString& fileName);

// "* Defekt *", "* Corrupted *", "* Corrompu *".
QString DamagedPageLabel(int language);

struct TPageSummary {
    QString Name;   // in the asked language; the damaged label when unreadable
    int Count = -1; // stored elements, children included; -1 when unreadable
    bool Readable() const { return Count >= 0; }
};
// Reads the header, the name and the element count, not the elements.
TPageSummary ReadPageSummary(const QString& path, int language);
