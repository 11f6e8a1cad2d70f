// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/sheetproperties.h"
#include "editor/gui/properties/category.h"

#include <QDialog>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TEditor;
class TUnicodeDlg;
class TPositionCategory;
class TOutlineCategory;
class TLineEndsCategory;
class TFillCategory;
class TEllipseCategory;
class TRectangleCategory;
class TFontCategory;
class TTextCategory;
class TTextBoxCategory;
class TComponentCategory;
class TContactCategory;
class TDimensionCategory;
class TLibraryCaptionCategory;
class TJunctionCategory;
class TPictureCategory;
class TTextLinksCategory;
class TComponentContactsCategory;
class TParentChildCategory;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// What the panel edits; each category is visible for the states that fit it.
struct TPanelState {
    bool NothingEdited = true;    // no element is edited: the sheet's own properties show
    bool ComponentEditor = false; // the current sheet is the component editor's
    bool HasSheet = false;
};

// The properties panel. It edits the selected elements of a sheet (or a drawing tool's preset
// element) in the categories that fit them, every change at once for all of them. With nothing
// selected it shows and edits the current sheet's own properties ("Blatt", "Maßstab",
// "Formblatt"); every such change is handed to the host through SheetPropertiesChanged with all
// the sheet's values, the edited one replaced.
class TPropertiesPanel : public QWidget, public TPropertyHost {
    Q_OBJECT
public:
    explicit TPropertiesPanel(QWidget* parent = nullptr);
    ~TPropertiesPanel() override;

    // Shows the selected elements of a sheet (none: the sheet's own categories). The same
    // elements as last time, unchanged in between, keep the panel as it is (and what is typed).
    void ShowElements(TEditor* sheet, const std::vector<TElement*>& selected);
    // A preset element (`name` its kind): no position, no undo steps; changes are reported
    // through PresetChanged. `typedText`: the text tool's preset, whose text is typed here.
    void ShowPreset(TElement* preset, const QString& name, bool typedText = false);
    // Entries of the library page, one or all of them together: no position, no parent links,
    // no undo step on any sheet; changes are reported through LibraryElementsChanged. `entries`
    // gives them; since a page can be replaced at any time, it is asked again before elements
    // are touched whenever elements came or went. The same entries as last time keep the panel
    // as it is.
    void ShowLibraryElements(std::function<std::vector<TElement*>()> entries);
    bool ShowsLibrary() const { return m_library; }
    // The elements changed outside the panel: their values are shown again.
    void RefreshValues();
    // The field being typed in applies its text now, as on leaving it.
    void CommitTyping();
    // The panel edits that preset now.
    bool ShowsPreset(const TElement* preset) const;
    // CTRL+Insert in the text fields picks a character from this dialog.
    void SetCharacterPicker(TUnicodeDlg* picker);
    // The text field of the text tools takes the keyboard (when it shows).
    void FocusTextField();
    // The angle of the segment being drawn (none: drawing ended).
    void ShowDrawingAngle(std::optional<double> degrees);
    // The element categories, top to bottom.
    const std::vector<TPropertyCategory*>& ElementCategories() const { return m_elementCats; }
    TPropertyCategory* Category(TPropCategory kind) const;
    const TPropertyEdit& Editing() const { return m_edit; }

    // TPropertyHost
    TPropertyEdit& Edit() override { return m_edit; }
    double Scale() const override;
    QSizeF SheetSize() const override;
    bool Filling() const override { return m_filling; }
    void Changed(bool geometry) override;
    TDocument* Document() const override { return m_document; }
    TEditor* Sheet() const override { return m_preset || m_library ? nullptr : m_editor; }
    void ShowElement(TElement& element) override { Q_EMIT ElementShowRequested(&element); }
    QString ChooseLinkFile(const QString& current) override;
    bool EditTextExtended(QString& text) override;
    bool EditContactText(QString& text, const QString& typeface) override;
    // The explorer lists the pictures of a document's sheets, not those of presets, library
    // entries or the component editor's sheet.
    bool CanOpenBitmapExplorer() const override {
        return Sheet() && m_document && !m_state.ComponentEditor;
    }
    void OpenBitmapExplorer() override { Q_EMIT BitmapExplorerRequested(); }
    // Placed as the pop-up menu's item is: on a document's sheet, not in the component editor.
    bool CanInsertContactMirror() const override {
        return Sheet() && m_document && !m_state.ComponentEditor;
    }
    void InsertContactMirror() override { Q_EMIT ContactMirrorRequested(); }

    // The document whose sheets the panel shows (links and parents are searched in it).
    void SetDocument(TDocument* document) { m_document = document; }
    // Asks for the file of an external link (tests answer here); unset: the file dialog.
    std::function<QString(const QString& current)> LinkFileChooser;
    // Runs the extended text input on a text (tests answer here); unset: the dialog.
    std::function<bool(QString& text)> ExtendedTextInput;

    // Fills the sheet categories from a sheet's values. Controls whose value is the same keep
    // their state (a field being typed in keeps its caret).
    void ShowSheet(const TSheetProperties& values, bool componentEditor);
    // No sheet: the sheet categories are hidden.
    void ShowNothing();
    const TSheetProperties& SheetValues() const { return m_sheet; }
    const TPanelState& State() const { return m_state; }
    // Sets the texts from the message table.
    void Translate();
    // The height the visible categories need.
    int ContentHeight() const;

