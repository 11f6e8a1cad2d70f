// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/BitmapExplorerDlg.h"

#include "document/document.h"
#include "elements/PixelBitmap.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Item data role that holds the node's index into m_entries. Nodes with a negative index stand for
// no picture: UpdateButtons keeps the single button off for them, and EntryOf returns null for
// them.
constexpr int kEntryRole = Qt::UserRole;
// Resolution preselected in CB_Resample. If it is not among BitmapResolutionChoices, findData
// gives -1, no choice is current, and MaximumDpi then returns 0.
constexpr int kDefaultMaximum = 300;
} // namespace

TBitmapExplorerDlg::TBitmapExplorerDlg(TDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc) {
    setObjectName(QStringLiteral("BitmapExplorerDlg"));
    // Non-modal, so the document can change while the dialog is open. This is why the dialog
    // rebuilds on activation and EntryOf checks the picture again.
    setModal(false);
    TV = Named(new QTreeWidget, "TV");
    TV->setHeaderHidden(true);
    TV->setRootIsDecorated(true);
    TV->setFont(QFont(QStringLiteral("monospace")));
    GB_Sortierung = Named(new QGroupBox, "GB_Sortierung");
    RB_NoSort = Named(new QRadioButton, "RB_NoSort");
    RB_SortMem = Named(new QRadioButton, "RB_SortMem");
    RB_SortDPI = Named(new QRadioButton, "RB_SortDPI");
    RB_NoSort->setChecked(true);
    auto* sorts = new QHBoxLayout(GB_Sortierung);
    for (QRadioButton* rb : {RB_NoSort, RB_SortMem, RB_SortDPI}) {
        sorts->addWidget(rb);
        // toggled fires for the button that turns off as well as the one that turns on; checking
        // `on` makes each change of sorting rebuild exactly once.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Rebuild();
        });
    }
    L_Bitmaps = Named(new QLabel, "L_Bitmaps");
    L_BitmapsWert = Named(new QLabel, "L_BitmapsWert");
    L_Speicher = Named(new QLabel, "L_Speicher");
    L_SpeicherWert = Named(new QLabel, "L_SpeicherWert");
    auto* figures = new QGridLayout;
    figures->addWidget(L_Bitmaps, 0, 0);
    figures->addWidget(L_BitmapsWert, 0, 1);
    figures->addWidget(L_Speicher, 1, 0);
    figures->addWidget(L_SpeicherWert, 1, 1);
    figures->setColumnStretch(1, 1);

    GB_Resample = Named(new QGroupBox, "GB_Resample");
    CB_Resample = Named(new QComboBox, "CB_Resample");
    for (int dpi : BitmapResolutionChoices())
        CB_Resample->addItem(QString::number(dpi), dpi);
    CB_Resample->setCurrentIndex(CB_Resample->findData(kDefaultMaximum));
    B_ResampleSingle = Named(new QPushButton, "B_ResampleSingle");
    B_ResampleAll = Named(new QPushButton, "B_ResampleAll");
    auto* resample = new QVBoxLayout(GB_Resample);
    auto* choice = new QHBoxLayout;
    choice->addWidget(CB_Resample);
    choice->addWidget(new QLabel(QStringLiteral("dpi")));
    choice->addStretch();
    resample->addLayout(choice);
    resample->addWidget(B_ResampleSingle);
    resample->addWidget(B_ResampleAll);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GB_Sortierung);
    layout->addWidget(TV, 1);
    layout->addLayout(figures);
    layout->addWidget(GB_Resample);
    resize(420, 520);

    // Only a choice made with the mouse shows the picture, not moving through the list.
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const TBitmapEntry* e = EntryOf(item);
        if (e && ShowPicture) ShowPicture(*e->Picture);
    });
    // A click makes the item current before it selects it: the button follows the selection.
    connect(TV, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(B_ResampleSingle, &QPushButton::clicked, this, [this] { ReduceSelected(); });
    connect(B_ResampleAll, &QPushButton::clicked, this, [this] { ReduceAll(); });
    Translate();
    Rebuild();
}

void TBitmapExplorerDlg::Translate() {
    setWindowTitle(GetMessage(7450));
    GB_Sortierung->setTitle(GetMessage(7451));
    RB_NoSort->setText(GetMessage(7452));
    RB_SortMem->setText(GetMessage(7453));
    RB_SortDPI->setText(GetMessage(7454));
    L_Bitmaps->setText(GetMessage(7457));
    L_Speicher->setText(GetMessage(7458));
    GB_Resample->setTitle(GetMessage(7455));
    B_ResampleSingle->setText(GetMessage(7463));
    B_ResampleAll->setText(QStringLiteral(">>  ") + GetMessage(7456));
}

// Maps the radio buttons to the tree order. Sheet order is the fallback, and RB_NoSort is checked
// at start.
TBitmapSort TBitmapExplorerDlg::Sort() const {
    if (RB_SortMem->isChecked()) return TBitmapSort::Memory;
    if (RB_SortDPI->isChecked()) return TBitmapSort::Dpi;
    return TBitmapSort::Sheet;
}

int TBitmapExplorerDlg::MaximumDpi() const {
    return CB_Resample->currentData().toInt();
}

