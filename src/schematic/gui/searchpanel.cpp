// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/searchpanel.h"

#include "document/document.h"
#include "document/sheet.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data: the node's level, its object and the box line.
constexpr int kLevelRole = Qt::UserRole;
// Holds the node's object pointer as quintptr. kLineRole holds a box line's index, and -1 for
// every other node.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;
// Search texts the delegate marks in the node text: one for texts, two (designator part and
// value part) for components.
constexpr int kMarkRole = Qt::UserRole + 3;
constexpr int kMarkValueRole = Qt::UserRole + 4;
// Whether the delegate matches the marks with case sensitivity, as the search did.
constexpr int kCaseRole = Qt::UserRole + 5;

// Sets the object name and returns the widget, so creating and naming fit one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Marks every occurrence of the search texts in a leaf node after it is drawn.
class THitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The item is drawn first; the marks are painted over its text afterwards.
        QStyledItemDelegate::paint(p, option, index);
        const QString mark = index.data(kMarkRole).toString();
        const QString markValue = index.data(kMarkValueRole).toString();
        if (mark.isEmpty() && markValue.isEmpty()) return;
        QStyleOptionViewItem opt = option;
        // The option is filled from the index, so the font and text rectangle match what the base
        // class just drew.
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        const QFontMetrics fm(opt.font);
        // The text is taken to start at the text rectangle's left plus the focus-frame margin and
        // one pixel, and each mark's x is counted from there.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QString text = index.data(Qt::DisplayRole).toString();
        const Qt::CaseSensitivity cs =
            index.data(kCaseRole).toBool() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        p->save();
        p->setPen(Qt::NoPen);
        // Multiplying keeps the text readable on any background, as the old inverted mark did.
        p->setCompositionMode(QPainter::CompositionMode_Multiply);
        p->setBrush(QColor(250, 210, 210));
        // This marks each match that starts at or after from and ends by to. The search resumes
        // after the end of a match, so matches never overlap: "R1R1" found in "R1R1R1" is marked
        // once.
        auto markIn = [&](const QString& search, qsizetype from, qsizetype to) {
            if (search.isEmpty()) return;
            for (qsizetype at = text.indexOf(search, from, cs); at >= 0 && at + search.size() <= to;
                 at = text.indexOf(search, at + search.size(), cs)) {
                const int left = textRect.left() + margin + fm.horizontalAdvance(text.left(at));
                const int width = fm.horizontalAdvance(text.mid(at, search.size()));
                p->drawRect(QRect(left, textRect.top() + 1, width + 1, textRect.height() - 2));
            }
        };
        // Only component hits carry the value role. For them, the text is split at the separator:
        // the designator search marks the part before it and the value search the part from three
        // characters after it.
        const qsizetype sep = index.data(kMarkValueRole).isValid()
                                  ? text.indexOf(QString::fromUtf16(kHitSeparator))
                                  : -1;
        if (sep < 0) {
            // Without a separator, the first search text is matched across the whole text.
            markIn(mark, 0, text.size());
        } else {
            markIn(mark, 0, sep);
            markIn(markValue, sep + 3, text.size());
        }
        p->restore();
    }
};

} // namespace