    QScrollArea* CategoryScrollArea;
    QLabel* PresetBanner;
    QLabel* AngleLabel;
    QListWidget* TypeList;
    TPositionCategory* PositionCategory;
    TOutlineCategory* OutlineCategory;
    TLineEndsCategory* LineEndsCategory;
    TFillCategory* FillCategory;
    TEllipseCategory* EllipseCategory;
    TRectangleCategory* RectangleCategory;
    TFontCategory* FontCategory;
    TTextCategory* TextCategory;
    TTextLinksCategory* TextLinksCategory;
    TTextBoxCategory* TextBoxCategory;
    TContactCategory* ContactCategory;
    TComponentCategory* ComponentCategory;
    TLibraryCaptionCategory* LibraryCaptionCategory;
    TComponentContactsCategory* ComponentContactsCategory;
    TParentChildCategory* ParentChildCategory;
    TJunctionCategory* JunctionCategory;
    TDimensionCategory* DimensionCategory;
    TPictureCategory* PictureCategory;
    TCategoryPanel* SheetCategory;
    TCategoryPanel* ScaleCategory;
    TCategoryPanel* FormSheetCategory;

    QComboBox* SheetFormatCombo;
    QRadioButton* SheetLandscapeRadio;
    QRadioButton* SheetPortraitRadio;
    TSpinEdit* SheetWidthSpin;
    TSpinEdit* SheetHeightSpin;
    QLineEdit* SheetNameEdit;
    QPlainTextEdit* SheetDescriptionMemo;
    QCheckBox* ReserveSheetCheck;

    QLineEdit* ScaleEdit;
    QComboBox* ScaleUnitCombo;
    QPushButton* ResetScaleButton;

    TSpinEdit* ZoneWidthSpin;
    TSpinEdit* ZoneHeightSpin;
    TSpinEdit* ZoneXOffsetSpin;
    TSpinEdit* ZoneYOffsetSpin;
    TSpinEdit* ZoneColumnCountSpin;
    TSpinEdit* ZoneRowCountSpin;
    TSpinEdit* ZoneXStartSpin;
    TSpinEdit* ZoneYStartSpin;
    QCheckBox* ShowZonesCheck;
    QPushButton* GenerateZoneFrameButton;
    QPushButton* AutoZoneGridButton;

Q_SIGNALS:
    void SheetPropertiesChanged(const TSheetProperties& values);
    // Elements of the sheet changed (`geometry`: their shape or place); the panel has already
    // repainted them and moved the handles.
    void ElementsChanged(bool geometry);
    // The preset element changed: the host stores it as the tool's preset.
    void PresetChanged();
    // Shown library entries changed: the host saves their page.
    void LibraryElementsChanged();
    // "Ausrichten": the align and distribute menu at a screen point.
    void AlignRequested(QPoint global);
    // "Bauteil-Editor" for the one shown component.
    void ComponentEditorRequested();
    // A double click on a linked text or a child: show that element wherever it lies.
    void ElementShowRequested(TElement* element);
    // "Bitmap-Explorer..." of the picture category.
    void BitmapExplorerRequested();
    // "Generieren..." of the form-sheet category: the zone frame generator on the sheet.
    void FormSheetGenerateRequested();
    void ContactMirrorRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TCategory {
        TCategoryPanel* Panel;
        std::function<bool(const TPanelState&)> VisibleWhen;
    };
    void BuildSheetCategory();
    void BuildScaleCategory();
    void BuildFormSheetCategory();
    void AddCategory(TCategoryPanel* panel, std::function<bool(const TPanelState&)> visibleWhen);
    void BuildElementCategories();
    void AddElementCategory(TPropertyCategory* category);
    void UpdateCategories();
    TPropContext Context() const;
    // "Bibliotheks-Element", or the preset's name over "Voreinstellungen für neue Elemente".
    QString BannerText() const;
    // Rebuilds the edited list from the shown one through the type filter.
    void Rebuild();
    // Library entries asked for again when elements came or went since the filling; false when
    // they differ (the panel then shows the new ones).
    bool LibraryEntriesKept();
    void FillElements();
    void FillTypeList();
    void TypeFilterChosen();
    bool ElementField(QObject* watched) const;
    void Fill();
    void FillScale();
    void Changed();
    void FormatChosen(int index);
    void OrientationChosen(bool portrait);
    void ScaleEntered();
    void UnitChosen(int index);
    void AutoZoneGrid();

    std::vector<TCategory> m_categories;
    std::vector<TPropertyCategory*> m_elementCats;
    TPropertyEdit m_edit;
    TEditor* m_editor = nullptr;
    TDocument* m_document = nullptr;
    TUnicodeDlg* m_picker = nullptr;
    std::vector<TElement*> m_shown;
    std::function<std::vector<TElement*>()> m_libraryEntries;
    quint64 m_shownStamp = 0;
    quint16 m_filter = 0;
    bool m_preset = false;
    bool m_library = false;
    bool m_componentHasContacts = false; // the one edited component has contacts
    QString m_presetName;
    bool m_presetTyped = false;
    std::vector<std::pair<QLabel*, int>> m_labels; // captions and their messages
    QVBoxLayout* m_group = nullptr;
    TSheetProperties m_sheet;
    TPanelState m_state;
    bool m_filling = false;
};

// The free window of the properties panel; the docked frame takes the panel back when it closes.
class TPropertiesWindow : public QWidget {
    Q_OBJECT
public:
    explicit TPropertiesWindow(QWidget* parent = nullptr);
    void TakePanel(TPropertiesPanel* panel);
    void Translate();

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The properties panel in a dialog of its own (setting "AlteDialoge"): at the lower right of the
// screen's work area, as high as the visible categories; ESC closes it.
class TPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPropertiesDlg(QWidget* parent = nullptr);

    void TakePanel(TPropertiesPanel* panel);
    // Size and place for the panel's visible categories.
    void Place();
    void Translate();

private:
    TPropertiesPanel* m_panel = nullptr;
};
