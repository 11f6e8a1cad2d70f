// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find and replace over a document: components by designator and value, or free texts. The
// search builds a result (sheet, element and line nodes) that the find panel draws as a tree;
// replacing works on typed texts only and keeps placeholders intact when asked to. No widgets.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDocument;
class TElement;
class TSheet;

// What the panel collects.
struct TSearchOptions {
    enum TPage { Components = 0, Texts = 1 };
    int Page = Texts;
    QString Designator, Value, Text;                  // search texts
    QString DesignatorReplace, ValueReplace, Replace; // their replacements
    bool ComplistOnly = false;
    bool CaseSensitive = false;
    bool Variable = true; // match shown texts, protect placeholders when replacing
    bool AllPages = true;
};

// Between designator and value in a component hit.
inline constexpr char16_t kHitSeparator[] = u" / ";

struct TSearchLine {
    int Index = 0; // line of the text box
    QString Text;
};

struct TSearchHit {
    enum class TKind { Component, Text, TextBox };
    TKind Kind = TKind::Text;
    TElement* Element = nullptr;
    QString Designator, Value;      // component hits, as shown in the node ("---" for empty)
    QString Text;                   // the node text
    std::vector<TSearchLine> Lines; // matching lines of a text box
    // A replace would change something; false when the search text lies only inside
    // placeholders (the panel greys such hits).
    bool Changeable = true;
};

struct TSheetHits {
    TSheet* Sheet = nullptr;
    int SheetIndex = 0;
    QString Caption; // "2: Antrieb"
    std::vector<TSearchHit> Hits;
};

struct TSearchResult {
    std::vector<TSheetHits> Sheets;
    bool Empty() const { return Sheets.empty(); }
    int HitCount() const;
    const TSheetHits* SheetOf(const TSheet* sheet) const;
    // The hit of an element and the sheet it was found on.
    const TSearchHit* HitOf(const TElement* e, const TSheetHits** sheet = nullptr) const;
};

// Substring test under the case rule.
bool Contains(const QString& pattern, const QString& text, bool caseSensitive);

// Tabs are shown as six blanks in hit texts.
QString HitText(const QString& text);

// The placeholder names that are kept intact while replacing: the fixed placeholders of every
// language and "<name>" of each user variable of the document.
QStringList PlaceholderNames(const TDocument& doc);

// Replaces every occurrence of search in text; with placeholder names given, occurrences that
// overlap a placeholder (earliest name first, any case) stay as they are. An empty search
// changes nothing.
QString ReplaceText(const QString& text, const QString& search, const QString& replacement,
                    bool caseSensitive, const QStringList& protectedNames = {});

// Runs the search over the document: every sheet with AllPages, else the current one.
TSearchResult Search(const TDocument& doc, const TSearchOptions& options);

// The index of the sheet that holds the element (nested ones too), -1 for none. Addresses are
// only compared, so an element freed since a search was shown is safely not found.
int SheetHolding(const TDocument& doc, const TElement* e);

// Which search field a replace works on.
enum class TReplaceField { Designator, Value, Text };

// One replace command over a set of element nodes. Each sheet takes one undo snapshot before
// its first change; the count grows by one per changed element.
class TReplaceCommand {
public:
    TReplaceCommand(TDocument& doc, const TSearchOptions& options, TReplaceField field);

    // Replaces in one element of a sheet; true when it changed.
    bool ReplaceIn(TSheet& sheet, TElement& e);
    // Every element node of the result, of one sheet when given.
    void ReplaceAll(const TSearchResult& result, const TSheet* only = nullptr);

    int Count() const { return m_count; }
    const std::vector<TSheet*>& SnapshotSheets() const { return m_snapshots; }

    // Called before a sheet's first change (after its snapshot) and after each change.
    std::function<void(TSheet&)> SheetFirstChanged;
    std::function<void(TSheet&, TElement&)> ElementChanged;

private:
    QString replace(const QString& text) const;
    void noteChange(TSheet& sheet);

    TDocument& m_doc;
    TSearchOptions m_options;
    TReplaceField m_field;
    QStringList m_names;
    std::vector<TSheet*> m_snapshots;
    int m_count = 0;
};

// The report after replacing at the root or on a sheet: "3 Texte ersetzt", "1 Text ersetzt".
QString ReplaceReport(int count);

// The highest number of an auto-numbered component with that prefix on a sheet (groups
// included); 0 for none.
int HighestDesignatorNumber(const TSheet& sheet, const QString& prefix);

// A node of the result tree named by what it shows, so that expansion, the top node and the
// selection survive a rebuild: level 0 the root, 1 a sheet, 2 an element, 3 a box line.
struct TSearchNode {
    int Level = -1; // -1: none
    const void* Data = nullptr;
    int Line = -1;
    bool Valid() const { return Level >= 0; }
    friend bool operator==(const TSearchNode&, const TSearchNode&) = default;
};

// Whether the result holds the node.
bool HasNode(const TSearchResult& result, const TSearchNode& node);
// The node when the result still holds it, else its remembered sibling when that is there,
// else none.
TSearchNode Survivor(const TSearchResult& result, const TSearchNode& node,
                     const TSearchNode& sibling);
// A box line stands for its text box when remembered or selected.
TSearchNode WithoutLine(const TSearchNode& node);
