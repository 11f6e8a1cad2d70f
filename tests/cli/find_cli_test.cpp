// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli find and replace on a document written by the program itself.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, which is removed with the fixture, and Path resolves
// names inside it. The static helpers build elements directly into a sheet; the documents are then
// read back by the separately run kavro-cli.
class CliFind : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The reference is taken before the unique_ptr moves into sheet.Elements. Moving the pointer
    // keeps the object where it is, so the returned reference stays valid even if the vector
    // reallocates. The body is one horizontal polyline 100 units long, and both labels get the
    // given source text.
    static TComponent& AddComponent(TSheet& sheet, const QString& designator, const QString& value) {
        auto c = std::make_unique<TComponent>();
        auto line = std::make_unique<TPolyLine>();
        line->Points = {{0, 0}, {100, 0}};
        c->Body->Add(std::move(line));
        c->DesignatorLabel->SetSourceText(designator);
        c->ValueLabel->SetSourceText(value);
        TComponent& ref = *c;
        sheet.Elements.push_back(std::move(c));
        return ref;
    }
    // The labels stay empty and the designator comes from the prefix plus the number, so AutoNum
    // is set before SetDesignatorNumber. The value label is empty; find later prints it as "---",
    // for example "R12 / ---".
    static void AddNumbered(TSheet& sheet, const QString& prefix, int n) {
        TComponent& c = AddComponent(sheet, {}, {});
        c.AutoNum = true;
        c.Designator = prefix;
        c.SetDesignatorNumber(n);
    }
    static void AddText(TSheet& sheet, const QString& source) {
        auto t = std::make_unique<TText>();
        TText& ref = *t;
        sheet.Elements.push_back(std::move(t));
        ref.SetSourceText(source);
    }

    // Sheet "Plan": R1 10k, R10 10k, R11 4k7, auto-numbered R12 and C7, and page texts;
    // sheet "Klemmen": R1 with 1k.
    QString MakeDocument() const {
        // New() provides sheet 0, which find reports as sheet 1; CreateSheet adds the sheet
        // reported as 2.
        TDocument doc;
        doc.New();
        TSheet& plan = doc.Sheet(0);
        plan.SheetName = "Plan";
        AddComponent(plan, "R1", "10k");
        AddComponent(plan, "R10", "10k");
        AddComponent(plan, "R11", "4k7");
        AddNumbered(plan, "R", 12);
        AddNumbered(plan, "C", 7);
        AddText(plan, "page <PAGENO> of <PAGECOUNT>");
        AddText(plan, "Seite <PAGENO>");
        TSheet& second = doc.CreateSheet(false);
        second.SheetName = "Klemmen";
        AddComponent(second, "R1", "1k");
        AddText(second, "last page");
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(SaveDocumentFile(doc, Path("plan.kav8"), FileKind::Document));
        return Path("plan.kav8");
    }
};

