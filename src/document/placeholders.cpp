#include "document/placeholders.h"

#include "document/componentplaceholders.h"
#include "document/document.h"
#include "elements/TextRect.h"
#include "elements/elementlist.h"
#include "elements/registers.h"
#include "elements/text.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {
const QString kVersionText = QStringLiteral("Kavro 8.0");

// What the locator keeps of one element: its sheet, the entry of the element directly around it
// (none at the top level) and its slot there (in the sheet's list, or among the owner's
// children). The entries sit in walk order in one array, so following the owners of an element
// reads neighbouring memory instead of looking each owner up again.
struct Entry {
    const TElement* Element = nullptr;
    const TSheet* Sheet = nullptr;
    int SheetIndex = -1;
    int Owner = -1; // index of the owner's entry
    size_t Slot = 0;
};

QByteArray guidKey(const TGuid& g) {
    return QByteArray(reinterpret_cast<const char*>(g.data()), int(g.size()));
}

// Names every element of a list of sheets by address, with the chain of elements around it, and
// answers as a walk of the sheets would:
// - A known element is confirmed by its path: each step is one look at a slot (ChildAt), so an
//   element moved elsewhere, or an address reused by an element elsewhere, is noticed.
// - An unknown element is absent while no element was created or destroyed since the last full
//   build (g_ElementLifeStamp) and the top-level lists kept their lengths. Elements appended to
//   a sheet are walked without a full build, so texts placed one by one cost their own subtree
//   each; anything else that may have brought the element in (an element created inside a group
//   or component already on a sheet) builds anew, once, and the next questions are answered
//   from the new build.
// So a pass over every text costs one walk of the document after a change and a hash lookup and
// a path check per text otherwise.
class TLocator {
public:
    // The entry of an element, or none; valid until the next question. With owners, the
    // enclosing elements of a found one, outermost first.
    const Entry* Find(const std::vector<const TSheet*>& sheets, const TElement* e,
                      std::vector<const TElement*>* owners = nullptr) {
        if (!m_built || sheets != m_sheets) build(sheets);
        int at = m_where.value(e, -1);
        if (at >= 0) {
            // The check of the path passes the owners: they are taken on the way.
            if (valid(sheets, at, owners)) return &m_entries[size_t(at)];
            build(sheets);
            at = m_where.value(e, -1);
        } else if (mayHaveArrived(sheets)) {
            if (takeAppended(sheets)) at = m_where.value(e, -1);
            if (at < 0 && m_stamp != g_ElementLifeStamp) {
                build(sheets);
                at = m_where.value(e, -1);
            }
        }
        if (at < 0) return nullptr;
        const Entry& en = m_entries[size_t(at)];
        if (owners) ownersOf(en, *owners);
        return &en;
    }
    // Brings the link maps up to date (they are kept only by full builds).
    void Refresh(const std::vector<const TSheet*>& sheets) {
        if (!m_built || m_full != m_buildCount || m_stamp != g_ElementLifeStamp ||
            m_linkStamp != g_TextLinkStamp || countsChanged(sheets))
            build(sheets);
    }
    const TText* Target(const TGuid& id) const { return m_targets.value(guidKey(id)); }
    const TText* FirstFrom(const TGuid& id) const { return m_linkFrom.value(guidKey(id)); }
    void Invalidate() { m_built = false; }
    static int Builds;

private:
    // The enclosing elements of an entry, outermost first.
    void ownersOf(const Entry& en, std::vector<const TElement*>& out) const {
        out.clear();
        for (int o = en.Owner; o >= 0; o = m_entries[size_t(o)].Owner)
            out.push_back(m_entries[size_t(o)].Element);
        std::reverse(out.begin(), out.end());
    }

    // Whether the element of an entry still sits where the entry says. The chain of entries is
    // taken from the array alone and then confirmed from the sheet inwards: an owner may have
    // been freed (ungrouped, deleted, undone), so none is asked for its children before the step
    // outside it has shown that it is still there. The owners are collected outermost first.
    bool valid(const std::vector<const TSheet*>& sheets, int at,
               std::vector<const TElement*>* owners) const {
        if (owners) owners->clear();
        constexpr int kMaxChain = kMaxListNesting + 3;
        const Entry* entries[kMaxChain];
        int n = 0;
        for (int cur = at; cur >= 0; cur = entries[n - 1]->Owner) {
            if (n == kMaxChain) return false;
            entries[n++] = &m_entries[size_t(cur)];
        }
        const Entry& top = *entries[n - 1];
        if (top.SheetIndex < 0 || top.SheetIndex >= int(sheets.size()) ||
            sheets[size_t(top.SheetIndex)] != top.Sheet)
            return false;
        const TElementList& list = top.Sheet->Elements;
        if (top.Slot >= list.size() || list[top.Slot].get() != top.Element) return false;
        for (int i = n - 2; i >= 0; --i) {
            const Entry& en = *entries[i];
            if (en.Sheet != top.Sheet || en.SheetIndex != top.SheetIndex) return false;
            // The owner's element was confirmed in place by the step before.
            if (entries[i + 1]->Element->ChildAt(en.Slot) != en.Element) return false;
        }
        if (owners)
            for (int i = n - 1; i >= 1; --i)
                owners->push_back(entries[i]->Element);
        return true;
    }

