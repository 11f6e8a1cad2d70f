// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/search.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <algorithm>

namespace {

const QString& separator() {
    // Built once from kHitSeparator and reused for every component hit.
    static const QString s = QString::fromUtf16(kHitSeparator);
    return s;
}

Qt::CaseSensitivity cs(bool caseSensitive) {
    return caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Components of a list, those in groups too, none inside other components.
void collectComponents(const TElementList& list, std::vector<TComponent*>& out) {
    for (const TElementPtr& e : list) {
        if (e->TypeCode == etComponent)
            out.push_back(static_cast<TComponent*>(e.get()));
        else if (e->TypeCode == etGroup)
            collectComponents(static_cast<TGroup*>(e.get())->Children, out);
    }
}

// Texts and text boxes of a list, those in groups and component bodies too; the labels of
// components are searched on the components page.
void collectTexts(const TElementList& list, std::vector<TElement*>& out) {
    for (const TElementPtr& e : list) {
        switch (e->TypeCode) {
        case etText:
        case etTextRect:
            out.push_back(e.get());
            break;
        case etGroup:
            collectTexts(static_cast<TGroup*>(e.get())->Children, out);
            break;
        case etComponent:
            collectTexts(static_cast<TComponent*>(e.get())->Body->Children, out);
            break;
        default:
            break;
        }
    }
}

// The text the user typed: Designator for an auto-numbered component, otherwise the label's source
// text. Search and replace both work on it.
QString typedDesignator(const TComponent& c) {
    return c.AutoNum ? c.Designator : c.DesignatorLabel->SourceText;
}

// Empty labels show as dashes in the hit text.
QString orDashes(const QString& s) {
    return s.isEmpty() ? QStringLiteral("---") : s;
}

} // namespace

int TSearchResult::HitCount() const {
    int n = 0;
    for (const TSheetHits& s : Sheets)
        n += int(s.Hits.size());
    return n;
}

const TSheetHits* TSearchResult::SheetOf(const TSheet* sheet) const {
    for (const TSheetHits& s : Sheets)
        if (s.Sheet == sheet) return &s;
    return nullptr;
}

// Linear search over all hits; when sheet is given, it also receives the hit's sheet.
const TSearchHit* TSearchResult::HitOf(const TElement* e, const TSheetHits** sheet) const {
    for (const TSheetHits& s : Sheets)
        for (const TSearchHit& h : s.Hits)
            if (h.Element == e) {
                if (sheet) *sheet = &s;
                return &h;
            }
    return nullptr;
}

// An empty pattern is found in any text, so callers test for emptiness first.
bool Contains(const QString& pattern, const QString& text, bool caseSensitive) {
    return text.contains(pattern, cs(caseSensitive));
}

// Each tab becomes six spaces, and the result is used both for matching and for the hit text
// shown.
QString HitText(const QString& text) {
    return QString(text).replace(QLatin1Char('\t'), QStringLiteral("      "));
}

// These names are protected from replacement when searching with Variable. Contact placeholders 1
// to 99 and each user variable in angle brackets are added; variables with an empty name are
// skipped.
QStringList PlaceholderNames(const TDocument& doc) {
    QStringList names = {
        QStringLiteral("<PAGENO>"),
        QStringLiteral("<PAGECOUNT>"),
        QStringLiteral("<PAGENAME>"),
        QStringLiteral("<PREVIOUS_PAGENO>"),
        QStringLiteral("<NEXT_PAGENO>"),
        QStringLiteral("<FILENAME>"),
        QStringLiteral("<FILEPATH>"),
        QStringLiteral("<FILEDATE>"),
        QStringLiteral("<FILETIME>"),
        QStringLiteral("<VERSION>"),
        QStringLiteral("<DATE>"),
        QStringLiteral("<TIME>"),
        QStringLiteral("<PARENT_ID>"),
        QStringLiteral("<PARENT_VALUE>"),
        QStringLiteral("<PARENT_PAGENO>"),
        QStringLiteral("<PARENT_Z1>"),
        QStringLiteral("<PARENT_Z2>"),
        QStringLiteral("<PARENT_Z3>"),
        QStringLiteral("<PARENT_Z4>"),
        QStringLiteral("<CHILDNO>"),
        QStringLiteral("<CHILDCHAR>"),
        QStringLiteral("<CHILD_PAGENO>"),
        QStringLiteral("<BEZ>"),
        QStringLiteral("<WERT>"),
        QStringLiteral("<ID>"),
        QStringLiteral("<VALUE>"),
        QStringLiteral("<VALEUR>"),
        QStringLiteral("<Z1>"),
        QStringLiteral("<Z2>"),
        QStringLiteral("<Z3>"),
        QStringLiteral("<Z4>"),
        QStringLiteral("<COLNUM>"),
        QStringLiteral("<COLCHAR>"),
        QStringLiteral("<ROWNUM>"),
        QStringLiteral("<ROWCHAR>"),
        QStringLiteral("<LINK_PAGENO>"),
        QStringLiteral("<LINK_PAGENAME>"),
        QStringLiteral("<LINK_TEXT>"),
        QStringLiteral("<LINKFROM_PAGENO>"),
        QStringLiteral("<LINKFROM_PAGENAME>"),
        QStringLiteral("<LINKFROM_TEXT>"),
    };
    // Every contact number, not only the first the menu offers.
    for (int n = 1; n <= 99; ++n)
        names << QStringLiteral("<PARENT_CONTACT_%1>").arg(n);
    for (const TUserVariable& v : doc.UserVariables)
        if (!v.Name.isEmpty()) names << QLatin1Char('<') + v.Name + QLatin1Char('>');
    return names;
}

QString ReplaceText(const QString& text, const QString& search, const QString& replacement,
                    bool caseSensitive, const QStringList& protectedNames) {
    // An empty search text would match everywhere, so the text is returned unchanged.
    if (search.isEmpty()) return text;
    // The text falls into plain stretches and protected placeholders (the earliest name wins,
    // the first in list order on a tie); only the stretches are replaced in. Keeping the pieces
    // apart, rather than standing a marker character in for each placeholder, leaves a text that
    // holds that character itself unharmed.
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype best = -1, bestLen = 0;
        for (const QString& name : protectedNames) {
            // Placeholder names always match case-insensitively, whatever caseSensitive says.
            const qsizetype at = text.indexOf(name, from, Qt::CaseInsensitive);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                bestLen = name.size();
            }
        }
        const qsizetype end = best < 0 ? text.size() : best;
        // Example: in "<ID>R1" with "<ID>" protected, searching "ID": the stretch before the name
        // is empty, "<ID>" is copied as it is, and "R1" has no match, so the text is unchanged.
        out += text.mid(from, end - from).replace(search, replacement, cs(caseSensitive));
        if (best < 0) break;
        out += text.mid(best, bestLen);
        from = best + bestLen;
    }
    return out;
}

