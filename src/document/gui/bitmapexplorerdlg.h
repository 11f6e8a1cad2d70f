// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Bitmap-Explorer": a window beside the main window listing every picture of the document with
// its memory and its resolution on paper; it shows a chosen picture and reduces those above a
// chosen resolution. The list is made anew whenever the window is activated, so it follows the
// document while it stays open.

#include "document/bitmapexplorer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocument;
class TElement;

class TBitmapExplorerDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBitmapExplorerDlg(TDocument& doc, QWidget* parent = nullptr);

    // Shows a picture on its sheet, selected and in view (the window's part).
    std::function<void(TElement&)> ShowPicture;
    // Whether the document may be changed now (not in the viewer, no tool busy); unset: yes.
    std::function<bool()> CanChange;

    void Translate();
    // Lists the pictures again in the chosen order.
    void Rebuild();
    // The chosen maximum of ResampleCombo.
    int MaximumDpi() const;
    const std::vector<TBitmapEntry>& Entries() const { return m_entries; }
    // ResampleSelectedButton and ResampleAllButton; the count of reduced pictures.
    int ReduceSelected();
    int ReduceAll();

    QTreeWidget* BitmapTree;
    QRadioButton* SortByPageRadio;
    QRadioButton* SortByMemoryRadio;
    QRadioButton* SortByDpiRadio;
    QLabel* BitmapCountLabel;
    QLabel* BitmapCountValueLabel;
    QLabel* MemoryLabel;
    QLabel* MemoryValueLabel;
    QComboBox* ResampleCombo;
    QPushButton* ResampleSelectedButton;
    QPushButton* ResampleAllButton;

Q_SIGNALS:
    // Pictures were reduced: the window repaints and refreshes its commands and panel.
    void DocumentChanged();

protected:
    bool event(QEvent* e) override;

private:
    // The listed entry of an item, looked up afresh in the document: null for a sheet node or a
    // picture that has gone since the list was made.
    const TBitmapEntry* EntryOf(QTreeWidgetItem* item);
    void SelectPicture(const TPixelBitmap* picture);
    void UpdateButtons();
    TBitmapSort Sort() const;

    TDocument& m_doc;
    class QGroupBox* SortingGroup;
    class QGroupBox* ResampleGroup;
    std::vector<TBitmapEntry> m_entries;
    TBitmapEntry m_fresh;
};
