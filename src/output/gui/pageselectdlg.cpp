// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/pageselectdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Any line whose text equals this marker cannot stay selected, because Tidy deselects it.
const QString TPageSelectDlg::ReservedMarker = QStringLiteral("- - - -");

// Builds a multi-select list with select-all, select-none, OK and cancel beside it and a count
// line below. Each path that changes the selection ends in Tidy.
TPageSelectDlg::TPageSelectDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageSelectDlg"));
    PromptLabel = Named(new QLabel, "PromptLabel");
    PageList = Named(new QListWidget, "PageList");
    PageList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse clicks arrive at the viewport, not the list itself, so the filter sits there to catch
    // presses and releases.
    PageList->viewport()->installEventFilter(this);
    SelectAllButton = Named(new QPushButton, "SelectAllButton");
    SelectNoneButton = Named(new QPushButton, "SelectNoneButton");
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    StatusLabel = Named(new QLabel, "StatusLabel");
    StatusLabel->setFrameShape(QFrame::StyledPanel);

    connect(SelectAllButton, &QPushButton::clicked, this, [this] {
        PageList->selectAll();
        Tidy();
    });
    connect(SelectNoneButton, &QPushButton::clicked, this, [this] {
        PageList->clearSelection();
        Tidy();
    });
    // Tidy blocks the list's signals while it deselects markers, so its own changes do not call
    // this connection again.
    connect(PageList, &QListWidget::itemSelectionChanged, this, [this] { Tidy(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(SelectAllButton);
    side->addWidget(SelectNoneButton);
    side->addStretch(1);
    side->addWidget(OkButton);
    side->addWidget(CancelButton);
    auto* middle = new QHBoxLayout;
    middle->addWidget(PageList, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PromptLabel);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusLabel);
    resize(380, 420);
    Translate();
}

void TPageSelectDlg::Translate() {
    PromptLabel->setText(GetMessage(5602));
    SelectAllButton->setText(GetMessage(5603));
    SelectNoneButton->setText(GetMessage(5604));
    CancelButton->setText(GetMessage(5601));
    Tidy();
}

void TPageSelectDlg::SetLines(const QStringList& lines, const std::vector<int>& preselected) {
    // Signals stay blocked while the list is filled, so Tidy runs once at the end and not for each
    // new item.
    const QSignalBlocker block(PageList);
    PageList->clear();
    // Lines twice as high as the main window's font is large.
    const QFont font = QApplication::font();
    // pointSize is -1 for a font given in pixels, so the pixel size is used then; a 9 pt font
    // gives a height of 18.
    const int height = 2 * (font.pointSize() > 0 ? font.pointSize() : font.pixelSize());
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, PageList);
        // A width of 0 leaves the width to the list. The height is at least 16, so a 6 pt font
        // gives 16 rather than 12.
        item->setSizeHint(QSize(0, std::max(height, 16)));
    }
    for (int i : preselected)
        if (i >= 0 && i < PageList->count()) PageList->item(i)->setSelected(true);
    Tidy();
}

// Walks the list from the top, so the indices come out in ascending order.
std::vector<int> TPageSelectDlg::SelectedLines() const {
    std::vector<int> out;
    for (int i = 0; i < PageList->count(); ++i)
        if (PageList->item(i)->isSelected()) out.push_back(i);
    return out;
}

// Counts after deselecting the markers, so they are never counted. For 5 lines with 3 selected,
// one of them a marker, the line shows "2 / 5" after the message text.
void TPageSelectDlg::Tidy() {
    const QSignalBlocker block(PageList);
    int selected = 0;
    for (int i = 0; i < PageList->count(); ++i) {
        QListWidgetItem* item = PageList->item(i);
        if (item->text() == ReservedMarker) item->setSelected(false);
        if (item->isSelected()) ++selected;
    }
    StatusLabel->setText(QLatin1Char(' ') + GetMessage(5605) + QLatin1Char(' ') +
                        QString::number(selected) + QStringLiteral(" / ") +
                        QString::number(PageList->count()));
}

bool TPageSelectDlg::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned unchanged, so no event is swallowed. The filter runs before the
    // viewport handles the event, so Tidy sees the selection from before this press or release.
    const bool result = QDialog::eventFilter(watched, event);
    if (watched == PageList->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress))
        Tidy();
    return result;
}
