// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers from a file reach the painter, the image code and the fonts only through guards: every
// element of the demo document, with any four bytes of its record set to an extreme value (not a
// number, infinite, the largest float, far beyond the sheet, the smallest int32; a not-a-number
// float is also about the largest int32), either fails to load or draws on the screen in both
// modes, into a PDF, an EMF and an SVG, without a sanitizer finding, without a warning from the
// toolkit (a value it had to refuse) and into files that their readers accept.
#include "document/document.h"
#include "document/documentfile.h"
#include "document/fileformat.h"
#include "editor/editor.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/svgwriter.h"
#include "elements/element.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "output/emfwriter.h"
#include "output/printpdf.h"
#include "output/thumbnail.h"
#include "platform/prompt.h"
#include "platform/stream.h"
#include "support/processes.h"
#include "support/sheetimages.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {
// Each demo element record is saved, then overwritten four bytes at a time with extreme values,
// read back through the element factory, and drawn by one Outputs object whose PDF and EMF
// painters stay open across every element. A second test puts extreme values into sheet fields,
// saves and reloads the document through an editor host, and then renders, prints and exports it.
// Toolkit messages go to Collect while each test runs. Each draw starts with g_warnings emptied,
// and any text found there afterwards fails that case.
QStringList g_warnings;
// Debug and info messages are dropped. Warnings, critical and fatal messages are kept, since a
// refused value shows up as one of these.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << text;
}

// Writes the element in its stored form, which is exactly the byte layout that Read's stream
// reader parses back.
QByteArray Saved(const TElement& e) {
    QByteArray b;
    TStreamWriter w(&b);
    e.SaveToStream(w);
    return b;
}

// A LoadError counts as a refused record and gives null. Any other exception is not caught here.
// The component register is emptied after every read, loaded or not, so entries added while
// reading one varied record don't carry over to the next.
TElementPtr Read(quint8 type, const QByteArray& record) {
    TElementPtr e = ElementFactory(type);
    try {
        TStreamReader r(record);
        e->LoadFromStream(r);
    } catch (const LoadError&) {
        e.reset();
    }
    ComponentRegister().clear();
    return e;
}

