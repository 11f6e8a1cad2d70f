// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categorypanel.h"

#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// TSpinEdit

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    // The range is set before anything else, so validate and fixup below always clamp against
    // these bounds.
    setRange(minimum, maximum);
    setKeyboardTracking(false); // a typed number applies when the field is left
    // With this mode, leaving an out-of-range or unfinished text makes QAbstractSpinBox call
    // fixup, which clamps the number, instead of going back to the last value.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Lets validate and fixup judge only the number. For example, with suffix " mm", "25 mm" becomes
// "25".
QString TSpinEdit::Number(const QString& text) const {
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix())) t.chop(suffix().size());
    return t.trimmed();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    const QString t = Number(input);
    // An empty field or a lone minus is Intermediate, so typing can continue from there.
    if (t.isEmpty() || t == QLatin1String("-")) return QValidator::Intermediate;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Non-integer text and texts longer than 12 characters are Invalid, so the keystroke is
    // refused.
    if (!ok || t.size() > 12) return QValidator::Invalid;
    // A number outside the range stays Intermediate and is kept while typing. For example, 1500 in
    // 0..1000 is clamped only when the field is left.
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// Unparseable or empty text counts as 0 before clamping, and the prefix and suffix are put back.
// With range 5..1000, "1500" becomes "1000" and "" becomes "5".
void TSpinEdit::fixup(QString& input) const {
    bool ok = false;
    const qlonglong v = Number(input).toLongLong(&ok);
    input = prefix() + QString::number(std::clamp<qlonglong>(ok ? v : 0, minimum(), maximum())) +
            suffix();
}

// ---------------------------------------------------------------------------------------------
// TCategoryPanel

namespace {
// Settings files keep the names the categories were first stored under.
const std::pair<const char*, const char*> kSettingsKeys[] = {
    {"PositionCategory", "CP_Position"},     {"OutlineCategory", "CP_Umriss"},
    {"LineEndsCategory", "CP_Linienenden"},  {"FillCategory", "CP_Fuellung"},
    {"EllipseCategory", "CP_Kreis"},         {"RectangleCategory", "CP_Rechteck"},
    {"FontCategory", "CP_Schriftart"},       {"TextCategory", "CP_Text"},
    {"TextLinksCategory", "CP_TextVerlinkung"}, {"TextBoxCategory", "CP_Mengentext"},
    {"ContactCategory", "CP_Kontakt"},       {"ComponentCategory", "CP_Bauteil"},
    {"LibraryCaptionCategory", "CP_BiboName"}, {"ComponentContactsCategory", "CP_BauteilKontakte"},
    {"ParentChildCategory", "CP_ParentChild"}, {"JunctionCategory", "CP_Loetpunkt"},
    {"DimensionCategory", "CP_Bemassung"},   {"PictureCategory", "CP_Bild"},
    {"SheetCategory", "CP_Blatt"},           {"ScaleCategory", "CP_Massstab"},
    {"FormSheetCategory", "CP_Formblatt"},
};
} // namespace

// A linear search over the table; a name without an entry is used as its own key.
QString TCategoryPanel::SettingsKey() const {
    for (const auto& [name, key] : kSettingsKeys)
        if (objectName() == QLatin1String(name)) return QString::fromLatin1(key);
    return objectName();
}

// The header is checkable, and checked means open; panels start open with a down arrow.
TCategoryPanel::TCategoryPanel(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    m_header = new QToolButton;
    m_header->setObjectName(objectName() + QStringLiteral("Header"));
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setAutoRaise(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setStyleSheet(QStringLiteral(
        "QToolButton { background: palette(midlight); border: 1px solid palette(mid); "
        "padding: 2px; text-align: left; }"));
    m_content = new QWidget;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    // SetCollapsed calls setChecked again with the same state. That emits no second toggled
    // signal, so there is no loop.
    connect(m_header, &QToolButton::toggled, this, [this](bool open) { SetCollapsed(!open); });
}

void TCategoryPanel::SetCaption(const QString& caption) {
    m_header->setText(caption);
}

QString TCategoryPanel::Caption() const {
    return m_header->text();
}

// Can also be called directly, for example when restoring the folded state. It keeps the check
// state, the arrow and the content visibility in step.
void TCategoryPanel::SetCollapsed(bool collapsed) {
    m_header->setChecked(!collapsed);
    m_header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    m_content->setVisible(!collapsed);
}

// The folded state is read from the header's check state, so no separate field can disagree with
// it.
bool TCategoryPanel::Collapsed() const {
    return !m_header->isChecked();
}
