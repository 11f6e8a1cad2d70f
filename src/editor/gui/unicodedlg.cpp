// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/unicodedlg.h"

#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Builds a read-only table of kColumns columns with no headers and one selectable cell at a time;
// horizontal scrolling is off because sizeCells fits the columns to the viewport width.
QTableWidget* grid(const char* name, int rows) {
    auto* g = Named(new QTableWidget(rows, TUnicodeDlg::kColumns), name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Turns a code point into the string holding just that character.
QString characterText(int code) {
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

// Code points a font draws: the Basic Multilingual Plane without controls and surrogates.
QList<int> fontCharacters(const QString& family) {
    // The font is checked through its raw glyph data; when no valid raw font can be made, the list
    // is empty and the grid shows no characters.
    QFont font(family);
    font.setPixelSize(32);
    const QRawFont raw = QRawFont::fromFont(font);
    QList<int> out;
    if (!raw.isValid()) return out;
    // The loop walks codes upward, so the list comes out sorted ascending, which RowOf and
    // recentSelected rely on for binary search; codes 0x7F..0x9F and the surrogate range are
    // skipped.
    for (int c = 0x20; c <= 0xFFFD; ++c) {
        if ((c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF)) continue;
        if (raw.supportsCharacter(char32_t(c))) out.append(c);
    }
    return out;
}
} // namespace

TUnicodeDlg::TUnicodeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UnicodeDlg"));
    // Both tables start with one row; Prepare sets the character grid's row count, while the
    // recent grid keeps a single row of up to kRecent filled cells.
    CharacterGrid = grid("CharacterGrid", 1);
    RecentGrid = grid("RecentGrid", 1);
    RecentGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RecentLabel = Named(new QLabel, "RecentLabel");
    GreekButton = Named(new QPushButton, "GreekButton");
    MathematicalButton = Named(new QPushButton, "MathematicalButton");
    IndicesButton = Named(new QPushButton, "IndicesButton");
    // Not auto-default, so Enter in the dialog does not trigger a jump button.
    GreekButton->setAutoDefault(false);
    MathematicalButton->setAutoDefault(false);
    IndicesButton->setAutoDefault(false);

    auto* jumps = new QHBoxLayout;
    jumps->addWidget(GreekButton);
    jumps->addWidget(MathematicalButton);
    jumps->addWidget(IndicesButton);
    jumps->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(jumps);
    layout->addWidget(CharacterGrid, 1);
    layout->addWidget(RecentLabel);
    layout->addWidget(RecentGrid);
    resize(640, 520);

    // Each button moves the grid to the row holding its code point; if the current font lacks that
    // character, nothing happens.
    connect(GreekButton, &QPushButton::clicked, this, [this] { JumpTo(0x0391); });
    connect(MathematicalButton, &QPushButton::clicked, this, [this] { JumpTo(0x2202); });
    connect(IndicesButton, &QPushButton::clicked, this, [this] { JumpTo(0x2080); });
    // Double-clicking a character picks it and closes the dialog; merely selecting a recent cell
    // only moves the main grid to the same character.
    connect(CharacterGrid, &QTableWidget::cellDoubleClicked, this, &TUnicodeDlg::ChooseGridCell);
    connect(RecentGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int, int column) { ChooseRecentCell(column); });
    connect(RecentGrid, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { recentSelected(column); });
    Translate();
}

void TUnicodeDlg::Translate() {
    setWindowTitle(GetMessage(8500));
    IndicesButton->setText(GetMessage(8501));
    GreekButton->setText(GetMessage(8502));
    MathematicalButton->setText(GetMessage(8503));
    RecentLabel->setText(GetMessage(8504));
}