    // Elements are added or removed only by creating or freeing them, so between full builds
    // the sheet list and the list lengths tell the link maps whether anything moved in or out.
    bool countsChanged(const std::vector<const TSheet*>& sheets) const {
        if (sheets != m_sheets) return true;
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i]->Elements.size() != m_tops[i].size()) return true;
        return false;
    }

    // Whether an element unknown to the locator may have entered the sheets since.
    bool mayHaveArrived(const std::vector<const TSheet*>& sheets) const {
        return m_stamp != g_ElementLifeStamp || countsChanged(sheets);
    }

    // Walks what was appended to the top-level lists; a list that changed otherwise builds
    // anew. True when something was taken in.
    bool takeAppended(const std::vector<const TSheet*>& sheets) {
        bool changed = false;
        std::vector<TElement*> scratch;
        for (size_t i = 0; i < sheets.size(); ++i) {
            const TElementList& list = sheets[i]->Elements;
            std::vector<const TElement*>& known = m_tops[i];
            const size_t n = known.size();
            if (list.size() == n) continue;
            if (list.size() < n || (n > 0 && list[n - 1].get() != known[n - 1])) {
                build(sheets);
                return true;
            }
            for (size_t k = n; k < list.size(); ++k) {
                TElement* top = list[k].get();
                known.push_back(top);
                walk(top, sheets[i], int(i), -1, k, scratch, false);
                changed = true;
            }
        }
        if (changed) ++m_buildCount; // the link maps no longer cover everything
        return changed;
    }

    void build(const std::vector<const TSheet*>& sheets) {
        ++Builds;
        const size_t known = m_entries.size();
        m_where.clear();
        m_where.reserve(qsizetype(known));
        m_entries.clear();
        m_entries.reserve(known);
        m_targets.clear();
        m_linkFrom.clear();
        m_sheets = sheets;
        m_tops.assign(sheets.size(), {});
        std::vector<TElement*> scratch;
        for (size_t i = 0; i < sheets.size(); ++i) {
            const TSheet* sheet = sheets[i];
            m_tops[i].reserve(sheet->Elements.size());
            for (size_t k = 0; k < sheet->Elements.size(); ++k) {
                TElement* top = sheet->Elements[k].get();
                m_tops[i].push_back(top);
                walk(top, sheet, int(i), -1, k, scratch, true);
            }
        }
        m_stamp = g_ElementLifeStamp;
        m_linkStamp = g_TextLinkStamp;
        m_full = ++m_buildCount;
        m_built = true;
    }

    void walk(TElement* e, const TSheet* sheet, int sheetIndex, int owner, size_t slot,
              std::vector<TElement*>& scratch, bool links) {
        const int self = int(m_entries.size());
        m_entries.push_back(Entry{e, sheet, sheetIndex, owner, slot});
        m_where.insert(e, self);
        if (const auto* t = links ? dynamic_cast<const TText*>(e) : nullptr) {
            if (t->IsLinkTarget() && !IsNullGuid(t->Id)) {
                const QByteArray k = guidKey(t->Id);
                if (!m_targets.contains(k)) m_targets.insert(k, t);
            }
            if (t->IsLinkText()) {
                const QByteArray k = guidKey(t->LinkTarget);
                if (!m_linkFrom.contains(k)) m_linkFrom.insert(k, t);
            }
        }
        const size_t start = scratch.size();
        e->AppendChildren(scratch);
        const size_t end = scratch.size();
        if (start == end) return;
        for (size_t i = start; i < end; ++i)
            walk(scratch[i], sheet, sheetIndex, self, i - start, scratch, links);
        scratch.resize(start);
    }

    bool m_built = false;
    quint64 m_stamp = 0;
    quint64 m_linkStamp = 0;
    quint64 m_buildCount = 0; // counts full builds and appends
    quint64 m_full = 0;       // m_buildCount after the last full build
    std::vector<Entry> m_entries;        // walk order
    QHash<const TElement*, int> m_where; // element to its entry
    QHash<QByteArray, const TText*> m_targets;
    QHash<QByteArray, const TText*> m_linkFrom;
    std::vector<const TSheet*> m_sheets;
    std::vector<std::vector<const TElement*>> m_tops;
};
int TLocator::Builds = 0;

