// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/Kontaktspiegel_Dlg.h"

#include "elements/Gruppe.h"
#include "elements/bauteil.h"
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
// Sets the object name and returns the same pointer with its own type, so the result can be
// assigned straight to the typed member.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TKontaktspiegelDlg::TKontaktspiegelDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KontaktspiegelDlg"));
    GB_Spalten = named(new QGroupBox(this), "GB_Spalten");
    CB_Bez = named(new QCheckBox(GB_Spalten), "CB_Bez");
    CB_Kontakte = named(new QCheckBox(GB_Spalten), "CB_Kontakte");
    CB_Wert = named(new QCheckBox(GB_Spalten), "CB_Wert");
    CB_PageNo = named(new QCheckBox(GB_Spalten), "CB_PageNo");
    CB_PageName = named(new QCheckBox(GB_Spalten), "CB_PageName");
    CB_RowCol = named(new QCheckBox(GB_Spalten), "CB_RowCol");
    CB_BlattSpalte = named(new QCheckBox(GB_Spalten), "CB_BlattSpalte");
    CB_VDE1 = named(new QCheckBox(GB_Spalten), "CB_VDE1");
    LB1 = named(new QListWidget(GB_Spalten), "LB1");
    // InternalMove lets entries be reordered by dragging within the list. The list order is the
    // column order that Options returns.
    LB1->setDragDropMode(QAbstractItemView::InternalMove);
    LB1->setDefaultDropAction(Qt::MoveAction);
    LB1->setSelectionMode(QAbstractItemView::SingleSelection);

    GB_Font = named(new QGroupBox(this), "GB_Font");
    CB_Font = named(new QFontComboBox(GB_Font), "CB_Font");
    // The name is kept as stored: the settings may name a font this system lacks.
    CB_Font->setEditable(true);
    SE_FontSize = named(new QSpinBox(GB_Font), "SE_FontSize");
    // The row height spin box has the same 6..96 range as the zone frame dialog's text height.
    SE_FontSize->setRange(6, 96);
    L_Font = new QLabel(GB_Font);
    L_FontSize = new QLabel(GB_Font);
    CB_Rahmen = named(new QCheckBox(this), "CB_Rahmen");
    CB_Schatten = named(new QCheckBox(this), "CB_Schatten");
    CB_Senkrecht = named(new QCheckBox(this), "CB_Senkrecht");
    CB_Alternierend = named(new QCheckBox(this), "CB_Alternierend");
    CB_Zeile = named(new QComboBox(this), "CB_Zeile");
    CB_Spalte = named(new QComboBox(this), "CB_Spalte");
    // Both boxes get two empty items whose texts come from Translate. Index 0 means numbers and
    // index 1 means letters, as read by Prepare and Options.
    for (QComboBox* c : {CB_Zeile, CB_Spalte}) {
        c->addItem(QString());
        c->addItem(QString());
    }
    L_Zeile = new QLabel(this);
    L_Spalte = new QLabel(this);
    CB_Slash = named(new QCheckBox(this), "CB_Slash");
    GB_Preview = named(new QGroupBox(this), "GB_Preview");
    Memo1 = named(new QPlainTextEdit(GB_Preview), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabStopDistance(80);
    B_Einfuegen = named(new QPushButton(this), "B_Einfuegen");
    B_Einfuegen->setDefault(true);
    B_Abbrechen = named(new QPushButton(this), "B_Abbrechen");

    auto* columns = new QGridLayout(GB_Spalten);
    // Checkbox rows follow the column codes 1..kMirrorColumnCount. Each of these codes needs a
    // case in ColumnBox, or a null widget would be laid out here.
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        columns->addWidget(ColumnBox(code), code - 1, 0);
    // The order list spans every checkbox row in the second grid column.
    columns->addWidget(LB1, 0, 1, kMirrorColumnCount, 1);
    auto* font = new QFormLayout(GB_Font);
    font->addRow(L_Font, CB_Font);
    font->addRow(L_FontSize, SE_FontSize);
    auto* look = new QGridLayout;
    look->addWidget(CB_Rahmen, 0, 0);
    look->addWidget(CB_Schatten, 1, 0);
    look->addWidget(CB_Senkrecht, 2, 0);
    look->addWidget(CB_Alternierend, 3, 0);
    auto* zones = new QFormLayout;
    zones->addRow(L_Zeile, CB_Zeile);
    zones->addRow(L_Spalte, CB_Spalte);
    zones->addRow(CB_Slash);
    look->addLayout(zones, 0, 1, 4, 1);
    auto* preview = new QVBoxLayout(GB_Preview);
    preview->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Einfuegen);
    buttons->addWidget(B_Abbrechen);
    auto* all = new QVBoxLayout(this);
    all->addWidget(GB_Spalten);
    all->addWidget(GB_Font);
    all->addLayout(look);
    all->addWidget(GB_Preview, 1);
    all->addLayout(buttons);

    // The lambda captures the code, so one handler serves all boxes and still knows which column
    // was switched.
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        connect(ColumnBox(code), &QCheckBox::toggled, this,
                [this, code](bool on) { columnToggled(code, on); });
    // A drag reorders rows without any toggle signal, so rowsMoved is what updates the preview
    // after a reorder.
    connect(LB1->model(), &QAbstractItemModel::rowsMoved, this, [this] { refresh(); });
    for (QCheckBox* c : {CB_Rahmen, CB_Schatten, CB_Senkrecht, CB_Alternierend, CB_Slash})
        connect(c, &QCheckBox::toggled, this, [this] { refresh(); });
    for (QComboBox* c : {CB_Zeile, CB_Spalte})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(SE_FontSize, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(CB_Font, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(B_Einfuegen, &QPushButton::clicked, this, [this] { insertClick(); });
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Translate();
    resize(560, 640);
}

TKontaktspiegelDlg::~TKontaktspiegelDlg() = default;

// Maps a column code to its checkbox, or returns nullptr for any other code. Callers either loop
// over 1..kMirrorColumnCount or check IsMirrorColumn first.
QCheckBox* TKontaktspiegelDlg::ColumnBox(int code) const {
    switch (code) {
    case mcDesignator:
        return CB_Bez;
    case mcContacts:
        return CB_Kontakte;
    case mcValue:
        return CB_Wert;
    case mcSheetNumber:
        return CB_PageNo;
    case mcSheetName:
        return CB_PageName;
    case mcRowColumn:
        return CB_RowCol;
    case mcSheetColumn:
        return CB_BlattSpalte;
    case mcFullReference:
        return CB_VDE1;
    default:
        return nullptr;
    }
}

// The document and parent are kept as pointers and must outlive their use by refresh and
// insertClick. The steps run in a fixed order: clear the list, untick every box, then tick the
// stored columns in their stored order. Each tick appends an entry through columnToggled, so the
// list order is rebuilt from o.Mirror.Columns. Duplicate codes are skipped by the isChecked test,
// and unknown codes by IsMirrorColumn.
void TKontaktspiegelDlg::Prepare(const TDocument& doc, const TBauteil& parent,
                                 const TKontaktspiegelOptions& o) {
    m_doc = &doc;
    m_parent = &parent;
    // Drops any table from an earlier showing that TakeResult never collected.
    m_result.reset();
    // While loading, columnToggled still adds and removes entries, but every refresh returns
    // early. The many toggles below therefore cause no preview work.
    m_loading = true;
    LB1->clear();
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        ColumnBox(code)->setChecked(false);
    for (int code : o.Mirror.Columns)
        if (IsMirrorColumn(code) && !ColumnBox(code)->isChecked())
            ColumnBox(code)->setChecked(true); // appends the entry
    // A blank stored font name is shown as ARIAL. Because the box is editable, a name that is not
    // installed is still shown as stored.
    CB_Font->setCurrentText(o.FontName.trimmed().isEmpty() ? QStringLiteral("ARIAL") : o.FontName);
    SE_FontSize->setValue(o.RowHeight);
    CB_Rahmen->setChecked(o.Flags.Frame);
    CB_Schatten->setChecked(o.Flags.Shadow);
    CB_Senkrecht->setChecked(o.Flags.VerticalLines);
    CB_Alternierend->setChecked(o.Flags.Alternate);
    // Any row or column style other than Letters is shown as the numbers item.
    CB_Zeile->setCurrentIndex(o.Mirror.RowStyle == TZoneStyle::Letters ? 1 : 0);
    CB_Spalte->setCurrentIndex(o.Mirror.ColumnStyle == TZoneStyle::Letters ? 1 : 0);
    CB_Slash->setChecked(o.Mirror.Slash);
    m_loading = false;
    // Translate ends with refresh, which now runs with loading off. So the preview and the button
    // states are computed once, after all values are set.
    Translate();
}

TKontaktspiegelOptions TKontaktspiegelDlg::Options() const {
    TKontaktspiegelOptions o;
    // Columns are cleared first, so only the list's entries count, whatever the default options
    // hold.
    o.Mirror.Columns.clear();
    // Column codes are read from each entry's UserRole data in list order, so a dragged order is
    // kept.
    for (int i = 0; i < LB1->count(); ++i)
        o.Mirror.Columns << LB1->item(i)->data(Qt::UserRole).toInt();
    o.Mirror.RowStyle = CB_Zeile->currentIndex() == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.ColumnStyle =
        CB_Spalte->currentIndex() == 1 ? TZoneStyle::Letters : TZoneStyle::Numbers;
    o.Mirror.Slash = CB_Slash->isChecked();
    // The font is taken as the text in the editable box, so it may name a family this system
    // lacks.
    o.FontName = CB_Font->currentText();
    o.RowHeight = SE_FontSize->value();
    o.Flags.Frame = CB_Rahmen->isChecked();
    o.Flags.Shadow = CB_Schatten->isChecked();
    o.Flags.VerticalLines = CB_Senkrecht->isChecked();
    o.Flags.Alternate = CB_Alternierend->isChecked();
    return o;
}

// Captions for both the checkboxes and the list entries come from the column code, so a language
// switch relabels entries already in the list.
void TKontaktspiegelDlg::Translate() {
    setWindowTitle(GetMessage(7420));
    GB_Spalten->setTitle(GetMessage(7421));
    for (int code = 1; code <= kMirrorColumnCount; ++code)
        ColumnBox(code)->setText(MirrorColumnCaption(code));
    for (int i = 0; i < LB1->count(); ++i)
        LB1->item(i)->setText(MirrorColumnCaption(LB1->item(i)->data(Qt::UserRole).toInt()));
    GB_Font->setTitle(GetMessage(7422));
    // The font group title and the font label share one message.
    L_Font->setText(GetMessage(7422));
    L_FontSize->setText(GetMessage(7423));
    CB_Rahmen->setText(GetMessage(7424));
    CB_Schatten->setText(GetMessage(7425));
    CB_Senkrecht->setText(GetMessage(7426));
    CB_Alternierend->setText(GetMessage(7436));
    L_Zeile->setText(GetMessage(7437));
    L_Spalte->setText(GetMessage(7438));
    for (QComboBox* c : {CB_Zeile, CB_Spalte}) {
        c->setItemText(0, GetMessage(7439));
        c->setItemText(1, GetMessage(7440));
    }
    CB_Slash->setText(GetMessage(7441));
    GB_Preview->setTitle(GetMessage(7442));
    B_Einfuegen->setText(GetMessage(7443));
    B_Abbrechen->setText(GetMessage(7345));
    refresh();
}

// Ticking a column appends its entry at the end of the list. Unticking removes every entry with
// that code, walking backwards so that takeItem does not shift the indexes still to be visited.
void TKontaktspiegelDlg::columnToggled(int code, bool on) {
    if (on) {
        auto* item = new QListWidgetItem(MirrorColumnCaption(code), LB1);
        item->setData(Qt::UserRole, code);
        // Entries move by dragging only; dropping onto another would replace it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    } else {
        for (int i = LB1->count() - 1; i >= 0; --i)
            if (LB1->item(i)->data(Qt::UserRole).toInt() == code) delete LB1->takeItem(i);
    }
    refresh();
}

void TKontaktspiegelDlg::refresh() {
    if (m_loading) return;
    // Inserting needs a parent with at least one child and at least one chosen column; insertClick
    // checks the same conditions.
    B_Einfuegen->setEnabled(m_parent && !m_parent->Children.empty() && LB1->count() > 0);
    // Shadow only matters with a frame, so it is disabled without one. insertClick also drops it
    // then, even if it stays ticked.
    CB_Schatten->setEnabled(CB_Rahmen->isChecked());
    if (!m_doc || !m_parent) {
        Memo1->clear();
        return;
    }
    const QStringList lines =
        ContactMirrorPreview(ContactMirrorRows(*m_doc, *m_parent, Options().Mirror));
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TKontaktspiegelDlg::insertClick() {
    // The same conditions that enable the button, checked again, so a call without them does
    // nothing and leaves the dialog open.
    if (!m_doc || !m_parent || m_parent->Children.empty() || LB1->count() == 0) return;
    const TKontaktspiegelOptions o = Options();
    TTextTableFlags flags = o.Flags;
    // The table is always created without a header row, whatever the flags hold.
    flags.Header = false;
    // Shadow is kept only together with a frame, matching the disabled shadow box in refresh.
    flags.Shadow = flags.Frame && flags.Shadow;
    m_result = CreateTextTable(ContactMirrorRows(*m_doc, *m_parent, o.Mirror), o.FontName,
                               o.RowHeight, flags);
    accept();
}

// Hands ownership of the created table to the caller. The member is left empty, so a second call
// returns a null pointer.
std::unique_ptr<TGruppe> TKontaktspiegelDlg::TakeResult() {
    return std::move(m_result);
}
