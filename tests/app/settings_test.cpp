// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/localsettings.h"
#include "app_fixture.h"
#include "platform/inifile.h"

#include <QDir>

namespace {

// Builds a context from the data folder, the documents folder and the interface language, with the
// last member set to false.
TSettingsContext Context(const QString& data, const QString& docs, int language = 0) {
    return {data, docs, language, false};
}

// Reads a settings text the way the start-up does.
TLocal ReadAll(const QString& text, const TSettingsContext& ctx) {
    // An ini object with an empty file name is filled from the UTF-8 bytes; the settings are read
    // first and the deferred ones after, from the same object.
    TMemIniFile ini(QString{});
    ini.LoadFromBytes(text.toUtf8());
    TLocal l;
    ReadSettings(ini, l.Targets(), ctx);
    ReadDeferredSettings(ini, l.App, ctx.Viewer);
    return l;
}
// Keeps only the application part of everything read.
TAppSettings ReadText(const QString& text, const TSettingsContext& ctx) {
    return ReadAll(text, ctx).App;
}
// Writes a fresh TLocal holding just these application settings, so every other target goes out
// with its default values.
bool Write(TMemIniFile& ini, const TAppSettings& app) {
    TLocal l;
    l.App = app;
    return WriteSettings(ini, l.Targets());
}
bool Write(TMemIniFile& ini, TLocal& l) {
    return WriteSettings(ini, l.Targets());
}

} // namespace

class SettingsTest : public AppTest {};

TEST_F(SettingsTest, RecentFilesKeepTheirOrderAndHoldEight) {
    // Eight keys MRU0 to MRU7 fill the list in key order.
    QString text = "[MRU]\n";
    for (int i = 0; i < 8; ++i)
        text += QString("MRU%1=/docs/plan%1.kav8\n").arg(i);
    TDocument doc;
    TLocal l = ReadAll(text, Context(Data(), Scratch()));
    doc.Settings = l.Document;
    const QStringList& list = doc.Settings.RecentFiles;
    // list is a reference into doc.Settings, so it sees every change AddRecentFile makes.
    ASSERT_EQ(list.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list[i], QString("/docs/plan%1.kav8").arg(i));

    doc.AddRecentFile("/docs/ninth.kav8");
    // A ninth file goes to the front and plan7, the last of the eight, drops out, which leaves
    // plan6 last.
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), "/docs/ninth.kav8");
    EXPECT_EQ(list.last(), "/docs/plan6.kav8"); // the oldest dropped out
    // Opening a listed file moves it to the front instead of listing it twice.
    doc.AddRecentFile("/docs/plan3.kav8");
    // Traced: after both additions the list reads plan3, ninth, plan0, plan1, plan2, plan4, plan5,
    // plan6, which the writer stores as MRU0 to MRU7.
    EXPECT_EQ(list.first(), "/docs/plan3.kav8");
    EXPECT_EQ(list.count("/docs/plan3.kav8"), 1);

    TMemIniFile out(QString{});
    // The stale MRU7 is overwritten and the stale MRU8 must be gone, since the section ends with
    // exactly eight keys.
    out.WriteString("MRU", "MRU7", "/stale.kav8");
    out.WriteString("MRU", "MRU8", "/stale.kav8");
    l.Document = doc.Settings;
    ASSERT_TRUE(Write(out, l));
    EXPECT_EQ(out.ReadSection("MRU").size(), 8);
    EXPECT_EQ(out.ReadString("MRU", "MRU0", {}), "/docs/plan3.kav8");
    EXPECT_EQ(out.ReadString("MRU", "MRU1", {}), "/docs/ninth.kav8");
    EXPECT_EQ(out.ReadString("MRU", "MRU7", {}), "/docs/plan6.kav8");
}

TEST_F(SettingsTest, RecentFilesWithGaps) {
    TMemIniFile ini(QString{});
    // MRU5 and MRU2 come back ordered by key number, MRU9 lies beyond the eight slots and the
    // empty MRU1 is skipped, leaving two entries.
    ini.LoadFromBytes("[MRU]\nMRU5=/b.kav8\nMRU2=/a.kav8\nMRU9=/ignored.kav8\nMRU1=\n");
    QStringList list;
    ReadRecentFiles(ini, list);
    EXPECT_EQ(list, QStringList({"/a.kav8", "/b.kav8"}));
    // The viewer does not take the editor's list.
    TSettingsContext viewer = Context(Data(), Scratch());
    // With Viewer set, reading leaves the document's recent files empty.
    viewer.Viewer = true;
    EXPECT_TRUE(ReadAll("[MRU]\nMRU0=/a.kav8\n", viewer).Document.RecentFiles.isEmpty());
}

