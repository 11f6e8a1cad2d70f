// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/SuchenPanel.h"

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
// kDataRole holds the node's object pointer as a quintptr. kLineRole holds the box line index, or
// -1 on every node that is not a line, because that is setNode's default.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;
// Search texts the delegate marks in the node text: one for texts, two (designator part and
// value part) for components.
constexpr int kMarkRole = Qt::UserRole + 3;
// kMarkValueRole is set only on component hits. The delegate checks whether the role is present,
// not its text, to decide whether to split the node text at the hit separator.
constexpr int kMarkValueRole = Qt::UserRole + 4;
// kCaseRole stores the case option as it was when the tree was built, so the marks match the
// search that produced them.
constexpr int kCaseRole = Qt::UserRole + 5;

// Sets a widget's object name and returns the widget, so creating and naming fit in one
// expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Marks every occurrence of the search texts in a leaf node after it is drawn.
class THitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the base class draw first and then lays marks over its text. It returns early when both
    // mark roles are empty, as on the root and sheet nodes, which never get marks.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const QString mark = index.data(kMarkRole).toString();
        const QString markValue = index.data(kMarkValueRole).toString();
        if (mark.isEmpty() && markValue.isEmpty()) return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        // Takes the text rectangle from the style, so the mark offsets line up with where the base
        // class put the text.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        const QFontMetrics fm(opt.font);
        // The text's inset inside textRect is taken as the focus frame margin plus one pixel.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QString text = index.data(Qt::DisplayRole).toString();
        const Qt::CaseSensitivity cs =
            index.data(kCaseRole).toBool() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        p->save();
        p->setPen(Qt::NoPen);
        // Multiplying keeps the text readable on any background, as the old inverted mark did.
        p->setCompositionMode(QPainter::CompositionMode_Multiply);
        p->setBrush(QColor(250, 210, 210));
        // Marks each occurrence that starts at or after from and ends by to. The next search
        // starts after the end of the last match, so overlapping occurrences are not marked. For
        // example, with text "R1 R12" and search "R1" over 0..6, it finds 0 and then 3 (3+2 ≤ 6),
        // giving two rectangles.
        auto markIn = [&](const QString& search, qsizetype from, qsizetype to) {
            if (search.isEmpty()) return;
            for (qsizetype at = text.indexOf(search, from, cs); at >= 0 && at + search.size() <= to;
                 at = text.indexOf(search, at + search.size(), cs)) {
                // Left edge is the rectangle's left plus the margin plus the width of the text
                // before the hit. The width is that of the hit itself. The box is one pixel wider
                // and one pixel shorter at top and bottom.
                const int left = textRect.left() + margin + fm.horizontalAdvance(text.left(at));
                const int width = fm.horizontalAdvance(text.mid(at, search.size()));
                p->drawRect(QRect(left, textRect.top() + 1, width + 1, textRect.height() - 2));
            }
        };
        // On component nodes the designator search is limited to the text before the separator and
        // the value search to the text after it, so one never marks the other's part. Without a
        // separator, only mark is searched over the whole text.
        const qsizetype sep = index.data(kMarkValueRole).isValid()
                                  ? text.indexOf(QString::fromUtf16(kHitSeparator))
                                  : -1;
        if (sep < 0) {
            markIn(mark, 0, text.size());
        } else {
            markIn(mark, 0, sep);
            markIn(markValue, sep + 3, text.size());
        }
        p->restore();
    }
};

} // namespace

