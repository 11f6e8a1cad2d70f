// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"

#include "document/documentfile.h"
#include "document/placeholders.h"
#include "elements/registers.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

TDocumentHost::~TDocumentHost() = default;

// Without a host override the document holds plain sheets.
std::unique_ptr<TSheet> TDocumentHost::MakeSheet() { return std::make_unique<TSheet>(); }

// Installs the placeholder expansion; texts outside every document take the latest one's values.
TDocument::TDocument() { PlaceholderDocumentCreated(this); }

TDocument::~TDocument() {
    // The placeholder expansion is told first, while the document is still whole.
    PlaceholderDocumentDestroyed(this);
    // Sheets go first: their elements may still be named by the registers of a load.
    m_current = m_previous = nullptr;
    m_history.clear();
    m_sheets.clear();
}

// A linear search; -1 for a null pointer or a sheet of another document, which makes CurrentIndex
// -1 when no sheet is current.
int TDocument::IndexOf(const TSheet* sheet) const {
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].get() == sheet) return int(i);
    return -1;
}

std::vector<TElementList*> TDocument::ElementLists() const {
    std::vector<TElementList*> lists;
    lists.reserve(m_sheets.size());
    // The pointers stay valid only while the sheets live; removing a sheet invalidates its list.
    for (const auto& s : m_sheets) lists.push_back(&s->Elements);
    return lists;
}

bool TDocument::UpdateDerived() {
    bool changed = false;
    // The |= makes every sheet update even after one reported a change.
    for (const auto& s : m_sheets) changed |= s->UpdateDerived();
    return changed;
}

TSheet& TDocument::AppendSheet(std::unique_ptr<TSheet> sheet) {
    // The back pointer is set before the document takes ownership.
    sheet->Document = this;
    m_sheets.push_back(std::move(sheet));
    return *m_sheets.back();
}

void TDocument::NotifyCurrent() {
    if (Host) Host->CurrentSheetChanged();
}

TSheet& TDocument::CreateSheet(bool withDefaultFormSheet, bool refresh) {
    TSheet* leaving = m_current;
    // The sheet being left is synced only outside a load.
    if (leaving && !IsLoading() && Host) Host->SyncShownSheet(*leaving);
    std::unique_ptr<TSheet> made = Host ? Host->MakeSheet() : std::make_unique<TSheet>();
    made->SheetName = GetMessage(5077);
    // The settings come from a file the user can edit; the sheet stays usable whatever it says.
    made->SheetWidth = std::clamp(Settings.NewSheetWidth, 1, 100000);
    made->SheetHeight = std::clamp(Settings.NewSheetHeight, 1, 100000);
    made->GridSize = std::clamp(Settings.NewSheetGrid, 1, 100000);
    TSheet& sheet = AppendSheet(std::move(made));
    // The new sheet is current before SheetCreated, so the host sees it as the current sheet.
    m_current = &sheet;
    if (Host) Host->SheetCreated(sheet);
    if (refresh && Host) Host->SheetsChanged();
    if (!IsLoading()) {
        // The sheet is current already; showing it makes the one before it the previous sheet.
        m_current = leaving;
        // Going through ShowSheet puts the sheet into the history, makes the left sheet the
        // previous one and notifies the host.
        ShowSheet(SheetCount() - 1);
    }
    // The form sheet is loaded only when a file is set and exists, and after the sheet is current.
    if (withDefaultFormSheet && !Settings.DefaultFormSheet.isEmpty() &&
        QFileInfo::exists(Settings.DefaultFormSheet)) {
        TLoadOptions options;
        options.ApplyingDefaultFormSheet = true;
        LoadDocumentFile(*this, Settings.DefaultFormSheet, FileKind::FormSheetFile, options);
    }
    return sheet;
}

void TDocument::ShowSheet(int index) {
    // An index out of range is ignored.
    if (index < 0 || index >= SheetCount()) return;
    TSheet* target = m_sheets[size_t(index)].get();
    // Showing the current sheet again leaves the previous sheet unchanged.
    if (m_current && m_current != target) {
        if (Host && !IsLoading()) Host->SyncShownSheet(*m_current);
        m_previous = m_current;
    }
    m_current = target;
    // A sheet already in the history keeps its place; a new one goes to the front and the list is
    // cut to five, so a sixth sheet drops the oldest entry.
    if (std::find(m_history.begin(), m_history.end(), target) == m_history.end()) {
        m_history.insert(m_history.begin(), target);
        if (m_history.size() > 5) m_history.resize(5);
    }
    // The host is notified even when the same sheet was shown again.
    NotifyCurrent();
}

