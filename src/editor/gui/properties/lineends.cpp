// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "elements/Polyline.h"
#include "platform/gui/named.h"

#include <QComboBox>

namespace {
TLineBase& line(TElement& e) {
    return static_cast<TLineBase&>(e);
}
const TLineBase& line(const TElement& e) {
    return static_cast<const TLineBase&>(e);
}
} // namespace

TLineEndsCategory::TLineEndsCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Linienenden", TPropCategory::LineEnds, 8412, host) {
    CB_StartStyle = Named(new QComboBox, "CB_StartStyle");
    CB_EndStyle = Named(new QComboBox, "CB_EndStyle");
    for (QComboBox* c : {CB_StartStyle, CB_EndStyle}) {
        c->setIconSize(kStylePictureSize);
        for (int i = 0; i < kLineEndStyleCount; ++i)
            c->addItem(LineEndIcon(i, c == CB_StartStyle), QString());
    }
    CB_PfeilGroesse = Named(new QComboBox, "CB_PfeilGroesse");
    for (const char* size : {"XS", "S", "M", "L", "XL", "XXL"})
        CB_PfeilGroesse->addItem(QString::fromLatin1(size));
    Row(8413, CB_StartStyle);
    Row(8414, CB_EndStyle);
    Row(8415, CB_PfeilGroesse);
    // Only lines and Bezier curves reach these setters (the category's types).
    connect(CB_StartStyle, &QComboBox::activated, this, [this](int i) {
        Apply(
            quint8(i), [](const TElement& e) { return line(e).StartEnd; },
            [](TElement& e, quint8 v) { line(e).StartEnd = v; }, true);
    });
    connect(CB_EndStyle, &QComboBox::activated, this, [this](int i) {
        Apply(
            quint8(i), [](const TElement& e) { return line(e).FinishEnd; },
            [](TElement& e, quint8 v) { line(e).FinishEnd = v; }, true);
    });
    connect(CB_PfeilGroesse, &QComboBox::activated, this, [this](int i) {
        Apply(
            qint32(i), [](const TElement& e) { return line(e).EndSize; },
            [](TElement& e, qint32 v) { line(e).EndSize = v; }, true);
    });
}

void TLineEndsCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto start =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).StartEnd); });
    const auto finish =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).FinishEnd); });
    const auto size =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).EndSize); });
    ShowEntry(CB_StartStyle, start.Value, start.Mixed);
    ShowEntry(CB_EndStyle, finish.Value, finish.Mixed);
    ShowEntry(CB_PfeilGroesse, size.Value, size.Mixed);
    SetCount(start.Count);
}
