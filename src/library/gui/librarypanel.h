// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The library panel: page caption with the drop-down of the current level, path line, page
// stepping, names and column buttons, and the tile view in its scroll box. The tile view drags
// entries out with the library MIME type; sheets that accept it place the entry.

#include <QWidget>

class QMenu;
class QScrollArea;
class QToolButton;
class TLibraryView;
class TLibraryCanvas;

// The MIME type of a dragged library entry: its element list in the file framing.
inline constexpr char kLibraryEntryMime[] = "application/x-kavro8-library-entry";

class TLibraryPanel : public QWidget {
    Q_OBJECT
public:
    TLibraryPanel(TLibraryView& libraryView, QWidget* parent = nullptr);

    TLibraryView& LibraryView() const { return m_libraryView; }
    TLibraryCanvas* View() const { return m_view; }
    // After the page or the tree changed: layout, caption, path line, repaint.
    void Refresh();
    void Translate();
    // The drop-down of the level that holds the current page.
    void FillLevelMenu(QMenu* menu, const QString& levelOf);

    QScrollArea* ScrollArea;
    QToolButton* LevelButton;
    QToolButton* PageNameButton;
    QToolButton* PreviousPageButton;
    QToolButton* NextPageButton;
    QToolButton* HintButton;
    QToolButton* FewerColumnsButton;
    QToolButton* MoreColumnsButton;
    QWidget* ChildrenPreview;

Q_SIGNALS:
    // Right click on the view (the tile under it is highlighted).
    void ContextMenuRequested(QPoint global);
    // Double click on a tile: edit it.
    void PropertiesRequested(int index);
    // The edit marks were cleared by a click.
    void MarksCleared();
    // The panel wants another width (column buttons).
    void WidthChangeRequested(int delta);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TLibraryView& m_libraryView;
    TLibraryCanvas* m_view;
    QMenu* m_levelMenu;
    void updateCaption();
};

// The tile view inside the scroll box.
class TLibraryCanvas : public QWidget {
    Q_OBJECT
public:
    TLibraryCanvas(TLibraryView& libraryView, TLibraryPanel& panel);
    void UpdateSize();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    TLibraryView& m_libraryView;
    TLibraryPanel& m_panel;
    QPoint m_pressAt;
    int m_pressed = -1;
    void hover(QPoint p);
    void showPreview(int index);
};
