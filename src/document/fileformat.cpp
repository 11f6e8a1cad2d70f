// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/fileformat.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "elements/elementlist.h"
#include "elements/registers.h"
#include "platform/cp1252.h"
#include "platform/stream.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// The header is written as a short string of this length. readHeader expects the letters at bytes
// 1 to 5 and two version digits at bytes 6 and 7, so "KAVRO80" gives version 8 * 10 + 0 = 80.
constexpr int kHeaderSize = 11;
// Upper bounds for sheet and grid sizes on reading; stored values below 1 become 1.
constexpr qint32 kMaxSheetMm = 100000;
constexpr qint32 kMaxGrid = 100000;



// Replaces NaN and infinities read from a file with the given fallback.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// ---------------------------------------------------------------------------------------------
// Writing

void writeHeader(TStreamWriter& s) { s.WriteShortString(QStringLiteral("KAVRO80"), kHeaderSize); }

void writeUserVariables(TStreamWriter& s, const TUserVariables& vars) {
    // A block the reader would refuse must never be written: entries are cut to the stored
    // limit, and variables beyond the limit are left out.
    QStringList entries;
    for (const TUserVariable& v : vars) {
        // Variables without a name are not written.
        if (v.Name.isEmpty()) continue;
        if (entries.size() == kMaxUserVariables) break;
        QString entry = v.Name + QLatin1Char('|') + v.Value;
        if (entry.size() > kMaxUserVariableEntry) {
            qsizetype n = kMaxUserVariableEntry;
            // A cut between the two halves of a surrogate pair would leave a lone high surrogate,
            // so the cut moves one unit earlier.
            if (entry.at(n - 1).isHighSurrogate()) --n;
            entry.truncate(n);
        }
        entries.append(entry);
    }
    // The count of written entries comes first, then each entry as a string.
    s.WriteI32(static_cast<qint32>(entries.size()));
    for (const QString& e : entries) s.WriteString(e);
}

// The order must match the version 80 reader in readSheetsData: two flags, then the prefix, then
// the print selection.
void writeOptions(TStreamWriter& s, const TDocument& doc) {
    s.WriteBool(doc.ComponentPageNumbers);
    s.WriteBool(doc.SheetPageNumbers);
    s.WriteString(doc.PageNumberPrefix);
    s.WriteString(doc.PrintSelection);
}

// The field order mirrors readPrintLayout, including the three raw padding bytes after UseScale.
void writePrintLayout(TStreamWriter& s, const TPrintLayout& p) {
    s.WriteI32(p.Orientation);
    s.WriteF32(p.OffsetX);
    s.WriteF32(p.OffsetY);
    s.WriteI32(p.ScalePercent);
    s.WriteU8(p.UseScale);
    s.WriteRaw(p.Padding, 3);
    s.WriteI32(p.PagesAcross);
    s.WriteI32(p.PagesDown);
    s.WriteI32(p.Overlap);
    s.WriteI32(p.ClipFlags);
}

void writeZoneGrid(TStreamWriter& s, const TZoneGrid& z) {
    s.WriteF32(z.Width);
    s.WriteF32(z.Height);
    s.WriteF32(z.OffsetX);
    s.WriteF32(z.OffsetY);
    s.WriteI32(z.Columns);
    s.WriteI32(z.Rows);
    s.WriteI32(z.FirstColumn);
    s.WriteI32(z.FirstRow);
}

void writeFloatList(TStreamWriter& s, const std::vector<float>& list) {
    // Stores the count minus one, so an empty list writes -1, which readFloatList reads back as
    // empty; three lines write 2.
    s.WriteI32(static_cast<qint32>(list.size()) - 1);
    for (float f : list) s.WriteF32(f);
}

