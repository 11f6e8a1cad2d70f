// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/svgwriter.h"
#include "elements/component.h"
#include "elements/elementdump.h"
#include "elements/junctiondot.h"
#include "elements/text.h"
#include "platform/cp1252.h"
#include "shape_test_util.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

namespace {
// Gives the new line the style ResetStyle sets, then takes the points in the order listed, so the
// first point listed is the line's first vertex.
std::unique_ptr<TPolyLine> Line(std::initializer_list<TRPoint> pts) {
    auto p = std::make_unique<TPolyLine>();
    p->ResetStyle();
    p->Points = pts;
    return p;
}

// Sets the shown text before the contact name; the ContactText tests show that the name only
// replaces the shown text while ShowNames is on and the element is drawn.
std::unique_ptr<TContactText> Contact(const QString& text, const QString& name) {
    auto k = std::make_unique<TContactText>();
    k->SetSourceText(text);
    k->ContactName = name;
    return k;
}

// A resistor-like symbol: a box of lines from (0, 0) to (100, 40) with labels above it.
std::unique_ptr<TComponent> Resistor(const QString& designator = QStringLiteral("R1"),
                                   const QString& value = QStringLiteral("4k7")) {
    // The first line starts at (0, 20) and ends back at (20, 20), the second runs from (80, 20) to
    // (100, 20); so the body spans x 0 to 100 and y 0 to 40, its open line ends are (0, 20), (20,
    // 20), (80, 20) and (100, 20), and the designator sits above the body at y -60 while the value
    // sits below it at y 50.
    auto c = std::make_unique<TComponent>();
    c->Body->Add(Line({{0, 20}, {20, 20}, {20, 0}, {80, 0}, {80, 40}, {20, 40}, {20, 20}}));
    c->Body->Add(Line({{80, 20}, {100, 20}}));
    c->DesignatorLabel->SetSourceText(designator);
    c->DesignatorLabel->PlaceAt({20, -60});
    c->ValueLabel->SetSourceText(value);
    c->ValueLabel->PlaceAt({20, 50});
    return c;
}

// Writes the length twice, first as a 32-bit count and then as one byte, followed by the Latin-1
// bytes; the byte copy wraps modulo 256, so both counts only agree for strings under 256 bytes,
// and characters outside Latin-1 do not survive toLatin1.
void CountedShort(TStreamWriter& w, const QString& s) {
    const QByteArray b = s.toLatin1();
    w.WriteI32(qint32(b.size()));
    w.WriteU8(quint8(b.size()));
    w.WriteBytes(b);
}

// A text record as versions 62 to 79 stored it.
void OldText(TStreamWriter& w, int version, const QString& text, bool designator) {
    // Field order: shape header, four corners of a 40 by 24 box, text, font name, then fixed
    // fields; from version 70 one field widens from a byte to a 32-bit value and one more empty
    // counted string follows the link fields, and designator labels end with a second copy of
    // their text.
    WriteShapeHeader(w);
    for (TRPoint p : {TRPoint{0, 0}, TRPoint{40, 0}, TRPoint{40, 24}, TRPoint{0, 24}})
        WritePoint(w, p.X, p.Y);
    CountedShort(w, text);
    CountedShort(w, QStringLiteral("Arial"));
    w.WriteU8(0);
    w.WriteI32(0);
    w.WriteI32(24);
    if (version >= 70)
        w.WriteI32(0);
    else
        w.WriteU8(0);
    w.WriteBool(false);  // released link target
    CountedShort(w, {}); // link target by text
    if (version >= 70) CountedShort(w, {});
    if (designator) CountedShort(w, text);
}

// A component record as versions 62 to 79 stored it.
QByteArray OldComponent(int version, qint32 id, qint32 parent) {
    // The layout depends on the version: from 60 on, the body's line carries two bytes and an int
    // more, and only from 70 on does a flag followed by the identity and the parent identity end
    // the record. The tests read back "K" as Designator, "Relais" as LibraryCaption, (2.5, -1) as
    // AnchorOffset and "Finder 40.52" as the first ExtraText, so the order of these writes must
    // match the reader's.
    return Bytes([&](TStreamWriter& w) {
        w.WriteI32(0); // body: one line
        w.WriteU8(etPolyLine);
        WriteShapeHeader(w);
        w.WriteI32(1);
        WritePoint(w, 0, 0);
        WritePoint(w, 30, 0);
        w.WriteI32(255);
        w.WriteBool(false);
        if (version >= 60) {
            w.WriteU8(0);
            w.WriteU8(0);
            w.WriteI32(2);
        }
        OldText(w, version, QStringLiteral("K1"), true);
        OldText(w, version, QStringLiteral("24V"), false);
        w.WriteBool(false);
        w.WriteBool(true);
        w.WriteBool(true);
        w.WriteBool(true);
        CountedShort(w, QStringLiteral("Relais"));
        CountedShort(w, QStringLiteral("K"));
        w.WriteI32(1);
        w.WriteF32(2.5f);
        w.WriteF32(-1);
        w.WriteI32(10);
        w.WriteBool(true);
        CountedShort(w, QStringLiteral("Finder 40.52"));
        if (version >= 70) {
            w.WriteBool(true);
            w.WriteI32(id);
            w.WriteI32(parent);
        }
    });
}

// Packs the pixel with red in the low byte and blue in bits 16 to 23; white packs to 0xFFFFFF in
// either byte order, so the clWhite comparison in Inked does not depend on that order.
qint32 At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

// QRect's right() and bottom() are inclusive, so QRect(4, 74, 13, 13) checks x 4 to 16 and y 74 to
// 86, 169 pixels in all.
int Inked(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (At(img, x, y) != clWhite) ++n;
    return n;
}

// A sheet point (x, y) lands on pixel (x + shift.X, y + shift.Y); with the default shift the point
// (0, 20) is pixel (50, 120).
QImage Render(TElement& e, int w = 200, int h = 200, TRPoint shift = {50, 100},
              TSheetModes modes = {}) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TView view;
    view.Modes = modes;
    view.OffsetX = shift.X;
    view.OffsetY = shift.Y;
    TDrawContext dc(p, view, true);
    e.Draw(dc);
    // The painter must be ended before the image is returned, so every stroke is finished when the
    // caller reads pixels.
    p.end();
    return img;
}
} // namespace

