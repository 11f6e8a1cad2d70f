// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/SListGenerate_Dlg.h"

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

// The named helper returns a plain QWidget*, hence each static_cast back to the concrete type.
// Defaults: row height 16 within 6 to 96, frame and vertical lines on, and the maximum rows per
// table.
TSListGenerateDlg::TSListGenerateDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SListGenerateDlg"));
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    CB_Font = static_cast<QFontComboBox*>(named(new QFontComboBox(this), "CB_Font"));
    SE_FontSize = static_cast<QSpinBox*>(named(new QSpinBox(this), "SE_FontSize"));
    SE_FontSize->setRange(6, 96);
    SE_FontSize->setValue(16);
    CB_Rahmen = static_cast<QCheckBox*>(named(new QCheckBox(this), "CB_Rahmen"));
    CB_Rahmen->setChecked(true);
    CB_Schatten = static_cast<QCheckBox*>(named(new QCheckBox(this), "CB_Schatten"));
    CB_Senkrecht = static_cast<QCheckBox*>(named(new QCheckBox(this), "CB_Senkrecht"));
    CB_Senkrecht->setChecked(true);
    CB_Alternierend = static_cast<QCheckBox*>(named(new QCheckBox(this), "CB_Alternierend"));
    GB_Hoehe = static_cast<QGroupBox*>(named(new QGroupBox(this), "GB_Hoehe"));
    // The radio buttons and the row spin box live inside GB_Hoehe, so only the two radio buttons
    // there exclude each other.
    RB_Maximal = static_cast<QRadioButton*>(named(new QRadioButton(GB_Hoehe), "RB_Maximal"));
    RB_Maximal->setChecked(true);
    RB_Manuell = static_cast<QRadioButton*>(named(new QRadioButton(GB_Hoehe), "RB_Manuell"));
    SE_Zeilen = static_cast<QSpinBox*>(named(new QSpinBox(GB_Hoehe), "SE_Zeilen"));
    // A manual table holds 3 to 999 rows.
    SE_Zeilen->setRange(3, 999);
    SE_Zeilen->setValue(16);
    L_Zeilen = static_cast<QLabel*>(named(new QLabel(GB_Hoehe), "L_Zeilen"));
    L_Umbruch = static_cast<QLabel*>(named(new QLabel(GB_Hoehe), "L_Umbruch"));
    B_Einfuegen = static_cast<QPushButton*>(named(new QPushButton(this), "B_Einfuegen"));
    B_Einfuegen->setDefault(true);
    B_Abbrechen = static_cast<QPushButton*>(named(new QPushButton(this), "B_Abbrechen"));
    L_Font = new QLabel(this);
    L_FontSize = new QLabel(this);

    auto* form = new QFormLayout;
    form->addRow(L_Font, CB_Font);
    form->addRow(L_FontSize, SE_FontSize);
    auto* height = new QVBoxLayout(GB_Hoehe);
    height->addWidget(RB_Maximal);
    auto* manual = new QHBoxLayout;
    manual->addWidget(RB_Manuell);
    manual->addWidget(SE_Zeilen);
    manual->addWidget(L_Zeilen);
    manual->addStretch();
    height->addLayout(manual);
    height->addWidget(L_Umbruch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Einfuegen);
    buttons->addWidget(B_Abbrechen);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(CB_Rahmen);
    all->addWidget(CB_Schatten);
    all->addWidget(CB_Senkrecht);
    all->addWidget(CB_Alternierend);
    all->addWidget(GB_Hoehe);
    all->addLayout(buttons);

    // Each option change calls the dialog's own update(), which hides QWidget::update. It
    // recomputes the enabled states and texts rather than requesting a repaint.
    for (QCheckBox* c : {CB_Rahmen, CB_Schatten, CB_Senkrecht, CB_Alternierend})
        connect(c, &QCheckBox::toggled, this, [this] { update(); });
    for (QRadioButton* r : {RB_Maximal, RB_Manuell})
        connect(r, &QRadioButton::toggled, this, [this] { update(); });
    for (QSpinBox* s : {SE_FontSize, SE_Zeilen})
        connect(s, &QSpinBox::valueChanged, this, [this] { update(); });
    connect(B_Einfuegen, &QPushButton::clicked, this, [this] { insertClick(); });
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
}

