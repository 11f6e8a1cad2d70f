// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/ExportDlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// The order of the format buttons in their group, and the order in which Format() looks for the
// checked one.
constexpr TExportFormat kFormats[] = {TExportFormat::BMP, TExportFormat::JPG, TExportFormat::PNG,
                                      TExportFormat::EMF, TExportFormat::SVG, TExportFormat::PDF,
                                      TExportFormat::DXF};
}

TExportDlg::TExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDlg"));

    GroupBox3 = Named(new QGroupBox, "GroupBox3");
    RB_BMP = Named(new QRadioButton(QStringLiteral("BMP")), "RB_BMP");
    RB_JPG = Named(new QRadioButton(QStringLiteral("JPG")), "RB_JPG");
    RB_PNG = Named(new QRadioButton(QStringLiteral("PNG")), "RB_PNG");
    RB_EMF = Named(new QRadioButton(QStringLiteral("EMF")), "RB_EMF");
    RB_SVG = Named(new QRadioButton(QStringLiteral("SVG")), "RB_SVG");
    RB_PDF = Named(new QRadioButton(QStringLiteral("PDF")), "RB_PDF");
    RB_DXF = Named(new QRadioButton(QStringLiteral("DXF")), "RB_DXF");
    auto* formats = new QVBoxLayout(GroupBox3);
    for (TExportFormat f : kFormats) {
        QRadioButton* b = formatButton(f);
        formats->addWidget(b);
        // Only the button being turned on calls formatChosen. A switch from JPG to PNG therefore
        // applies the controls once, not again for the button turned off.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) formatChosen();
        });
    }
    formats->addStretch(1);

    GroupBox1 = Named(new QGroupBox, "GroupBox1");
    TrackBar1 = Named(new QSlider(Qt::Horizontal), "TrackBar1");
    // 20 to 300 dpi, with page steps of 20. The start of 150 matches the default of
    // TExportOptions::Resolution.
    TrackBar1->setRange(20, 300);
    TrackBar1->setTickInterval(20);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setPageStep(20);
    TrackBar1->setValue(150);
    Label1 = Named(new QLabel, "Label1");
    L_Original = Named(new QLabel, "L_Original");
    Label5 = Named(new QLabel, "Label5");
    L_dpi = Named(new QLabel, "L_dpi");
    Label3 = Named(new QLabel, "Label3");
    L_Pixel = Named(new QLabel, "L_Pixel");
    auto* resolution = new QGridLayout(GroupBox1);
    resolution->addWidget(TrackBar1, 0, 0, 1, 2);
    resolution->addWidget(Label1, 1, 0);
    resolution->addWidget(L_Original, 1, 1);
    resolution->addWidget(Label5, 2, 0);
    resolution->addWidget(L_dpi, 2, 1);
    resolution->addWidget(Label3, 3, 0);
    resolution->addWidget(L_Pixel, 3, 1);
    resolution->setColumnStretch(1, 1);
    // Room for the longest read-out, so the dialog keeps its width as the numbers change.
    L_Original->setMinimumWidth(
        L_Original->fontMetrics().horizontalAdvance(QStringLiteral("00000,0 mm x 00000,0 mm")));
    // Each slider move refreshes all three read-outs, the pixel size included.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { updateSizes(); });

    GroupBox2 = Named(new QGroupBox, "GroupBox2");
    RB_SW = Named(new QRadioButton, "RB_SW");
    RB_Farbe = Named(new QRadioButton, "RB_Farbe");
    CB_Transparent = Named(new QCheckBox, "CB_Transparent");
    RB_Farbe->setChecked(true);
    auto* options = new QVBoxLayout(GroupBox2);
    options->addWidget(RB_SW);
    options->addWidget(RB_Farbe);
    options->addWidget(CB_Transparent);
    // RB_SW toggles both when it is checked and when it is unchecked, so this one connection
    // covers every change between black-white and colour.
    connect(RB_SW, &QRadioButton::toggled, this, [this] { updateSizes(); });

    GroupBox4 = Named(new QGroupBox, "GroupBox4");
    RB_Seite = Named(new QRadioButton, "RB_Seite");
    RB_Elemente = Named(new QRadioButton, "RB_Elemente");
    RB_Markierung = Named(new QRadioButton, "RB_Markierung");
    RB_Seite->setChecked(true);
    auto* area = new QVBoxLayout(GroupBox4);
    for (QRadioButton* b : {RB_Seite, RB_Elemente, RB_Markierung}) {
        area->addWidget(b);
        // As with the formats, only the newly checked area refreshes the read-outs.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) updateSizes();
        });
    }

    OKBtn = Named(new QPushButton(QStringLiteral("&OK")), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton, "CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    B_Help = Named(new QPushButton(QStringLiteral("?")), "B_Help");
    connect(B_Help, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(88); });

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBox2);
    lower->addWidget(GroupBox4);
    right->addLayout(lower);
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox3);
    groups->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Help);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Checked after every connection exists, so its toggled signal runs formatChosen and the other
    // controls start in JPG's state.
    RB_JPG->setChecked(true);
    Translate();
}

