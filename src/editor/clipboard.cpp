// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/clipboard.h"

#include "document/document.h"
#include "editor/componenteditor.h"
#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/tools/placingtool.h"
#include "editor/transformdrag.h"
#include "elements/contacttext.h"
#include "elements/pixelbitmap.h"
#include "elements/svgwriter.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/elementlist.h"
#include "elements/registers.h"
#include "elements/text.h"
#include "output/export.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>

namespace {
// Resolution of the picture that copy offers to other programs.
constexpr int kCopyPictureDpi = 150;

// Clipboard port over Qt's application clipboard. Every read goes through mime(), so each call
// sees the current contents and nothing is cached.
class TSystemClipboard : public TClipboardPort {
public:
    // Returns null when the running application is not a QGuiApplication. Every member then
    // behaves as an empty clipboard or does nothing.
    static QClipboard* board() {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                   ? QGuiApplication::clipboard()
                   : nullptr;
    }
    static const QMimeData* mime() {
        QClipboard* c = board();
        return c ? c->mimeData() : nullptr;
    }
    // Gives null when the private format is not offered. An offered but empty block comes back as
    // an empty array, which PasteElements refuses by its size check.
    std::optional<QByteArray> PrivateData() const override {
        const QMimeData* m = mime();
        if (!m || !m->hasFormat(QLatin1String(kPrivateClipboardFormat))) return std::nullopt;
        return m->data(QLatin1String(kPrivateClipboardFormat));
    }
    std::optional<QString> Text() const override {
        const QMimeData* m = mime();
        if (!m || !m->hasText()) return std::nullopt;
        return m->text();
    }
    // Only image data counts here. SVG or other formats give a null image.
    QImage Image() const override {
        const QMimeData* m = mime();
        if (!m) return {};
        if (m->hasImage()) return qvariant_cast<QImage>(m->imageData());
        return {};
    }
    // Asked on every command update: the offered formats only, nothing copied or decoded.
    bool CanPaste() const override {
        // Unlike the base version, an offered text counts here even when it is empty.
        // PasteElements then finds nothing to add and returns false.
        const QMimeData* m = mime();
        return m && (m->hasFormat(QLatin1String(kPrivateClipboardFormat)) || m->hasText() ||
                     m->hasImage());
    }
    void SetElements(const QByteArray& block, const QByteArray& svg,
                     const QImage& picture) override {
        QClipboard* c = board();
        if (!c) return;
        auto* data = new QMimeData; // the clipboard takes it over
        // The private block is always set. The SVG and the bitmap are set only when given, so a
        // duplicate's copy carries the block alone.
        data->setData(QLatin1String(kPrivateClipboardFormat), block);
        if (!svg.isEmpty()) data->setData(QStringLiteral("image/svg+xml"), svg);
        if (!picture.isNull()) data->setImageData(picture);
        c->setMimeData(data);
    }
    void SetImage(const QImage& image) override {
        if (QClipboard* c = board()) c->setImage(image);
    }
};

// Port installed by SetClipboard and not owned here. While it is null, Clipboard() falls back to
// the system clipboard.
TClipboardPort* g_installed = nullptr;

// The lists searched for renumbering and relinking: all of the document's lists, or only the
// sheet's own list when the sheet has no document.
std::vector<TElementList*> scopeOf(TEditor& sheet) {
    if (sheet.Document) return sheet.Document->ElementLists();
    return {&sheet.Elements};
}

// The components a pasted element brings for renumbering: a component and every component in
// its body; components inside pasted groups keep their numbers.
std::vector<TComponent*> pastedComponents(TElement* e) {
    std::vector<TComponent*> out;
    auto* c = dynamic_cast<TComponent*>(e);
    if (!c) return out;
    // Children are pushed in reverse, so the walk is depth-first and visits each element's
    // children in their own order.
    std::vector<TElement*> stack{c};
    while (!stack.empty()) {
        TElement* item = stack.back();
        stack.pop_back();
        if (auto* b = dynamic_cast<TComponent*>(item)) out.push_back(b);
        std::vector<TElement*> inner;
        item->AppendChildren(inner);
        for (auto it = inner.rbegin(); it != inner.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// One more than the highest number of the prefix among auto-numbered components in the scope.
qint32 nextNumber(const std::vector<TElementList*>& scope, const QString& prefix) {
    // Starting at 0 means a prefix that no auto-numbered component uses yet gets number 1.
    qint32 highest = 0;
    ForEachElementDeep(scope, [&](TElement* e) {
        const auto* c = dynamic_cast<const TComponent*>(e);
        if (c && c->AutoNum && c->Designator == prefix)
            highest = std::max(highest, c->DesignatorNumber);
    });
    // At the qint32 maximum the number is not raised further, so the new component shares the
    // highest number instead of overflowing.
    return highest < std::numeric_limits<qint32>::max() ? highest + 1 : highest;
}

TRRect boundsOf(const std::vector<TElement*>& elements) {
    return UnionOfBounds(elements);
}

// The text cut into lines at carriage returns, line feeds removed, a trailing empty piece
// dropped. Linux programs give LF alone: it counts as a line break too.
QStringList textLines(QString text) {
    // CRLF is folded first so a Windows line end does not become two breaks. For example, "a\r\nb"
    // becomes "a\rb" and then ["a", "b"].
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    // Only one trailing empty piece is dropped. For example, "a\r\r" gives ["a", ""].
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// A pasted text is laid out at once: a longer one is cut to its beginning.
constexpr qsizetype kMaxPastedTextChars = 100000;
constexpr int kMaxPastedTextLines = 2000;

// The text within both limits; `cut` tells whether anything was dropped.
QString cappedText(QString text, bool& cut) {
    cut = false;
    if (text.size() > kMaxPastedTextChars) {
        qsizetype end = kMaxPastedTextChars;
        // Steps back one unit when the cut would leave a high surrogate at the end, so no half of
        // a surrogate pair remains.
        if (text[end - 1].isHighSurrogate()) --end;
        text.truncate(end);
        cut = true;
    }
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR directly followed by LF is not counted, only the LF, so a CRLF counts as one break.
        const bool lineEnd =
            c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n')));
        // At the 2000th break the text is cut just before that break, and before its CR when it is
        // a CRLF. This keeps the first 2000 lines without their final line end.
        if (lineEnd && ++breaks == kMaxPastedTextLines) {
            text.truncate(
                c == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r') ? i - 1 : i);
            cut = true;
            break;
        }
    }
    return text;
}

std::unique_ptr<TElement> textElement(const TEditor& sheet, const QString& text) {
    // Text without any line break becomes a single text element at the origin. Anything with a
    // break becomes a box that does not wrap words.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        auto t = std::make_unique<TText>();
        t->SetSourceText(text);
        t->Measure();
        t->PlaceAt({0, 0});
        return t;
    }
    auto box = std::make_unique<TTextRect>();
    box->WordWrap = false;
    box->Lines = textLines(text);
    // The box is first laid out in 0.6 of the sheet extent (SheetWidth and SheetHeight times 10,
    // the extent the image paste also uses) so the lines can be measured.
    const float maxW = 0.6f * float(sheet.SheetWidth) * 10;
    const float maxH = 0.6f * float(sheet.SheetHeight) * 10;
    box->SetRect({0, 0, maxW, maxH});
    box->LayoutLines();
    float w = 0, h = 0;
    for (const auto& line : box->LineTexts) {
        const TRRect b = line->GetBounds();
        w = std::max(w, b.Right);
        h = std::max(h, b.Bottom);
    }
    // The box then shrinks to the lines' farthest right and bottom edges, clamped between 1 and
    // the first size, and is laid out again. Lines reaching 120 by 30 give a 120 by 30 box.
    box->SetRect({0, 0, std::clamp(w, 1.0f, maxW), std::clamp(h, 1.0f, maxH)});
    box->LayoutLines();
    return box;
}

void startPlacing(TEditor& sheet, std::optional<QPoint> pointer) {
    // A placing tool that is already running is restarted with the new paste, without switching
    // mode or raising mode-changed.
    if (sheet.Mode == TToolMode::Placing)
        if (auto* tool = dynamic_cast<TPlacingTool*>(sheet.ModeTool())) {
            tool->Restart(sheet, pointer);
            return;
        }
    sheet.SetMode(TToolMode::Placing);
    sheet.RaiseModeChanged();
    if (auto* tool = dynamic_cast<TPlacingTool*>(sheet.ModeTool())) tool->Restart(sheet, pointer);
}
} // namespace

TClipboardPort::~TClipboardPort() = default;

// Default check built on the port's getters: the private block, a non-empty text, or a non-null
// image.
bool TClipboardPort::CanPaste() const {
    if (PrivateData()) return true;
    const std::optional<QString> text = Text();
    return (text && !text->isEmpty()) || !Image().isNull();
}

std::unique_ptr<TClipboardPort> MakeSystemClipboard() {
    return std::make_unique<TSystemClipboard>();
}

// Storing elements clears any plain text, so a later paste finds the private block first.
void TMemoryClipboard::SetElements(const QByteArray& block, const QByteArray& svg,
                                   const QImage& picture) {
    Private = block;
    Svg = svg;
    Picture = picture;
    PlainText.reset();
}

// An image copy clears the block and the text, so the next paste takes the image.
void TMemoryClipboard::SetImage(const QImage& image) {
    Private.reset();
    PlainText.reset();
    Svg.clear();
    Picture = image;
}

// Returns the installed port when one is set, otherwise one static system clipboard shared by all
// callers.
TClipboardPort& Clipboard() {
    static TSystemClipboard system;
    return g_installed ? *g_installed : system;
}

// Returns the previous port so the caller can put it back. The caller keeps ownership of both
// ports.
TClipboardPort* SetClipboard(TClipboardPort* port) {
    return std::exchange(g_installed, port);
}

// At most one element waits here. PasteElements moves it out before consulting the clipboard,
// which leaves the slot empty again.
std::unique_ptr<TElement>& PendingPaste() {
    static std::unique_ptr<TElement> pending;
    return pending;
}

QByteArray WriteElementBlock(const std::vector<TElement*>& elements) {
    QByteArray bytes;
    TStreamWriter w(&bytes);
    // The count is stored minus one, so an empty list writes -1 in 4 bytes. copySelection and
    // PasteElements rely on that size.
    w.WriteI32(qint32(elements.size()) - 1);
    for (const TElement* e : elements)
        WriteElement(w, *e);
    return bytes;
}

TElementList ReadElementBlock(const QByteArray& block, QString* error, bool registerTexts) {
    TElementList list;
    // The registers are cleared first so they hold only what this block loads. On failure they are
    // cleared again together with the list, so a failed read leaves nothing behind.
    ComponentRegister().clear();
    LoadedTextRegister().clear();
    TStreamReader s(block);
    try {
        ReadElementList(s, list, registerTexts);
        // Bytes left after the last element make the whole block count as damaged.
        if (!s.AtEnd())
            throw LoadError(QStringLiteral("%1 bytes after the last element").arg(s.Remaining()),
                            s.Pos());
    } catch (const LoadError& e) {
        // The message looks like "<what> (offset 120)".
        if (error) *error = QStringLiteral("%1 (offset %2)").arg(e.What).arg(e.Offset);
        ComponentRegister().clear();
        LoadedTextRegister().clear();
        list.clear();
    }
    return list;
}

QByteArray SelectionSvg(const TEditor& sheet) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    if (list.empty()) return {};
    // The writer takes the elements where they are: copies are moved to the picture's corner.
    std::vector<std::unique_ptr<TElement>> copies;
    for (const TElement* e : list)
        if (std::unique_ptr<TElement> c = CopyElement(*e)) copies.push_back(std::move(c));
    const TExportRegion region = MarginRegion(boundsOf(list));
    const QSize size = ExportOutputSize(region, TExportFormat::SVG, 0);
    TSVG svg;
    svg.Create(size.width(), size.height(), sheet.SheetName);
    for (const auto& c : copies) {
        c->SetSelected(false);
        // Moving each copy by minus the region's origin puts the region's corner at the SVG's 0,0.
        c->MoveBy({-region.Origin.X, -region.Origin.Y});
        try {
            c->WriteSvg(svg);
        } catch (const RangeError&) {
            // Too far out to be written: left out, as the SVG export does.
        }
        // The factor is reset after each element so whatever one element's writer leaves does not
        // apply to the next.
        svg.CoordFactor = 1;
    }
    return svg.ToBytes();
}

QImage SelectionPicture(const TEditor& sheet, int dpi) {
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    if (list.empty()) return {};
    TExportOptions options;
    options.Format = TExportFormat::PNG;
    options.Resolution = dpi;
    options.SheetElements = &sheet.Elements;
    options.DrawingScale = sheet.Scale;
    const TExportRegion region = MarginRegion(boundsOf(list));
    // When the export is refused, for example for its size, no bitmap is offered, but the copy
    // still puts the block and the SVG on the clipboard.
    if (!ExportRefusal(ExportOutputSize(region, TExportFormat::PNG, dpi), options).isEmpty())
        return {};
    return RenderExportImage(list, region, options);
}

namespace {
// The pictures are for other programs; duplicating reads the private block back at once.
bool copySelection(TEditor& sheet, bool pictures) {
    if (sheet.MouseButtonHeld()) return false;
    const std::vector<TElement*> list = sheet.Selection().SelectedList();
    const QByteArray block = WriteElementBlock(list);
    // An empty list is 4 bytes: nothing goes on the clipboard.
    if (block.size() <= 5) return false;
    // Duplicating renders neither SVG nor bitmap, since only the private block is read back.
    if (pictures)
        Clipboard().SetElements(block, SelectionSvg(sheet),
                                SelectionPicture(sheet, kCopyPictureDpi));
    else
        Clipboard().SetElements(block, QByteArray(), QImage());
    sheet.RaiseSelectionChanged();
    return true;
}
} // namespace

bool CopySelection(TEditor& sheet) {
    return copySelection(sheet, true);
}

// Deletes only after a successful copy, so a held button or an empty selection leaves the sheet
// unchanged.
bool CutSelection(TEditor& sheet) {
    if (sheet.MouseButtonHeld()) return false;
    if (!CopySelection(sheet)) return false;
    return DeleteSelection(sheet);
}

bool PasteElements(TEditor& sheet, std::optional<QPoint> pointer, bool repeat) {
    // A repeated paste is let through while placing or while a button is held.
    if (!repeat && (sheet.MouseButtonHeld() || sheet.Mode == TToolMode::Placing)) return false;
    if (sheet.ElementUnderConstruction || sheet.DraggingNew) return false;
    // The undo step is only pre-recorded. Every path below that adds nothing clears it, so a
    // failed paste leaves no undo step.
    sheet.PreRecordUndo();
    TSelection& sel = sheet.Selection();
    sel.HideHandles();
    const size_t before = sheet.Elements.size();
    // Deselects everything first so only the pasted elements end up selected.
    sel.DeselectAll(false);
    const int layer = sheet.ActiveLayer();

    TClipboardPort& board = Clipboard();
    // Sources are tried in order: pending element, private block, text, image. The first one
    // offered is used, even when it then adds nothing.
    if (std::unique_ptr<TElement>& pending = PendingPaste()) {
        sheet.Elements.push_back(std::move(pending));
    } else if (const std::optional<QByteArray> data = board.PrivateData()) {
        // Fewer than 6 bytes cannot hold an element, since an empty block is 4 bytes.
        if (data->size() < 6) {
            sheet.ClearPreRecordedUndo();
            return false;
        }
        QString error;
        TElementList pasted = ReadElementBlock(*data, &error, true);
        if (!error.isEmpty()) {
            // Any program can offer the format: what does not read completely is not pasted.
            sheet.ClearPreRecordedUndo();
            Prompts().Error(GetMessage(5066));
            return false;
        }
        // Pasted elements stay unselected until the preparation loop selects them through the
        // selection, which draws their handles.
        for (const TElementPtr& e : pasted) e->SetSelected(false);
        sheet.Elements.Append(std::move(pasted));
        const std::vector<TElementList*> scope = scopeOf(sheet);
        RelinkComponents(scope, false);
        // On a component editor sheet, loaded texts lose their links and contacts show their
        // names. On other sheets, duplicate text ids across the scope are renewed.
        if (sheet.ComponentEditorSheet) {
            for (TElement* t : LoadedTextRegister())
                if (auto* text = dynamic_cast<TText*>(t)) {
                    text->SetLinkTargetReleased(false);
                    text->SetLinkTarget(TTextId{});
                    text->ExternalLink.clear();
                }
            LoadedTextRegister().clear();
            // Pasted contacts show their names, as the editor's own.
            for (TContactText* c : FindContacts(sheet.Elements))
                ShowContactName(*c, true);
        } else {
            RenewDuplicateTextIds(scope);
        }
        LoadedTextRegister().clear();
    } else if (const std::optional<QString> text = board.Text(); text && !text->isEmpty()) {
        bool cut = false;
        std::unique_ptr<TElement> e = textElement(sheet, cappedText(*text, cut));
        if (sheet.FormSheetEditing) e->SetFormLayer(true);
        sheet.Elements.push_back(std::move(e));
        if (cut) Prompts().Information(GetMessage(5067));
    } else if (const QImage image = board.Image(); !image.isNull()) {
        auto picture = std::make_unique<TPixelBitmap>();
        if (!picture->SetImage(image)) {
            sheet.ClearPreRecordedUndo();
            Prompts().Error(GetMessage(5460));
            return false;
        }
        // The picture is placed in the visible world rectangle, clipped to the sheet's 0..w by
        // 0..h. An empty client area uses the whole sheet.
        const QSize client = sheet.ClientSize();
        const TRPoint a = sheet.ClientPointToWorld(QPointF(0, 0));
        const TRPoint b = sheet.ClientPointToWorld(QPointF(client.width(), client.height()));
        const float w = float(sheet.SheetWidth) * 10, h = float(sheet.SheetHeight) * 10;
        // A view larger than the sheet places the picture on the sheet.
        picture->PlaceInView({std::max(a.X, 0.0f), std::max(a.Y, 0.0f),
                              client.isEmpty() ? w : std::min(b.X, w),
                              client.isEmpty() ? h : std::min(b.Y, h)});
        if (sheet.FormSheetEditing) picture->SetFormLayer(true);
        sheet.Elements.push_back(std::move(picture));
    }
    // Nothing was added, for example from an empty text: the pre-recorded undo is dropped and the
    // paste is refused.
    if (sheet.Elements.size() <= before) {
        sheet.ClearPreRecordedUndo();
        return false;
    }

    // Preparing the pasted elements: renumbered, on the active layer, selected.
    const std::vector<TElementList*> scope = scopeOf(sheet);
    std::vector<TComponent*> components;
    for (size_t i = before; i < sheet.Elements.size(); ++i)
        for (TComponent* c : pastedComponents(sheet.Elements[i].get())) {
            // All pasted numbers are zeroed before any renumbering, so nextNumber sees only
            // numbers already in the scope. They are then assigned one by one, so with R1 to R3
            // present, two pasted R components get 4 and 5.
            c->SetDesignatorNumber(0);
            components.push_back(c);
        }
    for (size_t i = before; i < sheet.Elements.size(); ++i) {
        TElement& e = *sheet.Elements[i];
        // Every pasted element is put on the form layer exactly when the active layer is 1.
        e.SetFormLayer(layer == 1);
        sel.SetSelected(e, true);
    }
    for (TComponent* c : components)
        if (c->AutoNum) c->SetDesignatorNumber(nextNumber(scope, c->Designator));
    sheet.RaiseSelectionChanged();
    startPlacing(sheet, pointer);
    return true;
}

bool DuplicateSelection(TEditor& sheet, bool repeat, std::optional<QPoint> pointer) {
    if (sheet.MouseButtonHeld() || sheet.Mode == TToolMode::Placing) return false;
    if (!copySelection(sheet, false)) return false;
    // PasteRepeat stays set only when the paste succeeds. On failure it is reset.
    sheet.PasteRepeat = repeat;
    if (PasteElements(sheet, pointer)) return true;
    sheet.PasteRepeat = false;
    return false;
}

QImage ClipboardPicture(const TEditor& sheet, int dpi, bool selectionOnly, QString* failure) {
    // Either the selection or every element of the sheet.
    std::vector<TElement*> list =
        selectionOnly ? sheet.Selection().SelectedList() : ElementPointers(sheet.Elements);
    if (list.empty() || dpi <= 0) return {};
    TExportOptions options;
    options.Format = TExportFormat::BMP;
    options.Resolution = dpi;
    options.SheetElements = &sheet.Elements;
    options.DrawingScale = sheet.Scale;
    const TRRect b = selectionOnly ? SelectionBounds(list, false) : boundsOf(list);
    const TExportRegion region = MarginRegion(b);
    if (QString refusal = ExportRefusal(ExportOutputSize(region, TExportFormat::BMP, dpi), options);
        !refusal.isEmpty()) {
        if (failure) *failure = std::move(refusal);
        return {};
    }
    QImage image = RenderExportImage(list, region, options);
    // Converting to RGB888 drops any alpha channel.
    if (!image.isNull()) image = image.convertToFormat(QImage::Format_RGB888);
    // Message 5072 is set only when rendering or conversion produced nothing. A refusal has
    // already set its own text.
    if (image.isNull() && failure) *failure = GetMessage(5072);
    return image;
}

// The clipboard changes only when a picture was produced. Otherwise failure, if given, tells why.
bool CopyPicture(TEditor& sheet, int dpi, bool selectionOnly, QString* failure) {
    const QImage image = ClipboardPicture(sheet, dpi, selectionOnly, failure);
    if (image.isNull()) return false;
    Clipboard().SetImage(image);
    return true;
}
