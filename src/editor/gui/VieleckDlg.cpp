// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/VieleckDlg.h"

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

// Creates a named spin box with the given range. The default empty suffix adds no unit text.
QSpinBox* Spin(const char* name, int lower, int upper, const QString& suffix = {}) {
    auto* s = Named(new QSpinBox, name);
    s->setRange(lower, upper);
    s->setSuffix(suffix);
    return s;
}

} // namespace

// The tabs are added in a fixed order. Translate titles them by index 0 to 3, and accept derives
// Kind from the index. m_settings is a reference: Prepare reads it and accept writes into it, so
// it must outlive the dialog.
TVieleckDlg::TVieleckDlg(TSpecialShapeSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("VieleckDlg"));
    PageControl = Named(new QTabWidget, "PageControl");
    // Each tab starts with an empty title, which Translate fills in.
    auto page = [this](const char* name) {
        auto* w = Named(new QWidget, name);
        PageControl->addTab(w, QString());
        return w;
    };
    // Each label is recorded with its message number in m_labels, so Translate can set all of
    // their texts in one loop.
    auto label = [this](const char* name, int message) {
        auto* l = Named(new QLabel, name);
        m_labels.emplace_back(l, message);
        return l;
    };
    const QString degrees = QStringLiteral(" \u00B0");
    // The upper limits the figures still draw sensibly at.
    TS_Vieleck = page("TS_Vieleck");
    SE_Ecken = Spin("SE_Ecken", 3, 360);
    SE_WinkelOffset = Spin("SE_WinkelOffset", 0, 360, degrees);
    RB_VieleckLinie = Named(new QRadioButton, "RB_VieleckLinie");
    RB_VieleckPolygon = Named(new QRadioButton, "RB_VieleckPolygon");
    auto* f = new QFormLayout(TS_Vieleck);
    f->addRow(label("L_Ecken", 7503), SE_Ecken);
    f->addRow(label("L_WinkelOffset", 7504), SE_WinkelOffset);
    f->addRow(RB_VieleckLinie);
    f->addRow(RB_VieleckPolygon);

    TS_Stern = page("TS_Stern");
    SE_SternZacken = Spin("SE_SternZacken", 3, 180);
    SE_SternWinkelOffset = Spin("SE_SternWinkelOffset", 0, 360, degrees);
    SE_SternZackenTiefe = Spin("SE_SternZackenTiefe", 0, 100, QStringLiteral(" %"));
    RB_SternLinie = Named(new QRadioButton, "RB_SternLinie");
    RB_SternPolygon = Named(new QRadioButton, "RB_SternPolygon");
    f = new QFormLayout(TS_Stern);
    f->addRow(label("L_SternZacken", 7508), SE_SternZacken);
    f->addRow(label("L_SternWinkelOffset", 7510), SE_SternWinkelOffset);
    f->addRow(label("L_SternZackenTiefe", 7509), SE_SternZackenTiefe);
    f->addRow(RB_SternLinie);
    f->addRow(RB_SternPolygon);

    TS_Gitter = page("TS_Gitter");
    SE_TabSpalten = Spin("SE_TabSpalten", 1, 50);
    SE_TabZeilen = Spin("SE_TabZeilen", 1, 50);
    CB_TabRahmen = Named(new QCheckBox, "CB_TabRahmen");
    CB_TabText = Named(new QCheckBox, "CB_TabText");
    SE_TabTextHoehe = Spin("SE_TabTextHoehe", 5, 100);
    // These two labels are kept as members so that UpdateTextHeightRow can enable and disable them
    // together with the spin box.
    L_TabTextHoehe = label("L_TabTextHoehe", 7518);
    L_TabTextHoeheEinheit = label("L_TabTextHoeheEinheit", 7519);
    f = new QFormLayout(TS_Gitter);
    f->addRow(label("L_TabSpalten", 7514), SE_TabSpalten);
    f->addRow(label("L_TabZeilen", 7515), SE_TabZeilen);
    f->addRow(CB_TabRahmen);
    f->addRow(CB_TabText);
    auto* height = new QHBoxLayout;
    height->addWidget(SE_TabTextHoehe);
    height->addWidget(L_TabTextHoeheEinheit, 1);
    f->addRow(L_TabTextHoehe, height);
    connect(CB_TabText, &QCheckBox::toggled, this, &TVieleckDlg::UpdateTextHeightRow);

    TS_Schwingung = page("TS_Schwingung");
    SE_SchwingungAnz = Spin("SE_SchwingungAnz", 1, 20);
    CB_SchwingungTyp = Named(new QComboBox, "CB_SchwingungTyp");
    // The five items start empty. Translate gives item i message 7522 + i, which covers messages
    // 7522 to 7526.
    for (int i = 0; i < 5; ++i)
        CB_SchwingungTyp->addItem(QString());
    f = new QFormLayout(TS_Schwingung);
    f->addRow(label("L_SchwingungAnz", 7521), SE_SchwingungAnz);
    f->addRow(CB_SchwingungTyp);

    B_OK = Named(new QPushButton(QStringLiteral("OK")), "B_OK");
    B_OK->setDefault(true);
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    connect(B_OK, &QPushButton::clicked, this, &TVieleckDlg::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &TVieleckDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    Translate();
    // Translate runs first so the texts exist, then Prepare(0) loads the settings and opens the
    // first tab.
    Prepare(0);
}

