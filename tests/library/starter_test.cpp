// SPDX-License-Identifier: GPL-3.0-or-later
// The starter library made from its description: enough pages and symbols, names in three
// languages, connections on the 2.5 mm grid, relays with their contacts as children, and the
// installation into a library root that holds no page yet.
#include "libfixture.h"

#include "elements/bezier.h"
#include "library/library.h"
#include "library/libtext.h"
#include "library/starter.h"
#include "platform/prompt.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Coordinates are in tenths of a millimetre, so one grid step is 25 units. The value is divided by
// the step and compared with the nearest whole number, with a tolerance of 1e-4 of a step. For
// example, 50 gives 2.0 and is on the grid, while 37.5 gives 1.5 and is not.
bool onGrid(float v) {
    const double g = 25; // 2.5 mm
    return std::fabs(v / g - std::nearbyint(v / g)) < 1e-4;
}

TEST(StarterLibrary, PagesSymbolsAndConnections) {
    QTemporaryDir dir;
    QString reason;
    // Builds the library from the shipped description into the temporary folder; on failure,
    // reason carries the message and it is printed with the assertion.
    ASSERT_TRUE(BuildStarterLibrary(StarterSource(), dir.path(), &reason)) << reason.toStdString();
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    TSheet page;
    TLibrary lib(page);
    // The root gets a trailing slash, the same form the install test uses for its root.
    lib.Root = dir.path() + u'/';
    lib.Rescan();
    const std::vector<QString> pages = LevelPageFiles(lib.Tree, QString());
    EXPECT_GE(pages.size(), 8u);
    // The menu reads every name without loading the page, and keeps the numbered order.
    QStringList captions;
    for (const TLibEntry& e : lib.Tree.Entries) {
        // Every menu entry must report a count of zero or more.
        EXPECT_GE(e.Count, 0) << e.Caption.toStdString();
        captions << e.Caption;
    }
    QStringList sorted = captions;
    sorted.sort();
    // The entries as read must already be in sorted caption order, so the numbered file order and
    // the caption order agree.
    EXPECT_EQ(captions, sorted);
    int entries = 0, parents = 0;
    QStringList prefixes;
    for (const QString& path : pages) {
        SCOPED_TRACE(path.toStdString());
        lib.LoadPage(path);
        ASSERT_EQ(lib.CurrentFile, path);
        // Two '\r' separators split the name into three language parts, and LangPart picks part l;
        // none may be empty.
        EXPECT_EQ(page.SheetName.count(u'\r'), 2);
        for (int l = 0; l < 3; ++l)
            EXPECT_FALSE(LangPart(page.SheetName, l).isEmpty());
        for (const TElementPtr& e : page.Elements) {
            ASSERT_EQ(e->TypeCode, etComponent);
            const auto& c = static_cast<const TComponent&>(*e);
            // Part 1 of the caption names the symbol in the failure messages.
            const std::string name = LangPart(c.LibraryCaption, 1).toStdString();
            EXPECT_EQ(c.LibraryCaption.count(u'\r'), 2) << name;
            int ends = 0;
            for (const TElementPtr& part : c.Body->Children) {
                if (part->TypeCode != etPolyLine) continue;
                const auto& line = static_cast<const TPolyLine&>(*part);
                // Only the first and last point of each polyline are checked, because those are
                // the ends that take connections.
                for (const TRPoint& p : {line.Points.front(), line.Points.back()}) {
                    ++ends;
                    EXPECT_TRUE(onGrid(p.X) && onGrid(p.Y)) << name << " at " << p.X << "," << p.Y;
                }
                EXPECT_EQ(line.LineWidth, 3) << name;
            }
            // Only symbols marked FixedSymbol may have no connection ends.
            if (!c.FixedSymbol) EXPECT_GT(ends, 0) << name << " has no connection";
            // Child components, such as the contacts of a relay, carry the designator
            // "<PARENT_ID>". They are left out of the entry, parent and prefix counts.
            if (c.Parent) {
                EXPECT_EQ(c.Designator, "<PARENT_ID>") << name;
                continue;
            }
            ++entries;
            if (!c.Children.empty()) ++parents;
            // Auto-numbered designators are collected so that each prefix in the list below can be
            // required.
            if (c.AutoNum) prefixes << c.Designator;
        }
    }
    EXPECT_GE(entries, 80);
    EXPECT_GE(parents, 4); // relays, contactor and timers with their contacts
    for (const char* p : {"-F", "-K", "-Q", "-S", "-M", "-T", "-P", "-R", "-C", "-X", "-B"})
        EXPECT_TRUE(prefixes.contains(QString::fromLatin1(p))) << p;
}

TEST(StarterLibrary, InstalledOnlyIntoARootWithoutPages) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/BIBO/";
    // The BIBO folder does not exist yet; installing into it succeeds and writes the pages.
    EXPECT_TRUE(InstallStarterLibrary(root));
    EXPECT_GE(ListPageFiles(root).size(), 8);
    const QByteArray before = FileBytes(root + "LIB1.LIB");
    EXPECT_FALSE(InstallStarterLibrary(root)); // pages present: nothing is touched
    EXPECT_EQ(FileBytes(root + "LIB1.LIB"), before);

    QTemporaryDir own;
    // A single page in a subfolder already counts as a library, so the install is refused and that
    // page stays the only one.
    WritePage(own.path() + "/mine/LIB1.LIB", "Mine");
    EXPECT_FALSE(InstallStarterLibrary(own.path()));
    EXPECT_EQ(ListPageFiles(own.path()).size(), 1);
}

TEST(StarterLibrary, FaultyDescriptionNamesItsLine) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* source;
        const char* reason;
    } cases[] = {
        {"unknown command", "page A.LIB a|b|c\nsymbol -R R\nzigzag 0,0\n", "line 3"},
        {"drawing outside a symbol", "page A.LIB a\nwire 0,0 0,5\n", "line 2"},
        {"bad point", "page A.LIB a\nsymbol -R R\nwire 0,0 0;5\n", "line 3"},
        {"child without a symbol", "page A.LIB a\nchild c\n", "line 2"},
        {"empty symbol", "page A.LIB a\nsymbol -R R\n", "without drawing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(BuildStarterLibrary(QString::fromUtf8(c.source), dir.path(), &reason));
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
    }
}

} // namespace