// The name comes first here, but on reading ReadSheetRecord takes it before calling
// readSheetStart. Height precedes width.
void writeSheetStart(TStreamWriter& s, const TSheet& sheet) {
    s.WriteString(sheet.SheetName);
    s.WriteI32(sheet.SheetHeight);
    s.WriteI32(sheet.SheetWidth);
    s.WriteI32(sheet.GridSize);
    s.WriteI32(sheet.ScrollPosition.x());
    s.WriteI32(sheet.ScrollPosition.y());
    s.WriteF32(sheet.Zoom);
    WriteElementList(s, sheet.Elements);
}

// Filter for WriteElementList that keeps only form-layer elements.
bool isFormLayer(const TElement& e) { return e.FormLayer; }

// ---------------------------------------------------------------------------------------------
// Reading

struct THeader {
    // Stays false unless the header matches.
    bool Kavro = false;
    int Version = 0;
};

THeader readHeader(const QByteArray& data) {
    THeader h;
    // Shorter data or a mismatch gives a header with Kavro false, which callers report as
    // NotKavro.
    if (data.size() < kHeaderSize) return h;
    const char d6 = data.at(6), d7 = data.at(7);
    if (data.mid(1, 5) != "KAVRO" || d6 < '0' || d6 > '9' || d7 < '0' || d7 > '9') return h;
    h.Kavro = true;
    h.Version = (d6 - '0') * 10 + (d7 - '0');
    return h;
}

// A string of at most `limit` UTF-16 code units; longer ones are refused before reading.
QString readLimitedString(TStreamReader& s, int limit) {
    const qint64 at = s.Pos();
    // The count is only peeked so an oversized length is refused before any string is read. The
    // stream then seeks back so ReadString reads the field from its start.
    const qint32 n = s.ReadI32();
    if (n < 0 || n > limit)
        throw LoadError(QStringLiteral("user variable of %1 characters").arg(n), at);
    s.Seek(at);
    return s.ReadString();
}

// Before version 80: int32 n, then n + 1 bytes holding a short string of n characters.
QString readLegacyLimitedString(TStreamReader& s, int limit) {
    const qint64 at = s.Pos();
    const qint32 n = s.ReadI32();
    if (n < 0 || n > limit)
        throw LoadError(QStringLiteral("user variable of %1 characters").arg(n), at);
    // The field always spans n + 1 bytes, and its first byte holds the used length, capped at n.
    // With n = 10 and a first byte of 4, four characters are decoded and eleven bytes consumed.
    const char* field = s.ReadSpan(qint64(n) + 1);
    const int len = qMin<int>(static_cast<quint8>(field[0]), n);
    return FromCp1252(field + 1, len);
}

void readUserVariables(TStreamReader& s, TUserVariables& vars, int version) {
    const qint64 at = s.Pos();
    const qint32 count = s.ReadI32();
    // More than the limit is damage; zero or a negative count means no variables.
    if (count > kMaxUserVariables)
        throw LoadError(QStringLiteral("%1 user variables").arg(count), at);
    if (count <= 0) return;
    // Before anything is read, the count is checked against the data at 4 bytes per entry.
    s.CheckCount(count, 4, "user variables");
    // Entries merge into the variables passed in. Document loads clear these first; sheet files
    // and form sheets add to the ones present.
    TUserVariableMerger merger(vars);
    for (qint32 i = 0; i < count; ++i) {
        const QString entry = version >= 80 ? readLimitedString(s, kMaxUserVariableEntry)
                                            : readLegacyLimitedString(s, kMaxUserVariableEntry);
        merger.Merge(entry);
    }
}

