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
class TZoneFrameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZoneFrameDlg(QWidget* parent = nullptr);

    void Translate();
    // Fills the font list the first time it is shown (reading the families takes time).
    void Prepare();
    // The settings as the controls show them; "ARIAL" when no font is chosen.
    TZoneFrameSettings Settings() const;

    QGroupBox* FrameGroup;
    QLabel* TopLabel;
    QLabel* BottomLabel;
    QLabel* LeftLabel;
    QLabel* RightLabel;
    QComboBox* TopCombo;
    QComboBox* BottomCombo;
    QComboBox* LeftCombo;
    QComboBox* RightCombo;
    QGroupBox* FontGroup;
    QComboBox* FontCombo;
    QSpinBox* FontSizeSpin;
    QLabel* FontSizeLabel;
    QPushButton* CreateButton;
    QPushButton* CancelButton;

    static constexpr int kMinTextHeight = 6;
    static constexpr int kMaxTextHeight = 96;

private:
    bool m_familiesLoaded = false;
};
