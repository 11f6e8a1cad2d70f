// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/pagespanel.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Column 0 holds the number and column 1 the name. The viewport's event filter lets the panel see
// presses, moves and releases, which it uses for row dragging.
TSheetListPanel::TSheetListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PagesContent"));
    PagesTable = Named(new QTableWidget(0, 2), "PagesTable");
    PagesTable->horizontalHeader()->setVisible(false);
    PagesTable->verticalHeader()->setVisible(false);
    PagesTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    PagesTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PagesTable->horizontalHeader()->setStretchLastSection(true);
    // The number column is as wide as five digits plus 8 px; the name column stretches over the
    // rest.
    PagesTable->setColumnWidth(0, PagesTable->fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                                    8);
    PagesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    PagesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    PagesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PagesTable->setMouseTracking(true);
    PagesTable->viewport()->installEventFilter(this);

    PagesMenu = Named(new QMenu(this), "PagesMenu");
    PagesDeleteAction = Named(PagesMenu->addAction(QString()), "PagesDeleteAction");
    PagesNewSheetMenu = Named(PagesMenu->addMenu(QString()), "PagesNewSheetMenu");
    PagesNewHereAction = PagesNewSheetMenu->addAction(QString());
    PagesNewFirstAction = PagesNewSheetMenu->addAction(QString());
    PagesNewLastAction = PagesNewSheetMenu->addAction(QString());
    PagesCopySheetMenu = Named(PagesMenu->addMenu(QString()), "PagesCopySheetMenu");
    PagesCopyHereAction = PagesCopySheetMenu->addAction(QString());
    PagesCopyLastAction = PagesCopySheetMenu->addAction(QString());
    PagesCopyMoreAction = PagesCopySheetMenu->addAction(QString());
    PagesMenu->addSeparator();
    PagesPropertiesAction = Named(PagesMenu->addAction(QString()), "PagesPropertiesAction");
    connect(PagesDeleteAction, &QAction::triggered, this, &TSheetListPanel::DeleteRequested);
    // These positions follow NewSheetRequested's rule: m_current + 1 is directly after the current
    // row, 0 is first and RowCount() is after the last. With current row 2 of five rows, "here"
    // asks for 3 and "last" asks for 5.
    connect(PagesNewHereAction, &QAction::triggered, this,
            [this] { Q_EMIT NewSheetRequested(m_current + 1); });
    connect(PagesNewFirstAction, &QAction::triggered, this, [this] { Q_EMIT NewSheetRequested(0); });
    connect(PagesNewLastAction, &QAction::triggered, this,
            [this] { Q_EMIT NewSheetRequested(RowCount()); });
    // Both copy actions use the current row as the source; with m_current 2, "here" emits
    // CopyRequested(2, 3).
    connect(PagesCopyHereAction, &QAction::triggered, this,
            [this] { Q_EMIT CopyRequested(m_current, m_current + 1); });
    connect(PagesCopyLastAction, &QAction::triggered, this,
            [this] { Q_EMIT CopyRequested(m_current, RowCount()); });
    connect(PagesCopyMoreAction, &QAction::triggered, this, &TSheetListPanel::CopyMoreRequested);
    connect(PagesPropertiesAction, &QAction::triggered, this, &TSheetListPanel::PropertiesRequested);

    // The button is a child of the viewport, so its geometry uses the same viewport coordinates as
    // visualRect in PlaceMenuButton. It stays hidden until a row is current.
    PagesMenuButton = Named(new QToolButton(PagesTable->viewport()), "PagesMenuButton");
    PagesMenuButton->setText(QStringLiteral("..."));
    PagesMenuButton->setMenu(PagesMenu);
    PagesMenuButton->setPopupMode(QToolButton::InstantPopup);
    PagesMenuButton->setVisible(false);

    // m_filling stops SetRows' own setCurrentCell from being reported as a user's choice. A click
    // on the row that is already current emits nothing either.
    connect(PagesTable, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (m_filling || row < 0 || row == m_current) return;
        Q_EMIT RowSelected(row);
    });
    // Scrolling moves the current row's cell, so the menu button has to follow it.
    connect(PagesTable->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TSheetListPanel::PlaceMenuButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(PagesTable, 1);
    PagesTableOfContentsButton = Named(new QPushButton, "PagesTableOfContentsButton");
    connect(PagesTableOfContentsButton, &QPushButton::clicked, this,
            &TSheetListPanel::TableOfContentsRequested);
    layout->addWidget(PagesTableOfContentsButton);
    Translate();
}