struct Registered {
    TDocument* Doc;
    TLocator Locator;
};

struct State {
    std::vector<std::unique_ptr<Registered>> docs;
    const TSheet* libraryPage = nullptr;
    TLocator libraryLocator;
    TComponentPlaceholders componentStep = nullptr;
    TComponentHasNoParent noParent = nullptr;
};
State& state() {
    static State s;
    return s;
}

// The sheets of a document, in a buffer reused by every question (one per expansion of a text).
const std::vector<const TSheet*>& sheetsOf(const TDocument& doc) {
    thread_local std::vector<const TSheet*> s;
    s.clear();
    for (int i = 0; i < doc.SheetCount(); ++i)
        s.push_back(&doc.Sheet(i));
    return s;
}

TLocator* locatorOf(const TDocument& doc) {
    for (auto& r : state().docs)
        if (r->Doc == &doc) return &r->Locator;
    return nullptr;
}

// The location of an element; a box line is found through its box.
bool locate(const TDocument& doc, const TElement* e, TTextLocation& out) {
    out = TTextLocation();
    // While a file is read its lists are incomplete; the refresh after reading expands again.
    if (g_FilesBeingRead > 0 || doc.IsLoading() || !e) return false;
    const TElement* box = nullptr;
    if (const auto* t = dynamic_cast<const TText*>(e); t && t->IsBoxLine && t->OwnerBox) {
        box = t->OwnerBox;
        e = box;
    }
    TLocator* loc = locatorOf(doc);
    TLocator fallback; // a document that never registered is asked without a cache
    const Entry* en = (loc ? loc : &fallback)->Find(sheetsOf(doc), e, &out.Owners);
    if (!en) {
        out.Owners.clear();
        return false;
    }
    out.Sheet = en->Sheet;
    out.SheetIndex = en->SheetIndex;
    if (box) out.Owners.push_back(box);
    return true;
}

bool inLibraryPage(const TText& t) {
    State& s = state();
    if (!s.libraryPage || g_FilesBeingRead > 0) return false;
    const TElement* e = t.IsBoxLine && t.OwnerBox ? t.OwnerBox : &t;
    return s.libraryLocator.Find({s.libraryPage}, e) != nullptr;
}

bool defaultNoParent(const TText&, const TTextLocation& where) {
    const TElement* c = where.Component();
    TComponentLinks* links = AsComponent(const_cast<TElement*>(c));
    return !links || links->GetParentId() <= 0;
}

QString expand(const TDocument& doc, const TText& t, const QString& source,
               const TTextLocation* known);

// The document (of the registered ones, latest first) whose sheets hold the element.
TDocument* documentOf(const TElement* e, TTextLocation& where) {
    const auto& docs = state().docs;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (locate(*(*it)->Doc, e, where)) return (*it)->Doc;
    return nullptr;
}

QString expander(const TText& t, const QString& source) {
    // Most texts hold no placeholder: they are done before any document is asked.
    const bool hasBoth = source.contains(QLatin1Char('<')) && source.contains(QLatin1Char('>'));
    if (!hasBoth && !t.IsDesignator) return source;
    // The text is looked for once; the expansion goes on from where it was found.
    TTextLocation where;
    if (const TDocument* doc = documentOf(&t, where)) return expand(*doc, t, source, &where);
    const TDocument* doc = PlaceholderDocument();
    return doc ? expand(*doc, t, source, nullptr) : source;
}

bool containsAny(const QString& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return false;
}
} // namespace

const TElement* TTextLocation::Component() const {
    for (auto it = Owners.rbegin(); it != Owners.rend(); ++it)
        if ((*it)->TypeCode == etBauteil) return *it;
    return nullptr;
}

void RegisterPlaceholderDocument(TDocument* doc) {
    if (!doc) return;
    auto r = std::make_unique<Registered>();
    r->Doc = doc;
    state().docs.push_back(std::move(r));
    SetPlaceholderExpander(expander);
    // The component types' step, unless a step of someone else's is in place.
    if (!state().componentStep) InstallComponentPlaceholders();
}

void UnregisterPlaceholderDocument(TDocument* doc) {
    auto& docs = state().docs;
    docs.erase(
        std::remove_if(docs.begin(), docs.end(), [doc](const auto& r) { return r->Doc == doc; }),
        docs.end());
}

