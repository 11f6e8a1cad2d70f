// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/documentfile.h"
#include "document/placeholders.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/prompt.h"
#include "platform/stream.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Sheets are named S1, S2, ... in creation order and the first is made current, so tests can refer
// to each sheet by index 0 .. sheets - 1.
std::unique_ptr<TDocument> Document(int sheets) {
    auto doc = std::make_unique<TDocument>();
    for (int i = 0; i < sheets; ++i)
        doc->CreateSheet(false).SheetName = QStringLiteral("S%1").arg(i + 1);
    doc->ShowSheet(0);
    return doc;
}

// A component with a one-line body at x .. x + 100 and its two labels.
TComponent& AddComponent(TSheet& sheet, const QString& designator, const QString& value,
                       float x = 0) {
    // The body is a single horizontal stroke from (x, 0) to (x + 100, 0), so the body's centre is
    // at x + 50; ZoneGridPositions relies on this to put a centre exactly where it wants.
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{x, 0}, {x + 100, 0}};
    c->Body->Add(std::move(line));
    // Designator and value are set as source text, so placeholders in them, such as <PARENT_ID> or
    // <PARENT_VALUE>, are resolved when the labels are shown.
    c->DesignatorLabel->SetSourceText(designator);
    c->ValueLabel->SetSourceText(value);
    // The reference is taken before the owning pointer moves into the sheet; the component itself
    // stays where it is on the heap, so the reference stays valid even when the vector grows.
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

// Each call adds a new text to the body and never reuses one, so every placeholder case gets its
// own text and earlier texts stay in the body.
TText& AddBodyText(TComponent& c, const QString& source) {
    auto t = std::make_unique<TText>();
    TText& ref = *t;
    c.Body->Add(std::move(t));
    ref.SetSourceText(source);
    return ref;
}

// Contacts are appended in call order, and <PARENT_CONTACT_n> counts them from 1: in
// ComponentPlaceholders the second AddContact on the coil is <PARENT_CONTACT_2>.
TContactText& AddContact(TComponent& c, const QString& text, const QString& name) {
    auto k = std::make_unique<TContactText>();
    TContactText& ref = *k;
    c.Body->Add(std::move(k));
    ref.SetSourceText(text);
    ref.ContactName = name;
    return ref;
}

// A failed write is recorded as a test failure, but the buffer is still returned, so callers can
// compare two writes byte for byte to check that a read changed nothing.
QByteArray Written(const TDocument& doc) {
    QByteArray out;
    TStreamWriter w(&out);
    EXPECT_TRUE(WriteDocumentData(w, doc, FileKind::Document));
    return out;
}

QString Shown(TText& t) {
    t.RefreshShownText();
    return t.ShownText;
}

// Only top-level elements are looked at, so a component inside a group is not listed; in the first
// test sheet 2 holds K1.1, R1, a group and K1.2, and this returns three components.
std::vector<TComponent*> ComponentsOf(const TSheet& sheet) {
    std::vector<TComponent*> out;
    for (const TElementPtr& e : sheet.Elements)
        if (e->TypeCode == etComponent) out.push_back(static_cast<TComponent*>(e.get()));
    return out;
}

// Every test runs with scripted prompt answers; scope is declared after prompts, so it is built
// after them and destroyed before them.
class Components : public ::testing::Test {
protected:
    TScriptedPrompt prompts;
    TScopedPrompts scope{prompts};
};
} // namespace