// Items keep indices into m_entries, and these become meaningless once the list is collected
// again. So the chosen picture is remembered by pointer first and found again afterwards. For
// example, a picture at index 3 that moves to index 0 under memory sorting stays chosen.
void TBitmapExplorerDlg::Rebuild() {
    // The chosen picture stays chosen when it is still there.
    const TPixelBitmap* chosen = nullptr;
    // Only a current item that is also selected counts as chosen; a current item left over after
    // the selection was cleared does not.
    if (QTreeWidgetItem* current = TV->currentItem(); current && current->isSelected()) {
        const int i = current->data(0, kEntryRole).toInt();
        if (i >= 0 && size_t(i) < m_entries.size()) chosen = m_entries[size_t(i)].Picture;
    }
    m_entries = CollectBitmaps(m_doc);
    const QLocale locale;
    TV->clear();
    const auto item = [](const TBitmapNode& n) {
        auto* it = new QTreeWidgetItem(QStringList{n.Text});
        it->setData(0, kEntryRole, n.Entry);
        return it;
    };
    // Only two levels are built: each top node and its direct children.
    for (const TBitmapNode& n : BuildBitmapTree(m_doc, m_entries, Sort(), locale)) {
        QTreeWidgetItem* top = item(n);
        for (const TBitmapNode& c : n.Children)
            top->addChild(item(c));
        TV->addTopLevelItem(top);
    }
    TV->expandAll();
    // The memory of all collected pictures is summed in 64 bits before it is formatted for the
    // label.
    qint64 total = 0;
    for (const TBitmapEntry& e : m_entries)
        total += e.Memory;
    L_BitmapsWert->setText(QString::number(m_entries.size()));
    L_SpeicherWert->setText(BitmapSizeText(total, locale));
    if (chosen) SelectPicture(chosen);
    UpdateButtons();
}

// Looks the item's picture up in a fresh collection of the document and copies its current figures
// into m_fresh. The returned pointer points at m_fresh, so it stays valid only until the next
// call. It is null for items with no picture, for indices out of range, and for pictures no longer
// in the document.
const TBitmapEntry* TBitmapExplorerDlg::EntryOf(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    const int i = item->data(0, kEntryRole).toInt();
    if (i < 0 || size_t(i) >= m_entries.size()) return nullptr;
    // The document may have changed while the window was not looked at: only a picture still
    // in it counts, with its figures of now.
    TPixelBitmap* picture = m_entries[size_t(i)].Picture;
    for (const TBitmapEntry& e : CollectBitmaps(m_doc)) {
        if (e.Picture == picture) {
            m_fresh = e;
            return &m_fresh;
        }
    }
    return nullptr;
}

void TBitmapExplorerDlg::SelectPicture(const TPixelBitmap* picture) {
    // Walks every item in the tree and makes the first one whose entry holds the picture current.
    // If no item has it, nothing changes.
    for (QTreeWidgetItemIterator it(TV); *it; ++it) {
        const int i = (*it)->data(0, kEntryRole).toInt();
        if (i >= 0 && size_t(i) < m_entries.size() && m_entries[size_t(i)].Picture == picture) {
            TV->setCurrentItem(*it);
            return;
        }
    }
}

void TBitmapExplorerDlg::UpdateButtons() {
    QTreeWidgetItem* current = TV->currentItem();
    // Only the single-picture button depends on the selection; the button for all pictures stays
    // enabled.
    B_ResampleSingle->setEnabled(current && current->isSelected() &&
                                 current->data(0, kEntryRole).toInt() >= 0);
}

int TBitmapExplorerDlg::ReduceSelected() {
    const TBitmapEntry* e = EntryOf(TV->currentItem());
    // CanChange is optional. When it is set and refuses, nothing is reduced. The same holds when
    // the current item no longer leads to a picture in the document.
    if (!e || (CanChange && !CanChange())) return 0;
    // The picture pointer is copied out before the rebuild, so the reduced picture can be made
    // current again afterwards.
    const TPixelBitmap* picture = e->Picture;
    const int n = ReduceBitmaps(m_doc, {*e}, MaximumDpi());
    // Zero reduced pictures means the document is unchanged: there is no rebuild and no
    // DocumentChanged.
    if (n == 0) return 0;
    Rebuild();
    SelectPicture(picture);
    Q_EMIT DocumentChanged();
    return n;
}

int TBitmapExplorerDlg::ReduceAll() {
    if (CanChange && !CanChange()) return 0;
    // Made anew: the document may have changed since the list was shown.
    m_entries = CollectBitmaps(m_doc);
    // The callback shows each picture through ShowPicture as ReduceBitmaps reaches it, when a
    // viewer is connected.
    const int n = ReduceBitmaps(m_doc, m_entries, MaximumDpi(), [this](const TBitmapEntry& e) {
        if (ShowPicture) ShowPicture(*e.Picture);
    });
    // The message reports the count when pictures were reduced, or a different message when none
    // were. The tree is rebuilt in both cases.
    if (n > 0) {
        Q_EMIT DocumentChanged();
        Prompts().Information(QString::number(n) + QLatin1Char(' ') + GetMessage(7460));
    } else {
        Prompts().Information(GetMessage(7461));
    }
    Rebuild();
    return n;
}

bool TBitmapExplorerDlg::event(QEvent* e) {
    // Rebuilding on each activation lets the list, the count and the memory figure reflect changes
    // made to the document in other windows.
    if (e->type() == QEvent::WindowActivate) Rebuild();
    return QDialog::event(e);
}
