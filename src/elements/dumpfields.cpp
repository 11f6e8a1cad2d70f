// SPDX-License-Identifier: GPL-3.0-or-later
// The stored fields of each element type under their design names, for `kavro-cli dump`.
#include "elements/ellipse.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/polygon.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Gives a point as the two-element array [X, Y] with both coordinates as doubles, the same shape
// DumpPoint in elementdump.cpp produces.
QJsonArray point(TRPoint p) { return QJsonArray{double(p.X), double(p.Y)}; }

// Takes any container whose items are TRPoint, so outlines, corner arrays and point lists share
// one routine; an empty container gives an empty array.
template <typename List> QJsonArray points(const List& list) {
    QJsonArray a;
    for (const TRPoint& p : list) a.append(point(p));
    return a;
}

// Each helper below writes one group of fields from the common base under their design names, so
// types that store the same group dump it identically.
void twoColor(QJsonObject& o, const TElement& e) {
    o.insert(QStringLiteral("TwoColor"), e.TwoColor);
    o.insert(QStringLiteral("LineColor2"), e.LineColor2);
}

void stripes(QJsonObject& o, const TElement& e) {
    o.insert(QStringLiteral("InnerStripe"), e.InnerStripe);
    o.insert(QStringLiteral("CrossStripes"), e.CrossStripes);
    o.insert(QStringLiteral("InnerStripeColor"), e.InnerStripeColor);
    o.insert(QStringLiteral("CrossStripeColor"), e.CrossStripeColor);
}

// Closed shapes store the two-colour pair plus their own pen style; line elements use only
// twoColor.
void shapeFields(QJsonObject& o, const TElement& e) {
    twoColor(o, e);
    o.insert(QStringLiteral("ShapePenStyle"), e.ShapePenStyle);
}

void hatch(QJsonObject& o, const TElement& e) {
    o.insert(QStringLiteral("HatchWidth"), e.HatchWidth);
    o.insert(QStringLiteral("HatchDistance"), e.HatchDistance);
}

} // namespace

// Line-type elements dump their points, colours, both line ends with their size, and the stripes,
// but no hatch. Returning true keeps dump() from adding the raw record bytes.
bool TLineBase::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Points"), points(Points));
    twoColor(o, *this);
    o.insert(QStringLiteral("StartEnd"), StartEnd);
    o.insert(QStringLiteral("FinishEnd"), FinishEnd);
    o.insert(QStringLiteral("EndSize"), EndSize);
    stripes(o, *this);
    return true;
}

// The angles are cast to double so the JSON holds them as plain numbers.
bool TEllipse::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Outline"), points(Outline));
    o.insert(QStringLiteral("Center"), point(Center));
    o.insert(QStringLiteral("StartAngle"), double(StartAngle));
    o.insert(QStringLiteral("StopAngle"), double(StopAngle));
    shapeFields(o, *this);
    o.insert(QStringLiteral("ArcStyle"), ArcStyle);
    stripes(o, *this);
    hatch(o, *this);
    return true;
}

bool TRectangle::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Corners"), points(Corners));
    o.insert(QStringLiteral("RoundGrip"), point(RoundGrip));
    shapeFields(o, *this);
    o.insert(QStringLiteral("CornerStyle"), CornerStyle);
    stripes(o, *this);
    hatch(o, *this);
    return true;
}

// Polygons dump only the shared shape, stripe and hatch fields after their points.
bool TPolygon::DumpTypeFields(QJsonObject& o) const {
    o.insert(QStringLiteral("Points"), points(Points));
    shapeFields(o, *this);
    stripes(o, *this);
    hatch(o, *this);
    return true;
}
