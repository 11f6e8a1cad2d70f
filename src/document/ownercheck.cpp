// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ownercheck.h"

#include "document/document.h"
#include "elements/element.h"

#include <vector>

namespace {
// The address in hex names the element, e.g. "element 7f3a10 (type 4): wrong sheet".
QString describe(const TElement& e, const QString& what) {
    return QStringLiteral("element %1 (type %2): %3")
        .arg(quintptr(&e), 0, 16)
        .arg(int(e.TypeCode))
        .arg(what);
}

// Depth-first: the element is checked before its children, children in AppendChildren order, and
// the first mismatch ends the whole walk.
QString checkPart(const TElement& e, const TSheet* sheet, const TElement* owner) {
    // A part names its parent element and no sheet; a top-level element names its sheet and no
    // element. Both must lead back to the sheet through HomeSheet.
    if (owner) {
        if (e.OwnerElement() != owner) return describe(e, QStringLiteral("wrong owner element"));
        if (e.OwnerSheet()) return describe(e, QStringLiteral("part names a sheet"));
    } else {
        if (e.OwnerElement()) return describe(e, QStringLiteral("top-level names an element"));
        if (e.OwnerSheet() != sheet) return describe(e, QStringLiteral("wrong sheet"));
    }
    if (e.HomeSheet() != sheet) return describe(e, QStringLiteral("chain ends elsewhere"));
    std::vector<TElement*> children;
    // The children are only read here.
    const_cast<TElement&>(e).AppendChildren(children);
    for (const TElement* c : children) {
        QString r = checkPart(*c, sheet, &e);
        if (!r.isEmpty()) return r;
    }
    return {};
}
} // namespace

QString CheckOwners(const TSheet& sheet) {
    for (const TElementPtr& e : sheet.Elements) {
        QString r = checkPart(*e, &sheet, nullptr);
        if (!r.isEmpty()) return r;
    }
    return {};
}

QString CheckOwners(const TDocument& doc) {
    for (int i = 0; i < doc.SheetCount(); ++i) {
        const TSheet& s = doc.Sheet(i);
        // A sheet naming another document is reported before its elements are looked at; element
        // reports get the index prefixed, e.g. "sheet 2: element …".
        if (s.Document != &doc) return QStringLiteral("sheet %1 names another document").arg(i);
        QString r = CheckOwners(s);
        if (!r.isEmpty()) return QStringLiteral("sheet %1: %2").arg(i).arg(r);
    }
    return {};
}
