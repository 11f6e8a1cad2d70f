// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

// The options dialog ("Grundeinstellungen"). It keeps its own controls consistent; the main
// window fills the controls before showing it and takes the values over afterwards.
class TOptionsDlg : public QDialog {
    Q_OBJECT
public:
    enum TPage {
        pgGeneral,
        pgDisplay,
        pgFolders,
        pgLibrary,
        pgGrid,
        pgAutosave,
        pgNewSheet,
        pgHotkeys,
        pgCount
    };
    // Pixels per inch of the scaling choices after "Automatisch".
    static constexpr int ScalingPPI[] = {96, 120, 144, 168, 192};
    static const QString NoHotkey; // "---"

    explicit TOptionsDlg(QWidget* parent = nullptr);
    ~TOptionsDlg() override;

    // Sets every text from the message table.
    void Translate();
    void ShowPage(int page);
    int CurrentPage() const;

    // What the dialog needs to know about the running program; set before showing.
    QString DataFolder;
    int ScreenPPI = 96;
    bool RunningAntialiased = true;
    bool AntialiasedSupported = true;
    bool CurrentBitmapScaling = true;
    int Language = 0;

    // Page 1: scaling. -1 stands for "Automatisch".
    void SetScaling(bool automatic, int ppi);
    bool ScalingAutomatic() const;
    int ScalingChoicePPI() const; // 0 for "Automatisch"
    // Whether the scaling choice differs from the one the dialog was filled with.
    bool ScalingChanged() const;
    // Page 1: renderer.
    void SetAntialiased(bool on);
    bool Antialiased() const;
    // Page 4: line or dot grid.
    void SetDotGrid(bool dots);
    bool DotGrid() const;
    // Page 6: new-sheet defaults.
    void SetSheetSize(int width, int height);
    int SheetWidth() const;
    int SheetHeight() const;
    bool Landscape() const;
    // The grid button of page 6, in world units; shown in mm.
    void SetGrid(int gridSize);
    int Grid() const { return m_grid; }
    // Page 7: one row per tool: its hint and hotkey (empty for none).
    void SetHotkeys(const QList<QPair<QString, QString>>& rows);
    // The keys of the rows; empty for "---".
    QStringList Hotkeys() const;
    // Gives the selected row a key ("---" or empty for none) unless another row has it.
    bool AssignHotkey(const QString& key);

    // A length in mm with the fewest decimals (at most two) that show it, and " mm"; the German
    // and French interface write a decimal comma.
    static QString FormatMM(double mm, int language);
    // The caption of the grid button for a grid in world units.
    static QString GridCaption(int gridSize, int language) {
        return FormatMM(gridSize / 10.0, language);
    }

    // The menu the grid button opens (the main window's grid menu).
    QMenu* GridMenu = nullptr;

    // Page 0
    QCheckBox* SheetPageNumberCheck;
    QCheckBox* ComponentPageNumberCheck;
    QLabel* PageNumberPrefixLabel;
    QLineEdit* PageNumberPrefixEdit;
    QCheckBox* CompressBitmapsCheck;
    QCheckBox* FileInfoCheck;
    QCheckBox* OldDialogsCheck;
    QCheckBox* MoveLabelsWithAltCheck;
    // Page 1
    QLabel* ScalingLabel;
    QComboBox* ScalingCombo;
    QCheckBox* BitmapScalingCheck;
    QCheckBox* WhiteBackgroundCheck;
    QRadioButton* SmoothRadio;
    QRadioButton* PixelExactRadio;
    QCheckBox* TextAntiAliasingCheck;
    QCheckBox* SnappedPointsCheck;
    // Page 2
    QLabel* WorkingFoldersLabel;
    QLabel* DocumentFolderLabel;
    QLineEdit* DocumentFolderEdit;
    QToolButton* DocumentFolderButton;
    QLabel* ExportFolderLabel;
    QLineEdit* ExportFolderEdit;
    QToolButton* ExportFolderButton;
    QLabel* FormSheetFolderLabel;
    QLineEdit* FormSheetFolderEdit;
    QToolButton* FormSheetFolderButton;
    QLabel* TemplateFolderLabel;
    QLineEdit* TemplateFolderEdit;
    QToolButton* TemplateFolderButton;
    QLabel* FoldersNoteLabel;
    QPushButton* DefaultFoldersButton;
    // Page 3
    QLabel* LibraryFolderLabel;
    QLineEdit* LibraryFolderEdit;
    QPushButton* ChangeLibraryFolderButton;
    QPushButton* ResetLibraryFolderButton;
    QPushButton* ShowLibraryFolderButton;
    QLabel* LibraryNoteLabel1;
    QLabel* LibraryNoteLabel2;
    QLabel* LibraryNoteLabel3;
    // Page 4
    QLabel* GridContrastLabel;
    QComboBox* GridContrastCombo;
    QLabel* GridMarksLabel;
    QComboBox* GridMarksCombo;
    QRadioButton* LineGridRadio;
    QRadioButton* DotGridRadio;
    QCheckBox* GridOverFormSheetCheck;
    // Page 5
    QCheckBox* AutosaveCheck;
    QLabel* IntervalLabel;
    QSpinBox* IntervalSpin;
    QLabel* AutosaveNoteLabel;
    QCheckBox* BackupOnOpenCheck;
    QLabel* BackupNoteLabel;
    // Page 6
    QLabel* NewSheetLabel;
    QLabel* WidthLabel;
    QSpinBox* WidthSpin;
    QLabel* HeightLabel;
    QSpinBox* HeightSpin;
    QRadioButton* LandscapeRadio;
    QRadioButton* PortraitRadio;
    QComboBox* FormatCombo;
    QLabel* GridLabel;
    QPushButton* GridButton;
    QLabel* FormSheetLabel;
    QLineEdit* FormSheetEdit;
    QToolButton* FormSheetButton;
    // Page 7
    QTreeWidget* HotkeyTree;
    QPushButton* HotkeyButton;
    QMenu* HotkeyMenu;
    // Frame
    QTreeWidget* PageTree;
    QStackedWidget* PageStack;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

    // The form-sheet folder the file picker of page 6 starts in.
    QString FormSheetFolder;
    QString FormSheetFilter;

Q_SIGNALS:
    // The help topic of the page shown.
    void HelpRequested(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void UpdateEnabled();
    void ScalingChosen(int index);
    void RendererChosen();
    void FormatChosen(int index);
    void OrientationChosen(bool landscape);
    void SizeEdited();
    void HotkeySelectionChanged();
    void FillHotkeyMenu();
    void PickFolder(QLineEdit* edit);
    void SetDefaultFolders();

    int m_grid = 10;
    bool m_updating = false; // set while the dialog itself changes controls
    int m_filledScalingIndex = 0;
    QButtonGroup* m_renderer;
    QButtonGroup* m_orientation;
    QButtonGroup* m_gridType;
};
