// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/documentfile.h"

#include "document/document.h"
#include "platform/filebytes.h"
#include "elements/derived.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/savefile.h"
#include "platform/stream.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Holds the host's busy flag for one scope. It is set on construction and cleared in the
// destructor, so an exception or early return inside a read or write still clears it. A document
// without a host is left alone, and copying is deleted so the flag is cleared exactly once.
class TBusy {
public:
    explicit TBusy(TDocument& doc) : m_host(doc.Host) {
        if (m_host) m_host->SetBusy(true);
    }
    ~TBusy() {
        if (m_host) m_host->SetBusy(false);
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TDocumentHost* m_host;
};

// Wraps a file name or path in double quotes for the messages below.
QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// Index into the three-way text choices of this file. 1 selects the English texts and 2 the French
// ones; 0, and any value outside 0..2, falls back to the German texts.
int language() {
    const int l = InterfaceLanguage();
    return l >= 0 && l <= 2 ? l : 0;
}

// Message 5004 with the file and the system's reason; after a failed rewrite in place also the
// safety copy that holds the old content.
void showCannotWrite(const QString& fileName, int error, const QString& safetyCopy = QString()) {
    // The system's reason for the error number is attached to the message text and the quoted
    // absolute path.
    QString text = WithSystemCause(GetMessage(5004) + QStringLiteral("\r\r") +
                                       quoted(QFileInfo(fileName).absoluteFilePath()),
                                   error);
    // Without a safety copy path the text ends with the system's reason; with one, the sentence
    // naming the copy comes last.
    if (!safetyCopy.isEmpty()) text += QStringLiteral("\r\r") + SafetyCopyText(safetyCopy);
    Prompts().Information(text);
}

QString cannotReadText(const QString& fileName) {
    // One text per language, in the order German, English, French, picked by language().
    static const char* const text[] = {"Die Datei kann nicht gelesen werden:",
                                       "The file can not be read:",
                                       "Le fichier n\u00B4a pas pu \u00EAtre lu:"};
    return QString::fromUtf8(text[language()]) + QStringLiteral("\r\r") +
           quoted(QFileInfo(fileName).absoluteFilePath());
}

QString newerVersionText(const QString& fileName, int version) {
    // Reduces the stored file version to the major number shown in the message: version 90 gives
    // "(9.0)", and 94 gives 9.4, rounded to 9.
    const int major = int(std::nearbyint(version / 10.0));
    return quoted(fileName) + QStringLiteral("\r\r") + GetMessage(5006) +
           QStringLiteral(" (%1.0)").arg(major) + QStringLiteral("\r\r") + GetMessage(5007);
}

// Absolute folder of the file with a trailing slash, as kept in the folder settings:
// "/x/plans/a.kav8" gives "/x/plans/".
QString folderOf(const QString& fileName) {
    return QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

// Streams the container through the one safe writer. With the file info kept, the file stays
// the same file (its other hard links and its owner) and a failure may leave a safety copy.
template <typename F>
bool writeContainer(const QString& fileName, bool keepFileInfo, int* error, F&& write,
                    QString* safetyCopy = nullptr) {
    // One flag drives both permission and identity keeping. The optional pointer receives the path
    // of a safety copy left behind by a failed write.
    TSafeWriteOptions options;
    options.KeepPermissions = keepFileInfo;
    options.KeepIdentity = keepFileInfo;
    options.SafetyCopy = safetyCopy;
    return WriteFileSafely(
        fileName,
        [&](QIODevice& device) {
            TStreamWriter w(&device);
            const bool wrote = write(w);
            // Flush is evaluated first, so buffered output reaches the device even when the
            // callback reported failure. The result is true only when the flush, the callback and
            // the writer's final state all succeed.
            return w.Flush() && wrote && w.Ok();
        },
        options, error);
}

// A report for a file that could not be opened or read, carrying the file layer's error text as
// the reason.
TLoadReport cannotRead(const QString& reason) {
    TLoadReport r;
    r.Outcome = TLoadOutcome::CannotRead;
    r.Reason = reason;
    return r;
}

} // namespace

bool SaveLibraryPageFile(const TSheet& page, const QString& fileName, int* error,
                         bool compressPictures) {
    // Derived values are recomputed with the page's own scale, because the file stores them as
    // shown. File info is not kept and no message is shown; the caller gets only the result and
    // the error number.
    UpdateDerivedValues(page.Elements, page.Scale);
    return writeContainer(fileName, false, error, [&](TStreamWriter& w) {
        w.CompressPixels = compressPictures;
        WriteLibraryPageData(w, page);
        return true;
    });
}

// completeBaseName drops only the last suffix: "/d/plan.v2.kav8" gives "/d/plan.v2.bak" in the
// same folder.
QString AutosaveFileName(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bak"));
}

// Same folder and base name: "plan.kav8" gives "plan_RECOVER.kav8".
QString RecoveryFileName(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_RECOVER.kav8"));
}

// Keeps the whole name, extension included: "plan.kav8" gives "Backup_of_plan.kav8" beside it.
QString BackupFileName(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(QStringLiteral("Backup_of_") + fi.fileName());
}

QString DamagedFileText(const QString& path) {
    switch (language()) {
    case 1:
        return QStringLiteral("*** LOAD ERROR ***\r\rThe file ") + quoted(path) +
               QStringLiteral(" is corrupt.\r\r");
    case 2:
        return QStringLiteral("*** CHARGEMENT ERROR ***\r\rLe fichier ") + quoted(path) +
               QStringLiteral(" est corrompu.\r\r");
    default:
        return QStringLiteral("*** LADEFEHLER ***\r\rDie Datei ") + quoted(path) +
               QStringLiteral(" ist defekt.\r\r");
    }
}

QString SafetyCopyText(const QString& copyPath) {
    const QString copy = quoted(QFileInfo(copyPath).absoluteFilePath());
    switch (language()) {
    case 1:
        return QStringLiteral("The previous content of the file is kept in the safety copy ") +
               copy + QLatin1Char('.');
    case 2:
        return QStringLiteral("L\u2019ancien contenu du fichier est conserv\u00E9 dans la copie "
                              "de s\u00E9curit\u00E9 ") +
               copy + QLatin1Char('.');
    default:
        return QStringLiteral("Der bisherige Inhalt der Datei ist in der Sicherheitskopie ") +
               copy + QStringLiteral(" erhalten.");
    }
}

QString RepairOfferText(const QString& path, int n, int m, FileKind kind) {
    const QString N = QString::number(n), M = QString::number(m);
    // The last sentence says what a repair does: a document's readable sheets go into a new
    // file that is then opened; a sheet file's readable sheets stay in the open document.
    const bool document = kind != FileKind::SheetFile;
    const QString recovery = quoted(RecoveryFileName(path));
    switch (language()) {
    case 1:
        return DamagedFileText(path) + QStringLiteral("An analysis has shown that at least the first ") +
               N + QStringLiteral(" of a total of ") + M +
               QStringLiteral(" pages can be reconstructed.\r\rShould Kavro try to repair the "
                              "file?\r\r") +
               (document ? QStringLiteral("The readable pages will be saved to the new file ") +
                               recovery + QStringLiteral(", which is then opened.")
                         : QStringLiteral("The readable pages will be added to the document."));
    case 2:
        return DamagedFileText(path) +
               QStringLiteral("Une analyse a montr\u00E9 que au moins la premi\u00E8re ") + N +
               QStringLiteral("  peut \u00EAtre reconstruite \u00E0 partir d\u00B4un total de ") +
               M +
               QStringLiteral(" pages\r\rSi Kavro essayer le fichier de r\u00E9paration?\r\r") +
               (document ? QStringLiteral("Les pages lisibles seront enregistr\u00E9es dans le "
                                          "nouveau fichier ") +
                               recovery + QStringLiteral(", qui sera ensuite ouvert.")
                         : QStringLiteral("Les pages lisibles seront ajout\u00E9es au document."));
    default:
        return DamagedFileText(path) +
               QStringLiteral("Eine Analyse hat ergeben, dass zumindest die ersten ") + N +
               QStringLiteral(" von insgesamt ") + M +
               QStringLiteral(" Bl\u00E4tter rekonstruiert werden k\u00F6nnen\r\rSoll Kavro "
                              "versuchen die Datei zu reparieren?\r\r") +
               (document ? QStringLiteral("Dabei werden die lesbaren Bl\u00E4tter in der neuen "
                                          "Datei ") +
                               recovery +
                               QStringLiteral(" gespeichert, die anschlie\u00DFend ge\u00F6ffnet "
                                              "wird.")
                         : QStringLiteral("Dabei werden die lesbaren Bl\u00E4tter dem Dokument "
                                          "hinzugef\u00FCgt."));
    }
}

bool SaveDocumentFile(TDocument& doc, const QString& fileName, FileKind kind, bool autosave,
                      int* error) {
    // The sheet shown by the host is synced first, so edits still held by the view are written
    // too. Without a host or a current sheet this step is skipped.
    if (doc.Host && doc.CurrentSheet()) doc.Host->SyncShownSheet(*doc.CurrentSheet());
    // The file stores shown values (dimension texts, dot sizes, expanded placeholders) as they
    // are now.
    doc.UpdateDerived();
    bool ok;
    int cause = 0;
    QString safetyCopy;
    {
        // The busy scope closes before any message, so the host is no longer busy while the user
        // reads about a failed write.
        TBusy busy(doc);
        ok = writeContainer(
            fileName, doc.Settings.KeepFileInfo, &cause,
            [&](TStreamWriter& w) { return WriteDocumentData(w, doc, kind); }, &safetyCopy);
    }
    // The error number is passed out on success and on failure alike.
    if (error) *error = cause;
    if (!ok) {
        showCannotWrite(fileName, cause, safetyCopy);
        return false;
    }
    // Autosaves, and any other kind, keep the undo histories and Modified. Only a Document save
    // made by the user resets them.
    if (kind == FileKind::Document && !autosave) {
        for (int i = 0; i < doc.SheetCount(); ++i) doc.Sheet(i).ClearUndo();
        doc.Modified = false;
    }
    // A form sheet file sets the form sheet folder. A library page sets neither folder. Documents
    // and sheet files, autosaves included, set the document folder.
    if (kind == FileKind::FormSheetFile)
        doc.Settings.FormSheetFolder = folderOf(fileName);
    else if (kind != FileKind::LibraryPage)
        doc.Settings.DocumentFolder = folderOf(fileName);
    return true;
}

namespace {
// Leaves a document whose load failed with one new empty sheet.
void resetToNewSheet(TDocument& doc) {
    doc.DeleteAllSheets();
    doc.CreateSheet(false);
}

void showLoadError(TDocument& doc, const QString& text, TPromptIcon icon,
                   const QString& caption = QStringLiteral("Kavro")) {
    // The host is told before the prompt opens.
    if (doc.Host) doc.Host->LoadErrorShowing();
    TPromptRequest r;
    r.Text = text;
    r.Icon = icon;
    r.Caption = caption;
    Prompts().Show(r);
}
} // namespace

bool LoadDocumentFile(TDocument& doc, const QString& fileName, FileKind kind,
                      const TLoadOptions& options, TLoadReport* reportOut) {
    TLoadReport localReport;
    // Outcome details go to the caller's report when one is given, and to a local one otherwise.
    TLoadReport& report = reportOut ? *reportOut : localReport;
    const bool isDocument = kind == FileKind::Document;
    const bool hasSheets = isDocument || kind == FileKind::SheetFile;
    const QString path = QFileInfo(fileName).absoluteFilePath();

    // Shows the sheet area again on every return path, including after the recursive reload below,
    // but only for a Document load; other kinds never hide it.
    struct TSheetArea {
        TDocumentHost* host;
        bool active;
        ~TSheetArea() {
            if (active && host) host->SetSheetAreaVisible(true);
        }
    } area{doc.Host, isDocument};
    if (isDocument && doc.Host) doc.Host->SetSheetAreaVisible(false);

    // The head decides first, so a large file of another kind costs no more than a small one.
    TFileBytes file;
    QByteArray head;
    // A failed open or head read becomes CannotRead. Otherwise the head check alone may already
    // settle on NotKavro or NewerVersion.
    if (!file.Open(fileName) || !file.Head(kFileHeadSize, head))
        report = cannotRead(file.Error());
    else
        report = CheckFileHead(head, kind);
    // The whole file is read only after the head passed; data is used below only when the outcome
    // is Ok.
    if (report.Outcome == TLoadOutcome::Ok && !file.Load()) report = cannotRead(file.Error());
    const QByteArray& data = file.Data();
    if (report.Outcome == TLoadOutcome::Ok) {
        TBusy busy(doc);
        report = ReadDocumentData(doc, data, kind, options);
    }

    switch (report.Outcome) {
    case TLoadOutcome::Ok:
        // On success a form sheet sets the form sheet folder; every other kind, library pages
        // included, sets the document folder.
        if (kind == FileKind::FormSheetFile)
            doc.Settings.FormSheetFolder = folderOf(fileName);
        else
            doc.Settings.DocumentFolder = folderOf(fileName);
        // The backup copies the bytes just read, so it holds the file as opened. Templates, other
        // kinds and documents opened with the setting off get none.
        if (isDocument && doc.Settings.BackupOnOpen && !options.AsTemplate)
            // A failed copy does not fail the open.
            WriteFileSafely(BackupFileName(fileName), data);
        return true;
    case TLoadOutcome::CannotRead:
        showLoadError(doc, cannotReadText(fileName), TPromptIcon::Error);
        break;
    case TLoadOutcome::NotKavro:
        showLoadError(doc,
                      quoted(QFileInfo(fileName).fileName()) + QLatin1Char(' ') + GetMessage(5005),
                      TPromptIcon::Error);
        break;
    case TLoadOutcome::NewerVersion:
        showLoadError(doc, newerVersionText(fileName, report.Version), TPromptIcon::Error,
                      QStringLiteral("\u00D6ffnen"));
        break;
    case TLoadOutcome::Damaged: {
        const int n = report.SheetsRead, m = report.SheetsStored;
        // The analysis applies only to kinds with sheets whose damage lies in a sheet record or in
        // the trailer after the sheets. Damage in the head or the variables leaves nothing to
        // offer.
        const bool analysis = hasSheets && (report.Stage == TDamageStage::Sheets ||
                                            report.Stage == TDamageStage::Trailer);
        // No offer when no sheet was read or more than kMaxRepairableSheets are stored. For
        // example, 0 of 12 readable, or 3 of 1500, get only the plain damage warning.
        if (!analysis || n == 0 || m > kMaxRepairableSheets) {
            showLoadError(doc, DamagedFileText(path), TPromptIcon::Warning);
            if (kind == FileKind::SheetFile) {
                // The sheet of the failing record is gone already; sheets read before it stay
                // only when the analysis would have kept them.
                if (analysis && n > 0)
                    for (int i = 0; i < n; ++i) doc.RemoveSheet(doc.SheetCount() - 1);
                // Returning here skips the failed-load handling at the end, so no empty sheet is
                // appended to a sheet file.
                if (doc.SheetCount() > 0) doc.ShowSheet(doc.SheetCount() - 1);
                return false;
            }
            break;
        }
        // The offer is a prompt with OK and Cancel, so it is built here rather than through
        // showLoadError; the host is still told first.
        if (doc.Host) doc.Host->LoadErrorShowing();
        const TPromptResult answer = Prompts().Message(RepairOfferText(path, n, m, kind),
                                                       TPromptIcon::Warning, TPromptButtons::OkCancel);
        // Cancel removes the n sheets this load appended, counted from the end. OK marks the
        // document as changed.
        if (kind == FileKind::SheetFile) {
            // The readable sheets of a sheet file simply stay appended; nothing else changes.
            if (answer != TPromptResult::Ok)
                for (int i = 0; i < n; ++i) doc.RemoveSheet(doc.SheetCount() - 1);
            else
                doc.Modified = true;
            if (doc.SheetCount() > 0) doc.ShowSheet(doc.SheetCount() - 1);
            return false;
        }
        if (answer != TPromptResult::Ok) break;
        const QString recovery = RecoveryFileName(path);
        // On failure SaveDocumentFile shows its own message. On success it also clears the undo
        // histories and Modified, and moves the document folder to the recovery file's folder.
        if (!SaveDocumentFile(doc, recovery, FileKind::Document)) {
            // The reconstructed sheets stay in memory, untitled, for the user to save elsewhere.
            doc.FileName.clear();
            doc.Modified = true;
            return false;
        }
        // The reconstructed sheets are dropped and the recovery file is read back as a fresh load,
        // so the open document is exactly what was written.
        doc.DeleteAllSheets();
        doc.FileName = recovery;
        TLoadOptions reopen = options;
        reopen.AsTemplate = true; // the recovery file needs no backup copy of its own
        TLoadReport second;
        // The reload reports into its own report. The caller's report keeps the damage details and
        // gains the recovery file name; the result is that of the reload.
        const bool ok = LoadDocumentFile(doc, recovery, FileKind::Document, reopen, &second);
        report.RecoveryFile = recovery;
        return ok;
    }
    }

    // A failed load.
    if (kind == FileKind::FormSheetFile) {
        // Only a default form sheet that failed is removed from the settings; a form sheet opened
        // by hand leaves them as they are.
        if (options.ApplyingDefaultFormSheet) doc.Settings.DefaultFormSheet.clear();
    } else if (isDocument) {
        // A failed document load leaves one empty sheet, whatever part of the file was read.
        resetToNewSheet(doc);
    } else if (kind == FileKind::SheetFile && report.Outcome != TLoadOutcome::CannotRead) {
        // A sheet file that was at least readable gets one empty sheet appended; a library page
        // load changes nothing here.
        doc.CreateSheet(false);
    }
    return false;
}
