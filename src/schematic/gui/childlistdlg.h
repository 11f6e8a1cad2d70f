// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Parent-Child-Liste": a tree of sheets, their parents, each parent's children and, when asked
// for, the children's contacts; rebuilt whenever an option changes, copied to the clipboard as
// tab-separated lines.

#include "schematic/xreflists.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class TDocument;

class TChildListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChildListDlg(QWidget* parent = nullptr);

    // The document to list and its current sheet; the tree is built at once.
    void Prepare(const TDocument& doc, int currentSheet);
    // Builds the tree again from the options.
    void Rebuild();
    const std::vector<TSheetNode>& Tree() const { return m_tree; }
    // The lines of the tree on the clipboard; then the message.
    void CopyToClipboard();
    void Translate();

    QTreeWidget* ChildTree;
    QCheckBox* CurrentPageOnlyCheck;
    QCheckBox* ShowContactsCheck;
    QCheckBox* ExpandAllCheck;
    QPushButton* ClipboardButton;
    QPushButton* CloseButton;

protected:
    void changeEvent(QEvent* e) override;

private:
    const TDocument* m_doc = nullptr;
    int m_current = -1;
    std::vector<TSheetNode> m_tree;
};
