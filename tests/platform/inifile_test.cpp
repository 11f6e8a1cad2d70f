// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp1252.h"
#include "platform/inifile.h"
#include "support/hostilefs.h"
#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds UTF-16LE bytes by hand, low byte then high byte of each UTF-16 code unit, so the expected
// file contents do not depend on the reader or writer under test. With bom set it first adds the
// FF FE byte-order mark. For example, "A" gives FF FE 41 00. A character outside the BMP comes out
// as its two surrogate code units, and a lone surrogate passes through unchanged.
QByteArray Utf16Le(const QString& text, bool bom = true) {
    QByteArray b = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

// Same as Utf16Le, but with the high byte first and always with the FE FF mark, so "A" gives FE FF
// 00 41.
QByteArray Utf16Be(const QString& text) {
    QByteArray b("\xFE\xFF", 2);
    for (QChar c : text) {
        b.append(static_cast<char>(c.unicode() >> 8));
        b.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return b;
}

// An unreadable or missing file yields an empty array, so a file that was never written compares
// equal to empty content instead of failing the open.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate matters because tests rewrite the same path in a loop, and a shorter case must not keep
// the tail of a longer one. The ASSERTs here return from this helper only, and the calling test
// goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The test sources hold non-ASCII literals such as ü, € and Σ, so every string is decoded
// explicitly as UTF-8 instead of relying on the default conversion of const char*.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each test gets its own QTemporaryDir, which is removed with the fixture, so files written by one
// test never reach another.
class IniFile : public ::testing::Test {
protected:
    // A name containing "/" gives a path below the temporary folder, which the failure tests use
    // to build paths whose parent is a file or is missing.
    QString Path(const QString& name = QStringLiteral("KAVRO80.INI")) const {
        return m_dir.filePath(name);
    }
    QTemporaryDir m_dir;
};

} // namespace

// Starting from a missing file, sections appear in the order of their first write and keys in the
// order written. Autospeichern, written after the MRU entry, still lands inside [General].
// Booleans are stored as 1 and 0, and every header after the first is preceded by a blank line.
TEST_F(IniFile, WritesUtf16LeWithBomCrLfInWriteOrder) {
    TMemIniFile ini(Path());
    EXPECT_FALSE(ini.ReadFailed()); // a missing file is simply empty
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_TRUE(ini.WriteInteger(S("General"), S("Kontrast"), 2));
    EXPECT_TRUE(ini.WriteBool(S("General"), S("Punktraster"), true));
    EXPECT_TRUE(ini.WriteString(S("MRU"), S("MRU0"), S("C:\\Zeichnungen\\Schütz €.kav8")));
    EXPECT_TRUE(ini.WriteBool(S("General"), S("Autospeichern"), false));
    EXPECT_TRUE(ini.WriteInteger(S("Default"), S("FD_FC"), -16777216));
    // Modified turns true with the first effective write and only a successful UpdateFile clears
    // it.
    EXPECT_TRUE(ini.Modified());
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ini.Modified());

    const QString expected = S("[General]\r\nKontrast=2\r\nPunktraster=1\r\nAutospeichern=0\r\n"
                               "\r\n[MRU]\r\nMRU0=C:\\Zeichnungen\\Schütz €.kav8\r\n"
                               "\r\n[Default]\r\nFD_FC=-16777216\r\n");
    // Comparing the hex form makes a mismatch print readable bytes instead of raw UTF-16.
    EXPECT_EQ(ReadAll(Path()).toHex(), Utf16Le(expected).toHex());

    // Read again and written unchanged: the same bytes.
    TMemIniFile again(Path());
    // Right after loading, the in-memory content equals the file's bytes.
    EXPECT_FALSE(again.DiffersFromFile());
    EXPECT_EQ(again.ReadInteger(S("Default"), S("FD_FC"), 0), -16777216);
    // Whether or not UpdateFile rewrites an unchanged file, the bytes on disk must stay identical
    // to the first write.
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_EQ(ReadAll(Path()), Utf16Le(expected));
}

