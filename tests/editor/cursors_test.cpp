// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/cursors.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The drawn pointers come from the icon set at the screen's pixels, with their hot spot on the
// point the drawing marks; a missing drawing would fall back to a plain cross.
TEST(Cursors, DrawnPointersAreSharpWithTheirHotSpot) {
    const struct {
        TCursorKind Kind;
        const char* Name;
        QPoint Hot; // in 32 logical pixels
    } cases[] = {
        {TCursorKind::Magnifier, "magnifier", {13, 13}},
        {TCursorKind::Changer, "node change", {16, 16}},
        {TCursorKind::Rotate, "rotate", {16, 16}},
        {TCursorKind::ShearH, "shear horizontally", {16, 16}},
        {TCursorKind::ShearV, "shear vertically", {16, 16}},
    };
    for (const auto& c : cases)
        for (qreal dpr : {1.0, 2.0}) {
            const QCursor cursor = CursorFor(c.Kind, dpr);
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << c.Name;
            const QPixmap pm = cursor.pixmap();
            EXPECT_EQ(pm.width(), int(32 * dpr)) << c.Name << " at " << dpr;
            EXPECT_EQ(cursor.hotSpot(), c.Hot) << c.Name;
            // Black ink with a white rim: both show on light and dark sheets.
            const QImage img = pm.toImage();
            bool black = false, white = false;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    if (qAlpha(p) < 250) continue;
                    black |= qGray(p) < 30;
                    white |= qGray(p) > 225;
                }
            EXPECT_TRUE(black && white) << c.Name;
        }
    EXPECT_EQ(CursorFor(TCursorKind::Cross, 1).shape(), Qt::CrossCursor);
}

} // namespace
