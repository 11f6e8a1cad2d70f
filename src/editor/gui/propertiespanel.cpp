// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/propertiespanel.h"

#include "document/paperformat.h"
#include "editor/editor.h"
#include "document/gui/textinputdlg.h"
#include "editor/gui/contacttextdlg.h"
#include "editor/gui/unicodedlg.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "elements/component.h"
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

// The order must match the items of ScaleUnitCombo, because UnitIndex and UnitChosen convert
// between divisor and item index.
constexpr int kUnitDivisors[] = {1, 10, 1000, 1000000};

// A divisor not in the table maps to item 0. For example, 1000 gives 2 and 7 gives 0.
int UnitIndex(int divisor) {
    for (int i = 0; i < int(std::size(kUnitDivisors)); ++i)
        if (kUnitDivisors[i] == divisor) return i;
    return 0;
}

// World units are turned into whole millimetres at 10 units per mm, the same ratio the zone fields
// use when storing. For example, 127 gives 13. A non-finite value gives 0, and results are clamped
// to plus or minus one million.
int Mm(float world) {
    return std::isfinite(world) ? int(std::clamp<double>(std::nearbyint(world / 10.0), -1e6, 1e6))
                                : 0;
}

// A spin box that already holds the value is left untouched.
void SetSpin(QSpinBox* s, int value) {
    if (s->value() != value) s->setValue(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TPropertiesPanel

TPropertiesPanel::TPropertiesPanel(QWidget* parent) : QWidget(parent) {
    // From top to bottom the panel holds the preset banner, the drawing angle, the type list and
    // the scrolling category column. Categories are added to m_group in the order of the Build
    // calls.
    setObjectName(QStringLiteral("TPropertiesPanel"));
    CategoryScrollArea = Named(new QScrollArea, "CategoryScrollArea");
    CategoryScrollArea->setWidgetResizable(true);
    CategoryScrollArea->setFrameShape(QFrame::NoFrame);
    CategoryScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget;
    m_group = new QVBoxLayout(inner);
    m_group->setContentsMargins(2, 2, 2, 2);
    m_group->setSpacing(4);
    CategoryScrollArea->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PresetBanner = Named(new QLabel, "PresetBanner");
    PresetBanner->setAlignment(Qt::AlignCenter);
    PresetBanner->setStyleSheet(
        QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text);"
                       " font-weight: bold; padding: 4px; }"));
    PresetBanner->hide();
    AngleLabel = Named(new QLabel, "AngleLabel");
    AngleLabel->setAlignment(Qt::AlignCenter);
    AngleLabel->hide();
    TypeList = Named(new QListWidget, "TypeList");
    TypeList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TypeList->hide();
    // Selecting lines in the type list filters the edited elements by type.
    connect(TypeList, &QListWidget::itemSelectionChanged, this,
            &TPropertiesPanel::TypeFilterChosen);
    layout->addWidget(PresetBanner);
    layout->addWidget(AngleLabel);
    layout->addWidget(TypeList);
    layout->addWidget(CategoryScrollArea);

    // Undo steps and repaints only go to the sheet editor. Presets and library elements change
    // without either.
    m_edit.BeforeFirstChange = [this] {
        // Presets and library elements are no part of the sheet's history.
        if (m_editor && !m_preset && !m_library) m_editor->RecordUndo();
    };
    // Before a change, the edit helper can ask whether the library entries still match the shown
    // ones.
    m_edit.StillEdited = [this] { return LibraryEntriesKept(); };
    m_edit.Repaint = [this](const TRRect& r) {
        if (m_editor && !m_preset && !m_library) m_editor->InvalidateWorld(r);
    };
    BuildElementCategories();
    BuildSheetCategory();
    BuildScaleCategory();
    BuildFormSheetCategory();
    // The stretch is added after all categories, so they stay packed at the top of the scroll
    // area.
    m_group->addStretch(1);

    // A focused field is painted light yellow.
    // A field showing the first of differing values is written grey and slanted.
    setStyleSheet(QStringLiteral("QLineEdit:focus, QSpinBox:focus, QPlainTextEdit:focus "
                                 "{ background: #FFFFD0; } "
                                 "*[mixed=\"true\"] { color: #707070; font-style: italic; }"));
    // The sheet fields are filtered for ESC. Every focusable child of an element category is
    // filtered too, both for ESC and so that taking the focus arms a new undo step.
    for (QWidget* w : std::initializer_list<QWidget*>{
             SheetNameEdit, SheetDescriptionMemo, ScaleEdit, SheetWidthSpin, SheetHeightSpin, ZoneWidthSpin,
             ZoneHeightSpin, ZoneXOffsetSpin, ZoneYOffsetSpin, ZoneColumnCountSpin,
             ZoneRowCountSpin, ZoneXStartSpin, ZoneYStartSpin})
        w->installEventFilter(this);
    for (TPropertyCategory* c : m_elementCats)
        for (QWidget* w : c->Content()->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
    // Inside a dialog, ENTER in a field must not press a button of the panel.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Translate runs before ShowNothing so every text is set before anything is shown; ShowNothing
    // then hides all categories.
    Translate();
    ShowNothing();
}

TPropertiesPanel::~TPropertiesPanel() = default;

// The order here is both the display order and the search order used by Category.
void TPropertiesPanel::BuildElementCategories() {
    TPropertyHost& host = *this;
    AddElementCategory(PositionCategory = new TPositionCategory(host));
    AddElementCategory(OutlineCategory = new TOutlineCategory(host));
    AddElementCategory(LineEndsCategory = new TLineEndsCategory(host));
    AddElementCategory(FillCategory = new TFillCategory(host));
    AddElementCategory(EllipseCategory = new TEllipseCategory(host));
    AddElementCategory(RectangleCategory = new TRectangleCategory(host));
    AddElementCategory(FontCategory = new TFontCategory(host));
    AddElementCategory(TextCategory = new TTextCategory(host));
    AddElementCategory(TextLinksCategory = new TTextLinksCategory(host));
    AddElementCategory(TextBoxCategory = new TTextBoxCategory(host));
    AddElementCategory(ContactCategory = new TContactCategory(host));
    AddElementCategory(ComponentCategory = new TComponentCategory(host));
    AddElementCategory(LibraryCaptionCategory = new TLibraryCaptionCategory(host));
    AddElementCategory(ComponentContactsCategory = new TComponentContactsCategory(host));
    AddElementCategory(ParentChildCategory = new TParentChildCategory(host));
    AddElementCategory(JunctionCategory = new TJunctionCategory(host));
    AddElementCategory(DimensionCategory = new TDimensionCategory(host));
    AddElementCategory(PictureCategory = new TPictureCategory(host));
    connect(PositionCategory, &TPositionCategory::AlignRequested, this,
            &TPropertiesPanel::AlignRequested);
    connect(ComponentCategory, &TComponentCategory::ComponentEditorRequested, this,
            &TPropertiesPanel::ComponentEditorRequested);
}

void TPropertiesPanel::AddElementCategory(TPropertyCategory* category) {
    m_group->addWidget(category);
    m_elementCats.push_back(category);
}

// Gives the first category of the given kind, or nullptr when none matches.
TPropertyCategory* TPropertiesPanel::Category(TPropCategory kind) const {
    for (TPropertyCategory* c : m_elementCats)
        if (c->Kind() == kind) return c;
    return nullptr;
}

QString TPropertiesPanel::ChooseLinkFile(const QString& current) {
    // When LinkFileChooser is set, it replaces the file dialog; the dialog gives an empty string
    // when cancelled.
    if (LinkFileChooser) return LinkFileChooser(current);
    return QFileDialog::getOpenFileName(this, GetMessage(8786), current);
}

// When ExtendedTextInput is set, it replaces the dialog. text is only written when the dialog is
// accepted, and the special-character picker is offered only if one is attached.
bool TPropertiesPanel::EditTextExtended(QString& text) {
    if (ExtendedTextInput) return ExtendedTextInput(text);
    TTextInputDlg dlg(window());
    dlg.SetText(text);
    if (m_document) dlg.UseDocument(*m_document);
    if (m_picker) {
        TUnicodeDlg* picker = m_picker;
        dlg.ChooseSpecialCharacter = [picker](QWidget*) { return picker->Choose({}); };
    }
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text();
    return true;
}

// The dialog gets the typeface and the character picker; text is only changed when it is accepted.
bool TPropertiesPanel::EditContactText(QString& text, const QString& typeface) {
    TContactTextDlg dlg(window());
    dlg.SetTypeface(typeface);
    dlg.SetText(text);
    dlg.SetCharacterPicker(m_picker);
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text();
    return true;
}

double TPropertiesPanel::Scale() const {
    // Library entries belong to no sheet and its scale.
    if (m_library) return 1.0;
    // Without an editor, or with a scale of 0 or less, lengths are shown 1:1.
    return m_editor && m_editor->Scale > 0 ? m_editor->Scale : 1.0;
}

QSizeF TPropertiesPanel::SheetSize() const {
    // Sheet sizes are turned into world units at 10 per mm. Without an editor a fixed 2970 x 2100
    // is used.
    return m_editor ? QSizeF(m_editor->SheetWidth * 10.0, m_editor->SheetHeight * 10.0)
                    : QSizeF(2970, 2100);
}

TPropContext TPropertiesPanel::Context() const {
    TPropContext c;
    c.Mask = m_edit.Mask();
    c.Preset = m_preset;
    c.LibraryElement = m_library;
    c.ComponentEditor = m_state.ComponentEditor;
    c.HasSheet = m_state.HasSheet;
    // The text tool counts only for a preset from typed text whose edited mask is exactly the text
    // type.
    c.TextTool = m_preset && m_presetTyped && c.Mask == TypeBit(etText);
    c.ComponentHasContacts = m_componentHasContacts;
    return c;
}

void TPropertiesPanel::ShowElements(TEditor* sheet, const std::vector<TElement*>& selected) {
    // The same pointer list is still shown again when the element life stamp has moved, so
    // elements created or deleted since the last fill force a rebuild.
    const bool same = sheet == m_editor && !m_preset && !m_library && selected == m_shown &&
                      m_shownStamp == g_ElementLifeStamp;
    if (sheet != m_editor) m_filter = 0;
    m_editor = sheet;
    // Whether there is a sheet is updated even when nothing else changed.
    m_state.HasSheet = sheet != nullptr;
    if (same) return;
    m_preset = m_library = false;
    m_shown = selected;
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    PresetBanner->hide();
    Rebuild();
}

void TPropertiesPanel::ShowPreset(TElement* preset, const QString& name, bool typedText) {
    m_preset = true;
    m_presetTyped = typedText;
    m_library = false;
    m_presetName = name;
    // A null preset shows an empty list.
    m_shown = preset ? std::vector<TElement*>{preset} : std::vector<TElement*>{};
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    PresetBanner->setText(BannerText());
    PresetBanner->show();
    Rebuild();
}

void TPropertiesPanel::ShowLibraryElements(std::function<std::vector<TElement*>()> entries) {
    // The entry function is called once now and also kept, so LibraryEntriesKept can call it again
    // later to check the list.
    setEnabled(true);
    std::vector<TElement*> list = entries ? entries() : std::vector<TElement*>{};
    m_libraryEntries = std::move(entries);
    if (m_library && list == m_shown && m_shownStamp == g_ElementLifeStamp) return;
    m_preset = false;
    m_library = true;
    m_shown = std::move(list);
    m_shownStamp = g_ElementLifeStamp;
    m_filter = 0;
    PresetBanner->setText(BannerText());
    PresetBanner->show();
    Rebuild();
}

// True means the shown list is still current. When library entries are shown and the stamp has
// moved, the function asks for the entries again and takes the new stamp. An unchanged list still
// gives true; a different list is shown, after a Rebuild, and false is returned.
bool TPropertiesPanel::LibraryEntriesKept() {
    if (!m_library || m_shownStamp == g_ElementLifeStamp) return true;
    std::vector<TElement*> now = m_libraryEntries ? m_libraryEntries() : std::vector<TElement*>{};
    m_shownStamp = g_ElementLifeStamp;
    if (now == m_shown) return true;
    m_shown = std::move(now);
    m_filter = 0;
    Rebuild();
    return false;
}

QString TPropertiesPanel::BannerText() const {
    if (m_library) return GetMessage(8316);
    // The preset name is upper-cased on the first line with the message on the second. For
    // example, "Line" gives "LINE\n- <message> -".
    return m_presetName.toUpper() + QLatin1Char('\n') + QStringLiteral("- ") + GetMessage(1503) +
           QStringLiteral(" -");
}

bool TPropertiesPanel::ShowsPreset(const TElement* preset) const {
    // True only while that exact preset is the single element being edited.
    return m_preset && m_edit.Edited().size() == 1 && m_edit.Edited().front() == preset;
}

// picker is dereferenced, so it must not be null.
void TPropertiesPanel::SetCharacterPicker(TUnicodeDlg* picker) {
    m_picker = picker;
    // The fields show the elements' typeface, so the picker offers that font's characters.
    for (QWidget* field : std::initializer_list<QWidget*>{
             TextCategory->TextEdit, TextBoxCategory->TextBoxMemo, ContactCategory->ContactTextEdit,
             ComponentCategory->ComponentDesignatorEdit, ComponentCategory->ComponentValueEdit})
        picker->Attach(field);
}

// The single-line text field takes precedence. If its category is hidden, the text box memo gets
// the focus; otherwise nothing does.
void TPropertiesPanel::FocusTextField() {
    if (TextCategory->isVisibleTo(this)) {
        TextCategory->TextEdit->setFocus(Qt::OtherFocusReason);
        TextCategory->TextEdit->selectAll();
    } else if (TextBoxCategory->isVisibleTo(this)) {
        TextBoxCategory->TextBoxMemo->setFocus(Qt::OtherFocusReason);
    }
}

void TPropertiesPanel::ShowDrawingAngle(std::optional<double> degrees) {
    if (!degrees) {
        AngleLabel->hide();
        return;
    }
    // One decimal is shown with the local separator, then the degree sign. For example, 12.34
    // becomes "12,3°" where the separator is a comma.
    QString number = QString::number(*degrees, 'f', 1);
    number.replace(QLatin1Char('.'), LocalDecimalSeparator());
    AngleLabel->setText(GetMessage(2803) + QStringLiteral(": ") + number + QChar(0x00B0));
    AngleLabel->show();
}

// The order matters. The edited list is set first; facts about it are taken while the elements are
// certainly alive; then the type list, the values and the category visibility follow. The earlier
// updates-enabled state is restored, so nested calls do not turn updates on too early.
void TPropertiesPanel::Rebuild() {
    // No flicker while categories come and go.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Library entries are edited as they are, clips too: their caption names them in the view.
    std::vector<TElement*> edited = m_library ? m_shown : EditedList(m_shown);
    // Type codes of 16 and above can never be in the 16-bit filter, so they drop out whenever a
    // filter is active.
    if (m_filter)
        std::erase_if(edited, [this](const TElement* e) {
            return e->TypeCode >= 16 || !(m_filter & TypeBit(e->TypeCode));
        });
    m_edit.SetEdited(std::move(edited));
    // Taken while the list is fresh: the categories are chosen again later, when its elements
    // may be gone.
    m_componentHasContacts = m_edit.Edited().size() == 1 &&
                             m_edit.Edited().front()->TypeCode == etComponent &&
                             !static_cast<const TComponent*>(m_edit.Edited().front())->Contacts().empty();
    // A selection of clips alone edits nothing, and the sheet's categories stay hidden too.
    m_state.NothingEdited = m_edit.Mask() == 0 && m_shown.empty();
    // While a filter is active the type list is not rebuilt, so the user's line selection
    // survives.
    if (!m_filter) FillTypeList();
    FillElements();
    UpdateCategories();
    setUpdatesEnabled(updates);
}

void TPropertiesPanel::RefreshValues() {
    // A changed library list has already been rebuilt inside LibraryEntriesKept.
    if (!LibraryEntriesKept()) return;
    // Elements that went since the filling are not touched.
    if (m_shownStamp != g_ElementLifeStamp) {
        m_shownStamp = g_ElementLifeStamp;
        // For the sheet, the selection is read again; presets and library entries keep their list.
        if (!m_preset && !m_library && m_editor) {
            m_shown = m_editor->Selection().SelectedList();
            m_filter = 0;
            PresetBanner->hide();
        }
        return Rebuild();
    }
    FillElements();
    // Arming makes the next change start a new undo step.
    m_edit.Arm();
}

void TPropertiesPanel::CommitTyping() {
    // The focus may still be here while the window is not active: the field's own leaving
    // would come too late.
    auto* line = qobject_cast<QLineEdit*>(focusWidget());
    // Spin boxes are left out: their inner line edit applies through valueChanged, not
    // editingFinished.
    if (line && line->isModified() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
        Q_EMIT line->editingFinished();
}

// The earlier filling flag is restored, so a fill nested in another does not end the outer one
// early. Only visible categories are filled.
void TPropertiesPanel::FillElements() {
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
// The list shows types in this order; the message numbers give the singular and plural names.
constexpr TTypeName kTypeNames[] = {
    {etText, 8735, 8755},     {etTextRect, 8736, 8756},    {etPolyLine, 8730, 8750},
    {etRectangle, 8731, 8751}, {etEllipse, 8732, 8752},       {etPolygon, 8733, 8753},
    {etBezier, 8734, 8754},   {etComponent, 8738, 8758},     {etDimension, 8737, 8757},
    {etContactText, 8739, 8759},  {etPixelBitmap, 8740, 8760}, {etJunctionDot, 8741, 8761},
};
} // namespace

void TPropertiesPanel::FillTypeList() {
    // Signals are blocked so clearing and refilling do not trigger TypeFilterChosen. For example,
    // 2 texts and 3 rectangles give "2 …" and "3 …" lines plus a total line on top with 5. With
    // only one type present the list stays hidden.
    const QSignalBlocker block(TypeList);
    TypeList->clear();
    const std::vector<TElement*>& list = m_edit.Edited();
    int lines = 0;
    for (const TTypeName& t : kTypeNames) {
        const int n = CountOfTypes(list, TypeBit(t.Type));
        if (!n) continue;
        auto* item = new QListWidgetItem(QString::number(n) + QLatin1Char(' ') +
                                         GetMessage(n == 1 ? t.Singular : t.Plural));
        item->setData(Qt::UserRole, int(t.Type));
        TypeList->addItem(item);
        ++lines;
    }
    if (lines > 1) {
        auto* total =
            new QListWidgetItem(GetMessage(8768) + QLatin1Char(' ') + QString::number(list.size()));
        // The total line carries -1, which TypeFilterChosen skips.
        total->setData(Qt::UserRole, -1);
        TypeList->insertItem(0, total);
    }
    TypeList->setVisible(lines > 1);
    // The list is sized to fit all its rows, so it never scrolls.
    if (lines > 1)
        TypeList->setFixedHeight(TypeList->count() * TypeList->sizeHintForRow(0) +
                                 2 * TypeList->frameWidth() + 2);
}

// The selected types are OR-ed into a bit mask. Choosing only the total gives 0, which turns
// filtering off; Rebuild then refills the type list, clearing the selection.
void TPropertiesPanel::TypeFilterChosen() {
    quint16 filter = 0;
    for (const QListWidgetItem* item : TypeList->selectedItems()) {
        const int type = item->data(Qt::UserRole).toInt();
        if (type >= 0 && type < 16) filter |= TypeBit(type);
    }
    // Only the total (or nothing) chosen: every type again.
    m_filter = filter;
    Rebuild();
}

void TPropertiesPanel::Changed(bool geometry) {
    if (m_editor && !m_preset && !m_library) {
        m_editor->NoteChange();
        // Hiding and showing all handles again places them at the new geometry.
        if (geometry) {
            TSelection& sel = m_editor->Selection();
            sel.HideHandles();
            sel.ShowAllHandles();
        }
    }
    // The fields are refilled first, then exactly one signal is sent, chosen by what is being
    // edited.
    FillElements();
    if (m_preset)
        Q_EMIT PresetChanged();
    else if (m_library)
        Q_EMIT LibraryElementsChanged();
    else
        Q_EMIT ElementsChanged(geometry);
}

// The visibility rule is checked again on each UpdateCategories against the current panel state.
void TPropertiesPanel::AddCategory(TCategoryPanel* panel,
                                      std::function<bool(const TPanelState&)> visibleWhen) {
    m_group->addWidget(panel);
    m_categories.push_back({panel, std::move(visibleWhen)});
}

void TPropertiesPanel::BuildSheetCategory() {
    SheetCategory = new TCategoryPanel("SheetCategory");
    auto* grid = new QGridLayout(SheetCategory->Content());
    grid->setContentsMargins(6, 4, 6, 6);
    // Labels are kept with their message numbers so Translate can set their texts.
    auto label = [this](int message) {
        auto* l = new QLabel;
        m_labels.emplace_back(l, message);
        return l;
    };
    SheetFormatCombo = Named(new QComboBox, "SheetFormatCombo");
    // Item 0 is the free size; paper format i is at item i + 1. Fill and FormatChosen rely on this
    // shift.
    SheetFormatCombo->addItem(QString()); // "Frei"
    for (const TPaperFormat& f : PaperFormats())
        SheetFormatCombo->addItem(QString::fromLatin1(f.Name));
    SheetLandscapeRadio = Named(new QRadioButton, "SheetLandscapeRadio");
    SheetPortraitRadio = Named(new QRadioButton, "SheetPortraitRadio");
    SheetWidthSpin = Named(new TSpinEdit(kMinSheetSide, kMaxSheetSide), "SheetWidthSpin");
    SheetHeightSpin = Named(new TSpinEdit(kMinSheetSide, kMaxSheetSide), "SheetHeightSpin");
    for (QSpinBox* s : {SheetWidthSpin, SheetHeightSpin})
        s->setSuffix(QStringLiteral(" mm"));
    SheetNameEdit = Named(new QLineEdit, "SheetNameEdit");
    SheetNameEdit->setMaxLength(kMaxSheetNameLength);
    SheetDescriptionMemo = Named(new QPlainTextEdit, "SheetDescriptionMemo");
    SheetDescriptionMemo->setTabChangesFocus(true);
    SheetDescriptionMemo->setFixedHeight(SheetNameEdit->sizeHint().height() * 3);
    ReserveSheetCheck = Named(new QCheckBox, "ReserveSheetCheck");

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(SheetLandscapeRadio);
    orientation->addWidget(SheetPortraitRadio);
    orientation->addStretch(1);
    int row = 0;
    grid->addWidget(label(8485), row, 0);
    grid->addWidget(SheetFormatCombo, row++, 1, 1, 2);
    grid->addWidget(label(8498), row, 0);
    grid->addLayout(orientation, row++, 1, 1, 2);
    grid->addWidget(label(8489), row, 0);
    grid->addWidget(SheetWidthSpin, row++, 1);
    grid->addWidget(label(8490), row, 0);
    grid->addWidget(SheetHeightSpin, row++, 1);
    grid->addWidget(label(8491), row, 0);
    grid->addWidget(SheetNameEdit, row++, 1, 1, 2);
    grid->addWidget(label(8492), row, 0, Qt::AlignTop);
    grid->addWidget(SheetDescriptionMemo, row++, 1, 1, 2);
    grid->addWidget(label(8494), row, 0);
    grid->addWidget(ReserveSheetCheck, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    connect(SheetFormatCombo, &QComboBox::activated, this, &TPropertiesPanel::FormatChosen);
    connect(SheetLandscapeRadio, &QRadioButton::clicked, this, [this] { OrientationChosen(false); });
    connect(SheetPortraitRadio, &QRadioButton::clicked, this, [this] { OrientationChosen(true); });
    // The spin boxes and the memo also signal when Fill sets them, so those handlers check
    // m_filling. The name edit's textEdited and the checkbox's clicked only fire on user input, so
    // they need no check.
    connect(SheetWidthSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling) return;
        m_sheet.Width = v;
        Changed();
    });
    connect(SheetHeightSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling) return;
        m_sheet.Height = v;
        Changed();
    });
    connect(SheetNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_sheet.Name = text;
        Changed();
    });
    connect(SheetDescriptionMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling) return;
        m_sheet.Description = SheetDescriptionMemo->toPlainText();
        Changed();
    });
    connect(ReserveSheetCheck, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.Reserve = on;
        Changed();
    });
    // The sheet category shows only with a sheet, with nothing edited, and outside the component
    // editor.
    AddCategory(SheetCategory, [](const TPanelState& s) {
        return s.HasSheet && s.NothingEdited && !s.ComponentEditor;
    });
}

