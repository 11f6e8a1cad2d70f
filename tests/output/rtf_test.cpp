// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/rtf.h"

#include <gtest/gtest.h>

namespace {

TEST(Rtf, WrittenReportReadsBackWithTabsAndUnicode) {
    // The lines mix a tab, a box-drawing character, Ω, RTF's special characters `{`, `}` and `\`,
    // and an empty line. Each of these must survive the round trip.
    const QStringList lines{QString::fromUtf8("Bezeichner\t│ Wert"),
                            QString::fromUtf8("R1\t│ 4,7 kΩ"),
                            QStringLiteral("{braces} and \\back"), QString()};
    // Each block pairs its lines with tab stops in points. The font name and the 8 pt size apply
    // to the whole document.
    const QByteArray rtf =
        WriteRtf({{{QStringLiteral("Datum:\t1.1.2026")}, {40}}, {lines, {60, 120}}},
                 QStringLiteral("Arial"), 8);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // RTF tab stops are in twips, 20 per point: 40 pt gives 800 and 120 pt gives 2400.
    EXPECT_TRUE(rtf.contains("\\tx800"));  // 40 pt in twips
    EXPECT_TRUE(rtf.contains("\\tx2400")); // 120 pt
    // Font size is in half-points, so 8 pt becomes \fs16.
    EXPECT_TRUE(rtf.contains("\\fs16"));
    // Ω is U+03A9, decimal 937. The `?` after it is the fallback character for readers without
    // Unicode.
    EXPECT_TRUE(rtf.contains("\\u937?")); // Ω
    for (char c : rtf)
        EXPECT_LT(uchar(c), 0x80) << "only 7-bit bytes";
    QStringList expected{QStringLiteral("Datum:\t1.1.2026")};
    expected << lines;
    // The header line comes back first, followed by the table lines. The trailing empty line is
    // kept.
    EXPECT_EQ(ReadRtf(rtf), expected);
}

TEST(Rtf, ReaderTakesTextOnly) {
    struct {
        const char* Name;
        QByteArray Data;
        QStringList Expected;
    } cases[] = {
        {"not rich text reads as plain text", "R1;10k\r\nR2;1k\r\n", {"R1;10k", "R2;1k"}},
        {"code page escapes", "{\\rtf1\\ansi M\\'e4rz\\par}", {QString::fromUtf8("März")}},
        {"unicode with its fallback skipped",
         "{\\rtf1 a\\u8212?b\\uc2\\u937xyc\\par}",
         {QString::fromUtf8("a—bΩc")}},
        {"negative unicode numbers", "{\\rtf1 \\u-3908?\\par}", {QString(QChar(0xF0BC))}},
        {"tables, styles and pictures are skipped",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\*\\generator x;}{\\pict\\pngblip 89504e47}text\\tab more\\par}",
         {"text\tmore"}},
        {"fields are not followed",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}"
         "{\\fldrslt shown}}\\par}",
         {"shown"}},
        {"unknown words and symbols carry no text",
         "{\\rtf1\\b bold\\b0\\~x\\-y\\par}",
         {QString::fromUtf8("bold\u00A0xy")}},
        {"a cut-off file keeps what it read", "{\\rtf1 abc\\", {"abc"}},
        {"a huge number does not overflow",
         "{\\rtf1 \\u99999999999999999999?x\\par}",
         {QString(QChar(0xFFFF)) + "999999999?x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadRtf(c.Data), c.Expected) << c.Name;
}

} // namespace
