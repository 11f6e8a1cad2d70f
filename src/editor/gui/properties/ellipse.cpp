// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/Kreis.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <cmath>

TEllipseCategory::TEllipseCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Kreis", TPropCategory::Ellipse, 8429, host) {
    E_KreisDMX = new TNumberField("E_KreisDMX");
    E_KreisDMY = new TNumberField("E_KreisDMY");
    E_KreisX = new TNumberField("E_KreisX");
    E_KreisY = new TNumberField("E_KreisY");
    E_KreisW1 = new TNumberField("E_KreisW1");
    E_KreisW2 = new TNumberField("E_KreisW2");
    for (TNumberField* f : {E_KreisW1, E_KreisW2})
        f->SetLimits(0, 360);
    Row(8430, E_KreisDMX);
    Row(8431, E_KreisDMY);
    Row(8432, E_KreisX);
    Row(8433, E_KreisY);
    Row(8434, E_KreisW1);
    Row(8435, E_KreisW2);
    SB_KreisOffen = Named(new QToolButton, "SB_KreisOffen");
    SB_KreisLine = Named(new QToolButton, "SB_KreisLine");
    SB_KreisPie = Named(new QToolButton, "SB_KreisPie");
    auto* kinds = new QWidget;
    // Two to a row: three long captions side by side would widen the panel past its dock.
    auto* row = new QGridLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    int id = 0;
    for (QToolButton* b : {SB_KreisOffen, SB_KreisLine, SB_KreisPie}) {
        b->setCheckable(true);
        b->setAutoExclusive(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(b, id / 2, id % 2);
        group->addButton(b, id++);
    }
    group->setExclusive(false); // none checked while the arcs differ
    Row(0, kinds);

    auto diameter = [this](TNumberField* f, bool x) {
        connect(f, &TNumberField::Entered, this, [this, x](double shown) {
            const double d = WorldLength(shown, m_host.Scale());
            ApplyChange(
                [x, d](const TElement& e) { return std::fabs(EllipseDiameter(e, x) - d) > 0.001; },
                [x, d](TElement& e) { SetEllipseDiameter(e, x, d); }, true);
        });
    };
    diameter(E_KreisDMX, true);
    diameter(E_KreisDMY, false);
    ConnectCentre(E_KreisX, true);
    ConnectCentre(E_KreisY, false);
    auto angle = [this](TNumberField* f, bool start) {
        connect(f, &TNumberField::Entered, this, [this, start](double deg) {
            ApplyChange(
                [start, deg](const TElement& e) {
                    return std::fabs(EllipseAngle(e, start) - deg) > 0.001;
                },
                [start, deg](TElement& e) { SetEllipseAngle(e, start, deg); }, true);
        });
    };
    angle(E_KreisW1, true);
    angle(E_KreisW2, false);
    connect(group, &QButtonGroup::idClicked, this, [this](int kind) {
        Apply(
            qint32(kind), [](const TElement& e) { return static_cast<const TKreis&>(e).ArcStyle; },
            [](TElement& e, qint32 v) { static_cast<TKreis&>(e).ArcStyle = v; });
        Fill(m_host.Edit().Edited());
    });
}

void TEllipseCategory::Translate() {
    SB_KreisOffen->setText(GetMessage(8436));
    SB_KreisLine->setText(GetMessage(8437));
    SB_KreisPie->setText(GetMessage(8438));
    TPropertyCategory::Translate();
}

void TEllipseCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const int count = ShowLength(
        E_KreisDMX, edited, [](const TElement& e) { return EllipseDiameter(e, true); }, 0.01);
    ShowLength(
        E_KreisDMY, edited, [](const TElement& e) { return EllipseDiameter(e, false); }, 0.01);
    ShowLength(
        E_KreisX, edited, [](const TElement& e) { return double(ShapeCenter(e).X); }, 0);
    ShowLength(
        E_KreisY, edited, [](const TElement& e) { return double(ShapeCenter(e).Y); }, 0);
    const auto w1 =
        Gather<double>(edited, t, [](const TElement& e) { return EllipseAngle(e, true); });
    const auto w2 =
        Gather<double>(edited, t, [](const TElement& e) { return EllipseAngle(e, false); });
    E_KreisW1->ShowValue(w1.Value, w1.Mixed);
    E_KreisW2->ShowValue(w2.Value, w2.Mixed);
    const auto arc = Gather<qint32>(
        edited, t, [](const TElement& e) { return static_cast<const TKreis&>(e).ArcStyle; });
    int id = 0;
    for (QToolButton* b : {SB_KreisOffen, SB_KreisLine, SB_KreisPie})
        b->setChecked(!arc.Mixed && arc.Value == id++);
    SetCount(count);
}
