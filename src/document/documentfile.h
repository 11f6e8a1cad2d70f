// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/fileformat.h"

// The file policy around the container: messages to the user, the damaged-file analysis with
// its repair, backup copies and the derived file names.

// Largest sheet count for which a damaged document is offered for repair.
constexpr int kMaxRepairableSheets = 1001;

// The program's load: reads the file, reports failures to the user, runs the damaged-file
// analysis with its repair, and makes the backup copy. True when the file was read completely
// (or repaired and the repaired file opened). For Document the caller has emptied the document;
// SheetFile appends sheets; FormSheetFile adds to the current sheet.
bool LoadDocumentFile(TDocument& doc, const QString& fileName, FileKind kind,
                      const TLoadOptions& options = {}, TLoadReport* report = nullptr);

// The program's save: writes through a temporary file beside the target that replaces it only
// when complete. A failure shows message 5004 and leaves the old file and the document as they
// were. With KeepFileInfo a file with other hard links or another owner is rewritten in place
// behind a safety copy instead (WriteFileSafely); a failure then names the copy that holds the
// old content. A Document save that is not an autosave discards the undo histories and clears
// Modified, after success. (Saving a template uses the autosave flag too: it keeps both.) The
// message ends with the system's reason; `error` receives its number (0 when none is known).
bool SaveDocumentFile(TDocument& doc, const QString& fileName, FileKind kind,
                      bool autosave = false, int* error = nullptr);

bool SaveLibraryPageFile(const TSheet& page, const QString& fileName, int* error = nullptr,
                         bool compressPictures = true);

// File names derived from a document's name.
QString AutosaveFileName(const QString& fileName); // extension replaced by ".bak"
QString RecoveryFileName(const QString& fileName); // extension replaced by "_RECOVER.kav8"
QString BackupFileName(const QString& fileName);   // "Backup_of_" before the name

// "*** LOAD ERROR ***" ... in the interface language, without the termination sentence.
QString DamagedFileText(const QString& path);
// The sentence naming the safety copy a failed rewrite in place ("Dateiinfo") leaves behind.
QString SafetyCopyText(const QString& copyPath);
// The repair offer of the damaged-file analysis; its last sentence says where the readable
// sheets go (for a document: the recovery file, which is then opened).
QString RepairOfferText(const QString& path, int sheetsRead, int sheetsStored,
                        FileKind kind = FileKind::Document);
