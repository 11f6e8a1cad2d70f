// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/FormblattCreate_Dlg.h"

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
// The combo box index is cast directly to TZoneLabels. The constructor sets the starting item by
// the same cast, so the item order (---, NUM, CHAR) must follow the enum's values. Clamping turns
// index -1 (no selection) into 0 and caps anything above 2.
TZoneLabels sideOf(const QComboBox* box) {
    return TZoneLabels(std::clamp(box->currentIndex(), 0, 2));
}
} // namespace

TFormblattCreateDlg::TFormblattCreateDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormblattCreateDlg"));
    GB_Rahmen = Named(new QGroupBox, "GB_Rahmen");
    auto* sides = new QGridLayout(GB_Rahmen);
    // Each row holds references to the member pointers, so assigning r.Label and r.Box in the loop
    // below fills the four side members. Starting choices: numbers on top, letters on the left,
    // nothing at the bottom or on the right.
    struct {
        QLabel*& Label;
        const char* LabelName;
        QComboBox*& Box;
        const char* BoxName;
        TZoneLabels Start;
    } rows[] = {
        {L_Oben, "L_Oben", CB_Oben, "CB_Oben", TZoneLabels::Numbers},
        {L_Unten, "L_Unten", CB_Unten, "CB_Unten", TZoneLabels::None},
        {L_Links, "L_Links", CB_Links, "CB_Links", TZoneLabels::Letters},
        {L_Rechts, "L_Rechts", CB_Rechts, "CB_Rechts", TZoneLabels::None},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.Label = Named(new QLabel, r.LabelName);
        r.Box = Named(new QComboBox, r.BoxName);
        r.Box->addItems({QStringLiteral("---"), QStringLiteral("NUM (1,2,3,...)"),
                         QStringLiteral("CHAR (A,B,C,...)")});
        r.Box->setCurrentIndex(int(r.Start));
        // The buddy lets a mnemonic in the label text move the focus to its combo box.
        r.Label->setBuddy(r.Box);
        sides->addWidget(r.Label, row, 0);
        sides->addWidget(r.Box, row, 1);
        ++row;
    }
    sides->setColumnStretch(1, 1);

    GB_Schriftart = Named(new QGroupBox, "GB_Schriftart");
    CB_Font = Named(new QComboBox, "CB_Font");
    // The placeholder shows while no family is selected (index -1). This matches the ARIAL that
    // Settings returns in that case.
    CB_Font->setPlaceholderText(QStringLiteral("ARIAL"));
    CB_Font->setMinimumContentsLength(20);
    SE_FontSize = Named(new QSpinBox, "SE_FontSize");
    // The text height is in tenths of a millimetre, so the default of 40 is 4 mm, within 6..96.
    SE_FontSize->setRange(kMinTextHeight, kMaxTextHeight);
    SE_FontSize->setValue(40);
    L_FontSize = Named(new QLabel(QStringLiteral("[1/10 mm]")), "L_FontSize");
    auto* font = new QVBoxLayout(GB_Schriftart);
    font->addWidget(CB_Font);
    auto* size = new QHBoxLayout;
    size->addWidget(SE_FontSize);
    size->addWidget(L_FontSize, 1);
    font->addLayout(size);

    B_Erstellen = Named(new QPushButton, "B_Erstellen");
    B_Erstellen->setDefault(true);
    B_Cancel = Named(new QPushButton, "B_Cancel");
    connect(B_Erstellen, &QPushButton::clicked, this, &TFormblattCreateDlg::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &TFormblattCreateDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_Erstellen);
    buttons->addWidget(B_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GB_Rahmen);
    layout->addWidget(GB_Schriftart);
    layout->addLayout(buttons);
    Translate();
}

void TFormblattCreateDlg::Translate() {
    setWindowTitle(GetMessage(7370));
    GB_Rahmen->setTitle(GetMessage(7371));
    L_Oben->setText(GetMessage(7372));
    L_Unten->setText(GetMessage(7373));
    L_Links->setText(GetMessage(7374));
    L_Rechts->setText(GetMessage(7375));
    GB_Schriftart->setTitle(GetMessage(7376));
    B_Erstellen->setText(GetMessage(7377));
    B_Cancel->setText(GetMessage(7378));
}

// The family list is read only once per dialog object. Later calls return at once, so the list and
// the user's choice stay as they are between showings.
void TFormblattCreateDlg::Prepare() {
    if (m_familiesLoaded) return;
    m_familiesLoaded = true;
    // The text is read before clear() empties the box. An empty text sets index -1, which leaves
    // no selection and shows the placeholder. findText also gives -1 for a name that is not in the
    // new list.
    const QString chosen = CB_Font->currentText();
    QStringList families;
    // Outline fonts only: the labels are drawn from glyph outlines at any size.
    for (const QString& f : QFontDatabase::families())
        if (!f.isEmpty() && !f.startsWith(u'@') && QFontDatabase::isScalable(f)) families << f;
    CB_Font->clear();
    CB_Font->addItems(families);
    CB_Font->setCurrentIndex(chosen.isEmpty() ? -1 : CB_Font->findText(chosen));
}

TZoneFrameSettings TFormblattCreateDlg::Settings() const {
    TZoneFrameSettings s;
    s.Top = sideOf(CB_Oben);
    s.Bottom = sideOf(CB_Unten);
    s.Left = sideOf(CB_Links);
    s.Right = sideOf(CB_Rechts);
    // With no selection, an empty name is used rather than whatever text the box holds. A blank or
    // whitespace-only name becomes ARIAL, while any other name is kept untrimmed.
    const QString font = CB_Font->currentIndex() < 0 ? QString() : CB_Font->currentText();
    s.FontName = font.trimmed().isEmpty() ? QStringLiteral("ARIAL") : font;
    s.TextHeight = SE_FontSize->value();
    return s;
}
