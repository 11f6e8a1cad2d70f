// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/specialshapedlg.h"

#include "editor/specialshapes.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Makes a named spin box limited to lower..upper; QSpinBox clamps any value set outside that
// range, so a stored setting beyond the limits shows as the nearest limit.
QSpinBox* Spin(const char* name, int lower, int upper, const QString& suffix = {}) {
    auto* s = Named(new QSpinBox, name);
    s->setRange(lower, upper);
    s->setSuffix(suffix);
    return s;
}

} // namespace

TSpecialShapeDlg::TSpecialShapeDlg(TSpecialShapeSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("VieleckDlg"));
    ShapeTabs = Named(new QTabWidget, "ShapeTabs");
    // Each page becomes a tab with empty text; Translate names the tabs by index 0 to 3, so the
    // pages must be added in this order: polygon, star, grid, wave.
    auto page = [this](const char* name) {
        auto* w = Named(new QWidget, name);
        ShapeTabs->addTab(w, QString());
        return w;
    };
    // Records each caption label with its message ID, so Translate can set and later reset all
    // their texts in one loop.
    auto label = [this](const char* name, int message) {
        auto* l = Named(new QLabel, name);
        m_labels.emplace_back(l, message);
        return l;
    };
    const QString degrees = QStringLiteral(" \u00B0");
    // The upper limits the figures still draw sensibly at.
    PolygonPage = page("PolygonPage");
    CornersSpin = Spin("CornersSpin", 3, 360);
    PolygonAngleSpin = Spin("PolygonAngleSpin", 0, 360, degrees);
    PolygonAsLineRadio = Named(new QRadioButton, "PolygonAsLineRadio");
    PolygonAsPolygonRadio = Named(new QRadioButton, "PolygonAsPolygonRadio");
    // The form layout is parented to the page, so both radio buttons share a parent; being
    // auto-exclusive, checking one unchecks the other, while the star pair on its own page stays
    // independent.
    auto* f = new QFormLayout(PolygonPage);
    f->addRow(label("CornersLabel", 7503), CornersSpin);
    f->addRow(label("PolygonAngleLabel", 7504), PolygonAngleSpin);
    f->addRow(PolygonAsLineRadio);
    f->addRow(PolygonAsPolygonRadio);

    StarPage = page("StarPage");
    StarPointsSpin = Spin("StarPointsSpin", 3, 180);
    StarAngleSpin = Spin("StarAngleSpin", 0, 360, degrees);
    StarDepthSpin = Spin("StarDepthSpin", 0, 100, QStringLiteral(" %"));
    StarAsLineRadio = Named(new QRadioButton, "StarAsLineRadio");
    StarAsPolygonRadio = Named(new QRadioButton, "StarAsPolygonRadio");
    f = new QFormLayout(StarPage);
    f->addRow(label("StarPointsLabel", 7508), StarPointsSpin);
    f->addRow(label("StarAngleLabel", 7510), StarAngleSpin);
    f->addRow(label("StarDepthLabel", 7509), StarDepthSpin);
    f->addRow(StarAsLineRadio);
    f->addRow(StarAsPolygonRadio);

    GridPage = page("GridPage");
    GridColumnsSpin = Spin("GridColumnsSpin", 1, 50);
    GridRowsSpin = Spin("GridRowsSpin", 1, 50);
    GridFrameCheck = Named(new QCheckBox, "GridFrameCheck");
    GridLabelsCheck = Named(new QCheckBox, "GridLabelsCheck");
    GridLabelHeightSpin = Spin("GridLabelHeightSpin", 5, 100);
    GridLabelHeightLabel = label("GridLabelHeightLabel", 7518);
    GridLabelHeightUnitLabel = label("GridLabelHeightUnitLabel", 7519);
    f = new QFormLayout(GridPage);
    f->addRow(label("GridColumnsLabel", 7514), GridColumnsSpin);
    f->addRow(label("GridRowsLabel", 7515), GridRowsSpin);
    f->addRow(GridFrameCheck);
    f->addRow(GridLabelsCheck);
    // The height spin box and its unit label share one row under a single caption, and the unit
    // label takes the spare width.
    auto* height = new QHBoxLayout;
    height->addWidget(GridLabelHeightSpin);
    height->addWidget(GridLabelHeightUnitLabel, 1);
    f->addRow(GridLabelHeightLabel, height);
    // Toggling the text check enables or disables the whole height row as the user clicks.
    connect(GridLabelsCheck, &QCheckBox::toggled, this, &TSpecialShapeDlg::UpdateTextHeightRow);

    WavePage = page("WavePage");
    WaveCountSpin = Spin("WaveCountSpin", 1, 20);
    WaveTypeCombo = Named(new QComboBox, "WaveTypeCombo");
    // Five empty items; Translate gives item i the text of message 7522 + i, so this count and the
    // consecutive message IDs must agree.
    for (int i = 0; i < 5; ++i)
        WaveTypeCombo->addItem(QString());
    f = new QFormLayout(WavePage);
    f->addRow(label("WaveCountLabel", 7521), WaveCountSpin);
    f->addRow(WaveTypeCombo);

    // The OK caption is fixed and never changed by Translate; as the default button it is
    // triggered by Enter.
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    // Only OK goes through the overridden accept, which writes the settings; Cancel rejects and
    // leaves them as they were.
    connect(OkButton, &QPushButton::clicked, this, &TSpecialShapeDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TSpecialShapeDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShapeTabs);
    layout->addLayout(buttons);
    // Texts are set first; Prepare(0) then fills the controls from the settings and opens the
    // polygon page.
    Translate();
    Prepare(0);
}