void TPropertiesPanel::BuildScaleCategory() {
    ScaleCategory = new TCategoryPanel("ScaleCategory");
    auto* column = new QVBoxLayout(ScaleCategory->Content());
    column->setContentsMargins(6, 4, 6, 6);
    auto* row = new QHBoxLayout;
    auto* reset = new QHBoxLayout;
    column->addLayout(row);
    column->addLayout(reset);
    ScaleEdit = Named(new QLineEdit, "ScaleEdit");
    ScaleUnitCombo = Named(new QComboBox, "ScaleUnitCombo");
    for (int divisor : kUnitDivisors)
        ScaleUnitCombo->addItem(UnitText(divisor));
    ResetScaleButton = Named(new QPushButton, "ResetScaleButton");
    row->addWidget(new QLabel(QStringLiteral("1 :")));
    row->addWidget(ScaleEdit, 1);
    row->addWidget(ScaleUnitCombo);
    auto* hint = Named(new QLabel, "ScaleNoteLabel");
    hint->setEnabled(false); // drawn grey
    m_labels.emplace_back(hint, 8880);
    reset->addWidget(hint);
    reset->addStretch(1);
    reset->addWidget(ResetScaleButton);
    connect(ScaleEdit, &QLineEdit::editingFinished, this, &TPropertiesPanel::ScaleEntered);
    connect(ScaleUnitCombo, &QComboBox::activated, this, &TPropertiesPanel::UnitChosen);
    connect(ResetScaleButton, &QPushButton::clicked, this, [this] {
        // The reset goes back to 1:1 with divisor 1, refills the scale fields and reports the
        // change.
        m_sheet.Scale = 1;
        m_sheet.UnitDivisor = 1;
        FillScale();
        Changed();
    });
    // Unlike the sheet and form-sheet categories, the scale also shows in the component editor.
    AddCategory(ScaleCategory, [](const TPanelState& s) { return s.HasSheet && s.NothingEdited; });
}

