// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/textrect.h"

#include "elements/renderer.h"
#include "elements/svgwriter.h"
#include "elements/glyphs.h"
#include "elements/pointtransform.h"
#include "elements/textsettings.h"
#include "platform/messages.h"
#include "platform/stream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
const QString kSvgBackgroundStyle =
    QStringLiteral("style=\"stroke-linecap:square; stroke-linejoin:miter\"");

// Returns the point at distance d from `from` along the line to `to`, or `from` itself when the
// two coincide, so there is no division by zero; d may be negative, which gives a point on the far
// side of `from` (for example from (0,0) to (0,10) with d = -5 gives (0,-5)).
TRPoint towards(TRPoint from, TRPoint to, double d) {
    const double len = Distance(from, to);
    if (len == 0) return from;
    return {float(from.X + (double(to.X) - from.X) * d / len),
            float(from.Y + (double(to.Y) - from.Y) * d / len)};
}

// Drops trailing characters below code 33 (spaces and control characters), so "ab  " becomes "ab"
// and an all-blank string becomes empty.
QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].unicode() < 33)
        --n;
    return s.left(n);
}

// A word runs up to and including the first character below code 33, or to the end.
qsizetype wordLength(const QString& r) {
    // The separator counts as part of the word, so for "ab cd" the result is 3 ("ab ") and for ""
    // it is 0.
    for (qsizetype i = 0; i < r.size(); ++i)
        if (r[i].unicode() < 33) return i + 1;
    return r.size();
}

// Scales world units by 100 before rounding; this pairs with `svg.CoordFactor = 100` in WriteSvg.
QPoint svgPoint(TRPoint p) {
    return QPoint(RoundPixel(p.X * 100.0), RoundPixel(p.Y * 100.0));
}

// Reads the three font fields that follow the typeface name, in the order SaveToStream writes
// them: style byte, colour, height.
void readFontTail(TStreamReader& s, TTextFont& f) {
    f.Style = s.ReadU8();
    f.Color = s.ReadI32();
    f.Height = s.ReadI32();
}
} // namespace

// French gets "Texte"; every other interface language gets "Text".
QString DefaultBoxTextOfLanguage() {
    return InterfaceLanguage() == LangFrench ? QStringLiteral("Texte") : QStringLiteral("Text");
}

// The style comes first so that Font is set before LayoutLines builds the line texts for the
// default 100 by 100 box at the origin.
TTextRect::TTextRect() : TElement(etTextRect) {
    ApplyTextStyle(g_TextSettings.TextRect);
    Lines = QStringList{DefaultBoxTextOfLanguage()};
    SetRect({0, 0, 100, 100});
    LayoutLines();
}

// Height 0 or below becomes 1, an alignment outside 0..2 becomes 0, and only the bold and italic
// bits are kept, so underline and strike-out are cleared.
void TTextRect::ApplyTextStyle(const TTextStyle& st) {
    Font.Name = st.Name;
    Font.Height = st.Height > 0 ? st.Height : 1;
    Font.Style = quint8((st.Bold ? fsBold : 0) | (st.Italic ? fsItalic : 0));
    Font.Color = st.Color;
    BoxAlignment = quint8(st.Alignment >= 0 && st.Alignment <= 2 ? st.Alignment : 0);
    Fill = st.TextFill;
    FillColorText = st.TextFillColor;
}

// Sets the corners in TText's order: C0 top-left, C1 top-right, C2 bottom-right, C3 bottom-left.
void TTextRect::SetRect(const TRRect& r) {
    Corners = {TRPoint{r.Left, r.Top}, TRPoint{r.Right, r.Top}, TRPoint{r.Right, r.Bottom},
               TRPoint{r.Left, r.Bottom}};
}

// Keeps C0 and the lengths of the top and left edges and drops rotation and shear; a turned box
// with edges 50 and 20 becomes an upright 50 by 20 box at C0.
void TTextRect::MakeUpright() {
    const double w = Distance(Corners[0], Corners[1]);
    const double h = Distance(Corners[0], Corners[3]);
    const TRPoint c = Corners[0];
    SetRect({c.X, c.Y, float(c.X + w), float(c.Y + h)});
}