// ReadInteger accepts decimal with an optional sign and surrounding spaces, and hex with "$" or
// "0x". Hex is taken as 32 bits, so $FFFFFFFF reads as -1. Decimal outside the int range, hex
// wider than 32 bits, trailing letters, inner spaces, an empty value or a lone sign all give the
// default.
TEST_F(IniFile, TypedReadsAndDefaults) {
    WriteAll(Path(), Utf16Le(S("[T]\r\n"
                               "dec=42\r\nneg=-7\r\nplus=+3\r\nspaced=  12  \r\n"
                               "hex=$FF\r\nhex0x=0x00FFFF\r\nhexall=$FFFFFFFF\r\n"
                               "max=2147483647\r\nmin=-2147483648\r\nbig=2147483648\r\n"
                               "hugehex=0x100000000\r\nhuge=18446744073709551615\r\n"
                               "hugeneg=-9223372036854775808\r\n"
                               "text=abc\r\nmixed=12abc\r\ninner=1 2\r\nempty=\r\nsign=-\r\n"
                               "t=true\r\nf=FALSE\r\nzero=0\r\ntwo=2\r\n"
                               "str= a = b \r\n")));
    TMemIniFile ini(Path());
    const QString t = S("T");
    struct IntCase {
        const char* key;
        int expected; // with the default 99
    } ints[] = {
        {"dec", 42},     {"neg", -7},         {"plus", 3},
        {"spaced", 12},  {"hex", 255},        {"hex0x", 0xFFFF},
        {"hexall", -1},  {"max", 2147483647}, {"min", -2147483647 - 1},
        {"big", 99},     {"hugehex", 99},     {"huge", 99},
        {"hugeneg", 99}, {"text", 99},        {"mixed", 99},
        {"inner", 99},   {"empty", 99},       {"sign", 99},
        {"missing", 99},
    };
    // Streaming c.key into the failure message names the case that failed.
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger(t, S(c.key), 99), c.expected) << c.key;

    // ReadBool maps numbers to false for 0 and true for any other value, including 2 and -7, and
    // accepts true/false in any case. Text it cannot parse, such as "abc", or an empty value gives
    // back the default, which is why "text" appears once with each default.
    struct BoolCase {
        const char* key;
        bool def;
        bool expected;
    } bools[] = {
        {"zero", true, false},  {"two", false, true},  {"neg", false, true},
        {"t", false, true},     {"f", true, false},    {"text", true, true},
        {"text", false, false}, {"empty", true, true}, {"missing", true, true},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(ini.ReadBool(t, S(c.key), c.def), c.expected) << c.key << " def " << c.def;

    // Strings are taken as they stand after the first "=", spaces and later "=" included.
    EXPECT_EQ(ini.ReadString(t, S("str"), S("x")), S(" a = b "));
    // An existing but empty value is returned as an empty string, not as the default, whereas
    // ReadInteger and ReadBool fall back to their default for it.
    EXPECT_EQ(ini.ReadString(t, S("empty"), S("x")), QString());
    EXPECT_EQ(ini.ReadString(t, S("missing"), S("x")), S("x"));
    // A missing section behaves like a missing key and yields the default.
    EXPECT_EQ(ini.ReadString(S("Nope"), S("dec"), S("x")), S("x"));
    // ValueExists reports the presence of the key, not of a non-empty value.
    EXPECT_TRUE(ini.ValueExists(t, S("empty")));
    EXPECT_FALSE(ini.ValueExists(t, S("missing")));
    EXPECT_FALSE(ini.ValueExists(S("Nope"), S("dec")));
}

