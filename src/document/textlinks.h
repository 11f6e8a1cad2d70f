// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Following a text's link: the released target text it names, the texts that name it, and what
// to do when the link leads out of the document.

#include "elements/element.h"

#include <QString>
#include <vector>

class TDocument;
class TText;

// A text of a document with the index of its sheet.
struct TFoundText {
    TText* Text = nullptr;
    int SheetIndex = -1;
    explicit operator bool() const { return Text != nullptr; }
};

// The first selected text of a list in list order; a selected group gives its first text, an
// unselected one is searched for selected texts.
TText* FirstSelectedText(const TElementList& list);

// The released target whose identity the text links to, searched in every sheet (groups too).
// None for a text without a link: an empty link must not match a text without identity.
TFoundText FindLinkTarget(const TDocument& doc, const TText& text);
// Every text that links to the text's identity, in document order; none for a null identity.
std::vector<TFoundText> FindLinksTo(const TDocument& doc, const TText& text);

// Every text released as a link target, in document order.
std::vector<TFoundText> ReleasedTargets(const TDocument& doc);

// What following the link of a text comes to.
enum class TLinkKind {
    None,     // no link of any kind
    Target,   // a text of the document
    NotFound, // it links to a text that is no released target of the document
    External, // a file or web address the desktop opens
};
struct TLinkResolution {
    TLinkKind Kind = TLinkKind::None;
    TFoundText Target;
    QString External;
};
// An internal link wins; otherwise the external link, otherwise the shown text of a web link.
TLinkResolution ResolveLink(const TDocument& doc, const TText& text);
