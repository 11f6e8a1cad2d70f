// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include "document/document.h"
#include "editor/drawingsettings.h"
#include "elements/dimension.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/junctiondot.h"
#include "elements/shape.h"
#include "elements/textsettings.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <type_traits>

namespace {

// Section names shared by many visitors. "General" holds the program-wide switches and folders.
// "Default" holds the drawing presets, whose keys carry a prefix per element kind.
const QString General = QStringLiteral("General");
const QString Default = QStringLiteral("Default");

// One list of keys serves reading and writing, so both always agree on names, order and
// defaults. A visitor gets every simple key with its field and default.
struct TReader {
    // The reader only reads, so a const ini suffices. Each method stores the stored value, or the
    // given default when the key is absent, straight into the field.
    const TMemIniFile& Ini;
    // Byte fields take what fits a byte.
    template <class F> void Int(const QString& sec, const QString& key, F& field, int def) const {
        const int value = Ini.ReadInteger(sec, key, def);
        // For example, a stored 300 becomes 255 and -5 becomes 0; every other field type takes the
        // int as it is.
        if constexpr (std::is_same_v<F, quint8>)
            field = quint8(std::clamp(value, 0, 255));
        else
            field = value;
    }
    void Bool(const QString& sec, const QString& key, bool& field, bool def) const {
        field = Ini.ReadBool(sec, key, def);
    }
    void Str(const QString& sec, const QString& key, QString& field, const QString& def) const {
        field = Ini.ReadString(sec, key, def);
    }
};

// Writes each field under its key and ignores the default argument. The default parameters only
// let both visitors fit the same Visit calls.
struct TWriter {
    TMemIniFile& Ini;
    // Once a write is refused, Ok stays false and every later call writes nothing, so callers only
    // need to check Ok after a group of keys.
    bool Ok = true;
    template <class F> void Int(const QString& sec, const QString& key, const F& field, int) {
        if (Ok) Ok = Ini.WriteInteger(sec, key, int(field));
    }
    void Bool(const QString& sec, const QString& key, const bool& field, bool) {
        if (Ok) Ok = Ini.WriteBool(sec, key, field);
    }
    void Str(const QString& sec, const QString& key, const QString& field, const QString&) {
        if (Ok) Ok = Ini.WriteString(sec, key, field);
    }
};

// Applies the same visitor to a const or non-const struct.
template <class S, class V> void VisitLinePreset(S& p, const QString& prefix, V& v) {
    // Keys are the prefix plus a fixed suffix, e.g. prefix "LD_" gives "LD_C1" and "LD_Breite".
    // The prefixes "FREI_LD_" and "BEZ_LD_" make the same function serve freehand and Bezier
    // lines.
    v.Int(Default, prefix + "C1", p.LineColor, 0);
    v.Int(Default, prefix + "C2", p.LineColor2, 255);
    v.Int(Default, prefix + "Breite", p.LineWidth, 2);
    v.Int(Default, prefix + "Stil", p.PenStyle, 0);
    v.Bool(Default, prefix + "Zweifarbig", p.TwoColor, false);
    v.Int(Default, prefix + "StartStyle", p.StartEnd, 0);
    v.Int(Default, prefix + "EndStyle", p.FinishEnd, 0);
    v.Int(Default, prefix + "PfeilGroesse", p.EndSize, 2);
    v.Bool(Default, prefix + "Inner", p.InnerStripe, false);
    v.Bool(Default, prefix + "Quer", p.CrossStripes, false);
    v.Int(Default, prefix + "InnerColor", p.InnerStripeColor, 0x00FFFF);
    v.Int(Default, prefix + "QuerColor", p.CrossStripeColor, 0xFF0000);
}

template <class S, class V> void VisitShapePreset(S& p, V& v) {
    // Fixed "FD_" keys in section "Default". Without stored keys a shape has no fill, since
    // "FD_NoFill" defaults to true.
    v.Int(Default, "FD_LC", p.LineColor, 0);
    v.Int(Default, "FD_FC", p.FillColor, 0xFFFFFF);
    v.Int(Default, "FD_Breite", p.LineWidth, 2);
    v.Int(Default, "FD_Stil", p.FillStyle, 0);
    v.Int(Default, "FD_Penstyle", p.ShapePenStyle, 0);
    v.Bool(Default, "FD_Zweifarbig", p.TwoColor, false);
    v.Int(Default, "FD_PenColor2", p.LineColor2, 255);
    v.Bool(Default, "FD_NoLine", p.NoLine, false);
    v.Bool(Default, "FD_NoFill", p.NoFill, true);
    v.Bool(Default, "FD_Inner", p.InnerStripe, false);
    v.Bool(Default, "FD_Quer", p.CrossStripes, false);
    v.Int(Default, "FD_InnerColor", p.InnerStripeColor, 0x00FFFF);
    v.Int(Default, "FD_QuerColor", p.CrossStripeColor, 0xFF0000);
    v.Int(Default, "FD_FillWidth", p.HatchWidth, 1);
    v.Int(Default, "FD_FillDistance", p.HatchDistance, 20);
}

template <class S, class V> void VisitJunctionPreset(S& p, V& v) {
    // Junction keys start with "LP_" and share section "Default" with the line and shape presets.
    v.Int(Default, "LP_PWIDTH", p.LineWidth, 2);
    v.Int(Default, "LP_PCOLOR", p.LineColor, 3);
    v.Int(Default, "LP_PStyle", p.PenStyle, 12);
    v.Int(Default, "LP_BCOLOR", p.FillColor, 0);
}

// Maps a preset kind to its member of TTextSettings. The reading and writing loops over
// 0..tpCount-1 rely on this to reach all five presets.
TTextStyle& TextPreset(TTextSettings& texts, TTextPresetKind kind) {
    switch (kind) {
    case tpText:
        return texts.Text;
    case tpTextRect:
        return texts.TextRect;
    case tpContact:
        return texts.TextContact;
    case tpValue:
        return texts.TextValue;
    case tpDesignator:
    // Any kind not listed above, tpCount included, lands on the designator preset.
    default:
        return texts.TextDesignator;
    }
}
const TTextStyle& TextPreset(const TTextSettings& texts, TTextPresetKind kind) {
    // Reuses the non-const switch; the result is handed back as const, so nothing is written
    // through the cast.
    return TextPreset(const_cast<TTextSettings&>(texts), kind);
}

template <class S, class V> void VisitTextPreset(S& p, TTextPresetKind kind, V& v) {
    // Each kind has its own section. For example, tpContact reads "TextKontakt-Default" with
    // default height 18, while tpText reads "Text-Default" with 40.
    const QString sec = QString::fromLatin1(TextPresetSection(kind));
    v.Str(sec, "Name", p.Name, QStringLiteral("Arial"));
    v.Int(sec, "Height", p.Height, TextPresetDefaultHeight(kind));
    v.Bool(sec, "Bold", p.Bold, false);
    v.Bool(sec, "Italic", p.Italic, false);
    v.Int(sec, "Color", p.Color, 0);
    v.Int(sec, "Ausrichtung", p.Alignment, 0);
    v.Bool(sec, "TextFill", p.TextFill, false);
    v.Int(sec, "TextFillColor", p.TextFillColor, 0xFFFFFF);
}

template <class S, class V> void VisitDimensionPreset(S& p, V& v) {
    // Dimension keys live in their own section "Bemassung" rather than in "Default".
    const QString sec = QStringLiteral("Bemassung");
    v.Int(sec, "Pfeilwinkel", p.ArrowAngle, 15);
    v.Int(sec, "Pfeillaenge", p.ArrowLength, 28);
    v.Int(sec, "NK", p.Precision, 10);
    v.Bool(sec, "Dezimalpunkt", p.DecimalPoint, true);
    v.Int(sec, "Col_Hilfslinie", p.ExtColor, 0x808080);
    v.Int(sec, "Col_Masslinie", p.DimColor, 0x808080);
    v.Int(sec, "Col_Text", p.TextColor, 0x808080);
    v.Str(sec, "Fontname", p.FontName, QStringLiteral("ARIAL"));
    v.Int(sec, "Fonthoehe", p.FontHeight, 32);
    v.Bool(sec, "Font_Bold", p.Bold, false);
    v.Bool(sec, "Font_Italic", p.Italic, false);
}

template <class S, class V> void VisitSheetDefaults(S& p, V& v) {
    // Size and grid of a new sheet, by default 297 by 210 with grid 10; the form sheet defaults to
    // an empty string.
    const QString sec = QStringLiteral("Blatt-Default");
    v.Int(sec, "Breite", p.NewSheetWidth, 297);
    v.Int(sec, "Hoehe", p.NewSheetHeight, 210);
    v.Int(sec, "Raster", p.NewSheetGrid, 10);
    v.Str(sec, "Formblatt", p.DefaultFormSheet, QString());
}

template <class S, class V> void VisitWindowPlacement(S& w, V& v) {
    // Used for the main window's keys in "General": the reader fills a local copy in ReadSettings,
    // and WriteWindowPlacement writes these keys on their own.
    v.Int(General, "WindowX", w.X, 10);
    v.Int(General, "WindowY", w.Y, 10);
    v.Int(General, "WindowW", w.W, 600);
    v.Int(General, "WindowH", w.H, 400);
    v.Bool(General, "WindowMax", w.Maximized, true);
}

// "General" from "Kontrast" to "KAV_Verz_Vorgabe".."BiboBackupDir"; the remembered folders follow
// separately because reading them depends on the presets.
template <class S, class V> void VisitGeneralHead(S& s, const QString& dataFolder, V& v) {
    // Keys are in stored order. The three folder presets read here must come before the remembered
    // folders, which ReadSettings reads right after this call.
    v.Int(General, "Kontrast", s.View.GridContrast, 2);
    v.Int(General, "Markierung", s.View.GridMarks, 2);
    v.Bool(General, "Punktraster", s.View.DotGrid, true);
    v.Int(General, "AutospeichernMin", s.Autosave.IntervalMs, TAutosaveSettings::DefaultIntervalMs);
    v.Bool(General, "Autospeichern", s.Autosave.Enabled, false);
    v.Bool(General, "CircleZentriert", s.Tools.CircleFromCentre, true);
    v.Bool(General, "RectZentriert", s.Tools.RectFromCentre, false);
    v.Str(General, "KAV_Verz_Vorgabe", s.Folders.DocumentPreset, QString());
    v.Str(General, "Export_Verz_Vorgabe", s.Folders.ExportPreset, QString());
    // Only the form-sheet preset and the library backup folder default to non-empty paths. Both
    // are built from the data folder, which ends with "/", e.g. data folder plus "Forms/".
    v.Str(General, "Formblatt_Verz_Vorgabe", s.Folders.FormSheetPreset,
          dataFolder + QStringLiteral("Forms/"));
    v.Str(General, "BiboBackupDir", s.Folders.LibraryBackup, dataFolder);
}

// "General" from "DrehWinkelFang" to "ShowParentChild".
template <class T, class V> void VisitGeneralTail(const T& t, V& v) {
    // Takes the whole target set because these keys belong to App, Texts, Renderer and Document.
    // auto& stays const for the writer and non-const for the reader.
    auto& s = t.App;
    auto& renderer = t.Renderer;
    // The step is in tenths of a degree, so the default 150 snaps rotation in 15-degree steps.
    v.Int(General, "DrehWinkelFang", s.Tools.RotationSnapStep, 150);
    v.Bool(General, "RasterFang", s.View.GridSnap, true);
    v.Bool(General, "Gummiband", s.Tools.RubberBand, false);
    v.Bool(General, "AnschlussFang", s.Tools.ConnectionSnap, true);
    v.Bool(General, "WinkelFang", s.Tools.AngleSnap, true);
    v.Bool(General, "TexteDrehen", t.Texts.RotateTexts, true);
    v.Bool(General, "TexteSpiegeln", t.Texts.MirrorTexts, true);
    v.Bool(General, "TextAntiAliasing", renderer.TextAntiAliasing, true);
    v.Bool(General, "AlteDialoge", s.Tools.OldDialogs, false);
    v.Bool(General, "MoveBezWertmitALT", s.Tools.MoveLabelsOnlyWithAlt, false);
    v.Bool(General, "GridOverBK", s.View.GridOverFormSheet, true);
    v.Bool(General, "BKWhite", s.View.WhiteBackground, false);
    v.Bool(General, "UseD2D", renderer.Smooth, true);
    v.Bool(General, "Dateiinfo", t.Document.KeepFileInfo, false);
    v.Bool(General, "BMPZLib", t.Document.CompressPictures, true);
    v.Bool(General, "DateiBackup", t.Document.BackupOnOpen, true);
    v.Bool(General, "GDIPoints", renderer.SnappedPoints, false);
    v.Bool(General, "UserScalingAuto", s.Scaling.UserScalingAuto, true);
    v.Int(General, "UserScalingPPI", s.Scaling.UserScalingPPI, 96);
    v.Bool(General, "BitmapScaling", s.Scaling.BitmapScaling, true);
    v.Bool(General, "ShowParentChild", s.Tools.ShowParentChild, false);
}

template <class S, class V> void VisitHotkeys(S& keys, int language, V& v) {
    const QString sec = QStringLiteral("Hotkeys");
    // One key per tool, named by the table's Key column. For example, hkCircle reads key "Circle"
    // with default "K" in German and "C" in the other languages.
    for (int i = 0; i < hkCount; ++i) {
        const auto tool = THotkeyTool(i);
        v.Str(sec, HotkeyInfo(tool).Key, keys[i], DefaultHotkey(tool, language));
    }
}

template <class S, class V> void VisitLibrary(S& b, const QString& dataFolder, V& v) {
    const QString sec = QStringLiteral("BIBO");
    v.Str(sec, "BiboDir", b.RootFolder, dataFolder + QStringLiteral("BIBO/"));
    v.Str(sec, "AktLibFile", b.CurrentPageFile, QString());
    v.Int(sec, "BiboW", b.PanelWidth, 190);
    v.Int(sec, "BiboSpalten", b.Columns, 2);
    v.Bool(sec, "BiboText", b.ShowNames, false);
}

template <class S, class V> void VisitSearch(S& p, V& v) {
    const QString sec = QStringLiteral("Search");
    v.Int(sec, "PageIndex", p.PageIndex, 1);
    v.Bool(sec, "CaseSensitive", p.CaseSensitive, false);
    v.Bool(sec, "Variable", p.Variable, true);
    v.Bool(sec, "AllPages", p.AllPages, true);
    v.Bool(sec, "ComplistOnly", p.ComplistOnly, false);
}

template <class S, class V> void VisitPanels(S& p, V& v) {
    const QString sec = QStringLiteral("Panels");
    v.Int(sec, "Eigenschaften_Width", p.Properties.Width, 330);
    v.Int(sec, "Suche_Width", p.Search.Width, 230);
    v.Int(sec, "Pages_Width", p.Pages.Width, 160);
    v.Bool(sec, "Eigenschaften_Visible", p.Properties.Visible, true);
    v.Bool(sec, "Suchen_Visible", p.Search.Visible, false);
    v.Bool(sec, "Pages_Visible", p.Pages.Visible, false);
    v.Bool(sec, "Eigenschaften_FreeDlg_Visible", p.Properties.FreeDlgVisible, false);
    v.Bool(sec, "Suchen_FreeDlg_Visible", p.Search.FreeDlgVisible, false);
    v.Bool(sec, "Pages_FreeDlg_Visible", p.Pages.FreeDlgVisible, false);
    // Each panel's free placement uses the panel name as key prefix, e.g. "Pages_X" and "Pages_W".
    // The docked widths above have separate keys.
    auto placement = [&](auto& panel, const char* name) {
        const QString n = QString::fromLatin1(name);
        v.Int(sec, n + "_X", panel.X, 10);
        v.Int(sec, n + "_Y", panel.Y, 10);
        v.Int(sec, n + "_W", panel.W, 360);
        v.Int(sec, n + "_H", panel.H, 600);
    };
    placement(p.Properties, "Eigenschaften");
    placement(p.Search, "Suchen");
    placement(p.Pages, "Pages");
}

template <class S, class V> void VisitChildListOptions(S& c, V& v) {
    // The Columns list is not part of this visitor; its "R0", "R1", ... keys are read and written
    // separately around it.
    const QString sec = QStringLiteral("ChildList");
    v.Str(sec, "FontName", c.FontName, QStringLiteral("ARIAL"));
    v.Int(sec, "FontSize", c.FontSize, 18);
    v.Bool(sec, "Frame", c.Frame, true);
    v.Bool(sec, "Shadow", c.Shadow, false);
    v.Bool(sec, "Lines", c.Lines, true);
    v.Bool(sec, "Alternate", c.Alternate, true);
    v.Int(sec, "ColCharNum", c.ColCharNum, 1);
    v.Int(sec, "RowCharNum", c.RowCharNum, 0);
    v.Bool(sec, "Slash", c.Slash, true);
}

template <class S, class V> void VisitPrintWindow(S& p, V& v) {
    const QString sec = QStringLiteral("Print");
    v.Bool(sec, "WindowMax", p.Maximized, true);
    v.Int(sec, "WindowX", p.X, 10);
    v.Int(sec, "WindowY", p.Y, 10);
    v.Int(sec, "WindowW", p.W, 900);
    v.Int(sec, "WindowH", p.H, 700);
}

// Indexed by THotkeyTool, so the rows must stay in enum order and number hkCount. The last two
// columns are the German and the other-language default keys.
constexpr THotkeyInfo HotkeyTable[hkCount] = {
    {"Line", "LineToolButton", "L", "L"},       {"Rect", "RectangleToolButton", "R", "R"},
    {"Point", "JunctionToolButton", "P", "P"},     {"Circle", "EllipseToolButton", "K", "C"},
    {"Polygon", "PolygonToolButton", "O", "O"},     {"Bezier", "BezierToolButton", "U", "U"},
    {"Freihand", "FreehandToolButton", "H", "H"},   {"Special", "SpecialShapeToolButton", "S", "S"},
    {"Dimension", "DimensionToolButton", "B", "D"}, {"Text", "TextToolButton", "T", "T"},
    {"Bitmap", "PictureToolButton", "F", "F"},  {"TextRect", "TextBoxToolButton", "E", "E"},
    {"Zoom", "ZoomToolButton", "Z", "Z"},           {"Measure", "MeasureToolButton", "M", "M"},
    {"Contact", "ContactToolButton", "-", "-"},
};

// Also serves as the key prefix, so entries are "MRU0", "MRU1" and so on.
const QString MruSection = QStringLiteral("MRU");

} // namespace