void TPropertiesPanel::BuildFormSheetCategory() {
    FormSheetCategory = new TCategoryPanel("FormSheetCategory");
    auto* grid = new QGridLayout(FormSheetCategory->Content());
    grid->setContentsMargins(6, 4, 6, 6);
    struct TField {
        // A reference to the panel's member, so the loop below sets the member pointers
        // themselves.
        TSpinEdit*& Edit;
        const char* Name;
        int Message;
        int Max;
        int Min;
        bool Length; // mm shown, world units stored
    };
    // Rows appear in this order. Length fields store world units at 10 per mm: 25 mm, for example,
    // is stored as 250.
    const TField fields[] = {
        {ZoneWidthSpin, "ZoneWidthSpin", 8891, kMaxZoneLength, 0, true},
        {ZoneHeightSpin, "ZoneHeightSpin", 8892, kMaxZoneLength, 0, true},
        {ZoneXOffsetSpin, "ZoneXOffsetSpin", 8893, kMaxZoneLength, 0, true},
        {ZoneYOffsetSpin, "ZoneYOffsetSpin", 8894, kMaxZoneLength, 0, true},
        {ZoneColumnCountSpin, "ZoneColumnCountSpin", 8895, kMaxZoneCount, 1, false},
        {ZoneRowCountSpin, "ZoneRowCountSpin", 8896, kMaxZoneCount, 1, false},
        {ZoneXStartSpin, "ZoneXStartSpin", 8897, kMaxZoneFirstNumber, 0, false},
        {ZoneYStartSpin, "ZoneYStartSpin", 8898, kMaxZoneFirstNumber, 0, false},
    };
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
    ShowZonesCheck = Named(new QCheckBox, "ShowZonesCheck");
    GenerateZoneFrameButton = Named(new QPushButton, "GenerateZoneFrameButton");
    AutoZoneGridButton = Named(new QPushButton, "AutoZoneGridButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GenerateZoneFrameButton);
    buttons->addWidget(AutoZoneGridButton);
    grid->addWidget(ShowZonesCheck, i++, 0, 1, 3);
    grid->addLayout(buttons, i, 0, 1, 3);

    // The pointer to member picks which zone-grid field each spin box writes.
    auto length = [this](TSpinEdit* e, float TZoneGrid::*field) {
        connect(e, &QSpinBox::valueChanged, this, [this, field](int mm) {
            if (m_filling) return;
            m_sheet.ZoneGrid.*field = float(mm * 10);
            Changed();
        });
    };
    length(ZoneWidthSpin, &TZoneGrid::Width);
    length(ZoneHeightSpin, &TZoneGrid::Height);
    length(ZoneXOffsetSpin, &TZoneGrid::OffsetX);
    length(ZoneYOffsetSpin, &TZoneGrid::OffsetY);
    auto count = [this](TSpinEdit* e, qint32 TZoneGrid::*field) {
        connect(e, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (m_filling) return;
            m_sheet.ZoneGrid.*field = v;
            Changed();
        });
    };
    count(ZoneColumnCountSpin, &TZoneGrid::Columns);
    count(ZoneRowCountSpin, &TZoneGrid::Rows);
    count(ZoneXStartSpin, &TZoneGrid::FirstColumn);
    count(ZoneYStartSpin, &TZoneGrid::FirstRow);
    connect(ShowZonesCheck, &QCheckBox::clicked, this, [this](bool on) {
        m_sheet.ZoneGridVisible = on;
        Changed();
    });
    connect(AutoZoneGridButton, &QPushButton::clicked, this, &TPropertiesPanel::AutoZoneGrid);
    connect(GenerateZoneFrameButton, &QPushButton::clicked, this,
            &TPropertiesPanel::FormSheetGenerateRequested);
    AddCategory(FormSheetCategory, [](const TPanelState& s) {
        return s.HasSheet && s.NothingEdited && !s.ComponentEditor;
    });
}