TEST_F(SettingsTest, RecentFileMenuTextsAreShortened) {
    // Each expected text has at most 30 characters: a path that fits stays as it is, a long path
    // keeps its start and its file name with "..." between them, and a file name too long on its
    // own keeps only its last 27 characters behind "...".
    const struct {
        const char* File;
        const char* Shown;
    } cases[] = {
        {"/docs/plan.kav8", "/docs/plan.kav8"},
        {"/home/user/projects/2024/a.kav8", "/home/user/projects/.../a.kav8"},
        {"/x/a_very_long_document_name_here.kav8", "...ong_document_name_here.kav8"},
    };
    for (const auto& c : cases) {
        const QString shown = ShortenRecentFile(c.File);
        EXPECT_EQ(shown, c.Shown) << c.File;
        EXPECT_LE(shown.size(), 30) << c.File;
    }
}

TEST_F(SettingsTest, WorkingFoldersStartFromPresetsElseRememberedValues) {
    // The preset and documents folders are created on disk before reading; the Kavro80 case below
    // shows that a folder's existence changes the result.
    const QString docs = Scratch() + "Documents/";
    const QString preset = Scratch() + "Preset/";
    QDir().mkpath(preset);
    QDir().mkpath(docs);
    const QString data = Data();
    // On a first start drawings and exports default to the documents folder and form sheets to the
    // data folder's Forms; a non-empty KAV_Verz_Vorgabe wins over KAV_Verz; empty presets fall
    // back to the remembered KAV_Verz and Formblatt_Verz; the template folder is data plus
    // "Templates/" in every case.
    const struct {
        const char* Name;
        QString Text;
        QString Kav, Export, FormSheet;
    } cases[] = {
        {"first start", "", docs, docs, data + "Forms/"},
        {"preset wins over the last used folder",
         "[General]\nKAV_Verz_Vorgabe=" + preset + "\nKAV_Verz=/last/\nExport_Verz=/exp/\n", preset,
         "/exp/", data + "Forms/"},
        {"empty presets remember",
         "[General]\nKAV_Verz_Vorgabe=\nKAV_Verz=/last/\nFormblatt_Verz_Vorgabe=\n"
         "Formblatt_Verz=/forms/\n",
         "/last/", docs, "/forms/"},
    };
    for (const auto& c : cases) {
        const TLocal l = ReadAll(c.Text, Context(data, docs));
        EXPECT_EQ(l.Document.DocumentFolder, c.Kav) << c.Name;
        EXPECT_EQ(l.App.Folders.Export, c.Export) << c.Name;
        EXPECT_EQ(l.Document.FormSheetFolder, c.FormSheet) << c.Name;
        EXPECT_EQ(l.Document.TemplateFolder, data + "Templates/") << c.Name;
    }
    // The documents folder's own "Kavro80" folder is the default drawings folder when it exists.
    QDir().mkpath(docs + "Kavro80");
    // The same empty text that gave docs in the first case now gives docs plus "Kavro80/", because
    // that folder now exists.
    EXPECT_EQ(ReadAll("", Context(data, docs)).Document.DocumentFolder, docs + "Kavro80/");

    // Presets and working folders are both written back.
    TLocal l = ReadAll("[General]\nKAV_Verz_Vorgabe=" + preset + "\n", Context(data, docs));
    // A working folder changed during a run is written to KAV_Verz, while the preset keeps its own
    // key.
    l.Document.DocumentFolder = "/used/during/run/";
    TMemIniFile out(QString{});
    ASSERT_TRUE(Write(out, l));
    EXPECT_EQ(out.ReadString("General", "KAV_Verz_Vorgabe", {}), preset);
    EXPECT_EQ(out.ReadString("General", "KAV_Verz", {}), "/used/during/run/");
}

