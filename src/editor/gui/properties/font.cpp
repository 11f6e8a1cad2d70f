// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/glyphs.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>

TFontCategory::TFontCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Schriftart", TPropCategory::Font, 8455, host) {
    CB_Font = Named(new QComboBox, "CB_Font");
    CB_Font->setMaxVisibleItems(20);
    CB_Font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CB_Font->setMinimumContentsLength(12);
    FillFamilies();
    CB_Ausrichtung = Named(new QComboBox, "CB_Ausrichtung");
    for (int i = 0; i < 3; ++i)
        CB_Ausrichtung->addItem(QString());
    SE_mmHoehe = Named(new TSpinEdit(1, 5000), "SE_mmHoehe");
    P_TextColor = new TColorSwatch("P_TextColor");
    CB_Bold = Named(new QCheckBox, "CB_Bold");
    CB_Italic = Named(new QCheckBox, "CB_Italic");
    CB_TextFill = Named(new QCheckBox, "CB_TextFill");
    P_TextFillColor = new TColorSwatch("P_TextFillColor");
    B_TextNormalize = Named(new QPushButton, "B_TextNormalize");
    Row(0, CB_Font);
    Row(8456, CB_Ausrichtung);
    Row(8460, SE_mmHoehe);
    Row(8465, P_TextColor);
    auto* styles = new QWidget;
    auto* row = new QHBoxLayout(styles);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(CB_Bold);
    row->addWidget(CB_Italic);
    row->addStretch(1);
    Row(0, styles);
    auto* fill = new QWidget;
    auto* frow = new QHBoxLayout(fill);
    frow->setContentsMargins(0, 0, 0, 0);
    frow->addWidget(CB_TextFill, 1);
    frow->addWidget(P_TextFillColor);
    Row(0, fill);
    Row(0, B_TextNormalize);

    connect(CB_Font, &QComboBox::activated, this, [this](int i) {
        const QString name = CB_Font->itemData(i).toString();
        if (!name.isEmpty()) ChangeFont([name](TTextFont& f) { f.Name = name; });
    });
    connect(CB_Ausrichtung, &QComboBox::activated, this,
            [this](int i) { Apply(i, PanelAlignmentOf, SetPanelAlignment, true); });
    connect(SE_mmHoehe, &QSpinBox::valueChanged, this,
            [this](int h) { ChangeFont([h](TTextFont& f) { f.Height = h; }); });
    connect(P_TextColor, &TColorSwatch::ColorChosen, this,
            [this](qint32 c) { ChangeFont([c](TTextFont& f) { f.Color = c; }); });
    auto style = [this](QCheckBox* b, quint8 bit) {
        connect(b, &QCheckBox::clicked, this, [this, b, bit] {
            b->setTristate(false);
            const bool on = b->isChecked();
            ChangeFont(
                [on, bit](TTextFont& f) { f.Style = quint8(on ? f.Style | bit : f.Style & ~bit); });
        });
    };
    style(CB_Bold, fsBold);
    style(CB_Italic, fsItalic);
    connect(CB_TextFill, &QCheckBox::clicked, this, [this] {
        CB_TextFill->setTristate(false);
        Apply(CB_TextFill->isChecked(), TextFillOf, SetTextFill);
    });
    connect(P_TextFillColor, &TColorSwatch::ColorChosen, this,
            [this](qint32 c) { Apply(c, TextFillColorOf, SetTextFillColor); });
    connect(B_TextNormalize, &QPushButton::clicked, this, [this] {
        const QSizeF sheet = m_host.SheetSize();
        ApplyChange([](const TElement&) { return true; },
                    [sheet](TElement& e) { NormalizeText(e, sheet.width(), sheet.height()); },
                    true);
    });
}

void TFontCategory::FillFamilies() {
    // Vertical fonts (their names begin with an at sign) are left out.
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(QLatin1Char('@'))) CB_Font->addItem(family, family);
    m_systemFamilies = CB_Font->count();
}

void TFontCategory::ChangeFont(const std::function<void(TTextFont&)>& change) {
    ApplyChange(
        [&change](const TElement& e) {
            const TTextFont before = TextFontOf(e);
            TTextFont after = before;
            change(after);
            return !(after == before);
        },
        [&change](TElement& e) {
            TTextFont f = TextFontOf(e);
            change(f);
            SetTextFont(e, f);
        },
        true);
}

void TFontCategory::Translate() {
    for (int i = 0; i < 3; ++i)
        CB_Ausrichtung->setItemText(i, GetMessage(8457 + i));
    CB_Bold->setText(GetMessage(8461));
    CB_Italic->setText(GetMessage(8462));
    CB_TextFill->setText(GetMessage(8463));
    B_TextNormalize->setText(GetMessage(8464));
    TPropertyCategory::Translate();
}

void TFontCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto name =
        Gather<QString>(edited, t, [](const TElement& e) { return TextFontOf(e).Name; });
    // A stored face the system lacks is listed as it is drawn, and stays stored as it is.
    while (CB_Font->count() > m_systemFamilies)
        CB_Font->removeItem(CB_Font->count() - 1);
    const bool substituted = ShownFontName(name.Value) != name.Value;
    int entry = name.Mixed || substituted
                    ? -1
                    : CB_Font->findData(name.Value, Qt::UserRole, Qt::MatchFixedString);
    if (!name.Mixed && entry < 0 && name.Count) {
        CB_Font->addItem(ShownFontName(name.Value), name.Value);
        entry = CB_Font->count() - 1;
    }
    CB_Font->setCurrentIndex(entry);
    MarkMixed(CB_Font, name.Mixed);
    const auto align = Gather<int>(edited, t, PanelAlignmentOf);
    ShowEntry(CB_Ausrichtung, align.Value, align.Mixed);
    const auto height =
        Gather<qint32>(edited, t, [](const TElement& e) { return TextFontOf(e).Height; });
    SE_mmHoehe->setValue(height.Value);
    MarkMixed(SE_mmHoehe, height.Mixed);
    const auto colour =
        Gather<qint32>(edited, t, [](const TElement& e) { return TextFontOf(e).Color; });
    P_TextColor->ShowColor(colour.Value, colour.Mixed);
    const auto bold =
        Gather<bool>(edited, t, [](const TElement& e) { return TextFontOf(e).Bold(); });
    ShowCheck(CB_Bold, bold.Value, bold.Mixed);
    const auto italic =
        Gather<bool>(edited, t, [](const TElement& e) { return TextFontOf(e).Italic(); });
    ShowCheck(CB_Italic, italic.Value, italic.Mixed);
    const auto fill = Gather<bool>(edited, t, TextFillOf);
    ShowCheck(CB_TextFill, fill.Value, fill.Mixed);
    const auto fillColour = Gather<qint32>(edited, t, TextFillColorOf);
    P_TextFillColor->ShowColor(fillColour.Value, fillColour.Mixed);
    SetCount(name.Count);
}
