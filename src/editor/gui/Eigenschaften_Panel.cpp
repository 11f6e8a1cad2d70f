// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/Eigenschaften_Panel.h"

#include "document/paperformat.h"
#include "editor/editor.h"
#include "document/gui/TextEingabeDlg.h"
#include "editor/gui/KontaktTextDlg.h"
#include "editor/gui/UnicodeDlg.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/bauteil.h"
#include "editor/viewplan.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These are the unit choices in CB_Massstab's order. BuildScaleCategory adds one item per divisor,
// so a combo index is also an index into this array.
constexpr int kUnitDivisors[] = {1, 10, 1000, 1000000};

// Maps a stored divisor to its combo index; UnitIndex(1000) is 2. A divisor not in the list falls
// back to index 0, which is divisor 1.
int UnitIndex(int divisor) {
    for (int i = 0; i < int(std::size(kUnitDivisors)); ++i)
        if (kUnitDivisors[i] == divisor) return i;
    return 0;
}

// Converts world units (tenths of a millimetre) to whole millimetres, so 2970 gives 297, and in
// the default rounding mode a tie goes to the even number, so 125 gives 12. Infinity and NaN give
// 0, and results are clamped to ±1,000,000 before the int conversion.
int Mm(float world) {
    return std::isfinite(world) ? int(std::clamp<double>(std::nearbyint(world / 10.0), -1e6, 1e6))
                                : 0;
}

// Only a different value is written, so the field's text stays as it is. setValue with the same
// value rewrites the text, which the ESC handling below uses on purpose.
void SetSpin(QSpinBox* s, int value) {
    if (s->value() != value) s->setValue(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TEigenschaftenPanel

TEigenschaftenPanel::TEigenschaftenPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TEigenschaftenPanel"));
    // One scroll area holds every category, element and sheet alike, stacked in m_group in the
    // order the Build functions add them.
    PG_Eigenschaften = Named(new QScrollArea, "PG_Eigenschaften");
    PG_Eigenschaften->setWidgetResizable(true);
    PG_Eigenschaften->setFrameShape(QFrame::NoFrame);
    PG_Eigenschaften->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget;
    m_group = new QVBoxLayout(inner);
    m_group->setContentsMargins(2, 2, 2, 2);
    m_group->setSpacing(4);
    PG_Eigenschaften->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    P_Defaultwerte = Named(new QLabel, "P_Defaultwerte");
    P_Defaultwerte->setAlignment(Qt::AlignCenter);
    P_Defaultwerte->setStyleSheet(
        QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text);"
                       " font-weight: bold; padding: 4px; }"));
    // The banner appears only for presets and library entries, with the text from BannerText.
    P_Defaultwerte->hide();
    L_Winkel = Named(new QLabel, "L_Winkel");
    L_Winkel->setAlignment(Qt::AlignCenter);
    L_Winkel->hide();
    LB_Multi = Named(new QListWidget, "LB_Multi");
    LB_Multi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB_Multi->hide();
    // Selecting rows in the type list narrows the edited elements to those types.
    connect(LB_Multi, &QListWidget::itemSelectionChanged, this,
            &TEigenschaftenPanel::TypeFilterChosen);
    layout->addWidget(P_Defaultwerte);
    layout->addWidget(L_Winkel);
    layout->addWidget(LB_Multi);
    layout->addWidget(PG_Eigenschaften);

    // The shared edit state calls these hooks. Undo steps and repaints reach the editor only for
    // sheet elements, never for presets or library entries.
    m_edit.BeforeFirstChange = [this] {
        // Presets and library elements are no part of the sheet's history.
        if (m_editor && !m_preset && !m_library) m_editor->RecordUndo();
    };
    // Returns false once LibraryEntriesKept has rebuilt the panel for a changed library list.
    m_edit.StillEdited = [this] { return LibraryEntriesKept(); };
    m_edit.Repaint = [this](const TRRect& r) {
        if (m_editor && !m_preset && !m_library) m_editor->InvalidateWorld(r);
    };
    // The build order is the order on screen. The final stretch keeps the categories at the top
    // when they do not fill the area.
    BuildElementCategories();
    BuildSheetCategory();
    BuildScaleCategory();
    BuildFormSheetCategory();
    m_group->addStretch(1);

    // A focused field is painted light yellow.
    // A field showing the first of differing values is written grey and slanted.
    setStyleSheet(QStringLiteral("QLineEdit:focus, QSpinBox:focus, QPlainTextEdit:focus "
                                 "{ background: #FFFFD0; } "
                                 "*[mixed=\"true\"] { color: #707070; font-style: italic; }"));
    // Sheet fields get the filter for ESC handling, and the element fields below get it for arming
    // and for ESC as well.
    for (QWidget* w : std::initializer_list<QWidget*>{
             E_BlattName, Memo_Blatt, E_Massstab, SE_BlattWidth, SE_BlattHeight, SE_Formblatt_Width,
             SE_Formblatt_Height, SE_Formblatt_XOffset, SE_Formblatt_YOffset, SE_Formblatt_XAnz,
             SE_Formblatt_YAnz, SE_Formblatt_XStart, SE_Formblatt_YStart})
        w->installEventFilter(this);
    // Only widgets that exist at construction and can take focus are filtered.
    for (TPropertyCategory* c : m_elementCats)
        for (QWidget* w : c->Content()->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    // Inside a dialog, ENTER in a field must not press a button of the panel.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Translate sets every caption, and ShowNothing then starts with all categories hidden.
    Translate();
    ShowNothing();
}

TEigenschaftenPanel::~TEigenschaftenPanel() = default;

