// SPDX-License-Identifier: GPL-3.0-or-later
// The outputs agree: a file whose stored shown values are stale (a dimension's text, an
// automatic dot's size and colour) is dumped, converted and exported as the screen shows it,
// and the SVG fills and sizes what the PNG fills and sizes.
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/dimension.h"
#include "elements/polyline.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "platform/stream.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr qint32 kMagenta = 0xFF00FF;

qint32 Bgr(QRgb c) {
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

bool Dark(QRgb c) {
    return qGray(c) < 128;
}

struct Ink {
    int count = 0;
    QRect box;
};
Ink InkIn(const QImage& img, const QRect& r) {
    Ink ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Dark(img.pixel(x, y))) {
                ++ink.count;
                ink.box = ink.box.united(QRect(x, y, 1, 1));
            }
    return ink;
}

class CliOutputs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    void SetUp() override {
        ASSERT_TRUE(HaveTool(QStringLiteral("rsvg-convert")))
            << "scripts/setup installs librsvg2-bin";
    }

    // A document of one 100 x 60 mm sheet; writes it with the container codec alone, so what
    // the elements hold is stored as it is, stale or not.
    static TSheet& NewSheet(TDocument& doc) {
        doc.New();
        TSheet& s = doc.Sheet(0);
        s.SheetWidth = 100;
        s.SheetHeight = 60;
        return s;
    }
    QString WriteAsIs(const TDocument& doc, const QString& name) const {
        QByteArray bytes;
        {
            TStreamWriter w(&bytes);
            EXPECT_TRUE(WriteDocumentData(w, doc, FileKind::Document));
            w.Flush();
        }
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }

    // The PNG at 254 dpi (one pixel per world unit) and the SVG drawn by rsvg-convert at the
    // same size.
    void Export(const QString& file, QImage& png, QImage& svg, QString* svgText = nullptr) {
        const QString pngName = file + ".png", svgName = file + ".svg";
        ProcessResult r = RunCli({"export", file, "--dpi", "254", "-o", pngName});
        ASSERT_EQ(r.code, 0) << r.Err().toStdString();
        r = RunCli({"export", file, "-o", svgName});
        ASSERT_EQ(r.code, 0) << r.Err().toStdString();
        const QString drawn = file + ".svg.png";
        r = RunProgram(QStringLiteral("rsvg-convert"),
                       {"-w", "1000", "-b", "white", "-o", drawn, svgName});
        ASSERT_EQ(r.code, 0) << r.Err().toStdString();
        png = QImage(pngName).convertToFormat(QImage::Format_RGB32);
        svg = QImage(drawn).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(png.size(), QSize(1000, 600));
        ASSERT_EQ(svg.size(), png.size());
        if (svgText) {
            QFile f(svgName);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            *svgText = QString::fromUtf8(f.readAll());
        }
    }

    static QJsonArray Elements(const ProcessResult& dump) {
        return QJsonDocument::fromJson(dump.out)
            .object()[QStringLiteral("sheets")]
            .toArray()[0]
            .toObject()[QStringLiteral("Elements")]
            .toArray();
    }
};

} // namespace

