// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/Childliste_Dlg.h"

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

TChildlisteDlg::TChildlisteDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChildlisteDlg"));
    setSizeGripEnabled(true);
    // The tree shows one text per item with no header, so every level of the list is a single
    // column.
    TreeView1 = Named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    CB_NurAktuelleSeite = Named(new QCheckBox(this), "CB_NurAktuelleSeite");
    CB_Kontakte = Named(new QCheckBox(this), "CB_Kontakte");
    CB_FullExpand = Named(new QCheckBox(this), "CB_FullExpand");
    // Full expansion is on by default, so the first Rebuild after Prepare opens every level.
    CB_FullExpand->setChecked(true);
    B_Zwischenablage = Named(new QPushButton(this), "B_Zwischenablage");
    B_Schliessen = Named(new QPushButton(this), "B_Schliessen");
    B_Schliessen->setDefault(true);

    auto* options = new QHBoxLayout;
    options->addWidget(CB_NurAktuelleSeite);
    options->addWidget(CB_Kontakte);
    options->addWidget(CB_FullExpand);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Zwischenablage);
    buttons->addStretch();
    buttons->addWidget(B_Schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(TreeView1);
    layout->addLayout(buttons);
    resize(520, 560);

    // Any of the three boxes rebuilds the whole tree from the document. Translate in the
    // constructor does not rebuild, so the tree stays empty until Prepare.
    for (QCheckBox* box : {CB_NurAktuelleSeite, CB_Kontakte, CB_FullExpand})
        connect(box, &QCheckBox::toggled, this, &TChildlisteDlg::Rebuild);
    connect(B_Zwischenablage, &QPushButton::clicked, this, &TChildlisteDlg::ZwischenablageClick);
    connect(B_Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    Translate();
}

void TChildlisteDlg::Translate() {
    setWindowTitle(GetMessage(6400));
    CB_NurAktuelleSeite->setText(GetMessage(6401));
    CB_Kontakte->setText(GetMessage(6402));
    CB_FullExpand->setText(GetMessage(6403));
    B_Zwischenablage->setText(GetMessage(6404));
    B_Schliessen->setText(GetMessage(6405));
}

// Only the widget texts are translated again here; the tree entries keep the text BuildChildList
// gave them until the next Rebuild.
void TChildlisteDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) Translate();
    QDialog::changeEvent(e);
}

// Only a pointer to the document is kept. The document must stay alive while the dialog is open,
// because every later toggle rebuilds from it.
void TChildlisteDlg::Prepare(const TDocument& doc, int currentSheet) {
    m_doc = &doc;
    m_current = currentSheet;
    Rebuild();
}

// Clearing both the widget and m_tree first means that, without a document, the tree is empty and
// the clipboard text has nothing to copy.
void TChildlisteDlg::Rebuild() {
    TreeView1->clear();
    m_tree.clear();
    if (!m_doc) return;
    TChildListOptions o;
    o.CurrentSheetOnly = CB_NurAktuelleSeite->isChecked();
    o.Contacts = CB_Kontakte->isChecked();
    o.CurrentSheet = m_current;
    m_tree = BuildChildList(*m_doc, o);
    // The tree has up to four levels: sheet, parent, child, and the child's contact texts. Each
    // level is copied one to one from the nodes BuildChildList returned.
    for (const TSheetNode& s : m_tree) {
        auto* sheet = new QTreeWidgetItem(TreeView1, {s.Text});
        for (const TParentNode& p : s.Parents) {
            auto* parent = new QTreeWidgetItem(sheet, {p.Text});
            for (const TChildNode& c : p.Children) {
                auto* child = new QTreeWidgetItem(parent, {c.Text});
                for (const QString& k : c.Contacts)
                    new QTreeWidgetItem(child, {k});
            }
        }
    }
    // Expansion is applied after all items exist, because items added later would not be covered
    // by an earlier expandAll.
    if (CB_FullExpand->isChecked())
        TreeView1->expandAll();
    else
        TreeView1->collapseAll();
}

// The clipboard text is built from m_tree, not from the widget, so it matches the last Rebuild
// whatever the user has expanded or collapsed by hand.
void TChildlisteDlg::ZwischenablageClick() {
    QApplication::clipboard()->setText(ChildListClipboardText(m_tree));
    Prompts().Information(GetMessage(6406));
}