TEST_F(Components, ChildrenAreLinkedToTheirParentWhenADocumentIsRead) {
    auto doc = Document(2);
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K1"), QStringLiteral("24V"));
    // The children below refer to the coil only through ParentId 100 and nothing links them in
    // memory, so every link found after reading comes from the reader.
    coil.IsParent = true;
    coil.ComponentId = 100;
    TComponent& first = AddComponent(doc->Sheet(1), QStringLiteral("K1.1"), {});
    AddContact(first, QStringLiteral("Motor"), QStringLiteral("13"));
    first.ParentId = 100;
    AddComponent(doc->Sheet(1), QStringLiteral("R1"), QStringLiteral("1k"));
    // The third child sits inside a group: the group's reader registers it too.
    auto group = std::make_unique<TGroup>();
    auto inGroup = std::make_unique<TComponent>();
    inGroup->ParentId = 100;
    inGroup->DesignatorLabel->SetSourceText(QStringLiteral("K1.3"));
    auto stroke = std::make_unique<TPolyLine>();
    stroke->Points = {{0, 50}, {10, 50}};
    inGroup->Body->Add(std::move(stroke));
    group->Add(std::move(inGroup));
    doc->Sheet(1).Elements.push_back(std::move(group));
    TComponent& second = AddComponent(doc->Sheet(1), QStringLiteral("K1.2"), {});
    second.ParentId = 100;

    TDocument back;
    ASSERT_EQ(ReadDocumentData(back, Written(*doc), FileKind::Document).Outcome, TLoadOutcome::Ok);
    ASSERT_EQ(back.SheetCount(), 2);
    TComponent* p = ComponentsOf(back.Sheet(0)).at(0);
    const std::vector<TComponent*> on2 = ComponentsOf(back.Sheet(1));
    ASSERT_EQ(on2.size(), 3u);
    // Elements[2] is the group: the sheet holds K1.1, R1, the group and K1.2 in that order.
    auto* grouped =
        static_cast<TComponent*>(&static_cast<TGroup&>(*back.Sheet(1).Elements[2]).Child(0));
    EXPECT_EQ(p->ComponentId, 100);
    EXPECT_EQ(on2[0]->Parent, p);
    EXPECT_EQ(on2[1]->Parent, nullptr);
    EXPECT_EQ(on2[2]->Parent, p);
    EXPECT_EQ(grouped->Parent, p);
    ASSERT_EQ(p->Children.size(), 3u);
    // Document order puts the grouped K1.3 between K1.1 and K1.2, because the group stands before
    // K1.2 on the sheet.
    EXPECT_EQ(p->Children[0], on2[0]) << "children in document order";
    EXPECT_EQ(p->Children[1], grouped);
    EXPECT_EQ(p->Children[2], on2[2]);
    EXPECT_EQ(on2[0]->Contacts().at(0)->ParentComponent(), p);
    // The read leaves the component register empty, so a later read starts without entries from
    // this document.
    EXPECT_TRUE(ComponentRegister().empty());
    EXPECT_EQ(Written(back), Written(*doc)) << "reading and writing again changes nothing";
}

TEST_F(Components, ASecondCopyOfASheetGetsIdentitiesOfItsOwn) {
    QTemporaryDir dir;
    auto doc = Document(1);
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K1"), {});
    coil.ComponentId = 500;
    coil.IsParent = true;
    TComponent& contact = AddComponent(doc->Sheet(0), QStringLiteral("K1.1"), {}, 200);
    // SetParent links the contact to the coil in memory; after loading, the link has to be rebuilt
    // from the stored ids.
    contact.SetParent(&coil);
    const QString file = dir.filePath(QStringLiteral("relay.blt"));
    ASSERT_TRUE(SaveDocumentFile(*doc, file, FileKind::SheetFile));

    TDocument target;
    // The target already has one sheet, so the two loaded copies land on Sheet(1) and Sheet(2) and
    // the count becomes 3.
    target.CreateSheet(false);
    ASSERT_TRUE(LoadDocumentFile(target, file, FileKind::SheetFile));
    ASSERT_TRUE(LoadDocumentFile(target, file, FileKind::SheetFile));
    ASSERT_EQ(target.SheetCount(), 3);
    const std::vector<TComponent*> a = ComponentsOf(target.Sheet(1));
    const std::vector<TComponent*> b = ComponentsOf(target.Sheet(2));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0]->ComponentId, 500) << "the first copy keeps its identity";
    // Id 500 is already taken by the first copy when the second is read, so the second coil gets
    // another id of at least 1 and its child's ParentId is changed to match.
    EXPECT_NE(b[0]->ComponentId, 500) << "the second gets a new one";
    EXPECT_GE(b[0]->ComponentId, 1);
    EXPECT_EQ(b[1]->ParentId, b[0]->ComponentId) << "its child follows";
    EXPECT_EQ(a[1]->Parent, a[0]);
    EXPECT_EQ(b[1]->Parent, b[0]);
    EXPECT_EQ(a[0]->Children, std::vector<TComponent*>{a[1]});
    EXPECT_EQ(b[0]->Children, std::vector<TComponent*>{b[1]});
}