TEST_F(SettingsTest, ValuesOutOfRangeAreMended) {
    // Traced: an interval of 0 or -60000 falls back to 300000 while 120000 is kept; a width of 5
    // is raised to 20 and 5000 lowered to 800; library columns of 0 become 1 and 99 become 10;
    // absent keys give 330, 230 and 2.
    const struct {
        const char* Text;
        int Interval;
        int PropertiesWidth, SearchWidth;
        int Columns;
    } cases[] = {
        {"", 300000, 330, 230, 2},
        {"[General]\nAutospeichernMin=0\n[Panels]\nEigenschaften_Width=5\nSuche_Width=5000\n",
         300000, 20, 800, 2},
        {"[General]\nAutospeichernMin=-60000\n[BIBO]\nBiboSpalten=0\n", 300000, 330, 230, 1},
        {"[General]\nAutospeichernMin=120000\n[Panels]\nEigenschaften_Width=800\n"
         "[BIBO]\nBiboSpalten=99\n",
         120000, 800, 230, 10},
    };
    for (const auto& c : cases) {
        const TAppSettings s = ReadText(c.Text, Context(Data(), Scratch()));
        EXPECT_EQ(s.Autosave.IntervalMs, c.Interval) << c.Text;
        EXPECT_EQ(s.Panels.Properties.Width, c.PropertiesWidth) << c.Text;
        EXPECT_EQ(s.Panels.Search.Width, c.SearchWidth) << c.Text;
        EXPECT_EQ(s.Library.Columns, c.Columns) << c.Text;
    }
}

TEST_F(SettingsTest, HotkeyDefaultsFollowTheInterfaceLanguage) {
    // One character per hotkey index; language 0 takes the first string and every other language
    // the second, and the two differ at two positions. Each string needs at least hkCount
    // characters.
    const char* german = "LRPKOUHSBTFEZM-";
    const char* other = "LRPCOUHSDTFEZM-";
    for (int language : {0, 1, 2}) {
        const TAppSettings s = ReadText("", Context(Data(), Scratch(), language));
        for (int i = 0; i < hkCount; ++i)
            EXPECT_EQ(s.Hotkeys[i], QString(QChar((language == 0 ? german : other)[i])))
                << "language " << language << " key " << HotkeyInfo(THotkeyTool(i)).Key;
    }
    // Stored keys win, an empty one means no hotkey.
    const TAppSettings s = ReadText("[Hotkeys]\nCircle=Q\nZoom=\n", Context(Data(), Scratch(), 1));
    EXPECT_EQ(s.Hotkeys[hkCircle], "Q");
    EXPECT_EQ(s.Hotkeys[hkZoom], "");
}

TEST_F(SettingsTest, DimensionPresetBeforeAndAfterReading) {
    // The default-constructed style has 30 and "Arial", while the one read gives 28 and "ARIAL"
    // although the text sets only NK and Col_Text.
    const TDimensionStyle builtIn;
    EXPECT_EQ(builtIn.ArrowLength, 30);
    EXPECT_EQ(builtIn.FontName, "Arial");
    const TDimensionStyle read =
        ReadAll("[Bemassung]\nNK=2\nCol_Text=255\n", Context(Data(), Scratch())).Dimension;
    EXPECT_EQ(read.ArrowLength, 28);
    EXPECT_EQ(read.FontName, "ARIAL");
    EXPECT_EQ(read.Precision, 2);
    EXPECT_EQ(read.TextColor, 255);
}

TEST_F(SettingsTest, OwnedSectionsFollowTheirRules) {
    // Without these sections the child list has the columns {2, 3, 7, 8} and no recent Unicode
    // codes.
    const TAppSettings none = ReadText("", Context(Data(), Scratch()));
    EXPECT_EQ(none.ChildList.Columns, QList<int>({2, 3, 7, 8}));
    EXPECT_TRUE(none.LastUsedUniCode.isEmpty());

    // R0 and R1 are read and R2 is missing, so R3 is never taken; 3=0 ends the Unicode list before
    // 4=65.
    const TAppSettings s = ReadText("[ChildList]\nR0=5\nR1=1\nR3=4\nFontSize=24\n"
                                    "[LastUsedUniCode]\n1=937\n2=8364\n3=0\n4=65\n"
                                    "[Prop-Panel-Collapsed]\nCat_Linie=1\nCat_Text=0\n"
                                    "[SList]\nFont=Arial\nSize=8\n",
                                    Context(Data(), Scratch()));
    EXPECT_EQ(s.ChildList.Columns, QList<int>({5, 1})); // read until a key is missing
    EXPECT_EQ(s.ChildList.FontSize, 24);
    EXPECT_EQ(s.LastUsedUniCode, QList<int>({937, 8364})); // stops at the first zero
    ASSERT_EQ(s.PropPanelCollapsed.size(), 2u);
    EXPECT_EQ(s.PropPanelCollapsed[0], std::make_pair(QString("Cat_Linie"), true));

    // The writer replaces these sections as a whole: the old 7=99 and R5 are gone, only keys 1 and
    // 2 remain, and the SList size comes back as the text "8".
    TMemIniFile out(QString{});
    out.LoadFromBytes("[LastUsedUniCode]\n7=99\n[ChildList]\nR5=3\n");
    ASSERT_TRUE(Write(out, s));
    EXPECT_EQ(out.ReadSection("LastUsedUniCode"), QStringList({"1", "2"}));
    EXPECT_FALSE(out.ValueExists("ChildList", "R5"));
    EXPECT_EQ(out.ReadInteger("ChildList", "R1", 0), 1);
    EXPECT_EQ(out.ReadString("SList", "Size", {}), "8");
    EXPECT_TRUE(out.ReadBool("Prop-Panel-Collapsed", "Cat_Linie", false));
}