void TUnicodeDlg::Prepare(const QString& fontName) {
    // An empty font name falls back to the family "ARIAL".
    const QString family = fontName.isEmpty() ? QStringLiteral("ARIAL") : fontName;
    // The grid is rebuilt only for a new family or after an empty scan, so reopening with the same
    // font skips the scan; a font with no drawable characters is scanned again each time.
    if (family != m_font || m_codes.isEmpty()) {
        m_font = family;
        m_codes = fontCharacters(family);
        CharacterGrid->clearContents();
        // Integer division plus one row leaves room for a partial last row; e.g. 100 codes in 16
        // columns give 6 + 1 = 7 rows, and when the count divides evenly the last row stays empty.
        CharacterGrid->setRowCount(int(m_codes.size()) / kColumns + 1);
        QFont font(family);
        font.setPixelSize(18);
        CharacterGrid->setFont(font);
        RecentGrid->setFont(font);
        for (int i = 0; i < m_codes.size(); ++i) {
            auto* item = new QTableWidgetItem(characterText(m_codes[i]));
            item->setData(Qt::UserRole, m_codes[i]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(
                QStringLiteral("U+%1").arg(m_codes[i], 4, 16, QLatin1Char('0')).toUpper());
            // Cell i goes to row i / kColumns and column i % kColumns, the same arithmetic RowOf
            // and recentSelected use.
            CharacterGrid->setItem(i / kColumns, i % kColumns, item);
        }
    }
    // The shared list, when there is one, replaces the local list, which is then cut to kRecent
    // entries.
    if (RecentStore) Recent = *RecentStore;
    while (Recent.size() > kRecent)
        Recent.removeLast();
    fillRecent();
    sizeCells();
}

bool TUnicodeDlg::Execute(const QString& fontName) {
    Prepare(fontName);
    // Chosen is cleared first, and only take sets it before accepting, so closing without a pick
    // returns false; 0 is never a grid code because the scan starts at 0x20.
    Chosen = 0;
    return exec() == QDialog::Accepted && Chosen != 0;
}

QString TUnicodeDlg::Choose(const QString& fontName) {
    return Execute(fontName) ? characterText(Chosen) : QString();
}

bool TUnicodeDlg::InsertInto(QWidget* field) {
    // The widget type is checked before the dialog opens, so unsupported fields never show the
    // picker.
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QPlainTextEdit*>(field) &&
        !qobject_cast<QTextEdit*>(field))
        return false;
    // The field's own font family decides which characters are offered.
    if (!Execute(field->font().family())) return false;
    return InsertCharacter(field, Chosen);
}

bool TUnicodeDlg::InsertCharacter(QWidget* field, int code) {
    const QString s = characterText(code);
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        // Read-only fields receive nothing and report false; both kinds of text editor receive the
        // character as plain text.
        if (e->isReadOnly()) return false;
        e->insert(s);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(field)) {
        if (p->isReadOnly()) return false;
        p->insertPlainText(s);
    } else if (auto* t = qobject_cast<QTextEdit*>(field)) {
        if (t->isReadOnly()) return false;
        t->insertPlainText(s);
    } else {
        return false;
    }
    return true;
}

void TUnicodeDlg::Attach(QWidget* field) {
    field->installEventFilter(this);
}

