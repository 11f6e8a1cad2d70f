// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/selection.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The list's order: "Oben-Links", "Oben-Rechts", "Unten-Links", "Unten-Rechts", "Mittelpunkt".
constexpr int kReferenceMessages[] = {2700, 2702, 2701, 2703, 2810};
} // namespace

TPositionCategory::TPositionCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Position", TPropCategory::Position, 8425, host) {
    E_PosX = new TNumberField("E_PosX");
    E_PosY = new TNumberField("E_PosY");
    CB_Pos_Referenz = Named(new QComboBox, "CB_Pos_Referenz");
    for (int i = 0; i < 5; ++i)
        CB_Pos_Referenz->addItem(QString());
    CB_Pos_Referenz->setCurrentIndex(0);
    CB_Pos_AlsGruppe = Named(new QCheckBox, "CB_Pos_AlsGruppe");
    B_Pos_Ausrichten = Named(new QPushButton, "B_Pos_Ausrichten");
    auto* x = new QLabel(QStringLiteral("X:"));
    auto* y = new QLabel(QStringLiteral("Y:"));
    Grid()->addWidget(x, 0, 0);
    Grid()->addWidget(E_PosX, 0, 1);
    Grid()->addWidget(y, 1, 0);
    Grid()->addWidget(E_PosY, 1, 1);
    Row(8426, CB_Pos_Referenz);
    Row(0, CB_Pos_AlsGruppe);
    Row(0, B_Pos_Ausrichten);
    connect(E_PosX, &TNumberField::Entered, this, [this](double v) { Entered(true, v); });
    connect(E_PosY, &TNumberField::Entered, this, [this](double v) { Entered(false, v); });
    // The reference and the group switch only change what is shown.
    connect(CB_Pos_Referenz, &QComboBox::activated, this, [this] { Fill(m_host.Edit().Edited()); });
    connect(CB_Pos_AlsGruppe, &QCheckBox::toggled, this, [this] { Fill(m_host.Edit().Edited()); });
    connect(B_Pos_Ausrichten, &QPushButton::clicked, this, [this] {
        Q_EMIT AlignRequested(B_Pos_Ausrichten->mapToGlobal(B_Pos_Ausrichten->rect().bottomLeft()));
    });
}

void TPositionCategory::Translate() {
    for (int i = 0; i < 5; ++i)
        CB_Pos_Referenz->setItemText(i, GetMessage(kReferenceMessages[i]));
    CB_Pos_AlsGruppe->setText(GetMessage(8427));
    B_Pos_Ausrichten->setText(GetMessage(4016));
    TPropertyCategory::Translate();
}

TPosReference TPositionCategory::Reference() const {
    const int i = std::clamp(CB_Pos_Referenz->currentIndex(), 0, 4);
    return TPosReference(i);
}

void TPositionCategory::Fill(const std::vector<TElement*>& edited) {
    SetCount(int(edited.size()));
    if (edited.empty()) return;
    const double scale = m_host.Scale();
    const TRRect box = CB_Pos_AlsGruppe->isChecked() ? SelectionBounds(edited, true)
                                                     : GeometricBounds(*edited.front());
    const TRPoint ref = ReferencePoint(box, Reference());
    for (TNumberField* f : {E_PosX, E_PosY})
        f->SetLimits(0, scale * 1200);
    E_PosX->ShowValue(ShownLength(ref.X, scale));
    E_PosY->ShowValue(ShownLength(ref.Y, scale));
}

void TPositionCategory::Entered(bool horizontal, double shown) {
    if (m_host.Filling()) return;
    const double world = WorldLength(shown, m_host.Scale());
    if (m_host.Edit().MoveTo(horizontal, world, Reference(), CB_Pos_AlsGruppe->isChecked()))
        m_host.Changed(true);
    else
        Fill(m_host.Edit().Edited());
}