TSearchPanel::TSearchPanel(bool viewer, QWidget* parent) : QWidget(parent), m_viewer(viewer) {
    setObjectName(QStringLiteral("TSearchPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    PageTabs = named(new QTabWidget, "PageTabs");
    ComponentsPage = named(new QWidget, "ComponentsPage");
    TextsPage = named(new QWidget, "TextsPage");
    auto* comp = new QGridLayout(ComponentsPage);
    SearchDesignatorLabel = named(new QLabel, "SearchDesignatorLabel");
    // The edit is created on its page, which becomes its parent.
    SearchDesignatorEdit = lineEdit("SearchDesignatorEdit", ComponentsPage);
    ReplaceDesignatorLabel = named(new QLabel, "ReplaceDesignatorLabel");
    ReplaceDesignatorEdit = lineEdit("ReplaceDesignatorEdit", ComponentsPage);
    ReplaceDesignatorButton = named(new QPushButton, "ReplaceDesignatorButton");
    SearchValueLabel = named(new QLabel, "SearchValueLabel");
    SearchValueEdit = lineEdit("SearchValueEdit", ComponentsPage);
    ReplaceValueLabel = named(new QLabel, "ReplaceValueLabel");
    ReplaceValueEdit = lineEdit("ReplaceValueEdit", ComponentsPage);
    ReplaceValueButton = named(new QPushButton, "ReplaceValueButton");
    PartsListOnlyCheck = named(new QCheckBox, "PartsListOnlyCheck");
    // Each replace button stands under its field, so that a narrow panel keeps the fields wide.
    comp->addWidget(SearchDesignatorLabel, 0, 0);
    comp->addWidget(SearchDesignatorEdit, 0, 1);
    comp->addWidget(ReplaceDesignatorLabel, 1, 0);
    comp->addWidget(ReplaceDesignatorEdit, 1, 1);
    comp->addWidget(ReplaceDesignatorButton, 2, 1, Qt::AlignRight);
    comp->addWidget(SearchValueLabel, 3, 0);
    comp->addWidget(SearchValueEdit, 3, 1);
    comp->addWidget(ReplaceValueLabel, 4, 0);
    comp->addWidget(ReplaceValueEdit, 4, 1);
    comp->addWidget(ReplaceValueButton, 5, 1, Qt::AlignRight);
    comp->addWidget(PartsListOnlyCheck, 6, 0, 1, 2);
    // The stretch row below the fields keeps them at the top of the page.
    comp->setRowStretch(7, 1);

    auto* texts = new QGridLayout(TextsPage);
    SearchTextLabel = named(new QLabel, "SearchTextLabel");
    SearchTextEdit = lineEdit("SearchTextEdit", TextsPage);
    ReplaceTextLabel = named(new QLabel, "ReplaceTextLabel");
    ReplaceTextEdit = lineEdit("ReplaceTextEdit", TextsPage);
    ReplaceTextButton = named(new QPushButton, "ReplaceTextButton");
    texts->addWidget(SearchTextLabel, 0, 0);
    texts->addWidget(SearchTextEdit, 0, 1);
    texts->addWidget(ReplaceTextLabel, 1, 0);
    texts->addWidget(ReplaceTextEdit, 1, 1);
    texts->addWidget(ReplaceTextButton, 2, 1, Qt::AlignRight);
    texts->setRowStretch(3, 1);
    PageTabs->addTab(ComponentsPage, QString());
    PageTabs->addTab(TextsPage, QString());
    layout->addWidget(PageTabs);

    ResolveVariablesCheck = named(new QCheckBox, "ResolveVariablesCheck");
    CaseSensitiveCheck = named(new QCheckBox, "CaseSensitiveCheck");
    AllPagesCheck = named(new QCheckBox, "AllPagesCheck");
    RefreshButton = named(new QPushButton, "RefreshButton");
    for (QWidget* w : std::initializer_list<QWidget*>{ResolveVariablesCheck, CaseSensitiveCheck, AllPagesCheck})
        layout->addWidget(w);
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch(1);
    updateRow->addWidget(RefreshButton);
    layout->addLayout(updateRow);

    ResultTree = named(new QTreeWidget, "ResultTree");
    ResultTree->setHeaderHidden(true);
    ResultTree->setItemDelegate(new THitDelegate(ResultTree));
    // The tree is watched for focus and its viewport for mouse presses; see eventFilter.
    ResultTree->installEventFilter(this);
    ResultTree->viewport()->installEventFilter(this);
    layout->addWidget(ResultTree, 1);

    ResolveVariablesCheck->setChecked(true);
    AllPagesCheck->setChecked(true);
    // The texts page is shown first. fitPage then sizes the upper part to that page.
    PageTabs->setCurrentIndex(TSearchOptions::Texts);
    fitPage();
    // A viewer can only search, so every replace control is hidden.
    if (viewer)
        for (QWidget* w : std::initializer_list<QWidget*>{ReplaceDesignatorLabel, ReplaceDesignatorEdit, ReplaceDesignatorButton,
                                                          ReplaceValueLabel, ReplaceValueEdit, ReplaceValueButton,
                                                          ReplaceTextLabel, ReplaceTextEdit, ReplaceTextButton})
            w->setVisible(false);

    // Each change of a search text searches again right away.
    for (QLineEdit* e : {SearchDesignatorEdit, SearchValueEdit, SearchTextEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { RequestSearch(); });
    // A changed replacement changes which hits a replace would leave alone.
    for (QLineEdit* e : {ReplaceDesignatorEdit, ReplaceValueEdit, ReplaceTextEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    for (QCheckBox* b : {PartsListOnlyCheck, ResolveVariablesCheck, CaseSensitiveCheck, AllPagesCheck})
        connect(b, &QCheckBox::toggled, this, [this] { RequestSearch(); });
    connect(RefreshButton, &QPushButton::clicked, this, [this] { RequestSearch(); });
    // Another page needs another height and another kind of hit.
    connect(PageTabs, &QTabWidget::currentChanged, this, [this] {
        fitPage();
        RequestSearch();
    });
    connect(ReplaceDesignatorButton, &QPushButton::clicked, this,
            [this] { Replace(TReplaceField::Designator); });
    connect(ReplaceValueButton, &QPushButton::clicked, this,
            [this] { Replace(TReplaceField::Value); });
    connect(ReplaceTextButton, &QPushButton::clicked, this,
            [this] { Replace(TReplaceField::Text); });
    connect(ResultTree, &QTreeWidget::itemSelectionChanged, this, &TSearchPanel::selectionChanged);
    Translate();
    updateButtons();
}

void TSearchPanel::fitPage() {
    // The upper part takes the height of the page shown (a tab widget's own hint is that of its
    // tallest page); the tree gets the rest.
    const int frame = PageTabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageTabs);
    // The height is the tab bar's hint plus the current page's hint, plus the frame on both sides
    // and 4 pixels.
    PageTabs->setFixedHeight(PageTabs->tabBar()->sizeHint().height() +
                       PageTabs->currentWidget()->sizeHint().height() + 2 * frame + 4);
}

QLineEdit* TSearchPanel::lineEdit(const char* name, QWidget* page) {
    return named(new QLineEdit(page), name);
}

void TSearchPanel::SetDocument(TDocument* doc) {
    // The tree and the result are dropped, so nothing refers to the previous document. The new one
    // is searched only at the next request.
    m_doc = doc;
    ResultTree->clear();
    m_result = {};
    updateButtons();
}

void TSearchPanel::Translate() {
    PageTabs->setTabText(0, GetMessage(7700));
    PageTabs->setTabText(1, GetMessage(7708));
    SearchDesignatorLabel->setText(GetMessage(7701));
    SearchValueLabel->setText(GetMessage(7702));
    for (QLabel* l : {ReplaceDesignatorLabel, ReplaceTextLabel, ReplaceValueLabel})
        l->setText(GetMessage(7716));
    SearchTextLabel->setText(GetMessage(7715));
    PartsListOnlyCheck->setText(GetMessage(7703));
    ResolveVariablesCheck->setText(GetMessage(7704));
    CaseSensitiveCheck->setText(GetMessage(7705));
    AllPagesCheck->setText(GetMessage(7706));
    RefreshButton->setText(GetMessage(7707));
    m_rootCaption = GetMessage(7713);
    // The root caption is updated in place, without searching again.
    if (QTreeWidgetItem* root = ResultTree->topLevelItem(0)) root->setText(0, m_rootCaption);
    // With an empty tree, the buttons show the caption used for a single hit. Otherwise
    // selectionChanged sets them by the level of the selected node.
    if (ResultTree->topLevelItemCount() == 0)
        for (QPushButton* b : {ReplaceDesignatorButton, ReplaceValueButton, ReplaceTextButton})
            b->setText(GetMessage(7714));
    selectionChanged();
    fitPage();
}

TSearchOptions TSearchPanel::Options() const {
    TSearchOptions o;
    // Tab 0 is the components page; any other index means texts.
    o.Page = PageTabs->currentIndex() == 0 ? TSearchOptions::Components : TSearchOptions::Texts;
    o.Designator = SearchDesignatorEdit->text();
    o.Value = SearchValueEdit->text();
    o.Text = SearchTextEdit->text();
    o.DesignatorReplace = ReplaceDesignatorEdit->text();
    o.ValueReplace = ReplaceValueEdit->text();
    o.Replace = ReplaceTextEdit->text();
    o.ComplistOnly = PartsListOnlyCheck->isChecked();
    o.CaseSensitive = CaseSensitiveCheck->isChecked();
    o.Variable = ResolveVariablesCheck->isChecked();
    o.AllPages = AllPagesCheck->isChecked();
    return o;
}

TSearchNode TSearchPanel::NodeOf(const QTreeWidgetItem* item) {
    // A missing item gives a default node, which is not valid.
    if (!item) return {};
    return {item->data(0, kLevelRole).toInt(),
            reinterpret_cast<const void*>(item->data(0, kDataRole).value<quintptr>()),
            item->data(0, kLineRole).toInt()};
}

// A node is found by identity (level, object pointer and line) in a depth-first walk. Level 0 is
// always the root, and an invalid node or an empty tree gives no item.
QTreeWidgetItem* TSearchPanel::ItemOf(const TSearchNode& node) const {
    if (!node.Valid()) return nullptr;
    QTreeWidgetItem* root = ResultTree->topLevelItem(0);
    if (!root || node.Level == 0) return root;
    std::vector<QTreeWidgetItem*> stack = {root};
    while (!stack.empty()) {
        QTreeWidgetItem* it = stack.back();
        stack.pop_back();
        if (NodeOf(it) == node) return it;
        for (int i = 0; i < it->childCount(); ++i)
            stack.push_back(it->child(i));
    }
    return nullptr;
}

void TSearchPanel::RequestSearch() {
    // Nothing is searched while m_suppress is set or there is no document.
    if (m_suppress || !m_doc) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What the tree shows now, named by identity: expanded nodes, the top node and the selected
    // node, each with a neighbour to fall back on.
    std::vector<TSearchNode> expanded;
    // Expanded nodes are recorded by identity, because rebuilding the tree destroys every item.
    for (QTreeWidgetItemIterator it(ResultTree); *it; ++it)
        if ((*it)->isExpanded()) expanded.push_back(NodeOf(*it));
    auto withSibling = [](QTreeWidgetItem* item) -> std::pair<TSearchNode, TSearchNode> {
        if (!item) return {};
        // A box line is replaced by its hit. The neighbour is the next sibling, or the previous
        // one for a last child. The root and an only child (child(-1) gives no item) have no
        // neighbour.
        if (NodeOf(item).Level == 3) item = item->parent();
        QTreeWidgetItem* parent = item->parent();
        QTreeWidgetItem* sibling = nullptr;
        if (parent) {
            const int i = parent->indexOfChild(item);
            sibling = parent->child(i + 1 < parent->childCount() ? i + 1 : i - 1);
        }
        return {NodeOf(item), NodeOf(sibling)};
    };
    // The item at the viewport's top-left corner is the topmost node shown.
    const auto top = withSibling(ResultTree->itemAt(QPoint(2, 2)));
    const auto selected = withSibling(ResultTree->currentItem());

    rebuildTree();

    for (const TSearchNode& n : expanded)
        if (QTreeWidgetItem* it = ItemOf(n)) it->setExpanded(true);
    // Survivor is given the node and its neighbour, taken before the rebuild; the item it names in
    // the new tree is scrolled to the top.
    if (QTreeWidgetItem* it = ItemOf(Survivor(m_result, top.first, top.second)))
        ResultTree->scrollToItem(it, QAbstractItemView::PositionAtTop);
    {
        // Restoring the selection does not jump to the hit again.
        const QSignalBlocker block(ResultTree);
        if (QTreeWidgetItem* it = ItemOf(Survivor(m_result, selected.first, selected.second)))
            ResultTree->setCurrentItem(it);
    }
    // selectionChanged is called directly here, not by the tree, so its sender check keeps it from
    // choosing an element.
    updateButtons();
    selectionChanged();
    QApplication::restoreOverrideCursor();
}

void TSearchPanel::rebuildTree() {
    const TSearchOptions o = Options();
    // The old result is replaced, and the tree's pointers come only from the new one.
    m_result = Search(*m_doc, o);
    // Clearing and refilling the tree emits no selection changes.
    const QSignalBlocker block(ResultTree);
    ResultTree->clear();
    // An empty result leaves the tree empty, which disables every replace button.
    if (m_result.Empty()) return;
    auto setNode = [](QTreeWidgetItem* it, int level, const void* data, int line = -1) {
        it->setData(0, kLevelRole, level);
        it->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
        it->setData(0, kLineRole, line);
    };
    // Component hits mark the designator and value texts; every other node marks the text search.
    auto setMarks = [&](QTreeWidgetItem* it, const TSearchHit* h) {
        it->setData(0, kCaseRole, o.CaseSensitive);
        if (h && h->Kind == TSearchHit::TKind::Component) {
            it->setData(0, kMarkRole, o.Designator);
            it->setData(0, kMarkValueRole, o.Value);
        } else {
            it->setData(0, kMarkRole, o.Text);
        }
    };
    auto* root = new QTreeWidgetItem(ResultTree, {m_rootCaption});
    setNode(root, 0, nullptr);
    const QColor grey(128, 128, 128);
    for (const TSheetHits& s : m_result.Sheets) {
        auto* sheet = new QTreeWidgetItem(root, {s.Caption});
        setNode(sheet, 1, s.Sheet);
        for (const TSearchHit& h : s.Hits) {
            auto* hit = new QTreeWidgetItem(sheet, {h.Text});
            setNode(hit, 2, h.Element);
            // A text box's hit node has no marks; its lines, added below, carry the text search.
            if (h.Kind != TSearchHit::TKind::TextBox) setMarks(hit, &h);
            // A hit that cannot be changed is shown in grey.
            if (!h.Changeable) hit->setForeground(0, grey);
            for (const TSearchLine& l : h.Lines) {
                auto* line = new QTreeWidgetItem(hit, {l.Text});
                setNode(line, 3, h.Element, l.Index);
                setMarks(line, nullptr);
                // Box lines are disabled; each one only shows a line of its box.
                line->setFlags(line->flags() & ~Qt::ItemIsEnabled);
            }
        }
    }
    root->setExpanded(true);
}

void TSearchPanel::updateButtons() {
    // A replace needs a result with a current node and a search text for its field. The
    // replacement itself may be empty.
    const bool any = ResultTree->topLevelItemCount() > 0 && ResultTree->currentItem();
    ReplaceDesignatorButton->setEnabled(any && !SearchDesignatorEdit->text().isEmpty());
    ReplaceValueButton->setEnabled(any && !SearchValueEdit->text().isEmpty());
    ReplaceTextButton->setEnabled(any && !SearchTextEdit->text().isEmpty());
}

void TSearchPanel::selectionChanged() {
    QTreeWidgetItem* item = ResultTree->currentItem();
    const TSearchNode node = NodeOf(item);
    if (node.Level == 3) {
        // A box line stands for its box.
        ResultTree->setCurrentItem(item->parent());
        return;
    }
    if (node.Valid()) {
        // The caption follows the selected level: 7713 for the root, 7712 for a sheet and 7714 for
        // a single hit.
        const int caption = node.Level == 0 ? 7713 : node.Level == 1 ? 7712 : 7714;
        for (QPushButton* b : {ReplaceDesignatorButton, ReplaceValueButton, ReplaceTextButton})
            b->setText(GetMessage(caption));
    }
    updateButtons();
    // Only selection changes made in the tree itself choose a sheet or element; calls from code do
    // not.
    if (sender() == ResultTree) chooseCurrent();
}

void TSearchPanel::chooseCurrent() {
    const TSearchNode node = NodeOf(ResultTree->currentItem());
    if (!m_doc) return;
    // The tree may be older than the last change of the document: only what it still holds
    // is shown.
    if (node.Level == 1) {
        // IndexOf gives -1 for a sheet no longer in the document, and then nothing is emitted.
        const int index = m_doc->IndexOf(static_cast<const TSheet*>(node.Data));
        if (index >= 0) Q_EMIT SheetChosen(index);
    } else if (node.Level == 2) {
        const auto* e = static_cast<const TElement*>(node.Data);
        // An element is chosen only when SheetHolding finds it on a sheet of the document.
        if (SheetHolding(*m_doc, e) >= 0) Q_EMIT ElementChosen(const_cast<TElement*>(e));
    }
}

void TSearchPanel::Replace(TReplaceField field) {
    if (!m_doc || m_viewer || m_result.Empty() || !ResultTree->currentItem()) return;
    // The hits are taken afresh, so that nothing freed since the last search is touched.
    RequestSearch();
    const TSearchNode node = NodeOf(ResultTree->currentItem());
    // After the fresh search, the selection may be gone or the result empty.
    if (!node.Valid() || m_result.Empty()) return;
    const TSearchOptions o = Options();
    TReplaceCommand cmd(*m_doc, o, field);
    const bool texts = field == TReplaceField::Text;
    if (node.Level == 2) {
        const TSheetHits* sheet = nullptr;
        // A single hit is replaced only when the new result still holds its element; the sheet
        // found with it is where it is replaced.
        if (!m_result.HitOf(static_cast<const TElement*>(node.Data), &sheet)) return;
        cmd.ReplaceIn(*sheet->Sheet,
                      *const_cast<TElement*>(static_cast<const TElement*>(node.Data)));
    } else {
        // The question depends on the level and the field: 7717 or 7719 for everything, 7718 or
        // 7720 for one sheet (texts first, components second).
        const int question = node.Level == 0 ? (texts ? 7717 : 7719) : (texts ? 7718 : 7720);
        if (Prompts().Ask(GetMessage(question), TPromptButtons::OkCancel) != TPromptResult::Ok)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A null sheet means every sheet in the result.
        cmd.ReplaceAll(m_result, node.Level == 1 ? static_cast<const TSheet*>(node.Data) : nullptr);
        QApplication::restoreOverrideCursor();
    }
    // Replaced is emitted only when the command snapshotted at least one sheet.
    if (!cmd.SnapshotSheets().empty()) Q_EMIT Replaced(cmd.SnapshotSheets());
    // Only a bulk replace reports how many items it changed.
    if (node.Level != 2) Prompts().ShowMessage(ReplaceReport(cmd.Count()));
    // A new search shows the hits as they stand after the replace.
    RequestSearch();
}

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ResultTree && event->type() == QEvent::FocusIn) {
        // Hits reflect what changed on the sheets since.
        if (ResultTree->topLevelItemCount() > 0) RequestSearch();
    } else if (watched == ResultTree->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on the selected node selects its element again.
        auto* me = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* it = ResultTree->itemAt(me->position().toPoint());
        // A press on the node that is already current changes no selection, so that node is chosen
        // explicitly.
        if (it && it == ResultTree->currentItem()) chooseCurrent();
    }
    // The event still goes on to the tree.
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ free window

TSearchWindow::TSearchWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint) {
    // A tool window with a help button and a close button, holding the panel in a margin of 2
    // pixels.
    setObjectName(QStringLiteral("TSearchWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    setWindowTitle(GetMessage(7730));
}

void TSearchWindow::TakeContent(QWidget* content) {
    // Adding the panel to the layout makes this window its parent. The panel is shown, since it
    // may have been hidden before the move.
    layout()->addWidget(content);
    content->show();
}

void TSearchWindow::closeEvent(QCloseEvent* event) {
    // Closed is emitted after the base class has handled the close.
    QWidget::closeEvent(event);
    Q_EMIT Closed();
}

bool TSearchWindow::event(QEvent* e) {
    // The help button emits HelpRequested instead of entering What's This mode.
    if (e->type() == QEvent::EnterWhatsThisMode) {
        Q_EMIT HelpRequested();
        return true;
    }
    return QWidget::event(e);
}