// Besides the defaults, this checks that drawn identities stay in 1 to 0x7FFFFFF7; the 2000 draws
// sample DrawComponentId repeatedly because an identity of 0 would mean no parent.
TEST(Component, NewComponentHasEmptyPartsAndAnIdentity) {
    TComponent c;
    EXPECT_EQ(c.Body->ChildCount(), 0);
    EXPECT_TRUE(c.DesignatorLabel->IsDesignator);
    EXPECT_TRUE(c.ValueLabel->IsValue);
    EXPECT_TRUE(c.DesignatorLabel->SourceText.isEmpty());
    EXPECT_TRUE(c.ValueLabel->SourceText.isEmpty());
    EXPECT_EQ(c.EditGrid, 10);
    EXPECT_EQ(c.DesignatorNumber, 0);
    EXPECT_TRUE(c.ValueVisible && c.DesignatorVisible && c.InPartsList);
    EXPECT_FALSE(c.AutoNum || c.AskOnInsert || c.FixedSymbol || c.IsParent);
    EXPECT_EQ(c.ParentId, 0);
    EXPECT_EQ(c.Parent, nullptr);
    EXPECT_GE(c.ComponentId, 1);
    EXPECT_LE(c.ComponentId, 0x7FFFFFF7);
    EXPECT_TRUE(c.BodyIsEmpty());
    for (int i = 0; i < 2000; ++i)
        ASSERT_GE(DrawComponentId(), 1) << "0 would read as no parent";
}

// With AutoNum on, the label reads Designator followed by the number, e.g. "R" and 12 give "R12";
// the number is still stored when AutoNum is off, but the label is then left as it was.
TEST(Component, AutomaticNumberingWritesTheDesignator) {
    auto c = Resistor(QStringLiteral("old"));
    c->AutoNum = true;
    c->Designator = QStringLiteral("R");
    c->SetDesignatorNumber(12);
    EXPECT_EQ(c->DesignatorLabel->SourceText, QStringLiteral("R12"));
    EXPECT_EQ(c->ShownDesignator(), QStringLiteral("R12"));
    const TRPoint c0 = c->DesignatorLabel->Corners[0];
    c->SetDesignatorNumber(7);
    EXPECT_EQ(c->ShownDesignator(), QStringLiteral("R7"));
    EXPECT_EQ(c->DesignatorLabel->Corners[0], c0) << "left-aligned labels keep their place";
    c->AutoNum = false;
    c->SetDesignatorNumber(8);
    EXPECT_EQ(c->ShownDesignator(), QStringLiteral("R7")) << "without AutoNum the label stays";
    EXPECT_EQ(c->DesignatorNumber, 8);
}