const char* TextPresetSection(TTextPresetKind kind) {
    static const char* const names[tpCount] = {"Text-Default", "TextRect-Default",
                                               "TextKontakt-Default", "TextWert-Default",
                                               "TextBez-Default"};
    // kind must be below tpCount; the array follows the enum order.
    return names[kind];
}

int TextPresetDefaultHeight(TTextPresetKind kind) {
    // Same index order as the section names: text and text box 40, contact 18, value and
    // designator 24.
    static const int heights[tpCount] = {40, 40, 18, 24, 24};
    return heights[kind];
}

double InterfaceScale(const TScalingSettings& s, double screenPPI) {
    // The negated comparison also turns away a NaN screen value. Example: with automatic scaling
    // off, 144 on a 96 screen gives 1.5, and 480 would give 5, which is held at 4.
    if (s.UserScalingAuto || s.UserScalingPPI < 96 || !(screenPPI > 0)) return 1.0;
    // A hand-edited value cannot make the interface unusable.
    return std::clamp(s.UserScalingPPI / screenPPI, 0.5, 4.0);
}

const THotkeyInfo& HotkeyInfo(THotkeyTool tool) {
    return HotkeyTable[tool];
}

QString DefaultHotkey(THotkeyTool tool, int language) {
    // Language 0 takes the German column; 1 and 2 share the other one.
    return QString::fromLatin1(language == 0 ? HotkeyTable[tool].German : HotkeyTable[tool].Other);
}