// Checks the line texts' sources, which under word wrap are the wrapped pieces rather than the
// entries of Lines.
bool TTextRect::LinePlaceholdersPresent() const {
    for (const auto& t : LineTexts)
        if (t->PlaceholdersPresent()) return true;
    return false;
}

// Concatenates all lines, so no lines at all, or only blank ones, count as blank.
bool TTextRect::IsBlank() const {
    return Lines.join(QString()).trimmed().isEmpty();
}

// Clears the source and shown text that TText() fills in, and gives the line the box font (height
// 0 becomes 1), left alignment and no fill; OwnerBox lets the line's placeholders reach the box.
std::unique_ptr<TText> TTextRect::newLine() const {
    auto t = std::make_unique<TText>();
    t->IsBoxLine = true;
    t->OwnerBox = this;
    t->Font = Font;
    if (t->Font.Height == 0) t->Font.Height = 1;
    t->Alignment = taLeft;
    t->Fill = false;
    t->FillColorText = clWhite;
    t->SourceText.clear();
    t->ShownText.clear();
    return t;
}

// Rebuilds LineTexts from Lines and then places them. Without word wrap each entry becomes one
// line text; with it, an entry is split into line texts word by word.
void TTextRect::LayoutLines() {
    TElementLifeStampPause pause; // line texts are reached through their box, never by address
    LineTexts.clear();
    if (!WordWrap) {
        for (const QString& entry : Lines) {
            LineTexts.push_back(newLine());
            TText& t = *LineTexts.back();
            t.SetSourceText(entry);
            t.Measure();
        }
        PlaceLines();
        return;
    }
    // A candidate line wider than the top edge is broken before its last word.
    const double W = Distance(Corners[0], Corners[1]);
    const double h = Font.Height > 0 ? Font.Height : 1;
    TGlyphFace& face = GlyphFace(Font.Name, Font.Style);
    // The width the line text would measure for a run of the given width.
    auto lineWidth = [&](double run) {
        // Scales a run at the reference size to the font height and passes it through float with a
        // minimum of 1, the same way GlyphWidth and GetSize treat a measured line.
        return std::max(double(float(run * h / kReferenceHeight)), 1.0);
    };
    for (const QString& entry : Lines) {
        // The line joins the box before it is measured, so its placeholders can find the box.
        LineTexts.push_back(newLine());
        // Trailing blanks are trimmed first so that they never form a word of their own. An
        // all-blank entry leaves r empty; the loop still runs once and commits an empty line text.
        QString r = trimRight(entry);
        QString l;
        // Without placeholders a line shows what it holds, so candidate lines are measured by
        // continuing the pen over the next word instead of laying the whole line out again.
        const bool plain = !HasPlaceholders(r);
        // The pen holds the advance of the words already in l, so each pass only measures the new
        // part.
        double pen = 0;
        do {
            const qsizetype n = wordLength(r);
            const QString word = r.left(n);
            l += word;
            r.remove(0, n);
            // Each pass asks whether l plus the following word still fits.
            const QString next = r.left(wordLength(r));
            double w;
            if (plain) {
                const double before = pen;
                pen = AdvancePen(face, pen, word, false);
                // The width is that of l plus next when a word follows; otherwise it is that of l
                // alone. The single-space case is reached only for an empty word, that is, for a
                // blank entry.
                const double run = !next.isEmpty() ? AdvancePen(face, pen, next, true)
                                   : !l.isEmpty()  ? AdvancePen(face, before, word, true)
                                                   : AdvancePen(face, 0, QStringLiteral(" "), true);
                w = lineWidth(run);
            } else {
                // With placeholders, the expanded text can differ in width, so the candidate is
                // measured by laying it out through the line text itself.
                TText& t = *LineTexts.back();
                t.SetSourceText(l + next);
                t.Measure();
                t.PlaceAt({0, 0});
                w = t.GetSize().width();
            }
            // When the candidate is too wide, or no words remain, the line keeps l without next. A
            // single word wider than W therefore still gets a line of its own. Example: W = 100,
            // with "ab " at 40 and "ab cd" at 120, this commits "ab " and starts the next line
            // with "cd".
            if (w > W || r.isEmpty()) {
                TText& t = *LineTexts.back();
                t.SetSourceText(l);
                t.Measure();
                l.clear();
                pen = 0;
                // A new line text is added only while words remain, so no empty line is added at
                // the end.
                if (!r.isEmpty()) LineTexts.push_back(newLine());
            }
        } while (!r.isEmpty());
    }
    PlaceLines();
}

