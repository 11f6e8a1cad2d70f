// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct TZoneFrameSettings;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Formblatt generieren": the sides, font and text height of the zone frame. It only collects
// them; the window generates the frame once it closed with "Erstellen". The choices stay as
// they were for the next time while the program runs.
class TFormblattCreateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFormblattCreateDlg(QWidget* parent = nullptr);

    void Translate();
    // Fills the font list the first time it is shown (reading the families takes time).
    void Prepare();
    // The settings as the controls show them; "ARIAL" when no font is chosen.
    TZoneFrameSettings Settings() const;

    QGroupBox* GB_Rahmen;
    QLabel* L_Oben;
    QLabel* L_Unten;
    QLabel* L_Links;
    QLabel* L_Rechts;
    QComboBox* CB_Oben;
    QComboBox* CB_Unten;
    QComboBox* CB_Links;
    QComboBox* CB_Rechts;
    QGroupBox* GB_Schriftart;
    QComboBox* CB_Font;
    QSpinBox* SE_FontSize;
    QLabel* L_FontSize;
    QPushButton* B_Erstellen;
    QPushButton* B_Cancel;

    static constexpr int kMinTextHeight = 6;
    static constexpr int kMaxTextHeight = 96;

private:
    bool m_familiesLoaded = false;
};
