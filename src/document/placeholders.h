// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Placeholder expansion: the shown text of every text element derived from its typed text, with
// placeholders in angle brackets ("<PAGENO>", "<DATE>", user variables, ...) replaced by their
// current values. Every text asks for it through the element hook (SetPlaceholderExpander), which
// the document layer installs when the first document is created.
//
// A text finds its sheet and the groups and components around it through its owners, and the
// sheet names its document: expanding a text costs the depth of its nesting, not a walk.

#include <QString>
#include <vector>

class TDocument;
class TSheet;
class TElement;
class TText;

// Where an element sits in a document.
struct TTextLocation {
    const TSheet* Sheet = nullptr;
    int SheetIndex = -1; // -1: in no sheet of the document
    // Enclosing elements, outermost first (groups, components; the text box of a box line last).
    std::vector<const TElement*> Owners;
    bool Found() const { return SheetIndex >= 0; }
    // The nearest enclosing component, or none.
    const TElement* Component() const;
};

// Documents tell when they are created and destroyed. A text in no sheet of a document (the
// clipboard's, a library page's, a loose one) gets the document-wide values of the latest
// document alive.
void PlaceholderDocumentCreated(TDocument* doc);
void PlaceholderDocumentDestroyed(TDocument* doc);

// The library page shown in the library panel: its texts are not expanded.
void SetPlaceholderLibraryPage(const TSheet* page);

// The location of an element in a document (read from its owners); not found when the element
// lives elsewhere.
TTextLocation LocateElement(const TDocument& doc, const TElement* e);
// How often the link partners of a document were gathered (for tests and benchmarks).
int PlaceholderLinkIndexBuilds();

// The link partners of a text: the released link target with the identity the text links to,
// and the first text (in document order) that links to the text's identity. None when absent.
const TText* LinkTargetOf(const TDocument& doc, const TText& t);
const TText* FirstLinkFrom(const TDocument& doc, const TText& t);

// Step 7 of the expansion, the component placeholders ("<BEZ>", "<WERT>", "<Z1>", "<COLNUM>",
// "<PARENT_...>", "<CHILD...>"), is supplied by the component types; without it those
// placeholders stay as typed.
using TComponentPlaceholders = void (*)(QString& text, const TText& t, const TDocument& doc,
                                        const TTextLocation& where);
void SetComponentPlaceholders(TComponentPlaceholders step);
// Whether the designator label t of the component in `where` has no parent component (so the
// sheet-number prefix applies). The component types may supply it; without it a component with
// a stored parent identity of 0 or less has no parent.
using TComponentHasNoParent = bool (*)(const TText& t, const TTextLocation& where);
void SetComponentHasNoParent(TComponentHasNoParent rule);

// The whole expansion of a source text for a text element of a document.
QString ExpandTextPlaceholders(const TDocument& doc, const TText& t, const QString& source);

// Replaces every occurrence of a placeholder, ignoring case.
void ReplacePlaceholder(QString& text, const QString& placeholder, const QString& value);

// Letters of a zero-based child index: "a".."z" below 26, then an upper-case letter for
// (k div 26) - 1 and a lower-case one for k mod 26 ("Aa" for 26, "Ba" for 52). Empty for a
// negative index and beyond "Zz" (701).
QString ChildLetters(int index);
// The number n of every "<PARENT_CONTACT_n>" in a text, in order; invalid forms are skipped.
std::vector<int> ParentContactNumbers(const QString& text);

// Re-expands the page-dependent labels (called after sheets were added, deleted, moved, sorted
// or copied, and after the user variables or the page-number options changed): the designator
// and value labels of every component; with allTexts every text of the document; after a change
// of the user variables the text boxes whose lines hold placeholders are laid out again; when a
// sheet name refers to a user variable the host refreshes the tab captions.
void RefreshPageDependentLabels(TDocument& doc, bool allTexts, bool variablesChanged = false);

// Every text of the document (nested ones included, box lines not), in document order.
std::vector<TText*> DocumentTexts(const TDocument& doc);