void TEigenschaftenPanel::BuildElementCategories() {
    TPropertyHost& host = *this;
    AddElementCategory(CP_Position = new TPositionCategory(host));
    AddElementCategory(CP_Umriss = new TOutlineCategory(host));
    AddElementCategory(CP_Linienenden = new TLineEndsCategory(host));
    AddElementCategory(CP_Fuellung = new TFillCategory(host));
    AddElementCategory(CP_Kreis = new TEllipseCategory(host));
    AddElementCategory(CP_Rechteck = new TRectangleCategory(host));
    AddElementCategory(CP_Schriftart = new TFontCategory(host));
    AddElementCategory(CP_Text = new TTextCategory(host));
    AddElementCategory(CP_TextVerlinkung = new TTextLinksCategory(host));
    AddElementCategory(CP_Mengentext = new TTextBoxCategory(host));
    AddElementCategory(CP_Kontakt = new TContactCategory(host));
    AddElementCategory(CP_Bauteil = new TComponentCategory(host));
    AddElementCategory(CP_BiboName = new TLibraryCaptionCategory(host));
    AddElementCategory(CP_BauteilKontakte = new TComponentContactsCategory(host));
    AddElementCategory(CP_ParentChild = new TParentChildCategory(host));
    AddElementCategory(CP_Loetpunkt = new TJunctionCategory(host));
    AddElementCategory(CP_Bemassung = new TDimensionCategory(host));
    AddElementCategory(CP_Bild = new TPictureCategory(host));
    // Two category signals are forwarded as the panel's own signals.
    connect(CP_Position, &TPositionCategory::AlignRequested, this,
            &TEigenschaftenPanel::AlignRequested);
    connect(CP_Bauteil, &TComponentCategory::ComponentEditorRequested, this,
            &TEigenschaftenPanel::ComponentEditorRequested);
}

void TEigenschaftenPanel::AddElementCategory(TPropertyCategory* category) {
    m_group->addWidget(category);
    m_elementCats.push_back(category);
}

// A linear search that returns the first category of that kind, or nullptr.
TPropertyCategory* TEigenschaftenPanel::Category(TPropCategory kind) const {
    for (TPropertyCategory* c : m_elementCats)
        if (c->Kind() == kind) return c;
    return nullptr;
}

QString TEigenschaftenPanel::ChooseLinkFile(const QString& current) {
    // A set LinkFileChooser replaces the file dialog. The file dialog returns an empty string on
    // cancel.
    if (LinkFileChooser) return LinkFileChooser(current);
    return QFileDialog::getOpenFileName(this, GetMessage(8786), current);
}

bool TEigenschaftenPanel::EditTextExtended(QString& text) {
    if (ExtendedTextInput) return ExtendedTextInput(text);
    // The dialog is parented to the top window. The special-character callback is set only when a
    // picker is known; it copies the pointer and ignores its widget argument.
    TTextEingabeDlg dlg(window());
    dlg.SetText(text);
    if (m_document) dlg.UseDocument(*m_document);
    if (m_picker) {
        TUnicodeDlg* picker = m_picker;
        dlg.ChooseSpecialCharacter = [picker](QWidget*) { return picker->Choose({}); };
    }
    // On cancel the text is left as it was and false is returned.
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text();
    return true;
}

bool TEigenschaftenPanel::EditContactText(QString& text, const QString& typeface) {
    TKontaktTextDlg dlg(window());
    dlg.SetTypeface(typeface);
    dlg.SetText(text);
    dlg.SetCharacterPicker(m_picker);
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text();
    return true;
}

double TEigenschaftenPanel::Scale() const {
    // Library entries belong to no sheet and its scale.
    if (m_library) return 1.0;
    // A missing editor, or a scale of zero or less, counts as 1.
    return m_editor && m_editor->Scale > 0 ? m_editor->Scale : 1.0;
}

QSizeF TEigenschaftenPanel::SheetSize() const {
    // The sheet size is in millimetres and is multiplied by 10 to give world units. Without an
    // editor the default is 297 × 210 mm.
    return m_editor ? QSizeF(m_editor->SheetWidth * 10.0, m_editor->SheetHeight * 10.0)
                    : QSizeF(2970, 2100);
}

TPropContext TEigenschaftenPanel::Context() const {
    TPropContext c;
    c.Mask = m_edit.Mask();
    c.Preset = m_preset;
    c.LibraryElement = m_library;
    c.ComponentEditor = m_state.ComponentEditor;
    c.HasSheet = m_state.HasSheet;
    // Only a typed preset whose mask is exactly the text type bit counts as the text tool. A
    // preset mixing types does not.
    c.TextTool = m_preset && m_presetTyped && c.Mask == TypeBit(etText);
    c.ComponentHasContacts = m_componentHasContacts;
    return c;
}

void TEigenschaftenPanel::ShowElements(TEditor* sheet, const std::vector<TElement*>& selected) {
    // same is computed before m_editor changes. It needs the same sheet, sheet mode, the same
    // pointers in the same order and an unchanged stamp, so any change of the global stamp
    // rebuilds even with identical pointers.
    const bool same = sheet == m_editor && !m_preset && !m_library && selected == m_shown &&
                      m_shownStamp == g_ElementLifeStamp;
    if (sheet != m_editor) m_filter = 0;
    m_editor = sheet;
    m_state.HasSheet = sheet != nullptr;
    // Even when nothing changed, the editor and HasSheet have already been updated above, and the
    // type filter is kept.
    if (same) return;
    m_preset = m_library = false;
    m_shown = selected;
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    P_Defaultwerte->hide();
    Rebuild();
}

void TEigenschaftenPanel::ShowPreset(TElement* preset, const QString& name, bool typedText) {
    m_preset = true;
    m_presetTyped = typedText;
    m_library = false;
    m_presetName = name;
    // A null preset shows an empty list.
    m_shown = preset ? std::vector<TElement*>{preset} : std::vector<TElement*>{};
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    P_Defaultwerte->setText(BannerText());
    P_Defaultwerte->show();
    Rebuild();
}

