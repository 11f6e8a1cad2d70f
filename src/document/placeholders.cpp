// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placeholders.h"

#include "document/componentplaceholders.h"
#include "document/document.h"
#include "elements/textrect.h"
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

// Map key for an identity: its raw bytes, so identities with equal bytes share one entry.
QByteArray guidKey(const TGuid& g) {
    return QByteArray(reinterpret_cast<const char*>(g.data()), int(g.size()));
}

// The link partners of the texts of one document: the first released target of each identity
// and the first text (in document order) linking to it. Kept for the document asked last and
// built anew, in one walk, after elements were created or destroyed, a link changed, or a sheet
// list changed its sheets or their lengths.
class TLinkIndex {
public:
    // Skips the rebuild only when the same document was indexed last, none of the three global
    // stamps moved since, and every sheet sits at the same address with the same element count;
    // otherwise it does one full walk.
    void Refresh(const TDocument& doc) {
        if (m_doc == &doc && m_stamp == g_ElementLifeStamp && m_linkStamp == g_TextLinkStamp &&
            m_orderStamp == g_ElementOrderStamp && !shapeChanged(doc))
            return;
        build(doc);
    }
    // Both lookups give nullptr for an identity with no entry.
    const TText* Target(const TGuid& id) const { return m_targets.value(guidKey(id)); }
    const TText* FirstFrom(const TGuid& id) const { return m_linkFrom.value(guidKey(id)); }
    // Called when a document is destroyed, so a later document at the same address is indexed anew
    // instead of reusing these entries.
    void Forget(const TDocument* doc) {
        if (m_doc == doc) m_doc = nullptr;
    }
    static int Builds;

private:
    // Compares sheet addresses and element counts in order, so added, removed or reordered sheets
    // and changed element counts all count as a change.
    bool shapeChanged(const TDocument& doc) const {
        if (size_t(doc.SheetCount()) != m_shape.size()) return true;
        for (int i = 0; i < doc.SheetCount(); ++i) {
            const TSheet& s = doc.Sheet(i);
            if (m_shape[size_t(i)] != std::make_pair(&s, s.Elements.size())) return true;
        }
        return false;
    }

    // Clears everything, then walks all element lists deeply in document order; a later text with
    // an identity already present is not inserted, so the first one found stays.
    void build(const TDocument& doc) {
        ++Builds;
        m_doc = &doc;
        m_targets.clear();
        m_linkFrom.clear();
        m_shape.clear();
        for (int i = 0; i < doc.SheetCount(); ++i)
            m_shape.emplace_back(&doc.Sheet(i), doc.Sheet(i).Elements.size());
        ForEachElementDeep(doc.ElementLists(), [&](TElement* e) {
            const auto* t = dynamic_cast<const TText*>(e);
            if (!t) return;
            // Targets with a null identity are left out of the index.
            if (t->IsLinkTarget() && !IsNullGuid(t->Id)) {
                const QByteArray k = guidKey(t->Id);
                if (!m_targets.contains(k)) m_targets.insert(k, t);
            }
            if (t->IsLinkText()) {
                const QByteArray k = guidKey(t->LinkTarget);
                if (!m_linkFrom.contains(k)) m_linkFrom.insert(k, t);
            }
        });
        // The stamps are taken after the walk; Refresh compares against these values.
        m_stamp = g_ElementLifeStamp;
        m_linkStamp = g_TextLinkStamp;
        m_orderStamp = g_ElementOrderStamp;
    }

    const TDocument* m_doc = nullptr;
    quint64 m_stamp = 0;
    quint64 m_linkStamp = 0;
    quint64 m_orderStamp = 0;
    // One pair per sheet at the last build: its address and its element count.
    std::vector<std::pair<const TSheet*, size_t>> m_shape;
    QHash<QByteArray, const TText*> m_targets;
    QHash<QByteArray, const TText*> m_linkFrom;
};
int TLinkIndex::Builds = 0;

struct State {
    // Alive, oldest first: a text in no sheet of a document takes the values of the last one.
    std::vector<TDocument*> live;
    const TSheet* libraryPage = nullptr;
    TLinkIndex links;
    TComponentPlaceholders componentStep = nullptr;
    TComponentHasNoParent noParent = nullptr;
};
// One process-wide state, constructed on first use.
State& state() {
    static State s;
    return s;
}

// A box line lives in its box.
const TElement* placeOf(const TElement* e) {
    // A box line that has an owner box is placed by that box; any other element is placed by
    // itself.
    if (const auto* t = dynamic_cast<const TText*>(e); t && t->IsBoxLine && t->OwnerBox)
        return t->OwnerBox;
    return e;
}

