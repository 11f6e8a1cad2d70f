// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/gui/bitmapexplorerdlg.h"

#include "document/document.h"
#include "elements/pixelbitmap.h"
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
// Item data role holding an index into m_entries. Values outside that range, negative ones
// included, mark items with no picture.
constexpr int kEntryRole = Qt::UserRole;
// Resolution preselected in the combo box.
constexpr int kDefaultMaximum = 300;
} // namespace

TBitmapExplorerDlg::TBitmapExplorerDlg(TDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc) {
    setObjectName(QStringLiteral("BitmapExplorerDlg"));
    // Non-modal, so the document can change while the window is open; event and EntryOf account
    // for that.
    setModal(false);
    BitmapTree = Named(new QTreeWidget, "BitmapTree");
    BitmapTree->setHeaderHidden(true);
    BitmapTree->setRootIsDecorated(true);
    BitmapTree->setFont(QFont(QStringLiteral("monospace")));
    SortingGroup = Named(new QGroupBox, "SortingGroup");
    SortByPageRadio = Named(new QRadioButton, "SortByPageRadio");
    SortByMemoryRadio = Named(new QRadioButton, "SortByMemoryRadio");
    SortByDpiRadio = Named(new QRadioButton, "SortByDpiRadio");
    SortByPageRadio->setChecked(true);
    auto* sorts = new QHBoxLayout(SortingGroup);
    for (QRadioButton* rb : {SortByPageRadio, SortByMemoryRadio, SortByDpiRadio}) {
        sorts->addWidget(rb);
        // toggled fires for the button turned off as well as the one turned on. Reacting only to
        // "on" rebuilds once per change.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Rebuild();
        });
    }
    BitmapCountLabel = Named(new QLabel, "BitmapCountLabel");
    BitmapCountValueLabel = Named(new QLabel, "BitmapCountValueLabel");
    MemoryLabel = Named(new QLabel, "MemoryLabel");
    MemoryValueLabel = Named(new QLabel, "MemoryValueLabel");
    auto* figures = new QGridLayout;
    figures->addWidget(BitmapCountLabel, 0, 0);
    figures->addWidget(BitmapCountValueLabel, 0, 1);
    figures->addWidget(MemoryLabel, 1, 0);
    figures->addWidget(MemoryValueLabel, 1, 1);
    figures->setColumnStretch(1, 1);

    ResampleGroup = Named(new QGroupBox, "ResampleGroup");
    ResampleCombo = Named(new QComboBox, "ResampleCombo");
    for (int dpi : BitmapResolutionChoices())
        ResampleCombo->addItem(QString::number(dpi), dpi);
    ResampleCombo->setCurrentIndex(ResampleCombo->findData(kDefaultMaximum));
    ResampleSelectedButton = Named(new QPushButton, "ResampleSelectedButton");
    ResampleAllButton = Named(new QPushButton, "ResampleAllButton");
    auto* resample = new QVBoxLayout(ResampleGroup);
    auto* choice = new QHBoxLayout;
    choice->addWidget(ResampleCombo);
    choice->addWidget(new QLabel(QStringLiteral("dpi")));
    choice->addStretch();
    resample->addLayout(choice);
    resample->addWidget(ResampleSelectedButton);
    resample->addWidget(ResampleAllButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SortingGroup);
    layout->addWidget(BitmapTree, 1);
    layout->addLayout(figures);
    layout->addWidget(ResampleGroup);
    resize(420, 520);

    // Only a choice made with the mouse shows the picture, not moving through the list.
    connect(BitmapTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const TBitmapEntry* e = EntryOf(item);
        if (e && ShowPicture) ShowPicture(*e->Picture);
    });
    // A click makes the item current before it selects it: the button follows the selection.
    connect(BitmapTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(ResampleSelectedButton, &QPushButton::clicked, this, [this] { ReduceSelected(); });
    connect(ResampleAllButton, &QPushButton::clicked, this, [this] { ReduceAll(); });
    Translate();
    Rebuild();
}

void TBitmapExplorerDlg::Translate() {
    setWindowTitle(GetMessage(7450));
    SortingGroup->setTitle(GetMessage(7451));
    SortByPageRadio->setText(GetMessage(7452));
    SortByMemoryRadio->setText(GetMessage(7453));
    SortByDpiRadio->setText(GetMessage(7454));
    BitmapCountLabel->setText(GetMessage(7457));
    MemoryLabel->setText(GetMessage(7458));
    ResampleGroup->setTitle(GetMessage(7455));
    ResampleSelectedButton->setText(GetMessage(7463));
    ResampleAllButton->setText(QStringLiteral(">>  ") + GetMessage(7456));
}