void TEigenschaftenPanel::ShowLibraryElements(std::function<std::vector<TElement*>()> entries) {
    setEnabled(true);
    // The function, not its result, is kept, so that LibraryEntriesKept can call it again to see
    // whether the entries changed.
    std::vector<TElement*> list = entries ? entries() : std::vector<TElement*>{};
    m_libraryEntries = std::move(entries);
    // When this very list is already shown under the same stamp, nothing is rebuilt and the user's
    // type filter stays.
    if (m_library && list == m_shown && m_shownStamp == g_ElementLifeStamp) return;
    m_preset = false;
    m_library = true;
    m_shown = std::move(list);
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    P_Defaultwerte->setText(BannerText());
    P_Defaultwerte->show();
    Rebuild();
}

bool TEigenschaftenPanel::LibraryEntriesKept() {
    // Outside library mode, or while the stamp is unchanged, the shown list counts as current
    // without asking again.
    if (!m_library || m_shownStamp == g_ElementLifeStamp) return true;
    std::vector<TElement*> now = m_libraryEntries ? m_libraryEntries() : std::vector<TElement*>{};
    m_shownStamp = g_ElementLifeStamp;
    // The entries are the same again, so only the stamp moves on.
    if (now == m_shown) return true;
    m_shown = std::move(now);
    m_filter = 0;
    // A different list is rebuilt at once. Returning false tells the caller that the list it was
    // about to use is gone.
    Rebuild();
    return false;
}

QString TEigenschaftenPanel::BannerText() const {
    if (m_library) return GetMessage(8316);
    // A preset named "line" gives "LINE", then a line break, then the preset message between
    // dashes.
    return m_presetName.toUpper() + QLatin1Char('\n') + QStringLiteral("- ") + GetMessage(1503) +
           QStringLiteral(" -");
}

bool TEigenschaftenPanel::ShowsPreset(const TElement* preset) const {
    // True only while exactly this one preset is the edited element.
    return m_preset && m_edit.Edited().size() == 1 && m_edit.Edited().front() == preset;
}

void TEigenschaftenPanel::SetCharacterPicker(TUnicodeDlg* picker) {
    // picker must not be null, because every text field is attached to it.
    m_picker = picker;
    // The fields show the elements' typeface, so the picker offers that font's characters.
    for (QWidget* field : std::initializer_list<QWidget*>{
             CP_Text->E_Text, CP_Mengentext->Memo_TextRect, CP_Kontakt->E_KontaktText,
             CP_Bauteil->E_BtBez, CP_Bauteil->E_BtWert})
        picker->Attach(field);
}

void TEigenschaftenPanel::FocusTextField() {
    // isVisibleTo(this) asks about visibility within the panel, so this works even while the panel
    // itself is hidden.
    if (CP_Text->isVisibleTo(this)) {
        CP_Text->E_Text->setFocus(Qt::OtherFocusReason);
        CP_Text->E_Text->selectAll();
    } else if (CP_Mengentext->isVisibleTo(this)) {
        CP_Mengentext->Memo_TextRect->setFocus(Qt::OtherFocusReason);
    }
}

void TEigenschaftenPanel::ShowDrawingAngle(std::optional<double> degrees) {
    if (!degrees) {
        L_Winkel->hide();
        return;
    }
    // Uses one decimal place and the local separator: 12.34 becomes "12.3", or "12,3" where the
    // separator is a comma, followed by the degree sign.
    QString number = QString::number(*degrees, 'f', 1);
    number.replace(QLatin1Char('.'), LocalDecimalSeparator());
    L_Winkel->setText(GetMessage(2803) + QStringLiteral(": ") + number + QChar(0x00B0));
    L_Winkel->show();
}

void TEigenschaftenPanel::Rebuild() {
    // No flicker while categories come and go.
    const bool updates = updatesEnabled();
    // The earlier update state is restored afterwards rather than being forced on.
    setUpdatesEnabled(false);
    // Library entries are edited as they are, clips too: their caption names them in the view.
    std::vector<TElement*> edited = m_library ? m_shown : EditedList(m_shown);
    // Type codes of 16 and above fall outside the 16-bit filter and are dropped whenever a filter
    // is set. With m_filter holding only the text bit, everything but text elements is removed.
    if (m_filter)
        std::erase_if(edited, [this](const TElement* e) {
            return e->TypeCode >= 16 || !(m_filter & TypeBit(e->TypeCode));
        });
    // After this point, NothingEdited is true only when no editable type remains and no element is
    // shown at all.
    m_edit.SetEdited(std::move(edited));
    // Taken while the list is fresh: the categories are chosen again later, when its elements
    // may be gone.
    m_componentHasContacts = m_edit.Edited().size() == 1 &&
                             m_edit.Edited().front()->TypeCode == etBauteil &&
                             !static_cast<const TBauteil*>(m_edit.Edited().front())->Contacts().empty();
    // A selection of clips alone edits nothing, and the sheet's categories stay hidden too.
    m_state.NothingEdited = m_edit.Mask() == 0 && m_shown.empty();
    // With a filter set, the type list is left alone, so the rows the user selected stay selected.
    if (!m_filter) FillTypeList();
    FillElements();
    UpdateCategories();
    setUpdatesEnabled(updates);
}

void TEigenschaftenPanel::RefreshValues() {
    // A changed library list has already been rebuilt inside LibraryEntriesKept.
    if (!LibraryEntriesKept()) return;
    // Elements that went since the filling are not touched.
    if (m_shownStamp != g_ElementLifeStamp) {
        // For sheet elements the selection is read again from the editor, and the type filter and
        // banner are dropped. Presets and library lists keep their list and are only rebuilt.
        m_shownStamp = g_ElementLifeStamp;
        if (!m_preset && !m_library && m_editor) {
            m_shown = m_editor->Selection().SelectedList();
            m_filter = 0;
            P_Defaultwerte->hide();
        }
        return Rebuild();
    }
    // When no element went, the values are refilled and m_edit is armed, so the next change begins
    // a new undo step, just as focusing a field does.
    FillElements();
    m_edit.Arm();
}

