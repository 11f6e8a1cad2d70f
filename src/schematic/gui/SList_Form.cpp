// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/gui/SList_Form.h"

#include "elements/element.h"
#include "output/rtf.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/savefile.h"
#include "schematic/gui/SListExport_Dlg.h"
#include "schematic/gui/SListGenerate_Dlg.h"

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

// Unlike a lambda returning QWidget*, this template keeps the concrete type, so callers need no
// cast.
template <typename T> T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Tab stops are kept in points; the text layout counts in pixels at 96 per inch.
QList<QTextOption::Tab> Tabs(const std::vector<int>& points) {
    QList<QTextOption::Tab> out;
    // Example: a stop at 72 pt becomes 96 px, and one at 36 pt becomes 48 px.
    for (int p : points)
        out << QTextOption::Tab(p * 96.0 / 72.0, QTextOption::LeftTab);
    return out;
}

// OpenRtf refuses files over 64 MiB with the same message it gives for unreadable ones.
constexpr qint64 kMaxRtfBytes = 64 * 1024 * 1024;

} // namespace

// Both sub-dialogs are created once here and reused for each export or placement. Translate runs
// last because it sets every text, including those of the sub-dialogs.
TSListForm::TSListForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SListForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    RichEdit = Named(new QTextEdit(this), "RichEdit");
    RichEdit->setReadOnly(true);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setMinimumSize(480, 360);

    GB_Optionen = new QGroupBox(this);
    CB_Werte = Named(new QCheckBox(GB_Optionen), "CB_Werte");
    CB_Dateidaten = Named(new QCheckBox(GB_Optionen), "CB_Dateidaten");
    GB_Gruppen = new QGroupBox(GB_Optionen);
    RB_Anzahl = Named(new QRadioButton(GB_Gruppen), "RB_Anzahl");
    RB_Alphabet = Named(new QRadioButton(GB_Gruppen), "RB_Alphabet");
    RB_Alphabet->setChecked(true);
    // The extra-column boxes are named CB_Z1 to CB_Z4.
    for (int k = 0; k < 4; ++k) {
        CB_Z[k] = new QCheckBox(GB_Optionen);
        CB_Z[k]->setObjectName(QStringLiteral("CB_Z%1").arg(k + 1));
    }
    CB_Vert = Named(new QCheckBox(GB_Optionen), "CB_Vert");
    CB_Vert->setChecked(true);
    CB_Horz = Named(new QCheckBox(GB_Optionen), "CB_Horz");
    CB_Horz->setChecked(true);
    L_Font = new QLabel(GB_Optionen);
    CB_Font = Named(new QFontComboBox(GB_Optionen), "CB_Font");
    CB_Font->setEditable(true);
    CB_Font->setCurrentText(QStringLiteral("ARIAL"));
    SE_FontSize = Named(new QSpinBox(GB_Optionen), "SE_FontSize");
    SE_FontSize->setRange(6, 48);
    SE_FontSize->setValue(8);
    TrackBar1 = Named(new QSlider(Qt::Horizontal, GB_Optionen), "TrackBar1");
    // The slider holds the designator column width as ten-thousandths of the preview viewport
    // width; see placeTrackBar.
    TrackBar1->setRange(1, 10000);
    GB_Raender = new QGroupBox(this);
    L_Oben = new QLabel(GB_Raender);
    L_Links = new QLabel(GB_Raender);
    SE_Oben = Named(new QSpinBox(GB_Raender), "SE_Oben");
    SE_Oben->setRange(0, 99);
    SE_Oben->setValue(10);
    SE_Links = Named(new QSpinBox(GB_Raender), "SE_Links");
    SE_Links->setRange(0, 99);
    SE_Links->setValue(20);
    RB_Hoch = Named(new QRadioButton(GB_Raender), "RB_Hoch");
    RB_Hoch->setChecked(true);
    RB_Quer = Named(new QRadioButton(GB_Raender), "RB_Quer");
    L_Status = Named(new QLabel(this), "L_Status");
    B_Print = Named(new QPushButton(this), "B_Print");
    B_Save = Named(new QPushButton(this), "B_Save");
    B_Open = Named(new QPushButton(this), "B_Open");
    B_Kopieren = Named(new QPushButton(this), "B_Kopieren");
    B_Exportieren = Named(new QPushButton(this), "B_Exportieren");
    B_AufBlatt = Named(new QPushButton(this), "B_AufBlatt");
    B_Close = Named(new QPushButton(this), "B_Close");
    B_Hilfe = Named(new QPushButton(this), "B_Hilfe");
    ExportDlg = new TSListExportDlg(this);
    GenerateDlg = new TSListGenerateDlg(this);

    auto* groups = new QVBoxLayout(GB_Gruppen);
    groups->addWidget(RB_Anzahl);
    groups->addWidget(RB_Alphabet);
    auto* font = new QHBoxLayout;
    font->addWidget(CB_Font, 1);
    font->addWidget(SE_FontSize);
    auto* options = new QVBoxLayout(GB_Optionen);
    options->addWidget(CB_Werte);
    options->addWidget(TrackBar1);
    options->addWidget(CB_Dateidaten);
    options->addWidget(GB_Gruppen);
    for (QCheckBox* c : CB_Z)
        options->addWidget(c);
    options->addWidget(CB_Vert);
    options->addWidget(CB_Horz);
    options->addWidget(L_Font);
    options->addLayout(font);
    auto* margins = new QGridLayout(GB_Raender);
    margins->addWidget(L_Oben, 0, 0);
    margins->addWidget(SE_Oben, 0, 1);
    margins->addWidget(L_Links, 1, 0);
    margins->addWidget(SE_Links, 1, 1);
    margins->addWidget(RB_Hoch, 2, 0);
    margins->addWidget(RB_Quer, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(GB_Optionen);
    side->addWidget(GB_Raender);
    side->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {B_Print, B_Save, B_Open, B_Kopieren, B_Exportieren, B_AufBlatt})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(B_Hilfe);
    buttons->addWidget(B_Close);
    auto* middle = new QHBoxLayout;
    middle->addLayout(side);
    middle->addWidget(RichEdit, 1);
    middle->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(middle, 1);
    all->addWidget(L_Status);
    resize(1100, 640);

    // m_building is set while the code itself changes several widgets (ApplySettings, Prepare,
    // placeTrackBar). This keeps those changes from starting one rebuild per widget.
    auto rebuild = [this] {
        if (!m_building) Rebuild();
    };
    for (QCheckBox* c :
         {CB_Werte, CB_Dateidaten, CB_Vert, CB_Horz, CB_Z[0], CB_Z[1], CB_Z[2], CB_Z[3]})
        connect(c, &QCheckBox::toggled, this, rebuild);
    // Only RB_Anzahl is connected. Switching between the two radio buttons toggles both, so a
    // second connection would rebuild twice.
    connect(RB_Anzahl, &QRadioButton::toggled, this, rebuild);
    connect(SE_FontSize, &QSpinBox::valueChanged, this, rebuild);
    connect(CB_Font, &QFontComboBox::currentTextChanged, this, rebuild);
    // placeTrackBar sets the slider under m_building, so moving it from code does not feed back
    // into the column width.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] {
        if (!m_building) trackBarMoved();
    });
    connect(B_Print, &QPushButton::clicked, this, [this] { B_PrintClick(); });
    connect(B_Save, &QPushButton::clicked, this, [this] { B_SaveClick(); });
    connect(B_Open, &QPushButton::clicked, this, [this] { B_OpenClick(); });
    connect(B_Kopieren, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(B_Exportieren, &QPushButton::clicked, this, [this] { B_ExportierenClick(); });
    connect(B_AufBlatt, &QPushButton::clicked, this, [this] { B_AufBlattClick(); });
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Hilfe, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(); });

    // These three hooks can be replaced; the defaults shown here run the real modal dialogs.
    RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    ChooseFile = [this](bool save, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    ChoosePrinter = [this](QPrinter& printer) {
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

TSListForm::~TSListForm() = default;

// What's This mode is consumed and turned into a help request. The Show case runs after the base
// class has handled the event, so the viewport width is known when the slider is placed.
bool TSListForm::event(QEvent* e) {
    if (e->type() == QEvent::EnterWhatsThisMode) {
        Q_EMIT HelpRequested();
        return true;
    }
    const bool handled = QDialog::event(e);
    // The report was built before the window had its size: the track bar now knows its width.
    if (e->type() == QEvent::Show) placeTrackBar();
    return handled;
}

void TSListForm::Translate() {
    setWindowTitle(GetMessage(7200));
    GB_Optionen->setTitle(GetMessage(7201));
    CB_Werte->setText(GetMessage(7202));
    CB_Dateidaten->setText(GetMessage(7203));
    GB_Gruppen->setTitle(GetMessage(7204));
    RB_Anzahl->setText(GetMessage(7205));
    RB_Alphabet->setText(GetMessage(7206));
    for (int k = 0; k < 4; ++k)
        CB_Z[k]->setText(GetMessage(7226) + QLatin1Char(' ') + QString::number(k + 1));
    CB_Vert->setText(GetMessage(7227));
    CB_Horz->setText(GetMessage(7228));
    L_Font->setText(GetMessage(7224));
    GB_Raender->setTitle(GetMessage(7207));
    L_Oben->setText(GetMessage(7208));
    L_Links->setText(GetMessage(7209));
    RB_Hoch->setText(GetMessage(7229));
    RB_Quer->setText(GetMessage(7230));
    B_Print->setText(GetMessage(7210));
    B_Save->setText(GetMessage(7211));
    B_Open->setText(GetMessage(7212));
    B_Kopieren->setText(GetMessage(7213));
    B_Exportieren->setText(GetMessage(7214));
    B_AufBlatt->setText(GetMessage(7215));
    B_Close->setText(GetMessage(7225));
    // The help button uses message 1800 with its ampersand and trailing "..." removed.
    B_Hilfe->setText(GetMessage(1800).remove(u'&').remove(QStringLiteral("...")));
    ExportDlg->Translate();
    GenerateDlg->Translate();
    // The report and status line contain translated texts, so they are rebuilt only when there is
    // a report to redo.
    if (!m_rows.isEmpty() || !m_entries.empty()) Rebuild();
}

// Example: if extra column 2 is wanted but no component in this list has that text, its box is
// unticked and disabled in effect, yet it stays wanted. If the text is present and the user
// unticks the box, it is no longer wanted.
std::array<bool, 4> TSListForm::wantedExtras() const {
    // A box left unticked because no component had the text says nothing about the wish.
    std::array<bool, 4> wanted{};
    for (size_t k = 0; k < 4; ++k)
        wanted[k] = CB_Z[k]->isChecked() || (!m_extraPresent[k] && m_extraWanted[k]);
    return wanted;
}

void TSListForm::ApplySettings(const TSListWindowSettings& s) {
    // Nothing is rebuilt while the settings are applied, and no Rebuild follows. The extra columns
    // wait in m_extraWanted until Prepare ticks the boxes that have text.
    m_building = true;
    CB_Werte->setChecked(s.Merge);
    CB_Dateidaten->setChecked(s.FileData);
    (s.ByFrequency ? RB_Anzahl : RB_Alphabet)->setChecked(true);
    m_extraWanted = s.Extra;
    CB_Vert->setChecked(s.VerticalLines);
    CB_Horz->setChecked(s.HorizontalLines);
    CB_Font->setCurrentText(s.Font);
    SE_FontSize->setValue(s.FontSize);
    SE_Oben->setValue(s.TopMargin);
    SE_Links->setValue(s.LeftMargin);
    (s.Landscape ? RB_Quer : RB_Hoch)->setChecked(true);
    m_columnFactor = s.ColumnFactor;
    m_building = false;
    if (s.HasPlacement) {
        setGeometry(s.X, s.Y, s.W, s.H);
        setWindowState(s.Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    }
}

TSListWindowSettings TSListForm::CurrentSettings() const {
    TSListWindowSettings s;
    s.Merge = CB_Werte->isChecked();
    s.FileData = CB_Dateidaten->isChecked();
    s.ByFrequency = RB_Anzahl->isChecked();
    s.Extra = wantedExtras();
    s.VerticalLines = CB_Vert->isChecked();
    s.HorizontalLines = CB_Horz->isChecked();
    s.Font = CB_Font->currentText();
    s.FontSize = SE_FontSize->value();
    s.TopMargin = SE_Oben->value();
    s.LeftMargin = SE_Links->value();
    s.Landscape = RB_Quer->isChecked();
    // The stored factor is the column width divided by the widest designator, at least 1. Example:
    // 150 over 100 gives 1.5. With no list built yet (m_minWidth 0), the loaded factor is kept.
    s.ColumnFactor = m_minWidth > 0 ? std::max(m_columnWidth / m_minWidth, 1.0) : m_columnFactor;
    // When maximized, the normal geometry is stored so that restoring gives the unmaximized size.
    const QRect r = isMaximized() ? normalGeometry() : geometry();
    s.HasPlacement = true;
    s.X = r.x();
    s.Y = r.y();
    s.W = r.width();
    s.H = r.height();
    s.Maximized = isMaximized();
    return s;
}

void TSListForm::Prepare(std::vector<TSListEntry> entries, const QStringList& sheetNames,
                         const QString& filePath, int sheetHeightMm) {
    // What the last list's boxes said is kept for this one.
    m_extraWanted = wantedExtras();
    if (m_minWidth > 0) m_columnFactor = std::max(m_columnWidth / m_minWidth, 1.0);
    m_entries = std::move(entries);
    m_sheetNames = sheetNames;
    m_filePath = filePath;
    m_sheetHeight = sheetHeightMm;
    m_prepared.reset();
    // A zero minimum makes Rebuild size the column afresh from the factor.
    m_minWidth = 0;
    m_columnWidth = 0;
    m_building = true;
    m_extraPresent = DefaultExtraColumns(m_entries);
    for (size_t k = 0; k < 4; ++k)
        CB_Z[k]->setChecked(m_extraPresent[k] && m_extraWanted[k]);
    m_building = false;
    Rebuild();
}

TSListOptions TSListForm::Options() const {
    TSListOptions o;
    o.Merge = CB_Werte->isChecked();
    o.FileData = CB_Dateidaten->isChecked();
    o.ByFrequency = RB_Anzahl->isChecked();
    for (size_t k = 0; k < 4; ++k)
        o.Extra[k] = CB_Z[k]->isChecked();
    o.VerticalLines = CB_Vert->isChecked();
    o.HorizontalLines = CB_Horz->isChecked();
    o.FontSize = SE_FontSize->value();
    // Rebuild replaces this value with the width it computes.
    o.DesignatorWidth = m_columnWidth;
    return o;
}

// Example: on the first build the widest designator is 100, and with factor 1.5 the column is 150.
// If a font change makes the widest 120, the column scales to 150 × 1.2 = 180. The max below keeps
// it from ever being narrower than the widest designator. With no entries both values are 0.
void TSListForm::Rebuild() {
    TSListOptions o = Options();
    const TTextWidth width = FontTextWidth(CB_Font->currentText(), o.FontSize);
    double minimum = 0;
    for (const TSListEntry& e : m_entries)
        minimum = std::max(minimum, width(e.Designator));
    // The first time the column is as wide as the widest designator; later it keeps its share.
    if (m_minWidth <= 0)
        m_columnWidth = minimum * m_columnFactor;
    else if (minimum != m_minWidth)
        m_columnWidth *= minimum / m_minWidth;
    m_columnWidth = std::max(m_columnWidth, minimum);
    m_minWidth = minimum;
    o.DesignatorWidth = m_columnWidth;
    // The slider is shown only when the Merge option is on.
    TrackBar1->setVisible(o.Merge);
    placeTrackBar();

    TSListFileInfo info;
    // Date and time are read at each rebuild, so the file data shows the time of the last rebuild.
    info.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    info.Time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    info.FilePath = m_filePath;
    info.Sheets = m_sheetNames;
    m_report = BuildPartsListReport(m_entries, o, o.FileData ? &info : nullptr, width);
    show(m_report.Rows);
    L_Status->setText(QLatin1Char(' ') + GetMessage(7216) + QLatin1Char(' ') +
                      QString::number(m_report.ComponentCount));
}

// Example: a 150 px column in a 600 px viewport gives 2500. The value is clamped to 1..10000, and
// a viewport under 1 px counts as 1. The earlier m_building value is restored, so a call from
// inside a guarded section stays guarded.
void TSListForm::placeTrackBar() {
    const bool was = m_building;
    m_building = true;
    const double control = std::max(1, RichEdit->viewport()->width());
    TrackBar1->setValue(std::clamp(int(std::lround(m_columnWidth / control * 10000)), 1, 10000));
    m_building = was;
}

// The inverse of placeTrackBar: 2500 at 600 px gives 150, never less than the widest designator.
// Rebuild then calls placeTrackBar, whose guard prevents a loop.
void TSListForm::trackBarMoved() {
    const double control = std::max(1, RichEdit->viewport()->width());
    m_columnWidth = std::max(m_minWidth, TrackBar1->value() / 10000.0 * control);
    Rebuild();
}

// The first FileDataRows rows get the single file-data tab stop, and the rest get the report's
// column stops. The first row reuses the empty block that clear() leaves, so no blank line starts
// the document.
void TSListForm::show(const QStringList& rows) {
    m_rows = rows;
    QTextDocument* doc = RichEdit->document();
    doc->clear();
    QFont font(CB_Font->currentText());
    font.setPointSize(SE_FontSize->value());
    doc->setDefaultFont(font);
    const QList<QTextOption::Tab> dataTabs =
        Tabs(std::vector<int>(m_report.TabStops.begin(), m_report.TabStops.end()));
    const QList<QTextOption::Tab> fileTabs = Tabs({m_report.FileDataTabStop});
    QTextCursor cursor(doc);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTextBlockFormat block;
        block.setTabPositions(i < m_report.FileDataRows ? fileTabs : dataTabs);
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        cursor.insertText(rows[i]);
    }
    // The view starts at the top of the report.
    RichEdit->moveCursor(QTextCursor::Start);
}

// The table is parsed from the rows shown, so after OpenRtf it reflects the opened file rather
// than the components.
TSListTable TSListForm::Table(bool keepEmptyRows) const {
    return ReportTable(m_rows, CB_Dateidaten->isChecked(), CB_Horz->isChecked(),
                       CB_Vert->isChecked(), keepEmptyRows);
}

QByteArray TSListForm::Rtf() const {
    // The head count is clamped to the rows shown. Example: 3 file-data rows but only 2 rows gives
    // a head of 2. A head block is written only when it is non-empty.
    const int head = std::min<int>(m_report.FileDataRows, int(m_rows.size()));
    std::vector<TRtfBlock> blocks;
    if (head > 0) blocks.push_back({m_rows.mid(0, head), {m_report.FileDataTabStop}});
    blocks.push_back(
        {m_rows.mid(head), std::vector<int>(m_report.TabStops.begin(), m_report.TabStops.end())});
    return WriteRtf(blocks, CB_Font->currentText(), SE_FontSize->value());
}

bool TSListForm::SaveRtf(const QString& path) {
    if (WriteFileSafely(path, Rtf())) return true;
    Prompts().Error(GetMessage(5004) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
    return false;
}

// m_report is not touched here, so the tab stops of the current report are applied to the opened
// rows.
bool TSListForm::OpenRtf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxRtfBytes) {
        Prompts().Error(GetMessage(5002) + QStringLiteral("\r\r\"") + path + QLatin1Char('"'));
        return false;
    }
    // The options are applied again only by the next change of one.
    show(ReadRtf(f.readAll()));
    return true;
}

void TSListForm::CopyToClipboard() {
    // The clipboard receives both RTF and plain text with one row per line, and it takes ownership
    // of the QMimeData.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), Rtf());
    data->setText(m_rows.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
}

void TSListForm::PrintOn(QPrinter& printer) {
    printer.setDocName(GetMessage(7200));
    // With a full page, only the left and top margins are applied, by this code. The body reaches
    // the paper's right and bottom edges.
    printer.setFullPage(true);
    printer.setPageOrientation(RB_Quer->isChecked() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    const double dpi = printer.resolution();
    // Margins go from millimetres to device pixels: 20 mm at 1200 dpi is 20 / 25.4 × 1200 ≈ 944.9,
    // rounded to 945.
    const double left = std::nearbyint(SE_Links->value() / 25.4 * dpi);
    const double top = std::nearbyint(SE_Oben->value() / 25.4 * dpi);
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QSizeF body(std::max(1.0, paper.width() - left), std::max(1.0, paper.height() - top));
    // A clone is laid out for the printer, so the preview document keeps its own layout.
    std::unique_ptr<QTextDocument> doc(RichEdit->document()->clone());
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
        // Page i draws the document slice from i × body height, shifted up so that it starts at
        // the top margin.
        painter.translate(left, top - i * body.height());
        doc->drawContents(&painter, QRectF(0, i * body.height(), body.width(), body.height()));
        painter.restore();
    }
    painter.end();
}

void TSListForm::B_PrintClick() {
    // The orientation is set before the print dialog, so the dialog opens with the chosen one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(RB_Quer->isChecked() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    if (!ChoosePrinter || !ChoosePrinter(printer)) return;
    PrintOn(printer);
}

void TSListForm::B_SaveClick() {
    QString path = ChooseFile ? ChooseFile(true, QStringLiteral("(*.rtf)")) : QString();
    if (path.isEmpty()) return;
    // Example: "list" becomes "list.RTF", while "list.rtf" or "list.Rtf" is left as is.
    if (!path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) path += QStringLiteral(".RTF");
    SaveRtf(path);
}

void TSListForm::B_OpenClick() {
    const QString path =
        ChooseFile ? ChooseFile(false, QStringLiteral("(*.rtf *.RTF)")) : QString();
    if (!path.isEmpty()) OpenRtf(path);
}

void TSListForm::B_ExportierenClick() {
    ExportDlg->Translate();
    // Empty rows are kept here; the export dialog's own box decides whether they are written.
    ExportDlg->Prepare(Table(true), CB_Werte->isChecked());
    if (RunDialog) RunDialog(*ExportDlg);
}

void TSListForm::B_AufBlattClick() {
    const TSListTable t = Table(false);
    // Empty rows are dropped for the placed table. The form closes only if the generator produced
    // a result, which the caller then collects with TakePrepared.
    GenerateDlg->Prepare(t.Names, t.Rows, m_sheetHeight, CB_Font->currentText(), false);
    if (!RunDialog || !RunDialog(*GenerateDlg)) return;
    m_prepared = GenerateDlg->TakeResult();
    if (m_prepared) accept();
}

// Moves the prepared element out, so a second call returns an empty pointer.
std::unique_ptr<TElement> TSListForm::TakePrepared() {
    return std::move(m_prepared);
}
