// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ownerexpect.h"

#include "document/document.h"
#include "document/ownercheck.h"

#include <gtest/gtest.h>

// An empty text from CheckOwners means every element is in place; otherwise it becomes a nonfatal
// failure, and the test goes on.
void ExpectOwnersKept(const TDocument& doc) {
    const QString miss = CheckOwners(doc);
    if (!miss.isEmpty()) ADD_FAILURE() << "owners: " << miss.toStdString();
}

void ExpectOwnersKept(const TSheet& sheet) {
    const QString miss = CheckOwners(sheet);
    if (!miss.isEmpty()) ADD_FAILURE() << "owners: " << miss.toStdString();
    // A sheet outside any document is checked alone.
    if (sheet.Document) ExpectOwnersKept(*sheet.Document);
}