// The probe point is the label's centre in sheet units, and the pixel area is the same box moved
// by Render's default shift of (50, 100). The label sits above the body, so hiding it must raise
// the top of the component's bounds. It must also stop hits and ink while saving the text
// unchanged.
TEST(Component, HiddenDesignatorIsNeitherDrawnNorHitButStored) {
    auto c = Resistor(QStringLiteral("R99"));
    const TView view;
    const TRRect label = c->DesignatorLabel->GetBounds();
    const QPoint inLabel(int((label.Left + label.Right) / 2), int((label.Top + label.Bottom) / 2));
    ASSERT_TRUE(c->HitPoint(view, inLabel));
    const QRect area(int(label.Left) + 50, int(label.Top) + 100, int(label.Width()),
                     int(label.Height()));
    EXPECT_GT(Inked(Render(*c), area), 0);
    const TRRect before = c->GetBounds();

    c->DesignatorVisible = false;
    EXPECT_FALSE(c->HitPoint(view, inLabel));
    EXPECT_FALSE(c->HitRect(view, view.HitRectOf(label), false));
    EXPECT_EQ(Inked(Render(*c), area), 0);
    EXPECT_GT(c->GetBounds().Top, before.Top) << "bounds leave the hidden label out";
    std::unique_ptr<TComponent> back = LoadRecord<TComponent>(SaveRecord(*c));
    EXPECT_EQ(back->DesignatorLabel->SourceText, QStringLiteral("R99"));
    EXPECT_FALSE(back->DesignatorVisible);
}

TEST(Component, RecordRoundTripsWithEveryField) {
    auto c = Resistor();
    c->AutoNum = true;
    c->Designator = QStringLiteral("R");
    c->SetDesignatorNumber(5);
    c->AskOnInsert = true;
    c->ValueVisible = false;
    c->LibraryCaption = QStringLiteral("Widerstand ½ W");
    c->ExtraText = {QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("d")};
    c->AnchorOffset = {2.5f, -3};
    c->EditGrid = 25;
    c->InPartsList = false;
    c->FixedSymbol = true;
    c->IsParent = true;
    c->ComponentId = 4711;
    c->ParentId = 42;
    c->Body->Add(Contact(QStringLiteral("Motor"), QStringLiteral("13")));
    // Saving the loaded copy must give the same bytes. The last ten bytes are a flag byte 01, then
    // 4711 = 0x1267 little-endian as 67 12 00 00, then 42 = 0x2A as 2a 00 00 00, then 01.
    const QByteArray saved = SaveRecord(*c);
    std::unique_ptr<TComponent> back = LoadRecord<TComponent>(saved);
    EXPECT_EQ(SaveRecord(*back).toHex(), saved.toHex());
    EXPECT_EQ(back->ShownDesignator(), QStringLiteral("R5"));
    EXPECT_EQ(back->LibraryCaption, c->LibraryCaption);
    EXPECT_EQ(back->ExtraText, c->ExtraText);
    EXPECT_EQ(back->AnchorOffset, (TRPoint{2.5f, -3}));
    EXPECT_EQ(back->ComponentId, 4711);
    EXPECT_EQ(back->ParentId, 42);
    EXPECT_TRUE(back->FixedSymbol && back->IsParent && back->AskOnInsert);
    EXPECT_FALSE(back->ValueVisible || back->InPartsList);
    ASSERT_EQ(back->Contacts().size(), 1u);
    EXPECT_EQ(back->Contacts()[0]->ContactName, QStringLiteral("13"));
    // The record ends with the identities and the fixed-symbol flag.
    EXPECT_EQ(saved.right(10).toHex(), QByteArray("01"
                                                  "67120000"
                                                  "2a000000"
                                                  "01"));

    // The component takes the designator label's layer.
    c->DesignatorLabel->SetFormLayer(true);
    // Only the designator label's layer was set, yet after loading both the component and its
    // body's first child report the form layer.
    EXPECT_TRUE(LoadRecord<TComponent>(SaveRecord(*c))->FormLayer);
    EXPECT_TRUE(LoadRecord<TComponent>(SaveRecord(*c))->Body->Child(0).FormLayer);
}

