// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/childlistdlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Each of the three check boxes is wired to Rebuild, so toggling any of them rebuilds the whole
// tree, including "expand all". Before Prepare has run, m_doc is null and Rebuild returns with an
// empty tree.
TChildListDlg::TChildListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChildListDlg"));
    setSizeGripEnabled(true);
    ChildTree = Named(new QTreeWidget(this), "ChildTree");
    ChildTree->setHeaderHidden(true);
    ChildTree->setColumnCount(1);
    CurrentPageOnlyCheck = Named(new QCheckBox(this), "CurrentPageOnlyCheck");
    ShowContactsCheck = Named(new QCheckBox(this), "ShowContactsCheck");
    ExpandAllCheck = Named(new QCheckBox(this), "ExpandAllCheck");
    // ExpandAllCheck starts ticked, so the first tree that Prepare builds opens fully.
    ExpandAllCheck->setChecked(true);
    ClipboardButton = Named(new QPushButton(this), "ClipboardButton");
    CloseButton = Named(new QPushButton(this), "CloseButton");
    CloseButton->setDefault(true);

    auto* options = new QHBoxLayout;
    options->addWidget(CurrentPageOnlyCheck);
    options->addWidget(ShowContactsCheck);
    options->addWidget(ExpandAllCheck);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClipboardButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(ChildTree);
    layout->addLayout(buttons);
    resize(520, 560);

    for (QCheckBox* box : {CurrentPageOnlyCheck, ShowContactsCheck, ExpandAllCheck})
        connect(box, &QCheckBox::toggled, this, &TChildListDlg::Rebuild);
    connect(ClipboardButton, &QPushButton::clicked, this, &TChildListDlg::CopyToClipboard);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    Translate();
}

void TChildListDlg::Translate() {
    setWindowTitle(GetMessage(6400));
    CurrentPageOnlyCheck->setText(GetMessage(6401));
    ShowContactsCheck->setText(GetMessage(6402));
    ExpandAllCheck->setText(GetMessage(6403));
    ClipboardButton->setText(GetMessage(6404));
    CloseButton->setText(GetMessage(6405));
}

// A language change re-reads every caption, and the base class still receives the event.
void TChildListDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) Translate();
    QDialog::changeEvent(e);
}

// Only a pointer to the document is kept, and every later toggle dereferences it, so the document
// must outlive the dialog or the next Prepare.
void TChildListDlg::Prepare(const TDocument& doc, int currentSheet) {
    m_doc = &doc;
    m_current = currentSheet;
    Rebuild();
}

void TChildListDlg::Rebuild() {
    // Both the widget tree and m_tree are emptied first. With no document, the dialog shows
    // nothing and Tree() returns an empty vector.
    ChildTree->clear();
    m_tree.clear();
    if (!m_doc) return;
    TChildListOptions o;
    o.CurrentSheetOnly = CurrentPageOnlyCheck->isChecked();
    o.Contacts = ShowContactsCheck->isChecked();
    o.CurrentSheet = m_current;
    // m_tree keeps the built data, so CopyToClipboard and Tree() use exactly what is shown, not
    // text read back from the widgets.
    m_tree = BuildChildList(*m_doc, o);
    // Items nest in four levels: sheet, parent, child, and the child's contacts as leaves under
    // their child.
    for (const TSheetNode& s : m_tree) {
        auto* sheet = new QTreeWidgetItem(ChildTree, {s.Text});
        for (const TParentNode& p : s.Parents) {
            auto* parent = new QTreeWidgetItem(sheet, {p.Text});
            for (const TChildNode& c : p.Children) {
                auto* child = new QTreeWidgetItem(parent, {c.Text});
                for (const QString& k : c.Contacts)
                    new QTreeWidgetItem(child, {k});
            }
        }
    }
    // Expanding or collapsing runs after all items exist, because expandAll and collapseAll act
    // only on items already present.
    if (ExpandAllCheck->isChecked())
        ChildTree->expandAll();
    else
        ChildTree->collapseAll();
}

void TChildListDlg::CopyToClipboard() {
    // The text comes from m_tree as of the last Rebuild. The message appears only after the
    // clipboard has been set.
    QApplication::clipboard()->setText(ChildListClipboardText(m_tree));
    Prompts().Information(GetMessage(6406));
}
