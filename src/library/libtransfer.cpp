// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/libtransfer.h"

#include "elements/elementlist.h"
#include "elements/registers.h"
#include "platform/stream.h"

QByteArray WriteElementBuffer(const std::vector<const TElement*>& elements) {
    QByteArray out;
    TStreamWriter w(&out);
    // Written as the count minus one, so an empty list is written as -1.
    w.WriteI32(qint32(elements.size()) - 1);
    for (const TElement* e : elements)
        WriteElement(w, *e);
    w.Flush();
    return out;
}

bool ReadElementBuffer(const QByteArray& buffer, TElementList& target,
                       const std::vector<TElementList*>& scope, bool libraryLoad,
                       std::vector<TElement*>* added) {
    // Reading goes into a local list, so target stays as it was on failure. The component register
    // is emptied before reading and again on failure.
    TElementList read;
    ComponentRegister().clear();
    try {
        TStreamReader s(buffer);
        ReadElementList(s, read);
    } catch (const LoadError&) {
        ComponentRegister().clear();
        return false;
    }
    if (added)
        for (const TElementPtr& e : read) added->push_back(e.get());
    target.Append(std::move(read));
    // Relinking comes after the append, so the new elements are reached through target in the
    // scope.
    RelinkComponents(scope, libraryLoad);
    return true;
}