// The bytes are copied as the value is held in memory, so replacing four record bytes with them
// stores that exact float or int32 bit pattern.
QByteArray Bits(float v) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}
QByteArray Bits(qint32 v) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// The two shortest records of each element type of the demo, as they are stored.
std::vector<std::pair<quint8, QByteArray>> DemoRecords() {
    TScriptedPrompt prompts;
    TScopedPrompts scope(prompts);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.kav8"));
    // The "demo" command must write the demo document into the temporary file, which is then
    // loaded like any saved document.
    EXPECT_EQ(RunCli({QStringLiteral("demo"), file}).code, 0);
    TDocument doc;
    EXPECT_TRUE(LoadDocumentFile(doc, file, FileKind::Document));
    // Grouping is by type code in a std::map, so the records come out in ascending type order.
    std::map<quint8, std::vector<QByteArray>> byType;
    for (int i = 0; i < doc.SheetCount(); ++i)
        for (const TElementPtr& e : doc.Sheet(i).Elements)
            byType[e->TypeCode].push_back(Saved(*e));
    std::vector<std::pair<quint8, QByteArray>> out;
    for (auto& [type, records] : byType) {
        // The stable sort keeps equal-sized records in document order, so the pick is the same on
        // every run. A type with five records gives its two shortest, and a type with one gives
        // just that one.
        std::stable_sort(
            records.begin(), records.end(),
            [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
        for (size_t i = 0; i < std::min<size_t>(2, records.size()); ++i)
            out.emplace_back(type, records[i]);
    }
    return out;
}

// The PDF is written into a memory buffer and the EMF into its own device. One painter for each
// stays open from construction until Finish, so every drawn element ends up in the same two files.
class Outputs {
public:
    // m_pdfBytes is declared before m_pdf, so the buffer exists when the writer is built. It is
    // opened before the painter begins, since the PDF writer writes into it.
    Outputs() : m_pdf(&m_pdfBytes), m_emf(QSize(2000, 1500), QRect(0, 0, 50000, 37500)) {
        m_pdfBytes.open(QIODevice::WriteOnly);
        m_pdfPainter.begin(&m_pdf);
        m_emfPainter.begin(&m_emf);
    }
    void Draw(TElement& e) {
        QImage screen(160, 120, QImage::Format_ARGB32_Premultiplied);
        // Three screen passes: zoom 0.1 and 30 with smooth off, and zoom 1 with smooth on. The
        // image is cleared each time. Each pass's painter is destroyed at the end of its
        // iteration, before the next fill.
        for (const auto& [zoom, smooth] : {std::pair{0.1f, false}, {1.f, true}, {30.f, false}}) {
            screen.fill(0);
            QPainter p(&screen);
            TView view;
            view.ZoomX = view.ZoomY = zoom;
            TDrawContext dc(p, view, smooth);
            dc.DrawAsOutput(e);
        }
        for (QPainter* p : {&m_pdfPainter, &m_emfPainter}) {
            TView view;
            view.ZoomX = view.ZoomY = 0.5f;
            TDrawContext dc(*p, view, false);
            // The PDF painter draws in printing mode and the EMF painter in export mode, both at
            // zoom 0.5.
            dc.Printing = p == &m_pdfPainter;
            dc.Exporting = !dc.Printing;
            dc.DrawAsOutput(e);
        }
        TSVG svg;
        try {
            e.WriteSvg(svg);
        } catch (const RangeError&) {
            // Only a RangeError is caught. Any other exception from WriteSvg leaves the test.
            return; // the export leaves an element beyond the pixel range out, as drawing does
        }
        const QString text = svg.SvgLines.join(QLatin1Char('\n'));
        // SVG text is never passed to the toolkit, so it raises no warning of its own. This check
        // adds one to g_warnings instead, with the first 200 characters of the text.
        if (text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("inf"), Qt::CaseInsensitive))
            g_warnings << QStringLiteral("SVG with a number that is none: ") + text.left(200);
    }
    // Ends both files; the PDF must pass qpdf's check.
    void Finish(const QString& pdfFile) {
        // Both painters must end before their outputs are read, or the files would be unfinished.
        m_pdfPainter.end();
        m_emfPainter.end();
        EXPECT_FALSE(m_emf.Data().isEmpty());
        QFile f(pdfFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_pdfBytes.data());
        f.close();
        // qpdf must exit with code 0 on the joined PDF. Its output is shown if it doesn't.
        const ProcessResult check = RunProgram(QStringLiteral("qpdf"), {"--check", pdfFile});
        EXPECT_EQ(check.code, 0) << check.Out().toStdString();
    }

private:
    QBuffer m_pdfBytes;
    QPdfWriter m_pdf;
    TEmfDevice m_emf;
    // These are declared last, so they are destroyed before the devices they paint on.
    QPainter m_pdfPainter, m_emfPainter;
};
} // namespace