TDocument* PlaceholderDocument() {
    const auto& docs = state().docs;
    return docs.empty() ? nullptr : docs.back()->Doc;
}

void SetPlaceholderLibraryPage(const TSheet* page) {
    state().libraryPage = page;
    state().libraryLocator.Invalidate();
}

TTextLocation LocateElement(const TDocument& doc, const TElement* e) {
    TTextLocation loc;
    locate(doc, e, loc);
    return loc;
}

TDocument* DocumentOf(const TElement* e) {
    TTextLocation where;
    return documentOf(e, where);
}

void InvalidatePlaceholderLocator(const TDocument& doc) {
    if (TLocator* l = locatorOf(doc)) l->Invalidate();
}

int PlaceholderLocatorBuilds() {
    return TLocator::Builds;
}

const TText* LinkTargetOf(const TDocument& doc, const TText& t) {
    if (!t.IsLinkText()) return nullptr;
    TLocator* l = locatorOf(doc);
    if (!l) return nullptr;
    l->Refresh(sheetsOf(doc));
    return l->Target(t.LinkTarget);
}

const TText* FirstLinkFrom(const TDocument& doc, const TText& t) {
    if (IsNullGuid(t.Id)) return nullptr;
    TLocator* l = locatorOf(doc);
    if (!l) return nullptr;
    l->Refresh(sheetsOf(doc));
    return l->FirstFrom(t.Id);
}

void SetComponentPlaceholders(TComponentPlaceholders step) {
    state().componentStep = step;
}
void SetComponentHasNoParent(TComponentHasNoParent rule) {
    state().noParent = rule;
}

void ReplacePlaceholder(QString& text, const QString& placeholder, const QString& value) {
    text.replace(placeholder, value, Qt::CaseInsensitive);
}

QString ExpandTextPlaceholders(const TDocument& doc, const TText& t, const QString& source) {
    return expand(doc, t, source, nullptr);
}