TSearchResult Search(const TDocument& doc, const TSearchOptions& o) {
    TSearchResult result;
    const QStringList names = o.Variable ? PlaceholderNames(doc) : QStringList();
    // Replacing with an empty text changes the typed text only if the search occurs outside
    // protected names. Such a hit can really be replaced.
    auto changes = [&](const QString& typed, const QString& search) {
        return !search.isEmpty() && ReplaceText(typed, search, {}, o.CaseSensitive, names) != typed;
    };
    for (int i = 0; i < doc.SheetCount(); ++i) {
        TSheet& sheet = doc.Sheet(i);
        // Without AllPages, only the current sheet is searched.
        if (!o.AllPages && &sheet != doc.CurrentSheet()) continue;
        TSheetHits sh;
        sh.Sheet = &sheet;
        sh.SheetIndex = i;
        // The caption numbers sheets from 1, as "1: name".
        sh.Caption = QStringLiteral("%1: %2").arg(i + 1).arg(sheet.SheetName);
        if (o.Page == TSearchOptions::Components) {
            if (o.Designator.isEmpty() && o.Value.isEmpty()) continue;
            std::vector<TComponent*> comps;
            collectComponents(sheet.Elements, comps);
            for (TComponent* c : comps) {
                if (o.ComplistOnly && !c->InPartsList) continue;
                // The labels are refreshed so that ShownText reflects the current placeholder
                // values before matching.
                c->DesignatorLabel->RefreshShownText();
                c->ValueLabel->RefreshShownText();
                const QString designator = HitText(o.Variable ? c->DesignatorLabel->ShownText
                                                       : c->DesignatorLabel->SourceText);
                const QString value =
                    HitText(o.Variable ? c->ValueLabel->ShownText : c->ValueLabel->SourceText);
                const bool d = !o.Designator.isEmpty() && Contains(o.Designator, designator, o.CaseSensitive);
                const bool w = !o.Value.isEmpty() && Contains(o.Value, value, o.CaseSensitive);
                // Every non-empty field must match. Example: designator "R" with an empty value
                // needs only d; both filled need d and w.
                if (!((d && (w || o.Value.isEmpty())) || (w && (d || o.Designator.isEmpty())))) continue;
                TSearchHit h;
                h.Kind = TSearchHit::TKind::Component;
                h.Element = c;
                h.Designator = orDashes(designator);
                h.Value = orDashes(value);
                h.Text = h.Designator + separator() + h.Value;
                // Changeability looks at the typed texts, not the shown ones, since those are what
                // a replacement edits.
                h.Changeable = changes(typedDesignator(*c), o.Designator) ||
                               changes(c->ValueLabel->SourceText, o.Value);
                sh.Hits.push_back(std::move(h));
            }
        } else {
            if (o.Text.isEmpty()) continue;
            std::vector<TElement*> texts;
            collectTexts(sheet.Elements, texts);
            for (TElement* e : texts) {
                if (e->TypeCode == etText) {
                    auto* t = static_cast<TText*>(e);
                    t->RefreshShownText();
                    const QString s = HitText(o.Variable ? t->ShownText : t->SourceText);
                    if (!Contains(o.Text, s, o.CaseSensitive)) continue;
                    TSearchHit h;
                    h.Kind = TSearchHit::TKind::Text;
                    h.Element = t;
                    h.Text = s;
                    h.Changeable = changes(t->SourceText, o.Text);
                    sh.Hits.push_back(std::move(h));
                    continue;
                }
                // collectTexts only yields texts and text boxes, so anything else here is a text
                // box.
                auto* box = static_cast<TTextRect*>(e);
                TSearchHit h;
                h.Kind = TSearchHit::TKind::TextBox;
                h.Element = box;
                h.Text = QLatin1Char('[') + GetMessage(7711) + QLatin1Char(']');
                h.Changeable = false;
                // The box's stored lines are matched one by one, and each match keeps its line
                // index for the result tree.
                for (int l = 0; l < box->Lines.size(); ++l) {
                    const QString& typed = box->Lines.at(l);
                    QString shown = typed;
                    // The laid-out lines may be wrapped, so the stored line is expanded in
                    // the place of the box's first laid-out line.
                    if (o.Variable && HasPlaceholders(typed) && !box->LineTexts.empty())
                        shown = ExpandPlaceholders(*box->LineTexts.front(), typed);
                    shown = HitText(shown);
                    if (!Contains(o.Text, shown, o.CaseSensitive)) continue;
                    h.Lines.push_back({l, shown});
                    h.Changeable = h.Changeable || changes(typed, o.Text);
                }
                // A box without matching lines is not listed.
                if (!h.Lines.empty()) sh.Hits.push_back(std::move(h));
            }
        }
        // Sheets without hits are left out, so SheetOf returning null means the sheet had no hits.
        if (!sh.Hits.empty()) result.Sheets.push_back(std::move(sh));
    }
    return result;
}