QString ShortenRecentFile(const QString& fileName) {
    constexpr int maxLength = 30;
    // Paths of up to 30 characters stay whole.
    if (fileName.size() <= maxLength) return fileName;
    const QString ellipsis = QStringLiteral("...");
    const int slash = int(fileName.lastIndexOf(u'/'));
    // name keeps its leading slash, so ".../name" needs no extra separator. Without any slash the
    // whole string counts as the name.
    const QString name = slash >= 0 ? fileName.mid(slash) : fileName; // "/name"
    // Example: "C:/Drawings/Projects/Plant/Motor/main.kav" (41 characters) has name "/main.kav"
    // (9). head is 30-3-9 = 18, giving "C:/Drawings/Projec.../main.kav", exactly 30 characters. A
    // name of 27 or more characters yields "..." plus the last 27 characters instead.
    if (name.size() + ellipsis.size() >= maxLength)
        return ellipsis + fileName.right(maxLength - ellipsis.size());
    // Keep as much of the start as fits before ".../name".
    const int head = maxLength - int(ellipsis.size()) - int(name.size());
    return fileName.left(head) + ellipsis + name;
}

TAppSettings::TAppSettings() {
    // Starts with the German defaults. ReadSettings replaces them with the interface language's
    // defaults when a key is missing.
    for (int i = 0; i < hkCount; ++i)
        Hotkeys[i] = DefaultHotkey(THotkeyTool(i), 0);
}

