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
class TBauteil;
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
    TNumberField* E_PosX;
    TNumberField* E_PosY;
    QComboBox* CB_Pos_Referenz;
    QCheckBox* CB_Pos_AlsGruppe;
    QPushButton* B_Pos_Ausrichten;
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
    QComboBox* CB_PenStyle;
    TSpinEdit* SE_Breite;
    TColorSwatch* P_Farbe;
    QCheckBox* CB_Zweifarbig;
    TColorSwatch* P_Farbe2;
    QCheckBox* CB_LineInner;
    TColorSwatch* P_LineInnerColor;
    QCheckBox* CB_LineQuer;
    TColorSwatch* P_LineQuerColor;
    QCheckBox* CB_NoLine;
    QLabel* L_Linienlaenge;
    QLabel* L_KnotenAnz;
    QPushButton* B_SetLineDefault;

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
    QComboBox* CB_StartStyle;
    QComboBox* CB_EndStyle;
    QComboBox* CB_PfeilGroesse;
};

// "Füllung".
class TFillCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TFillCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QComboBox* CB_FillStyle;
    TColorSwatch* P_FillColor;
    QCheckBox* CB_NoFill;
    TSpinEdit* SE_FillWidth;
    TSpinEdit* SE_FillDistance;
};

// "Kreis": diameters, centre, arc angles and kind.
class TEllipseCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TEllipseCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    TNumberField* E_KreisDMX;
    TNumberField* E_KreisDMY;
    TNumberField* E_KreisX;
    TNumberField* E_KreisY;
    TNumberField* E_KreisW1;
    TNumberField* E_KreisW2;
    QToolButton* SB_KreisOffen;
    QToolButton* SB_KreisLine;
    QToolButton* SB_KreisPie;
};

// "Rechteck": size, centre and corners.
class TRectangleCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TRectangleCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    TNumberField* E_RectWidth;
    TNumberField* E_RectHeight;
    TNumberField* E_RectX;
    TNumberField* E_RectY;
    TNumberField* E_RectRundung;
    QToolButton* SB_RectRund;
    QToolButton* SB_RectFase;
};

// "Schriftart" of texts, text boxes, contacts and dimensions.
class TFontCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TFontCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QComboBox* CB_Font;
    QComboBox* CB_Ausrichtung;
    TSpinEdit* SE_mmHoehe;
    TColorSwatch* P_TextColor;
    QCheckBox* CB_Bold;
    QCheckBox* CB_Italic;
    QCheckBox* CB_TextFill;
    TColorSwatch* P_TextFillColor;
    QPushButton* B_TextNormalize;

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
    QLineEdit* E_Text;
    QToolButton* SB_TextEx; // "...": the extended text input on the field's text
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
    QPlainTextEdit* Memo_TextRect;
    QCheckBox* CB_Zeilenumbruch;
    QCheckBox* CB_VertikalZentriert;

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
    QLineEdit* E_KontaktName;
    QLineEdit* E_KontaktText;
    QToolButton* SB_KontaktTextEx; // "...": the contact text in a larger editor
};

// "Bauteil": designator, value and parts-list data of components.
class TComponentCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TComponentCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLineEdit* E_BtBez;
    QCheckBox* CB_BtBezSichtbar;
    QCheckBox* CB_BtAutoNum;
    QLineEdit* E_BtWert;
    QCheckBox* CB_BtWertSichtbar;
    QCheckBox* CB_BtNachfragen;
    QCheckBox* CB_BtSlist;
    QLineEdit* E_BtSLText[4];
    QPushButton* B_BtEditor;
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
    QLineEdit* E_BiboName;
};

// "Bemassung": value, tolerances, arrows, number format and colours of dimensions.
class TDimensionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TDimensionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QCheckBox* CB_ZeigeDurchmesser;
    QLineEdit* E_TolOben;
    QLineEdit* E_TolUnten;
    QLineEdit* E_BemFixed;
    QCheckBox* CB_BemAuto;
    QLabel* L_BemWert;
    TSpinEdit* SE_Pfeilwinkel;
    TSpinEdit* SE_PfeilLaenge;
    QComboBox* CB_Nachkomma;
    QCheckBox* CB_PunktStattKomma;
    QLineEdit* E_Prefix;
    QLineEdit* E_Suffix;
    TColorSwatch* P_FarbeHilfslinie;
    TColorSwatch* P_FarbeMasslinie;
};

// "Lötpunkt".
class TJunctionCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TJunctionCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QCheckBox* CB_LP_Automatik;
    TSpinEdit* SE_LP_Size;
    QComboBox* CB_LP_AutoSize;
    TColorSwatch* P_LP_Color;
    QPushButton* B_LP_Default;
};

// "Bild": the figures of pictures and the picture commands.
class TPictureCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TPictureCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLabel* L_BildGroesse;
    QLabel* L_BildFarbtiefe;
    QLabel* L_BildSpeicher;
    QLabel* L_BildAufloesung;
    QPushButton* B_BildReduzieren;
    QPushButton* B_BildNormalisieren;
    QPushButton* B_BildRotieren;
    QPushButton* B_BildAufhellen;
    QPushButton* B_BitmapExplorer; // shown where the host has the explorer
};

// "Text-Verlinkung": who links to the text, its link target, its external link and direction.
class TTextLinksCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TTextLinksCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QListWidget* LB_LinkQuellen;
    QPushButton* B_LinkFreigeben;
    QLineEdit* E_LinkZiel;
    QPushButton* B_ZielAuswaehlen;
    QPushButton* B_ZielEntfernen;
    QLineEdit* E_ExternerLink;
    QPushButton* B_LinkDatei;
    QCheckBox* CB_TextRichtungUmkehren;
    // The released targets of the document, filled when "Ziel auswählen..." opens it.
    QMenu* Popup_LinkZiele;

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
    QTableWidget* VE_Kontakte;
};

// "Parent-Child": the parent link, the parent status and the children of components.
class TParentChildCategory : public TPropertyCategory {
    Q_OBJECT
public:
    explicit TParentChildCategory(TPropertyHost& host);
    void Fill(const std::vector<TElement*>& edited) override;
    void Translate() override;
    QLabel* L_ParentStatus;
    QListWidget* LB_Children;
    QPushButton* B_ParentVerknuepfen;
    QPushButton* B_ParentEntfernen;
    QPushButton* B_ParentStatusSetzen;
    QPushButton* B_ParentStatusEntfernen;
    QPushButton* B_Kontaktspiegel;
    // The parents of the document by sheet, filled when "Verknüpfe mit PARENT..." opens it.
    QMenu* Popup_Parents;

private:
    void Assign(TBauteil* parent, int contact);
    void FillParents();
    std::vector<TBauteil*> m_children;
};
