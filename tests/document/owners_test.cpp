// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped demo document, read and rearranged: every element knows its sheet, and the location
// of each one in the document agrees with a walk of the sheets.
#include "document/document.h"
#include "document/documentfile.h"
#include "document/ownercheck.h"
#include "document/placeholders.h"
#include "elements/group.h"
#include "elements/rectangle.h"
#include "elements/registers.h"
#include "platform/prompt.h"
#include "support/ownerexpect.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Every element of the document with the sheet a walk finds it on.
std::vector<std::pair<const TElement*, int>> walked(const TDocument& doc) {
    std::vector<std::pair<const TElement*, int>> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        ForEachElementDeep({&doc.Sheet(i).Elements}, [&](TElement* e) { out.emplace_back(e, i); });
    return out;
}

void expectLocatedAsWalked(const TDocument& doc) {
    ExpectOwnersKept(doc);
    int misses = 0;
    for (const auto& [e, sheet] : walked(doc))
        if (LocateElement(doc, e).SheetIndex != sheet) ++misses;
    EXPECT_EQ(misses, 0);
}
} // namespace

TEST(Owners, TheDemoDocumentThroughReadingCopyingAndMovingSheets) {
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    QFile f(QStringLiteral(KAVRO_SOURCE_DIR "/examples/demo.kav8"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TDocument doc;
    ASSERT_EQ(ReadDocumentData(doc, f.readAll(), FileKind::Document).Outcome, TLoadOutcome::Ok);
    ASSERT_GE(doc.SheetCount(), 2);
    ASSERT_GT(walked(doc).size(), 50u);
    expectLocatedAsWalked(doc);

    doc.CopySheet(0, doc.SheetCount(), 2);
    doc.MoveSheet(doc.SheetCount() - 1, 0);
    std::vector<int> reversed;
    for (int i = doc.SheetCount() - 1; i >= 0; --i) reversed.push_back(i);
    ASSERT_TRUE(doc.SortSheets(reversed));
    expectLocatedAsWalked(doc);
}

// The check itself: an element that names the wrong owner, or a sheet that names another
// document, is reported; put right, nothing is.
TEST(Owners, TheCheckNamesWhatIsOutOfPlace) {
    TDocument doc;
    doc.CreateSheet(false);
    auto outer = std::make_unique<TGroup>();
    TGroup& group = *outer;
    TElement& part = group.Add(std::make_unique<TRectangle>(TRRect{0, 0, 10, 10}));
    doc.Sheet(0).Elements.push_back(std::move(outer));
    EXPECT_EQ(CheckOwners(doc), QString());

    TGroup stranger;
    AdoptPart(stranger, part); // what a path that moved it without telling would leave
    EXPECT_TRUE(CheckOwners(doc).contains(QStringLiteral("wrong owner element")));
    AdoptPart(group, part);
    EXPECT_EQ(CheckOwners(doc), QString());

    doc.Sheet(0).Document = nullptr;
    EXPECT_TRUE(CheckOwners(doc).contains(QStringLiteral("names another document")));
    doc.Sheet(0).Document = &doc;
    EXPECT_EQ(CheckOwners(doc), QString());
}
