// SPDX-License-Identifier: GPL-3.0-or-later
// What the export dialog shows and enables for each format and area, without the dialog.
#include "output/exportchoice.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

namespace {

using S = TExportControls::TState;

// Checks, without opening the dialog, three things it takes from the export code: which controls
// each format enables, disables or leaves alone; the size and resolution read-outs in each
// interface language; and the save dialog's filter and default extension. Each test walks a table
// of cases and labels every failure with the case. The language is a global setting, so the last
// two tests set it per case and set German again at their end.
TEST(ExportChoice, EachFormatSetsTheOtherControls) {
    const struct {
        const char* Name;
        TExportFormat Format;
        TExportControls Expected;
    } cases[] = {
        {"BMP", TExportFormat::BMP, {true, true, true, false, S::Disabled, true, true}},
        {"JPG", TExportFormat::JPG, {false, false, false, true, S::Disabled, true, true}},
        {"PNG", TExportFormat::PNG, {true, false, false, true, S::Enabled, true, true}},
        {"EMF", TExportFormat::EMF, {false, false, false, true, S::Disabled, false, false}},
        {"SVG", TExportFormat::SVG, {false, false, false, true, S::Unchanged, false, false}},
        {"PDF", TExportFormat::PDF, {false, false, false, true, S::Disabled, false, false}},
        {"DXF", TExportFormat::DXF, {false, false, false, true, S::Disabled, false, false}},
    };
    // The whole control set is compared with == rather than field by field, so the format name
    // streamed after the check is what tells a failing row apart.
    for (const auto& c : cases)
        EXPECT_TRUE(ExportControlsFor(c.Format) == c.Expected) << c.Name;
}

TEST(ExportChoice, SizeReadOutsFollowTheAreaAndTheLanguage) {
    // A4 at 150 dpi: 210 / 25.4 × 150 = 1240.2 gives 1240, and 297 / 25.4 × 150 = 1753.9 gives
    // 1754.
    const TExportRegion a4 = PageRegion(210, 297);
    // An empty sheet's elements: the 4 mm margins alone.
    const TExportRegion empty = MarginRegion(UnionOfBounds({}));
    // Even with no elements the margin still applies: the union of no bounds, plus the margin,
    // starts at -40 on both axes and reads 8,0 mm square.
    EXPECT_EQ(empty.Origin.X, -40);
    EXPECT_EQ(empty.Origin.Y, -40);
    // 53.27 mm: one decimal in millimetres, the pixels rounded half to even.
    const TExportRegion odd{{0, 0}, 53.27, 12.7};
    const struct {
        const char* Name;
        TLanguage Language;
        TExportRegion Region;
        int Dpi;
        const char *Original, *Pixel;
    } cases[] = {
        {"A4 German", LangGerman, a4, 150, "210,0 mm x 297,0 mm", "1240 x 1754"},
        {"A4 English", LangEnglish, a4, 150, "210.0 mm x 297.0 mm", "1240 x 1754"},
        {"A4 French at 300 dpi", LangFrench, a4, 300, "210,0 mm x 297,0 mm", "2480 x 3508"},
        {"empty sheet", LangGerman, empty, 20, "8,0 mm x 8,0 mm", "6 x 6"},
        {"odd size", LangEnglish, odd, 100, "53.3 mm x 12.7 mm", "210 x 50"},
    };
    for (const auto& c : cases) {
        // The language decides the decimal sign: German and French write "210,0", English writes
        // "210.0". The pixel text has no decimals, so it is the same in every language.
        SetInterfaceLanguage(c.Language);
        EXPECT_EQ(ExportOriginalText(c.Region), QString::fromUtf8(c.Original)) << c.Name;
        // The empty sheet at 20 dpi gives 8 / 25.4 × 20 = 6.3, so 6 pixels. The odd size at 100
        // dpi gives 53.27 / 25.4 × 100 = 209.7, so 210, and 12.7 mm gives exactly 50.
        EXPECT_EQ(ExportPixelText(c.Region, c.Dpi), QString::fromUtf8(c.Pixel)) << c.Name;
    }
    // This runs with English still set from the last case and expects no decimal sign.
    EXPECT_EQ(ExportDpiText(150), QStringLiteral("150 dpi"));
    // Setting German again keeps the English left by the last case from reaching later tests.
    SetInterfaceLanguage(LangGerman);
}

TEST(ExportChoice, SaveDialogFilterAndExtension) {
    const struct {
        TExportFormat Format;
        TLanguage Language;
        const char *Filter, *Named;
    } cases[] = {
        {TExportFormat::BMP, LangGerman, "Bitmaps (*.bmp)", "plan.bmp"},
        {TExportFormat::JPG, LangEnglish, "JPG-Files (*.jpg)", "plan.jpg"},
        {TExportFormat::PNG, LangFrench, "Portable Network Graphics (*.png)", "plan.png"},
        {TExportFormat::EMF, LangGerman, "Enhanced Metafiles (*.emf)", "plan.emf"},
        {TExportFormat::SVG, LangGerman, "Scalable Vector Graphics (*.svg)", "plan.svg"},
        {TExportFormat::PDF, LangGerman, "PDF-Dokumente (*.pdf)", "plan.pdf"},
        {TExportFormat::PDF, LangEnglish, "PDF documents (*.pdf)", "plan.pdf"},
        {TExportFormat::PDF, LangFrench, "Documents PDF (*.pdf)", "plan.pdf"},
        {TExportFormat::DXF, LangGerman, "DXF-Zeichnungen (*.dxf)", "plan.dxf"},
        {TExportFormat::DXF, LangEnglish, "DXF drawings (*.dxf)", "plan.dxf"},
        {TExportFormat::DXF, LangFrench, "Dessins DXF (*.dxf)", "plan.dxf"},
    };
    for (const auto& c : cases) {
        // Only the PDF and DXF filters are checked in all three languages, and only their texts
        // differ between languages.
        SetInterfaceLanguage(c.Language);
        EXPECT_EQ(ExportFilter(c.Format), QString::fromUtf8(c.Filter)) << c.Filter;
        // A path with no extension gets the format's extension: "/tmp/plan" becomes
        // "/tmp/plan.bmp" for BMP.
        EXPECT_EQ(WithExportExtension(QStringLiteral("/tmp/plan"), c.Format),
                  QStringLiteral("/tmp/") + QString::fromUtf8(c.Named));
    }
    // A name with an extension of its own keeps it; Cancel stays empty.
    EXPECT_EQ(WithExportExtension(QStringLiteral("/tmp/plan.v2.png"), TExportFormat::PNG),
              QStringLiteral("/tmp/plan.v2.png"));
    EXPECT_EQ(WithExportExtension(QString(), TExportFormat::PNG), QString());
    // As in the size test, German is set again so the French or English of the last case doesn't
    // stay set.
    SetInterfaceLanguage(LangGerman);
}

} // namespace
