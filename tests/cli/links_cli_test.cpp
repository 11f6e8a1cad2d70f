// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli links, and the cross references kavro-cli check reports, on documents written by the
// document writer.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "elements/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TText& Text(TSheet& sheet, const QString& s) {
    auto t = std::make_unique<TText>();
    t->SetSourceText(s);
    TText& ref = *t;
    sheet.Elements.push_back(std::move(t));
    return ref;
}

TComponent& Part(TSheet& sheet, const QString& designator) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>(); // a component without a body is not stored
    line->Points = {{0, 0}, {20, 0}};
    c->Body->Add(std::move(line));
    TText& d = *c->DesignatorLabel;
    d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

// Matches by address, so only this exact element leaves the sheet, never another element that
// merely compares equal.
template <class T> void Remove(TSheet& sheet, T& e) {
    sheet.Elements.EraseIf([&](const TElementPtr& p) { return p.get() == &e; });
}

// Builds one two-sheet document and saves it twice. The first save, sound, has every link and
// parent resolvable. The second save, broken, follows the removal of one link target and one
// parent component, so the same content shows both outcomes.
class LinksCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString broken, sound;

    void SetUp() override {
        TDocument d;
        TSheet& a = d.CreateSheet(false);
        a.SheetName = QStringLiteral("Steuerung");
        TSheet& b = d.CreateSheet(false);
        b.SheetName = QStringLiteral("Antrieb");
        TText& motor = Text(b, QStringLiteral("Motor ein"));
        // Giving the text an id and releasing it as a link target is what lets the link on sheet 1
        // name it through motor.Id.
        motor.SetTextId(NewTextId());
        motor.SetLinkTargetReleased(true);
        TText& gone = Text(b, QStringLiteral("weg"));
        gone.SetTextId(NewTextId());
        gone.SetLinkTargetReleased(true);
        Text(a, QStringLiteral("zum Motor")).SetLinkTarget(motor.Id);
        // An external link has no target text, only a path; the listings show it under the page
        // name "Extern".
        Text(a, QStringLiteral("Handbuch")).ExternalLink = QStringLiteral("/doc/h.pdf");
        TText& lost = Text(a, QStringLiteral("verloren"));
        lost.SetLinkTarget(gone.Id);
        // K1 and K2 are parents on sheet 1; their children K1.1 and K2.1 sit on sheet 2, so the
        // parent check has to look across sheets.
        TComponent& k1 = Part(a, QStringLiteral("K1"));
        k1.IsParent = true;
        TComponent& k2 = Part(a, QStringLiteral("K2"));
        k2.IsParent = true;
        Part(b, QStringLiteral("K1.1")).SetParent(&k1);
        Part(b, QStringLiteral("K2.1")).SetParent(&k2);
        // Makes the first sheet the shown one before either save.
        d.ShowSheet(0);
        sound = dir.filePath("sound.kav8");
        // "verloren" is saved unlinked in sound; the link to gone is set again right after, so
        // only broken carries it.
        lost.SetLinkTarget({});
        ASSERT_TRUE(SaveDocumentFile(d, sound, FileKind::Document));

        lost.SetLinkTarget(gone.Id);
        Remove(b, gone);
        // The id is read before k2 is removed because the check message for K2.1 names it, and the
        // test compares against that number.
        parentId = k2.ComponentId;
        Remove(a, k2);
        broken = dir.filePath("broken.kav8");
        ASSERT_TRUE(SaveDocumentFile(d, broken, FileKind::Document));
    }
    // Stays 0 until SetUp records k2's id.
    qint32 parentId = 0;
};

TEST_F(LinksCli, ListsLinksAsTsvWithAMissingTargetAsQuestionMarks) {
    const ProcessResult r = RunCli({"links", broken});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    EXPECT_EQ(r.Out(), "Page\tLink text\t->\tPage\tLink text\n"
                       "Steuerung\tzum Motor\t->\tAntrieb\tMotor ein\n"
                       "Steuerung\tHandbuch\t->\tExtern\t/doc/h.pdf\n"
                       "Steuerung\tverloren\t->\t???\t???\n");
}

// Sheet numbers in JSON count from 1. For the missing link, kind is "missing" and the target
// fields are left out entirely rather than set to empty values.
TEST_F(LinksCli, ListsLinksAsJson) {
    const ProcessResult r = RunCli({"links", "--format", "json", broken});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QJsonArray links = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(links.size(), 3);
    const QJsonObject internal = links[0].toObject();
    EXPECT_EQ(internal["kind"].toString(), "internal");
    EXPECT_EQ(internal["sheet"].toInt(), 1);
    EXPECT_EQ(internal["text"].toString(), "zum Motor");
    EXPECT_EQ(internal["targetSheet"].toInt(), 2);
    EXPECT_EQ(internal["targetSheetCaption"].toString(), "Antrieb");
    EXPECT_EQ(internal["targetText"].toString(), "Motor ein");
    EXPECT_EQ(links[1].toObject()["kind"].toString(), "external");
    EXPECT_EQ(links[1].toObject()["external"].toString(), "/doc/h.pdf");
    EXPECT_EQ(links[2].toObject()["kind"].toString(), "missing");
    EXPECT_FALSE(links[2].toObject().contains("targetSheet"));
}

// A missing file, an unknown format, --format with no value and a second file each exit with code
// 2 and print a usage hint on stderr.
TEST_F(LinksCli, BadArgumentsAreUsageErrors) {
    for (const QStringList& args :
         {QStringList{"links"}, QStringList{"links", broken, "--format", "csv"},
          QStringList{"links", broken, "--format"}, QStringList{"links", broken, broken}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProcessResult r = RunCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.Err().contains("usage")) << r.Err().toStdString();
    }
}

// Check prints the summary line even for the broken file, then one line per dangling reference,
// and exits 1 if any is found, 0 otherwise.
TEST_F(LinksCli, CheckReportsMissingLinkTargetsAndParents) {
    const ProcessResult good = RunCli({"check", sound});
    EXPECT_EQ(good.code, 0) << good.Out().toStdString();
    EXPECT_EQ(good.Out(), "fine: document, version 80, 2 sheets\n");

    const ProcessResult r = RunCli({"check", broken});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.Out(), QStringLiteral("fine: document, version 80, 2 sheets\n"
                                      "link target missing on sheet 1 (Steuerung): \"verloren\"\n"
                                      "parent missing on sheet 2 (Antrieb): K2.1 names parent %1\n")
                           .arg(parentId));
}

} // namespace
