// SPDX-License-Identifier: GPL-3.0-or-later
// Following a text's link: the target search over every sheet, the texts linking to a text, and
// what a link comes to when no target is found.
#include "document/document.h"
#include "document/textlinks.h"
#include "elements/group.h"
#include "elements/text.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

namespace {

class TextLinks : public ::testing::Test {
protected:
    TDocument doc;
    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        doc.CreateSheet(false);
        doc.CreateSheet(false);
    }
    TText& text(int sheet, const QString& s, TElementList* into = nullptr) {
        auto t = std::make_unique<TText>();
        t->SetSourceText(s);
        TText& ref = *t;
        (into ? *into : doc.Sheet(sheet).Elements).push_back(std::move(t));
        return ref;
    }
    TGroup& group(int sheet) {
        auto g = std::make_unique<TGroup>();
        TGroup& ref = *g;
        doc.Sheet(sheet).Elements.push_back(std::move(g));
        return ref;
    }
};

TEST_F(TextLinks, LinksResolveToTargetsExternalLinksOrNothing) {
    TText& released = text(1, "Ziel");
    released.SetLinkTargetReleased(true);
    TText& unreleased = text(1, "kein Ziel");
    // A released target whose identity is all zero must not catch texts without a link.
    TText& nullTarget = text(0, "leer");
    nullTarget.SetTextId(TTextId{});
    nullTarget.SetLinkTargetReleased(true);

    struct Case {
        const char* name;
        TTextId linkTo;
        QString external;
        QString shown;
        TLinkKind kind;
        const TText* target;
        QString link;
    } cases[] = {
        {"plain text", {}, {}, "Hallo", TLinkKind::None, nullptr, {}},
        {"to a released target", released.Id, {}, "x", TLinkKind::Target, &released, {}},
        {"to a text not released", unreleased.Id, {}, "x", TLinkKind::NotFound, nullptr, {}},
        {"to a text gone", NewTextId(), {}, "x", TLinkKind::NotFound, nullptr, {}},
        {"external file", {}, "/tmp/plan.pdf", "x", TLinkKind::External, nullptr, "/tmp/plan.pdf"},
        {"web link", {}, {}, "www.example.org", TLinkKind::External, nullptr, "www.example.org"},
        {"internal before external",
         released.Id,
         "/tmp/plan.pdf",
         "x",
         TLinkKind::Target,
         &released,
         {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        TText& t = text(0, cs.shown);
        t.SetLinkTarget(cs.linkTo);
        t.ExternalLink = cs.external;
        const TLinkResolution r = ResolveLink(doc, t);
        EXPECT_EQ(r.Kind, cs.kind);
        EXPECT_EQ(r.Target.Text, cs.target);
        EXPECT_EQ(r.Target.SheetIndex, cs.target ? 1 : -1);
        EXPECT_EQ(r.External, cs.link);
    }
}

TEST_F(TextLinks, TargetsAndLinkingTextsAreFoundInsideGroups) {
    TGroup& g = group(1);
    TText& target = text(1, "Ziel", &g.Children);
    target.SetLinkTargetReleased(true);
    TText& fromFirst = text(0, "a");
    TText& fromGroup = text(1, "b", &group(1).Children);
    text(0, "unverbunden");
    for (TText* t : {&fromFirst, &fromGroup})
        t->SetLinkTarget(target.Id);

    const TFoundText found = FindLinkTarget(doc, fromGroup);
    EXPECT_EQ(found.Text, &target);
    EXPECT_EQ(found.SheetIndex, 1);

    const std::vector<TFoundText> from = FindLinksTo(doc, target);
    ASSERT_EQ(from.size(), 2u);
    EXPECT_EQ(from[0].Text, &fromFirst);
    EXPECT_EQ(from[0].SheetIndex, 0);
    EXPECT_EQ(from[1].Text, &fromGroup);
    EXPECT_EQ(from[1].SheetIndex, 1);

    // Without identity a text is the target of no link, least of all of the unlinked texts.
    target.SetTextId(TTextId{});
    EXPECT_TRUE(FindLinksTo(doc, target).empty());
}

TEST_F(TextLinks, FirstSelectedTextLooksIntoGroups) {
    TElementList& list = doc.Sheet(0).Elements;
    TGroup& g = group(0);
    TText& inner = text(0, "innen", &g.Children);
    TText& outer = text(0, "aussen");
    EXPECT_EQ(FirstSelectedText(list), nullptr);
    outer.Selected = true;
    EXPECT_EQ(FirstSelectedText(list), &outer);
    inner.Selected = true; // a member selected on its own comes first in list order
    EXPECT_EQ(FirstSelectedText(list), &inner);
    inner.Selected = false;
    g.Selected = true; // a selected group gives its first text
    EXPECT_EQ(FirstSelectedText(list), &inner);
}

} // namespace
