// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Stückliste": the parts-list report of the chosen sheets as tab-separated rich text, with
// its options, printing, RTF files, the clipboard, the export and the table for the sheet.

#include "schematic/partslist.h"
#include "schematic/partslistsettings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTextEdit;
class TElement;
class TPartsListExportDlg;
class TPartsListTableDlg;

class TPartsListWindow : public QDialog {
    Q_OBJECT
public:
    explicit TPartsListWindow(QWidget* parent = nullptr);
    ~TPartsListWindow() override;

    // The listed components and the names of the chosen sheets; the options start as the Part's
    // defaults with the extra texts ticked that a component has.
    void Prepare(std::vector<TPartsListEntry> entries, const QStringList& sheetNames,
                 const QString& filePath, int sheetHeightMm);
    void Translate();
    // The options and the placement kept from an earlier run; the extra texts and the column
    // width take effect with the next Prepare.
    void ApplySettings(const TPartsListWindowSettings& s);
    // What to keep for the next run: the options as set and the window's placement.
    TPartsListWindowSettings CurrentSettings() const;
    // Builds the report anew from the options.
    void Rebuild();
    const TPartsListReport& Report() const { return m_report; }
    // The report's rows as shown (after an RTF file was opened, that file's).
    const QStringList& Rows() const { return m_rows; }
    TPartsListOptions Options() const;
    // The table cut out of the rows shown, as the export and the sheet take it.
    TPartsListTable Table(bool keepEmptyRows) const;
    // The RTF of the report as shown.
    QByteArray Rtf() const;
    bool SaveRtf(const QString& path);
    bool OpenRtf(const QString& path);
    void CopyToClipboard();
    // Prints on a printer that is set up; the margins and the orientation of the options.
    void PrintOn(QPrinter& printer);
    // The table "Auf Blatt einfügen..." prepared; the caller pastes it after the window closed.
    std::unique_ptr<TElement> TakePrepared();

    // Seams the window fills (tests answer them): a dialog run modally, a file name (save or
    // open; empty for Cancel), the printer chosen for printing (false for Cancel).
    std::function<bool(QDialog&)> RunDialog;
    std::function<QString(bool save, const QString& filter)> ChooseFile;
    std::function<bool(QPrinter&)> ChoosePrinter;

    QTextEdit* ReportEdit;
    QCheckBox* MergeCheck;
    QCheckBox* FileDataCheck;
    QRadioButton* ByFrequencyRadio;
    QRadioButton* AlphabeticalRadio;
    QCheckBox* ExtraTextChecks[4];
    QCheckBox* VerticalLinesCheck;
    QCheckBox* HorizontalLinesCheck;
    QFontComboBox* FontCombo;
    QSpinBox* FontSizeSpin;
    QSpinBox* TopMarginSpin;
    QSpinBox* LeftMarginSpin;
    QRadioButton* PortraitRadio;
    QRadioButton* LandscapeRadio;
    QSlider* ColumnFactorSlider;
    QLabel* StatusLabel;
    QPushButton* PrintButton;
    QPushButton* SaveButton;
    QPushButton* OpenButton;
    QPushButton* CopyButton;
    QPushButton* ExportButton;
    QPushButton* InsertOnSheetButton;
    QPushButton* CloseButton;
    QPushButton* HelpButton;
    TPartsListExportDlg* ExportDlg;
    TPartsListTableDlg* GenerateDlg;

Q_SIGNALS:
    void HelpRequested();

protected:
    bool event(QEvent* e) override;

private:
    void show(const QStringList& rows);
    void trackBarMoved();
    // The track bar's position for the column width, in the rich-text control's width.
    void placeTrackBar();
    void PrintRequested();
    void SaveRequested();
    void OpenRequested();
    void ExportRequested();
    void InsertOnSheetRequested();

    std::vector<TPartsListEntry> m_entries;
    QStringList m_sheetNames;
    QString m_filePath;
    int m_sheetHeight = 210;
    TPartsListReport m_report;
    QStringList m_rows;
    double m_columnWidth = 0; // designator column while merging, pixels
    double m_minWidth = 0;
    double m_columnFactor = 1; // the column width the next Prepare starts from, per minimum
    // The extra texts the user wants (see TPartsListWindowSettings::Extra) and those the listed
    // components have.
    std::array<bool, 4> m_extraWanted{true, true, true, true};
    std::array<bool, 4> m_extraPresent{};
    std::array<bool, 4> wantedExtras() const;
    bool m_building = false;
    std::unique_ptr<TElement> m_prepared;
    QLabel* FontLabel;
    QLabel* TopMarginLabel;
    QLabel* LeftMarginLabel;
    class QGroupBox* SortGroup;
    class QGroupBox* OptionsGroup;
    class QGroupBox* MarginsGroup;
};