void TSpecialShapeDlg::Translate() {
    setWindowTitle(GetMessage(7500));
    CancelButton->setText(GetMessage(7501));
    ShapeTabs->setTabText(0, GetMessage(7502));
    ShapeTabs->setTabText(1, GetMessage(7507));
    ShapeTabs->setTabText(2, GetMessage(7513));
    ShapeTabs->setTabText(3, GetMessage(7520));
    for (auto [l, message] : m_labels)
        l->setText(GetMessage(message));
    PolygonAsLineRadio->setText(GetMessage(7505));
    PolygonAsPolygonRadio->setText(GetMessage(7506));
    StarAsLineRadio->setText(GetMessage(7511));
    StarAsPolygonRadio->setText(GetMessage(7512));
    GridFrameCheck->setText(GetMessage(7516));
    GridLabelsCheck->setText(GetMessage(7517));
    for (int i = 0; i < WaveTypeCombo->count(); ++i)
        WaveTypeCombo->setItemText(i, GetMessage(7522 + i));
}

void TSpecialShapeDlg::Prepare(int page) {
    const TSpecialShapeSettings& s = m_settings;
    CornersSpin->setValue(s.PolygonCorners);
    PolygonAngleSpin->setValue(s.PolygonOffset);
    (s.PolygonAsLine ? PolygonAsLineRadio : PolygonAsPolygonRadio)->setChecked(true);
    StarPointsSpin->setValue(s.StarPoints);
    StarAngleSpin->setValue(s.StarOffset);
    StarDepthSpin->setValue(s.StarDepth);
    (s.StarAsLine ? StarAsLineRadio : StarAsPolygonRadio)->setChecked(true);
    GridColumnsSpin->setValue(s.GridColumns);
    GridRowsSpin->setValue(s.GridRows);
    GridFrameCheck->setChecked(s.GridFrame);
    GridLabelsCheck->setChecked(s.GridTexts);
    // Called explicitly because setChecked emits toggled only when the state changes; if the check
    // already had this value, the height row would keep a stale enabled state.
    UpdateTextHeightRow();
    GridLabelHeightSpin->setValue(s.GridTextHeight);
    WaveCountSpin->setValue(s.Waves);
    // Clamping keeps a stored wave type outside 0..4 from leaving the combo without a selection;
    // e.g. 7 shows as item 4, and a negative value as item 0.
    WaveTypeCombo->setCurrentIndex(std::clamp(s.WaveType, 0, WaveTypeCombo->count() - 1));
    // The page is clamped the same way, so page 9 opens the wave page and -1 the polygon page.
    ShapeTabs->setCurrentIndex(std::clamp(page, 0, ShapeTabs->count() - 1));
}

void TSpecialShapeDlg::UpdateTextHeightRow() {
    // The height only means something for cells with texts.
    const bool on = GridLabelsCheck->isChecked();
    GridLabelHeightSpin->setEnabled(on);
    GridLabelHeightLabel->setEnabled(on);
    GridLabelHeightUnitLabel->setEnabled(on);
}

// Reads every page, not only the visible one, so values edited on other pages before OK are kept
// as well.
void TSpecialShapeDlg::accept() {
    TSpecialShapeSettings& s = m_settings;
    s.PolygonCorners = CornersSpin->value();
    s.PolygonOffset = PolygonAngleSpin->value();
    s.PolygonAsLine = PolygonAsLineRadio->isChecked();
    s.StarPoints = StarPointsSpin->value();
    s.StarOffset = StarAngleSpin->value();
    s.StarDepth = StarDepthSpin->value();
    s.StarAsLine = StarAsLineRadio->isChecked();
    s.GridColumns = GridColumnsSpin->value();
    s.GridRows = GridRowsSpin->value();
    s.GridFrame = GridFrameCheck->isChecked();
    s.GridTexts = GridLabelsCheck->isChecked();
    s.GridTextHeight = GridLabelHeightSpin->value();
    s.Waves = WaveCountSpin->value();
    s.WaveType = WaveTypeCombo->currentIndex();
    // The page the user ended on is the figure, whichever item opened the dialog.
    s.Kind = ShapeTabs->currentIndex() + 1;
    // Closes with the Accepted result only after all settings have been written.
    QDialog::accept();
}