// Stacks the line texts down the box. Here a is the angle of the bottom edge, s is how far the
// left edge leans away from square, and D is the step from one line's top to the next: h down the
// slanted edge. When a and s are 0, ex = 1, ey = 0 and D = (0, h).
void TTextRect::PlaceLines() {
    const TRPoint* C = Corners.data();
    const double a = AngleOf(C[3], C[2]);
    const double s = AngleOf(C[3], C[0]) - a - kPi / 2;
    const double h = Font.Height;
    const double n = double(LineTexts.size());
    const double ex = std::cos(a), ey = -std::sin(a);
    const double t = std::tan(s);
    const TRPoint D{float(h * std::sin(a) + h * t * ex), float(h * std::cos(a) + h * t * ey)};
    TRPoint P = C[0], Q = C[1];
    // Moves the first line down by half the free height. The stack is n*h/cos(s) long along the
    // left edge. Example: an edge of 100 with 2 lines of 40 and cos(s) = 1 gives f = 10. If the
    // lines overflow the box, f is negative and the stack starts above C0.
    if (VCenter) {
        const double cs = std::cos(s);
        if (cs != 0) {
            const double f = (Distance(C[0], C[3]) - n * h / cs) / 2;
            P = towards(C[0], C[3], f);
            Q = towards(C[1], C[2], f);
        }
    }
    const double boxWidth = Distance(C[0], C[1]);
    for (size_t i = 0; i < LineTexts.size(); ++i) {
        TText& line = *LineTexts[i];
        const double w = line.GetSize().width();
        const TRPoint along{float(w * ex), float(w * ey)};
        TRPoint c0, c1;
        // Right- and left-aligned lines chain from the previous line's C2 or C3, so each line
        // starts one step D below the last. Centred lines are computed from P using offset m plus
        // i steps; m is negative for a line wider than the box, so the line sticks out on both
        // sides.
        switch (BoxAlignment) {
        case baRight:
            c1 = i == 0 ? Q : LineTexts[i - 1]->Corners[2];
            c0 = {c1.X - along.X, c1.Y - along.Y};
            break;
        case baCenter: {
            const double m = (boxWidth - w) / 2;
            c0 = {float(P.X + m * ex + double(i) * D.X), float(P.Y + m * ey + double(i) * D.Y)};
            c1 = {c0.X + along.X, c0.Y + along.Y};
            break;
        }
        default:
            c0 = i == 0 ? P : LineTexts[i - 1]->Corners[3];
            c1 = {c0.X + along.X, c0.Y + along.Y};
            break;
        }
        line.Corners = {c0, c1, TRPoint{c1.X + D.X, c1.Y + D.Y}, TRPoint{c0.X + D.X, c0.Y + D.Y}};
        // The glyph outlines must be mapped into the new corners.
        line.LayoutDirty = true;
    }
}

// Stops at the first line whose expansion differs from its shown text and returns false when none
// does. Under word wrap a change can move the breaks, so the whole layout is redone; otherwise
// each line is expanded and measured again and then restacked.
bool TTextRect::RefreshShownTexts() {
    bool changed = false;
    for (const auto& t : LineTexts)
        if (ExpandPlaceholders(*t, t->SourceText) != t->ShownText) {
            changed = true;
            break;
        }
    if (!changed) return false;
    if (WordWrap) {
        LayoutLines();
        return true;
    }
    for (const auto& t : LineTexts) {
        t->SetSourceText(t->SourceText);
        t->Measure();
    }
    PlaceLines();
    return true;
}