void readPrintLayout(TStreamReader& s, TPrintLayout& p) {
    p.Orientation = s.ReadI32();
    p.OffsetX = s.ReadF32();
    p.OffsetY = s.ReadF32();
    p.ScalePercent = s.ReadI32();
    p.UseScale = s.ReadU8();
    s.ReadRaw(p.Padding, 3);
    p.PagesAcross = s.ReadI32();
    p.PagesDown = s.ReadI32();
    p.Overlap = s.ReadI32();
    p.ClipFlags = s.ReadI32();
    // Values the print preview divides by or loops over stay within their ranges.
    const TPrintLayout defaults;
    // For example, PagesAcross of 0 becomes 1 and 9 becomes 6, and an Orientation of 3 takes the
    // default.
    if (p.Orientation < 0 || p.Orientation > 2) p.Orientation = defaults.Orientation;
    p.OffsetX = finiteOr(p.OffsetX, 0);
    p.OffsetY = finiteOr(p.OffsetY, 0);
    p.ScalePercent = std::clamp(p.ScalePercent, 1, 100000);
    p.PagesAcross = std::clamp(p.PagesAcross, 1, 6);
    p.PagesDown = std::clamp(p.PagesDown, 1, 6);
    p.Overlap = std::clamp(p.Overlap, 0, 20);
}

void readZoneGrid(TStreamReader& s, TZoneGrid& z) {
    // Reads into a local copy that is assigned only at the end, so an exception halfway leaves z
    // as it was.
    TZoneGrid r;
    r.Width = s.ReadF32();
    r.Height = s.ReadF32();
    r.OffsetX = s.ReadF32();
    r.OffsetY = s.ReadF32();
    r.Columns = s.ReadI32();
    r.Rows = s.ReadI32();
    r.FirstColumn = s.ReadI32();
    r.FirstRow = s.ReadI32();
    // The zone width is divided by the column count and positions by the zone width.
    const TZoneGrid d;
    // For example, a width of 0 becomes 1, a NaN width takes the default, and 80 columns become
    // 50.
    r.Width = std::isfinite(r.Width) ? std::clamp(r.Width, 1.0f, 1e7f) : d.Width;
    r.Height = std::isfinite(r.Height) ? std::clamp(r.Height, 1.0f, 1e7f) : d.Height;
    r.OffsetX = std::isfinite(r.OffsetX) ? std::clamp(r.OffsetX, -1e7f, 1e7f) : d.OffsetX;
    r.OffsetY = std::isfinite(r.OffsetY) ? std::clamp(r.OffsetY, -1e7f, 1e7f) : d.OffsetY;
    r.Columns = std::clamp(r.Columns, 1, 50);
    r.Rows = std::clamp(r.Rows, 1, 50);
    r.FirstColumn = std::clamp(r.FirstColumn, -1000000, 1000000);
    r.FirstRow = std::clamp(r.FirstRow, -1000000, 1000000);
    z = r;
}

void readFloatList(TStreamReader& s, std::vector<float>& list) {
    const qint32 countMinusOne = s.ReadI32();
    list.clear();
    // Any negative value, not only -1, gives an empty list.
    if (countMinusOne < 0) return;
    // Widened to 64 bits so that a stored INT_MAX does not overflow when one is added.
    const qint64 count = qint64(countMinusOne) + 1;
    // Checked before reserving, so a huge count is refused before memory is allocated.
    s.CheckCount(count, 4, "magnet lines");
    list.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) list.push_back(s.ReadF32());
}

// Fields 2 to 8 of a sheet record: size, grid, scroll position, zoom and the element list.
void readSheetStart(TStreamReader& s, TSheet& sheet, int version, bool registerTexts) {
    sheet.SheetHeight = std::clamp(s.ReadI32(), 1, kMaxSheetMm);
    sheet.SheetWidth = std::clamp(s.ReadI32(), 1, kMaxSheetMm);
    // Files before version 80 hold two extra bytes between width and grid size, which are skipped
    // unread.
    if (version < 80) s.Skip(2);
    sheet.GridSize = std::clamp(s.ReadI32(), 1, kMaxGrid);
    const qint32 sx = s.ReadI32();
    const qint32 sy = s.ReadI32();
    sheet.ScrollPosition = QPoint(sx, sy);
    sheet.StoreZoom(s.ReadF32());
    // Sheet records pass true for registerTexts; library pages pass false.
    ReadElementList(s, sheet.Elements, registerTexts);
}