void TEigenschaftenPanel::CommitTyping() {
    // The focus may still be here while the window is not active: the field's own leaving
    // would come too late.
    auto* line = qobject_cast<QLineEdit*>(focusWidget());
    // isModified is set only by typing, so a field refilled by code is not committed. The line
    // edit inside a spin box is skipped, since its parent is a QAbstractSpinBox.
    if (line && line->isModified() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
        Q_EMIT line->editingFinished();
}

void TEigenschaftenPanel::FillElements() {
    // The previous m_filling is restored, so FillElements can run inside another fill. Hidden
    // categories are not filled.
    const bool filling = m_filling;
    m_filling = true;
    const TPropContext context = Context();
    for (TPropertyCategory* c : m_elementCats)
        if (CategoryVisible(c->Kind(), context)) c->Fill(m_edit.Edited());
    m_filling = filling;
}

namespace {
// Type codes in the list's order with their singular and plural names.
struct TTypeName {
    quint8 Type;
    int Singular, Plural;
};
// Singular and plural are message ids. A type missing from this table never gets its own row in
// the type list.
constexpr TTypeName kTypeNames[] = {
    {etText, 8735, 8755},     {etTextRect, 8736, 8756},    {etPolyLine, 8730, 8750},
    {etRechteck, 8731, 8751}, {etKreis, 8732, 8752},       {etPolygon, 8733, 8753},
    {etBezier, 8734, 8754},   {etBauteil, 8738, 8758},     {etBemassung, 8737, 8757},
    {etKontakt, 8739, 8759},  {etPixelBitmap, 8740, 8760}, {etLoetpunkt, 8741, 8761},
};
} // namespace

void TEigenschaftenPanel::FillTypeList() {
    // Signals are blocked so that clearing and adding rows cannot reach TypeFilterChosen and
    // trigger a rebuild midway.
    const QSignalBlocker block(LB_Multi);
    LB_Multi->clear();
    const std::vector<TElement*>& list = m_edit.Edited();
    int lines = 0;
    for (const TTypeName& t : kTypeNames) {
        const int n = CountOfTypes(list, TypeBit(t.Type));
        if (!n) continue;
        auto* item = new QListWidgetItem(QString::number(n) + QLatin1Char(' ') +
                                         GetMessage(n == 1 ? t.Singular : t.Plural));
        item->setData(Qt::UserRole, int(t.Type));
        LB_Multi->addItem(item);
        ++lines;
    }
    // A total row goes first only when there are two or more types. Three texts and one rectangle
    // give rows "3 …" and "1 …" under a total of 4. The total counts every edited element,
    // including types without a row, and its type -1 is ignored by TypeFilterChosen.
    if (lines > 1) {
        auto* total =
            new QListWidgetItem(GetMessage(8768) + QLatin1Char(' ') + QString::number(list.size()));
        total->setData(Qt::UserRole, -1);
        LB_Multi->insertItem(0, total);
    }
    LB_Multi->setVisible(lines > 1);
    // The list is sized to show every row without scrolling: the row count times the first row's
    // height, plus the frame.
    if (lines > 1)
        LB_Multi->setFixedHeight(LB_Multi->count() * LB_Multi->sizeHintForRow(0) +
                                 2 * LB_Multi->frameWidth() + 2);
}

void TEigenschaftenPanel::TypeFilterChosen() {
    quint16 filter = 0;
    for (const QListWidgetItem* item : LB_Multi->selectedItems()) {
        const int type = item->data(Qt::UserRole).toInt();
        // Rows outside 0 to 15, including the total's -1, add no bit.
        if (type >= 0 && type < 16) filter |= TypeBit(type);
    }
    // Only the total (or nothing) chosen: every type again.
    m_filter = filter;
    Rebuild();
}

void TEigenschaftenPanel::Changed(bool geometry) {
    // Only sheet elements mark the document as changed. A geometry change hides and then shows the
    // handles, so they follow the new shape.
    if (m_editor && !m_preset && !m_library) {
        m_editor->NoteChange();
        if (geometry) {
            TSelection& sel = m_editor->Selection();
            sel.HideHandles();
            sel.ShowAllHandles();
        }
    }
    // The fields are refilled first, and then the signal for the current mode is sent: preset,
    // library or sheet elements.
    FillElements();
    if (m_preset)
        Q_EMIT PresetChanged();
    else if (m_library)
        Q_EMIT LibraryElementsChanged();
    else
        Q_EMIT ElementsChanged(geometry);
}

void TEigenschaftenPanel::AddCategory(TCategoryPanel* panel,
                                      std::function<bool(const TPanelState&)> visibleWhen) {
    m_group->addWidget(panel);
    // Sheet-level panels carry a predicate over TPanelState, which UpdateCategories evaluates.
    m_categories.push_back({panel, std::move(visibleWhen)});
}

void TEigenschaftenPanel::BuildSheetCategory() {
    CP_Blatt = new TCategoryPanel("CP_Blatt");
    auto* grid = new QGridLayout(CP_Blatt->Content());
    grid->setContentsMargins(6, 4, 6, 6);
    // Labels are recorded with their message id so that Translate can set their text again.
    auto label = [this](int message) {
        auto* l = new QLabel;
        m_labels.emplace_back(l, message);
        return l;
    };
    CB_BlattFormat = Named(new QComboBox, "CB_BlattFormat");
    CB_BlattFormat->addItem(QString()); // "Frei"
    // Item i, from 1 on, is PaperFormats()[i − 1]; Fill and FormatChosen use the same offset.
    for (const TPaperFormat& f : PaperFormats())
        CB_BlattFormat->addItem(QString::fromLatin1(f.Name));
    RB_BlattQuer = Named(new QRadioButton, "RB_BlattQuer");
    RB_BlattHoch = Named(new QRadioButton, "RB_BlattHoch");
    SE_BlattWidth = Named(new TSpinEdit(kMinSheetSide, kMaxSheetSide), "SE_BlattWidth");
    SE_BlattHeight = Named(new TSpinEdit(kMinSheetSide, kMaxSheetSide), "SE_BlattHeight");
    for (QSpinBox* s : {SE_BlattWidth, SE_BlattHeight})
        s->setSuffix(QStringLiteral(" mm"));
    E_BlattName = Named(new QLineEdit, "E_BlattName");
    E_BlattName->setMaxLength(kMaxSheetNameLength);
    Memo_Blatt = Named(new QPlainTextEdit, "Memo_Blatt");
    Memo_Blatt->setTabChangesFocus(true);
    Memo_Blatt->setFixedHeight(E_BlattName->sizeHint().height() * 3);
    CB_Reserveblatt = Named(new QCheckBox, "CB_Reserveblatt");

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(RB_BlattQuer);
    orientation->addWidget(RB_BlattHoch);
    orientation->addStretch(1);
    int row = 0;
    grid->addWidget(label(8485), row, 0);
    grid->addWidget(CB_BlattFormat, row++, 1, 1, 2);
    grid->addWidget(label(8498), row, 0);
    grid->addLayout(orientation, row++, 1, 1, 2);
    grid->addWidget(label(8489), row, 0);
    grid->addWidget(SE_BlattWidth, row++, 1);
    grid->addWidget(label(8490), row, 0);
    grid->addWidget(SE_BlattHeight, row++, 1);
    grid->addWidget(label(8491), row, 0);
    grid->addWidget(E_BlattName, row++, 1, 1, 2);
    grid->addWidget(label(8492), row, 0, Qt::AlignTop);
    grid->addWidget(Memo_Blatt, row++, 1, 1, 2);
    grid->addWidget(label(8494), row, 0);
    grid->addWidget(CB_Reserveblatt, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    // activated fires only on a user choice, so setting the index in Fill does not come back here.
    connect(CB_BlattFormat, &QComboBox::activated, this, &TEigenschaftenPanel::FormatChosen);
    connect(RB_BlattQuer, &QRadioButton::clicked, this, [this] { OrientationChosen(false); });
    connect(RB_BlattHoch, &QRadioButton::clicked, this, [this] { OrientationChosen(true); });
    // valueChanged also fires when Fill sets the value, which is why m_filling is checked.
    connect(SE_BlattWidth, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling) return;
        m_sheet.Width = v;
        Changed();
    });
    connect(SE_BlattHeight, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling) return;
        m_sheet.Height = v;
        Changed();
    });
    // textEdited fires only on typing, not on setText, so no m_filling check is needed. The memo's
    // textChanged below also fires on setPlainText, so it does need one.
    connect(E_BlattName, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_sheet.Name = text;
        Changed();
    });
    connect(Memo_Blatt, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_sheet.Description = Memo_Blatt->toPlainText();
        Changed();
    });
    // clicked fires only on user action, not when Fill calls setChecked.
    connect(CB_Reserveblatt, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.Reserve = on;
        Changed();
    });
    // Hidden while elements are being edited and in the component editor.
    AddCategory(CP_Blatt, [](const TPanelState& s) {
        return s.HasSheet && s.NothingEdited && !s.ComponentEditor;
    });
}