// Section and key names compare case-insensitively with Unicode case rules, and spaces around
// names are ignored. Reads return names as spelled in the file, without the surrounding spaces.
TEST_F(IniFile, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    WriteAll(Path(), Utf16Le(S("[Größe]\r\nBreite=1\r\n  Übergröße  =2\r\nΣίγμα=3\r\n"
                               "[  Spaced Section  ]\r\nk=v\r\n")));
    TMemIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(S("GRÖSSE"), S("breite"), 0), 0); // ß has no one-letter capital
    EXPECT_EQ(ini.ReadInteger(S("grÖße"), S("BREITE"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(S("größe"), S("übergröße"), 0), 2); // spaces around a key drop
    // Ί capitalises ί and Σ capitalises σ, so this spelling matches Σίγμα.
    EXPECT_EQ(ini.ReadInteger(S("GRÖßE"), S("ΣΊΓΜΑ"), 0), 3);
    EXPECT_EQ(ini.ReadString(S("spaced section"), S("K"), QString()), S("v"));
    EXPECT_TRUE(ini.SectionExists(S("GRÖßE")));
    // Sections are listed in file order with their file spelling, trimmed of the spaces inside the
    // brackets.
    EXPECT_EQ(ini.ReadSections(), QStringList({S("Größe"), S("Spaced Section")}));
    EXPECT_EQ(ini.ReadSection(S("größe")), QStringList({S("Breite"), S("Übergröße"), S("Σίγμα")}));

    // Writing through another spelling changes the existing key, spelled as in the file.
    EXPECT_TRUE(ini.WriteInteger(S("GRÖßE"), S("BREITE"), 5));
    // Only the value after "=" is replaced, so the spaces around the key and around the section
    // name in the header survive the rewrite.
    EXPECT_TRUE(ini.WriteInteger(S("GRÖßE"), S("ÜBERGRÖßE"), 6));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path()), Utf16Le(S("[Größe]\r\nBreite=5\r\n  Übergröße  =6\r\nΣίγμα=3\r\n"
                                         "[  Spaced Section  ]\r\nk=v\r\n")));
}

// Reading detects a UTF-16 byte-order mark in either order and a UTF-8 mark, accepts UTF-8 without
// a mark, and falls back to Windows-1252 for bytes that are not valid UTF-8. CR LF, LF or CR alone
// all end a line. The comment line before the first section survives into the rewritten file.
TEST_F(IniFile, ReadsEveryEncodingAndLineEnd) {
    // The same content in every form a settings file may arrive in.
    const QString text = S("; Kommentar\n[General]\nKAV_Verz=/home/ä/€ Zeichnungen\nHöhe=210\n"
                           "\n[Unbekannt]\nschlüssel=Wert ÿ\n");
    // The text is written with "\n" as a placeholder, and each case swaps in its own line end.
    auto withEnds = [&](const char* end) {
        QString t = text;
        t.replace(u'\n', QString::fromLatin1(end));
        return t;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16LE CRLF", Utf16Le(withEnds("\r\n"))},
        {"UTF-16LE LF", Utf16Le(withEnds("\n"))},
        {"UTF-16BE CRLF", Utf16Be(withEnds("\r\n"))},
        {"UTF-16BE CR", Utf16Be(withEnds("\r"))},
        {"UTF-8 BOM CRLF", QByteArray("\xEF\xBB\xBF") + withEnds("\r\n").toUtf8()},
        {"UTF-8 LF", withEnds("\n").toUtf8()},
        {"UTF-8 CR", withEnds("\r").toUtf8()},
        {"Windows-1252 CRLF", ToCp1252(withEnds("\r\n"))},
        {"Windows-1252 LF", ToCp1252(withEnds("\n"))},
        {"no final line end", withEnds("\r\n").chopped(2).toUtf8()},
    };
    // Every case overwrites the same path, and a fresh TMemIniFile loads it.
    for (const Case& c : cases) {
        WriteAll(Path(), c.bytes);
        TMemIniFile ini(Path());
        // Looking up with a different letter case checks the decoding and the case-insensitive
        // match together, since "ä" and "Ö" only match after a correct decode.
        EXPECT_EQ(ini.ReadString(S("general"), S("kav_verz"), QString()),
                  S("/home/ä/€ Zeichnungen"))
            << c.name;
        EXPECT_EQ(ini.ReadInteger(S("General"), S("HÖHE"), 0), 210) << c.name;
        EXPECT_EQ(ini.ReadString(S("Unbekannt"), S("Schlüssel"), QString()), S("Wert ÿ")) << c.name;
        EXPECT_EQ(ini.ReadSections(), QStringList({S("General"), S("Unbekannt")})) << c.name;

        // Whatever came in, out goes UTF-16LE CR LF with every line in its place.
        ASSERT_TRUE(ini.UpdateFile()) << c.name;
        // For the case without a final line end, the rewritten file gains the closing CR LF,
        // because every line is written back with one.
        EXPECT_EQ(ReadAll(Path()), Utf16Le(withEnds("\r\n"))) << c.name;
    }
}