TSListGenerateDlg::~TSListGenerateDlg() = default;

// Any table built for an earlier Prepare is dropped, so TakeResult cannot hand out a stale one.
// Translate runs again because tableOfContents changes the window and group titles.
void TSListGenerateDlg::Prepare(const QStringList& names, const TTextTab& dataRows,
                                int sheetHeightMm, const QString& fontName, bool tableOfContents) {
    m_names = names;
    m_rows = dataRows;
    m_sheetHeight = sheetHeightMm;
    m_toc = tableOfContents;
    m_result.reset();
    // The name is kept as given: a document may name a font this system lacks.
    CB_Font->setEditable(true);
    // An empty font name falls back to ARIAL.
    CB_Font->setCurrentText(fontName.isEmpty() ? QStringLiteral("ARIAL") : fontName);
    Translate();
}

void TSListGenerateDlg::Translate() {
    setWindowTitle(GetMessage(m_toc ? 7350 : 7330));
    L_Font->setText(GetMessage(7331));
    L_FontSize->setText(GetMessage(7332));
    CB_Rahmen->setText(GetMessage(7333));
    CB_Schatten->setText(GetMessage(7334));
    CB_Senkrecht->setText(GetMessage(7335));
    CB_Alternierend->setText(GetMessage(7337));
    RB_Manuell->setText(GetMessage(7343));
    L_Zeilen->setText(GetMessage(7338));
    B_Einfuegen->setText(GetMessage(7344));
    B_Abbrechen->setText(GetMessage(7345));
    // The height group title, the maximum radio text and the break label are assembled from
    // messages inside update(), so they are translated there.
    update();
}

// In maximum mode, the row count comes from the sheet height and the row height in SE_FontSize. In
// manual mode it is the spin box value.
int TSListGenerateDlg::RowsPerTable() const {
    return RB_Maximal->isChecked() ? MaxRowsPerTable(m_sheetHeight, SE_FontSize->value())
                                   : SE_Zeilen->value();
}

void TSListGenerateDlg::update() {
    // Shadow is only offered with a frame, and insertClick also ignores a ticked shadow box while
    // the frame is off.
    CB_Schatten->setEnabled(CB_Rahmen->isChecked());
    const int rows = int(m_rows.size());
    GB_Hoehe->setTitle(GetMessage(m_toc ? 7351 : 7336) + QStringLiteral(" (") +
                       QString::number(rows) + QLatin1Char(' ') + GetMessage(7338) +
                       QLatin1Char(')'));
    RB_Maximal->setText(GetMessage(7339) + QStringLiteral(" (= max. ") +
                        QString::number(MaxRowsPerTable(m_sheetHeight, SE_FontSize->value())) +
                        QLatin1Char(' ') + GetMessage(7338) + QLatin1Char(')'));
    SE_Zeilen->setEnabled(RB_Manuell->isChecked());
    // The label reads message 7340 for no break, "1 " plus 7341 for one break, and otherwise the
    // count plus 7342.
    const int b = TableBreaks(rows, RowsPerTable());
    L_Umbruch->setText(b == 0   ? GetMessage(7340)
                       : b == 1 ? QStringLiteral("1 ") + GetMessage(7341)
                                : QString::number(b) + QLatin1Char(' ') + GetMessage(7342));
    // An empty table would be an empty group on the sheet.
    B_Einfuegen->setEnabled(rows > 0);
}

void TSListGenerateDlg::insertClick() {
    // Guards against an empty table even if the button's enabled state were bypassed.
    if (m_rows.empty()) return;
    TTextTableFlags flags;
    flags.Frame = CB_Rahmen->isChecked();
    // A shadow box left ticked from before the frame was turned off does not produce a shadow.
    flags.Shadow = flags.Frame && CB_Schatten->isChecked();
    flags.VerticalLines = CB_Senkrecht->isChecked();
    flags.Alternate = CB_Alternierend->isChecked();
    // The built table stays in m_result until TakeResult. accept() closes the dialog so the caller
    // can collect it.
    m_result = CreateSheetTables(m_names, m_rows, RowsPerTable(), CB_Font->currentText(),
                                 SE_FontSize->value(), flags);
    accept();
}

// Moves the result out, so a second call returns an empty pointer.
std::unique_ptr<TElement> TSListGenerateDlg::TakeResult() {
    return std::move(m_result);
}