void TEigenschaftenPanel::BuildScaleCategory() {
    CP_Massstab = new TCategoryPanel("CP_Massstab");
    auto* column = new QVBoxLayout(CP_Massstab->Content());
    column->setContentsMargins(6, 4, 6, 6);
    auto* row = new QHBoxLayout;
    auto* reset = new QHBoxLayout;
    column->addLayout(row);
    column->addLayout(reset);
    E_Massstab = Named(new QLineEdit, "E_Massstab");
    CB_Massstab = Named(new QComboBox, "CB_Massstab");
    // Items are added in kUnitDivisors order, which UnitIndex relies on.
    for (int divisor : kUnitDivisors)
        CB_Massstab->addItem(UnitText(divisor));
    B_MassstabReset = Named(new QPushButton, "B_MassstabReset");
    row->addWidget(new QLabel(QStringLiteral("1 :")));
    row->addWidget(E_Massstab, 1);
    row->addWidget(CB_Massstab);
    auto* hint = Named(new QLabel, "L_MassstabHinweis");
    hint->setEnabled(false); // drawn grey
    m_labels.emplace_back(hint, 8880);
    reset->addWidget(hint);
    reset->addStretch(1);
    reset->addWidget(B_MassstabReset);
    connect(E_Massstab, &QLineEdit::editingFinished, this, &TEigenschaftenPanel::ScaleEntered);
    connect(CB_Massstab, &QComboBox::activated, this, &TEigenschaftenPanel::UnitChosen);
    // Reset returns to 1 : 1 with divisor 1. FillScale shows the new values before Changed sends
    // the properties.
    connect(B_MassstabReset, &QPushButton::clicked, this, [this] {
        m_sheet.Scale = 1;
        m_sheet.UnitDivisor = 1;
        FillScale();
        Changed();
    });
    // Unlike the sheet and form-sheet panels, the scale panel stays visible in the component
    // editor.
    AddCategory(CP_Massstab, [](const TPanelState& s) { return s.HasSheet && s.NothingEdited; });
}