TAppSettings& Settings() {
    // A function-local static: built on the first call and shared by every caller for the rest of
    // the run.
    static TAppSettings settings;
    return settings;
}

TSettingsTargets RunningSettings(TDocumentSettings& document) {
    // A braced aggregate of references, so the order must match the member order of
    // TSettingsTargets, App first and Dimension last.
    return {Settings(),      document,    g_RenderSettings, g_PolyLineStyle, g_FreehandStyle,
            g_BezierStyle,   g_ShapeStyle, g_JunctionStyle,   g_TextSettings,  g_DimensionStyle};
}

void ResetSettings(const TSettingsTargets& t) {
    // The struct is const but its members are references, so each assignment overwrites the live
    // struct with a default-constructed one.
    t.App = TAppSettings();
    t.Document = TDocumentSettings();
    t.Renderer = TRenderSettings();
    t.Junction = TJunctionStyle();
    t.PolyLine = TLineStyle();
    t.Freehand = TLineStyle();
    t.Bezier = TLineStyle();
    t.Shape = TShapeStyle();
    t.Texts = TTextSettings();
    t.Dimension = TDimensionStyle();
}

void ReadRecentFiles(const TMemIniFile& ini, QStringList& list) {
    // Goes from the oldest slot "MRU7" down to "MRU0" and prepends each, so "MRU0" ends up first.
    // Removing the file first drops a duplicate: with list {a}, MRU1 = b and MRU0 = a, the steps
    // give {b, a} and then {a, b}. The list is not cleared here, so older entries stay behind the
    // read ones until the trim below.
    for (int i = MaxRecentFiles - 1; i >= 0; --i) {
        const QString key = MruSection + QString::number(i);
        // Missing keys and empty values are both skipped, so gaps in the numbering are harmless.
        if (!ini.ValueExists(MruSection, key)) continue;
        const QString file = ini.ReadString(MruSection, key, QString());
        if (file.isEmpty()) continue;
        list.removeAll(file);
        list.prepend(file);
    }
    while (list.size() > MaxRecentFiles)
        list.removeLast();
}

