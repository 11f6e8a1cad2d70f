// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/fields.h"

#include "editor/properties.h"
#include "elements/renderer.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QStyle>
#include <cmath>

// Stores the state as a dynamic property and re-polishes the widget; it returns early when the
// state is unchanged, skipping the re-polish.
void MarkMixed(QWidget* w, bool mixed) {
    if (w->property("mixed").toBool() == mixed) return;
    w->setProperty("mixed", mixed);
    w->setToolTip(mixed ? GetMessage(8320) : QString());
    // Unpolish followed by polish makes the style re-read the widget's properties, so a style
    // sheet keyed on "mixed" takes effect.
    w->style()->unpolish(w);
    w->style()->polish(w);
}

void ShowCheck(QCheckBox* box, bool on, bool mixed) {
    // Tristate only while mixed; the click handlers switch it off again.
    box->setTristate(mixed);
    box->setCheckState(mixed ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked);
}

void ShowEntry(QComboBox* list, int entry, bool mixed) {
    // Index -1 shows no entry, both for mixed values and for an entry out of range.
    list->setCurrentIndex(mixed || entry < 0 || entry >= list->count() ? -1 : entry);
}

void ShowText(QLineEdit* edit, const QString& text, bool mixed) {
    if (edit->text() != text) edit->setText(text);
    // Clearing the flag means a later editingFinished without typing applies nothing.
    edit->setModified(false);
    MarkMixed(edit, mixed);
}

// ---------------------------------------------------------------------------------------------

TNumberField::TNumberField(const char* name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QString::fromLatin1(name));
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &TNumberField::Finish);
}

void TNumberField::SetLimits(double lower, double upper) {
    m_lower = lower;
    m_upper = upper;
}

void TNumberField::ShowValue(double value, bool mixed) {
    // f is 10 to the power of the decimals, so with 2 decimals 3.14159 becomes 314.159, rounds to
    // 314 and is shown as 3.14.
    const double f = std::pow(10.0, m_decimals);
    QString text = FormatLength(std::nearbyint(value * f) / f);
    // The FormatLength text is kept only for two decimals; any other count is formatted with that
    // many fixed decimals and the local separator.
    if (m_decimals != 2) {
        text = QString::number(std::nearbyint(value * f) / f, 'f', m_decimals);
        text.replace(QLatin1Char('.'), LocalDecimalSeparator());
    }
    ShowText(this, text, mixed);
}

void TNumberField::Finish() {
    if (!isModified()) return;
    setModified(false);
    const double f = std::pow(10.0, m_decimals);
    // Parses, rounds to the shown decimals, then clamps: with limits 0..360, typed 400.456 becomes
    // 400.46 and then 360.
    const double v = std::clamp(std::nearbyint(ParseNumber(text()) * f) / f, m_lower, m_upper);
    // The field is rewritten with the applied value before Entered is emitted.
    ShowValue(v);
    Q_EMIT Entered(v);
}

// ---------------------------------------------------------------------------------------------

TColorSwatch::TColorSwatch(const char* name, QWidget* parent) : QToolButton(parent) {
    setObjectName(QString::fromLatin1(name));
    setMinimumWidth(48);
    setAutoRaise(false);
    ShowColor(0);
    connect(this, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ToQColor(m_color), this);
        // Packs red into the low byte, green into the next and blue into the third, so pure blue
        // gives 0xFF0000.
        if (c.isValid()) Choose(qint32(c.red() | c.green() << 8 | c.blue() << 16));
    });
}

void TColorSwatch::ShowColor(qint32 color, bool mixed) {
    m_color = color;
    m_mixed = mixed;
    // Differing colours: "?" on the light blue 0xFEEBDA of the colour fields.
    const QColor c = mixed ? QColor(0xDA, 0xEB, 0xFE) : ToQColor(color);
    setText(mixed ? QStringLiteral("?") : QString());
    setToolTip(mixed ? GetMessage(8320) : QString());
    // c.name() gives the #rrggbb form used as the button's background.
    setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid palette(dark); "
                                 "min-height: 16px; }")
                      .arg(c.name()));
}

void TColorSwatch::Choose(qint32 color) {
    // Shown first, so the swatch is no longer mixed when listeners react to the signal.
    ShowColor(color);
    Q_EMIT ColorChosen(color);
}

void ShowTypeface(QWidget* field, const QString& family) {
    // An empty family, or the one already shown, changes nothing; every other font attribute
    // stays.
    if (family.isEmpty() || field->font().family() == family) return;
    QFont f = field->font();
    f.setFamily(family);
    field->setFont(f);
}
