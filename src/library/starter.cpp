// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/starter.h"

#include "document/documentfile.h"
#include "document/sheet.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/polygon.h"
#include "elements/text.h"
#include "library/libtree.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <memory>

// Registers the resource bundle compiled from "starter", so the ":/" path in StarterSource can be
// opened. StarterSource calls this before opening that path.
static void initStarterResource() {
    Q_INIT_RESOURCE(starter);
}

namespace {

// The description's lengths are millimetres; drawing units are tenths of them.
constexpr float kUnit = 10;
constexpr int kLineWidth = 3;       // 0.3 mm, every stroke
constexpr qint32 kLabelHeight = 35; // 3.5 mm designator and value
constexpr qint32 kBlack = 0;

// Thrown by the parsing helpers and by TBuilder. BuildStarterPages catches it and puts the line
// number in front of the message.
struct TFault {
    QString What;
};

// Gives an element the starter look: a black 0.3 mm outline, and either a black fill or no fill.
// White is kept as the fill colour for the unfilled case. There is no hatch, no stripes and no
// second line colour. Every drawing command calls this so all pages look alike.
void plain(TElement& e, bool fill) {
    e.NoLine = false;
    e.NoFill = !fill;
    e.LineWidth = kLineWidth;
    e.LineColor = kBlack;
    e.FillColor = fill ? kBlack : 0xFFFFFF;
    e.FillStyle = 0;
    e.PenStyle = 0;
    e.ShapePenStyle = 0;
    e.TwoColor = false;
    e.InnerStripe = e.CrossStripes = false;
    e.HatchWidth = 1;
    e.HatchDistance = 20;
}

// Parses "x,y" given in millimetres into world units, so "2.5,-1" gives (25, -10). The token must
// be exactly two numbers; anything else throws.
TRPoint point(const QString& token) {
    const QStringList xy = token.split(u',');
    bool okX = false, okY = false;
    const float x = xy.value(0).toFloat(&okX), y = xy.value(1).toFloat(&okY);
    if (xy.size() != 2 || !okX || !okY) throw TFault{QStringLiteral("no point: ") + token};
    return {x * kUnit, y * kUnit};
}

// Returns the plain number, not converted to world units; the callers multiply by kUnit where
// needed.
float number(const QString& token) {
    bool ok = false;
    const float v = token.toFloat(&ok);
    if (!ok) throw TFault{QStringLiteral("no number: ") + token};
    return v;
}

// "|" separates language variants. A single text is returned as it is. Fewer than three variants
// are padded with the last one, and any variant after the third is dropped. "A|B" becomes
// "A\rB\rB".
QString languages(const QString& text) {
    QStringList parts = text.split(u'|');
    if (parts.size() == 1) return parts[0];
    while (parts.size() < 3)
        parts << parts.back();
    return parts[0] + u'\r' + parts[1] + u'\r' + parts[2];
}

// The label's font height and line height are both kLabelHeight; the label is then moved to `at`.
void setLabel(TText& label, const QString& text, qint32 alignment, TRPoint at) {
    TTextFont font;
    font.Height = kLabelHeight;
    label.SetTextAndFormat(text, font, alignment, kLabelHeight);
    label.PlaceAt(at);
}

// Builds pages one line at a time. A page collects symbols. The open symbol (m_current) collects
// drawing commands until the next symbol, clip, child, page or folder line finishes it. A page
// must come before its symbols, and a symbol before its drawing commands and its children.
class TBuilder {
public:
    explicit TBuilder(std::vector<TStarterPage>& out) : m_out(out) {}

