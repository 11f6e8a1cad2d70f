// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "platform/prompt.h"
#include "platform/stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture 12 inches wide and one inch high: w / 12 dpi across, 100 dpi down.
std::unique_ptr<TPixelBitmap> WidePicture(int w) {
    auto p = std::make_unique<TPixelBitmap>();
    QImage img(w, 100, QImage::Format_RGB888);
    img.fill(Qt::gray);
    EXPECT_TRUE(p->SetImage(img));
    // The corners span 3048 × 254 world units, which is 12 inches by 1 inch. So 3588 pixels give
    // 299 dpi, 3612 give 301 dpi, and 100 rows give 100 dpi.
    p->Corners = {TRPoint{0, 0}, TRPoint{3048, 0}, TRPoint{3048, 254}, TRPoint{0, 254}};
    return p;
}

// scope is declared after prompts, so it is built once prompts exists and destroyed before it.
class CliImages : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TScriptedPrompt prompts;
    TScopedPrompts scope{prompts};
    QString Path(const QString& name) const { return dir.filePath(name); }

    // In "in": photos.kav8 (299 dpi on sheet 1, 301 dpi on sheet 2) and plain.kav8 (none).
    void SetUp() override {
        // No New() is called, so the two CreateSheet calls make sheets 1 and 2 in the listing.
        ASSERT_TRUE(QDir(dir.path()).mkdir("in"));
        TDocument photos;
        photos.CreateSheet(false).Elements.push_back(WidePicture(3588));
        photos.CreateSheet(false).Elements.push_back(WidePicture(3612));
        ASSERT_TRUE(SaveDocumentFile(photos, Path("in/photos.kav8"), FileKind::Document));
        TDocument plain;
        plain.CreateSheet(false);
        ASSERT_TRUE(SaveDocumentFile(plain, Path("in/plain.kav8"), FileKind::Document));
    }
    // Output that is not a JSON object yields an empty object, so the checks that follow fail
    // rather than crash.
    static QJsonObject Json(const ProcessResult& r) {
        return QJsonDocument::fromJson(r.out).object();
    }
    // Lists each picture's horizontal dpi in order; with no "pictures" array the result is empty.
    static std::vector<int> DpiX(const QJsonObject& file) {
        std::vector<int> out;
        for (const QJsonValue& v : file["pictures"].toArray())
            out.push_back(v.toObject()["dpiX"].toInt());
        return out;
    }
};

TEST_F(CliImages, ListsEveryPicture) {
    const ProcessResult r = RunCli({"images", Path("in/photos.kav8"), "--json"});
    ASSERT_EQ(r.code, 0) << r.Err().toStdString();
    const QJsonObject o = Json(r);
    EXPECT_EQ(o["count"].toInt(), 2);
    // RGB888 takes 3 bytes per pixel over 100 rows, which is 300 bytes per pixel column. For
    // example, 3588 × 300 = 1,076,400.
    EXPECT_EQ(o["memory"].toInteger(), 3588 * 300 + 3612 * 300);
    EXPECT_EQ(DpiX(o), (std::vector<int>{299, 301}));
    const QJsonObject second = o["pictures"].toArray()[1].toObject();
    EXPECT_EQ(second["sheet"].toInt(), 2);
    EXPECT_EQ(second["width"].toInt(), 3612);
    EXPECT_EQ(second["dpiY"].toInt(), 100);
    EXPECT_EQ(second["bitsPerPixel"].toInt(), 24);

    const ProcessResult text = RunCli({"images", Path("in/photos.kav8")});
    ASSERT_EQ(text.code, 0);
    // 3612 × 300 = 1,083,600 bytes, divided by 1,048,576, gives 1.03 MB.
    EXPECT_TRUE(text.Out().contains("3612 x 100 px, 24 bit, 1.03 MB, 301 x 100 dpi"))
        << text.Out().toStdString();

    // A folder lists its documents by name.
    const ProcessResult folder = RunCli({"images", Path("in"), "--json"});
    ASSERT_EQ(folder.code, 0);
    // One object per document, with photos.kav8 before plain.kav8.
    const QJsonArray files = QJsonDocument::fromJson(folder.out).array();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject()["count"].toInt(), 2);
    EXPECT_EQ(files[1].toObject()["count"].toInt(), 0);
}

TEST_F(CliImages, ReducesAFileAndAFolder) {
    // Only the 301 dpi picture is above 300; the 299 dpi one stays as it is.
    const ProcessResult one =
        RunCli({"images", Path("in/photos.kav8"), "--reduce", "300", "-o", Path("out.kav8")});
    ASSERT_EQ(one.code, 0) << one.Err().toStdString();
    EXPECT_EQ(one.Out(), "1 of 2 pictures reduced\n");
    EXPECT_EQ(DpiX(Json(RunCli({"images", Path("out.kav8"), "--json"}))),
              (std::vector<int>{299, 300}));

    // In a folder, every document is written to the output folder, including plain.kav8, which has
    // no pictures.
    const ProcessResult all =
        RunCli({"images", Path("in"), "--reduce", "250", "-o", Path("reduced")});
    ASSERT_EQ(all.code, 0) << all.Err().toStdString();
    EXPECT_TRUE(all.Out().endsWith("2 of 2 pictures reduced in 2 documents\n"))
        << all.Out().toStdString();
    EXPECT_EQ(DpiX(Json(RunCli({"images", Path("reduced/photos.kav8"), "--json"}))),
              (std::vector<int>{250, 250}));
    EXPECT_TRUE(QFile::exists(Path("reduced/plain.kav8")));

    // In place: the writer replaces the file only once it is whole.
    const ProcessResult again =
        RunCli({"images", Path("out.kav8"), "--reduce", "300", "-o", Path("out.kav8")});
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.Out(), "0 of 2 pictures reduced\n");
    // check must accept the file rewritten in place.
    EXPECT_EQ(RunCli({"check", Path("out.kav8")}).code, 0);
}

