// SPDX-License-Identifier: GPL-3.0-or-later
// Library pages come from anywhere (backups, other users): reading must survive any bytes, the
// page filter must leave only components, and a page read completely must save and read back
// with the same element count. The summary reader of the library menu sees the same bytes.
#include "document/fileformat.h"
#include "document/sheet.h"
#include "elements/element.h"
#include "library/library.h"
#include "library/libtext.h"
#include "platform/stream.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = dir.path() + QStringLiteral("/page.lib");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(bytes);
    }
    const TPageSummary summary = ReadPageSummary(path, 1);

    TSheet page;
    const TLoadReport report = ReadLibraryPageData(bytes, page);
    // A page of one record that reads completely has a summary the menu can show, unless its
    // name is too long for the summary.
    if (report.Outcome == TLoadOutcome::Ok && report.SheetsStored == 1 && !summary.Readable() &&
        page.SheetName.size() < 100 && report.Version >= 80)
        std::abort();
    TLibrary lib(page);
    lib.ApplyPageFilter();
    for (const auto& e : page.Elements)
        if (e->TypeCode != etComponent) std::abort();
    if (report.Outcome != TLoadOutcome::Ok) return 0;
    QByteArray written;
    TStreamWriter w(&written);
    WriteLibraryPageData(w, page);
    w.Flush();
    TSheet again;
    if (ReadLibraryPageData(written, again).Outcome != TLoadOutcome::Ok) std::abort();
    if (again.Elements.size() != page.Elements.size()) std::abort();
    return 0;
}