// A hand-written file may hold lines before any section, comments, lines without "=", duplicate
// keys, a line with an empty key, whitespace-only lines, a final emoji and a section split into
// two blocks. Reading must keep all of it so that writing reproduces the file exactly.
TEST_F(IniFile, HandEditedFileRoundTripsByteForByte) {
    const QString text = S("; written by hand\r\n"
                           "stray before any section=1\r\n"
                           "\r\n"
                           "[General]\r\n"
                           "Kontrast=3\r\n"
                           "; a comment between keys\r\n"
                           "  Markierung =  4 \r\n"
                           "a line without equals sign\r\n"
                           "Kontrast=duplicate, the first one counts\r\n"
                           "=value without key\r\n"
                           "\t\r\n"
                           "[Zukünftige Erweiterung]\r\n"
                           "Ключ=значение\r\n"
                           "漢字=かな カナ\r\n"
                           "emoji=\U0001F600 \r\n"
                           "\r\n"
                           "\r\n"
                           "[General]\r\n"
                           "Später=second block of a section\r\n");
    WriteAll(Path(), Utf16Le(text));
    TMemIniFile ini(Path());
    EXPECT_FALSE(ini.DiffersFromFile());
    // The first Kontrast line gives 3, and the duplicate further down is ignored.
    EXPECT_EQ(ini.ReadInteger(S("General"), S("Kontrast"), 0), 3);
    // The key is trimmed but the value keeps every space after the "=".
    EXPECT_EQ(ini.ReadString(S("General"), S("Markierung"), QString()), S("  4 "));
    // The second [General] block is searched too, so a key there is found through the same section
    // name.
    EXPECT_EQ(ini.ReadString(S("General"), S("später"), QString()), S("second block of a section"));
    EXPECT_EQ(ini.ReadString(S("ZUKÜNFTIGE ERWEITERUNG"), S("ключ"), QString()), S("значение"));
    EXPECT_EQ(ini.ReadString(S("Zukünftige Erweiterung"), S("emoji"), QString()), S("\U0001F600 "));
    // Two headers of the same name count as one section, named by the first.
    EXPECT_EQ(ini.ReadSections(), QStringList({S("General"), S("Zukünftige Erweiterung")}));
    // ReadSection gathers the keys of both blocks in order. It lists the duplicate Kontrast once
    // and leaves out the comment, the line without "=" and the line with an empty key.
    EXPECT_EQ(ini.ReadSection(S("General")),
              QStringList({S("Kontrast"), S("Markierung"), S("Später")}));

    // Writing the values it already has changes nothing.
    EXPECT_TRUE(ini.WriteInteger(S("General"), S("Kontrast"), 3));
    EXPECT_TRUE(ini.WriteString(S("general"), S("markierung"), S("  4 ")));
    EXPECT_FALSE(ini.Modified());
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path()).toHex(), Utf16Le(text).toHex());

    // A changed value rewrites its own line only, keeping the key's spelling and spacing.
    EXPECT_TRUE(ini.WriteInteger(S("GENERAL"), S("markierung"), 5));
    // Writing an empty string keeps the key with an empty value instead of removing the line.
    EXPECT_TRUE(ini.WriteString(S("Zukünftige Erweiterung"), S("漢字"), S("")));
    EXPECT_TRUE(ini.Modified());
    EXPECT_TRUE(ini.DiffersFromFile());
    ASSERT_TRUE(ini.UpdateFile());
    // The expectation is the original text with exactly these two lines swapped, so any other
    // changed byte fails the test.
    QString changed = text;
    changed.replace(S("  Markierung =  4 \r\n"), S("  Markierung =5\r\n"));
    changed.replace(S("漢字=かな カナ\r\n"), S("漢字=\r\n"));
    EXPECT_EQ(ReadAll(Path()), Utf16Le(changed));
}