// In viewer mode the replace fields and buttons are built but hidden, so both grid layouts keep
// their rows.
TF_Suchen::TF_Suchen(bool viewer, QWidget* parent) : QWidget(parent), m_viewer(viewer) {
    setObjectName(QStringLiteral("TF_Suchen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    TS = named(new QTabWidget, "TS");
    TS_Bauteile = named(new QWidget, "TS_Bauteile");
    TS_Texte = named(new QWidget, "TS_Texte");
    auto* comp = new QGridLayout(TS_Bauteile);
    Label1 = named(new QLabel, "Label1");
    E_Bez = lineEdit("E_Bez", TS_Bauteile);
    Label3 = named(new QLabel, "Label3");
    E_BezReplace = lineEdit("E_BezReplace", TS_Bauteile);
    B_BezReplace = named(new QPushButton, "B_BezReplace");
    Label2 = named(new QLabel, "Label2");
    E_Wert = lineEdit("E_Wert", TS_Bauteile);
    Label6 = named(new QLabel, "Label6");
    E_WertReplace = lineEdit("E_WertReplace", TS_Bauteile);
    B_WertReplace = named(new QPushButton, "B_WertReplace");
    CB_SList = named(new QCheckBox, "CB_SList");
    // Each replace button stands under its field, so that a narrow panel keeps the fields wide.
    comp->addWidget(Label1, 0, 0);
    comp->addWidget(E_Bez, 0, 1);
    comp->addWidget(Label3, 1, 0);
    comp->addWidget(E_BezReplace, 1, 1);
    comp->addWidget(B_BezReplace, 2, 1, Qt::AlignRight);
    comp->addWidget(Label2, 3, 0);
    comp->addWidget(E_Wert, 3, 1);
    comp->addWidget(Label6, 4, 0);
    comp->addWidget(E_WertReplace, 4, 1);
    comp->addWidget(B_WertReplace, 5, 1, Qt::AlignRight);
    comp->addWidget(CB_SList, 6, 0, 1, 2);
    comp->setRowStretch(7, 1);

    auto* texts = new QGridLayout(TS_Texte);
    Label4 = named(new QLabel, "Label4");
    E_Text = lineEdit("E_Text", TS_Texte);
    Label5 = named(new QLabel, "Label5");
    E_Replace = lineEdit("E_Replace", TS_Texte);
    B_TextReplace = named(new QPushButton, "B_TextReplace");
    texts->addWidget(Label4, 0, 0);
    texts->addWidget(E_Text, 0, 1);
    texts->addWidget(Label5, 1, 0);
    texts->addWidget(E_Replace, 1, 1);
    texts->addWidget(B_TextReplace, 2, 1, Qt::AlignRight);
    texts->setRowStretch(3, 1);
    // Tab 0 must stay the components page, because Options maps index 0 to Components and
    // Translate labels the tabs by index.
    TS->addTab(TS_Bauteile, QString());
    TS->addTab(TS_Texte, QString());
    layout->addWidget(TS);

    CB_Variable = named(new QCheckBox, "CB_Variable");
    CB_GrossKlein = named(new QCheckBox, "CB_GrossKlein");
    CB_All = named(new QCheckBox, "CB_All");
    Button1 = named(new QPushButton, "Button1");
    for (QWidget* w : std::initializer_list<QWidget*>{CB_Variable, CB_GrossKlein, CB_All})
        layout->addWidget(w);
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch(1);
    updateRow->addWidget(Button1);
    layout->addLayout(updateRow);

    TV = named(new QTreeWidget, "TV");
    TV->setHeaderHidden(true);
    TV->setItemDelegate(new THitDelegate(TV));
    // Focus events reach the tree itself, but mouse presses reach its viewport, so eventFilter
    // watches both.
    TV->installEventFilter(this);
    TV->viewport()->installEventFilter(this);
    layout->addWidget(TV, 1);

    CB_Variable->setChecked(true);
    CB_All->setChecked(true);
    // This runs before currentChanged is connected, so building the panel starts no search.
    TS->setCurrentIndex(TSearchOptions::Texts);
    // Called after the page is chosen, so the height fits the texts page.
    fitPage();
    if (viewer)
        for (QWidget* w : std::initializer_list<QWidget*>{Label3, E_BezReplace, B_BezReplace,
                                                          Label6, E_WertReplace, B_WertReplace,
                                                          Label5, E_Replace, B_TextReplace})
            w->setVisible(false);

    // Every edit of a search text searches again at once. RequestSearch ignores this while
    // m_suppress is set or there is no document.
    for (QLineEdit* e : {E_Bez, E_Wert, E_Text})
        connect(e, &QLineEdit::textChanged, this, [this] { RequestSearch(); });
    // A changed replacement changes which hits a replace would leave alone.
    for (QLineEdit* e : {E_BezReplace, E_WertReplace, E_Replace})
        connect(e, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    for (QCheckBox* b : {CB_SList, CB_Variable, CB_GrossKlein, CB_All})
        connect(b, &QCheckBox::toggled, this, [this] { RequestSearch(); });
    connect(Button1, &QPushButton::clicked, this, [this] { RequestSearch(); });
    // Refits the height to the new page first, then searches, because Options reads the tab to
    // pick which fields apply.
    connect(TS, &QTabWidget::currentChanged, this, [this] {
        fitPage();
        RequestSearch();
    });
    connect(B_BezReplace, &QPushButton::clicked, this,
            [this] { ReplaceClick(TReplaceField::Designator); });
    connect(B_WertReplace, &QPushButton::clicked, this,
            [this] { ReplaceClick(TReplaceField::Value); });
    connect(B_TextReplace, &QPushButton::clicked, this,
            [this] { ReplaceClick(TReplaceField::Text); });
    connect(TV, &QTreeWidget::itemSelectionChanged, this, &TF_Suchen::selectionChanged);
    // The tree is still empty here, so updateButtons leaves all replace buttons disabled.
    Translate();
    updateButtons();
}

void TF_Suchen::fitPage() {
    // The upper part takes the height of the page shown (a tab widget's own hint is that of its
    // tallest page); the tree gets the rest.
    const int frame = TS->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, TS);
    // Height is the tab bar hint, plus the current page hint, plus the frame on both sides, plus
    // 4. For example, a bar of 24, a page of 120 and a frame of 2 give 24+120+4+4 = 152.
    TS->setFixedHeight(TS->tabBar()->sizeHint().height() +
                       TS->currentWidget()->sizeHint().height() + 2 * frame + 4);
}

// The edit is parented to its page at once, unlike the named widgets, which get their parent when
// added to a layout.
QLineEdit* TF_Suchen::lineEdit(const char* name, QWidget* page) {
    return named(new QLineEdit(page), name);
}

// Drops the tree and the old result without searching; hits appear only on the next RequestSearch.
// A null document leaves the panel inert, because RequestSearch, chooseCurrent and ReplaceClick
// all return on it.
void TF_Suchen::SetDocument(TDocument* doc) {
    m_doc = doc;
    TV->clear();
    m_result = {};
    updateButtons();
}

void TF_Suchen::Translate() {
    TS->setTabText(0, GetMessage(7700));
    TS->setTabText(1, GetMessage(7708));
    Label1->setText(GetMessage(7701));
    Label2->setText(GetMessage(7702));
    for (QLabel* l : {Label3, Label5, Label6})
        l->setText(GetMessage(7716));
    Label4->setText(GetMessage(7715));
    CB_SList->setText(GetMessage(7703));
    CB_Variable->setText(GetMessage(7704));
    CB_GrossKlein->setText(GetMessage(7705));
    CB_All->setText(GetMessage(7706));
    Button1->setText(GetMessage(7707));
    // Kept in a member so rebuildTree labels a new root in the current language; an existing root
    // is relabelled in place.
    m_rootCaption = GetMessage(7713);
    if (QTreeWidgetItem* root = TV->topLevelItem(0)) root->setText(0, m_rootCaption);
    // With hits present, selectionChanged (called next) picks the button captions by the selected
    // node's level instead.
    if (TV->topLevelItemCount() == 0)
        for (QPushButton* b : {B_BezReplace, B_WertReplace, B_TextReplace})
            b->setText(GetMessage(7714));
    selectionChanged();
    // Translated texts can change the page's size hint.
    fitPage();
}

TSearchOptions TF_Suchen::Options() const {
    TSearchOptions o;
    // Any tab other than 0 counts as texts. The replace texts and all flags are read whichever
    // page is shown.
    o.Page = TS->currentIndex() == 0 ? TSearchOptions::Components : TSearchOptions::Texts;
    o.Bez = E_Bez->text();
    o.Wert = E_Wert->text();
    o.Text = E_Text->text();
    o.BezReplace = E_BezReplace->text();
    o.WertReplace = E_WertReplace->text();
    o.Replace = E_Replace->text();
    o.ComplistOnly = CB_SList->isChecked();
    o.CaseSensitive = CB_GrossKlein->isChecked();
    o.Variable = CB_Variable->isChecked();
    o.AllPages = CB_All->isChecked();
    return o;
}

// Reads back the identity setNode stored: level, object pointer and line. A null item gives a
// default-constructed node.
TSearchNode TF_Suchen::NodeOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {item->data(0, kLevelRole).toInt(),
            reinterpret_cast<const void*>(item->data(0, kDataRole).value<quintptr>()),
            item->data(0, kLineRole).toInt()};
}

// Walks the tree depth-first from the root and returns the first item whose level, pointer and
// line all equal node's. Level 0 maps straight to the root, which carries a null pointer. Each
// call is linear in the number of items.
QTreeWidgetItem* TF_Suchen::ItemOf(const TSearchNode& node) const {
    if (!node.Valid()) return nullptr;
    QTreeWidgetItem* root = TV->topLevelItem(0);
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

// Searches again while keeping the view. It records the identities of the expanded nodes, the top
// visible node and the current node, rebuilds the tree, and restores each one wherever an item
// with the same identity exists again.
void TF_Suchen::RequestSearch() {
    if (m_suppress || !m_doc) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What the tree shows now, named by identity: expanded nodes, the top node and the selected
    // node, each with a neighbour to fall back on.
    std::vector<TSearchNode> expanded;
    for (QTreeWidgetItemIterator it(TV); *it; ++it)
        if ((*it)->isExpanded()) expanded.push_back(NodeOf(*it));
    // A line (level 3) is replaced by its hit. The fallback is the next sibling, or the previous
    // one for the last child; for example, index 2 of 3 children falls back to index 1. An only
    // child gets child(-1), which is null, so its fallback is an empty node.
    auto withSibling = [](QTreeWidgetItem* item) -> std::pair<TSearchNode, TSearchNode> {
        if (!item) return {};
        if (NodeOf(item).Level == 3) item = item->parent();
        QTreeWidgetItem* parent = item->parent();
        QTreeWidgetItem* sibling = nullptr;
        if (parent) {
            const int i = parent->indexOfChild(item);
            sibling = parent->child(i + 1 < parent->childCount() ? i + 1 : i - 1);
        }
        return {NodeOf(item), NodeOf(sibling)};
    };
    // The item at the viewport's top left is the first visible row.
    const auto top = withSibling(TV->itemAt(QPoint(2, 2)));
    const auto selected = withSibling(TV->currentItem());

    rebuildTree();

    for (const TSearchNode& n : expanded)
        if (QTreeWidgetItem* it = ItemOf(n)) it->setExpanded(true);
    // Survivor decides, using the new result, whether the node or its neighbour is the one to
    // return to.
    if (QTreeWidgetItem* it = ItemOf(Survivor(m_result, top.first, top.second)))
        TV->scrollToItem(it, QAbstractItemView::PositionAtTop);
    {
        // Restoring the selection does not jump to the hit again.
        const QSignalBlocker block(TV);
        if (QTreeWidgetItem* it = ItemOf(Survivor(m_result, selected.first, selected.second)))
            TV->setCurrentItem(it);
    }
    // selectionChanged is not reached here through the tree's signal, so it updates captions
    // without calling chooseCurrent.
    updateButtons();
    selectionChanged();
    QApplication::restoreOverrideCursor();
}

// Builds root (level 0) → one item per sheet (1, sheet pointer) → one per hit (2, element pointer)
// → one per line of the hit (3, the same element pointer plus the line index). An empty result
// leaves no root at all, which updateButtons reads as "no hits".
void TF_Suchen::rebuildTree() {
    const TSearchOptions o = Options();
    m_result = Search(*m_doc, o);
    const QSignalBlocker block(TV);
    TV->clear();
    if (m_result.Empty()) return;
    auto setNode = [](QTreeWidgetItem* it, int level, const void* data, int line = -1) {
        it->setData(0, kLevelRole, level);
        // The pointer is stored as an integer and is only compared for identity. chooseCurrent and
        // ReplaceClick check it against the document before using it.
        it->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
        it->setData(0, kLineRole, line);
    };
    // Component hits mark the designator and value texts. All other nodes, including lines (passed
    // null), mark the text search.
    auto setMarks = [&](QTreeWidgetItem* it, const TSearchHit* h) {
        it->setData(0, kCaseRole, o.CaseSensitive);
        if (h && h->Kind == TSearchHit::TKind::Component) {
            it->setData(0, kMarkRole, o.Bez);
            it->setData(0, kMarkValueRole, o.Wert);
        } else {
            it->setData(0, kMarkRole, o.Text);
        }
    };
    auto* root = new QTreeWidgetItem(TV, {m_rootCaption});
    setNode(root, 0, nullptr);
    const QColor grey(128, 128, 128);
    for (const TSheetHits& s : m_result.Sheets) {
        auto* sheet = new QTreeWidgetItem(root, {s.Caption});
        setNode(sheet, 1, s.Sheet);
        for (const TSearchHit& h : s.Hits) {
            auto* hit = new QTreeWidgetItem(sheet, {h.Text});
            setNode(hit, 2, h.Element);
            // Text-box hits get no marks on their own node; only their lines do.
            if (h.Kind != TSearchHit::TKind::TextBox) setMarks(hit, &h);
            if (!h.Changeable) hit->setForeground(0, grey);
            for (const TSearchLine& l : h.Lines) {
                auto* line = new QTreeWidgetItem(hit, {l.Text});
                setNode(line, 3, h.Element, l.Index);
                setMarks(line, nullptr);
                // Lines are shown disabled. If one still becomes current, selectionChanged moves
                // the selection to its hit.
                line->setFlags(line->flags() & ~Qt::ItemIsEnabled);
            }
        }
    }
    root->setExpanded(true);
}

void TF_Suchen::updateButtons() {
    // A replace button needs a built tree, a current item and a non-empty search text of its own;
    // the replacement text may be empty.
    const bool any = TV->topLevelItemCount() > 0 && TV->currentItem();
    B_BezReplace->setEnabled(any && !E_Bez->text().isEmpty());
    B_WertReplace->setEnabled(any && !E_Wert->text().isEmpty());
    B_TextReplace->setEnabled(any && !E_Text->text().isEmpty());
}

void TF_Suchen::selectionChanged() {
    QTreeWidgetItem* item = TV->currentItem();
    const TSearchNode node = NodeOf(item);
    if (node.Level == 3) {
        // A box line stands for its box.
        TV->setCurrentItem(item->parent());
        return;
    }
    if (node.Valid()) {
        // Each level has its own caption: root, sheet, and single hit.
        const int caption = node.Level == 0 ? 7713 : node.Level == 1 ? 7712 : 7714;
        for (QPushButton* b : {B_BezReplace, B_WertReplace, B_TextReplace})
            b->setText(GetMessage(caption));
    }
    updateButtons();
    // Only a selection the user made in the tree moves the editor's view.
    if (sender() == TV) chooseCurrent();
}

void TF_Suchen::chooseCurrent() {
    const TSearchNode node = NodeOf(TV->currentItem());
    if (!m_doc) return;
    // The tree may be older than the last change of the document: only what it still holds
    // is shown.
    if (node.Level == 1) {
        const int index = m_doc->IndexOf(static_cast<const TSheet*>(node.Data));
        // The sheet is reported by its current index in the document, not by its position in the
        // tree.
        if (index >= 0) Q_EMIT SheetChosen(index);
    } else if (node.Level == 2) {
        const auto* e = static_cast<const TElement*>(node.Data);
        if (SheetHolding(*m_doc, e) >= 0) Q_EMIT ElementChosen(const_cast<TElement*>(e));
    }
}

// A single hit (level 2) is replaced without asking. The root or a sheet asks first and then
// replaces over all hits, or over that sheet's hits. Changed sheets are reported through Replaced,
// and the tree is searched again.
void TF_Suchen::ReplaceClick(TReplaceField field) {
    if (!m_doc || m_viewer || m_result.Empty() || !TV->currentItem()) return;
    // The hits are taken afresh, so that nothing freed since the last search is touched.
    RequestSearch();
    // The rebuild restored the current item by identity, so this may be a neighbour of the clicked
    // node or nothing at all.
    const TSearchNode node = NodeOf(TV->currentItem());
    if (!node.Valid() || m_result.Empty()) return;
    const TSearchOptions o = Options();
    TReplaceCommand cmd(*m_doc, o, field);
    const bool texts = field == TReplaceField::Text;
    if (node.Level == 2) {
        const TSheetHits* sheet = nullptr;
        // Goes ahead only if the element is still among the fresh hits, and gets its sheet from
        // there.
        if (!m_result.HitOf(static_cast<const TElement*>(node.Data), &sheet)) return;
        cmd.ReplaceIn(*sheet->Sheet,
                      *const_cast<TElement*>(static_cast<const TElement*>(node.Data)));
    } else {
        const int question = node.Level == 0 ? (texts ? 7717 : 7719) : (texts ? 7718 : 7720);
        if (Prompts().Ask(GetMessage(question), TPromptButtons::OkCancel) != TPromptResult::Ok)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A null sheet means all sheets.
        cmd.ReplaceAll(m_result, node.Level == 1 ? static_cast<const TSheet*>(node.Data) : nullptr);
        QApplication::restoreOverrideCursor();
    }
    if (!cmd.SnapshotSheets().empty()) Q_EMIT Replaced(cmd.SnapshotSheets());
    // A count is reported only for bulk replacements.
    if (node.Level != 2) Prompts().ShowMessage(ReplaceReport(cmd.Count()));
    RequestSearch();
}

bool TF_Suchen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TV && event->type() == QEvent::FocusIn) {
        // Hits reflect what changed on the sheets since.
        if (TV->topLevelItemCount() > 0) RequestSearch();
    } else if (watched == TV->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on the selected node selects its element again.
        auto* me = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* it = TV->itemAt(me->position().toPoint());
        // A press on another item already acts through the selection change. A press on the
        // current item changes no selection, so it is handled here.
        if (it && it == TV->currentItem()) chooseCurrent();
    }
    // Events are always passed on, so the tree still handles focus and clicks itself.
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ free window

TSuchenFenster::TSuchenFenster(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint) {
    // Builds a tool window with a close button and a help button; it holds the search panel once
    // TakeContent receives it.
    setObjectName(QStringLiteral("TSuchenFenster"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    setWindowTitle(GetMessage(7730));
}

void TSuchenFenster::TakeContent(QWidget* content) {
    layout()->addWidget(content);
    // A widget added to a window that already exists stays hidden until shown.
    content->show();
}

void TSuchenFenster::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Sent after the base close handling, so listeners can take the content back.
    Q_EMIT Closed();
}

bool TSuchenFenster::event(QEvent* e) {
    if (e->type() == QEvent::EnterWhatsThisMode) {
        // The event is consumed, so Qt's own what's-this mode is never entered.
        Q_EMIT HelpRequested();
        return true;
    }
    return QWidget::event(e);
}