void ReadWindowPlacement(const TMemIniFile& ini, TWindowPlacement& w) {
    TReader r{ini};
    VisitWindowPlacement(w, r);
}

// Order matters: the head supplies the presets that decide the working folders, then the tail,
// window, recent files and presets follow in stored order.
void ReadSettings(const TMemIniFile& ini, const TSettingsTargets& t, const TSettingsContext& ctx) {
    TAppSettings& s = t.App;
    TReader r{ini};
    VisitGeneralHead(s, ctx.DataFolder, r);
    // A timer interval of zero or less would fire without pause.
    if (s.Autosave.IntervalMs <= 0) s.Autosave.IntervalMs = TAutosaveSettings::DefaultIntervalMs;

    // Each working folder starts as its preset; only an empty preset lets the remembered one in.
    auto remembered = [&](const QString& key, const QString& preset, const QString& def) {
        // For example, with "KAV_Verz_Vorgabe" set, key "KAV_Verz" is never consulted and the
        // preset becomes the document folder at every start.
        return preset.isEmpty() ? ini.ReadString(General, key, def) : preset;
    };
    TWorkingFolders& f = s.Folders;
    TDocumentSettings& d = t.Document;
    d.DocumentFolder = remembered(QStringLiteral("KAV_Verz"), f.DocumentPreset, QString());
    // With neither preset nor remembered folder, the documents folder is used. Its subfolder
    // "Kavro80" is preferred when that directory exists, with "/" appended to keep the
    // trailing-slash rule.
    if (d.DocumentFolder.isEmpty()) {
        d.DocumentFolder = ctx.DocumentsFolder;
        const QString own = ctx.DocumentsFolder + QStringLiteral("Kavro80");
        if (QFileInfo(own).isDir()) d.DocumentFolder = own + u'/';
    }
    f.Export = remembered(QStringLiteral("Export_Verz"), f.ExportPreset, ctx.DocumentsFolder);
    d.FormSheetFolder =
        remembered(QStringLiteral("Formblatt_Verz"), f.FormSheetPreset, ctx.DocumentsFolder);
    // The picture and template folders have no preset and always come from their remembered keys.
    f.Bitmap = ini.ReadString(General, QStringLiteral("Bitmap_Verz"), ctx.DocumentsFolder);
    d.TemplateFolder = ini.ReadString(General, QStringLiteral("Vorlagen_Verz"),
                                      ctx.DataFolder + QStringLiteral("Templates/"));

    VisitGeneralTail(t, r);
    // The viewer keeps its own placement (read at the deferred start-up).
    TWindowPlacement placement;
    VisitWindowPlacement(placement, r);
    // Only the editor's main window takes this placement; the viewer discards what was just read.
    if (!ctx.Viewer) s.Window = placement;

    // Cleared for both programs, so the viewer's list stays empty until it reads its own file.
    d.RecentFiles.clear();
    if (!ctx.Viewer) ReadRecentFiles(ini, d.RecentFiles);

    VisitSheetDefaults(d, r);
    VisitHotkeys(s.Hotkeys, ctx.Language, r);
    VisitLinePreset(t.PolyLine, QStringLiteral("LD_"), r);
    VisitLinePreset(t.Freehand, QStringLiteral("FREI_LD_"), r);
    VisitLinePreset(t.Bezier, QStringLiteral("BEZ_LD_"), r);
    VisitShapePreset(t.Shape, r);
    VisitJunctionPreset(t.Junction, r);
    // Each preset is corrected right after reading. Heights are not corrected here;
    // SettingsWritable later refuses to write when any height is below 1.
    for (int k = 0; k < tpCount; ++k) {
        TTextStyle& preset = TextPreset(t.Texts, TTextPresetKind(k));
        VisitTextPreset(preset, TTextPresetKind(k), r);
        // Texts know alignments 0 to 2 only; a text needs a font name.
        if (preset.Alignment < 0 || preset.Alignment > 2) preset.Alignment = 0;
        if (preset.Name.trimmed().isEmpty()) preset.Name = QStringLiteral("Arial");
    }
    VisitDimensionPreset(t.Dimension, r);

    VisitLibrary(s.Library, ctx.DataFolder, r);
    // A stored 0 becomes 1 and a stored 25 becomes 10.
    s.Library.Columns = std::clamp(s.Library.Columns, 1, 10);
}