TEST_F(IniFile, OddUtf16KeepsEveryCodeUnit) {
    // A lone surrogate is not valid text, but a settings file must not be changed by reading.
    QString text = S("[S]\r\nk=x");
    text.append(QChar(0xD800));
    text.append(S("y\r\n"));
    WriteAll(Path(), Utf16Le(text) + QByteArray("\x41", 1)); // and a stray final byte
    TMemIniFile ini(Path());
    // The value is x, the lone surrogate D800 and y: three code units, with the surrogate kept
    // rather than replaced.
    EXPECT_EQ(ini.ReadString(S("S"), S("k"), QString()).size(), 3);
    // ToBytes serialises the current content without touching the disk. The lone surrogate comes
    // back unchanged, while the odd trailing byte, which is not a whole code unit, is not part of
    // the content.
    EXPECT_EQ(ini.ToBytes(), Utf16Le(text));
}

// A new key goes after the last key of its section, before the comments and blank lines that trail
// it. A new section goes at the end, separated by a blank line. A last line without its end gets
// CR LF before anything follows.
TEST_F(IniFile, NewKeysAndSectionsGoWhereAPersonWouldPutThem) {
    WriteAll(Path(), Utf16Le(S("[A]\r\na1=1\r\n; about the next section\r\n\r\n"
                               "[B]\r\n; only a comment\r\n\r\n"
                               "[C]\r\nc1=1")));
    TMemIniFile ini(Path());
    EXPECT_TRUE(ini.WriteString(S("A"), S("a2"), S("2"))); // after the last key
    EXPECT_TRUE(ini.WriteString(S("b"), S("b1"), S("1"))); // before the ending blank line
    EXPECT_TRUE(ini.WriteString(S("C"), S("c2"), S("2")));
    EXPECT_TRUE(ini.WriteString(S("New"), S("n1"), S("1"))); // at the end, after a blank line
    // a3 follows a2, so keys added later still stay ahead of the comment that belongs to [B].
    EXPECT_TRUE(ini.WriteString(S("A"), S("a3"), S("3")));
    EXPECT_TRUE(ini.WriteString(S("New"), S("n2"), S("2")));
    // [C] ended without a line end in the file, so c1=1 gains CR LF here before c2 and the new
    // section are appended.
    EXPECT_EQ(ini.ToBytes(), Utf16Le(S("[A]\r\na1=1\r\na2=2\r\na3=3\r\n; about the next section\r\n"
                                       "\r\n[B]\r\n; only a comment\r\nb1=1\r\n\r\n"
                                       "[C]\r\nc1=1\r\nc2=2\r\n\r\n[New]\r\nn1=1\r\nn2=2\r\n")));
    EXPECT_EQ(ini.ReadSections(), QStringList({S("A"), S("B"), S("C"), S("New")}));
}

