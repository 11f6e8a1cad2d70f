// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/partslistsettings.h"

#include <functional>
#include <gtest/gtest.h>

// What the window writes it reads back; the keys of others in the section stay.
TEST(PartsListSettings, RoundTripKeepsOtherKeys) {
    // Every field is set away from its default before writing. The key list already holds a
    // foreign key and a lower-case "se_fontsize". Reading it back must give equal settings. The
    // matching key keeps its spelling and position and only gets the new value. A second write
    // still leaves 21 entries.
    TPartsListWindowSettings s;
    s.Merge = s.FileData = s.ByFrequency = s.Landscape = true;
    s.Extra = {true, false, true, false};
    s.VerticalLines = false;
    s.Font = QStringLiteral("Liberation Serif");
    s.FontSize = 12;
    s.TopMargin = 0;
    s.LeftMargin = 99;
    s.ColumnFactor = 2.5;
    s.HasPlacement = true;
    s.X = -20;
    s.Y = 30;
    s.W = 800;
    s.H = 500;
    s.Maximized = true;
    TPartsListKeyValues values{{QStringLiteral("Other"), QStringLiteral("x")},
                           {QStringLiteral("se_fontsize"), QStringLiteral("7")}};
    WritePartsListSettings(s, values);
    EXPECT_EQ(ReadPartsListSettings(values), s);
    EXPECT_EQ(values.front(), std::make_pair(QStringLiteral("Other"), QStringLiteral("x")));
    // Keys are matched as the settings file matches them: without regard to case.
    EXPECT_EQ(values[1], std::make_pair(QStringLiteral("se_fontsize"), QStringLiteral("12")));
    WritePartsListSettings(s, values);
    EXPECT_EQ(values.size(), 1u + 20u) << "the other key and the window's twenty, each once";
}

// A hand-edited or damaged section gives usable options.
TEST(PartsListSettings, BadValuesKeepDefaultsOrAreBroughtIntoRange) {
    // Out-of-range font sizes are clamped to 6 and 48, and a non-number keeps the default. A
    // negative top margin becomes 0. Column factors that are not finite or are below 1 end at 1,
    // and huge ones end at 1000. A blank font name reads as "ARIAL". A lone WindowW leaves
    // HasPlacement off and W at 0.
    const TPartsListWindowSettings defaults;
    const struct {
        const char* Key;
        const char* Value;
        std::function<bool(const TPartsListWindowSettings&)> Holds;
    } cases[] = {
        {"SE_FontSize", "99", [](const auto& s) { return s.FontSize == 48; }},
        {"SE_FontSize", "2", [](const auto& s) { return s.FontSize == 6; }},
        {"SE_FontSize", "big", [&](const auto& s) { return s.FontSize == defaults.FontSize; }},
        {"SE_Oben", "-5", [](const auto& s) { return s.TopMargin == 0; }},
        {"TrackBar1", "nan", [](const auto& s) { return s.ColumnFactor == 1; }},
        {"TrackBar1", "inf", [](const auto& s) { return s.ColumnFactor == 1; }},
        {"TrackBar1", "0.2", [](const auto& s) { return s.ColumnFactor == 1; }},
        {"TrackBar1", "1e300", [](const auto& s) { return s.ColumnFactor == 1000; }},
        {"CB_Vert", "yes", [](const auto& s) { return s.VerticalLines; }},
        {"CB_Vert", "0", [](const auto& s) { return !s.VerticalLines; }},
        {"CB_Font", "  ", [](const auto& s) { return s.Font == "ARIAL"; }},
        // A placement counts only whole: one key alone is no window.
        {"WindowW", "700", [](const auto& s) { return !s.HasPlacement && s.W == 0; }},
    };
    for (const auto& c : cases) {
        const TPartsListWindowSettings s =
            ReadPartsListSettings({{QString::fromLatin1(c.Key), QString::fromLatin1(c.Value)}});
        EXPECT_TRUE(c.Holds(s)) << c.Key << "=" << c.Value;
    }
    // An empty section reads as the default settings.
    EXPECT_EQ(ReadPartsListSettings({}), defaults);
}
