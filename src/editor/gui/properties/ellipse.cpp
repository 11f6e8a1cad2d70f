// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/ellipse.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <cmath>

// Length fields for the two diameters and the centre, angle fields and three checkable buttons for
// the arc style, each applying its own value.
TEllipseCategory::TEllipseCategory(TPropertyHost& host)
    : TPropertyCategory("EllipseCategory", TPropCategory::Ellipse, 8429, host) {
    EllipseDiameterXField = new TNumberField("EllipseDiameterXField");
    EllipseDiameterYField = new TNumberField("EllipseDiameterYField");
    EllipseCentreXField = new TNumberField("EllipseCentreXField");
    EllipseCentreYField = new TNumberField("EllipseCentreYField");
    EllipseStartAngleField = new TNumberField("EllipseStartAngleField");
    EllipseEndAngleField = new TNumberField("EllipseEndAngleField");
    // Finish clamps typed angles into 0..360; the other fields keep the default limits 0..1e9.
    for (TNumberField* f : {EllipseStartAngleField, EllipseEndAngleField})
        f->SetLimits(0, 360);
    Row(8430, EllipseDiameterXField);
    Row(8431, EllipseDiameterYField);
    Row(8432, EllipseCentreXField);
    Row(8433, EllipseCentreYField);
    Row(8434, EllipseStartAngleField);
    Row(8435, EllipseEndAngleField);
    OpenArcButton = Named(new QToolButton, "OpenArcButton");
    ChordButton = Named(new QToolButton, "ChordButton");
    PieButton = Named(new QToolButton, "PieButton");
    auto* kinds = new QWidget;
    // Two to a row: three long captions side by side would widen the panel past its dock.
    auto* row = new QGridLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    int id = 0;
    for (QToolButton* b : {OpenArcButton, ChordButton, PieButton}) {
        // Checkable but not auto-exclusive, so Fill can leave all three unchecked.
        b->setCheckable(true);
        b->setAutoExclusive(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Ids 0, 1 and 2 go to cells (0,0), (0,1) and (1,0); each id is also the ArcStyle value it
        // stores.
        row->addWidget(b, id / 2, id % 2);
        group->addButton(b, id++);
    }
    group->setExclusive(false); // none checked while the arcs differ
    Row(0, kinds);

    auto diameter = [this](TNumberField* f, bool x) {
        connect(f, &TNumberField::Entered, this, [this, x](double shown) {
            // The field shows a length in the sheet's scale; WorldLength turns it back into
            // element units before the comparison.
            const double d = WorldLength(shown, m_host.Scale());
            // An element whose diameter is within 0.001 of the new one is not changed.
            ApplyChange(
                [x, d](const TElement& e) { return std::fabs(EllipseDiameter(e, x) - d) > 0.001; },
                [x, d](TElement& e) { SetEllipseDiameter(e, x, d); }, true);
        });
    };
    diameter(EllipseDiameterXField, true);
    diameter(EllipseDiameterYField, false);
    ConnectCentre(EllipseCentreXField, true);
    ConnectCentre(EllipseCentreYField, false);
    auto angle = [this](TNumberField* f, bool start) {
        connect(f, &TNumberField::Entered, this, [this, start](double deg) {
            // Degrees are used as typed, with no scale, and the same 0.001 tolerance applies.
            ApplyChange(
                [start, deg](const TElement& e) {
                    return std::fabs(EllipseAngle(e, start) - deg) > 0.001;
                },
                [start, deg](TElement& e) { SetEllipseAngle(e, start, deg); }, true);
        });
    };
    angle(EllipseStartAngleField, true);
    angle(EllipseEndAngleField, false);
    connect(group, &QButtonGroup::idClicked, this, [this](int kind) {
        // The clicked button's id is stored as the ArcStyle.
        Apply(
            qint32(kind), [](const TElement& e) { return static_cast<const TEllipse&>(e).ArcStyle; },
            [](TElement& e, qint32 v) { static_cast<TEllipse&>(e).ArcStyle = v; });
        // In a non-exclusive group a click toggles only that button, so the refill checks just the
        // one matching the new style and clears the rest.
        Fill(m_host.Edit().Edited());
    });
}

// The buttons are placed with caption 0, so their text is set here.
void TEllipseCategory::Translate() {
    OpenArcButton->setText(GetMessage(8436));
    ChordButton->setText(GetMessage(8437));
    PieButton->setText(GetMessage(8438));
    TPropertyCategory::Translate();
}

void TEllipseCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    // The count comes from the first ShowLength call.
    const int count = ShowLength(
        EllipseDiameterXField, edited, [](const TElement& e) { return EllipseDiameter(e, true); }, 0.01);
    ShowLength(
        EllipseDiameterYField, edited, [](const TElement& e) { return EllipseDiameter(e, false); }, 0.01);
    ShowLength(
        EllipseCentreXField, edited, [](const TElement& e) { return double(ShapeCenter(e).X); }, 0);
    ShowLength(
        EllipseCentreYField, edited, [](const TElement& e) { return double(ShapeCenter(e).Y); }, 0);
    const auto w1 =
        Gather<double>(edited, t, [](const TElement& e) { return EllipseAngle(e, true); });
    const auto w2 =
        Gather<double>(edited, t, [](const TElement& e) { return EllipseAngle(e, false); });
    // Angles are shown as stored, without scaling.
    EllipseStartAngleField->ShowValue(w1.Value, w1.Mixed);
    EllipseEndAngleField->ShowValue(w2.Value, w2.Mixed);
    const auto arc = Gather<qint32>(
        edited, t, [](const TElement& e) { return static_cast<const TEllipse&>(e).ArcStyle; });
    int id = 0;
    for (QToolButton* b : {OpenArcButton, ChordButton, PieButton})
        b->setChecked(!arc.Mixed && arc.Value == id++);
    SetCount(count);
}