// A dimension stored with the value text "?" over two points 25.4 mm apart.
TEST_F(CliOutputs, AStaleDimensionValueIsShownAsTheScreenShowsIt) {
    struct Case {
        double scale;
        const char* value;
    } cases[] = {{1, "25.4"}, {10, "254"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TDocument doc;
        TSheet& sheet = NewSheet(doc);
        sheet.Scale = c.scale;
        auto d = std::make_unique<TDimension>();
        d->A = {100, 300};
        d->B = {354, 300};
        d->ExtColor = d->DimColor = clBlack;
        d->ValueLabel->Font.Color = clBlack;
        d->ValueLabel->Font.Height = 40;
        d->SetOffset(-40); // the dimension line at y 340, the label above it
        d->ValueLabel->SetSourceText(QStringLiteral("?"));
        d->Layout();
        sheet.Elements.push_back(std::move(d));
        const QString file = WriteAsIs(doc, QStringLiteral("dim%1.kav8").arg(c.scale));

        auto valueLabel = [](const ProcessResult& dump) {
            return Elements(dump)[0].toObject()[QStringLiteral("ValueLabel")].toObject();
        };
        const ProcessResult dump = RunCli({"dump", file});
        ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
        EXPECT_EQ(valueLabel(dump)[QStringLiteral("SourceText")], QLatin1String(c.value));

        const QString converted = Path(QStringLiteral("converted%1.kav8").arg(c.scale));
        ASSERT_EQ(RunCli({"convert", file, converted}).code, 0);
        QFile f(converted);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString value = QString::fromLatin1(c.value);
        EXPECT_TRUE(bytes.contains(
            QByteArray(reinterpret_cast<const char*>(value.utf16()), value.size() * 2)))
            << "the converted file stores the current value";
        EXPECT_EQ(valueLabel(RunCli({"dump", converted}))[QStringLiteral("SourceText")],
                  QLatin1String(c.value));

        // The label's glyphs: the same ink in the PNG and in the SVG, "?" would be far narrower.
        QImage png, svg;
        Export(file, png, svg);
        const QRect label(110, 250, 235, 86); // above the line, between the extension lines
        const Ink a = InkIn(png, label), b = InkIn(svg, label);
        ASSERT_GT(a.count, 150) << "the value shows in the PNG";
        EXPECT_GT(a.box.width(), 45) << "more than one glyph";
        EXPECT_NEAR(b.count, a.count, a.count * 0.1);
        EXPECT_LE(std::abs(a.box.left() - b.box.left()), 2);
        EXPECT_LE(std::abs(a.box.right() - b.box.right()), 2);
        EXPECT_LE(std::abs(a.box.top() - b.box.top()), 2);
        EXPECT_LE(std::abs(a.box.bottom() - b.box.bottom()), 2);
    }
}

// Automatic dots on wires of two colours and widths, stored with a stale size and colour.
TEST_F(CliOutputs, AutomaticDotsHaveTheSizeAndColourThePngShows) {
    TDocument doc;
    TSheet& sheet = NewSheet(doc);
    auto wire = [&](TRPoint a, TRPoint b, int width, qint32 color) {
        auto p = std::make_unique<TPolyLine>();
        p->ResetStyle();
        p->Points = {a, b};
        p->LineWidth = width;
        p->LineColor = color;
        sheet.Elements.push_back(std::move(p));
    };
    auto dot = [&](TRPoint at, int sizeIndex) {
        auto d = std::make_unique<TJunctionDot>(at);
        d->SetAutomatic(true, sizeIndex);
        d->SetDiameter(12);
        d->FillColor = kMagenta;
        sheet.Elements.push_back(std::move(d));
    };
    wire({100, 300}, {900, 300}, 4, 0x0000FF);
    wire({500, 100}, {500, 500}, 8, 0xFF0000);
    dot({500, 300}, 2); // 8 * (3 + 2), the later wire's blue
    wire({100, 450}, {400, 450}, 3, 0x008000);
    wire({250, 450}, {250, 550}, 3, 0x008000);
    dot({250, 450}, 0); // 3 * 3
    const QString file = WriteAsIs(doc, QStringLiteral("dots.kav8"));

    const ProcessResult dump = RunCli({"dump", file});
    ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
    EXPECT_EQ(Elements(dump)[2].toObject()[QStringLiteral("Diameter")], 40);
    EXPECT_EQ(Elements(dump)[5].toObject()[QStringLiteral("Diameter")], 9);

    QImage png, svg;
    QString svgText;
    Export(file, png, svg, &svgText);
    EXPECT_FALSE(svgText.contains(QStringLiteral("rgb(255,0,255)")));
    const QRegularExpression circle(QStringLiteral(
        "<circle cx=\"(\\d+)\" cy=\"(\\d+)\" r=\"(\\d+)\" fill=\"rgb\\((\\d+),(\\d+),"
        "(\\d+)\\)\""));
    int circles = 0;
    for (auto m = circle.globalMatch(svgText); m.hasNext(); ++circles) {
        const QRegularExpressionMatch c = m.next();
        const int cx = c.captured(1).toInt(), cy = c.captured(2).toInt();
        const int r = c.captured(3).toInt();
        const qint32 fill =
            c.captured(4).toInt() | (c.captured(5).toInt() << 8) | (c.captured(6).toInt() << 16);
        SCOPED_TRACE(QStringLiteral("dot at %1,%2").arg(cx).arg(cy).toStdString());
        EXPECT_EQ(Bgr(png.pixel(cx, cy)), fill) << "the PNG paints the SVG's colour";
        EXPECT_EQ(Bgr(svg.pixel(cx, cy)), fill);
        // The radius the PNG shows, along the diagonal (the wires run straight through): the
        // centre of the last pixel of the dot's colour.
        int k = 0;
        while (Bgr(png.pixel(cx + k + 1, cy + k + 1)) == fill)
            ++k;
        EXPECT_NEAR((k + 0.5) * std::sqrt(2.0), r, 1.5);
    }
    EXPECT_EQ(circles, 2);
    EXPECT_TRUE(svgText.contains(QStringLiteral("r=\"20\" fill=\"rgb(0,0,255)\"")));
    EXPECT_TRUE(svgText.contains(QStringLiteral("r=\"4\" fill=\"rgb(0,128,0)\"")));
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            ASSERT_NE(Bgr(png.pixel(x, y)), kMagenta) << x << "," << y;
}

// A filled five-pointed star drawn as one self-intersecting polygon: the centre pentagon is
// filled, or left empty, alike on the screen's renderer and in the SVG.
TEST_F(CliOutputs, ASelfIntersectingPolygonIsFilledByTheSameRule) {
    TDocument doc;
    TSheet& sheet = NewSheet(doc);
    auto star = std::make_unique<TPolygon>();
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 4 * kPi / 5; // every second point of the pentagon
        star->Points.push_back({float(500 + 250 * std::cos(a)), float(300 + 250 * std::sin(a))});
    }
    star->NoFill = false;
    star->FillStyle = 0;
    star->FillColor = clBlack;
    star->NoLine = true;
    sheet.Elements.push_back(std::move(star));
    const QString file = Path(QStringLiteral("star.kav8"));
    ASSERT_TRUE(SaveDocumentFile(doc, file, FileKind::Document));

    QImage png, svg;
    QString svgText;
    Export(file, png, svg, &svgText);
    EXPECT_TRUE(svgText.contains(QStringLiteral("fill-rule=\"evenodd\"")));
    EXPECT_TRUE(Dark(png.pixel(500, 120))) << "an arm is filled";
    EXPECT_TRUE(Dark(svg.pixel(500, 120)));
    EXPECT_EQ(Dark(svg.pixel(500, 300)), Dark(png.pixel(500, 300))) << "the centre";
    EXPECT_FALSE(Dark(png.pixel(500, 300))) << "the renderer fills shapes even-odd";
    // Across the whole star the two pictures agree but for the edges.
    int differ = 0;
    for (int y = 40; y < 560; y += 4)
        for (int x = 240; x < 760; x += 4)
            differ += Dark(png.pixel(x, y)) != Dark(svg.pixel(x, y));
    EXPECT_LT(differ, 400) << "a differently filled centre alone would differ in some 1300";
}
