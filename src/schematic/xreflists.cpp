// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/xreflists.h"

#include "document/document.h"
#include "document/sheet.h"
#include "document/textlinks.h"
#include "document/uservars.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/messages.h"
#include "schematic/partslist.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace {

// Returns the contact's ContactText while NamesShown() is true and its ShownText otherwise. The
// contact list and the child tree both call it, so a contact reads the same in both.
QString contactText(const TContactText& k) {
    // While names are shown (component editor) ShownText holds the name.
    return k.NamesShown() ? k.ContactText : k.ShownText;
}

// Calls f for every component on the sheet. The walk goes through nested element lists via
// ForEachElementDeep, so components in groups and component bodies are reached too. The const_cast
// only meets the walker's non-const parameter; every caller here takes the component as const.
template <class F> void forEachComponent(const TSheet& sheet, F&& f) {
    ForEachElementDeep({const_cast<TElementList*>(&sheet.Elements)}, [&](TElement* e) {
        if (e->TypeCode == etComponent) f(static_cast<TComponent&>(*e));
    });
}

// Takes the cell by value and turns each tab, CR and LF into a space. For example "A\tB" becomes
// "A B", so a cell never adds a column or a line to the TAB-separated text of ListText.
QString cleanCell(QString cell) {
    for (QChar& c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return cell;
}

// The target every link identity leads to, as FindLinkTarget finds it (the first released text
// in document order), looked up once for the whole document instead of a walk per link.
class TTargetIndex {
public:
    // Texts with a null id are never indexed. emplace leaves an existing key alone, so when two
    // targets share an id the one that comes first in ReleasedTargets wins.
    explicit TTargetIndex(const TDocument& doc) {
        for (const TFoundText& t : ReleasedTargets(doc))
            if (!IsNullTextId(t.Text->Id)) m_targets.emplace(t.Text->Id, t);
    }
    // An unknown LinkTarget gives a default TFoundText. The callers test that through its bool
    // conversion as "no target".
    TFoundText Find(const TText& link) const {
        const auto it = m_targets.find(link.LinkTarget);
        return it == m_targets.end() ? TFoundText{} : it->second;
    }

private:
    // Maps a text id to its found target; it is built once per call of BuildLinkList or
    // FindBrokenLinks.
    std::map<TTextId, TFoundText> m_targets;
};

// Orders v by NaturalLess on key(element). stable_sort keeps elements with equal keys, such as two
// children with the same text, in the order they were pushed.
template <class T, class Key> void sortNatural(std::vector<T>& v, Key key) {
    std::stable_sort(v.begin(), v.end(),
                     [&](const T& a, const T& b) { return NaturalLess(key(a), key(b)); });
}

} // namespace

// User variables are resolved only when the name holds both '<' and '>'. The page number is index
// + 1, so sheet index 0 with numbering on gives "1: " before the name. The index is used as given;
// BuildContactList range-checks it before calling.
QString SheetLabel(const TDocument& doc, int index) {
    QString label = doc.Sheet(index).SheetName;
    if (label.contains(u'<') && label.contains(u'>'))
        label = ReplaceUserVariables(label, doc.UserVariables);
    if (doc.SheetPageNumbers) label = QString::number(index + 1) + QStringLiteral(": ") + label;
    return label;
}

// An index outside the document is skipped, not reported. An index listed twice gives its rows
// twice. The label is made once per sheet and the designator once per component, then each contact
// adds one four-cell row.
std::vector<QStringList> BuildContactList(const TDocument& doc, const std::vector<int>& sheets) {
    std::vector<QStringList> rows;
    for (int i : sheets) {
        if (i < 0 || i >= doc.SheetCount()) continue;
        const QString label = SheetLabel(doc, i);
        forEachComponent(doc.Sheet(i), [&](const TComponent& c) {
            const QString designator = c.ShownDesignator();
            for (const TContactText* k : c.Contacts())
                rows.push_back({label, designator, k->ContactName, contactText(*k)});
        });
    }
    return rows;
}