// Fills only the App members marked as deferred, then sets DeferredSectionsRead, which is what
// lets WriteSettings write these sections back.
void ReadDeferredSettings(const TMemIniFile& ini, TAppSettings& s, bool viewer) {
    TReader r{ini};
    // For the viewer the panel settings keep their current values.
    if (!viewer) {
        VisitPanels(s.Panels, r);
        // Stored widths are held to 20..800, so 5 becomes 20. DockedWidth later also enforces the
        // contents' minimum.
        for (TPanelSettings::Panel* p :
             {&s.Panels.Properties, &s.Panels.Search, &s.Panels.Pages})
            p->Width = std::clamp(p->Width, TPanelSettings::MinWidth, TPanelSettings::MaxWidth);
    }

    const QString collapsed = QStringLiteral("Prop-Panel-Collapsed");
    s.PropPanelCollapsed.clear();
    // Every key of the section becomes one entry, in stored order. The vector is cleared first, so
    // a second call does not append the entries twice.
    for (const QString& key : ini.ReadSection(collapsed))
        s.PropPanelCollapsed.emplace_back(key, ini.ReadBool(collapsed, key, false));

    VisitSearch(s.Search, r);

    const QString unicode = QStringLiteral("LastUsedUniCode");
    s.LastUsedUniCode.clear();
    // Reads keys "1" to "20". The first missing or zero entry ends the list, so a gap hides every
    // later code.
    for (int i = 1; i <= 20; ++i) {
        const int code = ini.ReadInteger(unicode, QString::number(i), 0);
        if (code == 0) break;
        s.LastUsedUniCode.append(code);
    }

    const QString slist = QStringLiteral("SList");
    s.PartsList.clear();
    // Each key-value pair of "SList" is kept as stored, without interpretation.
    for (const QString& key : ini.ReadSection(slist))
        s.PartsList.emplace_back(key, ini.ReadString(slist, key, QString()));

    const QString child = QStringLiteral("ChildList");
    TChildListSettings& c = s.ChildList;
    // Reset first, so options and columns absent from the file fall back to the struct's initial
    // values.
    c = TChildListSettings();
    // Columns are replaced only when the section exists. Keys "R0", "R1", ... are then read until
    // the first missing one, so a section without R keys leaves an empty column list.
    if (ini.SectionExists(child)) {
        c.Columns.clear();
        for (int i = 0;; ++i) {
            const QString key = QStringLiteral("R") + QString::number(i);
            if (!ini.ValueExists(child, key)) break;
            c.Columns.append(ini.ReadInteger(child, key, 0));
        }
    }
    VisitChildListOptions(c, r);
    // Set last, once every deferred section has been filled.
    s.DeferredSectionsRead = true;
}

