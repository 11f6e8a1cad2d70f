// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "elements/pixelbitmap.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

namespace {

// Shows the figures of pixel pictures and runs commands on them. Fill gathers one TPictureFigures
// record per picture of the category's types and compares whole records, so a difference in any
// single figure marks all four labels mixed. Each command button arms the edit and then calls
// ApplyChange with a test that picks which pictures change and a step that runs on the bitmap. The
// Reduce button is enabled in Fill by asking ReduceResolution without applying it. The explorer
// button only calls the host.
const TPixelBitmap& Picture(const TElement& e) {
    return static_cast<const TPixelBitmap&>(e);
}

// What the figures show; compared across the pictures for the mixed state.
struct TPictureFigures {
    int Width = 0, Height = 0, Bits = 0, DpiX = 0, DpiY = 0;
    qint64 Memory = 0;
    // The defaulted equality compares all six fields member by member, and this is what decides
    // the mixed state.
    bool operator==(const TPictureFigures&) const = default;
};

TPictureFigures FiguresOf(const TElement& e) {
    const TPixelBitmap& p = Picture(e);
    // The brace order follows the field order: width, height, bits, horizontal dpi, vertical dpi,
    // memory.
    return {p.Image().width(), p.Image().height(), p.BitsPerPixel(),
            p.HorizontalDpi(), p.VerticalDpi(), p.MemoryBytes()};
}

// The reduction step of the panel's button: a factor of about the square root of two halves the
// pixel count.
constexpr double kReduceFactor = 1.414;
constexpr int kLightenAmount = 5;

} // namespace

TPictureCategory::TPictureCategory(TPropertyHost& host)
    : TPropertyCategory("PictureCategory", TPropCategory::Picture, 8850, host) {
    PictureSizeLabel = Named(new QLabel, "PictureSizeLabel");
    PictureColorDepthLabel = Named(new QLabel, "PictureColorDepthLabel");
    PictureMemoryLabel = Named(new QLabel, "PictureMemoryLabel");
    PictureResolutionLabel = Named(new QLabel, "PictureResolutionLabel");
    ReducePictureButton = Named(new QPushButton, "ReducePictureButton");
    NormalizePictureButton = Named(new QPushButton, "NormalizePictureButton");
    RotatePictureButton = Named(new QPushButton, "RotatePictureButton");
    BrightenPictureButton = Named(new QPushButton, "BrightenPictureButton");
    BitmapExplorerButton = Named(new QPushButton, "BitmapExplorerButton");
    Row(8851, PictureSizeLabel);
    Row(8852, PictureColorDepthLabel);
    Row(8853, PictureMemoryLabel);
    Row(8854, PictureResolutionLabel);
    Row(0, ReducePictureButton);
    Row(0, NormalizePictureButton);
    Row(0, RotatePictureButton);
    Row(0, BrightenPictureButton);
    Row(0, BitmapExplorerButton);
    connect(BitmapExplorerButton, &QPushButton::clicked, this, [this] { m_host.OpenBitmapExplorer(); });

    // Every press is an undo step of its own.
    auto command = [this](QPushButton* button, std::function<bool(const TElement&)> differs,
                          std::function<void(TPixelBitmap&)> run) {
        connect(button, &QPushButton::clicked, this, [this, differs, run] {
            // The edit is armed before each ApplyChange, so every press starts afresh.
            m_host.Edit().Arm();
            ApplyChange(differs, [run](TElement& e) { run(static_cast<TPixelBitmap&>(e)); },
                        true);
        });
    };
    // Rotate and Brighten count as a change only for pictures whose image is not null.
    const auto hasImage = [](const TElement& e) { return !Picture(e).Image().isNull(); };
    // Pictures too small to lose pixels are left as they are.
    command(
        ReducePictureButton,
        [](const TElement& e) {
            // Without apply the reduction only answers whether it would change the picture.
            return const_cast<TPixelBitmap&>(Picture(e)).ReduceResolution(false, kReduceFactor);
        },
        [](TPixelBitmap& p) { p.ReduceResolution(true, kReduceFactor); });
    // Normalize always counts as a change. The sheet size is read at press time and divided by 10
    // per axis, so a 2100 by 2970 sheet passes 210 and 297.
    command(
        NormalizePictureButton, [](const TElement&) { return true; },
        [this](TPixelBitmap& p) {
            const QSizeF sheet = m_host.SheetSize();
            p.Normalize(sheet.width() / 10.0, sheet.height() / 10.0);
        });
    command(RotatePictureButton, hasImage, [](TPixelBitmap& p) { p.RotatePixels90(); });
    command(BrightenPictureButton, hasImage, [](TPixelBitmap& p) { p.Lighten(kLightenAmount); });
}

void TPictureCategory::Translate() {
    TPropertyCategory::Translate();
    ReducePictureButton->setText(GetMessage(8855));
    NormalizePictureButton->setText(GetMessage(8856));
    RotatePictureButton->setText(GetMessage(8857));
    BrightenPictureButton->setText(GetMessage(8858));
    BitmapExplorerButton->setText(GetMessage(8859));
}

void TPictureCategory::Fill(const std::vector<TElement*>& edited) {
    const auto shown = Gather<TPictureFigures>(edited, Types(), FiguresOf);
    const TPictureFigures& f = shown.Value;
    // Width and height, or the two dpi values, are joined by a multiplication sign, giving text
    // such as "640 × 480 Pixel".
    const QString times = QStringLiteral(" \u00D7 ");
    PictureSizeLabel->setText(QString::number(f.Width) + times + QString::number(f.Height) +
                           QStringLiteral(" Pixel"));
    PictureColorDepthLabel->setText(QString::number(f.Bits) + QStringLiteral(" Bit"));
    // The memory is shown with one decimal in the traditional format, so 1536 bytes reads as 1.5
    // KB.
    PictureMemoryLabel->setText(QLocale().formattedDataSize(f.Memory, 1, QLocale::DataSizeTraditionalFormat));
    PictureResolutionLabel->setText(QString::number(f.DpiX) + times + QString::number(f.DpiY) +
                              QStringLiteral(" dpi"));
    for (QLabel* l : {PictureSizeLabel, PictureColorDepthLabel, PictureMemoryLabel, PictureResolutionLabel})
        MarkMixed(l, shown.Mixed);
    // Only pictures large enough to lose pixels can be reduced.
    ReducePictureButton->setEnabled(std::any_of(edited.begin(), edited.end(), [this](TElement* e) {
        return (Types() & TypeBit(e->TypeCode)) &&
               static_cast<TPixelBitmap*>(e)->ReduceResolution(false, kReduceFactor);
    }));
    BitmapExplorerButton->setVisible(m_host.CanOpenBitmapExplorer());
    // The count is the one Gather reports for the figures.
    SetCount(shown.Count);
}
