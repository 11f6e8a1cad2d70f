// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/category.h"

#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

// Lays the controls out in a grid on the panel's content widget. Column 1 stretches, so the
// controls take the spare width while the labels in column 0 keep their own size.
TPropertyCategory::TPropertyCategory(const char* name, TPropCategory kind, int captionMessage,
                                     TPropertyHost& host)
    : TCategoryPanel(name), m_host(host), m_kind(kind), m_caption(captionMessage) {
    m_grid = new QGridLayout(Content());
    m_grid->setContentsMargins(6, 4, 6, 6);
    m_grid->setColumnStretch(1, 1);
}

// Only records the label with its message number; the text is set later by Translate, so a label
// stays empty until Translate has run once.
QLabel* TPropertyCategory::Label(int message) {
    auto* l = new QLabel;
    m_labels.emplace_back(l, message);
    return l;
}

// Each call appends at the current row count. Without a message, the control starts in column 0
// and spans both columns, for check boxes and buttons that carry their own text.
QLabel* TPropertyCategory::Row(int message, QWidget* control) {
    const int row = m_grid->rowCount();
    QLabel* label = message ? Label(message) : nullptr;
    if (label) m_grid->addWidget(label, row, 0);
    m_grid->addWidget(control, row, message ? 1 : 0, 1, message ? 1 : 2);
    return label;
}

// The count is kept so that Translate can rebuild the caption in a new language. For example,
// caption text "Bauteil" with count 3 gives "Bauteil - [3]".
void TPropertyCategory::SetCount(int count) {
    m_count = count;
    SetCaption(GetMessage(CaptionMessage()) + CountOpening() + QString::number(count) +
               QStringLiteral("]"));
}

void TPropertyCategory::Translate() {
    for (auto [l, message] : m_labels)
        l->setText(GetMessage(message));
    SetCount(m_count);
}

// Each shown length is rounded to two decimals before Gather compares them, so 12.3400001 and
// 12.3399999 both become 12.34 and do not show as mixed. With scale 2 and minimum 0.5, the limits
// are 1 .. 2400.
int TPropertyCategory::ShowLength(TNumberField* field, const std::vector<TElement*>& edited,
                                  const std::function<double(const TElement&)>& get,
                                  double minimum) {
    const double scale = m_host.Scale();
    // Compared as shown, so that float noise does not count as a difference.
    const auto v = Gather<double>(edited, Types(), [&](const TElement& e) {
        return std::nearbyint(ShownLength(get(e), scale) * 100) / 100;
    });
    field->SetLimits(scale * minimum, scale * 1200);
    field->ShowValue(v.Value, v.Mixed);
    return v.Count;
}

// The typed value is turned back into world units. Only shapes whose centre on that axis is more
// than 0.001 away are moved, and the change counts as geometry.
void TPropertyCategory::ConnectCentre(TNumberField* field, bool x) {
    connect(field, &TNumberField::Entered, this, [this, x](double shown) {
        const double v = WorldLength(shown, m_host.Scale());
        ApplyChange(
            [x, v](const TElement& e) {
                const TRPoint c = ShapeCenter(e);
                return std::fabs((x ? c.X : c.Y) - v) > 0.001;
            },
            [x, v](TElement& e) { SetShapeCenter(e, x, v); }, true);
    });
}
