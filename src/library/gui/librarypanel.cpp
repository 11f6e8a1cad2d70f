// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/librarypanel.h"

#include "library/gui/libraryview.h"
#include "elements/component.h"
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

// A text-only tool button, raised on hover, that carries the object name used for lookup.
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
    TChildrenPreview(TLibraryView& libraryView, QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_libraryView(libraryView) {
        setObjectName(QStringLiteral("ChildrenPreview"));
        // Mouse events pass through the preview, so it never takes hover or clicks away from the
        // canvas beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // The entry whose children are painted, or -1 when none; showPreview sets it before showing
    // the window.
    int Index = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_libraryView.PaintChildrenPreview(painter, Index, size());
    }

private:
    TLibraryView& m_libraryView;
};

} // namespace

TLibraryPanel::TLibraryPanel(TLibraryView& libraryView, QWidget* parent) : QWidget(parent), m_libraryView(libraryView) {
    setObjectName(QStringLiteral("LibraryPanel"));
    LevelButton = button("LevelButton", QStringLiteral("---"));
    LevelButton->setPopupMode(QToolButton::InstantPopup);
    LevelButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    LevelButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_levelMenu = Named(new QMenu(this), "LevelMenu");
    LevelButton->setMenu(m_levelMenu);
    // The menu is rebuilt from the current tree each time it opens. Edit marks are cleared first,
    // and the page is saved and MarksCleared emitted only when there were marks.
    connect(m_levelMenu, &QMenu::aboutToShow, this, [this] {
        // A press on the caption clears the edit marks too.
        if (!m_libraryView.MarkedForEditing.empty()) {
            m_libraryView.MarkedForEditing.clear();
            m_libraryView.Library.SavePage();
            Q_EMIT MarksCleared();
        }
        FillLevelMenu(m_levelMenu, m_libraryView.Library.CurrentFile);
    });
    PreviousPageButton = button("PreviousPageButton", QString());
    PreviousPageButton->setIcon(KavroIcon(QStringLiteral("page-previous")));
    NextPageButton = button("NextPageButton", QString());
    NextPageButton->setIcon(KavroIcon(QStringLiteral("page-next")));
    HintButton = button("HintButton", QString());
    HintButton->setIcon(KavroIcon(QStringLiteral("tile-names")));
    HintButton->setCheckable(true);
    FewerColumnsButton = button("FewerColumnsButton", QString());
    FewerColumnsButton->setIcon(KavroIcon(QStringLiteral("columns-fewer")));
    MoreColumnsButton = button("MoreColumnsButton", QString());
    MoreColumnsButton->setIcon(KavroIcon(QStringLiteral("columns-more")));
    PageNameButton = button("PageNameButton", QString());
    PageNameButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PageNameButton->setToolButtonStyle(Qt::ToolButtonTextOnly);

    connect(PreviousPageButton, &QToolButton::clicked, this,
            [this] { m_libraryView.Library.StepPage(false); });
    connect(NextPageButton, &QToolButton::clicked, this,
            [this] { m_libraryView.Library.StepPage(true); });
    // Sets the view's name display. Refresh then writes the same state back into the button with
    // its signals blocked, so this handler does not fire again.
    connect(HintButton, &QToolButton::toggled, this, [this](bool on) {
        m_libraryView.ShowNames = on;
        Refresh();
    });
    connect(FewerColumnsButton, &QToolButton::clicked, this, [this] {
        // ChangeColumns returns a nonzero amount when the width should change, and that amount is
        // passed to the owner. Refresh runs in either case.
        if (const int d = m_libraryView.ChangeColumns(-1)) Q_EMIT WidthChangeRequested(d);
        Refresh();
    });
    connect(MoreColumnsButton, &QToolButton::clicked, this, [this] {
        if (const int d = m_libraryView.ChangeColumns(+1)) Q_EMIT WidthChangeRequested(d);
        Refresh();
    });
    // Opens the folder of the current page in the system shell, or the library root when no page
    // is loaded.
    connect(PageNameButton, &QToolButton::clicked, this, [this] {
        const QString& file = m_libraryView.Library.CurrentFile;
        ShellOpen(file.isEmpty() ? m_libraryView.Library.Root : QFileInfo(file).absolutePath());
    });

    ScrollArea = Named(new QScrollArea, "ScrollArea");
    ScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollArea->verticalScrollBar()->setSingleStep(32);
    // The canvas is not stretched to the viewport: it keeps the size UpdateSize gives it, and the
    // vertical scroll bar covers any overflow.
    ScrollArea->setWidgetResizable(false);
    m_view = new TLibraryCanvas(libraryView, *this);
    ScrollArea->setWidget(m_view);
    // The panel is its parent, but the ToolTip flag makes the preview a separate top-level window.
    ChildrenPreview = new TChildrenPreview(libraryView, this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(LevelButton, 1);
    top->addWidget(PreviousPageButton);
    top->addWidget(NextPageButton);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(0);
    second->addWidget(PageNameButton, 1);
    second->addWidget(HintButton);
    second->addWidget(FewerColumnsButton);
    second->addWidget(MoreColumnsButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(ScrollArea, 1);
    Translate();
}

void TLibraryPanel::Translate() {
    PreviousPageButton->setToolTip(GetMessage(4206));
    NextPageButton->setToolTip(GetMessage(4207));
    HintButton->setToolTip(QStringLiteral("Bauteil-Unterschriften"));
    FewerColumnsButton->setToolTip(QStringLiteral("Spalte minus"));
    MoreColumnsButton->setToolTip(QStringLiteral("Spalte plus"));
}

void TLibraryPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Refresh();
}

// The viewport size is passed to the view first, so the canvas size that UpdateSize reads
// afterwards already fits the current width.
void TLibraryPanel::Refresh() {
    const int width = ScrollArea->viewport()->width();
    m_libraryView.SetViewSize(width, ScrollArea->viewport()->height());
    HintButton->blockSignals(true);
    HintButton->setChecked(m_libraryView.ShowNames);
    HintButton->blockSignals(false);
    m_view->UpdateSize();
    updateCaption();
    // The page-step buttons work only while the library root exists.
    const bool root = m_libraryView.Library.RootExists();
    PreviousPageButton->setEnabled(root);
    NextPageButton->setEnabled(root);
}

void TLibraryPanel::updateCaption() {
    TLibrary& lib = m_libraryView.Library;
    QString caption = lib.PageName();
    if (!lib.CurrentFile.isEmpty()) {
        // Folders between the root and the page, innermost added first.
        const QFontMetrics fm(LevelButton->font());
        // The caption may use the button width minus 16 and 24 pixels. Any folder name that would
        // push it past this limit is replaced by a leading ellipsis.
        const int room = LevelButton->width() - 16 - 24;
        QString folder = QFileInfo(lib.CurrentFile).absolutePath();
        const QString root = QFileInfo(lib.Root).absoluteFilePath();
        // Walks upward from the page's folder, for at most 10 levels, while the folder is still
        // longer than the root and starts with it. For example, root "/lib", file "/lib/a/b/p" and
        // caption "P" give "b > P", then "a > b > P"; the loop stops once the folder is "/lib".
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
    // Elided again at the right, with at least 20 pixels allowed, for captions still too wide (a
    // page with no folder prefix, for example).
    LevelButton->setText(QFontMetrics(LevelButton->font())
                         .elidedText(caption, Qt::ElideRight, std::max(20, LevelButton->width() - 24)));
    LevelButton->setToolTip(caption);
    const QString path = lib.CurrentFile.isEmpty() ? lib.Root : lib.CurrentFile;
    const QFontMetrics fm(PageNameButton->font());
    const QString shown =
        fm.elidedText(path, Qt::ElideMiddle, std::max(20, PageNameButton->width() - 8));
    PageNameButton->setText(shown);
    // The tooltip is set only when the path was shortened; otherwise it is cleared.
    PageNameButton->setToolTip(shown == path ? QString() : path);
}

void TLibraryPanel::FillLevelMenu(QMenu* menu, const QString& levelOf) {
    menu->clear();
    TLibrary& lib = m_libraryView.Library;
    const QString current = lib.CurrentFile;
    const std::vector<TLibEntry>& level = LevelOf(lib.Tree, levelOf);
    // Compares addresses: the level is the root level only if LevelOf returned the tree's own top
    // vector.
    const bool atRoot = &level == &lib.Tree.Entries;
    if (!atRoot && !level.empty()) {
        // Two steps up from the first entry's path, i.e. the folder one level above this one. For
        // example, "/lib/a/b/p" gives "/lib/a".
        const QString parentFolder =
            QFileInfo(QFileInfo(level.front().Path).absolutePath()).absolutePath();
        QAction* up = menu->addAction(QStringLiteral(".."));
        // ".." opens the drop-down again for the level above.
        connect(up, &QAction::triggered, this, [this, parentFolder] {
            // A depth-first search for the first page directly inside parentFolder. When none is
            // found, an empty string is passed, and the new menu is built for that.
            QString anyPage;
            std::function<void(const std::vector<TLibEntry>&)> find =
                [&](const std::vector<TLibEntry>& l) {
                    for (const TLibEntry& e : l) {
                        if (!anyPage.isEmpty()) return;
                        if (!e.IsFolder && QFileInfo(e.Path).absolutePath() == parentFolder)
                            anyPage = e.Path;
                        if (e.IsFolder) find(e.Children);
                    }
                };
            find(m_libraryView.Library.Tree.Entries);
            // A fresh menu is shown under the level button and deleted when it closes.
            QMenu* again = new QMenu(this);
            again->setAttribute(Qt::WA_DeleteOnClose);
            if (anyPage.isEmpty())
                FillLevelMenu(again, QString());
            else
                FillLevelMenu(again, anyPage);
            again->popup(LevelButton->mapToGlobal(QPoint(0, LevelButton->height())));
        });
        menu->addSeparator();
    }
    // Recursive: folders become submenus, checked when the current file lies inside them; pages
    // become actions, checked when they are the current file. Pages with Count >= 0 show the count
    // after a tab.
    std::function<void(QMenu*, const std::vector<TLibEntry>&)> fill =
        [&](QMenu* m, const std::vector<TLibEntry>& l) {
            for (const TLibEntry& e : l) {
                if (e.IsFolder) {
                    QMenu* sub = m->addMenu(e.Caption);
                    sub->menuAction()->setCheckable(true);
                    sub->menuAction()->setChecked(current.startsWith(e.Path + u'/'));
                    fill(sub, e.Children);
                    continue;
                }
                const QString text =
                    e.Count >= 0 ? e.Caption + u'\t' + QString::number(e.Count) : e.Caption;
                QAction* a = m->addAction(text);
                a->setCheckable(true);
                a->setChecked(QFileInfo(e.Path) == QFileInfo(current));
                // The lambda keeps its own copy of the path rather than a reference into the
                // entry.
                const QString path = e.Path;
                connect(a, &QAction::triggered, this,
                        [this, path] { m_libraryView.Library.LoadPage(path); });
            }
            m->addSeparator();
        };
    fill(menu, level);
}

// ---------------------------------------------------------------------------------------------

TLibraryCanvas::TLibraryCanvas(TLibraryView& libraryView, TLibraryPanel& panel) : m_libraryView(libraryView), m_panel(panel) {
    setObjectName(QStringLiteral("LibraryCanvas"));
    // Tracking delivers moves without a pressed button, which hover needs.
    setMouseTracking(true);
    setAcceptDrops(true);
}

// The canvas takes its whole size from the view; the scroll area shows whichever part fits.
void TLibraryCanvas::UpdateSize() {
    resize(m_libraryView.ViewWidth(), m_libraryView.ViewHeight());
    update();
}

void TLibraryCanvas::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    m_libraryView.PaintTiles(painter, e->rect());
    // The marker is an 11×11 red square, one pixel in from the target cell's top-left corner. The
    // bounds check skips a DropTarget that no longer matches the cells.
    if (m_libraryView.DropTarget >= 0 && m_libraryView.DropTarget < int(m_libraryView.Cells().size())) {
        const QRect& c = m_libraryView.Cells()[size_t(m_libraryView.DropTarget)];
        painter.fillRect(QRect(c.left() + 1, c.top() + 1, 11, 11), Qt::red);
    }
}

// Repaints and updates the tooltip only when the hovered tile changes. The tooltip shows the
// entry's caption in the interface language for up to 120000 ms; an empty caption hides it.
void TLibraryCanvas::hover(QPoint p) {
    const int index = m_libraryView.IndexAt(p);
    if (index != m_libraryView.Hovered) {
        m_libraryView.Hovered = index;
        update();
        const QString caption =
            index >= 0
                ? LangPart(m_libraryView.Entries()[size_t(index)]->LibraryCaption, InterfaceLanguage())
                : QString();
        if (caption.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(m_libraryView.Cells()[size_t(index)].bottomLeft()), caption,
                               this, QRect(), 120000);
    }
    // Runs on every move, so the preview stays up only while the pointer is in the tile's children
    // corner.
    showPreview(m_libraryView.InChildrenCorner(index, p) ? index : -1);
}

void TLibraryCanvas::showPreview(int index) {
    auto* preview = m_panel.ChildrenPreview;
    if (index < 0) {
        preview->hide();
        return;
    }
    const QRect& cell = m_libraryView.Cells()[size_t(index)];
    const QSize size = m_libraryView.ChildrenPreviewSize(index, cell.height());
    // The cast holds because the panel constructor creates this widget as a TChildrenPreview.
    static_cast<TChildrenPreview*>(preview)->Index = index;
    // Top left at the cell's top right corner.
    const QPoint at = mapToGlobal(cell.topRight());
    preview->setGeometry(QRect(at, size));
    preview->raise();
    preview->show();
    preview->update();
}

// Any press clears the edit marks and highlights the tile under the pointer, or -1 on empty space.
// A left press is recorded for a possible drag; a right press asks the owner for a context menu at
// the global position.
void TLibraryCanvas::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int index = m_libraryView.IndexAt(p);
    if (!m_libraryView.MarkedForEditing.empty()) {
        m_libraryView.MarkedForEditing.clear();
        m_libraryView.Library.SavePage();
        Q_EMIT m_panel.MarksCleared();
    }
    m_libraryView.Highlighted = index;
    update();
    if (e->button() == Qt::LeftButton) {
        m_pressed = index;
        m_pressAt = p;
    } else if (e->button() == Qt::RightButton) {
        Q_EMIT m_panel.ContextMenuRequested(e->globalPosition().toPoint());
    }
}

void TLibraryCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Without a left button held, or with a press that did not land on a tile, a move is plain
    // hovering.
    if (!(e->buttons() & Qt::LeftButton) || m_pressed < 0) {
        hover(p);
        return;
    }
    // The drag starts only after the pointer has moved 3 pixels in Manhattan distance. m_pressed
    // is then reset, so each press starts at most one drag.
    if ((p - m_pressAt).manhattanLength() < 3) return;
    const int index = m_pressed;
    m_pressed = -1;
    const QByteArray buffer = m_libraryView.EntryBuffer(index);
    // An entry that cannot be serialized starts no drag.
    if (buffer.isEmpty()) return;
    m_panel.ChildrenPreview->hide();
    auto* mime = new QMimeData;
    // Two formats are set: the entry data for other drop targets, and the tile index used for
    // reordering within this canvas.
    mime->setData(QString::fromLatin1(kLibraryEntryMime), buffer);
    mime->setData(QStringLiteral("application/x-kavro8-library-index"), QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void TLibraryCanvas::mouseReleaseEvent(QMouseEvent*) {
    m_pressed = -1;
}

void TLibraryCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    const int index = m_libraryView.IndexAt(e->position().toPoint());
    m_pressed = -1;
    if (index >= 0) Q_EMIT m_panel.PropertiesRequested(index);
}