    void Line(const QString& raw) {
        // A '#' anywhere starts a comment, so no name or text can contain that character.
        QString line = raw;
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0) line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty()) return;
        const qsizetype space = line.indexOf(u' ');
        // `cmd` is the first word. `rest` keeps the inner spacing for names and texts. `args` is
        // `rest` split at spaces, with empty parts dropped.
        const QString cmd = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        const QStringList args = rest.split(u' ', Qt::SkipEmptyParts);
        if (cmd == QLatin1String("folder")) {
            finishPage();
            // "-" returns to the library root. Any other folder is put in front of later page
            // files, so "folder parts" followed by "page x" gives "parts/x".
            m_folder = rest == QLatin1String("-") ? QString() : rest + u'/';
        } else if (cmd == QLatin1String("page")) {
            // The page still open is stored first, so a symbol not yet finished lands on that page
            // and not on the new one.
            finishPage();
            if (args.size() < 2) throw TFault{QStringLiteral("page needs a file and a name")};
            m_page = std::make_unique<TSheet>();
            m_pageFile = m_folder + args[0];
            // The page name is everything after the file word, so it may contain spaces and "|"
            // variants.
            m_page->SheetName = languages(rest.mid(args[0].size()).trimmed());
        } else if (cmd == QLatin1String("symbol") || cmd == QLatin1String("clip")) {
            // A clip needs only a caption; a symbol needs a designator word and a caption. Both
            // cases use the same message.
            if (args.size() < (cmd == QLatin1String("clip") ? 1 : 2))
                throw TFault{QStringLiteral("symbol needs a prefix and a caption")};
            finishSymbol();
            needPage();
            m_current = std::make_unique<TComponent>();
            m_child = false;
            // Clips get no visible labels and stay out of the parts list. CopyPageOntoSheet turns
            // clips into plain groups.
            if (cmd == QLatin1String("clip")) {
                m_current->FixedSymbol = true;
                m_current->DesignatorVisible = m_current->ValueVisible = false;
                m_current->InPartsList = false;
                m_current->LibraryCaption = languages(rest);
            } else {
                // The first word becomes the designator. Because AutoNum is set, finishSymbol
                // leaves the designator label empty.
                m_current->Designator = args[0];
                m_current->AutoNum = true;
                m_current->LibraryCaption = languages(rest.mid(args[0].size()).trimmed());
            }
        } else if (cmd == QLatin1String("child")) {
            // A child needs either the symbol still open or m_parent, the last top-level symbol
            // finished on this page. finishSymbol turns an open top-level symbol into m_parent
            // before the child is created.
            if (!m_parent && !m_current) throw TFault{QStringLiteral("child without a symbol")};
            finishSymbol();
            needPage();
            m_current = std::make_unique<TComponent>();
            m_child = true;
            m_current->Designator = QStringLiteral("<PARENT_ID>");
            // AutoNum is off, so finishSymbol writes this designator text into the child's label.
            m_current->AutoNum = false;
            m_current->LibraryCaption = languages(rest);
        } else if (cmd == QLatin1String("value")) {
            // The value is stored as the label's source text. finishSymbol reads it back and lays
            // out the label.
            needSymbol().ValueLabel->SetSourceText(rest);
        } else if (cmd == QLatin1String("ask")) {
            needSymbol().AskOnInsert = true;
        } else if (cmd == QLatin1String("nodesignator")) {
            needSymbol().DesignatorVisible = false;
            needSymbol().AutoNum = false;
            needSymbol().InPartsList = false;
        } else if (cmd == QLatin1String("label")) {
            // The point is consumed by the next finishSymbol and then cleared, so it applies only
            // to the symbol finished next.
            if (args.size() != 1) throw TFault{QStringLiteral("label needs one point")};
            m_label = point(args[0]);
            m_hasLabel = true;
        } else if (cmd == QLatin1String("wire")) {
            // Connections: plain lines, whose ends are what wires snap to.
            if (args.size() < 2) throw TFault{QStringLiteral("a wire needs two points")};
            // The style is reset before plain() so that nothing from the element's defaults
            // remains.
            auto p = std::make_unique<TPolyLine>();
            p->ResetStyle();
            plain(*p, false);
            for (const QString& a : args)
                p->Points.push_back(point(a));
            needSymbol().Body->Add(std::move(p));
        } else if (cmd == QLatin1String("line") || cmd == QLatin1String("dash")) {
            // Strokes of the drawing: straight curve segments, so that only the wires count as
            // line ends of the symbol.
            if (args.size() < 2) throw TFault{QStringLiteral("a line needs two points")};
            // Each segment becomes a cubic curve whose control points sit at one third and two
            // thirds of the way, so the curve stays straight. The segment (0,0) to (30,0) gives
            // (0,0), (10,0), (20,0), (30,0). Two points give 4 curve points, and n points give 3n
            // - 2.
            auto b = std::make_unique<TBezier>();
            b->ResetStyle();
            plain(*b, false);
            if (cmd == QLatin1String("dash")) b->PenStyle = 2;
            TRPoint prev = point(args[0]);
            b->Points.push_back(prev);
            for (qsizetype i = 1; i < args.size(); ++i) {
                const TRPoint next = point(args[i]);
                b->Points.push_back(
                    {prev.X + (next.X - prev.X) / 3, prev.Y + (next.Y - prev.Y) / 3});
                b->Points.push_back(
                    {prev.X + (next.X - prev.X) * 2 / 3, prev.Y + (next.Y - prev.Y) * 2 / 3});
                b->Points.push_back(next);
                prev = next;
            }
            needSymbol().Body->Add(std::move(b));
        } else if (cmd == QLatin1String("poly")) {
            // "fill" may appear anywhere among the points. It is left out when the points are
            // collected.
            const bool fill = args.contains(QStringLiteral("fill"));
            TRPointArray pts;
            for (const QString& a : args)
                if (a != QLatin1String("fill")) pts.push_back(point(a));
            // At least three points are needed once "fill" has been removed.
            if (pts.size() < 3) throw TFault{QStringLiteral("a polygon needs three points")};
            auto p = std::make_unique<TPolygon>(pts);
            plain(*p, fill);
            needSymbol().Body->Add(std::move(p));
        } else if (cmd == QLatin1String("rect")) {
            if (args.size() < 2) throw TFault{QStringLiteral("rect needs two corners")};
            const TRPoint a = point(args[0]), b = point(args[1]);
            // The corners may be given in any order; the rectangle takes them as they come.
            auto r = std::make_unique<TRectangle>(TRRect{a.X, a.Y, b.X, b.Y});
            plain(*r, args.contains(QStringLiteral("fill")));
            needSymbol().Body->Add(std::move(r));
        } else if (cmd == QLatin1String("circle")) {
            if (args.size() < 2) throw TFault{QStringLiteral("circle needs a centre and a radius")};
            const TRPoint c = point(args[0]);
            // The radius is converted from millimetres like the points: 1.5 gives 15 units, so the
            // bounds are the centre ± 15.
            const float r = number(args[1]) * kUnit;
            auto k = std::make_unique<TEllipse>(TRRect{c.X - r, c.Y - r, c.X + r, c.Y + r});
            plain(*k, args.contains(QStringLiteral("fill")));
            needSymbol().Body->Add(std::move(k));
        } else if (cmd == QLatin1String("text")) {
            if (args.size() < 3)
                throw TFault{QStringLiteral("text needs a point, a height and a text")};
            const TRPoint at = point(args[0]);
            // The height in millimetres becomes world units, cut toward zero by the cast: 3.5
            // gives 35.
            const qint32 h = qint32(number(args[1]) * kUnit);
            // The text starts after the height word, which is searched for only beyond the point
            // word so that a matching point cannot be found instead. "text 0,0 2.5 Hello world"
            // gives "Hello world", with its inner spaces kept.
            const QString text =
                rest.mid(rest.indexOf(args[1], args[0].size()) + args[1].size()).trimmed();
            auto t = std::make_unique<TText>();
            TTextFont font;
            font.Height = h;
            t->SetTextAndFormat(text, font, taCenter, h);
            // The point is the centre of the text.
            t->PlaceAt({at.X, at.Y - float(h) / 2});
            needSymbol().Body->Add(std::move(t));
        } else {
            throw TFault{QStringLiteral("unknown command ") + cmd};
        }
    }

    // Must be called after the last line; otherwise the open symbol and page are never stored.
    void Finish() { finishPage(); }
    int Pages() const { return m_pages; }