// DXF and any other value end at RB_DXF, so a button is always returned.
QRadioButton* TExportDlg::formatButton(TExportFormat format) const {
    switch (format) {
    case TExportFormat::BMP:
        return RB_BMP;
    case TExportFormat::JPG:
        return RB_JPG;
    case TExportFormat::PNG:
        return RB_PNG;
    case TExportFormat::EMF:
        return RB_EMF;
    case TExportFormat::SVG:
        return RB_SVG;
    case TExportFormat::PDF:
        return RB_PDF;
    case TExportFormat::DXF:
        break;
    }
    return RB_DXF;
}

void TExportDlg::Translate() {
    setWindowTitle(GetMessage(7400));
    GroupBox3->setTitle(GetMessage(7401));
    GroupBox1->setTitle(GetMessage(7402));
    Label1->setText(GetMessage(7403));
    Label5->setText(GetMessage(7404));
    Label3->setText(GetMessage(7405));
    GroupBox2->setTitle(GetMessage(7406));
    RB_SW->setText(GetMessage(7407));
    RB_Farbe->setText(GetMessage(7408));
    GroupBox4->setTitle(GetMessage(7409));
    RB_Seite->setText(GetMessage(7410));
    RB_Elemente->setText(GetMessage(7411));
    RB_Markierung->setText(GetMessage(7412));
    CancelBtn->setText(GetMessage(7413));
    CB_Transparent->setText(GetMessage(7414));
    updateSizes(); // the decimal separator follows the language
}

// Applies ExportControlsFor to the widgets. For SVG, Transparent is Unchanged, so the check box
// keeps its enabled state inside the disabled group. L_dpi and L_Pixel are hidden rather than
// disabled, and the others in the resolution group are disabled.
void TExportDlg::formatChosen() {
    const TExportControls c = ExportControlsFor(Format());
    GroupBox2->setEnabled(c.OptionsGroup);
    RB_SW->setEnabled(c.BlackWhite);
    RB_Farbe->setEnabled(c.Colour);
    // Every format but BMP checks colour, which clears a black-white choice. Returning to BMP then
    // shows colour again.
    if (c.ForceColour) RB_Farbe->setChecked(true);
    if (c.Transparent != TExportControls::TState::Unchanged)
        CB_Transparent->setEnabled(c.Transparent == TExportControls::TState::Enabled);
    for (QWidget* w :
         std::initializer_list<QWidget*>{GroupBox1, TrackBar1, Label1, L_Original, Label5, Label3})
        w->setEnabled(c.Resolution);
    L_dpi->setVisible(c.SizeLabels);
    L_Pixel->setVisible(c.SizeLabels);
    // The read-outs are refreshed only while they are visible.
    if (c.SizeLabels) updateSizes();
}

void TExportDlg::updateSizes() {
    // The region shown follows Area(), so a checked but disabled selection shows the page.
    const TExportRegion& r = Area() == TExportArea::Selected      ? m_selected
                             : Area() == TExportArea::AllElements ? m_all
                                                                  : m_page;
    L_Original->setText(ExportOriginalText(r));
    L_dpi->setText(ExportDpiText(Resolution()));
    // For an A4 page at 150 dpi this reads "1240 x 1754", since round(150 * 297 / 25.4) = 1754.
    L_Pixel->setText(ExportPixelText(r, Resolution()));
}

// Stores the three regions the area buttons choose between, then reapplies the format's controls
// and the read-outs. Before it is called, the read-outs show whatever the stored regions held.
void TExportDlg::Prepare(const TExportRegion& page, const TExportRegion& allElements,
                         const TExportRegion& selected, bool hasSelection) {
    m_page = page;
    m_all = allElements;
    m_selected = selected;
    RB_Markierung->setEnabled(hasSelection);
    // Without this, no enabled area button would be checked when the selection is gone.
    if (!hasSelection && RB_Markierung->isChecked()) RB_Seite->setChecked(true);
    formatChosen();
    updateSizes();
}

TExportFormat TExportDlg::Format() const {
    for (TExportFormat f : kFormats)
        if (formatButton(f)->isChecked()) return f;
    // JPG is the fallback for the case where no format button is checked.
    return TExportFormat::JPG;
}

int TExportDlg::Resolution() const {
    return TrackBar1->value();
}

TExportArea TExportDlg::Area() const {
    // Same rule as the clipboard dialog: a checked but disabled selection falls through to the
    // page, unless all elements is checked.
    if (RB_Markierung->isChecked() && RB_Markierung->isEnabled()) return TExportArea::Selected;
    if (RB_Elemente->isChecked()) return TExportArea::AllElements;
    return TExportArea::Page;
}

// Only the format, resolution and two format-bound flags are set; the sheet, scale, band and page
// fields keep their defaults for the caller. A black-white or transparency check left over from
// another format has no effect, because each flag counts only for its own format.
TExportOptions TExportDlg::Options() const {
    TExportOptions o;
    o.Format = Format();
    o.Resolution = Resolution();
    o.BlackWhite = o.Format == TExportFormat::BMP && RB_SW->isChecked();
    o.Transparent = o.Format == TExportFormat::PNG && CB_Transparent->isChecked();
    return o;
}
