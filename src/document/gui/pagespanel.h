// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

// The sheet list: a two-column grid (number, name) with one row per sheet, an alternative to the
// tabs. Its rows can be dragged to new places; the current row carries a "..." button with the
// panel's menu. The list lives docked in the main window or in its free window.
class TSheetListPanel : public QWidget {
    Q_OBJECT
public:
    struct TRow {
        QString Number;
        QString Name;
        QString Hint; // the sheet's description
    };
    static constexpr int kRowHeight = 24;

    explicit TSheetListPanel(QWidget* parent = nullptr);

    void SetRows(const std::vector<TRow>& rows, int current);
    int CurrentRow() const { return m_current; }
    int RowCount() const;
    void Translate();

    QTableWidget* PagesTable;
    QToolButton* PagesMenuButton;
    QMenu* PagesMenu;
    QAction* PagesDeleteAction;
    QMenu* PagesNewSheetMenu;
    QAction* PagesNewHereAction;
    QAction* PagesNewFirstAction;
    QAction* PagesNewLastAction;
    QMenu* PagesCopySheetMenu;
    QAction* PagesCopyHereAction;
    QAction* PagesCopyLastAction;
    QAction* PagesCopyMoreAction;
    QAction* PagesPropertiesAction;
    QPushButton* PagesTableOfContentsButton; // "Inhaltsverzeichnis einfügen..."

Q_SIGNALS:
    void RowSelected(int row);
    void RowMoved(int from, int to);
    void DeleteRequested();
    // A new sheet at an insert position (0 first, the row count after the last).
    void NewSheetRequested(int position);
    // One copy of a row's sheet at an insert position.
    void CopyRequested(int source, int position);
    void CopyMoreRequested();
    void PropertiesRequested();
    void TableOfContentsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceMenuButton();

    int m_current = -1;
    int m_pressRow = -1;
    bool m_filling = false;
};

// The free window of the sheet list.
class TPagesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPagesPanel(QWidget* parent = nullptr);
    // Takes the content in; the docked frame gets it back when the window closes.
    void TakeContent(QWidget* content);

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