TEST(ExtremeRecords, EveryFieldAtItsExtremesDrawsThroughGuards) {
    ASSERT_TRUE(HaveTool(QStringLiteral("qpdf"))) << "scripts/setup installs qpdf";
    const std::vector<std::pair<quint8, QByteArray>> records = DemoRecords();
    ASSERT_GE(records.size(), 12u) << "the demo holds every element type";
    // The first four are float bit patterns, with 1e7 standing for far beyond the sheet. The
    // smallest int32 uses the integer overload.
    const QByteArray extremes[] = {Bits(std::numeric_limits<float>::quiet_NaN()),
                                   Bits(std::numeric_limits<float>::infinity()),
                                   Bits(-std::numeric_limits<float>::max()), Bits(1e7f),
                                   Bits(std::numeric_limits<qint32>::min())};
    QTemporaryDir dir;
    Outputs outputs;
    // The handler is installed after Outputs is built and restored before Finish, so only messages
    // from loading and drawing are collected.
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    int drawn = 0;
    for (const auto& [type, record] : records) {
        // Long records (components, groups) vary their first part: header, frame and first texts.
        const qsizetype span = std::min<qsizetype>(record.size() - 4, 160);
        for (qsizetype at = 0; at <= span; ++at)
            for (const QByteArray& value : extremes) {
                QByteArray varied = record;
                // The same number of bytes is replaced as inserted, so the record keeps its
                // length.
                varied.replace(at, 4, value);
                TElementPtr e = Read(type, varied);
                if (!e) continue;
                ++drawn;
                // g_warnings is emptied just before drawing, so messages from the read itself or
                // from earlier elements are not blamed on this one.
                g_warnings.clear();
                outputs.Draw(*e);
                if (!g_warnings.isEmpty()) {
                    ADD_FAILURE() << "type " << int(type) << ", bytes " << at << " to " << at + 3
                                  << " = " << value.toHex().toStdString() << ": "
                                  << g_warnings.join(QStringLiteral(" | ")).toStdString();
                    g_warnings.clear();
                }
            }
    }
    qInstallMessageHandler(previous);
    outputs.Finish(dir.filePath(QStringLiteral("all.pdf")));
    // Most varied records must load and draw. Otherwise the guards would hardly be exercised.
    EXPECT_GT(drawn, 1000);
}

namespace {
// Sheets are made as editors, so the loaded sheet can be cast to TEditor for SheetImage.
class EditorHost : public TDocumentHost {
public:
    std::unique_ptr<TSheet> MakeSheet() override { return std::make_unique<TEditor>(); }
};

// A sheet with a line, a hatched rectangle, a text, a picture and its zone grid shown.
void FillSheet(TSheet& sheet) {
    // The zone grid is shown, so the zone fields changed below take part in drawing.
    sheet.ZoneGridVisible = true;
    auto line = std::make_unique<TPolyLine>();
    line->ResetStyle();
    line->Points = {{100, 100}, {900, 400}};
    sheet.Elements.push_back(std::move(line));
    auto box = std::make_unique<TRectangle>(TRRect{200, 200, 600, 500});
    box->NoFill = false;
    box->FillStyle = 6;
    sheet.Elements.push_back(std::move(box));
    auto text = std::make_unique<TText>();
    text->SetSourceText(QStringLiteral("<PAGENO> <COLCHAR><ROWNUM>"));
    text->Measure();
    text->PlaceAt({300, 700});
    sheet.Elements.push_back(std::move(text));
    auto picture = std::make_unique<TPixelBitmap>();
    QImage pixels(4, 4, QImage::Format_RGB888);
    pixels.fill(Qt::red);
    picture->SetImage(pixels);
    picture->Corners = {TRPoint{700, 600}, {900, 600}, {900, 800}, {700, 800}};
    sheet.Elements.push_back(std::move(picture));
}
} // namespace

