// SPDX-License-Identifier: GPL-3.0-or-later
// The custom colours file may hold anything: parsing must survive it, every slot must stay a
// colour, and what is parsed must write and read back as the same colours.
#include "document/customcolors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCustomColors colors = DefaultCustomColors();
    const int taken =
        ParseCustomColors(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), colors);
    if (taken < 0) std::abort();
    for (qint32 c : colors)
        if (c < 0 || c > 0xFFFFFF) std::abort();
    TCustomColors again;
    again.fill(-1);
    if (ParseCustomColors(FormatCustomColors(colors), again) != 16 || again != colors) std::abort();
    return 0;
}