private:
    std::vector<TStarterPage>& m_out;
    QString m_folder, m_pageFile;
    std::unique_ptr<TSheet> m_page;
    std::unique_ptr<TComponent> m_current;
    // The last top-level symbol finished on the current page. Children link to it, and finishPage
    // clears it.
    TComponent* m_parent = nullptr;
    bool m_child = false;
    TRPoint m_label;
    bool m_hasLabel = false;
    int m_pages = 0;
    // The right edge of the row made by a parent and its children so far, and the parent's top.
    // Later children are lined up by these.
    float m_rowRight = 0, m_rowTop = 0;

    void needPage() {
        if (!m_page) throw TFault{QStringLiteral("a symbol outside a page")};
    }
    TComponent& needSymbol() {
        if (!m_current) throw TFault{QStringLiteral("a drawing outside a symbol")};
        return *m_current;
    }

    // Lays out the two labels, moves the symbol onto the page, and for a child links it to its
    // parent and places it in the row. Throws when the symbol has no drawing, or when it is a
    // child without a parent.
    void finishSymbol() {
        if (!m_current) return;
        TComponent& c = *m_current;
        if (c.Body->ChildCount() == 0) throw TFault{QStringLiteral("a symbol without drawing")};
        const TRRect b = c.Body->GetBounds();
        // Designator and value left of the body, level with its middle, unless placed.
        const TRPoint at = m_hasLabel ? m_label
                                      : TRPoint{std::min(b.Left, b.Right) - 15,
                                                (b.Top + b.Bottom) / 2 - kLabelHeight - 2};
        // Symbols with AutoNum show no designator text here; the others show their fixed
        // designator.
        setLabel(*c.DesignatorLabel, c.AutoNum ? QString() : c.Designator, taRight, at);
        const QString value = c.ValueLabel->SourceText;
        setLabel(*c.ValueLabel, value, taRight, {at.X, at.Y + kLabelHeight + 4});
        if (!c.AutoNum) c.DesignatorLabel->SetSourceText(c.Designator);
        c.SetDesignatorNumber(0);
        // A label point applies to one symbol only.
        m_hasLabel = false;
        // The raw pointer is kept because m_current is moved into the page's list on the next
        // line.
        TComponent* raw = m_current.get();
        m_page->Elements.push_back(std::move(m_current));
        if (m_child) {
            if (!m_parent) throw TFault{QStringLiteral("child without a parent")};
            raw->SetParent(m_parent);
            // Children stand in a row right of their parent, tops level, so that a copy of
            // the page onto a sheet shows them apart; the shift keeps the 2.5 mm grid.
            const TRRect cb = raw->GetBounds();
            const float grid = 25;
            // dx is rounded up to the grid, so the gap to the row is at least 50 units (5 mm); dy
            // is rounded to the nearest grid step. With m_rowRight 300 and child left 10: (300 +
            // 50 - 10) / 25 = 13.6, rounded up to 14, so dx = 350 and the child starts at 360.
            const float dx = std::ceil((m_rowRight + 50 - cb.Left) / grid) * grid;
            const float dy = std::round((m_rowTop - cb.Top) / grid) * grid;
            raw->MoveBy({dx, dy});
            m_rowRight = raw->GetBounds().Right;
        } else {
            // A top-level symbol starts a new row and becomes the parent for the children that
            // follow it.
            m_parent = raw;
            const TRRect pb = raw->GetBounds();
            m_rowRight = pb.Right;
            m_rowTop = pb.Top;
        }
    }

    // The open symbol is finished before m_parent is cleared. A page with no symbols is still
    // stored.
    void finishPage() {
        finishSymbol();
        m_parent = nullptr;
        if (!m_page) return;
        // Ownership of the page moves into the output list.
        m_out.push_back({m_pageFile, std::move(m_page)});
        ++m_pages;
    }
};

} // namespace