void TLibraryCanvas::leaveEvent(QEvent*) {
    m_panel.ChildrenPreview->hide();
    m_libraryView.Hovered = -1;
    update();
}

// Only drags started by this canvas and carrying the index format are accepted; anything else is
// ignored.
void TLibraryCanvas::dragEnterEvent(QDragEnterEvent* e) {
    if (e->source() == this &&
        e->mimeData()->hasFormat(QStringLiteral("application/x-kavro8-library-index")))
        e->acceptProposedAction();
}

void TLibraryCanvas::dragMoveEvent(QDragMoveEvent* e) {
    const QPoint p = e->position().toPoint();
    // Near the top or bottom of the visible part the view scrolls.
    QScrollBar* bar = m_panel.ScrollArea->verticalScrollBar();
    // Canvas coordinates match the scroll value here, so the value is the top of the visible part.
    // A 20-pixel zone at each edge scrolls the view by 16 pixels per move.
    const int visibleTop = bar->value();
    const int visibleBottom = visibleTop + m_panel.ScrollArea->viewport()->height();
    if (p.y() < visibleTop + 20) bar->setValue(bar->value() - 16);
    if (p.y() > visibleBottom - 20) bar->setValue(bar->value() + 16);
    const int from =
        e->mimeData()->data(QStringLiteral("application/x-kavro8-library-index")).toInt();
    const int target = m_libraryView.IndexAt(p);
    // Hovering over the dragged tile itself, or over empty space, shows no marker and refuses the
    // drop.
    const int shown = target != from ? target : -1;
    if (shown != m_libraryView.DropTarget) {
        m_libraryView.DropTarget = shown;
        update();
    }
    if (shown >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TLibraryCanvas::dragLeaveEvent(QDragLeaveEvent*) {
    m_libraryView.DropTarget = -1;
    update();
}

// DropTarget is cleared whatever the outcome. The panel is refreshed only when MoveEntry actually
// moved the entry.
void TLibraryCanvas::dropEvent(QDropEvent* e) {
    const int from =
        e->mimeData()->data(QStringLiteral("application/x-kavro8-library-index")).toInt();
    const int to = m_libraryView.IndexAt(e->position().toPoint());
    m_libraryView.DropTarget = -1;
    if (to >= 0 && to != from && m_libraryView.MoveEntry(from, to)) {
        e->acceptProposedAction();
        m_panel.Refresh();
    }
    update();
}