// ------------------------------------------------------------------------------------- drawing

void TTextRect::refreshForDrawing(const TDrawContext& dc) {
    // Only outside the overlay: a box whose top or left edge is under 5 units, or whose font
    // height is 0, is reset to 100 by 100 at C0 and laid out again.
    if (!dc.Overlay && (Distance(Corners[0], Corners[1]) < 5 ||
                        Distance(Corners[0], Corners[3]) < 5 || Font.Height == 0)) {
        // A box too small to hold anything could never be found again.
        if (Font.Height == 0) Font.Height = 1;
        const TRPoint c = Corners[0];
        SetRect({c.X, c.Y, c.X + 100, c.Y + 100});
        LayoutLines();
    }
    RefreshShownTexts();
}

// The box colour is written into the line fonts before the lines prepare themselves.
void TTextRect::PrepareDrawing(const TDrawContext& dc) {
    if (!Visible) return;
    refreshForDrawing(dc);
    for (const auto& t : LineTexts) {
        t->Font.Color = Font.Color;
        t->PrepareDrawing(dc);
    }
}

void TTextRect::Draw(TDrawContext& dc) {
    if (!Visible) return;
    if (!dc.Prepared) refreshForDrawing(dc);
    // Returns early when the box's screen rectangle needs no drawing.
    if (!dc.NeedsDrawing(GetScreenRect(dc.View))) return;

    QPainter& p = dc.Painter;
    QPolygonF quad;
    for (const TRPoint& c : Corners)
        quad << dc.Map(c);
    // A selected box is filled with the third selection colour instead of its own fill colour.
    if (Fill && !dc.Overlay) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(Selected ? g_SelectionColors.Third : FillColorText));
        p.drawPolygon(quad);
        p.setBrush(Qt::NoBrush);
    }
    // Blank boxes, and boxes being dragged outside group editing, get their four edges as
    // construction lines, but never when printing or exporting.
    const bool dragged = dc.Overlay && !dc.View.Modes.InsideGroup;
    if ((IsBlank() || dragged) && !dc.Printing && !dc.Exporting) {
        for (int i = 0; i < 4; ++i)
            ConstructionLine(dc, quad[i], quad[(i + 1) % 4], 1);
    }

    QPainterPath clip;
    clip.addPolygon(quad);
    clip.closeSubpath();
    TPainterSave saved(p);
    // Intersects with any clip already set, so that the lines stay inside both that clip and the
    // box quad.
    p.setClipPath(clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    for (const auto& t : LineTexts) {
        if (dc.Prepared) {
            // The lines are drawn in the box's colour without writing it to them.
            if (t->Visible && dc.NeedsDrawing(t->GetScreenRect(dc.View)))
                t->DrawText(dc, Selected, Font.Color);
            continue;
        }
        // Without preparation, the colour and selection are written into the line for its Draw,
        // and Selected is set back to false afterwards.
        t->Font.Color = Font.Color;
        t->Selected = Selected;
        t->Draw(dc);
        t->Selected = false;
    }
}

// ---------------------------------------------------------------------------- hit tests, bounds

bool TTextRect::HitPoint(const TView& view, QPoint screen) const {
    // A blank or filled box is hit anywhere inside its quad; otherwise only a hit on one of its
    // lines counts.
    if (IsBlank() || Fill) return PointInPolygon(QPointF(screen), ToScreen(view, cornerArray()));
    for (const auto& t : LineTexts)
        if (t->HitPoint(view, screen)) return true;
    return false;
}

// The rectangle test uses the quad, whatever the lines hold.
bool TTextRect::HitRect(const TView& view, const TIRect& rect, bool enclose) const {
    return PolygonHitsRect(ToScreen(view, cornerArray()), rect, enclose);
}

TRRect TTextRect::GetBounds() const {
    return BoundsOf(cornerArray());
}