// Depth-first walk through each sheet's elements and their children. Gives -1 for null or for an
// element that no sheet holds.
int SheetHolding(const TDocument& doc, const TElement* e) {
    if (!e) return -1;
    std::vector<TElement*> stack;
    for (int i = 0; i < doc.SheetCount(); ++i) {
        stack.clear();
        for (const TElementPtr& p : doc.Sheet(i).Elements)
            stack.push_back(p.get());
        while (!stack.empty()) {
            TElement* x = stack.back();
            stack.pop_back();
            if (x == e) return i;
            x->AppendChildren(stack);
        }
    }
    return -1;
}

// ------------------------------------------------------------------------------ replacing

TReplaceCommand::TReplaceCommand(TDocument& doc, const TSearchOptions& options, TReplaceField field)
    : m_doc(doc), m_options(options), m_field(field) {
    // The protected names are taken once, at construction; without Variable, the empty list
    // protects nothing.
    if (options.Variable) m_names = PlaceholderNames(doc);
}

QString TReplaceCommand::replace(const QString& text) const {
    switch (m_field) {
    case TReplaceField::Designator:
        return ReplaceText(text, m_options.Designator, m_options.DesignatorReplace, m_options.CaseSensitive,
                           m_names);
    case TReplaceField::Value:
        return ReplaceText(text, m_options.Value, m_options.ValueReplace, m_options.CaseSensitive,
                           m_names);
    case TReplaceField::Text:
        break;
    }
    return ReplaceText(text, m_options.Text, m_options.Replace, m_options.CaseSensitive, m_names);
}

void TReplaceCommand::noteChange(TSheet& sheet) {
    // The undo state is recorded once per sheet and command, before its first change. Undoing then
    // restores the sheet as it was before all of this command's replacements. Callers must call
    // this before they modify anything.
    if (std::find(m_snapshots.begin(), m_snapshots.end(), &sheet) != m_snapshots.end()) return;
    m_snapshots.push_back(&sheet);
    sheet.RecordUndo();
    if (SheetFirstChanged) SheetFirstChanged(sheet);
}

