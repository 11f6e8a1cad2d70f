// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library.h"

#include "document/documentfile.h"
#include "document/fileformat.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/component.h"
#include "library/libtext.h"
#include "library/libtransfer.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

// The absolute folder of the path with a trailing "/", the form NextPageFileName accepts as it
// stands.
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath() + u'/';
}

// The question of the damaged-page recovery; any interface language other than English or French
// gets the German text.
QString damagedQuestion(const QString& path) {
    switch (InterfaceLanguage()) {
    case LangEnglish:
        return QStringLiteral("*** LOAD ERROR ***\r\rThe library file \"") + path +
               QStringLiteral("\" is corrupt.\r\rShould Kavro overwrite the corrupt file with an "
                              "empty file?");
    case LangFrench:
        return QStringLiteral("*** CHARGEMENT ERROR ***\r\rLe librairie \"") + path +
               QStringLiteral("\" est corrompu.\r\rSi Kavro remplacer le fichier corrompu avec "
                              "un fichier vide?");
    default:
        return QStringLiteral("*** LADEFEHLER ***\r\rDie Bibliotheksdatei \"") + path +
               QStringLiteral("\" ist defekt.\r\rSoll Kavro die defekte Datei mit einer leeren "
                              "Datei \u00FCberschreiben?");
    }
}

// The name a recovered page gets when its stored name is only the damaged label.
QString newPageName() {
    switch (InterfaceLanguage()) {
    case LangEnglish:
        return QStringLiteral("New");
    case LangFrench:
        return QStringLiteral("Nouveau");
    default:
        return QStringLiteral("Neu");
    }
}

// Tolerates null; only selected components count, never other selected elements.
bool isMarkedComponent(const TElement* e) {
    return e && e->TypeCode == etComponent && e->Selected;
}

// Every selected element of the sheet's own list, of any type. When non-components reach the page,
// ApplyPageFilter drops them there.
std::vector<const TElement*> markedTopLevel(const TSheet& sheet) {
    std::vector<const TElement*> out;
    for (const TElementPtr& e : sheet.Elements)
        if (e->Selected) out.push_back(e.get());
    return out;
}

// Recurses through AppendChildren, so components held inside other elements get number 0 too.
void numberZero(TElement* e) {
    if (e->TypeCode == etComponent) static_cast<TComponent*>(e)->SetDesignatorNumber(0);
    std::vector<TElement*> inner;
    e->AppendChildren(inner);
    for (TElement* i : inner)
        numberZero(i);
}

} // namespace

TLibrary::TLibrary(TSheet& page) : Page(page) {}

bool TLibrary::RootExists() const {
    return !Root.isEmpty() && QFileInfo(Root).isDir();
}

bool TLibrary::PageExists() const {
    return RootExists() && !CurrentFile.isEmpty() && QFileInfo(CurrentFile).isFile();
}

bool TLibrary::Rescan() {
    Tree = ScanLibraryTree(Root, InterfaceLanguage());
    if (!Tree.RootExists)
        Prompts().Information(quoted(Root) + QStringLiteral("\r\r") + GetMessage(5020));
    // Runs whether or not the root exists, so for a missing root the menu is rebuilt empty.
    if (OnTreeChanged) OnTreeChanged();
    return Tree.RootExists;
}

void TLibrary::clearPage() {
    Page.Elements.clear();
    Page.NoteChange();
}