void TEigenschaftenPanel::BuildFormSheetCategory() {
    CP_Formblatt = new TCategoryPanel("CP_Formblatt");
    auto* grid = new QGridLayout(CP_Formblatt->Content());
    grid->setContentsMargins(6, 4, 6, 6);
    struct TField {
        // This is a reference to the member pointer, so assigning Edit in the loop sets the
        // SE_Formblatt_* members themselves.
        TSpinEdit*& Edit;
        const char* Name;
        int Message;
        int Max;
        int Min;
        bool Length; // mm shown, world units stored
    };
    const TField fields[] = {
        {SE_Formblatt_Width, "SE_Formblatt_Width", 8891, kMaxZoneLength, 0, true},
        {SE_Formblatt_Height, "SE_Formblatt_Height", 8892, kMaxZoneLength, 0, true},
        {SE_Formblatt_XOffset, "SE_Formblatt_XOffset", 8893, kMaxZoneLength, 0, true},
        {SE_Formblatt_YOffset, "SE_Formblatt_YOffset", 8894, kMaxZoneLength, 0, true},
        {SE_Formblatt_XAnz, "SE_Formblatt_XAnz", 8895, kMaxZoneCount, 1, false},
        {SE_Formblatt_YAnz, "SE_Formblatt_YAnz", 8896, kMaxZoneCount, 1, false},
        {SE_Formblatt_XStart, "SE_Formblatt_XStart", 8897, kMaxZoneFirstNumber, 0, false},
        {SE_Formblatt_YStart, "SE_Formblatt_YStart", 8898, kMaxZoneFirstNumber, 0, false},
    };
    // The eight fields take rows 0 to 7, the show switch goes into row 8, and the buttons go into
    // row 9.
    int i = 0;
    for (const TField& f : fields) {
        f.Edit = Named(new TSpinEdit(f.Min, f.Max), f.Name);
        if (f.Length) f.Edit->setSuffix(QStringLiteral(" mm"));
        auto* l = new QLabel;
        m_labels.emplace_back(l, f.Message);
        grid->addWidget(l, i, 0);
        grid->addWidget(f.Edit, i, 1);
        ++i;
    }
    grid->setColumnStretch(2, 1);
    CB_Formblatt_Show = Named(new QCheckBox, "CB_Formblatt_Show");
    B_Formblatt_Create = Named(new QPushButton, "B_Formblatt_Create");
    B_Formblatt_Auto = Named(new QPushButton, "B_Formblatt_Auto");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_Formblatt_Create);
    buttons->addWidget(B_Formblatt_Auto);
    grid->addWidget(CB_Formblatt_Show, i++, 0, 1, 3);
    grid->addLayout(buttons, i, 0, 1, 3);

    // Length fields store millimetres times 10, so typing 25 sets the grid's field to 250.0 world
    // units. The pointer to member picks which float of TZoneGrid is written.
    auto length = [this](TSpinEdit* e, float TZoneGrid::*field) {
        connect(e, &QSpinBox::valueChanged, this, [this, field](int mm) {
            if (m_filling) return;
            m_sheet.ZoneGrid.*field = float(mm * 10);
            Changed();
        });
    };
    length(SE_Formblatt_Width, &TZoneGrid::Width);
    length(SE_Formblatt_Height, &TZoneGrid::Height);
    length(SE_Formblatt_XOffset, &TZoneGrid::OffsetX);
    length(SE_Formblatt_YOffset, &TZoneGrid::OffsetY);
    // Counts and first numbers are stored as typed. The spin box ranges keep counts at 1 or more
    // and first numbers at 0 or more.
    auto count = [this](TSpinEdit* e, qint32 TZoneGrid::*field) {
        connect(e, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (m_filling) return;
            m_sheet.ZoneGrid.*field = v;
            Changed();
        });
    };
    count(SE_Formblatt_XAnz, &TZoneGrid::Columns);
    count(SE_Formblatt_YAnz, &TZoneGrid::Rows);
    count(SE_Formblatt_XStart, &TZoneGrid::FirstColumn);
    count(SE_Formblatt_YStart, &TZoneGrid::FirstRow);
    connect(CB_Formblatt_Show, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.ZoneGridVisible = on;
        Changed();
    });
    // Auto fits the grid to the sheet. Create is only forwarded as a request; the panel does not
    // build the frame itself.
    connect(B_Formblatt_Auto, &QPushButton::clicked, this, &TEigenschaftenPanel::AutoZoneGrid);
    connect(B_Formblatt_Create, &QPushButton::clicked, this,
            &TEigenschaftenPanel::FormSheetGenerateRequested);
    AddCategory(CP_Formblatt, [](const TPanelState& s) {
        return s.HasSheet && s.NothingEdited && !s.ComponentEditor;
    });
}

void TEigenschaftenPanel::Translate() {
    // Brings a changed library list up to date first, so the type list and banner below describe
    // the current entries.
    LibraryEntriesKept();
    for (TPropertyCategory* c : m_elementCats)
        c->Translate();
    // With a filter set, the list keeps its rows and selection, and therefore keeps the old
    // language until it is filled again.
    if (!m_filter && !m_edit.Edited().empty()) FillTypeList();
    if (m_preset || m_library) P_Defaultwerte->setText(BannerText());
    CP_Blatt->SetCaption(GetMessage(8484));
    CP_Massstab->SetCaption(GetMessage(8870));
    CP_Formblatt->SetCaption(GetMessage(8890));
    for (auto [l, message] : m_labels)
        l->setText(GetMessage(message));
    // Item 0 is the free-size entry that BuildSheetCategory added empty.
    CB_BlattFormat->setItemText(0, GetMessage(8488));
    RB_BlattQuer->setText(GetMessage(8486));
    RB_BlattHoch->setText(GetMessage(8487));
    CB_Reserveblatt->setText(GetMessage(8493));
    E_Massstab->setToolTip(GetMessage(8880));
    E_Massstab->setPlaceholderText(GetMessage(8880));
    B_MassstabReset->setText(GetMessage(8871));
    CB_Formblatt_Show->setText(GetMessage(8899));
    B_Formblatt_Create->setText(GetMessage(8900));
    B_Formblatt_Auto->setText(GetMessage(8901));
}

