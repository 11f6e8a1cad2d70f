// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/partslisttabledlg.h"

#include "elements/element.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPartsListTableDlg::TPartsListTableDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PartsListTableDlg"));
    // The lambda returns QWidget*, so each result is cast back to the type it was created with.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    FontCombo = static_cast<QFontComboBox*>(named(new QFontComboBox(this), "FontCombo"));
    RowHeightSpin = static_cast<QSpinBox*>(named(new QSpinBox(this), "RowHeightSpin"));
    // Row height defaults to 16 within 6 to 96. A table breaks to fit the page unless manual
    // breaking after RowsSpin rows (3 to 999) is chosen.
    RowHeightSpin->setRange(6, 96);
    RowHeightSpin->setValue(16);
    FrameCheck = static_cast<QCheckBox*>(named(new QCheckBox(this), "FrameCheck"));
    FrameCheck->setChecked(true);
    ShadowCheck = static_cast<QCheckBox*>(named(new QCheckBox(this), "ShadowCheck"));
    VerticalLinesCheck = static_cast<QCheckBox*>(named(new QCheckBox(this), "VerticalLinesCheck"));
    VerticalLinesCheck->setChecked(true);
    AlternateRowsCheck = static_cast<QCheckBox*>(named(new QCheckBox(this), "AlternateRowsCheck"));
    HeightGroup = static_cast<QGroupBox*>(named(new QGroupBox(this), "HeightGroup"));
    FitPageRadio = static_cast<QRadioButton*>(named(new QRadioButton(HeightGroup), "FitPageRadio"));
    FitPageRadio->setChecked(true);
    ManualBreakRadio = static_cast<QRadioButton*>(named(new QRadioButton(HeightGroup), "ManualBreakRadio"));
    RowsSpin = static_cast<QSpinBox*>(named(new QSpinBox(HeightGroup), "RowsSpin"));
    RowsSpin->setRange(3, 999);
    RowsSpin->setValue(16);
    RowsLabel = static_cast<QLabel*>(named(new QLabel(HeightGroup), "RowsLabel"));
    NoBreakLabel = static_cast<QLabel*>(named(new QLabel(HeightGroup), "NoBreakLabel"));
    InsertButton = static_cast<QPushButton*>(named(new QPushButton(this), "InsertButton"));
    InsertButton->setDefault(true);
    CancelButton = static_cast<QPushButton*>(named(new QPushButton(this), "CancelButton"));
    FontLabel = new QLabel(this);
    RowHeightLabel = new QLabel(this);

    auto* form = new QFormLayout;
    form->addRow(FontLabel, FontCombo);
    form->addRow(RowHeightLabel, RowHeightSpin);
    auto* height = new QVBoxLayout(HeightGroup);
    height->addWidget(FitPageRadio);
    auto* manual = new QHBoxLayout;
    manual->addWidget(ManualBreakRadio);
    manual->addWidget(RowsSpin);
    manual->addWidget(RowsLabel);
    manual->addStretch();
    height->addLayout(manual);
    height->addWidget(NoBreakLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(InsertButton);
    buttons->addWidget(CancelButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(FrameCheck);
    all->addWidget(ShadowCheck);
    all->addWidget(VerticalLinesCheck);
    all->addWidget(AlternateRowsCheck);
    all->addWidget(HeightGroup);
    all->addLayout(buttons);

    // Every control change re-runs update, so the title, the fit-to-page maximum and the break
    // count stay current.
    for (QCheckBox* c : {FrameCheck, ShadowCheck, VerticalLinesCheck, AlternateRowsCheck})
        connect(c, &QCheckBox::toggled, this, [this] { update(); });
    for (QRadioButton* r : {FitPageRadio, ManualBreakRadio})
        connect(r, &QRadioButton::toggled, this, [this] { update(); });
    for (QSpinBox* s : {RowHeightSpin, RowsSpin})
        connect(s, &QSpinBox::valueChanged, this, [this] { update(); });
    connect(InsertButton, &QPushButton::clicked, this, [this] { insertTable(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
}

TPartsListTableDlg::~TPartsListTableDlg() = default;

void TPartsListTableDlg::Prepare(const QStringList& names, const TTextTab& dataRows,
                                int sheetHeightMm, const QString& fontName, bool tableOfContents) {
    m_names = names;
    m_rows = dataRows;
    m_sheetHeight = sheetHeightMm;
    m_toc = tableOfContents;
    // The result is dropped so that TakeResult after a Cancel returns nothing from an earlier use.
    m_result.reset();
    // The name is kept as given: a document may name a font this system lacks.
    FontCombo->setEditable(true);
    // An empty name falls back to ARIAL. A whitespace-only name is kept as it is.
    FontCombo->setCurrentText(fontName.isEmpty() ? QStringLiteral("ARIAL") : fontName);
    Translate();
}

void TPartsListTableDlg::Translate() {
    // The title depends on m_toc, which is why Prepare calls Translate after setting it.
    setWindowTitle(GetMessage(m_toc ? 7350 : 7330));
    FontLabel->setText(GetMessage(7331));
    RowHeightLabel->setText(GetMessage(7332));
    FrameCheck->setText(GetMessage(7333));
    ShadowCheck->setText(GetMessage(7334));
    VerticalLinesCheck->setText(GetMessage(7335));
    AlternateRowsCheck->setText(GetMessage(7337));
    ManualBreakRadio->setText(GetMessage(7343));
    RowsLabel->setText(GetMessage(7338));
    InsertButton->setText(GetMessage(7344));
    CancelButton->setText(GetMessage(7345));
    update();
}

int TPartsListTableDlg::RowsPerTable() const {
    // When fitting to the page, the row count comes from the sheet height and the current row
    // height. Otherwise it is the manual spin value.
    return FitPageRadio->isChecked() ? MaxRowsPerTable(m_sheetHeight, RowHeightSpin->value())
                                   : RowsSpin->value();
}

// Calls to update() inside this class reach this method, not QWidget's repaint request.
void TPartsListTableDlg::update() {
    ShadowCheck->setEnabled(FrameCheck->isChecked());
    const int rows = int(m_rows.size());
    HeightGroup->setTitle(GetMessage(m_toc ? 7351 : 7336) + QStringLiteral(" (") +
                       QString::number(rows) + QLatin1Char(' ') + GetMessage(7338) +
                       QLatin1Char(')'));
    FitPageRadio->setText(GetMessage(7339) + QStringLiteral(" (= max. ") +
                        QString::number(MaxRowsPerTable(m_sheetHeight, RowHeightSpin->value())) +
                        QLatin1Char(' ') + GetMessage(7338) + QLatin1Char(')'));
    // The manual row count can be edited only while manual breaking is chosen.
    RowsSpin->setEnabled(ManualBreakRadio->isChecked());
    // A break count of 0 shows one message, 1 shows another prefixed with "1 ", and higher counts
    // show a third prefixed with the number.
    const int b = TableBreaks(rows, RowsPerTable());
    NoBreakLabel->setText(b == 0   ? GetMessage(7340)
                       : b == 1 ? QStringLiteral("1 ") + GetMessage(7341)
                                : QString::number(b) + QLatin1Char(' ') + GetMessage(7342));
    // An empty table would be an empty group on the sheet.
    InsertButton->setEnabled(rows > 0);
}

void TPartsListTableDlg::insertTable() {
    if (m_rows.empty()) return;
    TTextTableFlags flags;
    flags.Frame = FrameCheck->isChecked();
    // Shadow is kept only when Frame is ticked, even if ShadowCheck stayed ticked from before.
    flags.Shadow = flags.Frame && ShadowCheck->isChecked();
    flags.VerticalLines = VerticalLinesCheck->isChecked();
    flags.Alternate = AlternateRowsCheck->isChecked();
    // RowsPerTable gives the same split that the break label shows. The tables then wait in
    // m_result until TakeResult moves them out.
    m_result = CreateSheetTables(m_names, m_rows, RowsPerTable(), FontCombo->currentText(),
                                 RowHeightSpin->value(), flags);
    accept();
}

std::unique_ptr<TElement> TPartsListTableDlg::TakeResult() {
    return std::move(m_result);
}