bool TUnicodeDlg::eventFilter(QObject* watched, QEvent* event) {
    // The keypad flag is masked off, so Ctrl+Insert counts whether Insert comes from the keypad or
    // not, while any other extra modifier such as Shift does not match.
    const auto isPickKey = [event] {
        const auto* k = static_cast<QKeyEvent*>(event);
        return k->key() == Qt::Key_Insert &&
               (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    };
    // The edit fields take CTRL+Insert as "copy"; here it opens the picker instead.
    if (event->type() == QEvent::ShortcutOverride && isPickKey()) {
        // Accepting the override makes Qt deliver the key as a KeyPress instead of firing a
        // shortcut; returning true keeps the field from seeing the override.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isPickKey()) {
        // Returning true whatever InsertInto yields keeps the field from running its own copy
        // action.
        InsertInto(qobject_cast<QWidget*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TUnicodeDlg::RowOf(int code) const {
    // Binary search over the ascending code list; a missing code gives -1, otherwise the flat
    // index divided by kColumns, e.g. index 40 with 16 columns is row 2.
    const auto it = std::lower_bound(m_codes.begin(), m_codes.end(), code);
    if (it == m_codes.end() || *it != code) return -1;
    return int(it - m_codes.begin()) / kColumns;
}

void TUnicodeDlg::take(int code) {
    // Removing first avoids duplicates: picking a code already in the list moves it to the front.
    Recent.removeAll(code);
    Recent.prepend(code);
    while (Recent.size() > kRecent)
        Recent.removeLast();
    // Chosen is set before accept so Execute sees the pick once exec returns.
    Chosen = code;
    // Written back to the shared store so the next Prepare reads the updated order.
    if (RecentStore) *RecentStore = Recent;
    fillRecent();
    accept();
}

void TUnicodeDlg::ChooseGridCell(int row, int column) {
    const QTableWidgetItem* item = CharacterGrid->item(row, column);
    if (!item) return; // the empty cells after the last character
    take(item->data(Qt::UserRole).toInt());
}

void TUnicodeDlg::ChooseRecentCell(int column) {
    if (column < 0 || column >= Recent.size()) return;
    const int code = Recent[column];
    // A recent code that the current font does not draw is not picked; the user gets a message and
    // the dialog stays open.
    if (RowOf(code) < 0) {
        Prompts().Information(GetMessage(8505));
        return;
    }
    take(code);
}

void TUnicodeDlg::recentSelected(int column) {
    if (column < 0 || column >= Recent.size()) return;
    const int code = Recent[column];
    const int row = RowOf(code);
    if (row < 0) return;
    // Repeats the search RowOf made, to get the flat index whose remainder by kColumns is the
    // column.
    const int index = int(std::lower_bound(m_codes.begin(), m_codes.end(), code) - m_codes.begin());
    CharacterGrid->setCurrentCell(row, index % kColumns);
    CharacterGrid->scrollToItem(CharacterGrid->item(row, index % kColumns), QAbstractItemView::PositionAtTop);
}

void TUnicodeDlg::JumpTo(int code) {
    const int row = RowOf(code);
    if (row < 0) return;
    // Both the scroll bar value and the scroll to the row's first cell aim to put that row at the
    // top of the grid.
    CharacterGrid->verticalScrollBar()->setValue(row);
    CharacterGrid->scrollToItem(CharacterGrid->item(row, 0), QAbstractItemView::PositionAtTop);
}

void TUnicodeDlg::fillRecent() {
    // clearContents keeps the row and column counts, so only the first kRecent cells are refilled
    // and the rest stay empty.
    RecentGrid->clearContents();
    for (int i = 0; i < Recent.size() && i < kRecent; ++i) {
        auto* item = new QTableWidgetItem(characterText(Recent[i]));
        item->setData(Qt::UserRole, Recent[i]);
        item->setTextAlignment(Qt::AlignCenter);
        RecentGrid->setItem(0, i, item);
    }
}

void TUnicodeDlg::sizeCells() {
    // Cells are square and sized so kColumns fit the viewport, never below 8 pixels; e.g. a
    // 600-pixel viewport with 20 columns gives 600 / 20 - 1 = 29.
    const int cell = std::max(8, CharacterGrid->viewport()->width() / kColumns - 1);
    for (QTableWidget* g : {CharacterGrid, RecentGrid}) {
        g->horizontalHeader()->setDefaultSectionSize(cell);
        g->verticalHeader()->setDefaultSectionSize(cell);
        // A minimum section size of 1 lets the headers accept cells smaller than their default
        // minimum.
        g->horizontalHeader()->setMinimumSectionSize(1);
        g->verticalHeader()->setMinimumSectionSize(1);
    }
    // The recent grid is fixed to exactly one cell row plus its frame on top and bottom.
    RecentGrid->setFixedHeight(cell + 2 * RecentGrid->frameWidth());
}

void TUnicodeDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Recomputed on resize and again on show, because the cell size follows the viewport width.
    sizeCells();
}

void TUnicodeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    sizeCells();
}