void TDocument::RemoveSheet(int index) {
    if (index < 0 || index >= SheetCount()) return;
    TSheet* sheet = m_sheets[size_t(index)].get();
    // The host hears of the sheet while it still exists.
    if (Host) Host->SheetDeleting(*sheet);
    // Every pointer to the sheet is cleared before erase frees it.
    std::erase(m_history, sheet);
    if (m_previous == sheet) m_previous = nullptr;
    const bool wasCurrent = m_current == sheet;
    if (wasCurrent) m_current = nullptr;
    m_sheets.erase(m_sheets.begin() + index);
    if (wasCurrent && !m_sheets.empty()) {
        // The sheet that moved into the freed index becomes current, or the new last one: removing
        // index 2 of three sheets gives index 1.
        const int next = std::min(index, SheetCount() - 1);
        // During a load the current sheet is set directly, without history, sync or notification.
        if (IsLoading())
            m_current = m_sheets[size_t(next)].get();
        else
            ShowSheet(next);
    }
    if (Host) Host->SheetsChanged();
}

void TDocument::DeleteAllSheets() {
    if (Host)
        for (const auto& s : m_sheets) Host->SheetDeleting(*s);
    m_current = m_previous = nullptr;
    m_history.clear();
    m_sheets.clear();
    if (Host) Host->SheetsChanged();
}

void TDocument::MoveSheet(int from, int to) {
    if (from < 0 || from >= SheetCount() || to < 0 || to >= SheetCount() || from == to) return;
    auto sheet = std::move(m_sheets[size_t(from)]);
    m_sheets.erase(m_sheets.begin() + from);
    // The insert goes into the shortened list, so `to` is the final index: moving 0 to 2 in A, B,
    // C gives B, C, A. Neither Modified nor the host is touched; callers call SheetsChanged.
    m_sheets.insert(m_sheets.begin() + to, std::move(sheet));
}

void TDocument::SheetsChanged() {
    Modified = true;
    // Captions and page labels depend on sheet order, so every list change refreshes them.
    RefreshPageDependentLabels(*this, false);
    if (Host) {
        Host->SheetsChanged();
        Host->PageLabelsChanged();
    }
}

QString TDocument::SheetCaption(int index, bool withNumber) const {
    // Sheet uses at(), so an index out of range throws std::out_of_range.
    const TSheet& sheet = Sheet(index);
    const QString number = QString::number(index + 1);
    // A reserve sheet shows only its number: index 3 gives "(4)".
    if (sheet.ReserveSheet) return QLatin1Char('(') + number + QLatin1Char(')');
    QString caption = sheet.SheetName;
    // User variables are replaced only when the name contains both '<' and '>'.
    if (caption.contains(QLatin1Char('<')) && caption.contains(QLatin1Char('>')))
        caption = ReplaceUserVariables(caption, UserVariables);
    // With numbers on, the sheet at index 1 named "Power" shows "2: Power".
    if (SheetPageNumbers || withNumber) caption = number + QStringLiteral(": ") + caption;
    return caption;
}

QString TDocument::TabText(int index) const {
    return QStringLiteral("  ") + SheetCaption(index) + QStringLiteral("  ");
}

QString TDocument::WindowCaption() const {
    QString caption = QStringLiteral("Kavro 8.0");
    if (IsViewer()) caption += QStringLiteral(" - Viewer");
    if (!FileName.isEmpty()) caption += QStringLiteral(" - [") + FileName + QLatin1Char(']');
    return caption;
}

// ---------------------------------------------------------------------------------------------
// Sheet commands

TSheet& TDocument::InsertNewSheet(int position) {
    // The new sheet is appended first and then moved; a position equal to the old count leaves it
    // last.
    TSheet& sheet = CreateSheet(true);
    MoveSheet(SheetCount() - 1, std::clamp(position, 0, SheetCount() - 1));
    SheetsChanged();
    return sheet;
}