// Builds the target index once, then walks only each sheet's top-level elements; FindBrokenLinks
// walks deep instead. The caption is the sheet's tab text, trimmed.
std::vector<TLinkRow> BuildLinkList(const TDocument& doc) {
    const TTargetIndex targets(doc);
    std::vector<TLinkRow> rows;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        const QString caption = doc.TabText(i).trimmed();
        for (const TElementPtr& e : doc.Sheet(i).Elements) {
            if (e->TypeCode != etText) continue;
            const auto& t = static_cast<const TText&>(*e);
            if (t.IsLinkText()) {
                TLinkRow row;
                row.Sheet = i;
                const TFoundText target = targets.Find(t);
                if (target) {
                    row.TargetSheet = target.SheetIndex;
                    row.Cells = {caption, t.ShownText, kLinkArrow,
                                 doc.TabText(target.SheetIndex).trimmed(), target.Text->ShownText};
                } else {
                    row.Missing = true;
                    row.Cells = {caption, t.ShownText, kLinkArrow, kLinkMissing, kLinkMissing};
                }
                rows.push_back(std::move(row));
            }
            // This check is independent of IsLinkText. A text with both an internal and an
            // external link therefore adds two rows, the internal one first.
            if (!t.ExternalLink.isEmpty()) {
                TLinkRow row;
                row.Sheet = i;
                row.External = true;
                row.Cells = {caption, t.ShownText, kLinkArrow, kLinkExternal, t.ExternalLink};
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

// English and French have their own strings. Every other language falls to the default and gets
// the German text.
QString OnPageText() {
    switch (InterfaceLanguage()) {
    case LangEnglish:
        return QStringLiteral(" | on page ");
    case LangFrench:
        return QStringLiteral(" | en page ");
    default:
        return QStringLiteral(" | auf Seite ");
    }
}

// Runs in two passes. The first maps every component, nested ones included, to its sheet index.
// The second builds the tree, so a child lying on a later sheet than its parent is already known.
std::vector<TSheetNode> BuildChildList(const TDocument& doc, const TChildListOptions& options) {
    // Where each component lies, so that a child on another sheet can name it.
    QHash<const TComponent*, int> sheetOf;
    for (int i = 0; i < doc.SheetCount(); ++i)
        forEachComponent(doc.Sheet(i), [&](const TComponent& c) { sheetOf.insert(&c, i); });

    std::vector<TSheetNode> tree;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        // With CurrentSheetOnly only the sheet at CurrentSheet is built. A CurrentSheet that
        // matches no index, such as the default -1, gives an empty tree.
        if (options.CurrentSheetOnly && i != options.CurrentSheet) continue;
        TSheetNode node{SheetLabel(doc, i), i, {}};
        forEachComponent(doc.Sheet(i), [&](const TComponent& p) {
            if (p.Children.empty()) return;
            TParentNode parent{p.ShownDesignator(), {}};
            for (const TComponent* c : p.Children) {
                const QString designator = c->ShownDesignator();
                const QString value = c->ShownValue();
                // The designator names the child even when hidden; the separator stands
                // wherever a value follows it, so that the two never run together.
                QString text = designator;
                // Designator "K1" with visible value "24V" gives "K1 / 24V". An empty designator
                // gives just "24V". A hidden or empty value leaves "K1".
                if (c->ValueVisible && !value.isEmpty()) {
                    if (!designator.isEmpty()) text += QStringLiteral(" / ");
                    text += value;
                }
                // A child that is on no sheet falls back to the parent's sheet and so gets no page
                // note. A child on another sheet gets one; in English with numbering this reads "
                // | on page "2: Name"".
                const int at = sheetOf.value(c, i);
                if (at != i) text += OnPageText() + u'"' + SheetLabel(doc, at) + u'"';
                TChildNode child{text, {}};
                if (options.Contacts) {
                    for (const TContactText* k : c->Contacts())
                        child.Contacts << contactText(*k);
                    // Contacts are sorted naturally per child; equal texts keep their contact
                    // order.
                    std::stable_sort(child.Contacts.begin(), child.Contacts.end(), NaturalLess);
                }
                parent.Children.push_back(std::move(child));
            }
            // Children, and below the parents themselves, are ordered by their shown text, not by
            // element order.
            sortNatural(parent.Children, [](const TChildNode& n) { return n.Text; });
            node.Parents.push_back(std::move(parent));
        });
        // A sheet without any parent that has children is left out of the tree.
        if (node.Parents.empty()) continue;
        sortNatural(node.Parents, [](const TParentNode& n) { return n.Text; });
        tree.push_back(std::move(node));
    }
    return tree;
}

// Every row, the last included, ends with lineEnd. No rows give an empty string, and an empty row
// gives just lineEnd.
QString ListText(const std::vector<QStringList>& rows, const QString& lineEnd) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) text += u'\t';
            text += cleanCell(row[c]);
        }
        text += lineEnd;
    }
    return text;
}

// Flattens the tree. A child without contacts gives one three-cell row. A child with contacts
// gives one four-cell row per contact and no three-cell row.
QString ChildListClipboardText(const std::vector<TSheetNode>& tree) {
    std::vector<QStringList> rows;
    for (const TSheetNode& s : tree)
        for (const TParentNode& p : s.Parents)
            for (const TChildNode& c : p.Children) {
                if (c.Contacts.isEmpty()) rows.push_back({s.Text, p.Text, c.Text});
                for (const QString& k : c.Contacts)
                    rows.push_back({s.Text, p.Text, c.Text, k});
            }
    return ListClipboardText(rows);
}

// Uses the same target index as BuildLinkList but walks deep, so linking texts inside groups are
// reported too. Only internal links are checked; ExternalLink is not looked at.
std::vector<TBrokenLink> FindBrokenLinks(const TDocument& doc) {
    const TTargetIndex targets(doc);
    std::vector<TBrokenLink> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        ForEachElementDeep({&doc.Sheet(i).Elements}, [&](TElement* e) {
            if (e->TypeCode != etText) return;
            const auto& t = static_cast<const TText&>(*e);
            if (t.IsLinkText() && !targets.Find(t)) out.push_back({i, t.ShownText});
        });
    return out;
}

// First collects the address of every component in the document. It then reports each component
// whose ParentId is positive while its Parent pointer is none of those addresses. A ParentId of 0
// or below is never reported.
std::vector<TOrphanChild> FindOrphanChildren(const TDocument& doc) {
    QSet<const TComponent*> inDocument;
    for (int i = 0; i < doc.SheetCount(); ++i)
        forEachComponent(doc.Sheet(i), [&](const TComponent& c) { inDocument.insert(&c); });
    std::vector<TOrphanChild> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        forEachComponent(doc.Sheet(i), [&](const TComponent& c) {
            if (c.ParentId > 0 && !inDocument.contains(c.Parent))
                out.push_back({i, c.ShownDesignator(), c.ParentId});
        });
    return out;
}
