// SPDX-License-Identifier: GPL-3.0-or-later
// The text constants file may be any text a user saved: decoding must survive anything, and the
// list the program keeps must save and read back as the same list.
#include "document/textconstants.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList list =
        DecodeTextFileLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& line : list)
        if (line.contains(u'\r') || line.contains(u'\n')) std::abort();
    NormalizeTextConstants(list);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].trimmed().isEmpty()) std::abort();
        if (i > 0 && list[i - 1].compare(list[i], Qt::CaseInsensitive) > 0) std::abort();
    }
    const QByteArray saved = EncodeTextConstants(list);
    QStringList again = DecodeTextFileLines(saved);
    NormalizeTextConstants(again);
    if (again != list) std::abort();
    if (EncodeTextConstants(again) != saved) std::abort();
    return 0;
}