// EraseSection removes the header, its keys and one following blank line, but remembers where the
// section stood. Writing to it again puts it back in that place, and DeleteKey removes single
// lines while the header stays.
TEST_F(IniFile, EraseSectionAndDeleteKey) {
    const QString text =
        S("[General]\r\nWindowX=10\r\n\r\n[MRU]\r\nMRU0=/a.kav8\r\nMRU1=/b.kav8\r\n"
          "\r\n[Hotkeys]\r\nLine=L\r\n");
    WriteAll(Path(), Utf16Le(text));
    TMemIniFile ini(Path());

    ini.EraseSection(S("mru"));
    EXPECT_TRUE(ini.Modified());
    EXPECT_FALSE(ini.SectionExists(S("MRU")));
    EXPECT_FALSE(ini.ValueExists(S("MRU"), S("MRU0")));
    EXPECT_TRUE(ini.ReadSection(S("MRU")).isEmpty());
    EXPECT_EQ(ini.ReadSections(), QStringList({S("General"), S("Hotkeys")}));
    // "[MRU]\r\nMRU0…\r\nMRU1…\r\n\r\n" went as a whole, blank line included, so only one blank
    // line separates the remaining sections.
    EXPECT_EQ(ini.ToBytes(), Utf16Le(S("[General]\r\nWindowX=10\r\n\r\n[Hotkeys]\r\nLine=L\r\n")));

    // Erased and written again with the same keys: the file is as it was.
    EXPECT_TRUE(ini.WriteString(S("MRU"), S("MRU0"), S("/a.kav8")));
    EXPECT_TRUE(ini.WriteString(S("MRU"), S("MRU1"), S("/b.kav8")));
    // The content compares equal to the file again even though Modified stays set, because
    // DiffersFromFile looks at the bytes and not at the write history.
    EXPECT_FALSE(ini.DiffersFromFile());

    // Erased and written with fewer keys: the section stays in its place.
    ini.EraseSection(S("MRU"));
    EXPECT_TRUE(ini.WriteString(S("MRU"), S("MRU0"), S("/c.kav8")));
    EXPECT_EQ(ini.ToBytes(), Utf16Le(S("[General]\r\nWindowX=10\r\n\r\n[MRU]\r\nMRU0=/c.kav8\r\n"
                                       "\r\n[Hotkeys]\r\nLine=L\r\n")));

    // DeleteKey matches section and key without regard to case, like reads.
    ini.DeleteKey(S("HOTKEYS"), S("line"));
    EXPECT_FALSE(ini.ValueExists(S("Hotkeys"), S("Line")));
    EXPECT_TRUE(ini.SectionExists(S("Hotkeys"))); // the header stays
    // Deleting an absent key or erasing an absent section has no effect on the content written
    // below.
    ini.DeleteKey(S("Hotkeys"), S("absent"));
    ini.EraseSection(S("absent"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path()), Utf16Le(S("[General]\r\nWindowX=10\r\n\r\n[MRU]\r\nMRU0=/c.kav8\r\n"
                                         "\r\n[Hotkeys]\r\n")));
}

// Keys repeated within a section and a section repeated under another case ([S] and [s]) are
// merged on reading. The first occurrence gives the value, and DeleteKey and EraseSection act on
// every occurrence in every block.
TEST_F(IniFile, DuplicateKeysAndSectionsActAsOne) {
    WriteAll(Path(), Utf16Le(S("[S]\r\nk=1\r\nK=2\r\n[T]\r\nt=1\r\n[s]\r\nk=3\r\nj=4\r\n")));
    TMemIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(S("S"), S("k"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(S("S"), S("j"), 0), 4);
    EXPECT_EQ(ini.ReadSection(S("S")), QStringList({S("k"), S("j")}));
    EXPECT_EQ(ini.ReadSections(), QStringList({S("S"), S("T")}));
    ini.DeleteKey(S("S"), S("k"));
    EXPECT_FALSE(ini.ValueExists(S("S"), S("k"))); // every occurrence goes
    ini.EraseSection(S("S"));
    // EraseSection("S") removed both the [S] and the [s] blocks, leaving only [T].
    EXPECT_EQ(ini.ToBytes(), Utf16Le(S("[T]\r\nt=1\r\n")));
}

// A key is refused if it is empty, has spaces or tabs at its ends, contains "=" or a line break,
// or reads like a comment or a header. A section is refused if it is empty, padded or holds a line
// break. A refused write returns false and changes nothing.
TEST_F(IniFile, WritesThatCouldNotReadBackAreRefused) {
    TMemIniFile ini(Path());
    const char* badKeys[] = {"",         " lead", "trail\t",    "a=b",
                             ";comment", "[sec]", "two\nlines", "cr\r"};
    for (const char* key : badKeys)
        EXPECT_FALSE(ini.WriteString(S("S"), S(key), S("v"))) << key;
    const char* badSections[] = {"", " S", "S ", "a\r\nb"};
    for (const char* section : badSections)
        EXPECT_FALSE(ini.WriteString(S(section), S("k"), S("v"))) << section;
    EXPECT_FALSE(ini.Modified());
    EXPECT_TRUE(ini.ReadSections().isEmpty());

    // A value cannot break out of its line into a section of its own.
    EXPECT_TRUE(ini.WriteString(S("S"), S("k"), S("one\r\n[Evil]\r\nx=1\rtwo\nthree")));
    ASSERT_TRUE(ini.UpdateFile());
    TMemIniFile back(Path());
    EXPECT_EQ(back.ReadSections(), QStringList({S("S")}));
    EXPECT_EQ(back.ReadString(S("S"), S("k"), QString()), S("one [Evil] x=1 two three"));
}

// UpdateFile must fail without touching anything when the parent is a file, the target is a
// folder, the parent is missing or the name is empty. The in-memory change stays, with Modified
// still set, so a later attempt can write it.
TEST_F(IniFile, FailedWritesLeaveTheOldFile) {
    // Running as root, permissions do not stop a write: fail by the path instead.
    WriteAll(Path(S("plainfile")), QByteArray("x"));
    QDir(m_dir.path()).mkdir(S("folder"));
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"parent is a regular file", Path(S("plainfile/KAVRO80.INI"))},
        {"target is a folder", Path(S("folder"))},
        {"parent missing", Path(S("missing/KAVRO80.INI"))},
        {"no name", QString()},
    };
    for (const Case& c : cases) {
        TMemIniFile ini(c.path);
        EXPECT_TRUE(ini.WriteInteger(S("General"), S("Kontrast"), 1));
        EXPECT_FALSE(ini.UpdateFile()) << c.name;
        EXPECT_TRUE(ini.Modified()) << c.name;
        EXPECT_EQ(ini.ReadInteger(S("General"), S("Kontrast"), 0), 1) << c.name;
    }
    EXPECT_EQ(ReadAll(Path(S("plainfile"))), QByteArray("x"));
    EXPECT_TRUE(QFileInfo(Path(S("folder"))).isDir());
    // Hidden is included so that a leftover temporary file with a dot name would also show up in
    // the list.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({S("folder"), S("plainfile")}));
}

