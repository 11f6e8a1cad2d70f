// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/style.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TText;

// Where "Bauteilbeschriftung" applies its fonts.
enum class TLabelScope { All, Sheet, Selected, Library };

// The preview: a component's designator and value over its body, and a contact pair, drawn by
// the text renderer the sheets use.
class TLabelPreview : public QWidget {
    Q_OBJECT
public:
    explicit TLabelPreview(QWidget* parent = nullptr);
    ~TLabelPreview() override;
    void SetFonts(const TLabelFonts& fonts);
    // The preview texts, for tests: R1, 4k7, 1 and 2.
    const TText& Label(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<TText> m_labels[4];
};

// "Bauteilbeschriftung": font, height, colour, bold and italic of component designators, values
// and contacts, and the components they apply to. Created once; keeps its choices.
class TLabelFontsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLabelFontsDlg(QWidget* parent = nullptr);

    // The dialog's fonts and scope choices before showing: "Markierte Bauteile" is offered and
    // chosen when components are selected, otherwise "Aktuelles Blatt" is chosen.
    void Prepare(const TLabelFonts& fonts, bool componentsSelected, bool libraryPage);
    // The fonts as the dialog shows them (heights in 1/10 mm).
    TLabelFonts Fonts() const;
    TLabelScope Scope() const;
    void Translate();

    // Fills the font lists with the system's families; on first showing, since reading every
    // font costs time at start-up.
    void LoadFamilies();
    // The families a label may use: no vertical ("@") fonts, none whose data cannot be read.
    static QStringList UsableFamilies(const QStringList& families);

    struct TFontGroup {
        QGroupBox* Box;
        QComboBox* Font;
        QSpinBox* Height;
        QPushButton* Color;
        QCheckBox* Bold;
        QCheckBox* Italic;
        qint32 ColorValue = 0;
    };
    TFontGroup DesignatorGroup, ValueGroup, ContactGroup;
    QGroupBox* ApplyToGroup;
    QRadioButton* WholeProjectRadio;
    QRadioButton* CurrentPageRadio;
    QRadioButton* SelectedRadio;
    QRadioButton* LibraryPageRadio;
    TLabelPreview* Preview;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Answers the colour picker in tests: gets the current colour, returns the new one or -1.
    std::function<qint32(qint32)> ColorHook;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFontGroup makeGroup(const char* prefix);
    void fill(TFontGroup& g, const TTextFont& f);
    TTextFont read(const TFontGroup& g) const;
    void pickColor(TFontGroup& g);
    void updatePreview();
    bool m_filling = false;
    bool m_familiesLoaded = false;
};
