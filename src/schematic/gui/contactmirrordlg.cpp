// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/contactmirrordlg.h"

#include "elements/group.h"
#include "elements/component.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the same pointer with its own type, so the result can be stored
// in a typed member without a cast.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TContactMirrorDlg::TContactMirrorDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ContactMirrorDlg"));
    ColumnsGroup = named(new QGroupBox(this), "ColumnsGroup");
    DesignatorCheck = named(new QCheckBox(ColumnsGroup), "DesignatorCheck");
    ContactsCheck = named(new QCheckBox(ColumnsGroup), "ContactsCheck");
    ValueCheck = named(new QCheckBox(ColumnsGroup), "ValueCheck");
    PageNumberCheck = named(new QCheckBox(ColumnsGroup), "PageNumberCheck");
    PageNameCheck = named(new QCheckBox(ColumnsGroup), "PageNameCheck");
    RowColumnCheck = named(new QCheckBox(ColumnsGroup), "RowColumnCheck");
    PageColumnCheck = named(new QCheckBox(ColumnsGroup), "PageColumnCheck");
    FullReferenceCheck = named(new QCheckBox(ColumnsGroup), "FullReferenceCheck");
    ColumnList = named(new QListWidget(ColumnsGroup), "ColumnList");
    // InternalMove lets entries be dragged within the list. Options reads the list in order, so
    // dragging reorders the table's columns.
    ColumnList->setDragDropMode(QAbstractItemView::InternalMove);
    ColumnList->setDefaultDropAction(Qt::MoveAction);
    ColumnList->setSelectionMode(QAbstractItemView::SingleSelection);

    FontGroup = named(new QGroupBox(this), "FontGroup");
    FontCombo = named(new QFontComboBox(FontGroup), "FontCombo");
    // The name is kept as stored: the settings may name a font this system lacks.
    FontCombo->setEditable(true);
    RowHeightSpin = named(new QSpinBox(FontGroup), "RowHeightSpin");
    // Values from Prepare outside 6 to 96 are clamped by the spin box.
    RowHeightSpin->setRange(6, 96);
    FontLabel = new QLabel(FontGroup);
    RowHeightLabel = new QLabel(FontGroup);
    FrameCheck = named(new QCheckBox(this), "FrameCheck");
    ShadowCheck = named(new QCheckBox(this), "ShadowCheck");
    VerticalLinesCheck = named(new QCheckBox(this), "VerticalLinesCheck");
    AlternateRowsCheck = named(new QCheckBox(this), "AlternateRowsCheck");
    RowStyleCombo = named(new QComboBox(this), "RowStyleCombo");
    ColumnStyleCombo = named(new QComboBox(this), "ColumnStyleCombo");
    // Each combo gets two blank items so Translate can set their texts by index. Index 1 means
    // letters and index 0 means numbers, matching Prepare and Options.
    for (QComboBox* c : {RowStyleCombo, ColumnStyleCombo}) {
        c->addItem(QString());
        c->addItem(QString());
    }
    RowStyleLabel = new QLabel(this);
    ColumnStyleLabel = new QLabel(this);
    SlashCheck = named(new QCheckBox(this), "SlashCheck");
    PreviewGroup = named(new QGroupBox(this), "PreviewGroup");
    PreviewMemo = named(new QPlainTextEdit(PreviewGroup), "PreviewMemo");
    PreviewMemo->setReadOnly(true);
    PreviewMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PreviewMemo->setTabStopDistance(80);
    InsertButton = named(new QPushButton(this), "InsertButton");
    InsertButton->setDefault(true);
    CancelButton = named(new QPushButton(this), "CancelButton");

    // The column check boxes fill rows 0 to kMirrorColumnCount-1 of the first grid column, and the
    // list spans all those rows beside them. ColumnBox must return a box for every code in that
    // range.
    auto* columns = new QGridLayout(ColumnsGroup);
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        columns->addWidget(ColumnBox(code), code - 1, 0);
    columns->addWidget(ColumnList, 0, 1, kMirrorColumnCount, 1);
    auto* font = new QFormLayout(FontGroup);
    font->addRow(FontLabel, FontCombo);
    font->addRow(RowHeightLabel, RowHeightSpin);
    auto* look = new QGridLayout;
    look->addWidget(FrameCheck, 0, 0);
    look->addWidget(ShadowCheck, 1, 0);
    look->addWidget(VerticalLinesCheck, 2, 0);
    look->addWidget(AlternateRowsCheck, 3, 0);
    auto* zones = new QFormLayout;
    zones->addRow(RowStyleLabel, RowStyleCombo);
    zones->addRow(ColumnStyleLabel, ColumnStyleCombo);
    zones->addRow(SlashCheck);
    look->addLayout(zones, 0, 1, 4, 1);
    auto* preview = new QVBoxLayout(PreviewGroup);
    preview->addWidget(PreviewMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(InsertButton);
    buttons->addWidget(CancelButton);
    auto* all = new QVBoxLayout(this);
    all->addWidget(ColumnsGroup);
    all->addWidget(FontGroup);
    all->addLayout(look);
    all->addWidget(PreviewGroup, 1);
    all->addLayout(buttons);

    // Each lambda captures its own code, so a toggle adds or removes exactly that column's list
    // entry.
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        connect(ColumnBox(code), &QCheckBox::toggled, this,
                [this, code](bool on) { columnToggled(code, on); });
    // Reordering by drag moves rows in the model, which refreshes the preview with the new column
    // order.
    connect(ColumnList->model(), &QAbstractItemModel::rowsMoved, this, [this] { refresh(); });
    for (QCheckBox* c : {FrameCheck, ShadowCheck, VerticalLinesCheck, AlternateRowsCheck, SlashCheck})
        connect(c, &QCheckBox::toggled, this, [this] { refresh(); });
    for (QComboBox* c : {RowStyleCombo, ColumnStyleCombo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(RowHeightSpin, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(FontCombo, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(InsertButton, &QPushButton::clicked, this, [this] { insertTable(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Translate ends in refresh. With no document yet, this clears the preview and disables the
    // Insert button.
    Translate();
    resize(560, 640);
}

TContactMirrorDlg::~TContactMirrorDlg() = default;

QCheckBox* TContactMirrorDlg::ColumnBox(int code) const {
    // Any code without a case yields null. In this file it is called only for codes 1 to
    // kMirrorColumnCount, or for codes that passed IsMirrorColumn.
    switch (code) {
    case mcDesignator:
        return DesignatorCheck;
    case mcContacts:
        return ContactsCheck;
    case mcValue:
        return ValueCheck;
    case mcSheetNumber:
        return PageNumberCheck;
    case mcSheetName:
        return PageNameCheck;
    case mcRowColumn:
        return RowColumnCheck;
    case mcSheetColumn:
        return PageColumnCheck;
    case mcFullReference:
        return FullReferenceCheck;
    default:
        return nullptr;
    }
}

void TContactMirrorDlg::Prepare(const TDocument& doc, const TComponent& parent,
                                 const TContactMirrorOptions& o) {
    m_doc = &doc;
    m_parent = &parent;
    // The result is dropped so that TakeResult after a Cancel cannot hand back a table from an
    // earlier use.
    m_result.reset();
    // m_loading makes refresh return at once while the many toggled and changed signals of loading
    // fire.
    m_loading = true;
    ColumnList->clear();
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        ColumnBox(code)->setChecked(false);
    // Each setChecked(true) fires columnToggled, which appends an entry, so the list follows the
    // options' order. A code already checked is skipped. For example, columns {3,1,3} give the
    // list 3, 1.
    for (int code : o.Mirror.Columns)
        if (IsMirrorColumn(code) && !ColumnBox(code)->isChecked())
            ColumnBox(code)->setChecked(true); // appends the entry
    // A blank or whitespace-only name falls back to ARIAL. Any other name is used untrimmed.
    FontCombo->setCurrentText(o.FontName.trimmed().isEmpty() ? QStringLiteral("ARIAL") : o.FontName);
    RowHeightSpin->setValue(o.RowHeight);
    FrameCheck->setChecked(o.Flags.Frame);
    ShadowCheck->setChecked(o.Flags.Shadow);
    VerticalLinesCheck->setChecked(o.Flags.VerticalLines);
    AlternateRowsCheck->setChecked(o.Flags.Alternate);
    RowStyleCombo->setCurrentIndex(o.Mirror.RowStyle == TZoneStyle::Letters ? 1 : 0);
    ColumnStyleCombo->setCurrentIndex(o.Mirror.ColumnStyle == TZoneStyle::Letters ? 1 : 0);
    SlashCheck->setChecked(o.Mirror.Slash);
    // Loading ends before Translate, so its refresh builds the preview once from all the loaded
    // values.
    m_loading = false;
    Translate();
}

TContactMirrorOptions TContactMirrorDlg::Options() const {
    TContactMirrorOptions o;
    // Whatever columns a default TMirrorOptions carries are dropped, so only the list's entries
    // count.
    o.Mirror.Columns.clear();
    for (int i = 0; i < ColumnList->count(); ++i)
        o.Mirror.Columns << ColumnList->item(i)->data(Qt::UserRole).toInt();
    o.Mirror.RowStyle = RowStyleCombo->currentIndex() == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.ColumnStyle =
        ColumnStyleCombo->currentIndex() == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.Slash = SlashCheck->isChecked();
    o.FontName = FontCombo->currentText();
    o.RowHeight = RowHeightSpin->value();
    o.Flags.Frame = FrameCheck->isChecked();
    o.Flags.Shadow = ShadowCheck->isChecked();
    o.Flags.VerticalLines = VerticalLinesCheck->isChecked();
    o.Flags.Alternate = AlternateRowsCheck->isChecked();
    return o;
}

void TContactMirrorDlg::Translate() {
    setWindowTitle(GetMessage(7420));
    ColumnsGroup->setTitle(GetMessage(7421));
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        ColumnBox(code)->setText(MirrorColumnCaption(code));
    for (int i = 0; i < ColumnList->count(); ++i)
        ColumnList->item(i)->setText(MirrorColumnCaption(ColumnList->item(i)->data(Qt::UserRole).toInt()));
    FontGroup->setTitle(GetMessage(7422));
    FontLabel->setText(GetMessage(7422));
    RowHeightLabel->setText(GetMessage(7423));
    FrameCheck->setText(GetMessage(7424));
    ShadowCheck->setText(GetMessage(7425));
    VerticalLinesCheck->setText(GetMessage(7426));
    AlternateRowsCheck->setText(GetMessage(7436));
    RowStyleLabel->setText(GetMessage(7437));
    ColumnStyleLabel->setText(GetMessage(7438));
    for (QComboBox* c : {RowStyleCombo, ColumnStyleCombo}) {
        c->setItemText(0, GetMessage(7439));
        c->setItemText(1, GetMessage(7440));
    }
    SlashCheck->setText(GetMessage(7441));
    PreviewGroup->setTitle(GetMessage(7442));
    InsertButton->setText(GetMessage(7443));
    CancelButton->setText(GetMessage(7345));
    refresh();
}

void TContactMirrorDlg::columnToggled(int code, bool on) {
    if (on) {
        auto* item = new QListWidgetItem(MirrorColumnCaption(code), ColumnList);
        item->setData(Qt::UserRole, code);
        // Entries move by dragging only; dropping onto another would replace it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    } else {
        // Every entry with the code is removed. The loop runs backwards so indices stay valid
        // after takeItem. takeItem detaches the item, and delete frees it.
        for (int i = ColumnList->count() - 1; i >= 0; --i)
            if (ColumnList->item(i)->data(Qt::UserRole).toInt() == code) delete ColumnList->takeItem(i);
    }
    refresh();
}

void TContactMirrorDlg::refresh() {
    if (m_loading) return;
    // Insert needs a parent with children and at least one column. Shadow can be set only while
    // Frame is ticked.
    InsertButton->setEnabled(m_parent && !m_parent->Children.empty() && ColumnList->count() > 0);
    ShadowCheck->setEnabled(FrameCheck->isChecked());
    if (!m_doc || !m_parent) {
        PreviewMemo->clear();
        return;
    }
    // The preview uses the same ContactMirrorRows call with the same Mirror options as
    // insertTable, so it shows the rows that would be inserted.
    const QStringList lines =
        ContactMirrorPreview(ContactMirrorRows(*m_doc, *m_parent, Options().Mirror));
    PreviewMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TContactMirrorDlg::insertTable() {
    // These are the same conditions under which refresh enables the button.
    if (!m_doc || !m_parent || m_parent->Children.empty() || ColumnList->count() == 0) return;
    const TContactMirrorOptions o = Options();
    TTextTableFlags flags = o.Flags;
    // The table is built without a header row. Shadow is kept only with a frame: for example,
    // Frame off and Shadow on gives no shadow.
    flags.Header = false;
    flags.Shadow = flags.Frame && flags.Shadow;
    // The table waits in m_result for TakeResult, and accept then closes the dialog.
    m_result = CreateTextTable(ContactMirrorRows(*m_doc, *m_parent, o.Mirror), o.FontName,
                               o.RowHeight, flags);
    accept();
}

std::unique_ptr<TGroup> TContactMirrorDlg::TakeResult() {
    // The table is moved out, so a second call returns an empty pointer.
    return std::move(m_result);
}