// Each record is loaded twice so that identities drawn at random can be compared. Version 65 has
// no stored identities and gets a fresh one with no parent, while version 79 keeps 123 and 77.
// Only the first extra text comes from the record, and the anchor is read as stored.
TEST(Component, OlderRecordsReadByTheirRules) {
    struct Case {
        const char* name;
        int version;
        bool freshId;
    } cases[] = {
        {"65: no identities stored", 65, true},
        {"79: identities and one extra text", 79, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TComponent> a =
            LoadRecord<TComponent>(OldComponent(c.version, 123, 77), c.version);
        std::unique_ptr<TComponent> b =
            LoadRecord<TComponent>(OldComponent(c.version, 123, 77), c.version);
        EXPECT_EQ(a->ShownDesignator(), QStringLiteral("K1")) << c.name;
        EXPECT_EQ(a->ShownValue(), QStringLiteral("24V")) << c.name;
        EXPECT_EQ(a->Designator, QStringLiteral("K")) << c.name;
        EXPECT_EQ(a->LibraryCaption, QStringLiteral("Relais")) << c.name;
        EXPECT_EQ(a->ExtraText[0], QStringLiteral("Finder 40.52")) << c.name;
        EXPECT_TRUE(a->ExtraText[1].isEmpty() && a->ExtraText[2].isEmpty() &&
                    a->ExtraText[3].isEmpty())
            << c.name;
        EXPECT_FALSE(a->FixedSymbol) << c.name;
        EXPECT_EQ(a->AnchorOffset, (TRPoint{2.5f, -1})) << c.name;
        if (c.freshId) {
            EXPECT_GE(a->ComponentId, 1) << c.name;
            EXPECT_NE(a->ComponentId, b->ComponentId) << c.name << ": drawn at random";
            EXPECT_EQ(a->ParentId, 0) << c.name;
            EXPECT_FALSE(a->IsParent) << c.name;
        } else {
            EXPECT_EQ(a->ComponentId, 123) << c.name;
            EXPECT_EQ(a->ParentId, 77) << c.name;
            EXPECT_TRUE(a->IsParent) << c.name;
        }
    }
    // A stored identity of 0 would make its children parentless: it is renewed.
    QByteArray zero = OldComponent(79, 0, 0);
    // Version 79 stores 0 for both identities here; the loaded component must still get an
    // identity of at least 1.
    EXPECT_GE(LoadRecord<TComponent>(zero, 79)->ComponentId, 1);
}

// In version 59 the anchor is stored relative to the body's top-left-most point, and loading
// rebases it onto the body's reference point. The expected values also show it rounded to whole
// units: 3.4 becomes 3 and 7.6 becomes 8. Then (3, 8) - (5, 0) gives (-2, 8).
TEST(Component, OldAnchorsAreMeasuredFromTheBodysTopLeft) {
    // Body reference points (10, 20) and (5, 30): the body's reference point stays (10, 20),
    // its top-left-most point is (5, 20). A version 59 record with an anchor of (3.4, 7.6):
    const QByteArray v59 = Bytes([&](TStreamWriter& w) {
        w.WriteI32(1);
        // Two single-segment lines, each running from its start point to x 40 at the same height;
        // the first line's start becomes the body's reference point.
        for (TRPoint a : {TRPoint{10, 20}, TRPoint{5, 30}}) {
            w.WriteU8(etPolyLine);
            WriteShapeHeader(w);
            w.WriteI32(1);
            WritePoint(w, a.X, a.Y);
            WritePoint(w, 40, a.Y);
            w.WriteI32(255); // version 50 .. 59: the two-colour fields, no line ends
            w.WriteBool(false);
        }
        // Pre-60 texts store the font name as a length byte and twenty padded bytes: 5, "Arial",
        // then 15 zeros.
        for (int i = 0; i < 2; ++i) { // texts before version 60
            WriteShapeHeader(w);
            w.WriteF32(0);
            w.WriteF32(0);
            CountedShort(w, QStringLiteral("X"));
            w.WriteI32(0);
            w.WriteU8(5);
            w.WriteRaw("Arial", 5);
            w.WriteZeros(15);
            w.WriteU8(0);
            w.WriteI32(0);
            w.WriteI32(24);
            w.WriteU8(0);
        }
        for (int i = 0; i < 4; ++i)
            w.WriteBool(true);
        CountedShort(w, {});
        CountedShort(w, {});
        w.WriteI32(0);
        w.WriteF32(3.4f);
        w.WriteF32(7.6f);
        w.WriteI32(10);
        w.WriteBool(true);
        CountedShort(w, {});
    });
    std::unique_ptr<TComponent> back = LoadRecord<TComponent>(v59, 59);
    EXPECT_EQ(back->GetRefPoint(), (TRPoint{10, 20}));
    EXPECT_EQ(back->AnchorOffset, (TRPoint{-2, 8})) << "(3, 8) less (10 - 5, 20 - 20)";
}

// The probe (101, 21) lies next to the open end (100, 20), and (79, 1) lies next to (80, 0), a
// middle vertex of the box line. The snap result and the moved probe are both checked, and an
// unsnapped probe must stay where it was.
TEST(Component, SnapsToLineEndsUnlessTheSymbolIsFixed) {
    struct Case {
        const char* name;
        bool fixed;
        TRPoint probe;
        bool snaps;
        TRPoint expected;
    } cases[] = {
        {"a line end", false, {101, 21}, true, {100, 20}},
        {"a middle vertex is no connection", false, {79, 1}, false, {79, 1}},
        {"fixed symbol: middle vertices too", true, {79, 1}, true, {80, 0}},
    };
    const TView view;
    for (const Case& c : cases) {
        auto r = Resistor();
        r->FixedSymbol = c.fixed;
        TRPoint p = c.probe;
        EXPECT_EQ(r->SnapToPoint(view, p), c.snaps) << c.name;
        EXPECT_EQ(p, c.expected) << c.name;
    }
}

// SetParent links both ways: it sets the pointer and stored identity on the child and adds one
// entry to the parent's Children. Destroying either side clears the other side's pointer or entry,
// but the child keeps ParentId. Contacts find the parent through the body, even through nested
// groups.
TEST(Component, ParentLinksStayValidWhicheverSideGoesFirst) {
    auto coil = Resistor(QStringLiteral("K1"));
    coil->IsParent = true;
    auto contact = Resistor(QStringLiteral("K1.1"));
    auto nested = std::make_unique<TGroup>();
    nested->Add(Contact(QStringLiteral("Motor"), QStringLiteral("13")));
    // The pointer is taken before the group is moved into the body; moving a unique_ptr keeps the
    // object where it is, so k stays valid while contact lives.
    TContactText* k = static_cast<TContactText*>(&nested->Child(0));
    contact->Body->Add(std::move(nested));

    contact->SetParent(coil.get());
    EXPECT_EQ(contact->Parent, coil.get());
    EXPECT_EQ(contact->ParentId, coil->ComponentId);
    EXPECT_EQ(k->ParentComponent(), coil.get()) << "contacts in nested groups know the parent";
    ASSERT_EQ(coil->Children.size(), 1u);
    EXPECT_EQ(coil->ChildIndex(contact.get()), 0);
    contact->SetParent(coil.get());
    EXPECT_EQ(coil->Children.size(), 1u) << "no second entry";

    const qint32 id = coil->ComponentId;
    coil.reset();
    EXPECT_EQ(contact->Parent, nullptr);
    EXPECT_EQ(k->ParentComponent(), nullptr);
    EXPECT_EQ(contact->ParentId, id) << "the stored identity stays for a later re-link";

    auto coil2 = Resistor(QStringLiteral("K2"));
    auto second = Resistor(QStringLiteral("K2.1"));
    coil2->AddChild(*second);
    EXPECT_EQ(second->Parent, coil2.get()) << "a child is always linked both ways";
    second.reset();
    EXPECT_TRUE(coil2->Children.empty());
    // Moving a child to another parent leaves the first parent's list.
    auto a = Resistor(), b = Resistor(), child = Resistor();
    child->SetParent(a.get());
    child->SetParent(b.get());
    EXPECT_TRUE(a->Children.empty());
    EXPECT_EQ(b->Children.size(), 1u);
    child->SetParent(nullptr);
    EXPECT_EQ(child->ParentId, 0);
    EXPECT_TRUE(b->Children.empty());
    child->SetParent(child.get());
    EXPECT_EQ(child->Parent, nullptr) << "no component is its own parent";

    // A contact taken out of the body before the parent goes does not point at it afterwards.
    auto relay = Resistor(QStringLiteral("K3"));
    auto holder = Resistor(QStringLiteral("K3.1"));
    holder->Body->Add(Contact(QStringLiteral("x"), QStringLiteral("11")));
    holder->SetParent(relay.get());
    // The contact was added after the two body lines, so TakeBack takes it; once out of the body
    // it still reports the relay until the relay is destroyed.
    TElementPtr loose = holder->Body->Children.TakeBack();
    auto* looseContact = static_cast<TContactText*>(loose.get());
    EXPECT_EQ(looseContact->ParentComponent(), relay.get());
    relay.reset();
    EXPECT_EQ(looseContact->ParentComponent(), nullptr);
}

// MoveBy, SetColor, SetSelected and SetFormLayer must reach the body's children and both labels.
// The reference point is the first point of the body's first line: (0, 20) moved by (10, 5) gives
// (10, 25).
TEST(Component, OperationsReachBodyAndLabels) {
    auto c = Resistor();
    const TRPoint d0 = c->DesignatorLabel->Corners[0];
    c->MoveBy({10, 5});
    EXPECT_EQ(static_cast<TPolyLine&>(c->Body->Child(0)).Points[0], (TRPoint{10, 25}));
    EXPECT_EQ(c->DesignatorLabel->Corners[0], (TRPoint{d0.X + 10, d0.Y + 5}));
    EXPECT_EQ(c->GetRefPoint(), (TRPoint{10, 25})) << "the body's reference point";
    c->SetColor(0x0000FF);
    EXPECT_EQ(static_cast<TPolyLine&>(c->Body->Child(1)).LineColor, 0x0000FF);
    EXPECT_EQ(c->ValueLabel->Font.Color, 0x0000FF);
    c->SetSelected(true);
    c->SetFormLayer(true);
    EXPECT_TRUE(c->Body->Child(0).Selected && c->DesignatorLabel->Selected &&
                c->ValueLabel->Selected);
    EXPECT_TRUE(c->Body->FormLayer && c->ValueLabel->FormLayer && c->FormLayer);
    std::vector<TElement*> parts;
    c->AppendChildren(parts);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], c->Body.get());
    EXPECT_EQ(parts[1], c->DesignatorLabel.get());

    // Bounds: an empty body gives way to the labels; empty labels count for nothing.
    TComponent empty;
    empty.DesignatorLabel->SetSourceText(QStringLiteral("X1"));
    empty.DesignatorLabel->PlaceAt({500, 500});
    EXPECT_EQ(empty.GetBounds(), empty.DesignatorLabel->GetBounds());

    // SVG: body first, then the visible labels.
    TSVG all, noValue;
    c->WriteSvg(all);
    c->ValueVisible = false;
    c->WriteSvg(noValue);
    EXPECT_GT(all.SvgLines.size(), noValue.SvgLines.size());
    EXPECT_TRUE(all.SvgLines.first().startsWith(QStringLiteral("<polyline")));
}