TEST_F(Components, ComponentPlaceholders) {
    auto doc = Document(5);
    TSheet& s2 = doc->Sheet(1);
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K1"), QStringLiteral("24V"));
    coil.IsParent = true;
    // ExtraText slots map to <Z1>..<Z4>: here Z1 is Finder, Z2 and Z3 are empty and Z4 is Lager 4,
    // as the parent cases expect.
    coil.ExtraText = {QStringLiteral("Finder"), {}, {}, QStringLiteral("Lager 4")};
    AddContact(coil, QStringLiteral("A1-A2"), QStringLiteral("A1"));
    AddContact(coil, QStringLiteral("11-14"), QStringLiteral("11"));
    TComponent& child = AddComponent(s2, QStringLiteral("K1.1"), QStringLiteral("<PARENT_VALUE>"));
    child.ExtraText[1] = QStringLiteral("zwei");
    child.SetParent(&coil);
    TComponent& lone = AddComponent(s2, QStringLiteral("R1"), QStringLiteral("4k7"), 400);
    // A text placed straight on sheet 2 and not in any body, so no component's names apply to it.
    TText& outside = [&]() -> TText& {
        auto t = std::make_unique<TText>();
        TText& ref = *t;
        s2.Elements.push_back(std::move(t));
        return ref;
    }();

    struct Case {
        const char* name;
        TComponent* component; // none: a text outside every component
        const char* source;
        const char* expected;
    } cases[] = {
        {"own designator and value", &lone, "<BEZ> = <WERT>", "R1 = 4k7"},
        {"the other spellings", &lone, "<id>|<value>|<valeur>", "R1|4k7|4k7"},
        {"stray angle brackets around names", &lone, "1 < 2 <Bez> <<wert>>", "1 < 2 R1 <4k7>"},
        {"parent names in any case after a bracket", &child, "<<parent_id>|<Childno>", "<K1|1"},
        {"extra texts", &child, "<Z1>/<Z2>/<Z4>", "/zwei/"},
        {"parent designator, value and extra texts", &child,
         "<PARENT_ID> <PARENT_VALUE> <PARENT_Z1> <PARENT_Z4>", "K1 24V Finder Lager 4"},
        {"parent sheet", &child, "<PARENT_PAGENO>", "1"},
        {"parent contacts", &child, "<PARENT_CONTACT_2>, <PARENT_CONTACT_1>", "11-14, A1-A2"},
        {"contact numbers outside the list stay", &child, "<PARENT_CONTACT_3> <PARENT_CONTACT_0>",
         "<PARENT_CONTACT_3> <PARENT_CONTACT_0>"},
        {"position among the parent's children", &child, "<CHILDNO><CHILDCHAR>", "1a"},
        {"without a parent the parent placeholders stay", &lone, "<PARENT_ID> <CHILDNO>",
         "<PARENT_ID> <CHILDNO>"},
        {"children's sheets", &coil, "<CHILD_PAGENO>", "2"},
        {"no children: empty", &lone, "[<CHILD_PAGENO>]", "[]"},
        {"outside a component nothing is replaced", nullptr, "<BEZ> <Z1>", "<BEZ> <Z1>"},
    };
    // Each case with a component adds a fresh body text to it; the one outside text is reused, and
    // only its source changes between cases.
    for (const Case& c : cases) {
        TText& t = c.component ? AddBodyText(*c.component, QString::fromUtf8(c.source)) : outside;
        t.SetSourceText(QString::fromUtf8(c.source));
        // For example, <<wert>> on R1: the inner <wert> becomes 4k7 and the outer brackets stay,
        // giving <4k7>; <PARENT_CONTACT_3> stays as written because the coil has only two
        // contacts.
        EXPECT_EQ(Shown(t), QString::fromUtf8(c.expected)) << c.name;
    }
    // A label showing its parent's value.
    EXPECT_EQ(Shown(*child.ValueLabel), QStringLiteral("24V"));
}