void TPropertiesPanel::Translate() {
    // The library list is checked first, so the type list and banner below describe the current
    // entries.
    LibraryEntriesKept();
    for (TPropertyCategory* c : m_elementCats)
        c->Translate();
    // The type list is rebuilt only when unfiltered and non-empty, for the same reason as in
    // Rebuild.
    if (!m_filter && !m_edit.Edited().empty()) FillTypeList();
    if (m_preset || m_library) PresetBanner->setText(BannerText());
    SheetCategory->SetCaption(GetMessage(8484));
    ScaleCategory->SetCaption(GetMessage(8870));
    FormSheetCategory->SetCaption(GetMessage(8890));
    for (auto [l, message] : m_labels)
        l->setText(GetMessage(message));
    SheetFormatCombo->setItemText(0, GetMessage(8488));
    SheetLandscapeRadio->setText(GetMessage(8486));
    SheetPortraitRadio->setText(GetMessage(8487));
    ReserveSheetCheck->setText(GetMessage(8493));
    ScaleEdit->setToolTip(GetMessage(8880));
    ScaleEdit->setPlaceholderText(GetMessage(8880));
    ResetScaleButton->setText(GetMessage(8871));
    ShowZonesCheck->setText(GetMessage(8899));
    GenerateZoneFrameButton->setText(GetMessage(8900));
    AutoZoneGridButton->setText(GetMessage(8901));
}