TEST_F(IniFile, WriteFailingHalfwayKeepsTheOldFile) {
    // A file size limit makes writing fail after some bytes, as a full disk would: once while the
    // data is written, once when the last buffered bytes go out as the file is completed.
    const QByteArray old = Utf16Le(S("[General]\r\nKontrast=3\r\n"));
    // For each key count, 2000 and 300, the file is reset to the same small old content.
    for (int keys : {2000, 300}) {
        WriteAll(Path(), old);
        TMemIniFile ini(Path());
        for (int i = 0; i < keys; ++i)
            ini.WriteInteger(S("Big"), QStringLiteral("Key%1").arg(i), i);
        // With 300 keys the content is already about 6800 bytes: 3412 characters of two bytes
        // each, plus the mark. It therefore cannot fit under the 4096-byte limit, and UpdateFile
        // must hit it.
        ASSERT_GT(ini.ToBytes().size(), 4096);

        // The result is kept outside the block so that the limit ends at the closing brace before
        // anything is checked or retried.
        bool written;
        {
            TFileSizeLimit limit(4096);
            written = ini.UpdateFile();
        }

        EXPECT_FALSE(written) << keys;
        EXPECT_TRUE(ini.Modified()) << keys;
        EXPECT_EQ(ReadAll(Path()), old) << keys;
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({S("KAVRO80.INI")}))
            << keys;                           // no temporary file left behind
        ASSERT_TRUE(ini.UpdateFile()) << keys; // without the limit it goes through
        // A fresh reader finding the last key proves that the retry wrote the whole content and
        // not just a prefix.
        EXPECT_EQ(
            TMemIniFile(Path()).ReadInteger(S("Big"), QStringLiteral("Key%1").arg(keys - 1), 0),
            keys - 1);
    }
}