// Keeps the box font and every line font in the same colour.
void TTextRect::SetColor(qint32 color) {
    TElement::SetColor(color);
    Font.Color = color;
    for (const auto& t : LineTexts)
        t->Font.Color = color;
}

// Snaps only in drag-texts-only mode, for a box that is not selected and while element snapping is
// not suspended, to the nearest corner within 20.
bool TTextRect::SnapToPoint(const TView& view, TRPoint& p) const {
    if (!view.Modes.DragTextsOnly || Selected || view.Modes.SuspendElementSnap)
        return false;
    const TRPointArray c = cornerArray();
    return SnapWithin(view, p, c[size_t(NearestPoint(p, c))], 20);
}

// Hands out pointers into Corners, so whatever moves a snap point moves that corner of the box
// directly.
void TTextRect::AddSnapPoints(std::vector<TRPoint*>& points, const TSheetModes& modes) {
    if (!modes.DragTextsOnly || Selected) return;
    for (TRPoint& c : Corners)
        points.push_back(&c);
}

// ---------------------------------------------------------------------------------- transforms

void TTextRect::MoveBy(TRPoint v) {
    // Moving changes no widths or angles, so the lines are moved along with the box rather than
    // placed again.
    MovePoints(Corners, v);
    for (const auto& t : LineTexts)
        t->MoveBy(v);
}

// Scaling changes the box width, which under word wrap can move the breaks.
void TTextRect::ScaleAt(TRPoint c, double fx, double fy) {
    ScalePoints(Corners, c, fx, fy);
    if (WordWrap)
        LayoutLines();
    else
        PlaceLines();
}

void TTextRect::ShearAt(TRPoint c, double sx, double sy) {
    ShearPoints(Corners, c, sx, sy);
    // Shearing leaves the line widths unchanged, so the lines only need to be placed again.
    PlaceLines();
}

void TTextRect::RotateAt(TRPoint c, double radians) {
    // While Shift is held the box does not turn at all.
    if (g_TextTransform.ShiftHeld) return;
    RotatePoints(Corners, c, radians);
    PlaceLines();
}

void TTextRect::MirrorX(TRPoint axis) {
    MirrorPointsX(Corners, axis);
    // Swapping the left and right corners keeps C0 at the left end of the top edge, so the lines
    // still read forward after the mirror.
    std::swap(Corners[0], Corners[1]);
    std::swap(Corners[2], Corners[3]);
    PlaceLines();
}

void TTextRect::MirrorY(TRPoint axis) {
    MirrorPointsY(Corners, axis);
    // Swapping top and bottom keeps C0 on the top edge, so the first line stays at the top.
    std::swap(Corners[0], Corners[3]);
    std::swap(Corners[1], Corners[2]);
    PlaceLines();
}

// ------------------------------------------------------------------------------------------ SVG

void TTextRect::WriteSvg(TSVG& svg) const {
    // An export shows the lines as they are now, as drawing does.
    const_cast<TTextRect*>(this)->RefreshShownTexts();
    // The quad is written through svgPoint at 100 times scale; the factor is set back to 1 before
    // the lines write themselves.
    svg.CoordFactor = 100;
    auto polygonPath = [&]() {
        svg.PathMoveTo(svgPoint(Corners[0]));
        for (int i = 1; i < 4; ++i)
            svg.SetPoint(i - 1, svgPoint(Corners[size_t(i)]));
        svg.PathLineTo(3);
        svg.PathClose();
    };
    if (Fill) {
        svg.BeginPath(0, 0, kSvgBackgroundStyle, false, true, FillColorText, FillColorText);
        polygonPath();
        svg.EndPath();
    }
    // The lines are clipped to the box as on the screen.
    const QString clip = svg.BeginClipPath();
    svg.BeginPath(0, 0, QString(), false, true, 0, 0);
    polygonPath();
    svg.EndPath();
    svg.EndClipPath();
    svg.CoordFactor = 1;
    for (const auto& t : LineTexts) {
        // Lines are drawn in the box colour whatever they hold.
        if (t->Font.Color != Font.Color) t->Font.Color = Font.Color;
        t->WriteSvgClipped(svg, clip);
    }
}