// Returns an empty string when neither the installed file nor the resource can be opened.
// BuildStarterPages then finds no pages and returns false.
QString StarterSource() {
    initStarterResource();
    // The installed description wins, so a corrected one needs no rebuild.
    const QString shipped = SharedFile(QStringLiteral("library/symbols.txt"));
    QFile f(shipped.isEmpty() ? QStringLiteral(":/kavro/library/symbols.txt") : shipped);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// `number` is the 1-based line being read. It is set to 0 before Finish, so a fault raised while
// closing the last page has no line number. Pages finished before a fault stay in `pages`. The
// result is false on a fault or when no page was named.
bool BuildStarterPages(const QString& source, std::vector<TStarterPage>& pages, QString* reason) {
    TBuilder builder(pages);
    // Only "\n" splits lines; the "\r" of CRLF line ends is removed by trimmed() in Line.
    const QStringList lines = source.split(u'\n');
    int number = 0;
    try {
        for (const QString& line : lines) {
            ++number;
            builder.Line(line);
        }
        number = 0;
        builder.Finish();
    } catch (const TFault& f) {
        if (reason)
            *reason = number > 0 ? QStringLiteral("line %1: %2").arg(number).arg(f.What) : f.What;
        return false;
    }
    return builder.Pages() > 0;
}

// Every page is built in memory before any file is written, so a faulty description writes
// nothing. A failed write leaves the pages written before it on disk.
bool BuildStarterLibrary(const QString& source, const QString& root, QString* reason) {
    std::vector<TStarterPage> pages;
    if (!BuildStarterPages(source, pages, reason)) return false;
    const QString folder = root.endsWith(u'/') ? root : root + u'/';
    for (const TStarterPage& p : pages) {
        const QString path = folder + p.File;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !SaveLibraryPageFile(*p.Page, path)) {
            if (reason) *reason = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

bool InstallStarterLibrary(const QString& root) {
    // Returns false when the root is empty or already holds page files, so pages are written only
    // into a library that has none.
    if (root.isEmpty() || !ListPageFiles(root).isEmpty()) return false;
    if (!QDir().mkpath(root)) return false;
    return BuildStarterLibrary(StarterSource(), root);
}