void TPropertiesPanel::ShowSheet(const TSheetProperties& values, bool componentEditor) {
    m_sheet = values;
    m_state.HasSheet = true;
    m_state.ComponentEditor = componentEditor;
    // The sheet categories show only while no element type is being edited.
    m_state.NothingEdited = m_edit.Mask() == 0;
    setEnabled(true);
    Fill();
    UpdateCategories();
}

void TPropertiesPanel::ShowNothing() {
    // Everything goes back to the default state, so UpdateCategories hides every category.
    m_state = TPanelState{};
    m_editor = nullptr;
    m_shown.clear();
    m_edit.SetEdited({});
    m_preset = m_library = false;
    m_filter = 0;
    PresetBanner->hide();
    TypeList->hide();
    UpdateCategories();
}

void TPropertiesPanel::UpdateCategories() {
    for (const TCategory& c : m_categories)
        c.Panel->setVisible(c.VisibleWhen(m_state));
    const TPropContext context = Context();
    for (TPropertyCategory* c : m_elementCats)
        c->setVisible(CategoryVisible(c->Kind(), context));
}

int TPropertiesPanel::ContentHeight() const {
    return CategoryScrollArea->widget()->sizeHint().height();
}

void TPropertiesPanel::Fill() {
    // m_filling is held for the whole fill so the value handlers report nothing. A square sheet
    // counts as landscape.
    m_filling = true;
    const TSheetProperties& s = m_sheet;
    // Format items are shifted by one past the free-size item 0.
    SheetFormatCombo->setCurrentIndex(FindPaperFormat(s.Width, s.Height) + 1);
    SheetPortraitRadio->setChecked(s.Width < s.Height);
    SheetLandscapeRadio->setChecked(s.Width >= s.Height);
    SetSpin(SheetWidthSpin, s.Width);
    SetSpin(SheetHeightSpin, s.Height);
    if (SheetNameEdit->text() != s.Name) SheetNameEdit->setText(s.Name);
    if (SheetDescriptionMemo->toPlainText() != s.Description) SheetDescriptionMemo->setPlainText(s.Description);
    ReserveSheetCheck->setChecked(s.Reserve);
    FillScale();
    const TZoneGrid& z = s.ZoneGrid;
    SetSpin(ZoneWidthSpin, Mm(z.Width));
    SetSpin(ZoneHeightSpin, Mm(z.Height));
    SetSpin(ZoneXOffsetSpin, Mm(z.OffsetX));
    SetSpin(ZoneYOffsetSpin, Mm(z.OffsetY));
    SetSpin(ZoneColumnCountSpin, z.Columns);
    SetSpin(ZoneRowCountSpin, z.Rows);
    SetSpin(ZoneXStartSpin, z.FirstColumn);
    SetSpin(ZoneYStartSpin, z.FirstRow);
    ShowZonesCheck->setChecked(s.ZoneGridVisible);
    m_filling = false;
}