TEST_F(IniFile, ReadOnlyFolderAndKilledWriterKeepTheOldFile) {
    const QByteArray old = Utf16Le(S("[General]\r\nKontrast=3\r\n"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(S("locked")));
    const QString path = Path(S("locked/KAVRO80.INI"));
    WriteAll(path, old);
    TMemIniFile ini(path);
    for (int i = 0; i < 2000; ++i) ini.WriteInteger(S("Big"), QStringLiteral("Key%1").arg(i), i);
    {
        TReadOnlyFolder locked(Path(S("locked")));
        // GTEST_SKIP returns from the test body, and the folder object's destructor still runs on
        // the way out.
        if (!locked.Ok()) GTEST_SKIP() << "no way to make a folder read-only here";
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadAll(path), old);
    // The failed write left the change pending, so the interrupted writer below has the same large
    // content to write.
    EXPECT_TRUE(ini.Modified());

    // KilledWhileWriting runs the update and reports whether it was interrupted, after which the
    // file must still hold the old bytes.
    EXPECT_TRUE(KilledWhileWriting(4096, [&] { ini.UpdateFile(); }));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TMemIniFile(path).ReadInteger(S("Big"), S("Key1999"), 0), 1999);
}

// A missing file counts as an empty, successful read, while a path that cannot be read as a file,
// or a file bigger than MaxFileSize, sets ReadFailed. The oversized file is one byte over the
// limit and loads no sections at all.
TEST_F(IniFile, UnreadableFilesAreReported) {
    QDir(m_dir.path()).mkdir(S("KAVRO80.INI"));
    EXPECT_TRUE(TMemIniFile(Path()).ReadFailed());
    EXPECT_FALSE(TMemIniFile(Path(S("absent.ini"))).ReadFailed());

    QFile big(Path(S("big.ini"))); // sparse: costs no disk space
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(TMemIniFile::MaxFileSize + 1));
    big.close();
    TMemIniFile tooBig(Path(S("big.ini")));
    EXPECT_TRUE(tooBig.ReadFailed());
    EXPECT_TRUE(tooBig.ReadSections().isEmpty());
}

// Checks the written file with an independent INI reader. With interpolation off, "%" is plain
// text, and optionxform=str keeps the key spelling. The "utf-16" encoding uses the byte-order mark
// to pick the byte order, and all values arrive as strings, so 600 becomes "600" and true becomes
// "1".
TEST_F(IniFile, PythonConfigParserReadsWhatIsWritten) {
    if (!HaveTool(S("python3"))) GTEST_SKIP() << "python3 not installed";
    TMemIniFile ini(Path());
    ini.WriteString(S("General"), S("KAV_Verz"), S("/home/jürgen/Zeichnungen/"));
    ini.WriteInteger(S("General"), S("WindowW"), 600);
    ini.WriteBool(S("General"), S("WindowMax"), true);
    ini.WriteString(S("Text-Default"), S("Name"), S("Arial"));
    ini.WriteString(S("Zeichen"), S("Prozent"), S("100 % = voll"));
    ini.WriteString(S("Zeichen"), S("Ωmega"), S("€ ÿ \U0001F600"));
    ini.WriteString(S("Zeichen"), S("Empty"), QString());
    ASSERT_TRUE(ini.UpdateFile());

    const QString script = S("import configparser, json, sys\n"
                             "p = configparser.ConfigParser(interpolation=None)\n"
                             "p.optionxform = str\n"
                             "with open(sys.argv[1], encoding='utf-16') as f:\n"
                             "    p.read_file(f)\n"
                             "print(json.dumps({s: dict(p[s]) for s in p.sections()}))\n");
    // The script's JSON goes to standard output, and on failure its error output is shown.
    const ProcessResult r = RunProgram(S("python3"), {S("-c"), script, Path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Comparing parsed objects ignores key order and the whitespace of the script's output.
    const QJsonObject got = QJsonDocument::fromJson(r.out).object();
    const QJsonObject expected = QJsonDocument::fromJson(S(R"({
        "General": {"KAV_Verz": "/home/jürgen/Zeichnungen/", "WindowW": "600", "WindowMax": "1"},
        "Text-Default": {"Name": "Arial"},
        "Zeichen": {"Prozent": "100 % = voll", "Ωmega": "€ ÿ 😀", "Empty": ""}
    })")
                                                             .toUtf8())
                                     .object();
    EXPECT_EQ(got, expected) << r.out.toStdString();
}
