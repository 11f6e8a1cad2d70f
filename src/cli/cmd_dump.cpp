// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "cli/cli_document.h"
#include "document/document.h"
#include "elements/elementdump.h"
#include "platform/jsonstream.h"
#include "platform/systemerror.h"

#include <QJsonArray>
#include <cerrno>
#include <cstdio>

namespace {

// Two coordinates as a two-entry JSON array, for example pair(3, 4) gives [3, 4]. The sheet's
// scroll position and origin are written this way.
QJsonArray pair(double a, double b) { return QJsonArray{a, b}; }

// Each float is widened to double and appended in list order, so an empty list gives [].
QJsonArray floats(const std::vector<float>& list) {
    QJsonArray a;
    for (float f : list) a.append(double(f));
    return a;
}

QJsonObject printLayout(const TPrintLayout& p) {
    QJsonObject o;
    o.insert(QStringLiteral("Orientation"), p.Orientation);
    o.insert(QStringLiteral("OffsetX"), double(p.OffsetX));
    o.insert(QStringLiteral("OffsetY"), double(p.OffsetY));
    o.insert(QStringLiteral("ScalePercent"), p.ScalePercent);
    o.insert(QStringLiteral("UseScale"), p.UseScale);
    // The three bytes at p.Padding are written as six hex digits. For example, the bytes 0x01 0x00
    // 0xff become "0100ff".
    o.insert(QStringLiteral("Padding"),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(p.Padding), 3).toHex()));
    o.insert(QStringLiteral("PagesAcross"), p.PagesAcross);
    o.insert(QStringLiteral("PagesDown"), p.PagesDown);
    o.insert(QStringLiteral("Overlap"), p.Overlap);
    o.insert(QStringLiteral("ClipFlags"), p.ClipFlags);
    return o;
}

QJsonObject zoneGrid(const TZoneGrid& z) {
    QJsonObject o;
    o.insert(QStringLiteral("Width"), double(z.Width));
    o.insert(QStringLiteral("Height"), double(z.Height));
    o.insert(QStringLiteral("OffsetX"), double(z.OffsetX));
    o.insert(QStringLiteral("OffsetY"), double(z.OffsetY));
    o.insert(QStringLiteral("Columns"), z.Columns);
    o.insert(QStringLiteral("Rows"), z.Rows);
    o.insert(QStringLiteral("FirstColumn"), z.FirstColumn);
    o.insert(QStringLiteral("FirstRow"), z.FirstRow);
    return o;
}

// An element, the parts of containers written one element at a time.
void writeElement(TJsonStream& out, const TElement& e) {
    std::vector<TDumpPart> parts;
    // DumpElementApart puts the element's own fields in o and fills parts with the keys whose
    // content is held back. Each part holds either one element (Single) or a list of elements
    // (List).
    const QJsonObject o = DumpElementApart(e, parts);
    // With nothing held back, the whole element goes out as one finished object.
    if (parts.empty()) {
        out.Value(o);
        return;
    }
    // The writers capture p by reference into parts, which outlives out.Object below. Keying by
    // p.Key means a repeated key keeps only its last writer.
    std::map<QString, TJsonStream::TWriter> written;
    for (const TDumpPart& p : parts)
        written[p.Key] = [&p](TJsonStream& j) {
            // A part without Single is taken to hold List. Nested elements recurse through
            // writeElement, so containers inside containers are streamed the same way.
            if (p.Single) {
                writeElement(j, *p.Single);
                return;
            }
            j.BeginArray();
            for (const auto& child : *p.List) writeElement(j, *child);
            j.EndArray();
        };
    out.Object(o, written);
}