TSheet& TDocument::AppendNewSheet() {
    TSheet& sheet = CreateSheet(true);
    SheetsChanged();
    return sheet;
}

void TDocument::CopySheet(int source, int position, int count) {
    if (source < 0 || source >= SheetCount() || count < 1) return;
    // Clamped against the count before any copy is made, so SheetCount() means after the last
    // sheet.
    position = std::clamp(position, 0, SheetCount());
    // Kept to restore the shown sheet, since each read makes its copy current.
    TSheet* const shown = m_current;
    if (Host) {
        Host->SetBusy(true);
        if (m_current) Host->SyncShownSheet(*m_current);
        Host->SetSheetAreaVisible(false);
    }
    TSheet* last = nullptr;
    {
        // The loading mark keeps CreateSheet from showing each copy and makes RemoveSheet set the
        // current sheet directly.
        TLoadingScope loading(*this);
        QByteArray buffer;
        {
            TStreamWriter w(&buffer);
            // The source is written once and the same bytes are read back for every copy.
            WriteSheetRecord(w, Sheet(source));
        }
        for (int k = 0; k < count; ++k) {
            // Each copy is read with empty registers, so one copy's components and texts do not
            // mix with the last one's.
            ComponentRegister().clear();
            LoadedTextRegister().clear();
            const int before = SheetCount();
            try {
                TStreamReader r(buffer);
                ReadSheetRecord(r, *this, kCurrentFileVersion);
            } catch (const std::exception&) {
                // The program's own record always reads back; should an element fail, the copy
                // is dropped rather than half made.
                ComponentRegister().clear();
                LoadedTextRegister().clear();
                // Only a sheet that the failed read appended is removed.
                if (SheetCount() > before) RemoveSheet(SheetCount() - 1);
                break;
            }
            // Links and duplicate text IDs are fixed across every sheet, not only the copy.
            RelinkComponents(ElementLists(), false);
            RenewDuplicateTextIds(ElementLists());
            TSheet& copy = Sheet(SheetCount() - 1);
            copy.SheetName = GetMessage(5078) + QLatin1Char(' ') + copy.SheetName;
            // Copies land one after another from the position: position 1 with count 2 gives
            // indices 1 and 2.
            const int target = std::min(position + k, SheetCount() - 1);
            if (IndexOf(&copy) != target) MoveSheet(IndexOf(&copy), target);
            last = &copy;
        }
        ComponentRegister().clear();
        // The registers are left empty once the copies are done.
        LoadedTextRegister().clear();
    }
    if (Host) Host->SetSheetAreaVisible(true);
    SheetsChanged();
    // Reading the copies made each the current sheet in turn; the last copy is shown, coming
    // from the sheet that was shown before.
    m_current = shown;
    if (last) ShowSheet(IndexOf(last));
    if (Host) Host->SetBusy(false);
}

bool TDocument::DeleteCurrentSheet() {
    if (!m_current) return false;
    // The last sheet cannot be deleted, so the document keeps at least one.
    if (SheetCount() < 2) {
        Prompts().Information(GetMessage(5001));
        return false;
    }
    const QString question = GetMessage(5000) + QStringLiteral(" \"") + m_current->SheetName +
                             QStringLiteral("\" ?");
    if (Prompts().Ask(question, TPromptButtons::YesNo) != TPromptResult::Yes) return false;
    RemoveSheet(CurrentIndex());
    SheetsChanged();
    return true;
}

bool TDocument::MoveCurrentSheet(TSheetMove move) {
    const int from = CurrentIndex();
    if (from < 0) return false;
    int to = from;
    switch (move) {
    case TSheetMove::First: to = 0; break;
    case TSheetMove::Last: to = SheetCount() - 1; break;
    case TSheetMove::Left: to = from - 1; break;
    case TSheetMove::Right: to = from + 1; break;
    }
    // Moving left from index 0 gives -1 and returns false, as does any move that lands on the same
    // index.
    if (to < 0 || to >= SheetCount() || to == from) return false;
    MoveSheet(from, to);
    SheetsChanged();
    return true;
}

