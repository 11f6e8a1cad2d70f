// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/exportdlg.h"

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
// Sets the order of the format buttons in the group box and the order in which Format searches
// them.
constexpr TExportFormat kFormats[] = {TExportFormat::BMP, TExportFormat::JPG, TExportFormat::PNG,
                                      TExportFormat::EMF, TExportFormat::SVG, TExportFormat::PDF,
                                      TExportFormat::DXF};
}

// Builds the format list on the left and, on the right, the resolution group above the options and
// area groups, with help, OK and cancel below. Format, slider, colour and area changes all lead to
// updateSizes. Format changes lead there through formatChosen, which first enables or disables the
// controls.
TExportDlg::TExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDlg"));

    FileTypeGroup = Named(new QGroupBox, "FileTypeGroup");
    BmpRadio = Named(new QRadioButton(QStringLiteral("BMP")), "BmpRadio");
    JpgRadio = Named(new QRadioButton(QStringLiteral("JPG")), "JpgRadio");
    PngRadio = Named(new QRadioButton(QStringLiteral("PNG")), "PngRadio");
    EmfRadio = Named(new QRadioButton(QStringLiteral("EMF")), "EmfRadio");
    SvgRadio = Named(new QRadioButton(QStringLiteral("SVG")), "SvgRadio");
    PdfRadio = Named(new QRadioButton(QStringLiteral("PDF")), "PdfRadio");
    DxfRadio = Named(new QRadioButton(QStringLiteral("DXF")), "DxfRadio");
    auto* formats = new QVBoxLayout(FileTypeGroup);
    // Each button reacts only to being switched on. One click therefore runs formatChosen once,
    // not again for the button that was switched off.
    for (TExportFormat f : kFormats) {
        QRadioButton* b = formatButton(f);
        formats->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) formatChosen();
        });
    }
    formats->addStretch(1);

    ResolutionGroup = Named(new QGroupBox, "ResolutionGroup");
    ResolutionSlider = Named(new QSlider(Qt::Horizontal), "ResolutionSlider");
    // Allows 20 to 300 dpi; page steps and ticks are 20 apart, and the start value is 150.
    ResolutionSlider->setRange(20, 300);
    ResolutionSlider->setTickInterval(20);
    ResolutionSlider->setTickPosition(QSlider::TicksBelow);
    ResolutionSlider->setPageStep(20);
    ResolutionSlider->setValue(150);
    OriginalCaptionLabel = Named(new QLabel, "OriginalCaptionLabel");
    OriginalLabel = Named(new QLabel, "OriginalLabel");
    DpiCaptionLabel = Named(new QLabel, "DpiCaptionLabel");
    DpiLabel = Named(new QLabel, "DpiLabel");
    PixelCaptionLabel = Named(new QLabel, "PixelCaptionLabel");
    PixelLabel = Named(new QLabel, "PixelLabel");
    auto* resolution = new QGridLayout(ResolutionGroup);
    resolution->addWidget(ResolutionSlider, 0, 0, 1, 2);
    resolution->addWidget(OriginalCaptionLabel, 1, 0);
    resolution->addWidget(OriginalLabel, 1, 1);
    resolution->addWidget(DpiCaptionLabel, 2, 0);
    resolution->addWidget(DpiLabel, 2, 1);
    resolution->addWidget(PixelCaptionLabel, 3, 0);
    resolution->addWidget(PixelLabel, 3, 1);
    resolution->setColumnStretch(1, 1);
    // Room for the longest read-out, so the dialog keeps its width as the numbers change.
    OriginalLabel->setMinimumWidth(
        OriginalLabel->fontMetrics().horizontalAdvance(QStringLiteral("00000,0 mm x 00000,0 mm")));
    // The read-outs follow the slider on every value change, including dragging.
    connect(ResolutionSlider, &QSlider::valueChanged, this, [this] { updateSizes(); });

    OptionsGroup = Named(new QGroupBox, "OptionsGroup");
    BlackWhiteRadio = Named(new QRadioButton, "BlackWhiteRadio");
    ColorRadio = Named(new QRadioButton, "ColorRadio");
    TransparentCheck = Named(new QCheckBox, "TransparentCheck");
    ColorRadio->setChecked(true);
    auto* options = new QVBoxLayout(OptionsGroup);
    options->addWidget(BlackWhiteRadio);
    options->addWidget(ColorRadio);
    options->addWidget(TransparentCheck);
    // Unlike the other connections, this one reacts to both states of the black/white radio.
    connect(BlackWhiteRadio, &QRadioButton::toggled, this, [this] { updateSizes(); });

    AreaGroup = Named(new QGroupBox, "AreaGroup");
    PageRadio = Named(new QRadioButton, "PageRadio");
    ElementsRadio = Named(new QRadioButton, "ElementsRadio");
    SelectionRadio = Named(new QRadioButton, "SelectionRadio");
    PageRadio->setChecked(true);
    auto* area = new QVBoxLayout(AreaGroup);
    // A change of area makes updateSizes read a different stored region.
    for (QRadioButton* b : {PageRadio, ElementsRadio, SelectionRadio}) {
        area->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) updateSizes();
        });
    }

    OkButton = Named(new QPushButton(QStringLiteral("&OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    HelpButton = Named(new QPushButton(QStringLiteral("?")), "HelpButton");
    // Only emits a signal with the topic number; showing the help is left to whatever receiver is
    // connected.
    connect(HelpButton, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(88); });

    auto* right = new QVBoxLayout;
    right->addWidget(ResolutionGroup);
    auto* lower = new QHBoxLayout;
    lower->addWidget(OptionsGroup);
    lower->addWidget(AreaGroup);
    right->addLayout(lower);
    auto* groups = new QHBoxLayout;
    groups->addWidget(FileTypeGroup);
    groups->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Checking JPG after the toggled connections exist runs formatChosen here, so the controls
    // start in the state that format needs.
    JpgRadio->setChecked(true);
    Translate();
}

// Maps a format to its button. DXF, and any value that matches no case, end at DxfRadio, so the
// result is never null.
QRadioButton* TExportDlg::formatButton(TExportFormat format) const {
    switch (format) {
    case TExportFormat::BMP:
        return BmpRadio;
    case TExportFormat::JPG:
        return JpgRadio;
    case TExportFormat::PNG:
        return PngRadio;
    case TExportFormat::EMF:
        return EmfRadio;
    case TExportFormat::SVG:
        return SvgRadio;
    case TExportFormat::PDF:
        return PdfRadio;
    case TExportFormat::DXF:
        break;
    }
    return DxfRadio;
}

void TExportDlg::Translate() {
    setWindowTitle(GetMessage(7400));
    FileTypeGroup->setTitle(GetMessage(7401));
    ResolutionGroup->setTitle(GetMessage(7402));
    OriginalCaptionLabel->setText(GetMessage(7403));
    DpiCaptionLabel->setText(GetMessage(7404));
    PixelCaptionLabel->setText(GetMessage(7405));
    OptionsGroup->setTitle(GetMessage(7406));
    BlackWhiteRadio->setText(GetMessage(7407));
    ColorRadio->setText(GetMessage(7408));
    AreaGroup->setTitle(GetMessage(7409));
    PageRadio->setText(GetMessage(7410));
    ElementsRadio->setText(GetMessage(7411));
    SelectionRadio->setText(GetMessage(7412));
    CancelButton->setText(GetMessage(7413));
    TransparentCheck->setText(GetMessage(7414));
    updateSizes(); // the decimal separator follows the language
}

// Applies the control states that ExportControlsFor gives for the current format. ForceColour
// switches to colour. A transparency state of Unchanged leaves the checkbox's enabled state as the
// last format set it.
void TExportDlg::formatChosen() {
    const TExportControls c = ExportControlsFor(Format());
    OptionsGroup->setEnabled(c.OptionsGroup);
    BlackWhiteRadio->setEnabled(c.BlackWhite);
    ColorRadio->setEnabled(c.Colour);
    if (c.ForceColour) ColorRadio->setChecked(true);
    if (c.Transparent != TExportControls::TState::Unchanged)
        TransparentCheck->setEnabled(c.Transparent == TExportControls::TState::Enabled);
    // The dpi and pixel value labels are not in this list; SizeLabels hides them instead of
    // disabling them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ResolutionGroup, ResolutionSlider, OriginalCaptionLabel, OriginalLabel, DpiCaptionLabel, PixelCaptionLabel})
        w->setEnabled(c.Resolution);
    DpiLabel->setVisible(c.SizeLabels);
    PixelLabel->setVisible(c.SizeLabels);
    // Read-outs are refreshed here only when they are visible; Prepare refreshes them in any case.
    if (c.SizeLabels) updateSizes();
}

// Picks the region through Area, so a checked but disabled selection radio shows the page region.
void TExportDlg::updateSizes() {
    const TExportRegion& r = Area() == TExportArea::Selected      ? m_selected
                             : Area() == TExportArea::AllElements ? m_all
                                                                  : m_page;
    OriginalLabel->setText(ExportOriginalText(r));
    DpiLabel->setText(ExportDpiText(Resolution()));
    PixelLabel->setText(ExportPixelText(r, Resolution()));
}

// Copies the three regions for later read-outs. The selection radio is enabled or disabled before
// the format and sizes are refreshed, so the read-outs use the final area.
void TExportDlg::Prepare(const TExportRegion& page, const TExportRegion& allElements,
                         const TExportRegion& selected, bool hasSelection) {
    m_page = page;
    m_all = allElements;
    m_selected = selected;
    SelectionRadio->setEnabled(hasSelection);
    // Moves off a selection choice that can no longer be used, for example one left over from an
    // earlier export with a selection.
    if (!hasSelection && SelectionRadio->isChecked()) PageRadio->setChecked(true);
    formatChosen();
    updateSizes();
}

// Searches in kFormats order and falls back to JPG if no button is checked.
TExportFormat TExportDlg::Format() const {
    for (TExportFormat f : kFormats)
        if (formatButton(f)->isChecked()) return f;
    return TExportFormat::JPG;
}

int TExportDlg::Resolution() const {
    return ResolutionSlider->value();
}

TExportArea TExportDlg::Area() const {
    if (SelectionRadio->isChecked() && SelectionRadio->isEnabled()) return TExportArea::Selected;
    if (ElementsRadio->isChecked()) return TExportArea::AllElements;
    return TExportArea::Page;
}

// Black/white counts only for BMP and transparency only for PNG, whatever state the controls kept
// from an earlier format. For example, PNG with black/white still checked gives BlackWhite false.
TExportOptions TExportDlg::Options() const {
    TExportOptions o;
    o.Format = Format();
    o.Resolution = Resolution();
    o.BlackWhite = o.Format == TExportFormat::BMP && BlackWhiteRadio->isChecked();
    o.Transparent = o.Format == TExportFormat::PNG && TransparentCheck->isChecked();
    return o;
}
