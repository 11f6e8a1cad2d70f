// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file is edited by hand: whatever it holds, the values read into the settings must
// be ones the program can use, and written back they must read as the same settings.
#include "support/localsettings.h"
#include "platform/inifile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void ReadAll(const TMemIniFile& ini, TLocal& l, const TSettingsContext& ctx) {
    ReadSettings(ini, l.Targets(), ctx);
    ReadDeferredSettings(ini, l.App, ctx.Viewer);
}

// What the program divides by, loops over or lays out with.
void CheckUsable(const TLocal& l) {
    if (l.App.Autosave.IntervalMs <= 0) std::abort();
    if (l.App.Library.Columns < 1 || l.App.Library.Columns > 10) std::abort();
    const TTextSettings& t = l.Texts;
    for (const TTextStyle* p : {&t.Text, &t.TextRect, &t.TextContact, &t.TextValue, &t.TextDesignator}) {
        const TTextStyle& preset = *p;
        if (preset.Alignment < 0 || preset.Alignment > 2) std::abort();
        if (preset.Name.trimmed().isEmpty()) std::abort();
    }
    for (const TPanelSettings::Panel* p :
         {&l.App.Panels.Properties, &l.App.Panels.Search, &l.App.Panels.Pages})
        if (p->Width < TPanelSettings::MinWidth || p->Width > TPanelSettings::MaxWidth) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the language and the program; the rest is the file.
    const TSettingsContext ctx{QStringLiteral("/nonexistent/data/"),
                               QStringLiteral("/nonexistent/documents/"), data[0] % 3,
                               (data[0] & 4) != 0};
    TMemIniFile ini{QString()};
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    TLocal first;
    ReadAll(ini, first, ctx);
    CheckUsable(first);

    // Written into an empty file and read again, the settings write the same bytes. (Without a
    // height for every text preset the writer leaves the file alone.)
    if (!SettingsWritable(first.Texts)) return 0;
    TMemIniFile written{QString()};
    if (!WriteSettings(written, first.Targets())) return 0; // a key the file cannot hold
    TMemIniFile reread{QString()};
    reread.LoadFromBytes(written.ToBytes());
    TLocal second;
    ReadAll(reread, second, ctx);
    CheckUsable(second);
    TMemIniFile again{QString()};
    if (!WriteSettings(again, second.Targets())) std::abort();
    if (again.ToBytes() != written.ToBytes()) std::abort();
    return 0;
}
