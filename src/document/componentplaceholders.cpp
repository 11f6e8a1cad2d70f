// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/componentplaceholders.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/text.h"

#include <algorithm>
#include <set>

namespace {
// Every name starts with '<', which has no other case: only the places of a '<' can match.
bool has(const QString& s, const char* name) {
    // Compares at each '<' without regard to case, so "<bez>" in "Part <bez>" matches "<BEZ>" at
    // index 5; a name that is only a prefix, such as "<PARENT_", matches every placeholder that
    // begins with it.
    const QLatin1String n(name);
    const QStringView v(s);
    for (qsizetype at = v.indexOf(QLatin1Char('<')); at >= 0;
         at = v.indexOf(QLatin1Char('<'), at + 1))
        if (v.sliced(at).startsWith(n, Qt::CaseInsensitive)) return true;
    // Reached when the string has no '<' or no '<' starts the name.
    return false;
}

// Most names are absent: looking first spares building the name and the value.
void replace(QString& s, const char* name, const QString& value) {
    // The value is already built by the caller; only the ReplacePlaceholder call is spared for
    // texts without the name.
    if (has(s, name)) ReplacePlaceholder(s, QLatin1String(name), value);
}

// The callable runs only after the name was found, so the component is asked for its shown
// designator or value only when a text uses it.
template <typename F> void replaceWith(QString& s, const char* name, F&& value) {
    if (has(s, name)) ReplacePlaceholder(s, QLatin1String(name), value());
}

// Any '<' counts, even one that starts no placeholder, so this can only end the expansion early
// when nothing is left; it never skips a name that is present.
bool anyLeft(const QString& s) {
    return s.contains(QLatin1Char('<'));
}

void zonePlaceholders(QString& s, const TComponent& c, const TDocument& doc) {
    // The grid is not read at all unless one of the four names is present.
    if (!has(s, "<COLNUM>") && !has(s, "<ROWNUM>") && !has(s, "<COLCHAR>") && !has(s, "<ROWCHAR>"))
        return;
    // The grid of the document's current sheet is used; with no current sheet every zone name
    // stays as typed.
    const TSheet* sheet = doc.CurrentSheet();
    if (!sheet) return;
    const TZoneGrid& g = sheet->ZoneGrid;
    const TRRect b = c.Body->GetBounds();
    // The sum is taken in double so two large coordinates cannot overflow an int and a half unit
    // is kept: Left 10 and Right 31 give 20.5.
    const double cx = (double(b.Left) + b.Right) / 2, cy = (double(b.Top) + b.Bottom) / 2;
    // Without a letter form (left of or above the grid, below "A", beyond "ZZZ") the letter
    // placeholder stays as typed.
    if (const std::optional<int> col = g.ColumnNumber(cx)) {
        // The number is replaced whenever ColumnNumber gives one; the letters are replaced only
        // when ColumnLetters is not empty.
        replace(s, "<COLNUM>", QString::number(*col));
        const QString letters = g.ColumnLetters(cx);
        if (!letters.isEmpty()) replace(s, "<COLCHAR>", letters);
    }
    // Rows use the vertical centre in the same way as columns use the horizontal one.
    if (const std::optional<int> row = g.RowNumber(cy)) {
        replace(s, "<ROWNUM>", QString::number(*row));
        const QString letters = g.RowLetters(cy);
        if (!letters.isEmpty()) replace(s, "<ROWCHAR>", letters);
    }
}

void parentPlaceholders(QString& s, const TComponent& c, const TDocument& doc) {
    const TComponent* p = c.Parent;
    // Without a parent every parent name and "<CHILDNO>" / "<CHILDCHAR>" stay as typed.
    if (!p) return;
    // One prefix check guards every parent name, so a text without "<PARENT_" skips the whole
    // block.
    if (has(s, "<PARENT_")) {
        replaceWith(s, "<PARENT_ID>", [p] { return p->ShownDesignator(); });
        replaceWith(s, "<PARENT_VALUE>", [p] { return p->ShownValue(); });
        // "<PARENT_Z1>" takes ExtraText[0], up to "<PARENT_Z4>" with ExtraText[3].
        static const char* const extra[] = {"<PARENT_Z1>", "<PARENT_Z2>", "<PARENT_Z3>",
                                            "<PARENT_Z4>"};
        for (int i = 0; i < 4; ++i)
            replace(s, extra[i], p->ExtraText[size_t(i)]);
        if (has(s, "<PARENT_PAGENO>")) {
            const TTextLocation at = LocateElement(doc, p);
            // Sheet indices count from 0 and page numbers from 1: a parent on the third sheet
            // (index 2) gives "3"; a parent not located leaves the name.
            if (at.Found()) replace(s, "<PARENT_PAGENO>", QString::number(at.SheetIndex + 1));
        }
        if (has(s, "<PARENT_CONTACT_")) {
            const std::vector<TContactText*> contacts = p->Contacts();
            // Only numbers from 1 to the contact count are replaced: "<PARENT_CONTACT_2>" takes
            // the second contact's ShownText, "<PARENT_CONTACT_0>" or one past the last stays.
            for (int n : ParentContactNumbers(s))
                if (n >= 1 && n <= int(contacts.size()))
                    replace(s, QStringLiteral("<PARENT_CONTACT_%1>").arg(n).toLatin1().constData(),
                            contacts[size_t(n - 1)]->ShownText);
        }
    }
    if (!anyLeft(s)) return;
    // A negative index means the component is not among its parent's children, and the child names
    // stay.
    const int k = p->ChildIndex(&c);
    if (k >= 0) {
        // Child numbers count from 1: the first child (index 0) shows "1".
        replaceWith(s, "<CHILDNO>", [k] { return QString::number(k + 1); });
        if (has(s, "<CHILDCHAR>")) {
            // An empty result from ChildLetters leaves "<CHILDCHAR>" as typed.
            const QString letters = ChildLetters(k);
            if (!letters.isEmpty()) replace(s, "<CHILDCHAR>", letters);
        }
    }
}

void childPages(QString& s, const TComponent& c, const TDocument& doc) {
    if (!has(s, "<CHILD_PAGENO>")) return;
    // The set sorts the page numbers and drops repeats: children on sheets 3, 1 and 3 give "1, 3".
    std::set<int> pages;
    for (const TComponent* child : c.Children) {
        const TTextLocation at = LocateElement(doc, child);
        if (at.Found()) pages.insert(at.SheetIndex + 1);
    }
    QStringList numbers;
    for (int p : pages)
        numbers << QString::number(p);
    // When no child is located the list is empty and the name is replaced by an empty string.
    replace(s, "<CHILD_PAGENO>", numbers.join(QStringLiteral(", ")));
}
} // namespace

