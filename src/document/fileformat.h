// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class TDocument;
class TSheet;
class TStreamReader;
class TStreamWriter;

// The one container format of documents, sheet files, form-sheet files and library pages.
enum class FileKind { Document, SheetFile, FormSheetFile, LibraryPage };

// The kind an extension names: ".kav8", ".kav", ".bak" documents, ".blt" sheet files, ".sbk"
// form sheets, ".lib" library pages (compared without regard to case). False for others.
bool FileKindOfName(const QString& fileName, FileKind& kind);
const char* FileKindName(FileKind kind); // "document", "sheet file", ...

enum class TLoadOutcome {
    Ok,
    CannotRead,   // the file could not be opened or read
    NotKavro,     // wrong magic, or the version digits are no number
    NewerVersion, // written by a version above 80
    Damaged,      // a read error in the data
};

// Where a damaged file failed.
enum class TDamageStage {
    None,
    Variables, // user-variable block or document options (before the sheets)
    Sheets,    // sheet directory or a sheet record: the damaged-file analysis applies
    Trailer,   // the options after the last sheet (versions 50 to 60)
    Elements,  // a form-sheet file or library page
};

struct TLoadReport {
    TLoadOutcome Outcome = TLoadOutcome::Ok;
    TDamageStage Stage = TDamageStage::None;
    int Version = 0;
    int SheetsRead = 0;   // N: sheet records read completely
    int SheetsStored = 0; // M: the stored sheet count
    QString Reason;       // what failed, for logs and kavro-cli
    qint64 Offset = -1;   // byte offset of the failure
    int Passes = 0;       // versions 50 to 60 may read the sheets twice
    QString RecoveryFile; // set when the document was repaired into this file and opened
    // Bytes after the end of a completely read file: no reader looks at them, and a saved copy
    // leaves them out.
    qint64 Trailing = 0;
};

struct TLoadOptions {
    // A new sheet receives the default form sheet: Modified stays, a failure clears the
    // "Formblatt" setting.
    bool ApplyingDefaultFormSheet = false;
    // A template is opened: no "Backup_of_" copy.
    bool AsTemplate = false;
    // A form-sheet file replaces the sheet's form sheet once it was read completely.
    bool ReplaceFormSheet = false;
};

// The first bytes of a file tell its kind and version: readers look at these before they load
// the rest. The form sheet's version is its first int32.
constexpr qint64 kFileHeadSize = 11;
// From the head alone: NotKavro, or NewerVersion with the version, when the rest of the file
// needs no reading; Ok when it must be read.
TLoadReport CheckFileHead(const QByteArray& head, FileKind kind);

// The parts of the container without any message or file side effect (kavro-cli, tests and the
// sheet copy use them). The reader may still ask about conflicting user variables.
TLoadReport ReadDocumentData(TDocument& doc, const QByteArray& data, FileKind kind,
                             const TLoadOptions& options = {});
// Writes the kind's content of the document; SheetFile and FormSheetFile take the current
// sheet (false when there is none).
bool WriteDocumentData(TStreamWriter& s, const TDocument& doc, FileKind kind);

// One full sheet record (version 80), as documents and sheet copies store it.
void WriteSheetRecord(TStreamWriter& s, const TSheet& sheet);
// Reads a full sheet record of the given version into a new sheet of the document.
void ReadSheetRecord(TStreamReader& s, TDocument& doc, int version);

// A sheet's magnet-line positions as sheet records store them: int32 count minus one, then each
// position as float32. The reader replaces the list.
void WriteMagnetLineList(TStreamWriter& s, const std::vector<float>& lines);
void ReadMagnetLineList(TStreamReader& s, std::vector<float>& lines);

// Library pages: header, directory and one sheet record in short form.
void WriteLibraryPageData(TStreamWriter& s, const TSheet& page);
// Reads a page into `page` (elements appended; any record count, the last record's name).
// Components are re-linked within the page. A failure is reported, not shown; the page then
// holds what was read before it.
TLoadReport ReadLibraryPageData(const QByteArray& data, TSheet& page);
