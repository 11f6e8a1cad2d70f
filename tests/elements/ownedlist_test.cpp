// SPDX-License-Identifier: GPL-3.0-or-later
// An element list keeps where its elements live: every way in names the list's owner (a sheet, or
// the group it belongs to), every way out clears it, and reordering leaves it alone.
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/rectangle.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
// A sheet holding a, b, c; a group on no sheet, empty; a free list holding d.
struct Lists {
    TSheet sheet;
    std::unique_ptr<TGroup> group = std::make_unique<TGroup>();
    TElementList free;
    TElement* e[4] = {};
    std::vector<TElementPtr> held;       // elements taken out, kept alive to be looked at
    std::optional<TElementList> elsewhere; // a list the elements were moved into

    Lists() {
        for (int i = 0; i < 4; ++i) {
            auto r = std::make_unique<TRectangle>(TRRect{float(i), 0, float(i) + 10, 10});
            e[i] = r.get();
            (i < 3 ? sheet.Elements : free).push_back(std::move(r));
        }
    }
    // S: the sheet, G: the group, -: nowhere; for a, b, c, d.
    std::string owners() const {
        std::string out;
        for (const TElement* x : e) {
            if (x->OwnerSheet() == &sheet && !x->OwnerElement())
                out += 'S';
            else if (x->OwnerElement() == group.get() && !x->OwnerSheet())
                out += 'G';
            else if (!x->OwnerSheet() && !x->OwnerElement())
                out += '-';
            else
                out += '?';
        }
        return out;
    }
    std::string order(const TElementList& list) const {
        std::string out;
        for (const TElementPtr& p : list)
            for (int i = 0; i < 4; ++i)
                if (p.get() == e[i]) out += char('a' + i);
        return out;
    }
};
} // namespace

TEST(OwnedList, EveryWayInAndOutKeepsTheOwner) {
    struct Case {
        const char* name;
        std::function<void(Lists&)> act;
        const char* owners; // of a, b, c, d
        const char* sheet;  // the sheet's order afterwards
    } const cases[] = {
        {"as it starts", [](Lists&) {}, "SSS-", "abc"},
        {"push_back", [](Lists& l) { l.sheet.Elements.push_back(l.free.Take(0)); }, "SSSS",
         "abcd"},
        {"insert", [](Lists& l) { l.sheet.Elements.insert(l.sheet.Elements.begin(), l.free.Take(0)); },
         "SSSS", "dabc"},
        {"Insert of a list", [](Lists& l) { l.sheet.Elements.Insert(1, std::move(l.free)); },
         "SSSS", "adbc"},
        {"Take", [](Lists& l) { l.held.push_back(l.sheet.Elements.Take(1)); }, "S-S-", "ac"},
        {"TakeBack", [](Lists& l) { l.held.push_back(l.sheet.Elements.TakeBack()); }, "SS--",
         "ab"},
        {"Replace",
         [](Lists& l) { l.held.push_back(l.sheet.Elements.Replace(0, l.free.Take(0))); }, "-SSS",
         "dbc"},
        {"TakeFrom",
         [](Lists& l) {
             for (TElementPtr& p : l.sheet.Elements.TakeFrom(1)) l.held.push_back(std::move(p));
         },
         "S---", "a"},
        {"TakeAll",
         [](Lists& l) {
             for (TElementPtr& p : l.sheet.Elements.TakeAll()) l.held.push_back(std::move(p));
         },
         "----", ""},
        {"Append into a group",
         [](Lists& l) { l.group->Children.Append(std::move(l.sheet.Elements)); }, "GGG-", ""},
        {"Add to a group", [](Lists& l) { l.group->Add(l.sheet.Elements.Take(2)); }, "SSG-", "ab"},
        {"a group's children taken", [](Lists& l) {
             l.group->Children.Append(std::move(l.sheet.Elements));
             l.elsewhere.emplace(l.group->TakeChildren());
         },
         "----", ""},
        {"moved into a free list",
         [](Lists& l) { l.elsewhere.emplace(std::move(l.sheet.Elements)); }, "----", ""},
        {"a free list moved into a group",
         [](Lists& l) { l.group->Children = std::move(l.free); }, "SSSG", "abc"},
        {"a free list given the sheet", [](Lists& l) { l.free.SetOwner(&l.sheet); }, "SSSS",
         "abc"},
        {"Permute", [](Lists& l) { l.sheet.Elements.Permute({2, 0, 1}); }, "SSS-", "cab"},
        {"Permute with a repeated slot changes nothing",
         [](Lists& l) { l.sheet.Elements.Permute({0, 0, 1}); }, "SSS-", "abc"},
        {"Swap", [](Lists& l) { l.sheet.Elements.Swap(0, 2); }, "SSS-", "cba"},
        {"Reverse", [](Lists& l) { l.sheet.Elements.Reverse(); }, "SSS-", "cba"},
        {"StableSort",
         [](Lists& l) {
             l.sheet.Elements.StableSort([](const TElementPtr& x, const TElementPtr& y) {
                 return x->GetBounds().Left > y->GetBounds().Left;
             });
         },
         "SSS-", "cba"},
        {"StablePartition",
         [](Lists& l) {
             l.sheet.Elements.StablePartition(
                 [&](const TElementPtr& x) { return x.get() == l.e[1]; });
         },
         "SSS-", "bac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists l;
        c.act(l);
        EXPECT_EQ(l.owners(), c.owners);
        EXPECT_EQ(l.order(l.sheet.Elements), c.sheet);
    }
}

// The sheet at the end of the owner chain, through groups at any depth, and nothing once the
// outermost group leaves the sheet.
TEST(OwnedList, NestedElementsReachTheirSheet) {
    TSheet sheet;
    auto outer = std::make_unique<TGroup>();
    TGroup& inner = static_cast<TGroup&>(outer->Add(std::make_unique<TGroup>()));
    TElement& leaf = inner.Add(std::make_unique<TRectangle>(TRRect{0, 0, 5, 5}));
    EXPECT_EQ(leaf.HomeSheet(), nullptr);
    TGroup* o = outer.get();
    sheet.Elements.push_back(std::move(outer));
    EXPECT_EQ(leaf.OwnerElement(), &inner);
    EXPECT_EQ(inner.OwnerElement(), o);
    EXPECT_EQ(leaf.HomeSheet(), &sheet);
    EXPECT_EQ(leaf.OwnerSheet(), nullptr) << "a part names its group, not the sheet";
    TElementPtr back = sheet.Elements.Take(0);
    EXPECT_EQ(leaf.HomeSheet(), nullptr);
}
