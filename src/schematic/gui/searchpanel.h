// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find panel: search fields and options above, the result tree below. Its content moves
// between the docked frame of the main window and its own tool window (TSearchWindow).

#include "schematic/search.h"

#include <QWidget>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDocument;
class TElement;
class TSheet;

class TSearchPanel : public QWidget {
    Q_OBJECT
public:
    // The viewer shows no replace fields or buttons.
    explicit TSearchPanel(bool viewer, QWidget* parent = nullptr);

    void SetDocument(TDocument* doc);
    void Translate();
    // While suppressed, requests to search are ignored (reading the settings does not search).
    void SetSuppressed(bool on) { m_suppress = on; }

    // Rebuilds the tree, keeping expansion, top node and selection by identity; ignored while
    // suppressed.
    void RequestSearch();
    // The replace button of a field, as the user presses it.
    void Replace(TReplaceField field);

    TSearchOptions Options() const;
    const TSearchResult& Result() const { return m_result; }
    // The node of an item, and the item of a node (none when the tree lacks it).
    static TSearchNode NodeOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOf(const TSearchNode& node) const;

    QTabWidget* PageTabs;
    QWidget* ComponentsPage;
    QWidget* TextsPage;
    QLabel *SearchDesignatorLabel, *SearchValueLabel, *ReplaceDesignatorLabel, *SearchTextLabel, *ReplaceTextLabel, *ReplaceValueLabel;
    QLineEdit *SearchDesignatorEdit, *SearchValueEdit, *ReplaceDesignatorEdit, *ReplaceValueEdit, *SearchTextEdit, *ReplaceTextEdit;
    QPushButton *ReplaceDesignatorButton, *ReplaceValueButton, *ReplaceTextButton, *RefreshButton;
    QCheckBox *PartsListOnlyCheck, *ResolveVariablesCheck, *CaseSensitiveCheck, *AllPagesCheck;
    QTreeWidget* ResultTree;

Q_SIGNALS:
    // A hit was chosen: the host shows its sheet and selects it.
    void ElementChosen(TElement* element);
    void SheetChosen(int index);
    // A replace command changed these sheets (each took one undo step).
    void Replaced(const std::vector<TSheet*>& sheets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTree();
    void selectionChanged();
    void updateButtons();
    void chooseCurrent();
    void fitPage();
    QLineEdit* lineEdit(const char* name, QWidget* page);

    TDocument* m_doc = nullptr;
    bool m_viewer = false;
    bool m_suppress = false;
    TSearchResult m_result;
    QString m_rootCaption;
};

// The panel's own window; closing it hands the content back to the host.
class TSearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit TSearchWindow(QWidget* parent = nullptr);
    void TakeContent(QWidget* content);

Q_SIGNALS:
    void Closed();
    void HelpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* e) override;
};