// The location of an element, read from its owners.
bool locate(const TDocument& doc, const TElement* e, TTextLocation& out) {
    // Reset first, so a false return leaves an empty location with SheetIndex -1.
    out = TTextLocation();
    // While a file is read its lists are incomplete; the refresh after reading expands again.
    // (Elements read into a list of their own have no sheet until the reader is done.)
    if (doc.IsLoading() || !e) return false;
    const TElement* at = placeOf(e);
    const TElement* top = at;
    // Collects the owners innermost first; `top` ends as the outermost element, whose sheet
    // decides.
    for (const TElement* o = at->OwnerElement(); o; o = o->OwnerElement()) {
        out.Owners.push_back(o);
        top = o;
    }
    const TSheet* sheet = top->OwnerSheet();
    // The sheet must belong to this document; no sheet, or a sheet of another document, gives -1
    // and an empty owner list.
    const int index = sheet && sheet->Document == &doc ? doc.IndexOf(sheet) : -1;
    if (index < 0) {
        out.Owners.clear();
        return false;
    }
    // Reversed to outermost first; the box of a box line is added last.
    std::reverse(out.Owners.begin(), out.Owners.end());
    if (at != e) out.Owners.push_back(at);
    out.Sheet = sheet;
    out.SheetIndex = index;
    return true;
}

bool inLibraryPage(const TText& t) {
    const TSheet* page = state().libraryPage;
    // While the library page is being read, its texts are expanded like any other.
    return page && !page->Reading && placeOf(&t)->HomeSheet() == page;
}

// True when AsComponent yields nothing for the nearest component or its stored parent identity is
// 0 or less.
bool defaultNoParent(const TText&, const TTextLocation& where) {
    const TElement* c = where.Component();
    TComponentLinks* links = AsComponent(const_cast<TElement*>(c));
    return !links || links->GetParentId() <= 0;
}

QString expand(const TDocument& doc, const TText& t, const QString& source,
               const TTextLocation* known);

// The hook installed with SetPlaceholderExpander, called for every text's shown text.
QString expander(const TText& t, const QString& source) {
    // Most texts hold no placeholder: they are done before any document is asked.
    const bool hasBoth = source.contains(QLatin1Char('<')) && source.contains(QLatin1Char('>'));
    // A designator goes on even without brackets, because the sheet-number prefix needs none.
    if (!hasBoth && !t.IsDesignator) return source;
    // The text's sheet names its document; the expansion goes on from where it was found.
    TTextLocation where;
    const TSheet* home = placeOf(&t)->HomeSheet();
    // The location found here is passed on, so expand does not locate the text a second time.
    if (const TDocument* doc = home ? home->Document : nullptr; doc && locate(*doc, &t, where))
        return expand(*doc, t, source, &where);
    // Otherwise the latest live document supplies the values and expand locates the text itself;
    // with no live document the source is returned unchanged.
    const TDocument* latest = state().live.empty() ? nullptr : state().live.back();
    return latest ? expand(*latest, t, source, nullptr) : source;
}

bool containsAny(const QString& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return false;
}
} // namespace

// Owners are outermost first, so scanning from the back finds the nearest component.
const TElement* TTextLocation::Component() const {
    for (auto it = Owners.rbegin(); it != Owners.rend(); ++it)
        if ((*it)->TypeCode == etComponent) return *it;
    return nullptr;
}

// Each creation installs the expander again; the component step is installed only while no step is
// set.
void PlaceholderDocumentCreated(TDocument* doc) {
    if (!doc) return;
    state().live.push_back(doc);
    SetPlaceholderExpander(expander);
    // The component types' step, unless a step of someone else's is in place.
    if (!state().componentStep) InstallComponentPlaceholders();
}

// Removes every entry for the document and drops the link index if it belongs to it.
void PlaceholderDocumentDestroyed(TDocument* doc) {
    std::erase(state().live, doc);
    state().links.Forget(doc);
}

void SetPlaceholderLibraryPage(const TSheet* page) {
    state().libraryPage = page;
}

TTextLocation LocateElement(const TDocument& doc, const TElement* e) {
    TTextLocation loc;
    locate(doc, e, loc);
    return loc;
}

int PlaceholderLinkIndexBuilds() {
    return TLinkIndex::Builds;
}

// Refresh costs only the stamp and shape checks when nothing changed since the last build.
const TText* LinkTargetOf(const TDocument& doc, const TText& t) {
    if (!t.IsLinkText()) return nullptr;
    state().links.Refresh(doc);
    return state().links.Target(t.LinkTarget);
}