bool TReplaceCommand::ReplaceIn(TSheet& sheet, TElement& e) {
    const bool componentField = m_field != TReplaceField::Text;
    // Component fields apply only to components, and the text field only to texts and text boxes;
    // a mismatch changes nothing.
    if (componentField != (e.TypeCode == etComponent)) return false;
    if (e.TypeCode == etTextRect) {
        auto& box = static_cast<TTextRect&>(e);
        // The lines are replaced in a copy, so an unchanged box records no undo and is not laid
        // out again.
        QStringList lines = box.Lines;
        for (QString& l : lines)
            l = replace(l);
        if (lines == box.Lines) return false;
        noteChange(sheet);
        box.Lines = lines;
        box.LayoutLines();
    } else if (e.TypeCode == etText) {
        auto& t = static_cast<TText&>(e);
        const QString next = replace(t.SourceText);
        if (next == t.SourceText) return false;
        noteChange(sheet);
        t.SetTextAndFormat(next, t.Font, t.Alignment, t.Font.Height);
    } else {
        auto& c = static_cast<TComponent&>(e);
        if (m_field == TReplaceField::Value) {
            TText& l = *c.ValueLabel;
            const QString next = replace(l.SourceText);
            if (next == l.SourceText) return false;
            noteChange(sheet);
            l.SetTextAndFormat(next, l.Font, l.Alignment, l.Font.Height);
        } else {
            const QString typed = typedDesignator(c);
            const QString next = replace(typed);
            if (next == typed) return false;
            noteChange(sheet);
            // The prefix changes, and the number starts again above the highest one for the new
            // prefix on this sheet. Resetting it to -1 first keeps the old number from counting.
            // Example: "C" 5 renamed to "R", where R1 and R2 exist, becomes number 3.
            if (c.AutoNum) {
                c.Designator = next;
                c.DesignatorNumber = -1;
                // Numbered on in the component's own sheet, which need not be the one shown.
                c.SetDesignatorNumber(HighestDesignatorNumber(sheet, next) + 1);
            } else {
                TText& l = *c.DesignatorLabel;
                l.SetTextAndFormat(next, l.Font, l.Alignment, l.Font.Height);
            }
        }
        // Children show the parent's designator and value through their placeholders.
        for (TComponent* child : c.Children)
            child->RefreshLabels();
    }
    // Reached only after a change: the sheet and the document are marked, the count grows and the
    // listener is told.
    sheet.NoteChange();
    m_doc.Modified = true;
    ++m_count;
    if (ElementChanged) ElementChanged(sheet, e);
    return true;
}

void TReplaceCommand::ReplaceAll(const TSearchResult& result, const TSheet* only) {
    for (const TSheetHits& s : result.Sheets) {
        // With only set, the other sheets' hits are skipped. Hits that don't suit the field are
        // passed over by ReplaceIn.
        if (only && s.Sheet != only) continue;
        for (const TSearchHit& h : s.Hits)
            ReplaceIn(*s.Sheet, *h.Element);
    }
}

QString ReplaceReport(int count) {
    // Exactly one replacement takes message 7709, and any other count, zero included, takes 7710.
    return QString::number(count) + QLatin1Char(' ') + GetMessage(count == 1 ? 7709 : 7710);
}

// Only auto-numbered components whose Designator equals the prefix count, those in groups
// included. Gives 0 when there is none.
int HighestDesignatorNumber(const TSheet& sheet, const QString& prefix) {
    std::vector<TComponent*> comps;
    collectComponents(sheet.Elements, comps);
    int highest = 0;
    for (const TComponent* c : comps)
        if (c->AutoNum && c->Designator == prefix) highest = std::max(highest, c->DesignatorNumber);
    return highest;
}

// ------------------------------------------------------------------------------ tree nodes

bool HasNode(const TSearchResult& result, const TSearchNode& node) {
    // Level 0 is the root, present while any hit exists. Level 1 is a sheet, level 2 a hit element
    // and level 3 one line of a text box, matched by its index.
    switch (node.Level) {
    case 0:
        return !result.Empty();
    case 1:
        return result.SheetOf(static_cast<const TSheet*>(node.Data)) != nullptr;
    case 2:
        return result.HitOf(static_cast<const TElement*>(node.Data)) != nullptr;
    case 3:
        if (const TSearchHit* h = result.HitOf(static_cast<const TElement*>(node.Data)))
            return std::any_of(h->Lines.begin(), h->Lines.end(),
                               [&](const TSearchLine& l) { return l.Index == node.Line; });
        return false;
    default:
        return false;
    }
}

// After a new search, the node stays if it is still present, else its sibling, else an empty node.
TSearchNode Survivor(const TSearchResult& result, const TSearchNode& node,
                     const TSearchNode& sibling) {
    if (HasNode(result, node)) return node;
    if (HasNode(result, sibling)) return sibling;
    return {};
}

// A line node becomes the node of its element, with line -1; other levels stay as they are.
TSearchNode WithoutLine(const TSearchNode& node) {
    if (node.Level != 3) return node;
    return {2, node.Data, -1};
}