void TSheetListPanel::Translate() {
    PagesDeleteAction->setText(GetMessage(7751));
    PagesNewSheetMenu->setTitle(GetMessage(7752));
    PagesNewHereAction->setText(GetMessage(7753));
    PagesNewFirstAction->setText(GetMessage(7754));
    PagesNewLastAction->setText(GetMessage(7756));
    PagesCopySheetMenu->setTitle(GetMessage(7757));
    PagesCopyHereAction->setText(GetMessage(7753));
    PagesCopyLastAction->setText(GetMessage(7756));
    PagesCopyMoreAction->setText(GetMessage(7758));
    PagesPropertiesAction->setText(GetMessage(7759));
    PagesTableOfContentsButton->setText(GetMessage(1421));
}

int TSheetListPanel::RowCount() const {
    return PagesTable->rowCount();
}

// While m_filling is set, currentCellChanged signals raised by setRowCount and setCurrentCell do
// not reach RowSelected.
void TSheetListPanel::SetRows(const std::vector<TRow>& rows, int current) {
    m_filling = true;
    PagesTable->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* number = new QTableWidgetItem(rows[size_t(i)].Number);
        number->setTextAlignment(Qt::AlignCenter);
        auto* name = new QTableWidgetItem(rows[size_t(i)].Name);
        name->setToolTip(rows[size_t(i)].Hint);
        PagesTable->setItem(i, 0, number);
        PagesTable->setItem(i, 1, name);
    }
    // A current index outside the rows, such as -1 or rows.size(), means there is no current row:
    // the selection is cleared and PlaceMenuButton hides the button.
    m_current = (current >= 0 && current < int(rows.size())) ? current : -1;
    if (m_current >= 0) {
        // With rows selected whole, the current cell selects its row (selectRow would look for
        // a column under the hidden header and lose the current row).
        PagesTable->setCurrentCell(m_current, 1);
        PagesTable->scrollToItem(PagesTable->item(m_current, 1), QAbstractItemView::PositionAtCenter);
    } else {
        PagesTable->clearSelection();
    }
    m_filling = false;
    // This call must come after m_current is settled, because the button's place depends on the
    // current row's rectangle.
    PlaceMenuButton();
}

void TSheetListPanel::PlaceMenuButton() {
    if (m_current < 0) {
        PagesMenuButton->setVisible(false);
        return;
    }
    // The button sits at the right end of the name cell: kRowHeight - 4 = 20 px wide, inset 2 px
    // at top and bottom. It is shown only while that cell overlaps the viewport, so it disappears
    // when the current row is scrolled out of view.
    const QRect r = PagesTable->visualRect(PagesTable->model()->index(m_current, 1));
    const int w = kRowHeight - 4;
    PagesMenuButton->setGeometry(r.right() - w - 1, r.top() + 2, w, r.height() - 4);
    PagesMenuButton->setVisible(r.isValid() && r.intersects(PagesTable->viewport()->rect()));
    PagesMenuButton->raise();
}

void TSheetListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceMenuButton();
}

bool TSheetListPanel::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other watched object go straight to the base class.
    if (watched != PagesTable->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only a left press can start a row drag. It records the row under the cursor, which is -1
        // below the last row or for any other button.
        m_pressRow = e->button() == Qt::LeftButton ? PagesTable->rowAt(int(e->position().y())) : -1;
        break;
    }
    case QEvent::MouseMove:
        // While a row is dragged the selection stays on it.
        if (m_pressRow >= 0) return true;
        break;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // m_pressRow is cleared before any check, so every release ends a drag, including a
        // release of another button.
        const int from = m_pressRow;
        m_pressRow = -1;
        if (e->button() != Qt::LeftButton || from < 0) break;
        int to = PagesTable->rowAt(int(e->position().y()));
        // A release below the last row, where rowAt gives -1 at a positive y, counts as a drop on
        // the last row; a release above the viewport gives no target. For example, dragging row 1
        // into the empty space under five rows emits RowMoved(1, 4).
        if (to < 0 && e->position().y() > 0) to = RowCount() - 1;
        // A row dropped on another row moves its sheet there.
        if (to >= 0 && to != from) Q_EMIT RowMoved(from, to);
        break;
    }
    // A resize of the viewport changes the cell rectangles, so the button is placed again.
    case QEvent::Resize:
        PlaceMenuButton();
        break;
    default:
        break;
    }
    // Presses and releases are never swallowed, so the table still selects the pressed row; only
    // moves during a drag are eaten.
    return QWidget::eventFilter(watched, event);
}

// Qt::Tool makes this a separate tool window over its parent. It starts with an empty layout until
// TakeContent adds the list.
TPagesPanel::TPagesPanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TPagesPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    setWindowTitle(GetMessage(7750));
}

// Adding the widget to this layout reparents it into the window, and show makes it visible in its
// new place.
void TPagesPanel::TakeContent(QWidget* content) {
    layout()->addWidget(content);
    content->show();
}

// Closed is emitted only after the base class has handled the close event.
void TPagesPanel::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT Closed();
}
