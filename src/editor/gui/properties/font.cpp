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

// A family list, an alignment list, a height spin, colour swatches, bold and italic boxes, a text
// fill box and a normalise button; font edits go through ChangeFont so each changes one font
// field.
TFontCategory::TFontCategory(TPropertyHost& host)
    : TPropertyCategory("FontCategory", TPropCategory::Font, 8455, host) {
    FontCombo = Named(new QComboBox, "FontCombo");
    FontCombo->setMaxVisibleItems(20);
    FontCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FontCombo->setMinimumContentsLength(12);
    // System families go in first, and their count is kept so Fill can remove what it appends
    // later.
    FillFamilies();
    AlignmentCombo = Named(new QComboBox, "AlignmentCombo");
    // Three blank alignment entries, captioned in Translate from three consecutive messages.
    for (int i = 0; i < 3; ++i)
        AlignmentCombo->addItem(QString());
    TextHeightSpin = Named(new TSpinEdit(1, 5000), "TextHeightSpin");
    TextColorSwatch = new TColorSwatch("TextColorSwatch");
    BoldCheck = Named(new QCheckBox, "BoldCheck");
    ItalicCheck = Named(new QCheckBox, "ItalicCheck");
    TextFillCheck = Named(new QCheckBox, "TextFillCheck");
    TextFillColorSwatch = new TColorSwatch("TextFillColorSwatch");
    NormalizeTextButton = Named(new QPushButton, "NormalizeTextButton");
    Row(0, FontCombo);
    Row(8456, AlignmentCombo);
    Row(8460, TextHeightSpin);
    Row(8465, TextColorSwatch);
    auto* styles = new QWidget;
    auto* row = new QHBoxLayout(styles);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(BoldCheck);
    row->addWidget(ItalicCheck);
    row->addStretch(1);
    Row(0, styles);
    auto* fill = new QWidget;
    auto* frow = new QHBoxLayout(fill);
    frow->setContentsMargins(0, 0, 0, 0);
    frow->addWidget(TextFillCheck, 1);
    frow->addWidget(TextFillColorSwatch);
    Row(0, fill);
    Row(0, NormalizeTextButton);

    connect(FontCombo, &QComboBox::activated, this, [this](int i) {
        // The item data is the stored family name; for an entry Fill appended, the caption may be
        // a different, shown name.
        const QString name = FontCombo->itemData(i).toString();
        // An item without a name in its data is ignored.
        if (!name.isEmpty()) ChangeFont([name](TTextFont& f) { f.Name = name; });
    });
    connect(AlignmentCombo, &QComboBox::activated, this,
            [this](int i) { Apply(i, PanelAlignmentOf, SetPanelAlignment, true); });
    connect(TextHeightSpin, &QSpinBox::valueChanged, this,
            [this](int h) { ChangeFont([h](TTextFont& f) { f.Height = h; }); });
    connect(TextColorSwatch, &TColorSwatch::ColorChosen, this,
            [this](qint32 c) { ChangeFont([c](TTextFont& f) { f.Color = c; }); });
    auto style = [this](QCheckBox* b, quint8 bit) {
        connect(b, &QCheckBox::clicked, this, [this, b, bit] {
            b->setTristate(false);
            const bool on = b->isChecked();
            // Sets or clears only this bit, so clicking Bold on an italic-only font gives bold and
            // italic, and each element keeps its own other bits.
            ChangeFont(
                [on, bit](TTextFont& f) { f.Style = quint8(on ? f.Style | bit : f.Style & ~bit); });
        });
    };
    style(BoldCheck, fsBold);
    style(ItalicCheck, fsItalic);
    connect(TextFillCheck, &QCheckBox::clicked, this, [this] {
        TextFillCheck->setTristate(false);
        // A click ends the partial state, then the plain on or off value is applied.
        Apply(TextFillCheck->isChecked(), TextFillOf, SetTextFill);
    });
    connect(TextFillColorSwatch, &TColorSwatch::ColorChosen, this,
            [this](qint32 c) { Apply(c, TextFillColorOf, SetTextFillColor); });
    connect(NormalizeTextButton, &QPushButton::clicked, this, [this] {
        // The sheet size is read at the click and passed to NormalizeText for each element.
        const QSizeF sheet = m_host.SheetSize();
        // The test is always true, so every edited element is normalised.
        ApplyChange([](const TElement&) { return true; },
                    [sheet](TElement& e) { NormalizeText(e, sheet.width(), sheet.height()); },
                    true);
    });
}