// Every load first empties the page and clears the read-only mark, so each outcome starts from an
// empty page. The outcome then sets CurrentFile, and CurrentFile decides whether later saves write
// anywhere.
void TLibrary::LoadPage(const QString& path) {
    if (OnBusy) OnBusy(true);
    clearPage();
    m_readOnly = false;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QFile f(path);
        QByteArray data;
        const bool opened = f.open(QIODevice::ReadOnly);
        if (opened) data = f.readAll();
        TLoadReport report;
        // A read error after a successful open counts as unreadable, the same as a failed open.
        if (opened && f.error() == QFileDevice::NoError)
            report = ReadLibraryPageData(data, Page);
        else
            report.Outcome = TLoadOutcome::CannotRead;
        switch (report.Outcome) {
        case TLoadOutcome::Ok:
            CurrentFile = path;
            break;
        case TLoadOutcome::NotKavro:
            // Shown as an empty page; its file is no page of ours, so no change overwrites it.
            clearPage();
            Prompts().Error(quoted(QFileInfo(path).fileName()) + u' ' + GetMessage(5005));
            CurrentFile = path;
            m_readOnly = true;
            break;
        case TLoadOutcome::NewerVersion:
            clearPage();
            Prompts().Error(quoted(path) + QStringLiteral("\r\r") + GetMessage(5006) +
                            QStringLiteral("\r") + GetMessage(5007));
            // With CurrentFile cleared, SavePage writes nothing, so the newer file stays
            // untouched.
            CurrentFile.clear();
            break;
        case TLoadOutcome::CannotRead:
        case TLoadOutcome::Damaged: {
            clearPage();
            Page.SheetName.clear();
            // On Yes the empty page is written over the file under its old name. The tree is then
            // scanned again so the menu shows the new caption and count. On No no page is current.
            if (Prompts().Ask(damagedQuestion(path), TPromptButtons::YesNo, TPromptIcon::Warning) ==
                TPromptResult::Yes) {
                QString name = ReadPageSummary(path, InterfaceLanguage()).Name;
                // An unreadable file's summary carries the damaged label, e.g. "* Defekt *" (10
                // characters, starting with "* "). It becomes the plain new-page name instead of
                // being stored as the page's name.
                if (name.size() > 5 && name.startsWith(QStringLiteral("* "))) name = newPageName();
                Page.SheetName = name;
                CurrentFile = path;
                SavePage();
                Rescan();
            } else {
                CurrentFile.clear();
            }
            break;
        }
        }
        // Runs for every outcome of a found file, the emptied page included, and records a change.
        ApplyPageFilter();
    } else {
        CurrentFile.clear();
        Page.SheetName.clear();
        // A non-empty path that is no file means the tree is out of date, so it is scanned again.
        if (!path.isEmpty()) {
            Prompts().Information(GetMessage(5016));
            Rescan();
        }
    }
    if (OnPageChanged) OnPageChanged();
    if (OnBusy) OnBusy(false);
}

bool TLibrary::SavePage() {
    // Returns true without writing when there is no file or the file is read-only, so callers
    // treat both as nothing to save.
    if (CurrentFile.isEmpty() || m_readOnly) return true;
    int error = 0;
    if (SaveLibraryPageFile(Page, CurrentFile, &error, CompressPictures)) return true;
    Prompts().Error(GetMessage(5018) + QStringLiteral("\r\r") + CurrentFile);
    return false;
}

void TLibrary::Restore(const QString& page) {
    Rescan();
    QString path = page;
    // A case-insensitive substring test. A remembered page whose path does not contain the root is
    // dropped in favour of the first page of the tree.
    if (!path.toLower().contains(Root.toLower())) path.clear();
    if (!QFileInfo(path).isFile()) path = FirstPageFile(Tree);
    if (QFileInfo(path).isFile())
        LoadPage(path);
    else
        LoadPage(QString());
}

QString TLibrary::PageName() const {
    if (CurrentFile.isEmpty()) return QStringLiteral("---");
    return LangPart(Page.SheetName, InterfaceLanguage());
}

// Dissolving happens only when some element is not a component; a page of components only keeps
// its list. Example: [G1{G2{C1}, Line}, C2] becomes [G1, C2, G2, Line, C1] in the loop, then [C2,
// C1] after the erase.
void TLibrary::ApplyPageFilter() {
    TElementList& list = Page.Elements;
    const bool foreign = std::any_of(list.begin(), list.end(),
                                     [](const TElementPtr& e) { return e->TypeCode != etComponent; });
    if (foreign) {
        // Groups appended at the end are met again further on, so nested groups dissolve too.
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->TypeCode != etGroup) continue;
            list.Append(static_cast<TGroup&>(*list[i]).TakeChildren());
        }
        list.EraseIf([](const TElementPtr& e) { return e->TypeCode != etComponent; });
    }
    for (const TElementPtr& e : list)
        numberZero(e.get());
    Page.NoteChange();
}

