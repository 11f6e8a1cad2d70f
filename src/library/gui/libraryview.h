// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The library view: a sheet used as the container of the current library page, shown as a grid
// of tiles, one per entry, each entry drawn scaled to fit. It keeps no undo history. Widget-free:
// the panel forwards its size, pointer and commands here and paints through PaintTiles.

#include "editor/editor.h"
#include "library/library.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

class QFontMetrics;
class QPainter;
class TComponent;

// Tile colours.
namespace library_colors {
constexpr QRgb Background = 0xFFE3ECFC; // view and plain tile
constexpr QRgb Highlighted = 0xFFB4C8FF;
constexpr QRgb MarkedForEditing = 0xFFFEB4FE;
constexpr QRgb ClipFrame = 0xFFF028F0;
constexpr QRgb ChildTriangle = 0xFFF6CCCC; // also the children preview
} // namespace library_colors

// The scale that fits a box into w x h pixels less the margin on each side: at most 2, rounded
// to three decimals, at least 0.01. Boxes thinner than 1 count as 1.
double TileFitScale(const TRRect& bounds, double w, double h, int margin);

// Cells of `bounds.size()` entries for a view `width` wide with `columns` columns and a name
// strip of `nameHeight`. One column stacks entries by their own height.
std::vector<QRect> LayoutTiles(const std::vector<TRRect>& bounds, int width, int columns,
                               int nameHeight);

// A caption cut to fit: the longest prefix of k characters that fits, shown as its first k - 3
// characters and "...". Unchanged when it fits.
QString TruncateCaption(const QString& caption, const QFontMetrics& metrics, int maxWidth);

class TLibraryView : public TEditor {
public:
    TLibraryView();

    TLibrary Library{*this};

    int Columns = 3; // 1 .. 10
    bool ShowNames = true;
    int Hovered = -1;
    int Highlighted = -1;
    int DropTarget = -1;
    std::vector<int> MarkedForEditing; // entry indices shown in the properties panel
    int FontSize = 9;                  // of the main window; the name strip follows it

    // Entries and their cells after the last layout.
    const std::vector<TComponent*>& Entries() const { return m_entries; }
    const std::vector<QRect>& Cells() const { return m_cells; }

    // Sets the view's width and visible height and lays the tiles out.
    void SetViewSize(int width, int visibleHeight);
    int ViewWidth() const { return m_width; }
    void Layout();
    // max(visible height + 1, bottom of the last cell).
    int ViewHeight() const;
    int Margin() const;     // P = W div C div 10
    int NameHeight() const; // 0 without names
    int IndexAt(QPoint p) const;
    // Whether the point lies in the 16 x 16 corner of an entry with children.
    bool InChildrenCorner(int index, QPoint p) const;

    // Draws the tiles that meet `clip` (view pixels).
    void PaintTiles(QPainter& painter, const QRect& clip) const;
    // The children preview: the panel's size for a cell height, and its drawing.
    QSize ChildrenPreviewSize(int index, int cellHeight) const;
    void PaintChildrenPreview(QPainter& painter, int index, QSize size) const;

    // The entry with its children as the drag buffer's element list; empty for no entry.
    QByteArray EntryBuffer(int index) const;

    // Entry commands; each saves the page when it changed something.
    bool MoveEntry(int from, int to);
    bool DeleteEntry(int index); // asks first
    int NewEntry();              // the new entry's index, -1 when none
    int CopyEntry(int index);
    // "Spalte plus" / "Spalte minus": the panel's width change that keeps the tile size; 0 when
    // the column count stays.
    int ChangeColumns(int delta);

private:
    std::vector<TComponent*> m_entries;
    std::vector<QRect> m_cells;
    int m_width = 190;
    int m_visibleHeight = 400;
    void drawEntry(QPainter& painter, TComponent& entry, const QRect& area) const;
};
