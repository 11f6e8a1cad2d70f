// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The element categories of the properties panel, one class each (one source file each).

#include "editor/gui/properties/category.h"
#include "elements/registers.h"

struct TFoundText;
struct TTextFont;
class TText;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableWidget;
class TComponent;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TColorSwatch;
class TNumberField;
class TSpinEdit;

// "Position": where the edited elements are, by a reference point of their bounds.
class TPositionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TPositionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    TNumberField* PositionXField;
    TNumberField* PositionYField;
    QComboBox* PositionReferenceCombo;
    QCheckBox* PositionAsGroupCheck;
    QPushButton* PositionAlignButton;
Q_SIGNALS:
    // The align and distribute menu, opened at a screen point below the button.
    void AlignRequested(QPoint global);

private:
    TPosReference Reference() const;
    void Entered(bool horizontal, double shown);
};

// "Umriss" ("Linie" for lines and Bezier curves alone).
class TOutlineCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TOutlineCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QComboBox* PenStyleCombo;
    TSpinEdit* LineWidthSpin;
    TColorSwatch* LineColorSwatch;
    QCheckBox* TwoColorCheck;
    TColorSwatch* SecondLineColorSwatch;
    QCheckBox* InnerStripeCheck;
    TColorSwatch* InnerStripeColorSwatch;
    QCheckBox* CrossStripesCheck;
    TColorSwatch* CrossStripeColorSwatch;
    QCheckBox* NoLineCheck;
    QLabel* LineLengthLabel;
    QLabel* NodeCountLabel;
    QPushButton* ResetLineStyleButton;

protected:
    int CaptionMessage() const override;

private:
    bool m_linesOnly = false;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_nodesLabel = nullptr;
};

// "Linienenden".
class TLineEndsCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TLineEndsCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    QComboBox* StartStyleCombo;
    QComboBox* EndStyleCombo;
    QComboBox* ArrowSizeCombo;
};

// "Füllung".
class TFillCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TFillCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QComboBox* FillStyleCombo;
    TColorSwatch* FillColorSwatch;
    QCheckBox* NoFillCheck;
    TSpinEdit* HatchWidthSpin;
    TSpinEdit* HatchDistanceSpin;
};

// "Kreis": diameters, centre, arc angles and kind.
class TEllipseCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TEllipseCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    TNumberField* EllipseDiameterXField;
    TNumberField* EllipseDiameterYField;
    TNumberField* EllipseCentreXField;
    TNumberField* EllipseCentreYField;
    TNumberField* EllipseStartAngleField;
    TNumberField* EllipseEndAngleField;
    QToolButton* OpenArcButton;
    QToolButton* ChordButton;
    QToolButton* PieButton;
};

// "Rechteck": size, centre and corners.
class TRectangleCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TRectangleCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    TNumberField* RectWidthField;
    TNumberField* RectHeightField;
    TNumberField* RectCentreXField;
    TNumberField* RectCentreYField;
    TNumberField* RectCornerField;
    QToolButton* RectRoundedButton;
    QToolButton* RectChamferedButton;
};

// "Schriftart" of texts, text boxes, contacts and dimensions.
class TFontCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TFontCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QComboBox* FontCombo;
    QComboBox* AlignmentCombo;
    TSpinEdit* TextHeightSpin;
    TColorSwatch* TextColorSwatch;
    QCheckBox* BoldCheck;
    QCheckBox* ItalicCheck;
    QCheckBox* TextFillCheck;
    TColorSwatch* TextFillColorSwatch;
    QPushButton* NormalizeTextButton;

private:
    void ChangeFont(const std::function<void(TTextFont&)>& change);
    void FillFamilies();
    int m_systemFamilies = 0;
};

// "Text": the text of single-line texts.
class TTextCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TTextCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    QLineEdit* TextEdit;
    QToolButton* TextMoreButton; // "...": the extended text input on the field's text
};

// "Mengentext": the paragraphs of text boxes.
class TTextBoxCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TTextBoxCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    // Applies the typed paragraphs (the memo applies when it is left).
    void ApplyLines();
    QPlainTextEdit* TextBoxMemo;
    QCheckBox* WordWrapCheck;
    QCheckBox* VerticalCentreCheck;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_memoMixed = false;
};