// The cross is expected only while nodes are edited, the symbol is not fixed and no group is open.
// The anchor offset moves it to pixel (10, 80), which is far from the symbol's own ink. The body
// is drawn at pixels x 50 to 150, and the checked box covers x 4 to 16 and y 74 to 86.
TEST(Component, GridCrossShowsWhileNodesAreEdited) {
    struct Case {
        const char* name;
        bool nodeEditing, fixed, inGroup;
        bool cross;
    } cases[] = {
        {"node editing", true, false, false, true},
        {"not editing nodes", false, false, false, false},
        {"fixed symbol", true, true, false, false},
        {"inside a group", true, false, true, false},
    };
    for (const Case& c : cases) {
        auto r = Resistor();
        r->AnchorOffset = {-40, -40}; // the cross sits away from the symbol
        r->FixedSymbol = c.fixed;
        TSheetModes modes;
        modes.NodeEditing = c.nodeEditing;
        modes.InsideGroup = c.inGroup;
        const QImage img = Render(*r, 200, 200, {50, 100}, modes);
        // Grid anchor (0, 20) + (-40, -40) = (-40, -20): pixel (10, 80).
        EXPECT_EQ(Inked(img, QRect(4, 74, 13, 13)) > 0, c.cross) << c.name;
    }
}