// Fields 9 to 18 of a full sheet record.
void readSheetRest(TStreamReader& s, TSheet& sheet, int version) {
    readFloatList(s, sheet.MagnetLinesH);
    readFloatList(s, sheet.MagnetLinesV);
    // Fields arrive in version order: the origin since 60, then scale, unit divisor and
    // description since 70, then print layout, reserve flag, zone grid and its visibility since
    // 80. In older files these fields keep the values the new sheet was created with.
    if (version >= 60) {
        const float ox = s.ReadF32();
        const float oy = s.ReadF32();
        sheet.Origin = {finiteOr(ox, 0), finiteOr(oy, 0)};
    }
    if (version >= 70) {
        const double scale = s.ReadF64();
        // A non-finite or non-positive scale becomes 1.0.
        sheet.Scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
        sheet.UnitDivisor = s.ReadI32();
        // Descriptions before version 80 are ANSI strings.
        sheet.SheetDescription = version >= 80 ? s.ReadString() : s.ReadAnsiString();
    }
    if (version >= 80) {
        readPrintLayout(s, sheet.PrintLayout);
        sheet.ReserveSheet = s.ReadBool();
        readZoneGrid(s, sheet.ZoneGrid);
        sheet.ZoneGridVisible = s.ReadBool();
    }
}