TEST_F(SettingsTest, NothingIsWrittenUnlessEveryTextPresetHasAHeight) {
    // For each text preset kind, a section with Height=0 makes SettingsWritable false;
    // WriteSettings then still returns true but leaves the ini unmodified and byte for byte as
    // loaded.
    for (int kind = 0; kind < tpCount; ++kind) {
        const QString text =
            QString("[%1]\nHeight=0\n").arg(TextPresetSection(TTextPresetKind(kind)));
        TMemIniFile ini(QString{});
        ini.LoadFromBytes(text.toUtf8());
        const QByteArray before = ini.ToBytes();
        TLocal l;
        ReadSettings(ini, l.Targets(), Context(Data(), Scratch()));
        EXPECT_FALSE(SettingsWritable(l.Texts)) << text.toStdString();
        EXPECT_TRUE(WriteSettings(ini, l.Targets()));
        EXPECT_FALSE(ini.Modified()) << text.toStdString();
        EXPECT_EQ(ini.ToBytes(), before);
    }
}

// Only ReadSettings runs, not ReadDeferredSettings, so the panel, search and Unicode sections are
// never read; writing keeps the values already in the ini for them.
TEST_F(SettingsTest, DeferredSectionsKeepTheirValuesWhenTheyWereNeverRead) {
    TMemIniFile ini(QString{});
    ini.LoadFromBytes("[Panels]\nEigenschaften_Width=444\n[Search]\nPageIndex=0\n"
                      "[LastUsedUniCode]\n1=65\n");
    TLocal l;
    ReadSettings(ini, l.Targets(), Context(Data(), Scratch()));
    ASSERT_TRUE(WriteSettings(ini, l.Targets()));
    EXPECT_EQ(ini.ReadInteger("Panels", "Eigenschaften_Width", 0), 444);
    EXPECT_EQ(ini.ReadInteger("Search", "PageIndex", 1), 0);
    EXPECT_EQ(ini.ReadInteger("LastUsedUniCode", "1", 0), 65);
}

TEST_F(SettingsTest, WriterRefusalStopsWithFalse) {
    TAppSettings s;
    // DeferredSectionsRead makes the writer emit the deferred sections; the padded key in the
    // collapsed-panel list is the one it refuses.
    s.DeferredSectionsRead = true;
    s.PropPanelCollapsed.emplace_back(" padded", true); // a key that would not read back
    TMemIniFile ini(QString{});
    // The writer reports false at the refused key instead of carrying on; Panels is written before
    // the collapsed-panel section and Hotkeys after it.
    EXPECT_FALSE(Write(ini, s));
    // What came before the refused key is in the object, what follows is not.
    EXPECT_TRUE(ini.ValueExists("Panels", "Pages_H"));
    EXPECT_FALSE(ini.SectionExists("Hotkeys"));
}

TEST_F(SettingsTest, TextSwitchesAndPresetsGoToTheTextSettings) {
    // Traced: TexteDrehen=0 turns RotateTexts off while MirrorTexts keeps its default; the
    // $-prefixed value 00FF00 reads as 0x00FF00; heights missing from the text stay at 18 for
    // contacts and 24 for designators.
    TLocal l = ReadAll("[General]\nTexteDrehen=0\n[TextBez-Default]\nName=Liberation Serif\n"
                       "Ausrichtung=7\n[TextRect-Default]\nTextFillColor=$00FF00\nName=\n"
                       "[TextWert-Default]\nItalic=1\n",
                       Context(Data(), Scratch()));
    EXPECT_FALSE(l.Texts.RotateTexts);
    EXPECT_TRUE(l.Texts.MirrorTexts);
    EXPECT_EQ(l.Texts.TextDesignator.Name, "Liberation Serif");
    EXPECT_EQ(l.Texts.TextDesignator.Alignment, 0) << "out of range falls back to the default";
    EXPECT_EQ(l.Texts.TextRect.TextFillColor, 0x00FF00);
    EXPECT_EQ(l.Texts.TextRect.Name, "Arial") << "an empty font name keeps the default";
    EXPECT_TRUE(l.Texts.TextValue.Italic);
    EXPECT_EQ(l.Texts.TextContact.Height, 18);
    EXPECT_EQ(l.Texts.TextDesignator.Height, 24);

    TMemIniFile out(QString{});
    // The switch and the preset values read come back under the same keys.
    ASSERT_TRUE(WriteSettings(out, l.Targets()));
    EXPECT_EQ(out.ReadString("General", "TexteDrehen", {}), "0");
    EXPECT_EQ(out.ReadString("TextWert-Default", "Italic", {}), "1");
    EXPECT_EQ(out.ReadString("TextBez-Default", "Name", {}), "Liberation Serif");
}