bool TDocument::SortSheets(const std::vector<int>& order) {
    // The order must name each present index exactly once.
    if (int(order.size()) != SheetCount()) return false;
    std::vector<bool> seen(order.size(), false);
    for (int i : order) {
        if (i < 0 || i >= SheetCount() || seen[size_t(i)]) return false;
        seen[size_t(i)] = true;
    }
    std::vector<std::unique_ptr<TSheet>> sorted;
    sorted.reserve(order.size());
    // Sheets are moved, not remade, so the current, previous and history pointers stay valid:
    // order 2, 0, 1 on A, B, C gives C, A, B.
    for (int i : order) sorted.push_back(std::move(m_sheets[size_t(i)]));
    m_sheets = std::move(sorted);
    SheetsChanged();
    return true;
}

bool TDocument::LoadSheetFile(const QString& fileName, int position) {
    const int before = SheetCount();
    if (!LoadDocumentFile(*this, fileName, FileKind::SheetFile)) return false;
    if (SheetCount() > before) {
        // The loaded sheet arrives last and is moved to the requested position.
        MoveSheet(SheetCount() - 1, std::clamp(position, 0, SheetCount() - 1));
        // The current sheet is shown again at its new index; with none, IndexOf gives -1 and
        // ShowSheet ignores it.
        ShowSheet(IndexOf(m_current));
    }
    SheetsChanged();
    return true;
}

bool TDocument::SaveSheetFile(const QString& fileName) {
    return SaveDocumentFile(*this, fileName, FileKind::SheetFile);
}

// ---------------------------------------------------------------------------------------------
// Form sheet

bool TDocument::SaveFormSheet(const QString& fileName) {
    return SaveDocumentFile(*this, fileName, FileKind::FormSheetFile);
}

bool TDocument::LoadFormSheet(const QString& fileName, const std::vector<int>& sheets) {
    TSheet* was = m_current;
    bool ok = true;
    TLoadOptions options;
    options.ReplaceFormSheet = true;
    for (int index : sheets) {
        if (index < 0 || index >= SheetCount()) continue;
        // The load takes the document, not a sheet, so each target is made current before its
        // load.
        ShowSheet(index);
        if (!LoadDocumentFile(*this, fileName, FileKind::FormSheetFile, options)) {
            ok = false;
            break;
        }
    }
    // The sheet shown before is shown again, which also enters the targets into the history.
    if (was) ShowSheet(IndexOf(was));
    return ok;
}

bool TDocument::LoadFormSheetCommand(const QString& fileName) {
    if (!m_current) return false;
    std::vector<int> sheets{CurrentIndex()};
    // With one sheet the page selection is skipped; without a host the selection is empty and the
    // command stops.
    if (SheetCount() > 1) {
        std::vector<int> all(static_cast<size_t>(SheetCount()));
        for (int i = 0; i < SheetCount(); ++i) all[size_t(i)] = i;
        sheets = Host ? Host->ChooseSheets(5050, all, sheets) : std::vector<int>{};
        if (sheets.empty()) return false;
    }
    return LoadFormSheet(fileName, sheets);
}

std::vector<int> TDocument::SheetsWithFormSheet() const {
    std::vector<int> out;
    for (int i = 0; i < SheetCount(); ++i)
        if (Sheet(i).HasFormSheet()) out.push_back(i);
    return out;
}

bool TDocument::RemoveFormSheets(const std::vector<int>& sheets) {
    if (sheets.empty()) return false;
    if (Prompts().Ask(GetMessage(5028), TPromptButtons::YesNo) != TPromptResult::Yes) return false;
    for (int index : sheets) {
        // Indices out of range or without a form sheet are skipped without a message.
        if (index < 0 || index >= SheetCount() || !Sheet(index).HasFormSheet()) continue;
        TSheet& sheet = Sheet(index);
        // The undo step is recorded before the elements are deleted.
        sheet.RecordUndo();
        sheet.DeleteFormSheetElements();
    }
    // Until every sheet records its undo steps, the removal must count as a change by itself.
    Modified = true;
    return true;
}

