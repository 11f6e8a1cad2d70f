// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/BiboPanel.h"

#include "editor/bibo.h"
#include "elements/bauteil.h"
#include "library/libtext.h"
#include "platform/gui/icons.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A named, flat (auto-raise) tool button showing the given text.
QToolButton* button(const char* name, const QString& text) {
    auto* b = Named(new QToolButton, name);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// The children preview beside a tile.
class TChildrenPreview : public QWidget {
public:
    // A window of its own: it reaches past the panel's right edge over the sheet.
    TChildrenPreview(TBibo& bibo, QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_bibo(bibo) {
        setObjectName(QStringLiteral("P_BiboChildren"));
        // The preview never takes mouse events, so it can't take hover moves or clicks away from
        // the tiles.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // Tile whose children are painted; showPreview sets it before each show.
    int Index = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The size passed here is the one showPreview set from ChildrenPreviewSize.
        m_bibo.PaintChildrenPreview(painter, Index, size());
    }

private:
    TBibo& m_bibo;
};

} // namespace

// Two rows of buttons sit above a scroll area that holds the tile view. The children preview is a
// separate tooltip window owned by the panel.
TBiboPanel::TBiboPanel(TBibo& bibo, QWidget* parent) : QWidget(parent), m_bibo(bibo) {
    setObjectName(QStringLiteral("BiboPanel"));
    SB_Bibo = button("SB_Bibo", QStringLiteral("---"));
    SB_Bibo->setPopupMode(QToolButton::InstantPopup);
    SB_Bibo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SB_Bibo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_levelMenu = Named(new QMenu(this), "SB_Bibo_Menu");
    SB_Bibo->setMenu(m_levelMenu);
    // The menu is rebuilt each time it opens, from the level of the page loaded at that moment.
    connect(m_levelMenu, &QMenu::aboutToShow, this, [this] {
        // A press on the caption clears the edit marks too.
        if (!m_bibo.MarkedForEditing.empty()) {
            m_bibo.MarkedForEditing.clear();
            // Clearing the marks saves the page and tells listeners through MarksCleared;
            // mousePressEvent follows the same steps.
            m_bibo.Library.SavePage();
            Q_EMIT MarksCleared();
        }
        FillLevelMenu(m_levelMenu, m_bibo.Library.CurrentFile);
    });
    SB_BiboSeiteUp = button("SB_BiboSeiteUp", QString());
    SB_BiboSeiteUp->setIcon(KavroIcon(QStringLiteral("page-previous")));
    SB_BiboSeiteDown = button("SB_BiboSeiteDown", QString());
    SB_BiboSeiteDown->setIcon(KavroIcon(QStringLiteral("page-next")));
    SB_Hint = button("SB_Hint", QString());
    SB_Hint->setIcon(KavroIcon(QStringLiteral("tile-names")));
    SB_Hint->setCheckable(true);
    SB_BiboSpaltenMinus = button("SB_BiboSpaltenMinus", QString());
    SB_BiboSpaltenMinus->setIcon(KavroIcon(QStringLiteral("columns-fewer")));
    SB_BiboSpaltenPlus = button("SB_BiboSpaltenPlus", QString());
    SB_BiboSpaltenPlus->setIcon(KavroIcon(QStringLiteral("columns-more")));
    SB_Bibo_Name = button("SB_Bibo_Name", QString());
    SB_Bibo_Name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SB_Bibo_Name->setToolButtonStyle(Qt::ToolButtonTextOnly);

    connect(SB_BiboSeiteUp, &QToolButton::clicked, this,
            [this] { m_bibo.Library.StepPage(false); });
    connect(SB_BiboSeiteDown, &QToolButton::clicked, this,
            [this] { m_bibo.Library.StepPage(true); });
    // Refresh sets this button's state with signals blocked, so this handler runs only on a user
    // toggle.
    connect(SB_Hint, &QToolButton::toggled, this, [this](bool on) {
        m_bibo.ShowNames = on;
        Refresh();
    });
    connect(SB_BiboSpaltenMinus, &QToolButton::clicked, this, [this] {
        // ChangeColumns returns a width change, which is passed on only when it is nonzero; the
        // tiles are re-laid either way.
        if (const int d = m_bibo.ChangeColumns(-1)) Q_EMIT WidthChangeRequested(d);
        Refresh();
    });
    connect(SB_BiboSpaltenPlus, &QToolButton::clicked, this, [this] {
        if (const int d = m_bibo.ChangeColumns(+1)) Q_EMIT WidthChangeRequested(d);
        Refresh();
    });
    // Opens the loaded page's folder in the system shell, or the library root when no page is
    // loaded.
    connect(SB_Bibo_Name, &QToolButton::clicked, this, [this] {
        const QString& file = m_bibo.Library.CurrentFile;
        ShellOpen(file.isEmpty() ? m_bibo.Library.Root : QFileInfo(file).absolutePath());
    });

    ScrollBox_Bibo = Named(new QScrollArea, "ScrollBox_Bibo");
    // With horizontal scrolling off and widgetResizable false, the view's size comes only from
    // UpdateSize and TBibo's ViewWidth and ViewHeight.
    ScrollBox_Bibo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox_Bibo->verticalScrollBar()->setSingleStep(32);
    ScrollBox_Bibo->setWidgetResizable(false);
    m_view = new TBiboView(bibo, *this);
    ScrollBox_Bibo->setWidget(m_view);
    P_BiboChildren = new TChildrenPreview(bibo, this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(SB_Bibo, 1);
    top->addWidget(SB_BiboSeiteUp);
    top->addWidget(SB_BiboSeiteDown);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(0);
    second->addWidget(SB_Bibo_Name, 1);
    second->addWidget(SB_Hint);
    second->addWidget(SB_BiboSpaltenMinus);
    second->addWidget(SB_BiboSpaltenPlus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(ScrollBox_Bibo, 1);
    // Two tooltips come from the message table; the other three are fixed German texts.
    Translate();
}

void TBiboPanel::Translate() {
    SB_BiboSeiteUp->setToolTip(GetMessage(4206));
    SB_BiboSeiteDown->setToolTip(GetMessage(4207));
    SB_Hint->setToolTip(QStringLiteral("Bauteil-Unterschriften"));
    SB_BiboSpaltenMinus->setToolTip(QStringLiteral("Spalte minus"));
    SB_BiboSpaltenPlus->setToolTip(QStringLiteral("Spalte plus"));
}

void TBiboPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Every resize re-lays the tiles for the new viewport.
    Refresh();
}

// Order matters: TBibo learns the viewport size first, so the ViewWidth and ViewHeight that
// UpdateSize reads are already based on it.
void TBiboPanel::Refresh() {
    const int width = ScrollBox_Bibo->viewport()->width();
    m_bibo.SetViewSize(width, ScrollBox_Bibo->viewport()->height());
    // Blocked so that setting the state doesn't fire toggled, whose handler would call Refresh
    // again.
    SB_Hint->blockSignals(true);
    SB_Hint->setChecked(m_bibo.ShowNames);
    SB_Hint->blockSignals(false);
    m_view->UpdateSize();
    updateCaption();
    // The page buttons work only while the library root exists.
    const bool root = m_bibo.Library.RootExists();
    SB_BiboSeiteUp->setEnabled(root);
    SB_BiboSeiteDown->setEnabled(root);
}

// Builds a breadcrumb such as "A > B > Page" by walking up from the page's folder and prefixing
// each folder name while the text still fits, for at most 10 levels. When a prefix would overflow,
// a "… " marks the dropped levels. Example: for root/A/B/p the caption becomes "B > p", then "A >
// B > p", and then the loop stops because folder equals root.
void TBiboPanel::updateCaption() {
    TLibrary& lib = m_bibo.Library;
    QString caption = lib.PageName();
    if (!lib.CurrentFile.isEmpty()) {
        // Folders between the root and the page, innermost added first.
        const QFontMetrics fm(SB_Bibo->font());
        // The room is the button width less 40 px; a 200 px button leaves 160.
        const int room = SB_Bibo->width() - 16 - 24;
        QString folder = QFileInfo(lib.CurrentFile).absolutePath();
        const QString root = QFileInfo(lib.Root).absoluteFilePath();
        // A folder must be longer than the root path and start with it, so a page outside the root
        // gets no folder prefixes.
        for (int n = 0; n < 10 && folder.size() > root.size() && folder.startsWith(root); ++n) {
            const QString next = QFileInfo(folder).fileName() + QStringLiteral(" > ") + caption;
            if (fm.horizontalAdvance(next) > room) {
                caption = QStringLiteral("\u2026 ") + caption;
                break;
            }
            caption = next;
            folder = QFileInfo(folder).absolutePath();
        }
    }
    // Cut again on the right, in case the page name alone is still too wide; the width never drops
    // below 20 px.
    SB_Bibo->setText(QFontMetrics(SB_Bibo->font())
                         .elidedText(caption, Qt::ElideRight, std::max(20, SB_Bibo->width() - 24)));
    SB_Bibo->setToolTip(caption);
    // The second button shows the full page path, or the root, elided in the middle. A tooltip
    // appears only when the text was shortened.
    const QString path = lib.CurrentFile.isEmpty() ? lib.Root : lib.CurrentFile;
    const QFontMetrics fm(SB_Bibo_Name->font());
    const QString shown =
        fm.elidedText(path, Qt::ElideMiddle, std::max(20, SB_Bibo_Name->width() - 8));
    SB_Bibo_Name->setText(shown);
    SB_Bibo_Name->setToolTip(shown == path ? QString() : path);
}

// Fills menu with the tree level that LevelOf returns for levelOf. Folders become nested submenus,
// and pages become actions that load them. Check marks show the current page and every folder that
// contains it. A level other than the root starts with "..".
void TBiboPanel::FillLevelMenu(QMenu* menu, const QString& levelOf) {
    menu->clear();
    TLibrary& lib = m_bibo.Library;
    const QString current = lib.CurrentFile;
    const std::vector<TLibEntry>& level = LevelOf(lib.Tree, levelOf);
    // The root is detected by the identity of the vector, not by comparing paths.
    const bool atRoot = &level == &lib.Tree.Entries;
    if (!atRoot && !level.empty()) {
        // Two steps up from the level's first entry: an entry root/A/B/x lives in root/A/B, so its
        // parent folder is root/A.
        const QString parentFolder =
            QFileInfo(QFileInfo(level.front().Path).absolutePath()).absolutePath();
        QAction* up = menu->addAction(QStringLiteral(".."));
        // ".." opens the drop-down again for the level above.
        connect(up, &QAction::triggered, this, [this, parentFolder] {
            // A depth-first search for the first page lying directly in parentFolder; that page's
            // level becomes the new menu. If there is none, an empty level key is passed instead.
            QString anyPage;
            std::function<void(const std::vector<TLibEntry>&)> find =
                [&](const std::vector<TLibEntry>& l) {
                    for (const TLibEntry& e : l) {
                        // Returning here ends only the current loop. After each recursive call,
                        // the enclosing loop checks anyPage again on its next entry and returns as
                        // well.
                        if (!anyPage.isEmpty()) return;
                        if (!e.IsFolder && QFileInfo(e.Path).absolutePath() == parentFolder)
                            anyPage = e.Path;
                        if (e.IsFolder) find(e.Children);
                    }
                };
            find(m_bibo.Library.Tree.Entries);
            // The popup is stored nowhere, so it deletes itself on close. It opens just below
            // SB_Bibo, like the drop-down.
            QMenu* again = new QMenu(this);
            again->setAttribute(Qt::WA_DeleteOnClose);
            if (anyPage.isEmpty())
                FillLevelMenu(again, QString());
            else
                FillLevelMenu(again, anyPage);
            again->popup(SB_Bibo->mapToGlobal(QPoint(0, SB_Bibo->height())));
        });
        menu->addSeparator();
    }
    std::function<void(QMenu*, const std::vector<TLibEntry>&)> fill =
        [&](QMenu* m, const std::vector<TLibEntry>& l) {
            for (const TLibEntry& e : l) {
                if (e.IsFolder) {
                    QMenu* sub = m->addMenu(e.Caption);
                    sub->menuAction()->setCheckable(true);
                    // The trailing '/' stops folder "A" from counting as a parent of a page in
                    // "AB".
                    sub->menuAction()->setChecked(current.startsWith(e.Path + u'/'));
                    fill(sub, e.Children);
                    continue;
                }
                const QString text =
                    e.Count >= 0 ? e.Caption + u'\t' + QString::number(e.Count) : e.Caption;
                QAction* a = m->addAction(text);
                a->setCheckable(true);
                // QFileInfo equality compares the files rather than the spelling of the paths.
                a->setChecked(QFileInfo(e.Path) == QFileInfo(current));
                // Captured as a copy because the action's lambda outlives this call and the
                // reference e.
                const QString path = e.Path;
                connect(a, &QAction::triggered, this,
                        [this, path] { m_bibo.Library.LoadPage(path); });
            }
            // A separator follows the items of every level, submenus included.
            m->addSeparator();
        };
    fill(menu, level);
}

// ---------------------------------------------------------------------------------------------

TBiboView::TBiboView(TBibo& bibo, TBiboPanel& panel) : m_bibo(bibo), m_panel(panel) {
    setObjectName(QStringLiteral("BiboView"));
    // Mouse tracking delivers moves without a pressed button, which hover needs.
    setMouseTracking(true);
    setAcceptDrops(true);
}

void TBiboView::UpdateSize() {
    // Sized from TBibo so that the scroll area covers every tile.
    resize(m_bibo.ViewWidth(), m_bibo.ViewHeight());
    update();
}

void TBiboView::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    m_bibo.PaintTiles(painter, e->rect());
    // The drop target is marked by an 11 px red square inside its cell's top-left corner; the
    // index is checked against the cells before use.
    if (m_bibo.DropTarget >= 0 && m_bibo.DropTarget < int(m_bibo.Cells().size())) {
        const QRect& c = m_bibo.Cells()[size_t(m_bibo.DropTarget)];
        painter.fillRect(QRect(c.left() + 1, c.top() + 1, 11, 11), Qt::red);
    }
}

// Hovered, the repaint and the tooltip change only when the pointer reaches another tile or leaves
// all tiles. The tooltip is the interface-language part of the tile's LibraryCaption, placed at
// the cell's bottom-left and kept up to 120000 ms. The preview is updated on every move.
void TBiboView::hover(QPoint p) {
    const int index = m_bibo.IndexAt(p);
    if (index != m_bibo.Hovered) {
        m_bibo.Hovered = index;
        update();
        const QString caption =
            index >= 0
                ? LangPart(m_bibo.Entries()[size_t(index)]->LibraryCaption, InterfaceLanguage())
                : QString();
        if (caption.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(m_bibo.Cells()[size_t(index)].bottomLeft()), caption,
                               this, QRect(), 120000);
    }
    // The preview shows only while the pointer is inside the tile's children corner.
    showPreview(m_bibo.InChildrenCorner(index, p) ? index : -1);
}

void TBiboView::showPreview(int index) {
    auto* preview = m_panel.P_BiboChildren;
    if (index < 0) {
        preview->hide();
        return;
    }
    const QRect& cell = m_bibo.Cells()[size_t(index)];
    const QSize size = m_bibo.ChildrenPreviewSize(index, cell.height());
    // The cast holds because the panel constructor always creates P_BiboChildren as a
    // TChildrenPreview.
    static_cast<TChildrenPreview*>(preview)->Index = index;
    // Top left at the cell's top right corner.
    const QPoint at = mapToGlobal(cell.topRight());
    preview->setGeometry(QRect(at, size));
    preview->raise();
    preview->show();
    preview->update();
}

// Any press clears the edit marks. Highlighted is set even to -1 on empty space. A left press
// records where a drag might start; a right press asks for a context menu at the global position.
void TBiboView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int index = m_bibo.IndexAt(p);
    if (!m_bibo.MarkedForEditing.empty()) {
        m_bibo.MarkedForEditing.clear();
        m_bibo.Library.SavePage();
        Q_EMIT m_panel.MarksCleared();
    }
    m_bibo.Highlighted = index;
    update();
    if (e->button() == Qt::LeftButton) {
        m_pressed = index;
        m_pressAt = p;
    } else if (e->button() == Qt::RightButton) {
        Q_EMIT m_panel.ContextMenuRequested(e->globalPosition().toPoint());
    }
}