void TVieleckDlg::Translate() {
    setWindowTitle(GetMessage(7500));
    B_Abbrechen->setText(GetMessage(7501));
    PageControl->setTabText(0, GetMessage(7502));
    PageControl->setTabText(1, GetMessage(7507));
    PageControl->setTabText(2, GetMessage(7513));
    PageControl->setTabText(3, GetMessage(7520));
    for (auto [l, message] : m_labels)
        l->setText(GetMessage(message));
    RB_VieleckLinie->setText(GetMessage(7505));
    RB_VieleckPolygon->setText(GetMessage(7506));
    RB_SternLinie->setText(GetMessage(7511));
    RB_SternPolygon->setText(GetMessage(7512));
    CB_TabRahmen->setText(GetMessage(7516));
    CB_TabText->setText(GetMessage(7517));
    for (int i = 0; i < CB_SchwingungTyp->count(); ++i)
        CB_SchwingungTyp->setItemText(i, GetMessage(7522 + i));
}

void TVieleckDlg::Prepare(int page) {
    const TSpecialShapeSettings& s = m_settings;
    SE_Ecken->setValue(s.PolygonCorners);
    SE_WinkelOffset->setValue(s.PolygonOffset);
    (s.PolygonAsLine ? RB_VieleckLinie : RB_VieleckPolygon)->setChecked(true);
    SE_SternZacken->setValue(s.StarPoints);
    SE_SternWinkelOffset->setValue(s.StarOffset);
    SE_SternZackenTiefe->setValue(s.StarDepth);
    (s.StarAsLine ? RB_SternLinie : RB_SternPolygon)->setChecked(true);
    SE_TabSpalten->setValue(s.GridColumns);
    SE_TabZeilen->setValue(s.GridRows);
    CB_TabRahmen->setChecked(s.GridFrame);
    CB_TabText->setChecked(s.GridTexts);
    // setChecked emits toggled only when the state changes. If GridTexts matches the current check
    // state, no signal fires, so the row is updated here.
    UpdateTextHeightRow();
    // The spin box clamps the stored height to its range of 5 to 100.
    SE_TabTextHoehe->setValue(s.GridTextHeight);
    SE_SchwingungAnz->setValue(s.Waves);
    // A stored type outside the items is pulled in, for example 7 becomes 4 and -1 becomes 0.
    CB_SchwingungTyp->setCurrentIndex(std::clamp(s.WaveType, 0, CB_SchwingungTyp->count() - 1));
    // A page number outside the tabs is pulled in the same way, so 9 opens tab 3.
    PageControl->setCurrentIndex(std::clamp(page, 0, PageControl->count() - 1));
}

void TVieleckDlg::UpdateTextHeightRow() {
    // The height only means something for cells with texts.
    const bool on = CB_TabText->isChecked();
    SE_TabTextHoehe->setEnabled(on);
    L_TabTextHoehe->setEnabled(on);
    L_TabTextHoeheEinheit->setEnabled(on);
}

void TVieleckDlg::accept() {
    // Every page is written back, not just the visible one, so settings from other tabs are kept.
    TSpecialShapeSettings& s = m_settings;
    s.PolygonCorners = SE_Ecken->value();
    s.PolygonOffset = SE_WinkelOffset->value();
    s.PolygonAsLine = RB_VieleckLinie->isChecked();
    s.StarPoints = SE_SternZacken->value();
    s.StarOffset = SE_SternWinkelOffset->value();
    s.StarDepth = SE_SternZackenTiefe->value();
    s.StarAsLine = RB_SternLinie->isChecked();
    s.GridColumns = SE_TabSpalten->value();
    s.GridRows = SE_TabZeilen->value();
    s.GridFrame = CB_TabRahmen->isChecked();
    s.GridTexts = CB_TabText->isChecked();
    s.GridTextHeight = SE_TabTextHoehe->value();
    s.Waves = SE_SchwingungAnz->value();
    s.WaveType = CB_SchwingungTyp->currentIndex();
    // The page the user ended on is the figure, whichever item opened the dialog.
    s.Kind = PageControl->currentIndex() + 1;
    QDialog::accept();
}