bool TDocument::RemoveFormSheetCommand() {
    const std::vector<int> candidates = SheetsWithFormSheet();
    if (candidates.empty()) {
        Prompts().Information(GetMessage(5045));
        return false;
    }
    std::vector<int> preselected;
    // The current sheet is preselected only when it has a form sheet.
    if (std::find(candidates.begin(), candidates.end(), CurrentIndex()) != candidates.end())
        preselected.push_back(CurrentIndex());
    const std::vector<int> chosen = Host ? Host->ChooseSheets(5051, candidates, preselected)
                                         : std::vector<int>{};
    return RemoveFormSheets(chosen);
}

void TDocument::ToggleFormSheetEditing() {
    if (!m_current) return;
    m_current->SetFormSheetEditing(!m_current->FormSheetEditing);
    if (Host) Host->FormSheetEditingChanged();
}

// ---------------------------------------------------------------------------------------------
// Document commands

bool TDocument::HasChanges() const {
    if (Modified) return true;
    // Undo steps on any sheet count as changes even when Modified is false.
    return std::any_of(m_sheets.begin(), m_sheets.end(),
                       [](const auto& s) { return s->HasUndoSteps(); });
}

bool TDocument::AskSaveChanges() {
    const bool componentEditor = m_current && m_current->ComponentEditorSheet;
    // A component editor sheet or a viewer never asks.
    if (!componentEditor && !IsViewer() && HasChanges()) {
        const QString question =
            FileName.isEmpty() ? GetMessage(5012)
                               : GetMessage(5013) + QStringLiteral(" \"") +
                                     QFileInfo(FileName).fileName() + QLatin1Char('"');
        const TPromptResult answer = Prompts().Ask(question, TPromptButtons::YesNoCancel);
        if (answer == TPromptResult::Cancel) return false;
        // The command goes on only when the changes are safe on the disk.
        if (answer == TPromptResult::Yes && !Save()) return false;
    }
    // Modified is cleared after "No" as well, so the calling command can discard the changes.
    Modified = false;
    return true;
}

bool TDocument::New() {
    if (!AskSaveChanges()) return false;
    // The old sheets go before the new one is made, so the document holds just that one.
    DeleteAllSheets();
    CreateSheet(true);
    FileName.clear();
    UserVariables.clear();
    PrintSelection.clear();
    Modified = false;
    if (Host) Host->FileNameChanged();
    return true;
}

bool TDocument::Open(const QString& fileName, bool askToSave) {
    if (askToSave && !AskSaveChanges()) return false;
    DeleteAllSheets();
    // The absolute path is stored before the load; a failed load clears it.
    FileName = QFileInfo(fileName).absoluteFilePath();
    const bool ok = LoadDocumentFile(*this, FileName, FileKind::Document);
    if (ok)
        AddRecentFile(FileName);
    else
        FileName.clear();
    if (Host) Host->FileNameChanged();
    return ok;
}

bool TDocument::OpenRecent(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) {
        PruneRecentFiles();
        return false;
    }
    return Open(fileName);
}

bool TDocument::Save() {
    // An untitled document goes through the dialog.
    if (FileName.isEmpty()) return SaveAs();
    // The extension is applied first and may rename the file on disk.
    FileName = ApplyKav8Extension(FileName);
    if (Host) Host->FileNameChanged();
    if (!SaveDocumentFile(*this, FileName, FileKind::Document)) return false;
    // Files saved into the template folder are kept out of the recent list.
    if (!InTemplateFolder(FileName)) AddRecentFile(FileName);
    return true;
}

bool TDocument::SaveAs() {
    const QString chosen = Host ? Host->ChooseSaveFileName(FileName, Settings.DocumentFolder)
                                : QString();
    if (chosen.isEmpty()) return false;
    return SaveAs(chosen);
}

bool TDocument::SaveAs(const QString& fileName) { return SaveDocumentAs(fileName, false); }

bool TDocument::SaveDocumentAs(const QString& fileName, bool keepState) {
    if (fileName.isEmpty()) return false;
    const QString previous = FileName;
    // On failure the previous name is restored, so the document keeps the file it had.
    FileName = ApplyKav8Extension(QFileInfo(fileName).absoluteFilePath());
    if (Host) Host->FileNameChanged();
    if (!SaveDocumentFile(*this, FileName, FileKind::Document, keepState)) {
        FileName = previous;
        if (Host) Host->FileNameChanged();
        return false;
    }
    if (!InTemplateFolder(FileName)) AddRecentFile(FileName);
    return true;
}

