// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/textlinks.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/text.h"

namespace {
// Texts of a list and of the groups nested in it, depth first in list order.
template <class F> void forEachText(const TElementList& list, F&& f) {
    // Finds texts in a document's sheets to follow links. Texts are visited depth first through
    // groups. A text's LinkTarget is matched against the Id of texts marked LinkTargetReleased,
    // and the reverse search collects the texts whose LinkTarget equals an Id. ResolveLink prefers
    // an internal target, then an external link string, then the shown text of a web link. Results
    // pair a text pointer with its sheet index.
    for (const TElementPtr& e : list) {
        if (e->TypeCode == etText)
            f(static_cast<TText&>(*e));
        else if (e->TypeCode == etGroup)
            forEachText(static_cast<const TGroup&>(*e).Children, f);
    }
}

TText* firstText(const TElementList& list) {
    TText* found = nullptr;
    forEachText(list, [&](TText& t) {
        // Only the first text is kept, but the walk still visits the rest of the list.
        if (!found) found = &t;
    });
    return found;
}
} // namespace

TText* FirstSelectedText(const TElementList& list) {
    for (const TElementPtr& e : list) {
        if (e->TypeCode == etText && e->Selected) return static_cast<TText*>(e.get());
        if (e->TypeCode != etGroup) continue;
        const TElementList& children = static_cast<const TGroup&>(*e).Children;
        // A selected group yields its first text even when that child is not selected itself; a
        // group with no such text gives null, and the search goes on.
        if (TText* t = e->Selected ? firstText(children) : FirstSelectedText(children)) return t;
    }
    return nullptr;
}

TFoundText FindLinkTarget(const TDocument& doc, const TText& text) {
    // Returning before the loop keeps a null link from matching a text whose Id is null.
    if (IsNullGuid(text.LinkTarget)) return {};
    for (int i = 0; i < doc.SheetCount(); ++i) {
        TFoundText found;
        forEachText(doc.Sheet(i).Elements, [&](TText& t) {
            // Only released texts match, and the first one in sheet and list order wins.
            if (!found && t.LinkTargetReleased && t.Id == text.LinkTarget) found = {&t, i};
        });
        if (found) return found;
    }
    return {};
}

std::vector<TFoundText> FindLinksTo(const TDocument& doc, const TText& text) {
    std::vector<TFoundText> out;
    // Without this guard, a null Id would match every text whose LinkTarget is null.
    if (IsNullGuid(text.Id)) return out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        forEachText(doc.Sheet(i).Elements, [&](TText& t) {
            if (t.LinkTarget == text.Id) out.push_back({&t, i});
        });
    return out;
}

std::vector<TFoundText> ReleasedTargets(const TDocument& doc) {
    std::vector<TFoundText> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        forEachText(doc.Sheet(i).Elements, [&](TText& t) {
            if (t.LinkTargetReleased) out.push_back({&t, i});
        });
    return out;
}

TLinkResolution ResolveLink(const TDocument& doc, const TText& text) {
    TLinkResolution r;
    if (!IsNullGuid(text.LinkTarget)) {
        r.Target = FindLinkTarget(doc, text);
        // NotFound when the id names no released text of any sheet.
        r.Kind = r.Target ? TLinkKind::Target : TLinkKind::NotFound;
    } else if (!text.ExternalLink.isEmpty()) {
        r.Kind = TLinkKind::External;
        r.External = text.ExternalLink;
    } else if (text.IsWebLink()) {
        r.Kind = TLinkKind::External;
        r.External = text.ShownText;
    }
    return r;
}