TEST_F(SettingsTest, OwnedKeysGoToTheirFeaturesStructs) {
    // Each key lands in the struct of its feature: General flags in Renderer and Document, the
    // Default keys by prefix in PolyLine, Freehand, Bezier, Shape and Junction, and Blatt-Default
    // in Document.
    TLocal l =
        ReadAll("[General]\nUseD2D=0\nGDIPoints=1\nTextAntiAliasing=0\nBMPZLib=0\nDateiinfo=1\n"
                "DateiBackup=0\n[Default]\nLD_Breite=7\nFREI_LD_C1=255\nBEZ_LD_Stil=3\n"
                "BEZ_LD_EndStyle=300\nFD_NoFill=0\nFD_Stil=5\nLP_PStyle=-4\n"
                "[Blatt-Default]\nBreite=420\nFormblatt=/f.sbk\n",
                Context(Data(), Scratch()));
    EXPECT_FALSE(l.Renderer.Smooth);
    EXPECT_TRUE(l.Renderer.SnappedPoints);
    EXPECT_FALSE(l.Renderer.TextAntiAliasing);
    EXPECT_EQ(l.PolyLine.LineWidth, 7);
    EXPECT_EQ(l.Freehand.LineColor, 255);
    EXPECT_EQ(l.Bezier.PenStyle, 3);
    EXPECT_EQ(l.Bezier.FinishEnd, 255); // byte fields take what fits
    EXPECT_FALSE(l.Shape.NoFill);
    EXPECT_EQ(l.Shape.FillStyle, 5);
    // LP_PStyle=-4 comes out as 0.
    EXPECT_EQ(l.Junction.PenStyle, 0);
    EXPECT_EQ(l.Document.NewSheetWidth, 420);
    // The height is not in the text; only the width of 420 is read.
    EXPECT_EQ(l.Document.NewSheetHeight, 210);
    EXPECT_EQ(l.Document.DefaultFormSheet, "/f.sbk");
    EXPECT_FALSE(l.Document.CompressPictures);
    EXPECT_TRUE(l.Document.KeepFileInfo);
    EXPECT_FALSE(l.Document.BackupOnOpen);

    TMemIniFile out(QString{});
    // Texts are reset to a default TTextSettings before writing; the written BEZ_LD_EndStyle is
    // the stored 255, not the 300 that was read.
    l.Texts = TTextSettings();
    ASSERT_TRUE(WriteSettings(out, l.Targets()));
    EXPECT_EQ(out.ReadInteger("Default", "LD_Breite", 0), 7);
    EXPECT_EQ(out.ReadInteger("Default", "BEZ_LD_EndStyle", 0), 255);
    EXPECT_FALSE(out.ReadBool("General", "UseD2D", true));
    EXPECT_FALSE(out.ReadBool("General", "BMPZLib", true));
    EXPECT_EQ(out.ReadInteger("Blatt-Default", "Breite", 0), 420);
}

TEST_F(SettingsTest, InterfaceScaleOnTopOfTheScreen) {
    // Traced: with Auto the factor is 1.0 whatever the PPI; otherwise 144 on a 96 screen gives 1.5
    // and 96 on 144 gives 96/144, while 72 on 96 gives 1.0 and 5000 on 96 stops at 4.0.
    const struct {
        bool Auto;
        int PPI;
        double Screen;
        double Factor;
    } cases[] = {
        {true, 144, 96, 1.0},         {false, 96, 96, 1.0}, {false, 144, 96, 1.5},
        {false, 96, 144, 96.0 / 144}, {false, 72, 96, 1.0}, {false, 5000, 96, 4.0},
    };
    for (const auto& c : cases) {
        TScalingSettings s;
        s.UserScalingAuto = c.Auto;
        s.UserScalingPPI = c.PPI;
        EXPECT_DOUBLE_EQ(InterfaceScale(s, c.Screen), c.Factor) << c.PPI << " on " << c.Screen;
    }
}