// Components whose body holds nothing are dropped. This is part of reading, not an edit: no
// undo step, no change of Modified.
void removeEmptyComponents(TSheet& sheet) {
    auto& list = sheet.Elements;
    for (auto it = list.begin(); it != list.end();) {
        TComponentLinks* c = AsComponent(it->get());
        if (c && c->BodyIsEmpty()) {
            // The component is unregistered from what loading recorded before it is erased, so the
            // registers keep no entry for a removed element.
            UnregisterLoadedElements(it->get());
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// Builds a failure report with its stage, reason and byte offset.
TLoadReport failed(TLoadOutcome outcome, TDamageStage stage, const QString& reason, qint64 at) {
    TLoadReport r;
    r.Outcome = outcome;
    r.Stage = stage;
    r.Reason = reason;
    r.Offset = at;
    return r;
}

// Turns any error of a reader into a damage description.
template <typename F> bool guarded(TLoadReport& report, TDamageStage stage, F&& f) {
    try {
        f();
        return true;
    } catch (const LoadError& e) {
        report.Reason = e.What;
        report.Offset = e.Offset;
    } catch (const std::bad_alloc&) {
        report.Reason = QStringLiteral("out of memory");
    } catch (const std::exception& e) {
        report.Reason = QString::fromLocal8Bit(e.what());
    }
    report.Outcome = TLoadOutcome::Damaged;
    report.Stage = stage;
    return false;
}

TLoadReport readFormSheetData(TDocument& doc, const QByteArray& data, const TLoadOptions& options) {
    TLoadReport report;
    TSheet* sheet = doc.CurrentSheet();
    // A form sheet loads into the current sheet, so without one nothing is read.
    if (!sheet) return failed(TLoadOutcome::CannotRead, TDamageStage::None,
                              QStringLiteral("no sheet to load the form sheet into"), -1);
    TStreamReader s(data);
    qint64 version = 40;
    if (!guarded(report, TDamageStage::Elements, [&] {
            const qint32 first = s.ReadI32();
            // A first value below -1 is the negated version; the writer stores -80 for version 80.
            // Anything else is a versionless file taken as version 40, and the stream goes back to
            // 0 because that value belongs to the data.
            if (first < -1)
                version = -qint64(first);
            else
                s.Seek(0);
        }))
        return report;
    // Capped at 2^30 so the version fits the report's int even for a first value such as INT_MIN.
    report.Version = int(qMin<qint64>(version, 1 << 30));
    if (version > kCurrentFileVersion) {
        report.Outcome = TLoadOutcome::NewerVersion;
        return report;
    }
    s.Version = int(version);
    ComponentRegister().clear();
    // Variables, elements and zone grid are read into copies, so a failed read leaves the document
    // and the sheet untouched.
    TUserVariables vars = doc.UserVariables;
    TElementList elements;
    TZoneGrid zoneGrid = sheet->ZoneGrid;
    const bool ok = guarded(report, TDamageStage::Elements, [&] {
        if (version >= 60) readUserVariables(s, vars, int(version));
        ReadElementList(s, elements);
        for (const auto& e : elements) e->SetFormLayer(true);
        // The zone grid is optional: a file ending after the elements keeps the sheet's current
        // grid.
        if (!s.AtEnd()) readZoneGrid(s, zoneGrid);
    });
    // Trailing bytes are counted only after a complete read.
    report.Trailing = ok ? s.Remaining() : 0;
    if (!ok) {
        ComponentRegister().clear();
        return report;
    }
    // Only a completely read file touches the sheet.
    if (options.ReplaceFormSheet) sheet->DeleteFormSheetElements();
    sheet->Elements.Append(std::move(elements));
    sheet->ZoneGrid = zoneGrid;
    sheet->GatherFormLayer();
    doc.UserVariables = vars;
    RelinkComponents(doc.ElementLists(), false);
    // Applying the default form sheet does not count as an edit.
    if (!options.ApplyingDefaultFormSheet) doc.Modified = true;
    report.Passes = 1;
    return report;
}

TLoadReport readSheetsData(TDocument& doc, const QByteArray& data, FileKind kind) {
    TLoadReport report;
    const THeader header = readHeader(data);
    if (!header.Kavro) return failed(TLoadOutcome::NotKavro, TDamageStage::None,
                                     QStringLiteral("no Kavro header"), 0);
    const int version = header.Version;
    report.Version = version;
    if (version > kCurrentFileVersion) {
        report.Outcome = TLoadOutcome::NewerVersion;
        return report;
    }
    const bool isDocument = kind == FileKind::Document;
    // Sheets from this index on are the ones this load appended; a re-read pass removes only
    // those.
    const int firstNew = doc.SheetCount();

    for (;;) {
        // Passes counts the reads of the data; only the trailer check below starts a second one.
        ++report.Passes;
        TStreamReader s(data);
        s.Version = version;
        s.Seek(kHeaderSize);
        // The setting in effect while this pass builds component labels, compared with the trailer
        // afterwards.
        const bool pageNumbersInEffect = doc.ComponentPageNumbers;
        if (!guarded(report, TDamageStage::Variables, [&] {
                // Only documents replace user variables and read the options block. Sheet files
                // store none, as WriteDocumentData writes none for them.
                if (isDocument) doc.UserVariables.clear();
                if (version >= 60) readUserVariables(s, doc.UserVariables, version);
                if (isDocument && version >= 61) {
                    doc.ComponentPageNumbers = s.ReadBool();
                    doc.SheetPageNumbers = s.ReadBool();
                    if (version >= 80) {
                        doc.PageNumberPrefix = s.ReadString();
                        doc.PrintSelection = s.ReadString();
                    } else {
                        doc.PrintSelection.clear();
                    }
                }
            }))
            return report;

        qint32 current = 0;
        {
            // Sheets created while the document is loading are not shown.
            TDocument::TLoadingScope loading(doc);
            ComponentRegister().clear();
            LoadedTextRegister().clear();
            qint64 stored = 0;
            if (!guarded(report, TDamageStage::Sheets, [&] {
                    // A negative current index becomes 0. The stored value is the count minus one,
                    // so -1 means no sheets and 0 means one.
                    current = qMax(0, s.ReadI32());
                    stored = qMax<qint64>(0, qint64(s.ReadI32()) + 1);
                })) {
                return report;
            }
            // Capped so the count fits the report's int.
            report.SheetsStored = int(qMin<qint64>(stored, INT_MAX));
            report.SheetsRead = 0;
            for (qint64 i = 0; i < stored; ++i) {
                // A record only adds to the registers (and takes out only what it added), so
                // their sizes are the copy of them taken before it.
                const size_t componentsBefore = ComponentRegister().size();
                const size_t textsBefore = LoadedTextRegister().size();
                const int sheetsBefore = doc.SheetCount();
                if (!guarded(report, TDamageStage::Sheets,
                             [&] { ReadSheetRecord(s, doc, version); })) {
                    // A failed record cuts the registers back to their sizes before it and removes
                    // a sheet it had created. The document then keeps only the complete records
                    // before it, which SheetsRead counts.
                    ComponentRegister().resize(std::min(componentsBefore, ComponentRegister().size()));
                    LoadedTextRegister().resize(std::min(textsBefore, LoadedTextRegister().size()));
                    if (doc.SheetCount() > sheetsBefore) doc.RemoveSheet(doc.SheetCount() - 1);
                    // What was read stays consistent: its components are linked.
                    RelinkComponents(doc.ElementLists(), false);
                    LoadedTextRegister().clear();
                    return report;
                }
                ++report.SheetsRead;
            }
        }
        RelinkComponents(doc.ElementLists(), false);

        // Versions 50 to 60 store the page number flags after the sheets instead of before them.
        if (isDocument && version >= 50 && version <= 60) {
            bool componentPageNumbers = false, sheetPageNumbers = false;
            if (!guarded(report, TDamageStage::Trailer, [&] {
                    componentPageNumbers = s.ReadBool();
                    sheetPageNumbers = s.ReadBool();
                })) {
                LoadedTextRegister().clear();
                return report;
            }
            doc.SheetPageNumbers = sheetPageNumbers;
            // Only the first pass re-reads, so at most two passes run. The second pass starts with
            // the stored setting in effect and therefore matches.
            if (componentPageNumbers != pageNumbersInEffect && report.Passes == 1) {
                // Component labels were built with the other setting: read everything again.
                doc.ComponentPageNumbers = componentPageNumbers;
                while (doc.SheetCount() > firstNew) doc.RemoveSheet(doc.SheetCount() - 1);
                report.SheetsRead = 0;
                continue;
            }
            doc.ComponentPageNumbers = componentPageNumbers;
        }

        if (isDocument) {
            // A document without stored sheets still gets one empty sheet. The stored current
            // index is clamped to the last sheet, so 7 with three sheets shows sheet 2.
            if (doc.SheetCount() == 0) doc.CreateSheet(false);
            doc.ShowSheet(std::min<int>(current, doc.SheetCount() - 1));
            doc.ClearSheetHistory();
        } else if (doc.SheetCount() > 0) {
            // A sheet file shows the document's last sheet and marks the document as changed.
            doc.ShowSheet(doc.SheetCount() - 1);
            doc.Modified = true;
        }
        if (doc.Host) doc.Host->SheetsChanged();
        // Text links of files before version 80 are converted once all sheets are in place.
        if (version < 80) ConvertLegacyTextLinks(doc.ElementLists());
        LoadedTextRegister().clear();
        report.Trailing = s.Remaining();
        return report;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

TLoadReport CheckFileHead(const QByteArray& head, FileKind kind) {
    TLoadReport r;
    if (kind == FileKind::FormSheetFile) {
        if (head.size() < 4) return r; // the reader reports the short file
        const qint32 first = qFromLittleEndian<qint32>(head.constData());
        // The same version rule as readFormSheetData, applied to the first four bytes.
        const qint64 version = first < -1 ? -qint64(first) : 40;
        if (version > kCurrentFileVersion) {
            r.Outcome = TLoadOutcome::NewerVersion;
            r.Version = int(qMin<qint64>(version, 1 << 30));
        }
        return r;
    }
    // All other kinds start with the text header.
    const THeader header = readHeader(head);
    if (!header.Kavro)
        return failed(TLoadOutcome::NotKavro, TDamageStage::None, QStringLiteral("no Kavro header"), 0);
    if (header.Version > kCurrentFileVersion) {
        r.Outcome = TLoadOutcome::NewerVersion;
        r.Version = header.Version;
    }
    // An untouched report lets the load go on to read the whole file.
    return r;
}

bool FileKindOfName(const QString& fileName, FileKind& kind) {
    // The suffix is compared in lower case: "Plan.KAV8" and "old.bak" are Documents. An unknown
    // suffix returns false and leaves kind unchanged.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("kav8") || ext == QLatin1String("kav") || ext == QLatin1String("bak"))
        kind = FileKind::Document;
    else if (ext == QLatin1String("blt"))
        kind = FileKind::SheetFile;
    else if (ext == QLatin1String("sbk"))
        kind = FileKind::FormSheetFile;
    else if (ext == QLatin1String("lib"))
        kind = FileKind::LibraryPage;
    else
        return false;
    return true;
}

const char* FileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::Document: return "document";
    case FileKind::SheetFile: return "sheet file";
    case FileKind::FormSheetFile: return "form sheet";
    case FileKind::LibraryPage: return "library page";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

void WriteMagnetLineList(TStreamWriter& s, const std::vector<float>& lines) {
    writeFloatList(s, lines);
}

void ReadMagnetLineList(TStreamReader& s, std::vector<float>& lines) {
    readFloatList(s, lines);
}

void WriteSheetRecord(TStreamWriter& s, const TSheet& sheet) {
    // Always writes the current layout, with every field ReadSheetRecord reads at version 80 and
    // above, in the same order.
    writeSheetStart(s, sheet);
    writeFloatList(s, sheet.MagnetLinesH);
    writeFloatList(s, sheet.MagnetLinesV);
    s.WriteF32(sheet.Origin.X);
    s.WriteF32(sheet.Origin.Y);
    s.WriteF64(sheet.Scale);
    s.WriteI32(sheet.UnitDivisor);
    s.WriteString(sheet.SheetDescription);
    writePrintLayout(s, sheet.PrintLayout);
    s.WriteBool(sheet.ReserveSheet);
    writeZoneGrid(s, sheet.ZoneGrid);
    s.WriteBool(sheet.ZoneGridVisible);
}

void ReadSheetRecord(TStreamReader& s, TDocument& doc, int version) {
    // The name is read before the sheet is created, so a failure there adds no sheet. A later
    // failure leaves the new sheet for the caller to remove.
    const QString name = version >= 80 ? s.ReadString() : s.ReadShortString(31);
    TSheet& sheet = doc.CreateSheet(false);
    sheet.SheetName = name;
    readSheetStart(s, sheet, version, true);
    readSheetRest(s, sheet, version);
    removeEmptyComponents(sheet);
}

bool WriteDocumentData(TStreamWriter& s, const TDocument& doc, FileKind kind) {
    // The writer's pixel compression follows the document setting for every kind.
    s.CompressPixels = doc.Settings.CompressPictures;
    const TSheet* current = doc.CurrentSheet();
    switch (kind) {
    case FileKind::FormSheetFile:
        if (!current) return false;
        // The negated version marks the versioned form sheet format. Only form-layer elements of
        // the current sheet are written, followed by its zone grid.
        s.WriteI32(-kCurrentFileVersion);
        writeUserVariables(s, doc.UserVariables);
        WriteElementList(s, current->Elements, isFormLayer);
        writeZoneGrid(s, current->ZoneGrid);
        return true;
    case FileKind::SheetFile:
        if (!current) return false;
        writeHeader(s);
        writeUserVariables(s, doc.UserVariables);
        // Current index 0 and a stored count minus one of 0, so exactly one sheet record follows;
        // no options block.
        s.WriteI32(0);
        s.WriteI32(0);
        WriteSheetRecord(s, *current);
        return true;
    case FileKind::LibraryPage:
        if (!current) return false;
        WriteLibraryPageData(s, *current);
        return true;
    case FileKind::Document:
        writeHeader(s);
        writeUserVariables(s, doc.UserVariables);
        writeOptions(s, doc);
    {
        // The component editor's sheet belongs to no document.
        std::vector<const TSheet*> sheets;
        int currentIndex = 0;
        for (int i = 0; i < doc.SheetCount(); ++i) {
            if (doc.Sheet(i).ComponentEditorSheet) continue;
            // Tracks the position of the last kept sheet at or before the current one. With sheets
            // A, editor sheet, B and current index 2, B lands at 1. With current index 1 on the
            // editor sheet, A's 0 stays.
            if (i <= doc.CurrentIndex()) currentIndex = int(sheets.size());
            sheets.push_back(&doc.Sheet(i));
        }
        s.WriteI32(currentIndex);
        // Count minus one; it is -1 when every sheet was skipped, which the reader takes as no
        // sheets.
        s.WriteI32(int(sheets.size()) - 1);
        for (const TSheet* sheet : sheets) WriteSheetRecord(s, *sheet);
        return true;
    }
    }
    return false;
}

TLoadReport ReadDocumentData(TDocument& doc, const QByteArray& data, FileKind kind,
                             const TLoadOptions& options) {
    TLoadReport report;
    switch (kind) {
    case FileKind::FormSheetFile:
        report = readFormSheetData(doc, data, options);
        break;
    case FileKind::LibraryPage: {
        // The page is created first and removed again when the read did not succeed.
        TSheet& sheet = doc.CreateSheet(false);
        report = ReadLibraryPageData(data, sheet);
        if (report.Outcome != TLoadOutcome::Ok) doc.RemoveSheet(doc.IndexOf(&sheet));
        break;
    }
    case FileKind::Document:
    case FileKind::SheetFile:
        report = readSheetsData(doc, data, kind);
        break;
    }
    // The stored values shown (dimension values, dot sizes, placeholder texts, text box lines
    // laid out before their sheets were complete) may be stale: every reader of the document
    // sees them as the screen will show them.
    doc.UpdateDerived();
    return report;
}

void WriteLibraryPageData(TStreamWriter& s, const TSheet& page) {
    writeHeader(s);
    // Current index and count minus one, both 0, then only the start fields of one sheet; pages
    // store no user variables.
    s.WriteI32(0);
    s.WriteI32(0);
    writeSheetStart(s, page);
}

TLoadReport ReadLibraryPageData(const QByteArray& data, TSheet& page) {
    TLoadReport report;
    const THeader header = readHeader(data);
    if (!header.Kavro) return failed(TLoadOutcome::NotKavro, TDamageStage::None,
                                     QStringLiteral("no Kavro header"), 0);
    report.Version = header.Version;
    if (header.Version > kCurrentFileVersion) {
        report.Outcome = TLoadOutcome::NewerVersion;
        return report;
    }
    ComponentRegister().clear();
    report.Passes = 1;
    // Reading stays set during the read and is cleared afterwards on failure too, because guarded
    // catches the errors.
    page.Reading = true;
    const bool ok = guarded(report, TDamageStage::Elements, [&] {
        TStreamReader s(data);
        s.Version = header.Version;
        s.Seek(kHeaderSize);
        // The stored current index is read and ignored.
        s.ReadI32();
        const qint64 stored = qMax<qint64>(0, qint64(s.ReadI32()) + 1);
        report.SheetsStored = int(qMin<qint64>(stored, INT_MAX));
        // Every stored record is read into the same page object.
        for (qint64 i = 0; i < stored; ++i) {
            page.SheetName = header.Version >= 80 ? s.ReadString() : s.ReadShortString(31);
            readSheetStart(s, page, header.Version, false);
            ++report.SheetsRead;
        }
        report.Trailing = s.Remaining();
    });
    page.Reading = false;
    if (!ok) {
        ComponentRegister().clear();
        return report;
    }
    // Unlike document and form sheet loads, the page is relinked with the flag set to true.
    RelinkComponents({&page.Elements}, true);
    return report;
}