TBitmapSort TBitmapExplorerDlg::Sort() const {
    if (SortByMemoryRadio->isChecked()) return TBitmapSort::Memory;
    if (SortByDpiRadio->isChecked()) return TBitmapSort::Dpi;
    return TBitmapSort::Sheet;
}

int TBitmapExplorerDlg::MaximumDpi() const {
    return ResampleCombo->currentData().toInt();
}

// Recollects the document's pictures and rebuilds the tree two levels deep. It remembers the
// chosen picture by pointer, because indexes change with the new collection.
void TBitmapExplorerDlg::Rebuild() {
    // The chosen picture stays chosen when it is still there.
    const TPixelBitmap* chosen = nullptr;
    // Only an item that is both current and selected counts as chosen, matching UpdateButtons.
    if (QTreeWidgetItem* current = BitmapTree->currentItem(); current && current->isSelected()) {
        const int i = current->data(0, kEntryRole).toInt();
        if (i >= 0 && size_t(i) < m_entries.size()) chosen = m_entries[size_t(i)].Picture;
    }
    m_entries = CollectBitmaps(m_doc);
    const QLocale locale;
    BitmapTree->clear();
    const auto item = [](const TBitmapNode& n) {
        auto* it = new QTreeWidgetItem(QStringList{n.Text});
        it->setData(0, kEntryRole, n.Entry);
        return it;
    };
    for (const TBitmapNode& n : BuildBitmapTree(m_doc, m_entries, Sort(), locale)) {
        QTreeWidgetItem* top = item(n);
        for (const TBitmapNode& c : n.Children)
            top->addChild(item(c));
        BitmapTree->addTopLevelItem(top);
    }
    BitmapTree->expandAll();
    // 64-bit sum, so many large pictures do not overflow the memory total.
    qint64 total = 0;
    for (const TBitmapEntry& e : m_entries)
        total += e.Memory;
    BitmapCountValueLabel->setText(QString::number(m_entries.size()));
    MemoryValueLabel->setText(BitmapSizeText(total, locale));
    if (chosen) SelectPicture(chosen);
    UpdateButtons();
}

// The result points at m_fresh, which the next call overwrites. Use or copy it before calling
// again.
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

// Makes the first item whose entry holds picture the current item. If none holds it, the tree is
// left as is.
void TBitmapExplorerDlg::SelectPicture(const TPixelBitmap* picture) {
    for (QTreeWidgetItemIterator it(BitmapTree); *it; ++it) {
        const int i = (*it)->data(0, kEntryRole).toInt();
        if (i >= 0 && size_t(i) < m_entries.size() && m_entries[size_t(i)].Picture == picture) {
            BitmapTree->setCurrentItem(*it);
            return;
        }
    }
}

void TBitmapExplorerDlg::UpdateButtons() {
    QTreeWidgetItem* current = BitmapTree->currentItem();
    // Enabled only when the current item is selected and stands for a picture.
    ResampleSelectedButton->setEnabled(current && current->isSelected() &&
                                 current->data(0, kEntryRole).toInt() >= 0);
}

// Returns the number of pictures reduced. It returns 0 when nothing valid is chosen, CanChange
// refuses or no picture needed reducing.
int TBitmapExplorerDlg::ReduceSelected() {
    const TBitmapEntry* e = EntryOf(BitmapTree->currentItem());
    if (!e || (CanChange && !CanChange())) return 0;
    // Taken before Rebuild, which replaces m_entries, so the same picture can be chosen again
    // afterwards.
    const TPixelBitmap* picture = e->Picture;
    const int n = ReduceBitmaps(m_doc, {*e}, MaximumDpi());
    if (n == 0) return 0;
    Rebuild();
    SelectPicture(picture);
    Q_EMIT DocumentChanged();
    return n;
}

int TBitmapExplorerDlg::ReduceAll() {
    // CanChange, when set, can veto the change before anything is touched.
    if (CanChange && !CanChange()) return 0;
    // Made anew: the document may have changed since the list was shown.
    m_entries = CollectBitmaps(m_doc);
    // Each picture is shown as it is processed, when a ShowPicture callback is set.
    const int n = ReduceBitmaps(m_doc, m_entries, MaximumDpi(), [this](const TBitmapEntry& e) {
        if (ShowPicture) ShowPicture(*e.Picture);
    });
    // The count and message 7460 when something was reduced, otherwise message 7461. The tree is
    // rebuilt in both cases.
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
    // Each time the window becomes active the list is rebuilt, picking up changes made to the
    // document while another window was in front.
    if (e->type() == QEvent::WindowActivate) Rebuild();
    return QDialog::event(e);
}
