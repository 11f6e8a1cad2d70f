// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "elements/polyline.h"
#include "platform/gui/named.h"

#include <QComboBox>

namespace {
// Shows and edits how lines end. There are two combos of line-end pictures, one for the start and
// one for the finish, and a combo of six arrow sizes. When a combo is activated, its row index is
// written straight into StartEnd, FinishEnd or EndSize through Apply. For example, choosing the
// third picture stores 2. Fill gathers the three fields over the edited elements, widened to int,
// and selects the matching rows, marking any that differ across the selection as mixed.
TLineBase& line(TElement& e) {
    return static_cast<TLineBase&>(e);
}
const TLineBase& line(const TElement& e) {
    return static_cast<const TLineBase&>(e);
}
} // namespace

TLineEndsCategory::TLineEndsCategory(TPropertyHost& host)
    : TPropertyCategory("LineEndsCategory", TPropCategory::LineEnds, 8412, host) {
    StartStyleCombo = Named(new QComboBox, "StartStyleCombo");
    EndStyleCombo = Named(new QComboBox, "EndStyleCombo");
    for (QComboBox* c : {StartStyleCombo, EndStyleCombo}) {
        c->setIconSize(kStylePictureSize);
        for (int i = 0; i < kLineEndStyleCount; ++i)
            c->addItem(LineEndIcon(i, c == StartStyleCombo), QString());
    }
    ArrowSizeCombo = Named(new QComboBox, "ArrowSizeCombo");
    for (const char* size : {"XS", "S", "M", "L", "XL", "XXL"})
        ArrowSizeCombo->addItem(QString::fromLatin1(size));
    Row(8413, StartStyleCombo);
    Row(8414, EndStyleCombo);
    Row(8415, ArrowSizeCombo);
    // Only lines and Bezier curves reach these setters (the category's types).
    connect(StartStyleCombo, &QComboBox::activated, this, [this](int i) {
        Apply(
            quint8(i), [](const TElement& e) { return line(e).StartEnd; },
            [](TElement& e, quint8 v) { line(e).StartEnd = v; }, true);
    });
    connect(EndStyleCombo, &QComboBox::activated, this, [this](int i) {
        Apply(
            quint8(i), [](const TElement& e) { return line(e).FinishEnd; },
            [](TElement& e, quint8 v) { line(e).FinishEnd = v; }, true);
    });
    connect(ArrowSizeCombo, &QComboBox::activated, this, [this](int i) {
        Apply(
            qint32(i), [](const TElement& e) { return line(e).EndSize; },
            [](TElement& e, qint32 v) { line(e).EndSize = v; }, true);
    });
}

void TLineEndsCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    // The quint8 fields are widened to int so their values line up with the combo row indexes
    // ShowEntry expects.
    const auto start =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).StartEnd); });
    const auto finish =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).FinishEnd); });
    const auto size =
        Gather<int>(edited, t, [](const TElement& e) { return int(line(e).EndSize); });
    ShowEntry(StartStyleCombo, start.Value, start.Mixed);
    ShowEntry(EndStyleCombo, finish.Value, finish.Mixed);
    ShowEntry(ArrowSizeCombo, size.Value, size.Mixed);
    // The count comes from the start gather; all three gathers take the same elements and type
    // mask.
    SetCount(start.Count);
}