const TText* FirstLinkFrom(const TDocument& doc, const TText& t) {
    // A text with a null identity has no partners that link to it.
    if (IsNullGuid(t.Id)) return nullptr;
    state().links.Refresh(doc);
    return state().links.FirstFrom(t.Id);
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
    // A cheap test: both characters anywhere, not necessarily forming a placeholder.
    const bool hasBoth = source.contains(QLatin1Char('<')) && source.contains(QLatin1Char('>'));
    const bool designator = t.IsDesignator;
    // Without brackets, only a designator in a document with component page numbers needs work.
    if (!hasBoth && !(doc.ComponentPageNumbers && designator)) return source;
    if (inLibraryPage(t)) return source;
    const TSheet* current = doc.CurrentSheet();
    // When the document's current sheet, not the text's, is the component editor sheet, only
    // designators are expanded.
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
        // Replaced without a contains check; a text without it is left unchanged.
        ReplacePlaceholder(s, QStringLiteral("<VERSION>"), kVersionText);
        // 3: the document file, when it exists on the disk.
        if (!doc.FileName.isEmpty() &&
            containsAny(s, {"<FILENAME>", "<FILEPATH>", "<FILEDATE>", "<FILETIME>"})) {
            const QFileInfo file(doc.FileName);
            // When the file is missing, the file placeholders stay as typed.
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
    // The prefix is considered only for a designator inside a component; the installed rule
    // decides, or defaultNoParent when none is set.
    if (doc.ComponentPageNumbers && designator && whereIs().Component()) {
        const TComponentHasNoParent rule = state().noParent ? state().noParent : defaultNoParent;
        prefix = rule(t, whereIs());
    }
    // Nothing here is replaced when the text is not found in the document. Example: SheetIndex 2
    // gives PAGENO 3, NEXT_PAGENO 4, PREVIOUS_PAGENO 2; on the first sheet PREVIOUS_PAGENO is 0.
    if ((pageNames || prefix) && whereIs().Found()) {
        const int i = where.SheetIndex;
        ReplacePlaceholder(s, QStringLiteral("<PAGENO>"), QString::number(i + 1));
        ReplacePlaceholder(s, QStringLiteral("<NEXT_PAGENO>"), QString::number(i + 2));
        ReplacePlaceholder(s, QStringLiteral("<PREVIOUS_PAGENO>"), QString::number(i));
        ReplacePlaceholder(s, QStringLiteral("<PAGENAME>"), where.Sheet->SheetName);
        // Example: prefix "=" and SheetIndex 2 turn "K1" into "=3K1".
        if (prefix) s = doc.PageNumberPrefix + QString::number(i + 1) + s;
    }

    // 7: component placeholders, supplied by the component types.
    if (state().componentStep && s.contains(QLatin1Char('<')) && s.contains(QLatin1Char('>')))
        state().componentStep(s, t, doc, whereIs());

    // 8: links.
    if (s.contains(QLatin1String("<LINK"), Qt::CaseInsensitive)) {
        // Without a partner its placeholders stay as typed; a partner in no sheet of this document
        // still gives its shown text, but its page name and number stay.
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
    // Valid indices are 0 to 701, 26 single letters plus 26 times 26 pairs.
    if (k < 0 || k >= 26 * 27) return {};
    if (k < 26) return QString(QChar(char16_t(u'a' + k)));
    // Example: k 27 gives 'A' + 0 and 'a' + 1, so "Ab"; k 701 gives "Zz".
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
        // The next search starts after this head even when this form is invalid, so a bad form is
        // skipped and not searched again.
        from = start;
        // A head with no closing '>' after it ends the scan.
        if (close < 0) break;
        bool ok = false;
        const QStringView digits = QStringView(text).mid(start, close - start);
        const int n = digits.toInt(&ok);
        // Only ASCII digits count, so forms that toInt might accept, with a sign or non-ASCII
        // digits, are skipped; an empty or overflowing number is skipped too. Example:
        // "<PARENT_CONTACT_12>" gives 12.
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
    // A text is refreshed when allTexts is set or it is a component label; a text box is laid out
    // again when the variables changed and its lines hold placeholders, or else only refreshed
    // when allTexts is set.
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
    // Stops at the first sheet name holding both brackets; the host hears of it only when there is
    // a host.
    for (int i = 0; i < doc.SheetCount() && !captions; ++i) {
        const QString& name = doc.Sheet(i).SheetName;
        captions = name.contains(QLatin1Char('<')) && name.contains(QLatin1Char('>'));
    }
    if (captions && doc.Host) doc.Host->SheetsChanged();
}