// Only components without a parent; a child is reached through its parent.
std::vector<TComponent*> TLibrary::Entries() const {
    std::vector<TComponent*> out;
    for (const TElementPtr& e : Page.Elements)
        if (e->TypeCode == etComponent) {
            auto* c = static_cast<TComponent*>(e.get());
            if (!c->Parent) out.push_back(c);
        }
    return out;
}

// The filter runs first, so the hook lays out only what is kept and the saved file holds the
// filtered list.
void TLibrary::changed() {
    ApplyPageFilter();
    if (OnPageChanged) OnPageChanged();
    SavePage();
}

void TLibrary::PageEdited() {
    changed();
}

bool TLibrary::NewPage() {
    if (!RootExists() || !AskPageName) return false;
    const std::optional<QString> name = AskPageName(5900, GetMessage(5017));
    if (!name) return false;
    // The new file goes into the current page's folder when there is a page, else into the root.
    const QString folder = PageExists() ? folderOf(CurrentFile) : Root;
    const QString path = NextPageFileName(folder);
    clearPage();
    m_readOnly = false;
    Page.SheetName = *name;
    CurrentFile = path;
    const bool saved = SavePage();
    // The rescan puts the new file into the tree for the menu and stepping. After a failed save
    // the empty load leaves no current page.
    Rescan();
    LoadPage(saved ? path : QString());
    return saved;
}

bool TLibrary::CopyPage() {
    if (!PageExists() || !AskPageName) return false;
    const std::optional<QString> name = AskPageName(5900, GetMessage(5027));
    if (!name) return false;
    // The elements stay in memory; only the name and the file change, so saving writes a copy
    // under the next free file name.
    const QString path = NextPageFileName(folderOf(CurrentFile));
    const QString old = CurrentFile;
    Page.SheetName = *name;
    CurrentFile = path;
    m_readOnly = false;
    const bool saved = SavePage();
    Rescan();
    // On failure the old file, which was never written here, is loaded again, and the in-memory
    // rename is dropped.
    LoadPage(saved ? path : old);
    return saved;
}

bool TLibrary::RenamePage() {
    if (!PageExists() || !AskPageName) return false;
    const std::optional<QString> name =
        AskPageName(5900, LangPart(Page.SheetName, InterfaceLanguage()));
    if (!name) return false;
    Page.SheetName = *name;
    const bool saved = SavePage();
    Rescan();
    // Reloading runs the filter and the hooks again with the saved name.
    LoadPage(CurrentFile);
    return saved;
}

// Asks two questions, each headed by the page name. The second is asked only after Yes to the
// first, and both must be Yes.
bool TLibrary::askSure(int first, int second) {
    const QString head = quoted(PageName()) + QStringLiteral("\r\r");
    return Prompts().Ask(head + GetMessage(first), TPromptButtons::YesNo,
                         TPromptIcon::Confirmation) == TPromptResult::Yes &&
           Prompts().Ask(head + GetMessage(second), TPromptButtons::YesNo, TPromptIcon::Error) ==
               TPromptResult::Yes;
}

bool TLibrary::DeletePage() {
    if (!PageExists() || !askSure(5019, 5042)) return false;
    clearPage();
    const QString doomed = CurrentFile;
    // The neighbour is taken from the tree while the file is still in it: the next page of the
    // same level, else the previous one, else none.
    QString next = StepPageFile(Tree, doomed, true);
    if (next.isEmpty()) next = StepPageFile(Tree, doomed, false);
    CurrentFile.clear();
    // Only the removal decides the result. The neighbour is loaded either way, and a file that
    // could not be removed stays in the rescanned tree.
    const bool removed = QFile::remove(doomed);
    Rescan();
    LoadPage(next);
    return removed;
}

bool TLibrary::EmptyPage() {
    if (!PageExists()) return false;
    if (Prompts().Ask(GetMessage(5463), TPromptButtons::OkCancel, TPromptIcon::Confirmation) !=
        TPromptResult::Ok)
        return false;
    clearPage();
    // changed() saves, so the emptied page replaces the file's contents at once.
    changed();
    return true;
}

bool TLibrary::StepPage(bool forward) {
    // Without a current file the step starts at the first page of the tree, in either direction.
    const QString next = QFileInfo(CurrentFile).isFile() ? StepPageFile(Tree, CurrentFile, forward)
                                                         : FirstPageFile(Tree);
    if (next.isEmpty()) return false;
    LoadPage(next);
    return true;
}