// -------------------------------------------------------------------------------------- records

void TTextRect::SaveToStream(TStreamWriter& s) const {
    // LoadFromStream reads version 80 and later records in this same order.
    SaveHeader(s);
    for (const TRPoint& p : Corners) {
        s.WriteF32(p.X);
        s.WriteF32(p.Y);
    }
    s.WriteU8(BoxAlignment);
    WriteCountedShortString(s, Font.Name);
    s.WriteU8(Font.Style);
    s.WriteI32(Font.Color);
    s.WriteI32(Font.Height);
    s.WriteI32(qint32(Lines.size()));
    for (const QString& l : Lines)
        s.WriteString(l);
    s.WriteBool(Fill);
    s.WriteI32(FillColorText);
    s.WriteBool(WordWrap);
    s.WriteBool(VCenter);
}

void TTextRect::LoadFromStream(TStreamReader& s) {
    // Records before version 60 store an upright rectangle plus a quarter-turn count and a
    // typeface name of at most 21 characters. Records before version 80 store lines as counted
    // short strings and have no fill, wrap or centring fields.
    const int v = VersionOf(s);
    LoadHeader(s);
    if (v >= 60) {
        for (TRPoint& p : Corners) {
            p.X = s.ReadF32();
            p.Y = s.ReadF32();
        }
    } else {
        TRRect r;
        r.Left = float(RoundHalfEven(s.ReadF32()));
        r.Top = float(RoundHalfEven(s.ReadF32()));
        r.Right = float(RoundHalfEven(s.ReadF32()));
        r.Bottom = float(RoundHalfEven(s.ReadF32()));
        SetRect(r);
        // Each quarter turn moves the corner order on by one place.
        const int q = int(((qint64(s.ReadI32()) % 4) + 4) % 4);
        for (int k = 0; k < q; ++k)
            Corners = {Corners[3], Corners[0], Corners[1], Corners[2]};
    }
    BoxAlignment = s.ReadU8();
    Font.Name = v >= 60 ? ReadCountedShortString(s) : s.ReadShortString(21);
    readFontTail(s, Font);
    const qint32 count = s.ReadI32();
    // A negative count fails the read before anything is reserved.
    if (count < 0) s.Fail(QStringLiteral("negative line count"));
    s.CheckCount(count, 4, "text box lines");
    Lines.clear();
    Lines.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        Lines << (v >= 80 ? s.ReadString() : ReadCountedShortString(s));
    if (v >= 80) {
        Fill = s.ReadBool();
        FillColorText = s.ReadI32();
        WordWrap = s.ReadBool();
        VCenter = s.ReadBool();
    } else {
        Fill = false;
        FillColorText = clWhite;
        WordWrap = false;
        VCenter = false;
    }
    // A typeface this machine lacks stays as stored; the lines are laid out with the substitute.
    if (Font.Height <= 0) Font.Height = 1;
    // The line texts are rebuilt from the lines just read, so the shown texts follow the current
    // placeholders.
    LayoutLines();
}

// ShownLines lists one entry per line text, so under word wrap it can hold more entries than
// Lines.
bool TTextRect::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Corners"), TextCornersJson(Corners));
    o.insert(QStringLiteral("BoxAlignment"), BoxAlignment);
    o.insert(QStringLiteral("Font"), TextFontJson(Font));
    o.insert(QStringLiteral("Lines"), QJsonArray::fromStringList(Lines));
    o.insert(QStringLiteral("Fill"), Fill);
    o.insert(QStringLiteral("FillColorText"), FillColorText);
    o.insert(QStringLiteral("WordWrap"), WordWrap);
    o.insert(QStringLiteral("VCenter"), VCenter);
    QJsonArray shown;
    for (const auto& t : LineTexts)
        shown.append(t->ShownText);
    o.insert(QStringLiteral("ShownLines"), shown);
    return true;
}
