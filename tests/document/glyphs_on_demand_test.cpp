// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/fileformat.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/glyphs.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "platform/stream.h"
#include "schematic/autonum.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Texts of every kind a sheet holds: free texts (one with a placeholder), a text box, and a
// component with contacts and labels whose child shows the parent's designator. Each text is
// one no other test lays out, so the outline cache has not seen it.
QByteArray DocumentWithTexts(const QString& tag) {
    TDocument doc;
    doc.New();
    TSheet& sheet = doc.Sheet(0);
    auto text = std::make_unique<TText>();
    text->SetSourceText(QStringLiteral("Klemme %1").arg(tag));
    sheet.Elements.push_back(std::move(text));
    auto page = std::make_unique<TText>();
    page->SetSourceText(QStringLiteral("Blatt <PAGENO> %1").arg(tag));
    sheet.Elements.push_back(std::move(page));
    auto box = std::make_unique<TTextRect>();
    box->Lines = {QStringLiteral("Erste Zeile %1").arg(tag), QStringLiteral("Zweite Zeile")};
    box->SetRect({0, 300, 900, 500});
    box->LayoutLines();
    sheet.Elements.push_back(std::move(box));
    TComponent* parent = nullptr;
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_unique<TComponent>();
        c->ComponentId = i + 1;
        auto line = std::make_unique<TPolyLine>();
        line->Points = {{float(i * 300), 600}, {float(i * 300 + 100), 600}};
        c->Body->Add(std::move(line));
        auto k = std::make_unique<TContactText>();
        k->SetSourceText(QStringLiteral("A%1 %2").arg(i + 1).arg(tag));
        k->ContactName = QStringLiteral("A%1").arg(i + 1);
        c->Body->Add(std::move(k));
        c->DesignatorLabel->SetSourceText(i == 0 ? QStringLiteral("K%1").arg(tag)
                                                 : QStringLiteral("<PARENT_ID>"));
        c->ValueLabel->SetSourceText(QStringLiteral("24V %1").arg(tag));
        if (i == 0) {
            c->IsParent = true;
            parent = c.get();
        } else {
            c->SetParent(parent);
        }
        sheet.Elements.push_back(std::move(c));
    }
    QByteArray out;
    TStreamWriter w(&out);
    EXPECT_TRUE(WriteDocumentData(w, doc, FileKind::Document));
    return out;
}

void DrawSheet(const TSheet& sheet) {
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    TView view;
    view.ZoomX = view.ZoomY = 0.5f;
    TDrawContext dc(p, view, true);
    for (const TElementPtr& e : sheet.Elements) e->Draw(dc);
}
} // namespace

// Reading a document and what `info` and `check` do with it take the texts' sizes from the
// font metrics; outlines are built when a text is first drawn, and only once per text.
TEST(GlyphsOnDemand, ReadingAndInspectingBuildNoOutlineDrawingBuildsEachTextOnce) {
    const QByteArray bytes = DocumentWithTexts(QStringLiteral("q7"));
    const quint64 before = GlyphRunOutlinesBuilt();
    TDocument doc;
    ASSERT_EQ(ReadDocumentData(doc, bytes, FileKind::Document).Outcome, TLoadOutcome::Ok);
    qint64 elements = 0;
    ForEachElementDeep(doc.ElementLists(), [&](TElement* e) {
        e->GetBounds();
        ++elements;
    });
    EXPECT_TRUE(FindDuplicateDesignators(doc).empty());
    EXPECT_GT(elements, 10);
    EXPECT_EQ(GlyphRunOutlinesBuilt(), before) << "reading or inspecting built outlines";

    // The child's label was linked to its parent while reading.
    const auto& child = static_cast<const TComponent&>(*doc.Sheet(0).Elements.back());
    EXPECT_EQ(child.DesignatorLabel->ShownText, QStringLiteral("Kq7"));

    DrawSheet(doc.Sheet(0));
    const quint64 drawn = GlyphRunOutlinesBuilt();
    EXPECT_GT(drawn, before);
    DrawSheet(doc.Sheet(0));
    TDocument again;
    ASSERT_EQ(ReadDocumentData(again, bytes, FileKind::Document).Outcome, TLoadOutcome::Ok);
    DrawSheet(again.Sheet(0));
    EXPECT_EQ(GlyphRunOutlinesBuilt(), drawn) << "the same texts were laid out again";
}

// A text drawn from the cache shows exactly the pixels of one laid out anew.
TEST(GlyphsOnDemand, CachedRunIsTheRunLaidOutAnew) {
    const QString s = QStringLiteral("Relais K17 \u00c4\u00df\t<x>");
    for (quint8 style : {quint8(0), quint8(fsBold | fsUnderline), quint8(fsItalic | fsStrikeOut)}) {
        TGlyphRun first, second;
        LayoutGlyphRun(s, QStringLiteral("Arial"), style, true, first);
        const quint64 built = GlyphRunOutlinesBuilt();
        LayoutGlyphRun(s, QStringLiteral("Arial"), style, true, second);
        EXPECT_EQ(GlyphRunOutlinesBuilt(), built) << int(style);
        EXPECT_EQ(first.Width, second.Width);
        EXPECT_EQ(first.Descent, second.Descent);
        EXPECT_EQ(first.Outline, second.Outline) << int(style);
        EXPECT_FALSE(first.Outline.isEmpty());
        TGlyphRun metrics;
        LayoutGlyphRun(s, QStringLiteral("Arial"), style, false, metrics);
        EXPECT_EQ(metrics.Width, first.Width) << "measuring and drawing agree on the width";
    }
}
