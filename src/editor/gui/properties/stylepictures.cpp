// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/stylepictures.h"

#include "elements/renderer.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The sample element a picture shows, laid out in world units on a 640 x 160 field that is
// fitted into the picture.
using TSample = std::function<std::unique_ptr<TElement>()>;

// Renders the icon on every request, building a new sample element from the stored factory and
// drawing it with the element renderer. Nothing is cached between calls. clone copies the factory,
// so each copy builds its own elements.
class TSampleEngine : public QIconEngine {
public:
    explicit TSampleEngine(TSample sample) : m_sample(std::move(sample)) {}
    QIconEngine* clone() const override { return new TSampleEngine(m_sample); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A painter with no device is painted at ratio 1.
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(rect, render(rect.size(), dpr));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A plain pixmap request is rendered at ratio 1; Qt passes the screen's ratio through
        // scaledPixmap instead.
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        return QPixmap::fromImage(render(size, scale));
    }
    QImage render(QSize size, double dpr) const {
        // Drawn at the device resolution, not scaled up from a logical-pixel picture.
        const QSize device(std::max(1, int(std::ceil(size.width() * dpr))),
                           std::max(1, int(std::ceil(size.height() * dpr))));
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        std::unique_ptr<TElement> e = m_sample();
        // A factory that returns no element gives a fully transparent picture.
        if (e) paintSample(image, *e);
        image.setDevicePixelRatio(dpr);
        return image;
    }

private:
    // Painted in device pixels, before the image learns its pixel ratio.
    static void paintSample(QImage& image, TElement& e) {
        const QSize device = image.size();
        QPainter p(&image);
        TView view;
        // The 640 x 160 field is scaled evenly by the tighter of the two ratios and centred on the
        // other axis. For a 100 x 24 image, the zoom is min(0.15625, 0.15) = 0.15 and OffsetX =
        // (100 - 96) / 2 = 2.
        view.ZoomX = view.ZoomY =
            float(std::min(device.width() / (640.0), device.height() / (160.0)));
        view.OffsetX = float((device.width() - 640.0 * view.ZoomX) / 2);
        view.OffsetY = float((device.height() - 160.0 * view.ZoomY) / 2);
        TDrawContext dc(p, view, true);
        e.Draw(dc);
    }

    TSample m_sample;
};

QIcon sampleIcon(TSample sample) {
    return QIcon(new TSampleEngine(std::move(sample)));
}

// The sample line runs horizontally at y = 80, half of the 160-unit field height, with line width
// 12.
std::unique_ptr<TPolyLine> sampleLine(float from, float to) {
    auto l = std::make_unique<TPolyLine>();
    l->ResetStyle();
    l->Points = {{from, 80}, {to, 80}};
    l->LineWidth = 12;
    return l;
}

} // namespace

QIcon PenStyleIcon(int style) {
    return sampleIcon([style] {
        auto l = sampleLine(20, 620);
        l->PenStyle = quint8(style);
        return l;
    });
}

QIcon LineEndIcon(int style, bool start) {
    return sampleIcon([style, start] {
        // The line is shortened at the end without the line end, leaving room for the line end at
        // the other end. A start end runs from 120 to 600 and so has space at the left; a finish
        // end runs from 40 to 520 and so has space at the right.
        auto l = sampleLine(start ? 120 : 40, start ? 600 : 520);
        l->EndSize = 2;
        (start ? l->StartEnd : l->FinishEnd) = quint8(style);
        return l;
    });
}

QIcon FillStyleIcon(int fillStyle) {
    return sampleIcon([fillStyle] {
        auto r = std::make_unique<TRectangle>(TRRect{20, 10, 620, 150});
        r->ResetStyle();
        r->NoFill = false;
        r->FillStyle = quint8(fillStyle);
        // Fill style 0 gets a different fill colour from all the others.
        r->FillColor = fillStyle == 0 ? 0xC0C0C0 : 0x000000;
        r->HatchWidth = 8;
        r->HatchDistance = 40;
        r->LineWidth = 8;
        return r;
    });
}

QIcon CornerStyleIcon(int cornerStyle) {
    return sampleIcon([cornerStyle] {
        auto r = std::make_unique<TRectangle>(TRRect{180, 10, 460, 150});
        r->ResetStyle();
        r->LineWidth = 10;
        r->CornerStyle = cornerStyle;
        // A rounding of 70 percent makes the corner kind easy to see at icon size.
        r->SetRoundingPercent(70);
        return r;
    });
}

// The image is made in device pixels and given its ratio before the painter opens. The icon is
// therefore painted in logical units over the logical size, and the engine's paint reads the ratio
// back from the image.
QImage StylePicture(const QIcon& icon, QSize size, double dpr) {
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    icon.paint(&p, QRect(QPoint(0, 0), size));
    return image;
}
