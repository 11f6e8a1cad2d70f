// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/propertyfields.h"
#include "elements/Rechteck.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <cmath>

namespace {
TRechteck& rectOf(TElement& e) {
    return static_cast<TRechteck&>(e);
}
const TRechteck& rectOf(const TElement& e) {
    return static_cast<const TRechteck&>(e);
}
} // namespace

TRectangleCategory::TRectangleCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Rechteck", TPropCategory::Rectangle, 8440, host) {
    E_RectWidth = new TNumberField("E_RectWidth");
    E_RectHeight = new TNumberField("E_RectHeight");
    E_RectX = new TNumberField("E_RectX");
    E_RectY = new TNumberField("E_RectY");
    E_RectRundung = new TNumberField("E_RectRundung");
    E_RectRundung->SetLimits(0, 100);
    auto* centre = new QWidget;
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(E_RectX);
    row->addWidget(E_RectY);
    Row(8441, E_RectWidth);
    Row(8442, E_RectHeight);
    Row(8443, centre);
    Row(8444, E_RectRundung);
    SB_RectRund = Named(new QToolButton, "SB_RectRund");
    SB_RectFase = Named(new QToolButton, "SB_RectFase");
    auto* corners = new QWidget;
    auto* crow = new QHBoxLayout(corners);
    crow->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    int id = 0;
    for (QToolButton* b : {SB_RectRund, SB_RectFase}) {
        b->setCheckable(true);
        b->setIcon(CornerStyleIcon(id));
        b->setIconSize(QSize(32, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        crow->addWidget(b);
        group->addButton(b, id++);
    }
    crow->addStretch(1);
    Row(0, corners);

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
    size(E_RectWidth, true);
    size(E_RectHeight, false);
    ConnectCentre(E_RectX, true);
    ConnectCentre(E_RectY, false);
    connect(E_RectRundung, &TNumberField::Entered, this, [this](double percent) {
        ApplyChange(
            [percent](const TElement& e) {
                return std::fabs(rectOf(e).RoundingPercent() - percent) > 0.005;
            },
            [percent](TElement& e) { rectOf(e).SetRoundingPercent(percent); }, true);
    });
    connect(group, &QButtonGroup::idClicked, this, [this](int kind) {
        Apply(
            qint32(kind), [](const TElement& e) { return rectOf(e).CornerStyle; },
            [](TElement& e, qint32 v) { rectOf(e).CornerStyle = v; });
        Fill(m_host.Edit().Edited());
    });
}

void TRectangleCategory::Translate() {
    SB_RectRund->setText(GetMessage(8445));
    SB_RectFase->setText(GetMessage(8446));
    TPropertyCategory::Translate();
}

void TRectangleCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const int count = ShowLength(
        E_RectWidth, edited, [](const TElement& e) { return rectOf(e).Width(); }, 0.01);
    ShowLength(
        E_RectHeight, edited, [](const TElement& e) { return rectOf(e).Height(); }, 0.01);
    ShowLength(
        E_RectX, edited, [](const TElement& e) { return double(ShapeCenter(e).X); }, 0);
    ShowLength(
        E_RectY, edited, [](const TElement& e) { return double(ShapeCenter(e).Y); }, 0);
    const auto round =
        Gather<double>(edited, t, [](const TElement& e) { return rectOf(e).RoundingPercent(); });
    E_RectRundung->ShowValue(round.Value, round.Mixed);
    const auto corner =
        Gather<qint32>(edited, t, [](const TElement& e) { return rectOf(e).CornerStyle; });
    SB_RectRund->setChecked(!corner.Mixed && corner.Value == TRechteck::csRounded);
    SB_RectFase->setChecked(!corner.Mixed && corner.Value == TRechteck::csChamfered);
    SetCount(count);
}