// The sheet's fields; its elements are written one by one after their neighbours in key order.
void writeSheet(TJsonStream& out, const TSheet& s) {
    QJsonObject o;
    o.insert(QStringLiteral("SheetName"), s.SheetName);
    o.insert(QStringLiteral("SheetDescription"), s.SheetDescription);
    o.insert(QStringLiteral("ReserveSheet"), s.ReserveSheet);
    o.insert(QStringLiteral("SheetWidth"), s.SheetWidth);
    o.insert(QStringLiteral("SheetHeight"), s.SheetHeight);
    o.insert(QStringLiteral("GridSize"), s.GridSize);
    o.insert(QStringLiteral("Zoom"), double(s.Zoom));
    o.insert(QStringLiteral("ScrollPosition"), pair(s.ScrollPosition.x(), s.ScrollPosition.y()));
    o.insert(QStringLiteral("Origin"), pair(s.Origin.X, s.Origin.Y));
    o.insert(QStringLiteral("Scale"), s.Scale);
    o.insert(QStringLiteral("UnitDivisor"), s.UnitDivisor);
    o.insert(QStringLiteral("PrintLayout"), printLayout(s.PrintLayout));
    o.insert(QStringLiteral("ZoneGrid"), zoneGrid(s.ZoneGrid));
    o.insert(QStringLiteral("ZoneGridVisible"), s.ZoneGridVisible);
    o.insert(QStringLiteral("MagnetLinesH"), floats(s.MagnetLinesH));
    o.insert(QStringLiteral("MagnetLinesV"), floats(s.MagnetLinesV));
    // The Elements writer captures s by reference, so it has to run inside out.Object, before
    // writeSheet returns.
    out.Object(o, {{QStringLiteral("Elements"), [&](TJsonStream& j) {
                        j.BeginArray();
                        for (const auto& e : s.Elements) writeElement(j, *e);
                        j.EndArray();
                    }}});
}

int dump(const QStringList& args) {
    TDocument doc;
    TCliFile file;
    const int code =
        ReadFileArgument(args, QStringLiteral("kavro-cli dump FILE [--kind KIND]"), doc, file);
    if (code != ExitOk) return code;

    QJsonObject options;
    options.insert(QStringLiteral("ComponentPageNumbers"), doc.ComponentPageNumbers);
    options.insert(QStringLiteral("SheetPageNumbers"), doc.SheetPageNumbers);
    options.insert(QStringLiteral("PageNumberPrefix"), doc.PageNumberPrefix);
    options.insert(QStringLiteral("PrintSelection"), doc.PrintSelection);
    QJsonArray vars;
    for (const TUserVariable& v : doc.UserVariables)
        vars.append(QJsonObject{{QStringLiteral("Name"), v.Name}, {QStringLiteral("Value"), v.Value}});
    QJsonObject o;
    o.insert(QStringLiteral("kind"), QString::fromLatin1(FileKindName(file.Kind)));
    o.insert(QStringLiteral("version"), file.Report.Version);
    o.insert(QStringLiteral("options"), options);
    o.insert(QStringLiteral("UserVariables"), vars);
    // CurrentIndex is written as it is, without the clamp to 0 that export applies when choosing
    // the current sheet.
    o.insert(QStringLiteral("CurrentSheet"), doc.CurrentIndex());
    // Streamed: the text of a large document is many times its size in memory.
    TJsonStream out(stdout);
    // Sheets are written in index order, 0 to SheetCount() - 1.
    out.Object(o, {{QStringLiteral("sheets"), [&](TJsonStream& j) {
                        j.BeginArray();
                        for (int i = 0; i < doc.SheetCount(); ++i) writeSheet(j, doc.Sheet(i));
                        j.EndArray();
                    }}});
    out.EndDocument();
    // Ok() is tested before fflush, so fflush runs only on a healthy stream. The error then comes
    // from the stream itself, or from errno when only the final flush failed.
    if (!out.Ok() || std::fflush(stdout) != 0) {
        const int error = out.Ok() ? errno : out.Error();
        CliError(QStringLiteral("cannot write the dump: %1").arg(SystemErrorText(error)));
        return ExitCannotWrite;
    }
    return ExitOk;
}

// Registers "dump" with its synopsis and one-line summary, with dump as the handler.
const CliCommand command("dump", "dump FILE [--kind document|sheet|form|library]",
                         "JSON of everything the file stores", dump);
} // namespace
