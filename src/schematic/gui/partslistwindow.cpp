// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/partslistwindow.h"

#include "elements/element.h"
#include "output/rtf.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/savefile.h"
#include "schematic/gui/partslistexportdlg.h"
#include "schematic/gui/partslisttabledlg.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sets the object name and hands the same widget back, so a widget can be created, named and
// stored in one expression and later found again by its object name.
template <typename T> T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Tab stops are kept in points; the text layout counts in pixels at 96 per inch.
QList<QTextOption::Tab> Tabs(const std::vector<int>& points) {
    QList<QTextOption::Tab> out;
    // Each stop in points becomes pixels at 96 per inch: a stop at 72 pt lands at 96 px, one at 36
    // pt at 48 px. Every stop is a left tab.
    for (int p : points)
        out << QTextOption::Tab(p * 96.0 / 72.0, QTextOption::LeftTab);
    return out;
}

// OpenRtf refuses a file larger than 64 MiB (67,108,864 bytes) and shows the same error as when
// the file cannot be opened at all.
constexpr qint64 kMaxRtfBytes = 64 * 1024 * 1024;

} // namespace

// Builds the widgets and layouts, sends every option change through Rebuild (guarded by
// m_building), installs the default seams and then sets the texts. No report exists yet, so
// Translate does not rebuild here.
TPartsListWindow::TPartsListWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PartsListWindow"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    ReportEdit = Named(new QTextEdit(this), "ReportEdit");
    ReportEdit->setReadOnly(true);
    ReportEdit->setLineWrapMode(QTextEdit::NoWrap);
    ReportEdit->setMinimumSize(480, 360);

    OptionsGroup = new QGroupBox(this);
    MergeCheck = Named(new QCheckBox(OptionsGroup), "MergeCheck");
    FileDataCheck = Named(new QCheckBox(OptionsGroup), "FileDataCheck");
    SortGroup = new QGroupBox(OptionsGroup);
    ByFrequencyRadio = Named(new QRadioButton(SortGroup), "ByFrequencyRadio");
    AlphabeticalRadio = Named(new QRadioButton(SortGroup), "AlphabeticalRadio");
    AlphabeticalRadio->setChecked(true);
    for (int k = 0; k < 4; ++k) {
        ExtraTextChecks[k] = new QCheckBox(OptionsGroup);
        ExtraTextChecks[k]->setObjectName(QStringLiteral("ExtraTextCheck%1").arg(k + 1));
    }
    VerticalLinesCheck = Named(new QCheckBox(OptionsGroup), "VerticalLinesCheck");
    VerticalLinesCheck->setChecked(true);
    HorizontalLinesCheck = Named(new QCheckBox(OptionsGroup), "HorizontalLinesCheck");
    HorizontalLinesCheck->setChecked(true);
    FontLabel = new QLabel(OptionsGroup);
    FontCombo = Named(new QFontComboBox(OptionsGroup), "FontCombo");
    // Editable, so setCurrentText puts a font name into the edit field as given, such as one
    // restored by ApplySettings, instead of only choosing among the listed entries.
    FontCombo->setEditable(true);
    FontCombo->setCurrentText(QStringLiteral("ARIAL"));
    FontSizeSpin = Named(new QSpinBox(OptionsGroup), "FontSizeSpin");
    FontSizeSpin->setRange(6, 48);
    FontSizeSpin->setValue(8);
    ColumnFactorSlider = Named(new QSlider(Qt::Horizontal, OptionsGroup), "ColumnFactorSlider");
    // The slider holds the designator column width in ten-thousandths of the report view's width.
    // placeTrackBar and trackBarMoved convert between the two, and 1 rather than 0 is the smallest
    // share.
    ColumnFactorSlider->setRange(1, 10000);
    MarginsGroup = new QGroupBox(this);
    TopMarginLabel = new QLabel(MarginsGroup);
    LeftMarginLabel = new QLabel(MarginsGroup);
    TopMarginSpin = Named(new QSpinBox(MarginsGroup), "TopMarginSpin");
    TopMarginSpin->setRange(0, 99);
    TopMarginSpin->setValue(10);
    LeftMarginSpin = Named(new QSpinBox(MarginsGroup), "LeftMarginSpin");
    LeftMarginSpin->setRange(0, 99);
    LeftMarginSpin->setValue(20);
    PortraitRadio = Named(new QRadioButton(MarginsGroup), "PortraitRadio");
    PortraitRadio->setChecked(true);
    LandscapeRadio = Named(new QRadioButton(MarginsGroup), "LandscapeRadio");
    StatusLabel = Named(new QLabel(this), "StatusLabel");
    PrintButton = Named(new QPushButton(this), "PrintButton");
    SaveButton = Named(new QPushButton(this), "SaveButton");
    OpenButton = Named(new QPushButton(this), "OpenButton");
    CopyButton = Named(new QPushButton(this), "CopyButton");
    ExportButton = Named(new QPushButton(this), "ExportButton");
    InsertOnSheetButton = Named(new QPushButton(this), "InsertOnSheetButton");
    CloseButton = Named(new QPushButton(this), "CloseButton");
    HelpButton = Named(new QPushButton(this), "HelpButton");
    // Both child dialogs are made once and prepared again each time they are used.
    ExportDlg = new TPartsListExportDlg(this);
    GenerateDlg = new TPartsListTableDlg(this);

    auto* groups = new QVBoxLayout(SortGroup);
    groups->addWidget(ByFrequencyRadio);
    groups->addWidget(AlphabeticalRadio);
    auto* font = new QHBoxLayout;
    font->addWidget(FontCombo, 1);
    font->addWidget(FontSizeSpin);
    auto* options = new QVBoxLayout(OptionsGroup);
    options->addWidget(MergeCheck);
    options->addWidget(ColumnFactorSlider);
    options->addWidget(FileDataCheck);
    options->addWidget(SortGroup);
    for (QCheckBox* c : ExtraTextChecks)
        options->addWidget(c);
    options->addWidget(VerticalLinesCheck);
    options->addWidget(HorizontalLinesCheck);
    options->addWidget(FontLabel);
    options->addLayout(font);
    auto* margins = new QGridLayout(MarginsGroup);
    margins->addWidget(TopMarginLabel, 0, 0);
    margins->addWidget(TopMarginSpin, 0, 1);
    margins->addWidget(LeftMarginLabel, 1, 0);
    margins->addWidget(LeftMarginSpin, 1, 1);
    margins->addWidget(PortraitRadio, 2, 0);
    margins->addWidget(LandscapeRadio, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(OptionsGroup);
    side->addWidget(MarginsGroup);
    side->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {PrintButton, SaveButton, OpenButton, CopyButton, ExportButton, InsertOnSheetButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(HelpButton);
    buttons->addWidget(CloseButton);
    auto* middle = new QHBoxLayout;
    middle->addLayout(side);
    middle->addWidget(ReportEdit, 1);
    middle->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(middle, 1);
    all->addWidget(StatusLabel);
    resize(1100, 640);

    // While m_building is set, widget changes made by code (ApplySettings, Prepare, placeTrackBar)
    // do not rebuild the report once for each setter.
    auto rebuild = [this] {
        if (!m_building) Rebuild();
    };
    for (QCheckBox* c :
         {MergeCheck, FileDataCheck, VerticalLinesCheck, HorizontalLinesCheck, ExtraTextChecks[0], ExtraTextChecks[1], ExtraTextChecks[2], ExtraTextChecks[3]})
        connect(c, &QCheckBox::toggled, this, rebuild);
    // Only one radio is connected. The two are exclusive siblings, so picking either one toggles
    // ByFrequencyRadio as well.
    connect(ByFrequencyRadio, &QRadioButton::toggled, this, rebuild);
    connect(FontSizeSpin, &QSpinBox::valueChanged, this, rebuild);
    connect(FontCombo, &QFontComboBox::currentTextChanged, this, rebuild);
    // Slider moves go through trackBarMoved. placeTrackBar sets m_building around its own
    // setValue, so its changes do not come back here.
    connect(ColumnFactorSlider, &QSlider::valueChanged, this, [this] {
        if (!m_building) trackBarMoved();
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintRequested(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveRequested(); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenRequested(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportRequested(); });
    connect(InsertOnSheetButton, &QPushButton::clicked, this, [this] { InsertOnSheetRequested(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(); });

    // The default seams run the dialog modally and use the standard file and print dialogs; code
    // that sets these members differently answers them without any UI.
    RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    ChooseFile = [this](bool save, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    ChoosePrinter = [this](QPrinter& printer) {
        // With no printer installed, the print dialog would have nothing to offer. The user picks
        // a PDF file instead, and an empty name (Cancel) aborts the printing.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            // No printer is set up: printing goes into a PDF file.
            const QString path = ChooseFile(true, QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty()) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        }
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    Translate();
}

TPartsListWindow::~TPartsListWindow() = default;

bool TPartsListWindow::event(QEvent* e) {
    if (e->type() == QEvent::EnterWhatsThisMode) {
        Q_EMIT HelpRequested();
        return true;
    }
    // The base class handles the event first, so on Show the viewport already has its width when
    // placeTrackBar converts the column width into a slider position.
    const bool handled = QDialog::event(e);
    // The report was built before the window had its size: the track bar now knows its width.
    if (e->type() == QEvent::Show) placeTrackBar();
    return handled;
}

void TPartsListWindow::Translate() {
    setWindowTitle(GetMessage(7200));
    OptionsGroup->setTitle(GetMessage(7201));
    MergeCheck->setText(GetMessage(7202));
    FileDataCheck->setText(GetMessage(7203));
    SortGroup->setTitle(GetMessage(7204));
    ByFrequencyRadio->setText(GetMessage(7205));
    AlphabeticalRadio->setText(GetMessage(7206));
    for (int k = 0; k < 4; ++k)
        ExtraTextChecks[k]->setText(GetMessage(7226) + QLatin1Char(' ') + QString::number(k + 1));
    VerticalLinesCheck->setText(GetMessage(7227));
    HorizontalLinesCheck->setText(GetMessage(7228));
    FontLabel->setText(GetMessage(7224));
    MarginsGroup->setTitle(GetMessage(7207));
    TopMarginLabel->setText(GetMessage(7208));
    LeftMarginLabel->setText(GetMessage(7209));
    PortraitRadio->setText(GetMessage(7229));
    LandscapeRadio->setText(GetMessage(7230));
    PrintButton->setText(GetMessage(7210));
    SaveButton->setText(GetMessage(7211));
    OpenButton->setText(GetMessage(7212));
    CopyButton->setText(GetMessage(7213));
    ExportButton->setText(GetMessage(7214));
    InsertOnSheetButton->setText(GetMessage(7215));
    CloseButton->setText(GetMessage(7225));
    // The help caption drops the '&' mnemonic marker and any "..." of message 1800.
    HelpButton->setText(GetMessage(1800).remove(u'&').remove(QStringLiteral("...")));
    ExportDlg->Translate();
    GenerateDlg->Translate();
    // The report is rebuilt only when there is something to show; on the first call from the
    // constructor both are empty.
    if (!m_rows.isEmpty() || !m_entries.empty()) Rebuild();
}

// A box that is ticked counts as wanted. A box that is unticked only because no listed component
// has that text keeps the earlier wish: with present false and wanted true, the result stays true.
// With present true and the box unticked, it becomes false.
std::array<bool, 4> TPartsListWindow::wantedExtras() const {
    // A box left unticked because no component had the text says nothing about the wish.
    std::array<bool, 4> wanted{};
    for (size_t k = 0; k < 4; ++k)
        wanted[k] = ExtraTextChecks[k]->isChecked() || (!m_extraPresent[k] && m_extraWanted[k]);
    return wanted;
}

// m_building keeps every setter from rebuilding, and no rebuild follows. The extra texts and the
// column factor are only stored, and Prepare applies them. The window's placement is restored only
// when the settings carry one.
void TPartsListWindow::ApplySettings(const TPartsListWindowSettings& s) {
    m_building = true;
    MergeCheck->setChecked(s.Merge);
    FileDataCheck->setChecked(s.FileData);
    (s.ByFrequency ? ByFrequencyRadio : AlphabeticalRadio)->setChecked(true);
    m_extraWanted = s.Extra;
    VerticalLinesCheck->setChecked(s.VerticalLines);
    HorizontalLinesCheck->setChecked(s.HorizontalLines);
    FontCombo->setCurrentText(s.Font);
    FontSizeSpin->setValue(s.FontSize);
    TopMarginSpin->setValue(s.TopMargin);
    LeftMarginSpin->setValue(s.LeftMargin);
    (s.Landscape ? LandscapeRadio : PortraitRadio)->setChecked(true);
    m_columnFactor = s.ColumnFactor;
    m_building = false;
    if (s.HasPlacement) {
        setGeometry(s.X, s.Y, s.W, s.H);
        setWindowState(s.Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    }
}

TPartsListWindowSettings TPartsListWindow::CurrentSettings() const {
    TPartsListWindowSettings s;
    s.Merge = MergeCheck->isChecked();
    s.FileData = FileDataCheck->isChecked();
    s.ByFrequency = ByFrequencyRadio->isChecked();
    s.Extra = wantedExtras();
    s.VerticalLines = VerticalLinesCheck->isChecked();
    s.HorizontalLines = HorizontalLinesCheck->isChecked();
    s.Font = FontCombo->currentText();
    s.FontSize = FontSizeSpin->value();
    s.TopMargin = TopMarginSpin->value();
    s.LeftMargin = LeftMarginSpin->value();
    s.Landscape = LandscapeRadio->isChecked();
    // The current width per minimum, never below 1: a 150 px column over a 100 px widest
    // designator gives 1.5. Before any report has been built (m_minWidth is 0), the stored factor
    // is passed on unchanged.
    s.ColumnFactor = m_minWidth > 0 ? std::max(m_columnWidth / m_minWidth, 1.0) : m_columnFactor;
    // When maximized, the normal geometry is stored, so that a later restore comes back to the
    // window's size before it was maximized.
    const QRect r = isMaximized() ? normalGeometry() : geometry();
    s.HasPlacement = true;
    s.X = r.x();
    s.Y = r.y();
    s.W = r.width();
    s.H = r.height();
    s.Maximized = isMaximized();
    return s;
}

void TPartsListWindow::Prepare(std::vector<TPartsListEntry> entries, const QStringList& sheetNames,
                         const QString& filePath, int sheetHeightMm) {
    // What the last list's boxes said is kept for this one.
    m_extraWanted = wantedExtras();
    // The share the column has in the current report is kept as the factor before the widths are
    // reset.
    if (m_minWidth > 0) m_columnFactor = std::max(m_columnWidth / m_minWidth, 1.0);
    m_entries = std::move(entries);
    m_sheetNames = sheetNames;
    m_filePath = filePath;
    m_sheetHeight = sheetHeightMm;
    m_prepared.reset();
    // With m_minWidth at zero, the next Rebuild starts the column at the widest designator times
    // m_columnFactor.
    m_minWidth = 0;
    m_columnWidth = 0;
    // The boxes are set without a rebuild for each one. A box is ticked only when some component
    // has that text and the user wants it.
    m_building = true;
    m_extraPresent = DefaultExtraColumns(m_entries);
    for (size_t k = 0; k < 4; ++k)
        ExtraTextChecks[k]->setChecked(m_extraPresent[k] && m_extraWanted[k]);
    m_building = false;
    Rebuild();
}

TPartsListOptions TPartsListWindow::Options() const {
    TPartsListOptions o;
    o.Merge = MergeCheck->isChecked();
    o.FileData = FileDataCheck->isChecked();
    o.ByFrequency = ByFrequencyRadio->isChecked();
    for (size_t k = 0; k < 4; ++k)
        o.Extra[k] = ExtraTextChecks[k]->isChecked();
    o.VerticalLines = VerticalLinesCheck->isChecked();
    o.HorizontalLines = HorizontalLinesCheck->isChecked();
    o.FontSize = FontSizeSpin->value();
    o.DesignatorWidth = m_columnWidth;
    return o;
}

void TPartsListWindow::Rebuild() {
    // DesignatorWidth from Options is still the old width. It is replaced once the width below has
    // been recomputed for the current font.
    TPartsListOptions o = Options();
    const TTextWidth width = FontTextWidth(FontCombo->currentText(), o.FontSize);
    double minimum = 0;
    // The minimum is the pixel width of the widest designator in the chosen font and size. It is 0
    // when there are no entries.
    for (const TPartsListEntry& e : m_entries)
        minimum = std::max(minimum, width(e.Designator));
    // The first time the column is as wide as the widest designator; later it keeps its share.
    if (m_minWidth <= 0)
        m_columnWidth = minimum * m_columnFactor;
    else if (minimum != m_minWidth)
        m_columnWidth *= minimum / m_minWidth;
    // For example, the first build has minimum 40 and factor 1.5, giving 60. After a larger font
    // raises the minimum to 50, the column grows in proportion to 60 × 50 / 40 = 75. It is never
    // narrower than the minimum.
    m_columnWidth = std::max(m_columnWidth, minimum);
    m_minWidth = minimum;
    o.DesignatorWidth = m_columnWidth;
    // The slider is shown only while merging, the only case its width is used for.
    ColumnFactorSlider->setVisible(o.Merge);
    placeTrackBar();

    TPartsListFileInfo info;
    info.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    info.Time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    info.FilePath = m_filePath;
    info.Sheets = m_sheetNames;
    // The file data block (date, time, path and sheets) is passed only when its box is ticked.
    m_report = BuildPartsListReport(m_entries, o, o.FileData ? &info : nullptr, width);
    show(m_report.Rows);
    // The status line shows the message text followed by the report's component count.
    StatusLabel->setText(QLatin1Char(' ') + GetMessage(7216) + QLatin1Char(' ') +
                      QString::number(m_report.ComponentCount));
}

void TPartsListWindow::placeTrackBar() {
    const bool was = m_building;
    m_building = true;
    // An unlaid-out viewport can report width 0, and 1 avoids dividing by it.
    const double control = std::max(1, ReportEdit->viewport()->width());
    // For example, a 120 px column in a 600 px viewport gives 120 / 600 × 10000 = 2000. The value
    // is clamped to the slider's range 1..10000.
    ColumnFactorSlider->setValue(std::clamp(int(std::lround(m_columnWidth / control * 10000)), 1, 10000));
    // The earlier flag is restored rather than cleared, so a caller that had already set
    // m_building keeps it.
    m_building = was;
}

void TPartsListWindow::trackBarMoved() {
    const double control = std::max(1, ReportEdit->viewport()->width());
    // This is the reverse of placeTrackBar: 2000 / 10000 × 600 = 120 px. It is never below the
    // widest designator.
    m_columnWidth = std::max(m_minWidth, ColumnFactorSlider->value() / 10000.0 * control);
    Rebuild();
}

void TPartsListWindow::show(const QStringList& rows) {
    // The rows shown are kept, so Table, Rtf and the clipboard use exactly what is on screen,
    // including rows read from an RTF file.
    m_rows = rows;
    QTextDocument* doc = ReportEdit->document();
    doc->clear();
    QFont font(FontCombo->currentText());
    font.setPointSize(FontSizeSpin->value());
    doc->setDefaultFont(font);
    const QList<QTextOption::Tab> dataTabs =
        Tabs(std::vector<int>(m_report.TabStops.begin(), m_report.TabStops.end()));
    const QList<QTextOption::Tab> fileTabs = Tabs({m_report.FileDataTabStop});
    QTextCursor cursor(doc);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTextBlockFormat block;
        // The first FileDataRows rows are the file data block with its single tab stop. The rest
        // use the report's column stops.
        block.setTabPositions(i < m_report.FileDataRows ? fileTabs : dataTabs);
        // An empty document already has one block, so the first row takes that block's format
        // instead of inserting a new one.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        cursor.insertText(rows[i]);
    }
    ReportEdit->moveCursor(QTextCursor::Start);
}

TPartsListTable TPartsListWindow::Table(bool keepEmptyRows) const {
    return ReportTable(m_rows, FileDataCheck->isChecked(), HorizontalLinesCheck->isChecked(),
                       VerticalLinesCheck->isChecked(), keepEmptyRows);
}

QByteArray TPartsListWindow::Rtf() const {
    // The count is clamped to the rows shown, which may be fewer after an RTF file was opened.
    // With 3 file data rows out of 20, the first block has 3 rows and the second 17.
    const int head = std::min<int>(m_report.FileDataRows, int(m_rows.size()));
    std::vector<TRtfBlock> blocks;
    if (head > 0) blocks.push_back({m_rows.mid(0, head), {m_report.FileDataTabStop}});
    blocks.push_back(
        {m_rows.mid(head), std::vector<int>(m_report.TabStops.begin(), m_report.TabStops.end())});
    return WriteRtf(blocks, FontCombo->currentText(), FontSizeSpin->value());
}

bool TPartsListWindow::SaveRtf(const QString& path) {
    if (WriteFileSafely(path, Rtf())) return true;
    // The message is followed by two carriage returns and the path in quotes.
    Prompts().Error(GetMessage(5004) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
    return false;
}

bool TPartsListWindow::OpenRtf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxRtfBytes) {
        Prompts().Error(GetMessage(5002) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
        return false;
    }
    // The options are applied again only by the next change of one.
    show(ReadRtf(f.readAll()));
    return true;
}

void TPartsListWindow::CopyToClipboard() {
    // The clipboard takes ownership of the mime data. It carries the RTF and, for plain-text
    // targets, the rows joined by newlines.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), Rtf());
    data->setText(m_rows.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
}

void TPartsListWindow::PrintOn(QPrinter& printer) {
    printer.setDocName(GetMessage(7200));
    // With a full page, coordinates count from the paper's edge, so the margins below are measured
    // from there.
    printer.setFullPage(true);
    printer.setPageOrientation(LandscapeRadio->isChecked() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    const double dpi = printer.resolution();
    // Millimetres become device pixels: 20 mm at 1200 dpi gives 20 / 25.4 × 1200 ≈ 944.9, rounded
    // to 945.
    const double left = std::nearbyint(LeftMarginSpin->value() / 25.4 * dpi);
    const double top = std::nearbyint(TopMarginSpin->value() / 25.4 * dpi);
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QSizeF body(std::max(1.0, paper.width() - left), std::max(1.0, paper.height() - top));
    // A clone is laid out for the printer, so the on-screen document keeps its layout. Giving the
    // printer as paint device makes the fonts measured at the printer's resolution.
    std::unique_ptr<QTextDocument> doc(ReportEdit->document()->clone());
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setDocumentMargin(0);
    doc->setPageSize(body);
    QPainter painter;
    if (!painter.begin(&printer)) {
        Prompts().Error(GetMessage(7874));
        return;
    }
    const int pages = doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) printer.newPage();
        painter.save();
        // Page i shows the slice of the document from i × body height. The shift moves that slice
        // up to the top margin.
        painter.translate(left, top - i * body.height());
        doc->drawContents(&painter, QRectF(0, i * body.height(), body.width(), body.height()));
        painter.restore();
    }
    painter.end();
}

void TPartsListWindow::PrintRequested() {
    QPrinter printer(QPrinter::HighResolution);
    // The orientation is set before the printer is chosen, so the dialog opens with it.
    printer.setPageOrientation(LandscapeRadio->isChecked() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    // Nothing is printed when the seam is empty or the choice is cancelled.
    if (!ChoosePrinter || !ChoosePrinter(printer)) return;
    PrintOn(printer);
}

void TPartsListWindow::SaveRequested() {
    QString path = ChooseFile ? ChooseFile(true, QStringLiteral("(*.rtf)")) : QString();
    if (path.isEmpty()) return;
    // A name that doesn't end in ".rtf" (in any case) gets ".RTF" appended: "list" becomes
    // "list.RTF".
    if (!path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) path += QStringLiteral(".RTF");
    SaveRtf(path);
}

void TPartsListWindow::OpenRequested() {
    const QString path =
        ChooseFile ? ChooseFile(false, QStringLiteral("(*.rtf *.RTF)")) : QString();
    if (!path.isEmpty()) OpenRtf(path);
}

void TPartsListWindow::ExportRequested() {
    ExportDlg->Translate();
    // The export keeps the empty rows of the table.
    ExportDlg->Prepare(Table(true), MergeCheck->isChecked());
    if (RunDialog) RunDialog(*ExportDlg);
}

void TPartsListWindow::InsertOnSheetRequested() {
    const TPartsListTable t = Table(false);
    // The sheet table leaves out the empty rows and is prepared as a parts list, not as a table of
    // contents.
    GenerateDlg->Prepare(t.Names, t.Rows, m_sheetHeight, FontCombo->currentText(), false);
    if (!RunDialog || !RunDialog(*GenerateDlg)) return;
    m_prepared = GenerateDlg->TakeResult();
    // The window closes only when the table dialog actually produced a table.
    if (m_prepared) accept();
}

std::unique_ptr<TElement> TPartsListWindow::TakePrepared() {
    // The table is handed over once; a second call gives an empty pointer.
    return std::move(m_prepared);
}