TEST_F(CliFind, ListsOneHitPerLine) {
    const QString file = MakeDocument();
    // Each case gives the arguments that follow "find FILE", the exit code expected, and the exact
    // standard output.
    struct Case {
        const char* name;
        QStringList args;
        int code;
        QString out;
    };
    // Hits print as sheet number, sheet name, kind, and "designator / value", in element order.
    // Designators match as substrings, so "R1" also finds R10, R11 and R12 but not C7. Plain
    // --text searches the shown text, where <PAGENO> reads 1; --typed searches the source instead,
    // and --case makes "Page" miss "page". Exit code 1 means nothing found. Code 2 covers no
    // criterion, text mixed with value, and sheet 3 of two.
    const Case cases[] = {
        {"designator substring",
         {"--designator", "R1"},
         0,
         "1\tPlan\tcomponent\tR1 / 10k\n1\tPlan\tcomponent\tR10 / 10k\n"
         "1\tPlan\tcomponent\tR11 / 4k7\n1\tPlan\tcomponent\tR12 / ---\n"
         "2\tKlemmen\tcomponent\tR1 / 1k\n"},
        {"designator and value",
         {"--designator", "R1", "--value", "10k"},
         0,
         "1\tPlan\tcomponent\tR1 / 10k\n1\tPlan\tcomponent\tR10 / 10k\n"},
        {"one sheet",
         {"--designator", "R1", "--sheet", "2"},
         0,
         "2\tKlemmen\tcomponent\tR1 / 1k\n"},
        {"shown text", {"--text", "Seite 1"}, 0, "1\tPlan\ttext\tSeite 1\n"},
        {"typed text", {"--text", "Seite 1", "--typed"}, 1, ""},
        {"case", {"--text", "Page", "--case"}, 1, ""},
        {"nothing to find", {}, 2, ""},
        {"mixed kinds", {"--text", "a", "--value", "b"}, 2, ""},
        {"no such sheet", {"--text", "a", "--sheet", "3"}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunCli(QStringList{"find", file} + c.args);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.Err().toStdString();
        EXPECT_EQ(r.Out().toStdString(), c.out.toStdString()) << c.name;
    }

    // With --json the output is one array of hit objects.
    const ProcessResult json = RunCli({"find", file, "--text", "1", "--json"});
    const QJsonArray hits = QJsonDocument::fromJson(json.out).array();
    // Only texts are searched, so the components are not hits. Of the texts, "page 1 of 2" and
    // "Seite 1" show a 1, while "last page" on sheet 2 does not.
    ASSERT_EQ(hits.size(), 2);
    // "page 1 of 2" holds its 1 only inside a placeholder: found, but nothing to replace.
    EXPECT_EQ(hits[0].toObject().value("text").toString(), "page 1 of 2");
    EXPECT_FALSE(hits[0].toObject().value("replaceable").toBool());
    EXPECT_EQ(hits[1].toObject().value("kind").toString(), "text");
}

// Every case replaces into the same OUT file starting from the unchanged original, so the cases do
// not build on one another. Each result is checked by running find on OUT.
TEST_F(CliFind, ReplacesTypedTextsAndReportsChangedElements) {
    const QString file = MakeDocument();
    const QString out = Path("out.kav8");
    struct Case {
        const char* name;
        QStringList args;
        QString report;
        QStringList findAfter; // find arguments on OUT
        QString found;
    };
    // "page" also occurs, ignoring case, inside <PAGENO>, yet only the typed words change. The
    // count of 2 is "page <PAGENO> of <PAGECOUNT>" and "last page". The prefix case renames R1,
    // R10, R11 and R12 (4 texts); R12 takes the next free C number after C7, which is C8. Because
    // of --sheet 1, R1 on "Klemmen" keeps its name and is absent from the C search.
    const Case cases[] = {
        {"placeholders kept",
         {"--text", "page", "--with", "Seite"},
         "2 Texts replaced\n",
         {"--text", "<PAGE", "--typed"},
         "1\tPlan\ttext\tSeite <PAGENO> of <PAGECOUNT>\n1\tPlan\ttext\tSeite <PAGENO>\n"},
        {"only inside a placeholder",
         {"--text", "1", "--with", "9", "--sheet", "1"},
         "0 Texts replaced\n",
         {"--text", "9"},
         ""},
        // R12 numbers on after C7; the designators typed by hand just change.
        {"prefix numbered on",
         {"--designator", "R", "--with", "C", "--sheet", "1"},
         "4 Texts replaced\n",
         {"--designator", "C"},
         "1\tPlan\tcomponent\tC1 / 10k\n1\tPlan\tcomponent\tC10 / 10k\n"
         "1\tPlan\tcomponent\tC11 / 4k7\n1\tPlan\tcomponent\tC8 / ---\n"
         "1\tPlan\tcomponent\tC7 / ---\n"},
        {"value",
         {"--value", "10k", "--with", "22k"},
         "2 Texts replaced\n",
         {"--value", "22k"},
         "1\tPlan\tcomponent\tR1 / 22k\n1\tPlan\tcomponent\tR10 / 22k\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunCli(QStringList{"replace", file, "-o", out} + c.args);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.Err().toStdString();
        EXPECT_EQ(r.Out().toStdString(), c.report.toStdString()) << c.name;
        const ProcessResult after = RunCli(QStringList{"find", out} + c.findAfter);
        EXPECT_EQ(after.Out().toStdString(), c.found.toStdString()) << c.name;
    }
    // Each of these must exit with 2: no --with, no -o, text mixed with value, or an empty search
    // text.
    for (const QStringList& bad :
         {QStringList{"replace", file, "-o", out, "--text", "a"},
          QStringList{"replace", file, "--text", "a", "--with", "b"},
          QStringList{"replace", file, "-o", out, "--text", "a", "--value", "b", "--with", "c"},
          QStringList{"replace", file, "-o", out, "--text", "", "--with", "c"}})
        EXPECT_EQ(RunCli(bad).code, 2) << bad.join(' ').toStdString();
}

} // namespace
