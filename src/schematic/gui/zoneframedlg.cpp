// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/zoneframedlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "schematic/zoneframe.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {
TZoneLabels sideOf(const QComboBox* box) {
    // An index of -1 (nothing chosen) becomes 0, the first item; indices 0 to 2 follow the item
    // order, which matches the enum values as setCurrentIndex(int(r.Start)) relies on.
    return TZoneLabels(std::clamp(box->currentIndex(), 0, 2));
}
} // namespace

TZoneFrameDlg::TZoneFrameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZoneFrameDlg"));
    FrameGroup = Named(new QGroupBox, "FrameGroup");
    auto* sides = new QGridLayout(FrameGroup);
    // Reference members bind each row to the dialog's own pointer fields, so the loop below fills
    // those fields directly.
    struct {
        QLabel*& Label;
        const char* LabelName;
        QComboBox*& Box;
        const char* BoxName;
        TZoneLabels Start;
    } rows[] = {
        {TopLabel, "TopLabel", TopCombo, "TopCombo", TZoneLabels::Numbers},
        {BottomLabel, "BottomLabel", BottomCombo, "BottomCombo", TZoneLabels::None},
        {LeftLabel, "LeftLabel", LeftCombo, "LeftCombo", TZoneLabels::Letters},
        {RightLabel, "RightLabel", RightCombo, "RightCombo", TZoneLabels::None},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.Label = Named(new QLabel, r.LabelName);
        r.Box = Named(new QComboBox, r.BoxName);
        r.Box->addItems({QStringLiteral("---"), QStringLiteral("NUM (1,2,3,...)"),
                         QStringLiteral("CHAR (A,B,C,...)")});
        r.Box->setCurrentIndex(int(r.Start));
        r.Label->setBuddy(r.Box);
        sides->addWidget(r.Label, row, 0);
        sides->addWidget(r.Box, row, 1);
        ++row;
    }
    // Only the combo column stretches, so labels keep their natural width.
    sides->setColumnStretch(1, 1);

    FontGroup = Named(new QGroupBox, "FontGroup");
    FontCombo = Named(new QComboBox, "FontCombo");
    // The placeholder shows while no family is selected, the same case in which Settings falls
    // back to this name.
    FontCombo->setPlaceholderText(QStringLiteral("ARIAL"));
    FontCombo->setMinimumContentsLength(20);
    FontSizeSpin = Named(new QSpinBox, "FontSizeSpin");
    // Sizes are in tenths of a millimetre, as the unit label says; the default 40 is 4 mm.
    FontSizeSpin->setRange(kMinTextHeight, kMaxTextHeight);
    FontSizeSpin->setValue(40);
    FontSizeLabel = Named(new QLabel(QStringLiteral("[1/10 mm]")), "FontSizeLabel");
    auto* font = new QVBoxLayout(FontGroup);
    font->addWidget(FontCombo);
    auto* size = new QHBoxLayout;
    size->addWidget(FontSizeSpin);
    size->addWidget(FontSizeLabel, 1);
    font->addLayout(size);

    CreateButton = Named(new QPushButton, "CreateButton");
    CreateButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(CreateButton, &QPushButton::clicked, this, &TZoneFrameDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TZoneFrameDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FrameGroup);
    layout->addWidget(FontGroup);
    layout->addLayout(buttons);
    Translate();
}

void TZoneFrameDlg::Translate() {
    setWindowTitle(GetMessage(7370));
    FrameGroup->setTitle(GetMessage(7371));
    TopLabel->setText(GetMessage(7372));
    BottomLabel->setText(GetMessage(7373));
    LeftLabel->setText(GetMessage(7374));
    RightLabel->setText(GetMessage(7375));
    FontGroup->setTitle(GetMessage(7376));
    CreateButton->setText(GetMessage(7377));
    CancelButton->setText(GetMessage(7378));
}

void TZoneFrameDlg::Prepare() {
    // Families are gathered only on the first call; later calls keep the list and the current
    // choice.
    if (m_familiesLoaded) return;
    m_familiesLoaded = true;
    // Saved before clear(), which drops the selection.
    const QString chosen = FontCombo->currentText();
    QStringList families;
    // Outline fonts only: the labels are drawn from glyph outlines at any size.
    for (const QString& f : QFontDatabase::families())
        if (!f.isEmpty() && !f.startsWith(u'@') && QFontDatabase::isScalable(f)) families << f;
    FontCombo->clear();
    FontCombo->addItems(families);
    // findText returns -1 when the saved family is no longer listed, so the combo then shows the
    // placeholder rather than some other font.
    FontCombo->setCurrentIndex(chosen.isEmpty() ? -1 : FontCombo->findText(chosen));
}

TZoneFrameSettings TZoneFrameDlg::Settings() const {
    TZoneFrameSettings s;
    s.Top = sideOf(TopCombo);
    s.Bottom = sideOf(BottomCombo);
    s.Left = sideOf(LeftCombo);
    s.Right = sideOf(RightCombo);
    // With no selection the text is treated as empty, so it falls back to "ARIAL" below.
    const QString font = FontCombo->currentIndex() < 0 ? QString() : FontCombo->currentText();
    // Only a blank name is replaced; any other name is kept as is, untrimmed.
    s.FontName = font.trimmed().isEmpty() ? QStringLiteral("ARIAL") : font;
    // The spin box already holds the value inside its height range.
    s.TextHeight = FontSizeSpin->value();
    return s;
}
