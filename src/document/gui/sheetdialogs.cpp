// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/sheetdialogs.h"

#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The four radio buttons all end up in PositionGroup's layout, so they exclude one another. "Last"
// is checked at first, and every toggle refreshes which number controls are enabled.
TInsertSheetDlg::TInsertSheetDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BlattEinfuegenDlg"));
    PositionGroup = Named(new QGroupBox, "PositionGroup");
    FirstSheetRadio = Named(new QRadioButton, "FirstSheetRadio");
    LastSheetRadio = Named(new QRadioButton, "LastSheetRadio");
    BeforeRadio = Named(new QRadioButton, "BeforeRadio");
    AfterRadio = Named(new QRadioButton, "AfterRadio");
    SheetNumberLabel = Named(new QLabel, "SheetNumberLabel");
    SheetNumberSpin = Named(new QSpinBox, "SheetNumberSpin");
    auto* pos = new QGridLayout(PositionGroup);
    pos->addWidget(FirstSheetRadio, 0, 0, 1, 3);
    pos->addWidget(LastSheetRadio, 1, 0, 1, 3);
    pos->addWidget(BeforeRadio, 2, 0);
    pos->addWidget(AfterRadio, 3, 0);
    // The label and spin box span rows 2 and 3, so one sheet number serves both "before" and
    // "after".
    pos->addWidget(SheetNumberLabel, 2, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    pos->addWidget(SheetNumberSpin, 2, 2, 2, 1, Qt::AlignVCenter);
    CountGroup = Named(new QGroupBox, "CountGroup");
    CountSpin = Named(new QSpinBox, "CountSpin");
    // A copy may be made from 1 to 99 times.
    CountSpin->setRange(1, 99);
    auto* count = new QHBoxLayout(CountGroup);
    count->addWidget(CountSpin);
    count->addStretch(1);
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton* rb : {FirstSheetRadio, LastSheetRadio, BeforeRadio, AfterRadio})
        connect(rb, &QRadioButton::toggled, this, &TInsertSheetDlg::UpdateEnabled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PositionGroup);
    layout->addWidget(CountGroup);
    layout->addLayout(buttons);
    LastSheetRadio->setChecked(true);
    Translate();
}

void TInsertSheetDlg::Translate() {
    // The title depends on m_copy, which is why Prepare calls Translate again after setting it.
    setWindowTitle(GetMessage(m_copy ? 6109 : 6100));
    PositionGroup->setTitle(GetMessage(6101));
    FirstSheetRadio->setText(GetMessage(6102));
    LastSheetRadio->setText(GetMessage(6103));
    BeforeRadio->setText(GetMessage(6104));
    AfterRadio->setText(GetMessage(6105));
    SheetNumberLabel->setText(GetMessage(6106));
    CancelButton->setText(GetMessage(6107));
    CountGroup->setTitle(GetMessage(6108));
}

void TInsertSheetDlg::Prepare(int sheetCount, int current, bool copy) {
    // A sheet count below 1 is treated as 1, so the spin range 1..m_sheetCount is never empty.
    m_sheetCount = std::max(1, sheetCount);
    m_copy = copy;
    SheetNumberSpin->setRange(1, m_sheetCount);
    // The spin shows 1-based sheet numbers: current index 2 becomes sheet 3, and an index of -1 or
    // one past the end is clamped into 1..m_sheetCount.
    SheetNumberSpin->setValue(std::clamp(current + 1, 1, m_sheetCount));
    // The count is reset on each call, while the chosen radio button is kept from the dialog's
    // previous use.
    CountSpin->setValue(1);
    CountGroup->setVisible(copy);
    Translate();
    UpdateEnabled();
    // adjustSize fits the dialog to the count group appearing or disappearing.
    adjustSize();
}

void TInsertSheetDlg::UpdateEnabled() {
    const bool numbered = BeforeRadio->isChecked() || AfterRadio->isChecked();
    SheetNumberSpin->setEnabled(numbered);
    SheetNumberLabel->setEnabled(numbered);
}

// Turns the choice into a 0-based insert position. With 5 sheets and the spin at 3, "before" gives
// 2, "after" gives 3, "first" gives 0 and "last" gives 5.
int TInsertSheetDlg::Position() const {
    if (FirstSheetRadio->isChecked()) return 0;
    if (BeforeRadio->isChecked()) return SheetNumberSpin->value() - 1;
    if (AfterRadio->isChecked()) return SheetNumberSpin->value();
    return m_sheetCount;
}

int TInsertSheetDlg::Count() const {
    // Outside copy mode the hidden count spin is ignored and exactly one sheet is inserted.
    return m_copy ? CountSpin->value() : 1;
}

// ---------------------------------------------------------------------------------------------