void TBiboView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Without the left button held, or after a press on empty space, moves count as hovering.
    if (!(e->buttons() & Qt::LeftButton) || m_pressed < 0) {
        hover(p);
        return;
    }
    // A drag starts only after moving 3 px (Manhattan distance) from the press point.
    if ((p - m_pressAt).manhattanLength() < 3) return;
    const int index = m_pressed;
    // Reset first, so one press starts at most one drag.
    m_pressed = -1;
    const QByteArray buffer = m_bibo.EntryBuffer(index);
    // An entry with no buffer can't be dragged.
    if (buffer.isEmpty()) return;
    m_panel.P_BiboChildren->hide();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kLibraryEntryMime), buffer);
    // Two formats: the entry data for other drop targets, and the index, which only this view
    // accepts for reordering.
    mime->setData(QStringLiteral("application/x-kavro8-library-index"), QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks until the drag ends; copying is the default action.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void TBiboView::mouseReleaseEvent(QMouseEvent*) {
    m_pressed = -1;
}

void TBiboView::mouseDoubleClickEvent(QMouseEvent* e) {
    const int index = m_bibo.IndexAt(e->position().toPoint());
    m_pressed = -1;
    // A double click on a tile asks for its properties and cancels any pending drag.
    if (index >= 0) Q_EMIT m_panel.PropertiesRequested(index);
}

void TBiboView::leaveEvent(QEvent*) {
    // Leaving the view drops both the preview and the hover mark.
    m_panel.P_BiboChildren->hide();
    m_bibo.Hovered = -1;
    update();
}

void TBiboView::dragEnterEvent(QDragEnterEvent* e) {
    // Only this view's own drags that carry the index format are accepted; any other drag is
    // ignored.
    if (e->source() == this &&
        e->mimeData()->hasFormat(QStringLiteral("application/x-kavro8-library-index")))
        e->acceptProposedAction();
}

void TBiboView::dragMoveEvent(QDragMoveEvent* e) {
    const QPoint p = e->position().toPoint();
    // Near the top or bottom of the visible part the view scrolls.
    QScrollBar* bar = m_panel.ScrollBox_Bibo->verticalScrollBar();
    // The visible part runs from the scrollbar value to that value plus the viewport height.
    // Within 20 px of either edge, each move scrolls 16 px. With value 100 and height 300, y < 120
    // scrolls up and y > 380 scrolls down.
    const int visibleTop = bar->value();
    const int visibleBottom = visibleTop + m_panel.ScrollBox_Bibo->viewport()->height();
    if (p.y() < visibleTop + 20) bar->setValue(bar->value() - 16);
    if (p.y() > visibleBottom - 20) bar->setValue(bar->value() + 16);
    const int from =
        e->mimeData()->data(QStringLiteral("application/x-kavro8-library-index")).toInt();
    const int target = m_bibo.IndexAt(p);
    // The tile being dragged, or empty space, shows no target and refuses the drop.
    const int shown = target != from ? target : -1;
    if (shown != m_bibo.DropTarget) {
        m_bibo.DropTarget = shown;
        update();
    }
    if (shown >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TBiboView::dragLeaveEvent(QDragLeaveEvent*) {
    m_bibo.DropTarget = -1;
    update();
}

// Reorders through MoveEntry and refreshes only when it succeeds. DropTarget is cleared in every
// case.
void TBiboView::dropEvent(QDropEvent* e) {
    const int from =
        e->mimeData()->data(QStringLiteral("application/x-kavro8-library-index")).toInt();
    const int to = m_bibo.IndexAt(e->position().toPoint());
    m_bibo.DropTarget = -1;
    // A failed move leaves the drop unaccepted.
    if (to >= 0 && to != from && m_bibo.MoveEntry(from, to)) {
        e->acceptProposedAction();
        m_panel.Refresh();
    }
    update();
}