void TEigenschaftenPanel::ShowSheet(const TSheetProperties& values, bool componentEditor) {
    // The sheet values are copied. Edits in the fields change this copy, and Changed sends it
    // back.
    m_sheet = values;
    m_state.HasSheet = true;
    m_state.ComponentEditor = componentEditor;
    m_state.NothingEdited = m_edit.Mask() == 0;
    setEnabled(true);
    Fill();
    UpdateCategories();
}

void TEigenschaftenPanel::ShowNothing() {
    // Clears every reference to the old sheet and elements, then sets the categories' visibility
    // from the reset state.
    m_state = TPanelState{};
    m_editor = nullptr;
    m_shown.clear();
    m_edit.SetEdited({});
    m_preset = m_library = false;
    m_filter = 0;
    P_Defaultwerte->hide();
    LB_Multi->hide();
    UpdateCategories();
}

void TEigenschaftenPanel::UpdateCategories() {
    for (const TCategory& c : m_categories)
        c.Panel->setVisible(c.VisibleWhen(m_state));
    const TPropContext context = Context();
    for (TPropertyCategory* c : m_elementCats)
        c->setVisible(CategoryVisible(c->Kind(), context));
}

int TEigenschaftenPanel::ContentHeight() const {
    // Returns the inner widget's preferred height, which TEigenschaftenDlg::Place uses to size the
    // dialog.
    return PG_Eigenschaften->widget()->sizeHint().height();
}

void TEigenschaftenPanel::Fill() {
    m_filling = true;
    const TSheetProperties& s = m_sheet;
    // The format index is offset by one, so a result of -1 selects the free entry at 0.
    CB_BlattFormat->setCurrentIndex(FindPaperFormat(s.Width, s.Height) + 1);
    // A square sheet counts as landscape.
    RB_BlattHoch->setChecked(s.Width < s.Height);
    RB_BlattQuer->setChecked(s.Width >= s.Height);
    SetSpin(SE_BlattWidth, s.Width);
    SetSpin(SE_BlattHeight, s.Height);
    if (E_BlattName->text() != s.Name) E_BlattName->setText(s.Name);
    if (Memo_Blatt->toPlainText() != s.Description) Memo_Blatt->setPlainText(s.Description);
    CB_Reserveblatt->setChecked(s.Reserve);
    FillScale();
    const TZoneGrid& z = s.ZoneGrid;
    // Zone lengths are shown in whole millimetres, so a width of 2505 world units shows as 250
    // (ties go to even).
    SetSpin(SE_Formblatt_Width, Mm(z.Width));
    SetSpin(SE_Formblatt_Height, Mm(z.Height));
    SetSpin(SE_Formblatt_XOffset, Mm(z.OffsetX));
    SetSpin(SE_Formblatt_YOffset, Mm(z.OffsetY));
    SetSpin(SE_Formblatt_XAnz, z.Columns);
    SetSpin(SE_Formblatt_YAnz, z.Rows);
    SetSpin(SE_Formblatt_XStart, z.FirstColumn);
    SetSpin(SE_Formblatt_YStart, z.FirstRow);
    CB_Formblatt_Show->setChecked(s.ZoneGridVisible);
    // Unlike FillScale, this sets m_filling back to false rather than to its earlier value.
    m_filling = false;
}

void TEigenschaftenPanel::FillScale() {
    // m_filling is saved and restored because FillScale runs inside Fill as well as on its own
    // after a reset.
    const bool filling = m_filling;
    m_filling = true;
    const QString scale = FormatTrimmed(m_sheet.Scale, 6);
    if (E_Massstab->text() != scale) E_Massstab->setText(scale);
    CB_Massstab->setCurrentIndex(UnitIndex(m_sheet.UnitDivisor));
    m_filling = filling;
}

void TEigenschaftenPanel::Changed() {
    // Nothing is sent while fields are being filled or when no sheet is shown.
    if (m_filling || !m_state.HasSheet) return;
    Q_EMIT SheetPropertiesChanged(m_sheet);
}

void TEigenschaftenPanel::FormatChosen(int index) {
    if (m_filling) return;
    // "Frei" keeps the size, and the list goes on showing what the size is.
    if (index <= 0 || index > int(PaperFormats().size())) return Fill();
    // The current orientation is kept, so portrait puts the short side into Width.
    const TPaperFormat& f = PaperFormats()[size_t(index - 1)];
    const bool portrait = RB_BlattHoch->isChecked();
    m_sheet.Width = portrait ? f.ShortSide : f.LongSide;
    m_sheet.Height = portrait ? f.LongSide : f.ShortSide;
    Fill();
    Changed();
}

void TEigenschaftenPanel::OrientationChosen(bool portrait) {
    if (m_filling) return;
    TSheetProperties& s = m_sheet;
    // Nothing happens if the sheet already has that orientation. Otherwise the sides swap, so 297
    // × 210 turned to portrait becomes 210 × 297.
    if (portrait == (s.Width < s.Height)) return;
    std::swap(s.Width, s.Height);
    Fill();
    Changed();
}

void TEigenschaftenPanel::ScaleEntered() {
    if (m_filling) return;
    QString text = E_Massstab->text().trimmed();
    // A comma is accepted as the decimal separator, so "2,5" reads as 2.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double typed = text.toDouble(&ok);
    // What cannot be read counts as 0, and 0 is below the range.
    const double scale = ClampSheetScale(ok ? typed : 0);
    // Leaving the field unchanged keeps a stored scale finer than one decimal.
    if (E_Massstab->text() == FormatTrimmed(m_sheet.Scale, 6)) return;
    // The clamped value is stored, and FillScale rewrites the field with it.
    m_sheet.Scale = scale;
    FillScale();
    Changed();
}

void TEigenschaftenPanel::UnitChosen(int index) {
    // Out-of-range indexes, including -1 for no selection, change nothing.
    if (m_filling || index < 0 || index >= int(std::size(kUnitDivisors))) return;
    m_sheet.UnitDivisor = kUnitDivisors[index];
    Changed();
}