TEST(ExtremeRecords, EverySheetFieldAtItsExtremesDrawsThroughGuards) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr qint32 big = std::numeric_limits<qint32>::max();
    constexpr qint32 small = std::numeric_limits<qint32>::min();
    const struct {
        const char* name;
        std::function<void(TSheet&)> set;
    } cases[] = {
        {"sheet width largest", [](TSheet& s) { s.SheetWidth = big; }},
        {"sheet width smallest", [](TSheet& s) { s.SheetWidth = small; }},
        {"sheet height 0", [](TSheet& s) { s.SheetHeight = 0; }},
        {"grid largest", [](TSheet& s) { s.GridSize = big; }},
        {"grid negative", [](TSheet& s) { s.GridSize = -7; }},
        {"zoom not a number", [](TSheet& s) { s.Zoom = nan; }},
        {"scale not a number", [](TSheet& s) { s.Scale = nan; }},
        {"scale 0", [](TSheet& s) { s.Scale = 0; }},
        {"origin infinite",
         [](TSheet& s) {
             s.Origin = {inf, -inf};
         }},
        {"unit divisor 0", [](TSheet& s) { s.UnitDivisor = 0; }},
        {"zone width not a number", [](TSheet& s) { s.ZoneGrid.Width = nan; }},
        {"zone height infinite", [](TSheet& s) { s.ZoneGrid.Height = inf; }},
        {"zone offset far", [](TSheet& s) { s.ZoneGrid.OffsetX = 3e38f; }},
        {"zone columns largest", [](TSheet& s) { s.ZoneGrid.Columns = big; }},
        {"zone rows smallest", [](TSheet& s) { s.ZoneGrid.Rows = small; }},
        {"first column smallest", [](TSheet& s) { s.ZoneGrid.FirstColumn = small; }},
        {"first row largest", [](TSheet& s) { s.ZoneGrid.FirstRow = big; }},
        {"print scale largest",
         [](TSheet& s) {
             // UseScale is set so that the extreme ScalePercent is actually used.
             s.PrintLayout.UseScale = 1;
             s.PrintLayout.ScalePercent = big;
         }},
        {"print scale smallest",
         [](TSheet& s) {
             s.PrintLayout.UseScale = 1;
             s.PrintLayout.ScalePercent = small;
         }},
        {"print offset not a number", [](TSheet& s) { s.PrintLayout.OffsetY = nan; }},
        {"banner pages largest",
         [](TSheet& s) {
             s.PrintLayout.PagesAcross = big;
             s.PrintLayout.PagesDown = big;
         }},
        {"overlap smallest", [](TSheet& s) { s.PrintLayout.Overlap = small; }},
        {"orientation unknown", [](TSheet& s) { s.PrintLayout.Orientation = big; }},
        {"magnet line not a number",
         [](TSheet& s) {
             s.MagnetLinesH = {nan, inf};
         }},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.kav8"));
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    int loaded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TDocument doc;
            doc.New();
            FillSheet(doc.Sheet(0));
            c.set(doc.Sheet(0));
            QByteArray bytes;
            {
                TStreamWriter w(&bytes);
                ASSERT_TRUE(WriteDocumentData(w, doc, FileKind::Document));
                // The writer is flushed inside its own scope, so bytes holds the whole document
                // before it is written to the file.
                w.Flush();
            }
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        TScriptedPrompt prompts;
        TScopedPrompts scope(prompts);
        EditorHost host;
        TDocument doc;
        // The host must be set before loading, so the loaded sheets are built as editors.
        doc.Host = &host;
        if (!LoadDocumentFile(doc, file, FileKind::Document)) continue; // refused: fine
        ++loaded;
        g_warnings.clear();
        TSheet& sheet = doc.Sheet(0);
        (void)RenderThumbnail(sheet, 128);
        QString error;
        (void)PrintItemsToPdf(PrintItemsOf(doc, {0}, {}), {}, dir.filePath("p.pdf"), &error);
        (void)ExportSheetsToPdf(doc, {0}, {}, dir.filePath("s.pdf"), &error);
        TExportOptions png;
        png.Format = TExportFormat::PNG;
        // A resolution of 20 keeps the PNG small even when the sheet size is extreme.
        png.Resolution = 20;
        (void)ExportElements(ElementPointers(sheet.Elements),
                             PageRegion(sheet.SheetWidth, sheet.SheetHeight), png,
                             dir.filePath("e.png"), &error);
        // The cast relies on EditorHost having built this sheet as a TEditor.
        auto& view = static_cast<TEditor&>(sheet);
        (void)SheetImage(view, {320, 240});
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QStringLiteral(" | ")).toStdString();
    }
    qInstallMessageHandler(previous);
    // 21 of the 24 cases must load, so only a few values may be refused by the reader.
    EXPECT_GT(loaded, 20) << "the reader takes most of these values and the outputs guard them";
}