bool SettingsWritable(const TTextSettings& texts) {
    // A height of 0 or less in any preset makes the whole set unwritable.
    for (int k = 0; k < tpCount; ++k)
        if (TextPreset(texts, TTextPresetKind(k)).Height < 1) return false;
    return true;
}

bool WriteRecentFiles(TMemIniFile& ini, const QStringList& list) {
    // Erasing first removes keys beyond the new list, e.g. "MRU5" to "MRU7" when only five files
    // remain.
    ini.EraseSection(MruSection);
    const QStringList& items = list;
    // Keys follow list order, so the front entry becomes "MRU0", which ReadRecentFiles puts first
    // again. Writing stops at the first refused key.
    for (int i = 0; i < items.size(); ++i)
        if (!ini.WriteString(MruSection, MruSection + QString::number(i), items[i])) return false;
    return true;
}

bool WriteWindowPlacement(TMemIniFile& ini, const TWindowPlacement& w) {
    TWriter wr{ini};
    // Writes the same "General" keys as the main window's placement.
    VisitWindowPlacement(w, wr);
    return wr.Ok;
}

bool WriteSettings(TMemIniFile& ini, const TSettingsTargets& t) {
    const TAppSettings& s = t.App;
    // When not writable, it returns without touching the file and reports success.
    if (!SettingsWritable(t.Texts)) return true;
    // The data folder only supplies defaults, which the writer never uses.
    const QString noFolder;
    // One writer serves the whole call: after the first refused key its Ok stays false, so every
    // later visit writes nothing.
    TWriter w{ini};

    // "General"
    VisitGeneralHead(s, noFolder, w);
    const TWorkingFolders& f = s.Folders;
    const TDocumentSettings& d = t.Document;
    // The remembered folders are written directly because the reader takes them through the preset
    // check, not through a visitor. The default argument is unused.
    w.Str(General, "KAV_Verz", d.DocumentFolder, {});
    w.Str(General, "Export_Verz", f.Export, {});
    w.Str(General, "Formblatt_Verz", d.FormSheetFolder, {});
    w.Str(General, "Bitmap_Verz", f.Bitmap, {});
    w.Str(General, "Vorlagen_Verz", d.TemplateFolder, {});
    VisitGeneralTail(t, w);
    VisitWindowPlacement(s.Window, w);
    if (!w.Ok) return false;

    // The section is written only once the preview window has existed; otherwise its stored values
    // stay.
    if (s.PrintWindow.WindowExists) VisitPrintWindow(s.PrintWindow.Placement, w);
    if (!w.Ok || !WriteRecentFiles(ini, d.RecentFiles)) return false;

    // Erased first, so only the five library keys remain in the section.
    ini.EraseSection(QStringLiteral("BIBO"));
    VisitLibrary(s.Library, noFolder, w);

    // Each text preset goes to its own section; the loop relies on TextPreset covering every kind.
    for (int k = 0; k < tpCount; ++k)
        VisitTextPreset(TextPreset(t.Texts, TTextPresetKind(k)), TTextPresetKind(k), w);
    VisitLinePreset(t.PolyLine, QStringLiteral("LD_"), w);
    VisitLinePreset(t.Freehand, QStringLiteral("FREI_LD_"), w);
    VisitLinePreset(t.Bezier, QStringLiteral("BEZ_LD_"), w);
    VisitShapePreset(t.Shape, w);
    VisitJunctionPreset(t.Junction, w);
    VisitDimensionPreset(t.Dimension, w);
    VisitSheetDefaults(d, w);
    if (!w.Ok) return false;

    // Sections read at the deferred start-up keep their stored values when it never ran.
    if (s.DeferredSectionsRead) {
        const QString slist = QStringLiteral("SList");
        // "SList" is not erased; each pair is written over its key, so stored keys absent from
        // PartsList keep their values.
        for (const auto& [key, value] : s.PartsList)
            w.Str(slist, key, value, {});

        const QString unicode = QStringLiteral("LastUsedUniCode");
        // Erased first, so a shorter list leaves no stale higher keys. Keys run "1" up to "20", as
        // the reader expects.
        ini.EraseSection(unicode);
        for (int i = 0; i < s.LastUsedUniCode.size() && i < 20; ++i)
            w.Int(unicode, QString::number(i + 1), s.LastUsedUniCode[i], 0);

        VisitPanels(s.Panels, w);
        const QString collapsed = QStringLiteral("Prop-Panel-Collapsed");
        for (const auto& [key, value] : s.PropPanelCollapsed)
            w.Bool(collapsed, key, value, false);
        VisitSearch(s.Search, w);
    }
    // Written in every case. The language only picks defaults, which the writer ignores.
    VisitHotkeys(s.Hotkeys, 0, w);
    if (!w.Ok) return false;

    if (s.DeferredSectionsRead) {
        const QString child = QStringLiteral("ChildList");
        // Erased so that "R<i>" keys beyond the current list vanish; the reader stops at the first
        // missing one.
        ini.EraseSection(child);
        for (int i = 0; i < s.ChildList.Columns.size(); ++i)
            w.Int(child, QStringLiteral("R") + QString::number(i), s.ChildList.Columns[i], 0);
        VisitChildListOptions(s.ChildList, w);
    }
    return w.Ok;
}

bool WriteViewerSettings(TMemIniFile& ini, const QStringList& recentFiles,
                         const TWindowPlacement& window) {
    // && stops after a failed recent-files write, so the window placement is then not written.
    return WriteRecentFiles(ini, recentFiles) && WriteWindowPlacement(ini, window);
}

void ShareToolSettings(const TToolSettings& tools) {
    // Seven switches are copied; OldDialogs and ShowParentChild stay in TToolSettings only.
    TDrawingSettings& d = g_DrawingSettings;
    d.ConnectionSnap = tools.ConnectionSnap;
    d.AngleSnap = tools.AngleSnap;
    d.RotationSnapStep = tools.RotationSnapStep;
    d.RubberBand = tools.RubberBand;
    d.CircleFromCentre = tools.CircleFromCentre;
    d.RectFromCentre = tools.RectFromCentre;
    d.MoveLabelsOnlyWithAlt = tools.MoveLabelsOnlyWithAlt;
}
