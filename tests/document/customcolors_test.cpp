// SPDX-License-Identifier: GPL-3.0-or-later
// The custom colours file of the colour dialog.
#include "document/customcolors.h"
#include "support/hostilefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing or unreadable file reads as an empty array, which the assertions compare like any
// other content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in this void helper only returns from the helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(CustomColors, RoundTripWritesOneLinePerSlot) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KAVRO_COLORS.DAT"));
    TCustomColors colors = DefaultCustomColors();
    colors[0] = 0x0000FF;
    colors[1] = 0;
    // Slots 0..15 are written as ColorA..ColorP, each with six upper-case hex digits and CRLF, so
    // 16 slots give 16 line feeds; slot 2, left at its default, reads FFFFFF.
    colors[15] = 0xC0FFEE;
    ASSERT_TRUE(SaveCustomColors(file, colors));
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith("ColorA=0000FF\r\nColorB=000000\r\nColorC=FFFFFF\r\n"));
    EXPECT_TRUE(bytes.endsWith("ColorP=C0FFEE\r\n"));
    EXPECT_EQ(bytes.count('\n'), 16);

    TCustomColors back = DefaultCustomColors();
    back[3] = 0x123456; // overwritten by the file's line
    ASSERT_TRUE(LoadCustomColors(file, back));
    EXPECT_EQ(back, colors);
    EXPECT_EQ(CustomColorsFileName().section(QLatin1Char('/'), -1),
              QStringLiteral("KAVRO_COLORS.DAT"));
}

TEST(CustomColors, DamagedLinesLeaveTheirSlotsAlone) {
    // taken counts the lines accepted. A key past P, a seven-digit value, an empty or non-hex
    // value and a missing or wrong key are each refused. The junk case needs the explicit length
    // 14, because "ColorA=1\n" is 9 bytes and NUL, FF, FE, = and LF add 5; without the length the
    // literal would end at its NUL.
    struct Case {
        const char* name;
        QByteArray text;
        int taken;
        int slot;
        qint32 value; // of `slot` afterwards
    } cases[] = {
        {"lower case, blanks and LF", " colorc = ff \n", 1, 2, 0xFF},
        {"CR only", "ColorA=1\rColorB=2\r", 2, 1, 2},
        {"slot beyond P", "ColorQ=000000\n", 0, 15, 0x777777},
        {"too many digits", "ColorA=1000000\n", 0, 0, 0x777777},
        {"no number", "ColorA=xyz\nColorA=\n", 0, 0, 0x777777},
        {"no key", "=00FF00\nColor=00FF00\nColorAB=00FF00\n", 0, 0, 0x777777},
        {"binary junk between good lines", QByteArray("ColorA=1\n\0\xFF\xFE=\n", 14) + "ColorB=2",
         2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomColors colors;
        // 0x777777 marks every slot as untouched, so any change a case makes shows up.
        colors.fill(0x777777);
        EXPECT_EQ(ParseCustomColors(c.text, colors), c.taken);
        EXPECT_EQ(colors[size_t(c.slot)], c.value);
    }
}

TEST(CustomColors, MissingOrOversizedFileChangesNothing) {
    QTemporaryDir dir;
    TCustomColors colors = DefaultCustomColors();
    colors[0] = 0x010203;
    const TCustomColors before = colors;
    EXPECT_FALSE(LoadCustomColors(dir.filePath(QStringLiteral("none.DAT")), colors));
    EXPECT_EQ(colors, before);
    const QString big = dir.filePath(QStringLiteral("big.DAT"));
    // The first line is valid, yet the 100 KiB of padding makes the load refuse the whole file,
    // and colors stays as it was.
    writeFile(big, "ColorA=FFFFFF\n" + QByteArray(100 * 1024, ' '));
    EXPECT_FALSE(LoadCustomColors(big, colors));
    EXPECT_EQ(colors, before);
}

TEST(CustomColors, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KAVRO_COLORS.DAT"));
    writeFile(file, "ColorA=0000FF\r\n");
    // Inside the read-only folder the write is refused; where the platform cannot set such a
    // folder up, the test is skipped.
    TReadOnlyFolder ro(dir.path());
    if (!ro.Ok()) GTEST_SKIP() << "cannot make a read-only folder here";
    EXPECT_FALSE(SaveCustomColors(file, DefaultCustomColors()));
    EXPECT_EQ(readFile(file), QByteArray("ColorA=0000FF\r\n"));
}

} // namespace
