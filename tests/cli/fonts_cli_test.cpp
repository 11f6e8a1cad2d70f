// SPDX-License-Identifier: GPL-3.0-or-later
// Documents whose texts name typefaces this machine lacks: the names survive converting and show
// in dumps, and the texts are drawn with the substitute face.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/dimension.h"
#include "elements/textrect.h"
#include "elements/glyphs.h"
#include "elements/text.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp requires both faces to be missing, so every text in the faces document needs a substitute.
const QString kTextFace = QStringLiteral("ISOCPEUR");
const QString kBoxFace = QStringLiteral("Frutiger");

class CliMissingFaces : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Returns an empty array when the file cannot be opened, so comparisons fail instead of
    // crashing.
    QByteArray Read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A fatal failure in SetUp makes gtest skip the test body, so on a machine that has either
    // face the tests fail at once rather than proving nothing.
    void SetUp() override {
        for (const QString& face : {kTextFace, kBoxFace})
            ASSERT_FALSE(FontInstalled(face)) << face.toStdString() << " must be missing here";
    }

    // One sheet with a text, a text box and a dimension, in the faces given (or all in Arial);
    // the world boxes of the three texts are noted.
    QString MakeDocument(const QString& name, bool arial, std::vector<TRRect>* textBoxes) const {
        TDocument doc;
        doc.New();
        TSheet& sheet = doc.Sheet(0);
        TTextFont font;
        font.Name = arial ? QStringLiteral("Arial") : kTextFace;
        auto t = std::make_unique<TText>();
        t->SetTextAndFormat(QStringLiteral("Hauptschalter -Q1"), font, taLeft, 80);
        t->PlaceAt({200, 200});
        // LayoutLines builds LineTexts, whose first entry supplies the text box bounds noted
        // below.
        auto b = std::make_unique<TTextRect>();
        b->Font.Name = arial ? QStringLiteral("Arial") : kBoxFace;
        b->Font.Height = 60;
        b->Lines = {QStringLiteral("Steuerleitung zum Schaltschrank")};
        b->SetRect({200, 500, 900, 900});
        b->LayoutLines();
        // The dimension is built while g_DimensionStyle names the chosen face at height 80, and
        // the dump test finds that face in its ValueLabel. The global is restored right after
        // construction, so nothing else sees the change.
        const TDimensionStyle saved = g_DimensionStyle;
        g_DimensionStyle.FontName = font.Name;
        g_DimensionStyle.FontHeight = 80;
        auto d = std::make_unique<TDimension>();
        g_DimensionStyle = saved;
        d->A = {1200, 1500};
        d->B = {2400, 1500};
        d->SetOffset(-150);
        d->UpdateValue(1);
        // The same identities in both documents, so their records can be compared.
        t->Id = TGuid{};
        for (TText* label : {d->ValueLabel.get(), d->TolUpper.get(), d->TolLower.get()})
            label->Id = TGuid{};
        // The bounds are read while the elements are still reachable through t, b and d, before
        // ownership moves into the sheet. A null pointer skips this step.
        if (textBoxes)
            *textBoxes = {t->GetBounds(), b->LineTexts.front()->GetBounds(),
                          d->ValueLabel->GetBounds()};
        sheet.Elements.push_back(std::move(t));
        sheet.Elements.push_back(std::move(b));
        sheet.Elements.push_back(std::move(d));
        EXPECT_TRUE(SaveDocumentFile(doc, Path(name), FileKind::Document));
        return Path(name);
    }
};

} // namespace

// Comparing hex strings makes a failure show exactly which bytes differ.
TEST_F(CliMissingFaces, ConvertKeepsTheNamesByteForByteAndDumpShowsThem) {
    const QString source = MakeDocument("faces.kav8", false, nullptr);
    ASSERT_EQ(RunCli({"convert", source, Path("copy.kav8")}).code, 0);
    EXPECT_EQ(Read(Path("copy.kav8")).toHex().toStdString(), Read(source).toHex().toStdString());

    const ProcessResult dump = RunCli({"dump", Path("copy.kav8")});
    ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
    // Elements appear in the order they were pushed: text, text box, dimension.
    const QJsonArray elements = QJsonDocument::fromJson(dump.out)
                                    .object()
                                    .value("sheets")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("Elements")
                                    .toArray();
    ASSERT_EQ(elements.size(), 3);
    auto fontName = [](const QJsonObject& text) {
        return text.value("Font").toObject().value("Name").toString();
    };
    EXPECT_EQ(fontName(elements[0].toObject()), kTextFace);
    EXPECT_EQ(fontName(elements[1].toObject()), kBoxFace);
    // The dimension holds its face name in its ValueLabel object.
    EXPECT_EQ(fontName(elements[2].toObject().value("ValueLabel").toObject()), kTextFace);
}

// The missing-faces document and the Arial document are both exported at 150 dpi for comparison.
TEST_F(CliMissingFaces, PngExportDrawsTheTextsWithTheSubstitute) {
    std::vector<TRRect> boxes;
    const QString missing = MakeDocument("faces.kav8", false, &boxes);
    const QString arial = MakeDocument("arial.kav8", true, nullptr);
    for (const QString& file : {missing, arial}) {
        const ProcessResult r =
            RunCli({"export", file, "--format", "png", "--dpi", "150", "-o", file + ".png"});
        ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    }
    const QImage picture(missing + ".png");
    ASSERT_FALSE(picture.isNull());
    // There are 254 tenths of a millimetre per inch. At 150 dpi, the world coordinate 200 lands at
    // pixel 200 × 150 / 254 ≈ 118.
    const double pixelsPerWorld = 150 / 254.0; // world units are tenths of a millimetre
    const char* names[] = {"text", "text box", "dimension label"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const TRRect& w = boxes[i];
        const QRect area(QPoint(int(w.Left * pixelsPerWorld), int(w.Top * pixelsPerWorld)),
                         QPoint(int(w.Right * pixelsPerWorld), int(w.Bottom * pixelsPerWorld)));
        // ASSERT, so that pixel() is never asked for a point outside the image.
        ASSERT_TRUE(picture.rect().contains(area));
        int marked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                marked += picture.pixel(x, y) != qRgb(255, 255, 255);
        // More than a tenth of each text's box must be non-white, which shows the text was drawn
        // rather than left out.
        EXPECT_GT(marked, area.width() * area.height() / 10);
    }
    // QImage equality compares every pixel, so the substitute faces must draw exactly like the
    // Arial document.
    EXPECT_TRUE(picture == QImage(arial + ".png")) << "drawn as the same texts in Arial";
}
