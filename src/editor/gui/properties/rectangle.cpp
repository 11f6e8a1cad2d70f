// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/propertyfields.h"
#include "elements/rectangle.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <cmath>

namespace {
// There is no type check: e must really be a TRectangle, or the cast is undefined.
TRectangle& rectOf(TElement& e) {
    return static_cast<TRectangle&>(e);
}
const TRectangle& rectOf(const TElement& e) {
    return static_cast<const TRectangle&>(e);
}
} // namespace

// The centre X and Y fields share one margin-less horizontal row under a single label. The corner
// field only accepts 0..100, the range of the rounding percent.
TRectangleCategory::TRectangleCategory(TPropertyHost& host)
    : TPropertyCategory("RectangleCategory", TPropCategory::Rectangle, 8440, host) {
    RectWidthField = new TNumberField("RectWidthField");
    RectHeightField = new TNumberField("RectHeightField");
    RectCentreXField = new TNumberField("RectCentreXField");
    RectCentreYField = new TNumberField("RectCentreYField");
    RectCornerField = new TNumberField("RectCornerField");
    RectCornerField->SetLimits(0, 100);
    auto* centre = new QWidget;
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(RectCentreXField);
    row->addWidget(RectCentreYField);
    Row(8441, RectWidthField);
    Row(8442, RectHeightField);
    Row(8443, centre);
    Row(8444, RectCornerField);
    RectRoundedButton = Named(new QToolButton, "RectRoundedButton");
    RectChamferedButton = Named(new QToolButton, "RectChamferedButton");
    auto* corners = new QWidget;
    auto* crow = new QHBoxLayout(corners);
    crow->setContentsMargins(0, 0, 0, 0);
    // The group is not exclusive, so both buttons can show unchecked, for example for mixed corner
    // styles. idClicked still reports which button was pressed. Ids 0 and 1 are handed to
    // CornerStyleIcon and are later stored as the corner style, so the button order must match the
    // style values.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    int id = 0;
    for (QToolButton* b : {RectRoundedButton, RectChamferedButton}) {
        b->setCheckable(true);
        b->setIcon(CornerStyleIcon(id));
        b->setIconSize(QSize(32, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        crow->addWidget(b);
        group->addButton(b, id++);
    }
    crow->addStretch(1);
    Row(0, corners);

    // Width and height share one handler; the flag picks which side is read and written. The
    // entered value is turned into world units with the host's scale. An element counts as changed
    // only when its side differs by more than 0.001 world units, so re-entering a rounded display
    // does not touch it. For example, width 100.0004 with 100 entered is left alone.
    auto size = [this](TNumberField* f, bool width) {
        connect(f, &TNumberField::Entered, this, [this, width](double shown) {
            const double w = WorldLength(shown, m_host.Scale());
            ApplyChange(
                [width, w](const TElement& e) {
                    return std::fabs((width ? rectOf(e).Width() : rectOf(e).Height()) - w) > 0.001;
                },
                [width, w](TElement& e) {
                    if (width)
                        rectOf(e).SetWidth(w);
                    else
                        rectOf(e).SetHeight(w);
                },
                true);
        });
    };
    size(RectWidthField, true);
    size(RectHeightField, false);
    ConnectCentre(RectCentreXField, true);
    ConnectCentre(RectCentreYField, false);
    // The corner percent is compared with a tolerance of 0.005, so re-entering the value shown
    // leaves elements as they are.
    connect(RectCornerField, &TNumberField::Entered, this, [this](double percent) {
        ApplyChange(
            [percent](const TElement& e) {
                return std::fabs(rectOf(e).RoundingPercent() - percent) > 0.005;
            },
            [percent](TElement& e) { rectOf(e).SetRoundingPercent(percent); }, true);
    });
    // The id of the clicked button is written as the corner style of every edited rectangle. Fill
    // runs afterwards because a click on a non-exclusive group can uncheck the clicked button and
    // leaves the other one as it was. Fill sets both buttons again from the stored styles.
    connect(group, &QButtonGroup::idClicked, this, [this](int kind) {
        Apply(
            qint32(kind), [](const TElement& e) { return rectOf(e).CornerStyle; },
            [](TElement& e, qint32 v) { rectOf(e).CornerStyle = v; });
        Fill(m_host.Edit().Edited());
    });
}

void TRectangleCategory::Translate() {
    RectRoundedButton->setText(GetMessage(8445));
    RectChamferedButton->setText(GetMessage(8446));
    TPropertyCategory::Translate();
}

void TRectangleCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    // Only the count returned for the width field goes to SetCount; the counts from the other
    // ShowLength calls are not used.
    const int count = ShowLength(
        RectWidthField, edited, [](const TElement& e) { return rectOf(e).Width(); }, 0.01);
    ShowLength(
        RectHeightField, edited, [](const TElement& e) { return rectOf(e).Height(); }, 0.01);
    ShowLength(
        RectCentreXField, edited, [](const TElement& e) { return double(ShapeCenter(e).X); }, 0);
    ShowLength(
        RectCentreYField, edited, [](const TElement& e) { return double(ShapeCenter(e).Y); }, 0);
    const auto round =
        Gather<double>(edited, t, [](const TElement& e) { return rectOf(e).RoundingPercent(); });
    RectCornerField->ShowValue(round.Value, round.Mixed);
    const auto corner =
        Gather<qint32>(edited, t, [](const TElement& e) { return rectOf(e).CornerStyle; });
    // When the styles are mixed, both buttons show unchecked; otherwise exactly the button
    // matching the shared style is checked.
    RectRoundedButton->setChecked(!corner.Mixed && corner.Value == TRectangle::csRounded);
    RectChamferedButton->setChecked(!corner.Mixed && corner.Value == TRectangle::csChamfered);
    SetCount(count);
}