void TPropertiesPanel::FillScale() {
    // The earlier flag is kept because FillScale runs both inside Fill and on its own.
    const bool filling = m_filling;
    m_filling = true;
    const QString scale = FormatTrimmed(m_sheet.Scale, 6);
    if (ScaleEdit->text() != scale) ScaleEdit->setText(scale);
    ScaleUnitCombo->setCurrentIndex(UnitIndex(m_sheet.UnitDivisor));
    m_filling = filling;
}

void TPropertiesPanel::Changed() {
    // Nothing is sent while filling or without a sheet.
    if (m_filling || !m_state.HasSheet) return;
    Q_EMIT SheetPropertiesChanged(m_sheet);
}

void TPropertiesPanel::FormatChosen(int index) {
    if (m_filling) return;
    // "Frei" keeps the size, and the list goes on showing what the size is.
    if (index <= 0 || index > int(PaperFormats().size())) return Fill();
    const TPaperFormat& f = PaperFormats()[size_t(index - 1)];
    const bool portrait = SheetPortraitRadio->isChecked();
    m_sheet.Width = portrait ? f.ShortSide : f.LongSide;
    m_sheet.Height = portrait ? f.LongSide : f.ShortSide;
    Fill();
    Changed();
}

void TPropertiesPanel::OrientationChosen(bool portrait) {
    if (m_filling) return;
    TSheetProperties& s = m_sheet;
    // Choosing the orientation the sheet already has does nothing; otherwise width and height
    // swap, so 297 x 210 becomes 210 x 297.
    if (portrait == (s.Width < s.Height)) return;
    std::swap(s.Width, s.Height);
    Fill();
    Changed();
}