QStringList TDocument::TemplateFiles() const {
    if (Settings.TemplateFolder.isEmpty()) return {};
    QDir dir(Settings.TemplateFolder);
    // "*.kav*" matches every extension that starts with "kav"; entries are sorted by name without
    // regard to case.
    dir.setNameFilters({QStringLiteral("*.kav*")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList out;
    for (const QFileInfo& fi : dir.entryInfoList()) out.append(fi.absoluteFilePath());
    return out;
}

bool TDocument::NewFromTemplate(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return false;
    if (!AskSaveChanges()) return false;
    DeleteAllSheets();
    // The document folder is kept across the load, whatever the load does to it.
    const QString folder = Settings.DocumentFolder;
    TLoadOptions options;
    options.AsTemplate = true;
    const bool ok = LoadDocumentFile(*this, fileName, FileKind::Document, options);
    // The template's name is dropped, so the next Save asks for a file name.
    FileName.clear();
    Settings.DocumentFolder = folder;
    Modified = false;
    if (Host) Host->FileNameChanged();
    return ok;
}

bool TDocument::SaveAsTemplate() {
    const QString chosen =
        Host ? Host->ChooseSaveFileName(QString(), Settings.TemplateFolder) : QString();
    if (chosen.isEmpty()) return false;
    return SaveAsTemplate(chosen);
}

bool TDocument::SaveAsTemplate(const QString& fileName) {
    // The document keeps its own file, folder and unsaved state: the template is a copy.
    const QString name = FileName;
    const QString folder = Settings.DocumentFolder;
    const bool ok = SaveDocumentAs(fileName, true);
    FileName = name;
    Settings.DocumentFolder = folder;
    if (Host) Host->FileNameChanged();
    return ok;
}

bool TDocument::InTemplateFolder(const QString& fileName) const {
    if (Settings.TemplateFolder.isEmpty()) return false;
    // The folders are compared as cleaned absolute paths, with case.
    return QDir::cleanPath(QFileInfo(fileName).absolutePath()) ==
           QDir::cleanPath(QDir(Settings.TemplateFolder).absolutePath());
}

void TDocument::AddRecentFile(const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // An existing entry moves to the front instead of appearing twice; the list is cut to
    // kMaxRecentFiles.
    Settings.RecentFiles.removeAll(path);
    Settings.RecentFiles.prepend(path);
    while (Settings.RecentFiles.size() > kMaxRecentFiles) Settings.RecentFiles.removeLast();
}

void TDocument::PruneRecentFiles() {
    Settings.RecentFiles.removeIf([](const QString& f) { return !QFileInfo::exists(f); });
}

bool TDocument::Autosave() {
    if (IsViewer() || FileName.isEmpty()) return false;
    if (std::any_of(m_sheets.begin(), m_sheets.end(),
                    [](const auto& s) { return s->ComponentEditorSheet; }))
        return false;
    // A document opened from a ".bak" file is not autosaved, so its own backup is not written
    // over.
    if (QFileInfo(FileName).suffix().toLower() == QLatin1String("bak")) return false;
    return SaveDocumentFile(*this, AutosaveFileName(FileName), FileKind::Document, true);
}

QString ApplyKav8Extension(const QString& fileName) {
    const QFileInfo fi(fileName);
    // "plan.kav8" and "plan.KAV8" are returned unchanged.
    if (fi.suffix().compare(QLatin1String("kav8"), Qt::CaseInsensitive) == 0) return fileName;
    // "plan" becomes "plan.kav8"; "a.b.txt" becomes "a.b.kav8" in the same folder, since only the
    // last suffix is replaced.
    const QString renamed = fi.suffix().isEmpty()
                                ? fileName + QStringLiteral(".kav8")
                                : fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".kav8"));
    // A rename never replaces a file that exists under the new name.
    if (fi.exists() && !QFileInfo::exists(renamed)) QFile::rename(fileName, renamed);
    return renamed;
}
