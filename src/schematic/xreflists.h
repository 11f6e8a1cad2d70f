// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cross-reference lists of a document: every contact of chosen sheets, every text link, and
// the tree of sheets, parents, children and contacts. Plain rows of texts; the dialogs show
// them, the clipboard and kavro-cli write them.

#include <QString>
#include <QStringList>
#include <vector>

class TDocument;

// The sheet's label as lists show it: the name (user variables resolved when it holds "<" and
// ">"), after "n: " when the document numbers its sheets. A reserve sheet keeps its name.
QString SheetLabel(const TDocument& doc, int index);

// One row per contact: sheet label, component designator, contact name, contact text. Sheets in
// the given order, components in element order (those in groups and component bodies too).
std::vector<QStringList> BuildContactList(const TDocument& doc, const std::vector<int>& sheets);

inline const QString kLinkArrow = QStringLiteral("->");
inline const QString kLinkMissing = QStringLiteral("???");
inline const QString kLinkExternal = QStringLiteral("Extern");

// One row per link of a top-level text: sheet caption, shown text, "->", then the target's
// sheet caption and shown text ("???" in both when the target is gone), or "Extern" and the
// external link text. A text with both kinds of link gives both rows.
struct TLinkRow {
    QStringList Cells;
    bool External = false;
    bool Missing = false; // an internal link whose target is no released text of the document
    int Sheet = -1;       // the text's sheet index
    int TargetSheet = -1; // the target's sheet index; -1 when missing or external
};
std::vector<TLinkRow> BuildLinkList(const TDocument& doc);

// The parent-child tree. Below a sheet every level is in natural designator order.
struct TChildNode {
    QString Text;
    QStringList Contacts; // empty unless contacts are asked for
};
struct TParentNode {
    QString Text;
    std::vector<TChildNode> Children;
};
struct TSheetNode {
    QString Text;
    int Sheet = -1;
    std::vector<TParentNode> Parents;
};
struct TChildListOptions {
    bool CurrentSheetOnly = false; // CurrentPageOnlyCheck
    bool Contacts = false;         // CB_Kontakte
    int CurrentSheet = -1;
};
// Sheets that hold a parent with children, in document order; parents in groups and component
// bodies included. A child on another sheet than its parent names that sheet.
std::vector<TSheetNode> BuildChildList(const TDocument& doc, const TChildListOptions& options);

// " | auf Seite " in the interface language.
QString OnPageText();

// Text of rows: cells joined by TAB, every row ended by lineEnd. A tab or line break inside a
// cell becomes a space, so that no cell splits the table.
QString ListText(const std::vector<QStringList>& rows, const QString& lineEnd);
// The clipboard's: rows ended by CR LF.
inline QString ListClipboardText(const std::vector<QStringList>& rows) {
    return ListText(rows, QStringLiteral("\r\n"));
}
// One line per contact (sheet, parent, child, contact), or per child without contact nodes
// (sheet, parent, child).
QString ChildListClipboardText(const std::vector<TSheetNode>& tree);

// Problems of cross references that the check reports.
struct TBrokenLink {
    int Sheet = -1;
    QString Text; // the linking text's shown text
};
// Texts anywhere in the document (groups too) whose link target is no released text.
std::vector<TBrokenLink> FindBrokenLinks(const TDocument& doc);
struct TOrphanChild {
    int Sheet = -1;
    QString Designator;
    int ParentId = 0;
};
// Components that name a parent identity no component of the document has.
std::vector<TOrphanChild> FindOrphanChildren(const TDocument& doc);