void TPropertiesPanel::ScaleEntered() {
    if (m_filling) return;
    QString text = ScaleEdit->text().trimmed();
    // A comma is accepted as the decimal point, so "1,5" reads as 1.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double typed = text.toDouble(&ok);
    // What cannot be read counts as 0, and 0 is below the range.
    const double scale = ClampSheetScale(ok ? typed : 0);
    // Leaving the field unchanged keeps a stored scale finer than one decimal.
    if (ScaleEdit->text() == FormatTrimmed(m_sheet.Scale, 6)) return;
    m_sheet.Scale = scale;
    FillScale();
    Changed();
}

void TPropertiesPanel::UnitChosen(int index) {
    // Indices outside the divisor table are ignored.
    if (m_filling || index < 0 || index >= int(std::size(kUnitDivisors))) return;
    m_sheet.UnitDivisor = kUnitDivisors[index];
    Changed();
}

void TPropertiesPanel::AutoZoneGrid() {
    // The grid is refitted to the sheet's current size, then the fields are refilled and the
    // change reported.
    m_sheet.ZoneGrid = FitZoneGridToSheet(m_sheet.ZoneGrid, m_sheet.Width, m_sheet.Height);
    Fill();
    Changed();
}

bool TPropertiesPanel::ElementField(QObject* watched) const {
    for (const TPropertyCategory* c : m_elementCats)
        if (c->isAncestorOf(qobject_cast<QWidget*>(watched))) return true;
    return false;
}

