// SPDX-License-Identifier: GPL-3.0-or-later
// A report file may be any file a user opens: the reader must survive anything, and what it
// reads must write and read back as the same lines.
#include "output/rtf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        ReadRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QStringList clean;
    for (QString line : lines) {
        // The writer drops control characters other than TAB; the round trip compares the rest.
        line.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
        clean << line;
    }
    const QByteArray written = WriteRtf({{clean, {10, 20}}}, QStringLiteral("Arial"), 8);
    QStringList again = ReadRtf(written);
    // A trailing empty paragraph is not a line of its own when read.
    while (clean.size() > again.size() && clean.last().isEmpty())
        clean.removeLast();
    if (again != clean) std::abort();
    return 0;
}