// Each family is both the caption and the data of its entry.
void TFontCategory::FillFamilies() {
    // Vertical fonts (their names begin with an at sign) are left out.
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(QLatin1Char('@'))) FontCombo->addItem(family, family);
    // Entries past this count are ones Fill appended and removes again on the next Fill.
    m_systemFamilies = FontCombo->count();
}

// The test applies the edit to a copy of the font and compares, so elements that already match are
// skipped; the setter applies the same edit to each element's own font, keeping its other fields.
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

// Alignment captions come from three consecutive messages, in the same order as the entries.
void TFontCategory::Translate() {
    for (int i = 0; i < 3; ++i)
        AlignmentCombo->setItemText(i, GetMessage(8457 + i));
    BoldCheck->setText(GetMessage(8461));
    ItalicCheck->setText(GetMessage(8462));
    TextFillCheck->setText(GetMessage(8463));
    NormalizeTextButton->setText(GetMessage(8464));
    TPropertyCategory::Translate();
}

void TFontCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto name =
        Gather<QString>(edited, t, [](const TElement& e) { return TextFontOf(e).Name; });
    // A stored face the system lacks is listed as it is drawn, and stays stored as it is.
    while (FontCombo->count() > m_systemFamilies)
        FontCombo->removeItem(FontCombo->count() - 1);
    // A name that ShownFontName maps to another name counts as substituted and is never matched to
    // a system entry.
    const bool substituted = ShownFontName(name.Value) != name.Value;
    // MatchFixedString compares without case, so a stored "arial" finds the system entry "Arial".
    int entry = name.Mixed || substituted
                    ? -1
                    : FontCombo->findData(name.Value, Qt::UserRole, Qt::MatchFixedString);
    // When all elements share a face that is not listed, it is appended with the shown name as
    // caption and the stored name as data, so choosing it writes back the stored name unchanged.
    if (!name.Mixed && entry < 0 && name.Count) {
        FontCombo->addItem(ShownFontName(name.Value), name.Value);
        entry = FontCombo->count() - 1;
    }
    // -1 shows no entry when the faces differ.
    FontCombo->setCurrentIndex(entry);
    MarkMixed(FontCombo, name.Mixed);
    const auto align = Gather<int>(edited, t, PanelAlignmentOf);
    // The alignment value is used directly as the list index; a value outside 0..2 shows no entry.
    ShowEntry(AlignmentCombo, align.Value, align.Mixed);
    const auto height =
        Gather<qint32>(edited, t, [](const TElement& e) { return TextFontOf(e).Height; });
    TextHeightSpin->setValue(height.Value);
    MarkMixed(TextHeightSpin, height.Mixed);
    const auto colour =
        Gather<qint32>(edited, t, [](const TElement& e) { return TextFontOf(e).Color; });
    TextColorSwatch->ShowColor(colour.Value, colour.Mixed);
    const auto bold =
        Gather<bool>(edited, t, [](const TElement& e) { return TextFontOf(e).Bold(); });
    ShowCheck(BoldCheck, bold.Value, bold.Mixed);
    const auto italic =
        Gather<bool>(edited, t, [](const TElement& e) { return TextFontOf(e).Italic(); });
    ShowCheck(ItalicCheck, italic.Value, italic.Mixed);
    const auto fill = Gather<bool>(edited, t, TextFillOf);
    ShowCheck(TextFillCheck, fill.Value, fill.Mixed);
    const auto fillColour = Gather<qint32>(edited, t, TextFillColorOf);
    TextFillColorSwatch->ShowColor(fillColour.Value, fillColour.Mixed);
    // The count comes from the face gather.
    SetCount(name.Count);
}
