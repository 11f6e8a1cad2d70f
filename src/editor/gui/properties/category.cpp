#include "editor/gui/properties/category.h"

#include "platform/messages.h"

#include <QGridLayout>
#include <QLabel>

TPropertyCategory::TPropertyCategory(const char* name, TPropCategory kind, int captionMessage,
                                     TPropertyHost& host)
    : TCategoryPanel(name), m_host(host), m_kind(kind), m_caption(captionMessage) {
    m_grid = new QGridLayout(Content());
    m_grid->setContentsMargins(6, 4, 6, 6);
    m_grid->setColumnStretch(1, 1);
}

QLabel* TPropertyCategory::Label(int message) {
    auto* l = new QLabel;
    m_labels.emplace_back(l, message);
    return l;
}

QLabel* TPropertyCategory::Row(int message, QWidget* control) {
    const int row = m_grid->rowCount();
    QLabel* label = message ? Label(message) : nullptr;
    if (label) m_grid->addWidget(label, row, 0);
    m_grid->addWidget(control, row, message ? 1 : 0, 1, message ? 1 : 2);
    return label;
}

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