int TLibrary::CopyMarkedComponents(TSheet& sheet) {
    // Without a page, offers to create one; a cancelled name dialog leaves none, and nothing is
    // copied.
    if (!PageExists()) {
        if (Prompts().Ask(GetMessage(5014) + QStringLiteral("\r") + GetMessage(5015)) !=
            TPromptResult::Yes)
            return 0;
        NewPage();
        if (!PageExists()) return 0;
    }
    // A child whose parent stays behind arrives as an entry of its own.
    std::vector<std::pair<TComponent*, qint32>> cut;
    int count = 0;
    for (const TElementPtr& e : sheet.Elements) {
        if (!isMarkedComponent(e.get())) continue;
        ++count;
        auto* c = static_cast<TComponent*>(e.get());
        // ParentId is set to 0 only while the buffer is written. Example: selected C5 with
        // ParentId 7 and an unselected parent is written with 0, and its 7 is restored just after.
        if (c->ParentId != 0 && !(c->Parent && c->Parent->Selected)) {
            cut.emplace_back(c, c->ParentId);
            c->ParentId = 0;
        }
    }
    const QByteArray buffer = WriteElementBuffer(markedTopLevel(sheet));
    for (auto& [c, id] : cut)
        c->ParentId = id;
    // Checked only after the ids are restored, so the sheet never keeps cleared ParentIds.
    if (count == 0) return 0;
    // The buffer holds every selected top-level element; non-components among them are removed by
    // the filter in changed(). Identities are made unique against the page's list alone.
    if (!ReadElementBuffer(buffer, Page.Elements, {&Page.Elements}, true)) return 0;
    changed();
    return count;
}

bool TLibrary::CopyMarkedAsClip(TSheet& sheet) {
    const std::vector<const TElement*> marked = markedTopLevel(sheet);
    if (marked.empty()) return false;
    if (!PageExists()) {
        if (Prompts().Ask(GetMessage(5014) + QStringLiteral("\r") + GetMessage(5015)) !=
            TPromptResult::Yes)
            return false;
        NewPage();
        if (!PageExists()) return false;
    }
    // The clip is built from copies: the sheet keeps its elements as they are.
    TElementList copies;
    if (!ReadElementBuffer(WriteElementBuffer(marked), copies, {&copies}, true)) return false;
    // The clip is a local component; only the copy read back from its buffer enters the page.
    TComponent clip;
    for (TElementPtr& e : copies.TakeAll())
        clip.Body->Add(std::move(e));
    clip.FixedSymbol = true;
    clip.DesignatorVisible = false;
    clip.ValueVisible = false;
    clip.InPartsList = false;
    if (!ReadElementBuffer(WriteElementBuffer({&clip}), Page.Elements, {&Page.Elements}, true))
        return false;
    changed();
    return true;
}

TLibrary::TCopyCount TLibrary::CountCopyable(const TSheet& sheet) {
    TCopyCount n;
    for (const TElementPtr& e : sheet.Elements) {
        if (!isMarkedComponent(e.get())) continue;
        auto* c = static_cast<const TComponent*>(e.get());
        // A selected component whose parent is selected too is not counted, because it comes along
        // with the parent; it only sets WithChildren.
        if (c->Parent && c->Parent->Selected)
            n.WithChildren = true;
        else
            ++n.Eligible;
    }
    return n;
}

QString TLibrary::CopyCaption(int eligible, bool withChildren) {
    if (eligible <= 0) return QString();
    // Example: 3 eligible with children gives message 2030 + " [3]", then 2033, then 2032, joined
    // by spaces. Exactly one gives 2031 with no count.
    QString caption =
        eligible == 1 ? GetMessage(2031) : GetMessage(2030) + QStringLiteral(" [%1]").arg(eligible);
    if (withChildren) caption += u' ' + GetMessage(2033);
    return caption + u' ' + GetMessage(2032);
}

QString TLibrary::CopyCaption(const TSheet& sheet) {
    const TCopyCount n = CountCopyable(sheet);
    return CopyCaption(n.Eligible, n.WithChildren);
}
