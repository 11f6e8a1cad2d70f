// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "elements/PixelBitmap.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

namespace {

const TPixelBitmap& Picture(const TElement& e) {
    return static_cast<const TPixelBitmap&>(e);
}

// What the figures show; compared across the pictures for the mixed state.
struct TPictureFigures {
    int Width = 0, Height = 0, Bits = 0, DpiX = 0, DpiY = 0;
    qint64 Memory = 0;
    bool operator==(const TPictureFigures&) const = default;
};

TPictureFigures FiguresOf(const TElement& e) {
    const TPixelBitmap& p = Picture(e);
    return {p.Image().width(), p.Image().height(), p.BitsPerPixel(),
            p.HorizontalDpi(), p.VerticalDpi(), p.MemoryBytes()};
}

// The reduction step of the panel's button: a factor of about the square root of two halves the
// pixel count.
constexpr double kReduceFactor = 1.414;
constexpr int kLightenAmount = 5;

} // namespace

TPictureCategory::TPictureCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Bild", TPropCategory::Picture, 8850, host) {
    L_BildGroesse = Named(new QLabel, "L_BildGroesse");
    L_BildFarbtiefe = Named(new QLabel, "L_BildFarbtiefe");
    L_BildSpeicher = Named(new QLabel, "L_BildSpeicher");
    L_BildAufloesung = Named(new QLabel, "L_BildAufloesung");
    B_BildReduzieren = Named(new QPushButton, "B_BildReduzieren");
    B_BildNormalisieren = Named(new QPushButton, "B_BildNormalisieren");
    B_BildRotieren = Named(new QPushButton, "B_BildRotieren");
    B_BildAufhellen = Named(new QPushButton, "B_BildAufhellen");
    B_BitmapExplorer = Named(new QPushButton, "B_BitmapExplorer");
    Row(8851, L_BildGroesse);
    Row(8852, L_BildFarbtiefe);
    Row(8853, L_BildSpeicher);
    Row(8854, L_BildAufloesung);
    Row(0, B_BildReduzieren);
    Row(0, B_BildNormalisieren);
    Row(0, B_BildRotieren);
    Row(0, B_BildAufhellen);
    Row(0, B_BitmapExplorer);
    connect(B_BitmapExplorer, &QPushButton::clicked, this, [this] { m_host.OpenBitmapExplorer(); });

    // Every press is an undo step of its own.
    auto command = [this](QPushButton* button, std::function<bool(const TElement&)> differs,
                          std::function<void(TPixelBitmap&)> run) {
        connect(button, &QPushButton::clicked, this, [this, differs, run] {
            m_host.Edit().Arm();
            ApplyChange(differs, [run](TElement& e) { run(static_cast<TPixelBitmap&>(e)); },
                        true);
        });
    };
    const auto hasImage = [](const TElement& e) { return !Picture(e).Image().isNull(); };
    // Pictures too small to lose pixels are left as they are.
    command(
        B_BildReduzieren,
        [](const TElement& e) {
            // Without apply the reduction only answers whether it would change the picture.
            return const_cast<TPixelBitmap&>(Picture(e)).ReduceResolution(false, kReduceFactor);
        },
        [](TPixelBitmap& p) { p.ReduceResolution(true, kReduceFactor); });
    command(
        B_BildNormalisieren, [](const TElement&) { return true; },
        [this](TPixelBitmap& p) {
            const QSizeF sheet = m_host.SheetSize();
            p.Normalize(sheet.width() / 10.0, sheet.height() / 10.0);
        });
    command(B_BildRotieren, hasImage, [](TPixelBitmap& p) { p.RotatePixels90(); });
    command(B_BildAufhellen, hasImage, [](TPixelBitmap& p) { p.Lighten(kLightenAmount); });
}

void TPictureCategory::Translate() {
    TPropertyCategory::Translate();
    B_BildReduzieren->setText(GetMessage(8855));
    B_BildNormalisieren->setText(GetMessage(8856));
    B_BildRotieren->setText(GetMessage(8857));
    B_BildAufhellen->setText(GetMessage(8858));
    B_BitmapExplorer->setText(GetMessage(8859));
}

void TPictureCategory::Fill(const std::vector<TElement*>& edited) {
    const auto shown = Gather<TPictureFigures>(edited, Types(), FiguresOf);
    const TPictureFigures& f = shown.Value;
    const QString times = QStringLiteral(" \u00D7 ");
    L_BildGroesse->setText(QString::number(f.Width) + times + QString::number(f.Height) +
                           QStringLiteral(" Pixel"));
    L_BildFarbtiefe->setText(QString::number(f.Bits) + QStringLiteral(" Bit"));
    L_BildSpeicher->setText(QLocale().formattedDataSize(f.Memory, 1, QLocale::DataSizeTraditionalFormat));
    L_BildAufloesung->setText(QString::number(f.DpiX) + times + QString::number(f.DpiY) +
                              QStringLiteral(" dpi"));
    for (QLabel* l : {L_BildGroesse, L_BildFarbtiefe, L_BildSpeicher, L_BildAufloesung})
        MarkMixed(l, shown.Mixed);
    // Only pictures large enough to lose pixels can be reduced.
    B_BildReduzieren->setEnabled(std::any_of(edited.begin(), edited.end(), [this](TElement* e) {
        return (Types() & TypeBit(e->TypeCode)) &&
               static_cast<TPixelBitmap*>(e)->ReduceResolution(false, kReduceFactor);
    }));
    B_BitmapExplorer->setVisible(m_host.CanOpenBitmapExplorer());
    SetCount(shown.Count);
}