void TEigenschaftenPanel::AutoZoneGrid() {
    // Uses the sheet's width and height. Fill shows the fitted grid and Changed sends it.
    m_sheet.ZoneGrid = FitZoneGridToSheet(m_sheet.ZoneGrid, m_sheet.Width, m_sheet.Height);
    Fill();
    Changed();
}

bool TEigenschaftenPanel::ElementField(QObject* watched) const {
    // True when watched is a widget inside any element category.
    for (const TPropertyCategory* c : m_elementCats)
        if (c->isAncestorOf(qobject_cast<QWidget*>(watched))) return true;
    return false;
}

bool TEigenschaftenPanel::eventFilter(QObject* watched, QEvent* event) {
    // A field taking the focus starts a new undo step with its first change; the position's
    // reference and group switch change no element.
    if (event->type() == QEvent::FocusIn && ElementField(watched) &&
        watched != CP_Position->CB_Pos_Referenz && watched != CP_Position->CB_Pos_AlsGruppe)
        m_edit.Arm();
    // For an element field, the typed entry is discarded by refilling from the elements. The key
    // is consumed only when that changed the text; otherwise it falls through to the checks below.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && ElementField(watched)) {
        // ESC shows the elements' values again, throwing the typed entry away.
        QLineEdit* line = qobject_cast<QLineEdit*>(watched);
        // A spin box keeps its text in its inner line edit.
        auto* spin = qobject_cast<QSpinBox*>(watched);
        if (spin) line = spin->findChild<QLineEdit*>();
        auto* memo = qobject_cast<QPlainTextEdit*>(watched);
        const QString before = line ? line->text() : memo ? memo->toPlainText() : QString();
        // m_filling is set so that no handler writes the value back while the text is reset.
        if (spin) {
            m_filling = true;
            spin->setValue(spin->value()); // shows the value's text again
            m_filling = false;
        }
        if (memo) memo->document()->setModified(false);
        // The fields are refilled only if the library list is still the same; otherwise
        // LibraryEntriesKept has already rebuilt the panel.
        if (LibraryEntriesKept()) FillElements();
        if (line) line->selectAll();
        if (memo) memo->selectAll();
        const QString after = line ? line->text() : memo ? memo->toPlainText() : QString();
        if ((line || memo) && after != before) return true;
    }
    // Reached by sheet fields, and also by element fields whose text ESC did not change above.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // ESC throws the typed entry away; with nothing typed it goes on (and closes the
        // dialog the panel may sit in).
        QLineEdit* line = qobject_cast<QLineEdit*>(watched);
        if (auto* spin = qobject_cast<QSpinBox*>(watched)) line = spin->findChild<QLineEdit*>();
        if (line) {
            const QString before = line->text();
            if (auto* spin = qobject_cast<QSpinBox*>(watched)) {
                m_filling = true;
                spin->setValue(spin->value()); // shows the value's text again
                m_filling = false;
            }
            // Fill writes the stored sheet values back over the typed text.
            Fill();
            line->selectAll();
            // An unchanged text lets ESC go on to the dialog.
            if (line->text() != before) return true;
        } else if (watched == Memo_Blatt && Memo_Blatt->toPlainText() != m_sheet.Description) {
            Fill();
            Memo_Blatt->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TEigenschaftenFenster

TEigenschaftenFenster::TEigenschaftenFenster(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // A tool window that holds the panel; TakePanel moves the panel into its layout.
    setObjectName(QStringLiteral("TEigenschaftenFenster"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Translate();
}

// Adding the panel to the layout makes this window its parent.
void TEigenschaftenFenster::TakePanel(TEigenschaftenPanel* panel) {
    layout()->addWidget(panel);
    panel->show();
}

void TEigenschaftenFenster::Translate() {
    setWindowTitle(GetMessage(8399));
}

void TEigenschaftenFenster::closeEvent(QCloseEvent* event) {
    // Closed is emitted after the base class has handled the close.
    QWidget::closeEvent(event);
    Q_EMIT Closed();
}

// ---------------------------------------------------------------------------------------------
// TEigenschaftenDlg

TEigenschaftenDlg::TEigenschaftenDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TEigenschaftenDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Translate();
}

void TEigenschaftenDlg::TakePanel(TEigenschaftenPanel* panel) {
    // The panel is kept so that Place can size the dialog from it.
    m_panel = panel;
    layout()->addWidget(panel);
    panel->show();
}

void TEigenschaftenDlg::Translate() {
    setWindowTitle(GetMessage(8399));
}

void TEigenschaftenDlg::Place() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    // This is the scale factor against 96 dots per inch: 1 at 96 and 1.5 at 144.
    const double dpi = screen->logicalDotsPerInch() / 96.0;
    const int content = m_panel ? m_panel->ContentHeight() : 0;
    // The height is the panel's content plus 28 scaled pixels, capped at the work area minus 60.
    // The width is at least 330 scaled pixels.
    const int height = std::min(content + int(28 * dpi), work.height() - int(60 * dpi));
    const int width = std::max(m_panel ? m_panel->sizeHint().width() : 0, int(330 * dpi));
    resize(width, std::max(height, 100));
    const QSize frame = frameGeometry().size() - geometry().size();
    // Places the dialog at the bottom right of the work area, outside the window frame. A 1920 ×
    // 1040 work area at the origin, a 330 × 628 dialog and a frame adding 16 × 39 give x = 1919 −
    // 330 − 16 = 1573 and y = 1039 − 628 − 39 = 372.
    QPoint at(work.right() - width - frame.width(), work.bottom() - height - frame.height());
    // Reaching below the work area, the dialog is centred vertically.
    if (at.y() < work.top() || at.y() + height > work.bottom())
        at.setY(work.top() + (work.height() - height) / 2);
    move(at);
}