TEST_F(CliImages, BadArgumentsAndDamagedDocuments) {
    const QString in = Path("in/photos.kav8");
    // Usage errors exit with 2 and a missing file with 3. Every failure must write to standard
    // error.
    struct Case {
        const char* name;
        QStringList args;
        int code;
    } cases[] = {
        {"no path", {"images"}, 2},
        {"no output", {"images", in, "--reduce", "300"}, 2},
        {"output without reduce", {"images", in, "-o", Path("x.kav8")}, 2},
        {"zero dpi", {"images", in, "--reduce", "0", "-o", Path("x.kav8")}, 2},
        {"no number", {"images", in, "--reduce", "many", "-o", Path("x.kav8")}, 2},
        {"json with reduce", {"images", in, "--json", "--reduce", "300", "-o", Path("x.kav8")}, 2},
        {"folder into a file", {"images", Path("in"), "--reduce", "300", "-o", in}, 2},
        {"missing", {"images", Path("none.kav8")}, 3},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
    }
    // None of the failing runs may have created the output file.
    EXPECT_FALSE(QFile::exists(Path("x.kav8")));

    // A damaged document is reported; the others are still reduced and written.
    QFile bad(Path("in/broken.kav8"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document at all");
    bad.close();
    const ProcessResult r = RunCli({"images", Path("in"), "--reduce", "300", "-o", Path("out")});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.Err().contains("broken.kav8")) << r.Err().toStdString();
    EXPECT_TRUE(QFile::exists(Path("out/photos.kav8")));
    EXPECT_FALSE(QFile::exists(Path("out/broken.kav8")));
}

// A document around the picture record that fuzzing found (a corner not a number), beside a
// line: every output ends normally and draws the line; the picture, having no place, is left out.
TEST_F(CliImages, ThePictureWithoutAPlaceLeavesEveryOutputWhole) {
    QFile crash(
        QStringLiteral(KAVRO_SOURCE_DIR "/fuzz/crashes/fuzz_composites-picture-nan-corner.bin"));
    ASSERT_TRUE(crash.open(QIODevice::ReadOnly));
    auto picture = std::make_unique<TPixelBitmap>();
    {
        // The stream version is set before LoadFromStream reads the picture.
        TStreamReader r(crash.readAll().mid(3)); // the fuzz target's own bytes come first
        r.Version = 65;
        picture->LoadFromStream(r);
    }
    TDocument doc;
    TSheet& sheet = doc.CreateSheet(false);
    sheet.Elements.push_back(std::move(picture));
    auto line = std::make_unique<TPolyLine>();
    // The width of 10 world units is 1 mm, and y = 100 is 10 mm down.
    line->ResetStyle();
    line->LineWidth = 10;
    line->Points = {{100, 100}, {1000, 100}};
    sheet.Elements.push_back(std::move(line));
    const QString in = Path("crash.kav8");
    ASSERT_TRUE(SaveDocumentFile(doc, in, FileKind::Document));

    // Each run must exit with 0 and leave a non-empty file at its out path.
    const struct {
        const char* name;
        QStringList args;
        QString out;
    } runs[] = {
        {"png", {"export", in, "-o", Path("a.png")}, Path("a.png")},
        {"pdf", {"export", in, "-o", Path("a.pdf")}, Path("a.pdf")},
        {"svg", {"export", in, "-o", Path("a.svg")}, Path("a.svg")},
        {"emf", {"export", in, "-o", Path("a.emf")}, Path("a.emf")},
        {"thumbnail", {"thumbnail", in, Path("t.png")}, Path("t.png")},
        {"print", {"print", in, "-o", Path("p.pdf")}, Path("p.pdf")},
    };
    for (const auto& run : runs) {
        const ProcessResult r = RunCli(run.args);
        EXPECT_EQ(r.code, 0) << run.name << ": " << r.Err().toStdString();
        EXPECT_GT(QFileInfo(run.out).size(), 0) << run.name;
    }
    // The line is there at 150 dpi: 10 mm from the top, 1 mm wide.
    const QImage png(Path("a.png"));
    ASSERT_FALSE(png.isNull());
    // The default png export is 150 dpi, so y = 100 gives row 59 (100 × 150 / 254 ≈ 59.06). Pixel
    // column 300 is world x ≈ 508, which lies between 100 and 1000.
    EXPECT_LT(qGray(png.pixel(300, 59)), 128);
}

} // namespace
