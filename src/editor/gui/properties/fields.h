// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls the element categories share: number fields that show several elements' values,
// colour swatches, and mixed states of check boxes and style lists.

#include <QLineEdit>
#include <QToolButton>

class QCheckBox;
class QComboBox;

// A number field with two decimals. A value typed in applies on ENTER or when the field is
// left, clamped into its limits; leaving it untouched applies nothing, so a field showing the
// first of differing values never copies that value onto the others.
class TNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberField(const char* name, QWidget* parent = nullptr);
    void SetLimits(double lower, double upper);
    void SetDecimals(int decimals) { m_decimals = decimals; }
    // Shows a value; `mixed` marks it as the first of differing values.
    void ShowValue(double value, bool mixed = false);
    double Lower() const { return m_lower; }
    double Upper() const { return m_upper; }

Q_SIGNALS:
    void Entered(double value);

private:
    void Finish();
    double m_lower = 0, m_upper = 1e9;
    int m_decimals = 2;
};

// A colour field: a swatch that opens the colour dialog. Differing colours show "?" on light
// blue.
class TColorSwatch : public QToolButton {
    Q_OBJECT
public:
    explicit TColorSwatch(const char* name, QWidget* parent = nullptr);
    void ShowColor(qint32 color, bool mixed = false);
    qint32 Color() const { return m_color; }
    bool Mixed() const { return m_mixed; }
    // As if the user had chosen the colour in the dialog.
    void Choose(qint32 color);

Q_SIGNALS:
    void ColorChosen(qint32 color);

private:
    qint32 m_color = 0;
    bool m_mixed = false;
};

// Marks a field as showing the first of differing values (its tip says so).
void MarkMixed(QWidget* w, bool mixed);
// A check box grey while the elements differ; a click sets it for all.
void ShowCheck(QCheckBox* box, bool on, bool mixed);
// A list shows no entry while the elements differ (or the value has no entry).
void ShowEntry(QComboBox* list, int entry, bool mixed);
// Text of a field, set only when it differs, so the caret of an unchanged field stays.
void ShowText(QLineEdit* edit, const QString& text, bool mixed = false);
// Shows a field in an element's typeface (its size stays); none keeps the field's own.
void ShowTypeface(QWidget* field, const QString& family);
