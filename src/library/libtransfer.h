// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moving components between sheets and library pages as element lists in the file framing: the
// drag buffer, copies into a page and entry copies all go through these.

#include "elements/element.h"

#include <QByteArray>
#include <vector>

// int32 count minus one, then each element's type byte and record.
QByteArray WriteElementBuffer(const std::vector<const TElement*>& elements);

// Reads a buffer and appends its elements to `target`; component identities are made unique
// against every list of `scope` (which must include `target`) and parents and children are
// linked. The appended elements go to `added`. False, with `target` unchanged, when the buffer
// is damaged.
bool ReadElementBuffer(const QByteArray& buffer, TElementList& target,
                       const std::vector<TElementList*>& scope, bool libraryLoad,
                       std::vector<TElement*>* added = nullptr);