TSortSheetsDlg::TSortSheetsDlg(QWidget* parent) : QDialog(parent) {
    // The viewport filter turns presses on selected entries into drags of the whole block instead
    // of new selections.
    setObjectName(QStringLiteral("BlattSortierenDlg"));
    NoteLabel = Named(new QLabel, "NoteLabel");
    NoteLabel->setWordWrap(true);
    SheetList = Named(new QListWidget, "SheetList");
    SheetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SheetList->viewport()->installEventFilter(this);
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NoteLabel);
    layout->addWidget(SheetList, 1);
    layout->addLayout(buttons);
    resize(360, 440);
    Translate();
}

void TSortSheetsDlg::Translate() {
    setWindowTitle(GetMessage(6200));
    NoteLabel->setText(GetMessage(6201));
    CancelButton->setText(GetMessage(6202));
}

// m_order starts as the identity; three captions give {0, 1, 2}. Only the current sheet starts
// selected, and an out-of-range current selects nothing.
void TSortSheetsDlg::SetCaptions(const QStringList& captions, int current) {
    m_captions = captions;
    m_order.resize(size_t(captions.size()));
    for (int i = 0; i < int(m_order.size()); ++i)
        m_order[size_t(i)] = i;
    std::vector<bool> selected(m_order.size(), false);
    if (current >= 0 && current < int(selected.size())) selected[size_t(current)] = true;
    Fill(selected);
}

// Rebuilds every item from m_order, so entry i shows the caption of sheet m_order[i]. selected
// must hold one flag per entry.
void TSortSheetsDlg::Fill(const std::vector<bool>& selected) {
    SheetList->clear();
    for (size_t i = 0; i < m_order.size(); ++i) {
        auto* item = new QListWidgetItem(m_captions.value(m_order[i]), SheetList);
        item->setSelected(selected[i]);
    }
}

bool TSortSheetsDlg::MoveSelection(int delta) {
    const int n = int(m_order.size());
    std::vector<bool> selected(static_cast<size_t>(n), false);
    // first and last bound the selected entries. If nothing is selected, last stays -1 and nothing
    // moves.
    int first = n, last = -1;
    for (int i = 0; i < n; ++i) {
        selected[size_t(i)] = SheetList->item(i)->isSelected();
        if (selected[size_t(i)]) {
            first = std::min(first, i);
            last = std::max(last, i);
        }
    }
    if (last < 0) return false;
    // Every selected entry moves by the same number of places; the block stops at the ends.
    delta = std::clamp(delta, -first, n - 1 - last);
    if (delta == 0) return false;
    std::vector<int> order(size_t(n), -1);
    std::vector<bool> nowSelected(size_t(n), false);
    // The selected entries are placed first at their shifted indices, keeping the gaps between
    // them; -1 marks places still free.
    for (int i = 0; i < n; ++i)
        if (selected[size_t(i)]) {
            order[size_t(i + delta)] = m_order[size_t(i)];
            nowSelected[size_t(i + delta)] = true;
        }
    int next = 0;
    // The unselected entries then fill the free places from the top in their old order. There are
    // exactly as many free places as unselected entries, so next stays below n. For example,
    // {a,b,c,d,e} with b and d selected and a delta of 1 puts b at 2 and d at 4; a, c and e fill
    // 0, 1 and 3, giving {a,c,b,e,d}.
    for (int i = 0; i < n; ++i) {
        if (selected[size_t(i)]) continue;
        while (order[size_t(next)] != -1)
            ++next;
        order[size_t(next)] = m_order[size_t(i)];
    }
    m_order = order;
    // The moved entries stay selected at their new rows, so a drag can go on with the same block.
    Fill(nowSelected);
    return true;
}

bool TSortSheetsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != SheetList->viewport()) return QDialog::eventFilter(watched, event);
    // row() of a null item is -1, so a point with no entry under it gives -1.
    auto rowAt = [this](QEvent* e) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        return SheetList->row(SheetList->itemAt(p));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int row = rowAt(event);
        auto* e = static_cast<QMouseEvent*>(event);
        // A press on a selected entry without modifiers starts a drag of the selection.
        if (row >= 0 && SheetList->item(row)->isSelected() && e->button() == Qt::LeftButton &&
            e->modifiers() == Qt::NoModifier) {
            // Returning true keeps the list from changing the selection for this press. Other
            // presses fall through and select as usual.
            m_dragRow = row;
            return true;
        }
        m_dragRow = -1;
        break;
    }
    case QEvent::MouseMove:
        if (m_dragRow >= 0) {
            const int row = rowAt(event);
            if (row >= 0 && row != m_dragRow) {
                const int before = m_dragRow;
                // The offset is measured from the row the drag last reached, and m_dragRow follows
                // only when the block moved. For example, moving from row 2 to row 4 shifts the
                // block two places down.
                if (MoveSelection(row - before)) m_dragRow = row;
            }
            // Moves during a drag are consumed, so the list does not extend its selection as the
            // mouse moves.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragRow >= 0) {
            m_dragRow = -1;
            // The release that ends a drag is consumed as well; Order() then reflects the new
            // arrangement.
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