bool TPropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
    // A field taking the focus starts a new undo step with its first change; the position's
    // reference and group switch change no element.
    if (event->type() == QEvent::FocusIn && ElementField(watched) &&
        watched != PositionCategory->PositionReferenceCombo && watched != PositionCategory->PositionAsGroupCheck)
        m_edit.Arm();
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && ElementField(watched)) {
        // ESC shows the elements' values again, throwing the typed entry away.
        QLineEdit* line = qobject_cast<QLineEdit*>(watched);
        // For a spin box, its inner line edit holds the typed text.
        auto* spin = qobject_cast<QSpinBox*>(watched);
        if (spin) line = spin->findChild<QLineEdit*>();
        auto* memo = qobject_cast<QPlainTextEdit*>(watched);
        const QString before = line ? line->text() : memo ? memo->toPlainText() : QString();
        if (spin) {
            // Setting the same value under m_filling restores the displayed text without reporting
            // a change.
            m_filling = true;
            spin->setValue(spin->value()); // shows the value's text again
            m_filling = false;
        }
        if (memo) memo->document()->setModified(false);
        // If the library list has changed, LibraryEntriesKept has already rebuilt every field, so
        // no refill is needed.
        if (LibraryEntriesKept()) FillElements();
        if (line) line->selectAll();
        if (memo) memo->selectAll();
        const QString after = line ? line->text() : memo ? memo->toPlainText() : QString();
        // The key is consumed only when the text actually changed; otherwise ESC goes on to the
        // panel's parent.
        if ((line || memo) && after != before) return true;
    }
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
            // The sheet fields are restored from the stored sheet values.
            Fill();
            line->selectAll();
            if (line->text() != before) return true;
        } else if (watched == SheetDescriptionMemo && SheetDescriptionMemo->toPlainText() != m_sheet.Description) {
            Fill();
            SheetDescriptionMemo->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TPropertiesWindow

TPropertiesWindow::TPropertiesWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TPropertiesWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Translate();
}

void TPropertiesWindow::TakePanel(TPropertiesPanel* panel) {
    layout()->addWidget(panel);
    panel->show();
}

void TPropertiesWindow::Translate() {
    setWindowTitle(GetMessage(8399));
}

void TPropertiesWindow::closeEvent(QCloseEvent* event) {
    // Closed is sent after the base close handling.
    QWidget::closeEvent(event);
    Q_EMIT Closed();
}

// ---------------------------------------------------------------------------------------------
// TPropertiesDlg

TPropertiesDlg::TPropertiesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPropertiesDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Translate();
}

void TPropertiesDlg::TakePanel(TPropertiesPanel* panel) {
    m_panel = panel;
    layout()->addWidget(panel);
    panel->show();
}

void TPropertiesDlg::Translate() {
    setWindowTitle(GetMessage(8399));
}

// Sizes are scaled by the screen's logical DPI relative to 96: at 144 DPI the factor is 1.5. The
// height is the content height plus 28 scaled pixels, capped at the work-area height minus 60
// scaled pixels. The width is at least 330 scaled pixels. The dialog is then placed at the bottom
// right of the work area, with the window frame taken into account.
void TPropertiesDlg::Place() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const double dpi = screen->logicalDotsPerInch() / 96.0;
    const int content = m_panel ? m_panel->ContentHeight() : 0;
    const int height = std::min(content + int(28 * dpi), work.height() - int(60 * dpi));
    const int width = std::max(m_panel ? m_panel->sizeHint().width() : 0, int(330 * dpi));
    resize(width, std::max(height, 100));
    const QSize frame = frameGeometry().size() - geometry().size();
    QPoint at(work.right() - width - frame.width(), work.bottom() - height - frame.height());
    // Reaching below the work area, the dialog is centred vertically.
    if (at.y() < work.top() || at.y() + height > work.bottom())
        at.setY(work.top() + (work.height() - height) / 2);
    move(at);
}