// "Bauteil-Kontakt": name and text of contacts.
class TContactCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TContactCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    QLineEdit* ContactNameEdit;
    QLineEdit* ContactTextEdit;
    QToolButton* ContactTextMoreButton; // "...": the contact text in a larger editor
};

// "Bauteil": designator, value and parts-list data of components.
class TComponentCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TComponentCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLineEdit* ComponentDesignatorEdit;
    QCheckBox* ComponentDesignatorVisibleCheck;
    QCheckBox* ComponentAutoNumberCheck;
    QLineEdit* ComponentValueEdit;
    QCheckBox* ComponentValueVisibleCheck;
    QCheckBox* ComponentAskOnInsertCheck;
    QCheckBox* ComponentInPartsListCheck;
    QLineEdit* ComponentPartsListTextEdits[4];
    QPushButton* ComponentEditorButton;
    void SetComponentEditorAvailable(bool available);
Q_SIGNALS:
    void ComponentEditorRequested();
};

// "Unterschrift in der Bibliothek".
class TLibraryCaptionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TLibraryCaptionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    QLineEdit* CaptionEdit;
};

// "Bemassung": value, tolerances, arrows, number format and colours of dimensions.
class TDimensionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TDimensionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QCheckBox* DiameterSignCheck;
    QLineEdit* UpperToleranceEdit;
    QLineEdit* LowerToleranceEdit;
    QLineEdit* DimensionFixedValueEdit;
    QCheckBox* DimensionAutoCheck;
    QLabel* DimensionValueLabel;
    TSpinEdit* ArrowAngleSpin;
    TSpinEdit* ArrowLengthSpin;
    QComboBox* DecimalsCombo;
    QCheckBox* DecimalPointCheck;
    QLineEdit* DimensionPrefixEdit;
    QLineEdit* DimensionSuffixEdit;
    TColorSwatch* ExtensionLineColorSwatch;
    TColorSwatch* DimensionLineColorSwatch;
};

// "Lötpunkt".
class TJunctionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TJunctionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QCheckBox* JunctionAutoCheck;
    TSpinEdit* JunctionSizeSpin;
    QComboBox* JunctionAutoSizeCombo;
    TColorSwatch* JunctionColorSwatch;
    QPushButton* ResetJunctionButton;
};

// "Bild": the figures of pictures and the picture commands.
class TPictureCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TPictureCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLabel* PictureSizeLabel;
    QLabel* PictureColorDepthLabel;
    QLabel* PictureMemoryLabel;
    QLabel* PictureResolutionLabel;
    QPushButton* ReducePictureButton;
    QPushButton* NormalizePictureButton;
    QPushButton* RotatePictureButton;
    QPushButton* BrightenPictureButton;
    QPushButton* BitmapExplorerButton; // shown where the host has the explorer
};

// "Text-Verlinkung": who links to the text, its link target, its external link and direction.
class TTextLinksCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TTextLinksCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QListWidget* SourcesList;
    QPushButton* ReleaseButton;
    QLineEdit* TargetEdit;
    QPushButton* ChooseTargetButton;
    QPushButton* RemoveTargetButton;
    QLineEdit* ExternalLinkEdit;
    QPushButton* LinkFileButton;
    QCheckBox* ReverseTextCheck;
    // The released targets of the document, filled when "Ziel auswählen..." opens it.
    QMenu* TargetsMenu;

protected:
    QString CountOpening() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetTarget(const TTextId& id);
    void SetExternalLink(const QString& link);
    void FillTargets();
    QString TargetCaption(const TFoundText& found) const;
    bool m_released = false;
    std::vector<TText*> m_sources;
    TText* m_target = nullptr;
};

// "Bauteil-Kontakte": name and text of every contact of the one shown component.
class TComponentContactsCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TComponentContactsCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QTableWidget* ContactTable;
};

// "Parent-Child": the parent link, the parent status and the children of components.
class TParentChildCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TParentChildCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLabel* ParentStatusLabel;
    QListWidget* ChildList;
    QPushButton* LinkParentButton;
    QPushButton* RemoveParentButton;
    QPushButton* SetParentStatusButton;
    QPushButton* RemoveParentStatusButton;
    QPushButton* ContactMirrorButton;
    // The parents of the document by sheet, filled when "Verknüpfe mit PARENT..." opens it.
    QMenu* ParentMenu;

private:
    void Assign(TComponent* parent, int contact);
    void FillParents();
    std::vector<TComponent*> m_children;
};