TEST_F(Components, ZoneGridPositions) {
    auto doc = Document(1);
    TSheet& sheet = doc->Sheet(0);
    struct Case {
        const char* name;
        float x, y; // the body's centre
        int firstColumn, firstRow, columns;
        const char* expected;
    } cases[] = {
        {"centred at x 450: column 2, B", 450, 300, 1, 1, 10, "2 B 1 A"},
        {"counted from 0: column 1 still reads B", 450, 300, 0, 1, 10, "1 B 1 A"},
        {"left of the grid: numbers outside it", 50, 300, 1, 1, 10, "0 <COLCHAR> 1 A"},
        {"left of a grid counted from 5: no letter", 50, 300, 5, 1, 10, "4 <COLCHAR> 1 A"},
        {"right of the grid: not clamped", 3000, 300, 1, 1, 10, "11 K 1 A"},
        {"rows counted from 0, columns from 1", 450, 700, 1, 0, 10, "2 B 2 C"},
        {"a grid without columns is one zone", 2000, 300, 1, 1, 0, "1 A 1 A"},
        {"last three-letter column", 150, 300, 18278, 1, 10, "18278 ZZZ 1 A"},
        {"beyond ZZZ: no letter", 150, 300, 18279, 1, 10, "18279 <COLCHAR> 1 A"},
        {"numbers below 1: no letter", 150, 300, -3, 1, 10, "-3 <COLCHAR> 1 A"},
    };
    // Components from earlier cases stay on the sheet, but each label reads the position of its
    // own component.
    for (const Case& c : cases) {
        // Each case starts from a fresh default grid, so settings from the previous case do not
        // carry over; with 10 columns across 2800, each column is 280 wide.
        sheet.ZoneGrid = TZoneGrid(); // origin (100, 100), 2800 x 1900, 8 rows
        sheet.ZoneGrid.FirstColumn = c.firstColumn;
        sheet.ZoneGrid.FirstRow = c.firstRow;
        sheet.ZoneGrid.Columns = c.columns;
        // The body runs from c.x - 50 to c.x + 50, so its centre is c.x. Centre 450 lies 350 right
        // of the origin, in the second 280-wide column; centre 3000 lies in the eleventh column,
        // beyond the ten, and reads 11 K.
        TComponent& comp = AddComponent(sheet, QStringLiteral("X"), {}, c.x - 50);
        // With 8 rows over 1900, each row is 237.5 high: y 300 falls in the first row, and y 700,
        // which is 600 below the origin, in the third, which reads 2 C when rows count from 0.
        comp.Body->MoveBy({0, c.y});
        // A label: a text in the body would move the body's centre.
        TText& t = *comp.ValueLabel;
        t.SetSourceText(QStringLiteral("<COLNUM> <COLCHAR> <ROWNUM> <ROWCHAR>"));
        EXPECT_EQ(Shown(t), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(Components, ChildLettersAndChildSheets) {
    auto doc = Document(5);
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K1"), {});
    coil.IsParent = true;
    std::vector<TComponent*> children;
    // There are 27 children, one more than the letters of the alphabet; the last child's letter
    // reads Aa, while the first child reads a in the placeholder test.
    for (int i = 0; i < 27; ++i) {
        TComponent& c = AddComponent(doc->Sheet(0), QStringLiteral("K1.%1").arg(i + 1), {});
        c.SetParent(&coil);
        children.push_back(&c);
    }
    TText& letter = AddBodyText(*children[26], QStringLiteral("<CHILDNO>:<CHILDCHAR>"));
    EXPECT_EQ(Shown(letter), QStringLiteral("27:Aa"));

    auto doc2 = Document(5);
    TComponent& p = AddComponent(doc2->Sheet(0), QStringLiteral("K2"), {});
    // Children on sheet indices 4, 1 and 4 are on pages 5, 2 and 5; the list is sorted and gives
    // each page once, hence 2, 5.
    for (int sheet : {4, 1, 4}) {
        TComponent& c = AddComponent(doc2->Sheet(sheet), QStringLiteral("K2.x"), {});
        c.SetParent(&p);
    }
    TText& pages = AddBodyText(p, QStringLiteral("<CHILD_PAGENO>"));
    EXPECT_EQ(Shown(pages), QStringLiteral("2, 5"));
}

TEST_F(Components, ParentLabelChangesReachTheChildren) {
    auto doc = Document(1);
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K"), {});
    coil.IsParent = true;
    coil.AutoNum = true;
    // With AutoNum and Designator K, setting the number makes the coil's shown designator K3, then
    // K4.
    coil.Designator = QStringLiteral("K");
    TComponent& child = AddComponent(doc->Sheet(0), QStringLiteral("<PARENT_ID>.1"), {});
    child.SetParent(&coil);
    // The test never refreshes the child, yet its designator follows each change of the coil's
    // number, from K3.1 to K4.1.
    coil.SetDesignatorNumber(3);
    EXPECT_EQ(child.ShownDesignator(), QStringLiteral("K3.1"));
    coil.SetDesignatorNumber(4);
    EXPECT_EQ(child.ShownDesignator(), QStringLiteral("K4.1"));
}

TEST_F(Components, LabelsOfAChainReadChildFirstShowTheirParents) {
    // Grandchild, child and parent stand in reverse order: each label is refreshed only after
    // the one it shows.
    auto doc = Document(1);
    // The sheet holds grandchild, child and coil in that order, so anything going through the
    // sheet meets each label before the one it shows.
    TComponent& grandchild = AddComponent(doc->Sheet(0), QStringLiteral("<PARENT_ID>/a"), {});
    TComponent& child = AddComponent(doc->Sheet(0), QStringLiteral("<PARENT_ID>.1"), {});
    TComponent& coil = AddComponent(doc->Sheet(0), QStringLiteral("K1"), {});
    coil.IsParent = true;
    coil.ComponentId = 100;
    child.IsParent = true;
    child.ComponentId = 200;
    grandchild.ComponentId = 300;
    child.SetParent(&coil);
    grandchild.SetParent(&child);
    child.RefreshLabels();
    grandchild.RefreshLabels();
    ASSERT_EQ(grandchild.ShownDesignator(), QStringLiteral("K1.1/a"));

    TDocument back;
    ASSERT_EQ(ReadDocumentData(back, Written(*doc), FileKind::Document).Outcome, TLoadOutcome::Ok);
    const std::vector<TComponent*> read = ComponentsOf(back.Sheet(0));
    ASSERT_EQ(read.size(), 3u);
    // read follows sheet order, so read[0] is the grandchild and read[2] the coil; both links must
    // be resolved even though each child comes before its parent.
    EXPECT_EQ(read[0]->Parent, read[1]);
    EXPECT_EQ(read[1]->Parent, read[2]);
    EXPECT_EQ(read[1]->ShownDesignator(), QStringLiteral("K1.1"));
    EXPECT_EQ(read[0]->ShownDesignator(), QStringLiteral("K1.1/a"));
    EXPECT_EQ(Written(back), Written(*doc));
}

TEST_F(Components, ABrokenPictureMakesTheDocumentDamaged) {
    auto doc = Document(1);
    QImage image(8, 8, QImage::Format_RGB888);
    image.fill(Qt::blue);
    auto pic = std::make_unique<TPixelBitmap>();
    ASSERT_TRUE(pic->SetImage(image));
    const QByteArray bmp = pic->StoredBmp();
    doc->Sheet(0).Elements.push_back(std::move(pic));
    const QByteArray good = Written(*doc);
    // The picture's zlib stream sits behind its corners; spoil a byte inside it.
    const QByteArray stream = CompressBitmapData(bmp, true);
    // Compressing the stored BMP again gives the same bytes the writer stored, so indexOf finds
    // where the picture's stream starts.
    const qsizetype at = good.indexOf(stream);
    ASSERT_GT(at, 0);
    struct Case {
        const char* name;
        qsizetype offset;
        char flip; // the bits changed
    } cases[] = {
        {"zlib header", at, 0x11},
        {"deflate data", at + stream.size() / 2, char(0xFF)},
        {"adler checksum", at + stream.size() - 1, 0x5A},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        // The mask is XORed in, and any non-zero mask changes the byte; the cases hit the stream's
        // first byte, its middle and its last byte.
        bad[c.offset] = char(bad[c.offset] ^ c.flip);
        TDocument back;
        const TLoadReport r = ReadDocumentData(back, bad, FileKind::Document);
        // The unchanged bytes below still read as Ok, so each Damaged result comes from the one
        // flipped byte.
        EXPECT_EQ(r.Outcome, TLoadOutcome::Damaged) << c.name;
    }
    TDocument back;
    EXPECT_EQ(ReadDocumentData(back, good, FileKind::Document).Outcome, TLoadOutcome::Ok);
}
