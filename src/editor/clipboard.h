// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copy, cut, paste and duplicate through the system clipboard, and the clipboard picture. The
// private format carries exactly an element-list block (int32 count minus one, then per element
// its type byte and record); copy also offers the selection as SVG and PNG for other programs.
// Paste takes, in this order, the pending element, the private format, text, an image.

#include "elements/element.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TEditor;

// The private format's MIME type.
inline constexpr char kPrivateClipboardFormat[] = "application/x-kavro8";

// The system clipboard as the sheet sees it: tests and the command-line tool install one kept in
// memory; the program uses the platform's.
class TClipboardPort {
public:
    virtual ~TClipboardPort();
    virtual std::optional<QByteArray> PrivateData() const = 0;
    virtual std::optional<QString> Text() const = 0;
    // A null image when the clipboard offers none.
    virtual QImage Image() const = 0;
    // Replaces the content: the private block, and the same drawing as SVG and PNG (either may
    // be empty).
    virtual void SetElements(const QByteArray& block, const QByteArray& svg,
                             const QImage& picture) = 0;
    // Replaces the content with an image alone.
    virtual void SetImage(const QImage& image) = 0;
    // The private format, a text that is not empty or an image is offered.
    virtual bool CanPaste() const;
};

// The platform's clipboard (QClipboard).
std::unique_ptr<TClipboardPort> MakeSystemClipboard();

class TMemoryClipboard : public TClipboardPort {
public:
    std::optional<QByteArray> Private;
    std::optional<QString> PlainText;
    QImage Picture;
    QByteArray Svg;

    std::optional<QByteArray> PrivateData() const override { return Private; }
    std::optional<QString> Text() const override { return PlainText; }
    QImage Image() const override { return Picture; }
    void SetElements(const QByteArray& block, const QByteArray& svg,
                     const QImage& picture) override;
    void SetImage(const QImage& image) override;
};

// The installed clipboard (the system's until another is installed).
TClipboardPort& Clipboard();
// Installs a clipboard (not owned; nullptr restores the system's) and returns the previous one.
TClipboardPort* SetClipboard(TClipboardPort* port);

// One element prepared by another part of the program; the next paste takes it.
std::unique_ptr<TElement>& PendingPaste();

// The element-list block of the elements, in order, each with its full record.
QByteArray WriteElementBlock(const std::vector<TElement*>& elements);
// Reads a block that came from outside into a list of its own: every count and length is
// checked, the block must end with its last record. On any error the list is empty, `error`
// says what failed, and the load registers hold nothing of it. With `registerTexts` the top-level
// texts are entered for identity renewal.
TElementList ReadElementBlock(const QByteArray& block, QString* error = nullptr,
                              bool registerTexts = false);

// The selection as a standalone SVG file (a 4 mm margin around it), and as a picture at the
// resolution; both empty without a selection.
QByteArray SelectionSvg(const TEditor& sheet);
QImage SelectionPicture(const TEditor& sheet, int dpi);

// "Kopieren": refused while a mouse button is held; nothing is put on the clipboard without a
// selection. True when the clipboard was filled.
bool CopySelection(TEditor& sheet);
// "Ausschneiden": copy, then delete the selection.
bool CutSelection(TEditor& sheet);
// "Einfügen": the pasted elements follow the pointer (`pointer`, client pixels) in the placing
// mode until a click drops them. Refused while a button is held or placing runs, unless `repeat`
// (the next copy of a repeated placing). True when elements were added.
bool PasteElements(TEditor& sheet, std::optional<QPoint> pointer = std::nullopt,
                   bool repeat = false);
// "Duplizieren": copy, then paste; with `repeat` (CTRL on the duplicate button) placing repeats
// after every drop until ESC.
bool DuplicateSelection(TEditor& sheet, bool repeat, std::optional<QPoint> pointer = std::nullopt);

// "Zwischenablage...": the elements (all top-level ones, or the selected ones) drawn at the
// resolution on white with a 4 mm margin; a null image when there is nothing to draw or it cannot
// be allocated. `failure` receives why a picture of something could not be made (its size refused,
// or no memory for it).
QImage ClipboardPicture(const TEditor& sheet, int dpi, bool selectionOnly,
                        QString* failure = nullptr);
// Puts that picture on the clipboard; false when there was none.
bool CopyPicture(TEditor& sheet, int dpi, bool selectionOnly, QString* failure = nullptr);