namespace {
// The expansion; `known` is where the text was found in doc, when that was asked already.
QString expand(const TDocument& doc, const TText& t, const QString& source,
               const TTextLocation* known) {
    const bool hasBoth = source.contains(QLatin1Char('<')) && source.contains(QLatin1Char('>'));
    const bool designator = t.IsDesignator;
    if (!hasBoth && !(doc.ComponentPageNumbers && designator)) return source;
    if (inLibraryPage(t)) return source;
    const TSheet* current = doc.CurrentSheet();
    if (current && current->ComponentEditorSheet && !designator) return source;

    QString s = source;
    if (hasBoth) {
        // 1, 2: time, date and version.
        if (s.contains(QLatin1String("<TIME>"), Qt::CaseInsensitive))
            ReplacePlaceholder(s, QStringLiteral("<TIME>"),
                               QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
        if (s.contains(QLatin1String("<DATE>"), Qt::CaseInsensitive))
            ReplacePlaceholder(s, QStringLiteral("<DATE>"),
                               QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        ReplacePlaceholder(s, QStringLiteral("<VERSION>"), kVersionText);
        // 3: the document file, when it exists on the disk.
        if (!doc.FileName.isEmpty() &&
            containsAny(s, {"<FILENAME>", "<FILEPATH>", "<FILEDATE>", "<FILETIME>"})) {
            const QFileInfo file(doc.FileName);
            if (file.exists()) {
                const QLocale locale = QLocale::system();
                const QDateTime modified = file.lastModified();
                ReplacePlaceholder(s, QStringLiteral("<FILENAME>"), file.fileName());
                ReplacePlaceholder(s, QStringLiteral("<FILEPATH>"),
                                   file.absolutePath() + QLatin1Char('/'));
                ReplacePlaceholder(s, QStringLiteral("<FILEDATE>"),
                                   locale.toString(modified.date(), QLocale::ShortFormat));
                ReplacePlaceholder(s, QStringLiteral("<FILETIME>"),
                                   locale.toString(modified.time(), QLocale::LongFormat));
            }
        }
        // 4, 5: user variables before the page count, so a variable of that name wins.
        s = ReplaceUserVariables(s, doc.UserVariables);
        ReplacePlaceholder(s, QStringLiteral("<PAGECOUNT>"), QString::number(doc.SheetCount()));
    }

    // 6: the sheet of the text, and the sheet-number prefix of designators.
    TTextLocation where;
    bool located = false;
    auto whereIs = [&]() -> const TTextLocation& {
        if (!located) {
            if (known)
                where = *known;
            else
                locate(doc, &t, where);
            located = true;
        }
        return where;
    };
    const bool pageNames =
        containsAny(s, {"<PAGENO>", "<PAGENAME>", "<NEXT_PAGENO>", "<PREVIOUS_PAGENO>"});
    bool prefix = false;
    if (doc.ComponentPageNumbers && designator && whereIs().Component()) {
        const TComponentHasNoParent rule = state().noParent ? state().noParent : defaultNoParent;
        prefix = rule(t, whereIs());
    }
    if ((pageNames || prefix) && whereIs().Found()) {
        const int i = where.SheetIndex;
        ReplacePlaceholder(s, QStringLiteral("<PAGENO>"), QString::number(i + 1));
        ReplacePlaceholder(s, QStringLiteral("<NEXT_PAGENO>"), QString::number(i + 2));
        ReplacePlaceholder(s, QStringLiteral("<PREVIOUS_PAGENO>"), QString::number(i));
        ReplacePlaceholder(s, QStringLiteral("<PAGENAME>"), where.Sheet->SheetName);
        if (prefix) s = doc.PageNumberPrefix + QString::number(i + 1) + s;
    }

    // 7: component placeholders, supplied by the component types.
    if (state().componentStep && s.contains(QLatin1Char('<')) && s.contains(QLatin1Char('>')))
        state().componentStep(s, t, doc, whereIs());

    // 8: links.
    if (s.contains(QLatin1String("<LINK"), Qt::CaseInsensitive)) {
        auto partner = [&](const TText* other, const char* name, const char* number,
                           const char* text) {
            if (!other) return;
            const TTextLocation at = LocateElement(doc, other);
            if (at.Found()) {
                ReplacePlaceholder(s, QLatin1String(name), at.Sheet->SheetName);
                ReplacePlaceholder(s, QLatin1String(number), QString::number(at.SheetIndex + 1));
            }
            ReplacePlaceholder(s, QLatin1String(text), other->ShownText);
        };
        partner(LinkTargetOf(doc, t), "<LINK_PAGENAME>", "<LINK_PAGENO>", "<LINK_TEXT>");
        partner(FirstLinkFrom(doc, t), "<LINKFROM_PAGENAME>", "<LINKFROM_PAGENO>",
                "<LINKFROM_TEXT>");
    }
    return s;
}
} // namespace

// ------------------------------------------------------------------------------- letter rules

QString ChildLetters(int k) {
    if (k < 0 || k >= 26 * 27) return {};
    if (k < 26) return QString(QChar(char16_t(u'a' + k)));
    return QString(QChar(char16_t(u'A' + k / 26 - 1))) + QChar(char16_t(u'a' + k % 26));
}

std::vector<int> ParentContactNumbers(const QString& text) {
    std::vector<int> out;
    const QString head = QStringLiteral("<PARENT_CONTACT_");
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(head, from, Qt::CaseInsensitive);
        if (at < 0) break;
        const qsizetype start = at + head.size();
        const qsizetype close = text.indexOf(QLatin1Char('>'), start);
        from = start;
        if (close < 0) break;
        bool ok = false;
        const QStringView digits = QStringView(text).mid(start, close - start);
        const int n = digits.toInt(&ok);
        bool allDigits = !digits.isEmpty();
        for (QChar c : digits)
            allDigits = allDigits && c.isDigit() && c.unicode() < 128;
        if (ok && allDigits) out.push_back(n);
    }
    return out;
}

// -------------------------------------------------------------------------------------- refresh

std::vector<TText*> DocumentTexts(const TDocument& doc) {
    std::vector<TText*> out;
    ForEachElementDeep(doc.ElementLists(), [&](TElement* e) {
        if (auto* t = dynamic_cast<TText*>(e)) out.push_back(t);
    });
    return out;
}

void RefreshPageDependentLabels(TDocument& doc, bool allTexts, bool variablesChanged) {
    ForEachElementDeep(doc.ElementLists(), [&](TElement* e) {
        if (auto* t = dynamic_cast<TText*>(e)) {
            if (allTexts || t->IsComponentLabel()) t->RefreshShownText();
        } else if (auto* box = dynamic_cast<TTextRect*>(e)) {
            if (variablesChanged && box->LinePlaceholdersPresent())
                box->LayoutLines();
            else if (allTexts)
                box->RefreshShownTexts();
        }
    });
    bool captions = false;
    for (int i = 0; i < doc.SheetCount() && !captions; ++i) {
        const QString& name = doc.Sheet(i).SheetName;
        captions = name.contains(QLatin1Char('<')) && name.contains(QLatin1Char('>'));
    }
    if (captions && doc.Host) doc.Host->SheetsChanged();
}