// The child's dump must hold the body's two lines and the designator text, with ParentId and
// LinkedParent both equal to the coil's identity. The coil must list the child's identity. A
// missing LineColor key shows that no shape header fields are written.
TEST(Component, DumpShowsBodyLabelsAndLinks) {
    auto coil = Resistor(QStringLiteral("K1"));
    auto child = Resistor(QStringLiteral("K1.1"));
    child->SetParent(coil.get());
    const QJsonObject dump = DumpElement(*child);
    EXPECT_FALSE(dump.contains("LineColor")) << "a component has no header";
    EXPECT_EQ(dump.value("Body").toObject().value("Children").toArray().size(), 2);
    EXPECT_EQ(dump.value("DesignatorLabel").toObject().value("SourceText").toString(),
              QStringLiteral("K1.1"));
    EXPECT_EQ(dump.value("ParentId").toInt(), coil->ComponentId);
    EXPECT_EQ(dump.value("LinkedParent").toInt(), coil->ComponentId);
    EXPECT_EQ(DumpElement(*coil).value("LinkedChildren").toArray().at(0).toInt(),
              child->ComponentId);
}

// Drawing with ShowNames on swaps the shown text to the name. The saved record still holds the
// contact text and loads with ShowNames off. Turning names off and drawing again restores the
// text, and the bytes saved then match the first save.
TEST(ContactText, SavedWhileNamesShowStoresTheContactText) {
    auto k = Contact(QStringLiteral("Motor"), QStringLiteral("13"));
    EXPECT_EQ(k->Font.Height, 18);
    k->ShowNames = true;
    Render(*k);
    EXPECT_EQ(k->SourceText, QStringLiteral("13")) << "the name is shown";
    EXPECT_EQ(k->CurrentContactText(), QStringLiteral("Motor"));
    const QByteArray saved = SaveRecord(*k);
    EXPECT_EQ(k->SourceText, QStringLiteral("13")) << "and stays shown after saving";
    std::unique_ptr<TContactText> back = LoadRecord<TContactText>(saved);
    EXPECT_EQ(back->SourceText, QStringLiteral("Motor"));
    EXPECT_EQ(back->ContactText, QStringLiteral("Motor"));
    EXPECT_EQ(back->ContactName, QStringLiteral("13"));
    EXPECT_FALSE(back->ShowNames);
    k->ShowNames = false;
    Render(*k);
    EXPECT_EQ(k->SourceText, QStringLiteral("Motor")) << "names off: the text again";
    EXPECT_EQ(SaveRecord(*k).toHex(), saved.toHex());

    // Old records store the name as a counted short string.
    auto old = Bytes([](TStreamWriter& w) {
        // Version 75 contact texts are a text record followed by the contact name as a counted
        // string.
        OldText(w, 75, QStringLiteral("Licht"), false);
        CountedShort(w, QStringLiteral("21"));
    });
    std::unique_ptr<TContactText> k75 = LoadRecord<TContactText>(old, 75);
    EXPECT_EQ(k75->ContactName, QStringLiteral("21"));
    EXPECT_EQ(k75->ContactText, QStringLiteral("Licht"));
}

// The expected order a, b, c, d means groups are entered depth first in list order, while a
// component's body is not searched, so its contact is not returned.
TEST(ContactText, FoundDepthFirstThroughGroupsOnly) {
    TElementList list;
    list.push_back(Contact(QStringLiteral("a"), QStringLiteral("1")));
    auto g = std::make_unique<TGroup>();
    g->Add(Contact(QStringLiteral("b"), QStringLiteral("2")));
    auto inner = std::make_unique<TGroup>();
    inner->Add(Contact(QStringLiteral("c"), QStringLiteral("3")));
    g->Add(std::move(inner));
    list.push_back(std::move(g));
    auto comp = Resistor();
    comp->Body->Add(Contact(QStringLiteral("in a component"), QStringLiteral("9")));
    list.push_back(std::move(comp));
    list.push_back(Contact(QStringLiteral("d"), QStringLiteral("4")));
    QStringList found;
    for (TContactText* k : FindContacts(list))
        found << k->SourceText;
    EXPECT_EQ(found, (QStringList{"a", "b", "c", "d"}));
}
