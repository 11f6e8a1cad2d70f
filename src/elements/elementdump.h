// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The field dump of `kavro-cli dump`, here so that containers (groups, components, dimensions)
// dump their owned elements through the same routine.

#include "elements/element.h"

#include <QJsonObject>
#include <QString>
#include <vector>

class TElement;
struct TRPoint;

// JSON of an element: its class, its stored header (for types that have one) and its own fields
// (DumpTypeFields), or its record bytes when the type has no field dump.
QJsonObject DumpElement(const TElement& e);

// A part of a container that a streamed dump writes apart, one element at a time: a group's
// children (an array) or a component's body (an object).
struct TDumpPart {
    QString Key;
    const TElementList* List = nullptr;
    const TElement* Single = nullptr;
};
// DumpElement with the element's large parts left out: their keys hold null, and `parts` says
// what belongs there, so the dump of a container never holds all its elements at once.
QJsonObject DumpElementApart(const TElement& e, std::vector<TDumpPart>& parts);
// For a container's DumpTypeFields: while DumpElementApart asks for it, notes the part and puts
// null under its key (true); otherwise false, and the part is dumped in place as usual.
bool DumpPartApart(QJsonObject& out, const QString& key, const TElementList& list);
bool DumpPartApart(QJsonObject& out, const QString& key, const TElement& single);

// Small helpers for the types' field dumps.
QJsonValue DumpPoint(const TRPoint& p);