void ExpandComponentPlaceholders(QString& s, const TText& t, const TDocument& doc,
                                 const TTextLocation& where) {
    const TElement* owner = where.Component();
    // A text that belongs to no component keeps every component name.
    if (!owner) return;
    // The cast requires that the element given by Component() is a TComponent.
    const auto& c = static_cast<const TComponent&>(*owner);
    // Labels show the other label's text as it is: a label naming itself does not recurse.
    // Every name starts with '<': once none is left, the steps after have nothing to do.
    const auto designator = [&c] { return c.ShownDesignator(); };
    const auto value = [&c] { return c.ShownValue(); };
    // "<BEZ>" and "<ID>" share the designator, "<WERT>", "<VALUE>" and "<VALEUR>" the value; each
    // asks the component only when its name is present.
    replaceWith(s, "<BEZ>", designator);
    replaceWith(s, "<ID>", designator);
    replaceWith(s, "<WERT>", value);
    replaceWith(s, "<VALUE>", value);
    replaceWith(s, "<VALEUR>", value);
    static const char* const extra[] = {"<Z1>", "<Z2>", "<Z3>", "<Z4>"};
    // "<Z1>" to "<Z4>" take ExtraText[0] to ExtraText[3].
    for (int i = 0; i < 4; ++i)
        replace(s, extra[i], c.ExtraText[size_t(i)]);
    if (!anyLeft(s)) return;
    // The steps run in a fixed order: own texts, zone, parent and child number, then child pages,
    // with a stop as soon as no '<' is left.
    zonePlaceholders(s, c, doc);
    if (!anyLeft(s)) return;
    parentPlaceholders(s, c, doc);
    if (!anyLeft(s)) return;
    childPages(s, c, doc);
}

void InstallComponentPlaceholders() {
    // Hands this function to the general placeholder expansion through SetComponentPlaceholders.
    SetComponentPlaceholders(ExpandComponentPlaceholders);
}
