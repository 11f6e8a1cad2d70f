// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/printpreview.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/renderer.h"
#include "output/gui/pageselectdlg.h"
#include "output/printpdf.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The printer list's last entry prints into a PDF file, so printing works without a printer.
constexpr int kPdfEntry = -1;
constexpr int kImageMargin = 4; // pixels around the drawing for strokes beyond the bounds

QString clipPrefix() {
    return QStringLiteral("[!] ");
}

// The settings the user sets; the clipping flags are only the last check's result.
bool sameSettings(const TPrintLayout& a, const TPrintLayout& b) {
    return a.Orientation == b.Orientation && a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY &&
           a.ScalePercent == b.ScalePercent && a.UseScale == b.UseScale &&
           a.PagesAcross == b.PagesAcross && a.PagesDown == b.PagesDown && a.Overlap == b.Overlap;
}

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}
} // namespace

// The page panel: paints the page images and turns drags into offset changes.
class TPageImages : public QWidget {
public:
    // The dialog is both the owner and the Qt parent, so the panel is deleted with the dialog and
    // m_owner stays valid for the panel's whole life.
    explicit TPageImages(TPrintPreview& owner) : QWidget(&owner), m_owner(owner) {
        setMinimumSize(300, 300);
        // With tracking off, move events arrive only while a button is held, which is all the drag
        // handling below needs.
        setMouseTracking(false);
    }

protected:
    // The background gets the palette's mid colour first; paintPages returns without drawing when
    // there are no layouts or no usable metrics, so the panel then stays plain.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        m_owner.paintPages(p);
    }
    // Only a left press starts a drag; any other button clears m_dragging, but the start point is
    // recorded either way.
    void mousePressEvent(QMouseEvent* e) override {
        m_owner.m_dragging = e->button() == Qt::LeftButton;
        m_owner.m_dragStart = e->position();
    }
    // Each move passes only the step since the last event to DragBy and then moves the start
    // point, so offsets add up step by step: a press at x=0 and moves to x=10 and x=15 send 10 and
    // then 5 pixels.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!m_owner.m_dragging) return;
        m_owner.DragBy(e->position() - m_owner.m_dragStart);
        m_owner.m_dragStart = e->position();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_owner.m_dragging = false; }
    // pageRect derives every page position from the widget's current size, so a resize needs a
    // full repaint.
    void resizeEvent(QResizeEvent*) override { update(); }

private:
    TPrintPreview& m_owner;
};

// The printer uses high resolution; MetricsFor and PrintItems read its resolution.
TPrintPreview::TPrintPreview(TDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("DruckVorschau"));
    resize(900, 700);

    auto* side = new QVBoxLayout;
    auto* printerBox = new QHBoxLayout;
    printerBox->addWidget(PrinterCombo = Named(new QComboBox, "PrinterCombo"), 1);
    printerBox->addWidget(SetupButton = Named(new QPushButton, "SetupButton"));
    side->addLayout(printerBox);

    auto* scale = Named(new QGroupBox, "ScaleGroup");
    auto* sl = new QGridLayout(scale);
    sl->addWidget(ActualSizeRadio = Named(new QRadioButton, "ActualSizeRadio"), 0, 0);
    sl->addWidget(FreeScaleRadio = Named(new QRadioButton, "FreeScaleRadio"), 0, 1);
    sl->addWidget(PercentSpin = Named(new QSpinBox, "PercentSpin"), 0, 2);
    sl->addWidget(PercentSlider = Named(new QSlider(Qt::Horizontal), "PercentSlider"), 1, 0, 1, 3);
    // The spin box and the slider share the range 10 to 800, so either one can mirror the other's
    // value without clamping it.
    PercentSpin->setRange(10, 800);
    PercentSpin->setSuffix(QStringLiteral(" %"));
    PercentSlider->setRange(10, 800);
    side->addWidget(scale);

    auto* orient = Named(new QGroupBox, "OrientationGroup");
    auto* ol = new QVBoxLayout(orient);
    ol->addWidget(PortraitRadio = Named(new QRadioButton, "PortraitRadio"));
    ol->addWidget(LandscapeRadio = Named(new QRadioButton, "LandscapeRadio"));
    ol->addWidget(AutoOrientationRadio = Named(new QRadioButton, "AutoOrientationRadio"));
    side->addWidget(orient);

    auto* banner = Named(new QGroupBox, "PosterGroup");
    auto* bl = new QGridLayout(banner);
    bl->addWidget(Named(new QLabel, "PosterPagesLabel"), 0, 0);
    bl->addWidget(PagesAcrossSpin = Named(new QSpinBox, "PagesAcrossSpin"), 0, 1);
    bl->addWidget(PagesDownSpin = Named(new QSpinBox, "PagesDownSpin"), 0, 2);
    bl->addWidget(Named(new QLabel, "OverlapLabel"), 1, 0);
    bl->addWidget(OverlapSpin = Named(new QSpinBox, "OverlapSpin"), 1, 1);
    PagesAcrossSpin->setRange(1, 6);
    PagesDownSpin->setRange(1, 6);
    OverlapSpin->setRange(0, 20);
    side->addWidget(banner);

    auto* offset = Named(new QGroupBox, "OffsetGroup");
    auto* fl = new QHBoxLayout(offset);
    fl->addWidget(OffsetLabel = Named(new QLabel, "OffsetLabel"), 1);
    fl->addWidget(ResetButton = Named(new QPushButton, "ResetButton"));
    side->addWidget(offset);
    side->addWidget(ShowPageCheck = Named(new QCheckBox, "ShowPageCheck"));
    // Checked by default, so paintPages draws the sheet outline behind the drawing.
    ShowPageCheck->setChecked(true);

    auto* what = Named(new QGroupBox, "PrintAreaGroup");
    auto* wl = new QGridLayout(what);
    wl->addWidget(CurrentPageRadio = Named(new QRadioButton, "CurrentPageRadio"), 0, 0, 1, 3);
    wl->addWidget(AllPagesRadio = Named(new QRadioButton, "AllPagesRadio"), 1, 0, 1, 3);
    wl->addWidget(SelectionRadio = Named(new QRadioButton, "SelectionRadio"), 2, 0);
    wl->addWidget(SelectionEdit = Named(new QLineEdit, "SelectionEdit"), 2, 1);
    wl->addWidget(SelectionButton = Named(new QPushButton(QStringLiteral("...")), "SelectionButton"), 2, 2);
    SelectionButton->setMaximumWidth(32);
    side->addWidget(what);

    // A push button keeps room for its menu arrow; a tool button draws it over longer captions.
    side->addWidget(PreviewFunctionsButton = Named(new QPushButton, "PreviewFunctionsButton"));
    // The menu is empty here; Translate fills it with the tagged actions.
    PreviewFunctionsMenu = Named(new QMenu(this), "PreviewFunctionsMenu");
    PreviewFunctionsButton->setMenu(PreviewFunctionsMenu);
    side->addWidget(ClippedLabel = Named(new QLabel, "ClippedLabel"));
    // Without auto-fill, the Window colour that updateState puts into the palette would not be
    // painted.
    ClippedLabel->setAutoFillBackground(true);
    side->addStretch(1);
    PrintPanel = Named(new QWidget, "PrintPanel");
    // Same as for ClippedLabel: updateState colours this panel through its palette.
    PrintPanel->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(PrintPanel);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(PrintButton = Named(new QPushButton, "PrintButton"));
    side->addWidget(PrintPanel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CloseButton = Named(new QPushButton, "CloseButton"));
    buttons->addWidget(HelpButton = Named(new QPushButton(QStringLiteral("?")), "HelpButton"));
    side->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(Tabs = Named(new QTabBar, "Tabs"));
    Tabs->setExpanding(false);
    // The page view holds a reference to this dialog and calls its private painting and drag
    // methods as a friend.
    PageView = Named(new TPageImages(*this), "PageView");
    right->addWidget(PageView, 1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(side);
    top->addLayout(right, 1);

    // The list is filled before any signal is connected; m_layouts is still empty here, so the
    // printerChanged call inside only configures the printer.
    fillPrinters();
    // Translate builds the menu actions, whose enabled state Execute sets later by their tags.
    Translate();

    connect(PrinterCombo, &QComboBox::currentIndexChanged, this, [this] { printerChanged(); });
    connect(SetupButton, &QPushButton::clicked, this, [this] { setUpPrinter(); });
    // Both the radio turning off and the one turning on emit toggled; acting only on the one that
    // turns on gives one controlsChanged call per switch.
    for (QRadioButton* rb : {ActualSizeRadio, FreeScaleRadio, PortraitRadio, LandscapeRadio, AutoOrientationRadio})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) controlsChanged();
        });
    // The spin box is the source of truth: the slider only forwards to setValue, and the spin box
    // mirrors back to the slider. QSpinBox signals only real changes, so the round trip stops
    // after one pass.
    connect(PercentSpin, &QSpinBox::valueChanged, this, [this](int v) {
        PercentSlider->setValue(v);
        controlsChanged();
    });
    connect(PercentSlider, &QSlider::valueChanged, PercentSpin, &QSpinBox::setValue);
    for (QSpinBox* se : {PagesAcrossSpin, PagesDownSpin, OverlapSpin})
        connect(se, &QSpinBox::valueChanged, this, [this] { controlsChanged(); });
    // Hands the current sheet's layout and metrics to ResetOffset, then rechecks clipping; the
    // controls need no reload, since the offset is shown only in OffsetLabel, which updateState
    // rewrites.
    connect(ResetButton, &QPushButton::clicked, this, [this] {
        ResetOffset(m_layouts[size_t(m_current)], MetricsFor(m_current));
        settingsChanged(false);
    });
    // Showing the sheet outline changes no clip state, so a repaint is enough.
    connect(ShowPageCheck, &QCheckBox::toggled, PageView, qOverload<>(&QWidget::update));
    // A range change rechecks clipping, because settingsChanged covers every sheet once the range
    // is all sheets or a selection.
    for (QRadioButton* rb : {CurrentPageRadio, AllPagesRadio, SelectionRadio})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) settingsChanged(false);
        });
    // Editing the selection only refreshes the captions, counts and print button; it does not
    // rerun the clip check.
    connect(SelectionEdit, &QLineEdit::textChanged, this, [this] { updateState(); });
    connect(SelectionButton, &QPushButton::clicked, this, [this] { chooseSheets(); });
    // m_loading is set while Execute rebuilds the tabs and while SelectSheet moves them, so those
    // changes do not re-enter SelectSheet; -1 comes when the bar has no tabs.
    connect(Tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_loading && i >= 0) SelectSheet(i);
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(87); });
}

TPrintPreview::~TPrintPreview() = default;

// Captions come from GetMessage by number. Group boxes and labels without member pointers are
// found by the object names set in the constructor, so those names must not change.
void TPrintPreview::Translate() {
    setWindowTitle(GetMessage(8000));
    SetupButton->setText(GetMessage(8002));
    findChild<QGroupBox*>(QStringLiteral("ScaleGroup"))->setTitle(GetMessage(8003));
    ActualSizeRadio->setText(GetMessage(8004));
    FreeScaleRadio->setText(GetMessage(8005));
    findChild<QGroupBox*>(QStringLiteral("OrientationGroup"))->setTitle(GetMessage(8006));
    PortraitRadio->setText(GetMessage(8007));
    LandscapeRadio->setText(GetMessage(8008));
    AutoOrientationRadio->setText(GetMessage(8009));
    findChild<QGroupBox*>(QStringLiteral("PosterGroup"))->setTitle(GetMessage(8010));
    findChild<QLabel*>(QStringLiteral("PosterPagesLabel"))->setText(GetMessage(8011));
    findChild<QLabel*>(QStringLiteral("OverlapLabel"))->setText(GetMessage(8016));
    findChild<QGroupBox*>(QStringLiteral("OffsetGroup"))->setTitle(GetMessage(8019));
    ResetButton->setText(GetMessage(8020));
    ShowPageCheck->setText(GetMessage(8021));
    findChild<QGroupBox*>(QStringLiteral("PrintAreaGroup"))->setTitle(GetMessage(8030));
    CurrentPageRadio->setText(GetMessage(8031));
    AllPagesRadio->setText(GetMessage(8032));
    SelectionRadio->setText(GetMessage(8033));
    PreviewFunctionsButton->setText(GetMessage(8034));
    CloseButton->setText(GetMessage(8018));
    // fillPrinters always appends the PDF entry last, so the last item is the one renamed here.
    PrinterCombo->setItemText(PrinterCombo->count() - 1, GetMessage(8045));

    // The menu is cleared and rebuilt on each call so its captions follow the language. Each
    // action keeps its tag as data, which Execute reads to decide what to enable.
    PreviewFunctionsMenu->clear();
    auto add = [this](QMenu* menu, int caption, int tag) {
        QAction* a = menu->addAction(GetMessage(caption));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { RunFunction(tag); });
        return a;
    };
    add(PreviewFunctionsMenu, 8035, 1);
    add(PreviewFunctionsMenu, 8036, 2);
    PreviewFunctionsMenu->addSeparator();
    add(PreviewFunctionsMenu, 8037, 11);
    add(PreviewFunctionsMenu, 8038, 12);
    // The submenu's own action carries no data; Execute treats any submenu action as tag 21, so it
    // is enabled like the entries under it.
    QMenu* all = PreviewFunctionsMenu->addMenu(GetMessage(8039));
    all->setObjectName(QStringLiteral("ApplyToAllAction"));
    add(all, 8003, 21);
    add(all, 8019, 22);
    add(all, 8006, 23);
    add(all, 8010, 24);
    PreviewFunctionsMenu->addSeparator();
    add(PreviewFunctionsMenu, 8012, 31);
    // Before Execute has loaded layouts this returns at once, so calling Translate from the
    // constructor is harmless.
    updateState();
}

// A printer item's data is its name and the PDF item's data is kPdfEntry, so findData on the
// default name selects that printer. If no default is found, for example an empty name or one that
// is not listed, the PDF entry is chosen.
void TPrintPreview::fillPrinters() {
    PrinterCombo->clear();
    const QString preferred = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        PrinterCombo->addItem(name, name);
    PrinterCombo->addItem(GetMessage(8045), kPdfEntry);
    const int i = PrinterCombo->findData(preferred);
    PrinterCombo->setCurrentIndex(i >= 0 ? i : PrinterCombo->count() - 1);
    // Called directly because the index-changed connection does not exist yet when the constructor
    // runs this.
    printerChanged();
}

void TPrintPreview::printerChanged() {
    const QVariant data = PrinterCombo->currentData();
    const QPageLayout before = m_printer->pageLayout();
    // For PDF output, margins are zeroed and A4 is set only when no valid page size was set
    // before, so a size chosen earlier is kept.
    if (data == QVariant(kPdfEntry)) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        if (!before.pageSize().isValid()) m_printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(data.toString());
    }
    // A fixed orientation follows the printer's.
    if (!m_layouts.empty() && m_layouts[size_t(m_current)].Orientation != 0)
        m_layouts[size_t(m_current)].Orientation =
            m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    // Reloading controls and rechecking clipping need the layouts that Execute loads; orientation
    // codes are 0 auto, 1 portrait and 2 landscape.
    if (!m_layouts.empty()) {
        loadControls();
        settingsChanged(false);
    }
}

// If the dialog picked another listed printer, switching the combo runs printerChanged through its
// signal, which syncs the orientation and refreshes everything; otherwise the same steps run here
// directly.
void TPrintPreview::setUpPrinter() {
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int i = PrinterCombo->findData(m_printer->printerName());
    if (i >= 0 && i != PrinterCombo->currentIndex()) {
        PrinterCombo->setCurrentIndex(i);
    } else {
        if (m_layouts[size_t(m_current)].Orientation != 0)
            m_layouts[size_t(m_current)].Orientation =
                m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        loadControls();
        settingsChanged(false);
    }
}

// MetricsFor and every setPageOrientation call rely on this choice, which PrintsLandscape makes
// from the sheet's layout and the sheet's width and height.
bool TPrintPreview::landscape(int sheet) const {
    const TSheet& s = m_doc.Sheet(sheet);
    return PrintsLandscape(m_layouts[size_t(sheet)], s.SheetWidth, s.SheetHeight);
}

TPrinterMetrics TPrintPreview::MetricsFor(int sheet) const {
    // Only a copy of the page layout has its orientation changed, so metrics for any sheet can be
    // read without touching the printer.
    QPageLayout layout = m_printer->pageLayout();
    layout.setOrientation(landscape(sheet) ? QPageLayout::Landscape : QPageLayout::Portrait);
    return LayoutMetrics(layout, m_printer->resolution());
}

bool TPrintPreview::Execute(const std::function<void(QDialog&)>& run) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog edits sanitized copies; the document's stored layouts stay untouched until the
    // dialog closes. Clip flags start at zero for every sheet.
    m_layouts.clear();
    m_clip.assign(size_t(m_doc.SheetCount()), 0);
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        m_layouts.push_back(SanitizedLayout(m_doc.Sheet(i).PrintLayout));
    // The snapshot is taken after sanitizing, so changes made only by SanitizedLayout do not count
    // as user changes, although the sanitized values are still written back.
    const std::vector<TPrintLayout> before = m_layouts;
    SelectionEdit->setText(m_doc.PrintSelection);
    // The tabs get empty captions here; updateState fills them in.
    m_loading = true;
    while (Tabs->count() > 0)
        Tabs->removeTab(0);
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        Tabs->addTab(QString());
    m_loading = false;
    const bool several = m_doc.SheetCount() > 1;
    // With one sheet only the current-sheet range applies; with several, a range of all sheets or
    // a selection still checked from before is kept.
    if (!several) CurrentPageRadio->setChecked(true);
    else if (!AllPagesRadio->isChecked() && !SelectionRadio->isChecked()) CurrentPageRadio->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(AllPagesRadio), static_cast<QWidget*>(SelectionRadio),
                       static_cast<QWidget*>(SelectionEdit), static_cast<QWidget*>(SelectionButton)})
        w->setEnabled(several);
    // Tags above 10 act on all sheets, so those actions are only enabled when there are several.
    for (QAction* a : PreviewFunctionsMenu->actions()) {
        const int tag = a->menu() ? 21 : a->data().toInt();
        if (tag > 10) a->setEnabled(several);
    }
    // A negative current index becomes sheet 0; with no sheets, SelectSheet ignores the index.
    SelectSheet(std::max(m_doc.CurrentIndex(), 0));
    QApplication::restoreOverrideCursor();
    if (run) run(*this);
    else exec();

    // Every sheet is written back with its last clip flags, but only the user-set values decide
    // whether anything changed.
    bool changed = false;
    for (int i = 0; i < m_doc.SheetCount(); ++i) {
        TPrintLayout& stored = m_doc.Sheet(i).PrintLayout;
        TPrintLayout l = m_layouts[size_t(i)];
        l.ClipFlags = m_clip[size_t(i)];
        const TPrintLayout& old = before[size_t(i)];
        if (!sameSettings(l, old)) changed = true;
        stored = l;
    }
    if (SelectionEdit->text() != m_doc.PrintSelection) {
        m_doc.PrintSelection = SelectionEdit->text();
        changed = true;
    }
    // Quitting must not lose a print layout without asking.
    if (changed) m_doc.Modified = true;
    return changed;
}

// Out-of-range indices are ignored. The printer's orientation is set for the sheet before the
// controls load, so MetricsFor and the clip check see the right paper.
void TPrintPreview::SelectSheet(int index) {
    if (index < 0 || index >= m_doc.SheetCount()) return;
    m_current = index;
    m_loading = true;
    Tabs->setCurrentIndex(index);
    m_loading = false;
    m_printer->setPageOrientation(landscape(index) ? QPageLayout::Landscape : QPageLayout::Portrait);
    loadControls();
    settingsChanged(false);
}

void TPrintPreview::loadControls() {
    const TPrintLayout& l = m_layouts[size_t(m_current)];
    // While values are set one by one, their change signals would otherwise call controlsChanged,
    // which would store the other controls' stale values into the layout.
    m_loading = true;
    (l.UseScale ? FreeScaleRadio : ActualSizeRadio)->setChecked(true);
    PercentSpin->setValue(l.ScalePercent);
    PercentSlider->setValue(l.ScalePercent);
    (l.Orientation == 1 ? PortraitRadio : l.Orientation == 2 ? LandscapeRadio : AutoOrientationRadio)->setChecked(true);
    PagesAcrossSpin->setValue(l.PagesAcross);
    PagesDownSpin->setValue(l.PagesDown);
    OverlapSpin->setValue(l.Overlap);
    m_loading = false;
}

// All controls are read back together, so any single change rewrites every user-editable field
// except the offsets.
void TPrintPreview::controlsChanged() {
    if (m_loading || m_layouts.empty()) return;
    TPrintLayout& l = m_layouts[size_t(m_current)];
    l.UseScale = FreeScaleRadio->isChecked() ? 1 : 0;
    l.ScalePercent = PercentSpin->value();
    l.Orientation = PortraitRadio->isChecked() ? 1 : LandscapeRadio->isChecked() ? 2 : 0;
    l.PagesAcross = PagesAcrossSpin->value();
    l.PagesDown = PagesDownSpin->value();
    l.Overlap = OverlapSpin->value();
    // With automatic orientation, changing the scale or the page count can switch the printer
    // between portrait and landscape.
    m_printer->setPageOrientation(landscape(m_current) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    settingsChanged(false);
}

// Only the current sheet is rechecked unless `all` is set or the range covers more sheets; other
// sheets keep their previous flags.
void TPrintPreview::settingsChanged(bool all) {
    if (m_layouts.empty()) return;
    const bool every = all || AllPagesRadio->isChecked() || SelectionRadio->isChecked();
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        if (every || i == m_current)
            m_clip[size_t(i)] = ClipFlagsOf(m_layouts[size_t(i)], DrawingExtent(m_doc.Sheet(i)),
                                            MetricsFor(i));
    updateState();
    PageView->update();
}

// Counts every sheet with any flag set, whatever range is chosen.
int TPrintPreview::ClippedCount() const {
    int n = 0;
    for (int f : m_clip)
        n += f != 0;
    return n;
}

TPrintRange TPrintPreview::range() const {
    return AllPagesRadio->isChecked() ? TPrintRange::All
           : SelectionRadio->isChecked() ? TPrintRange::Selection
                                     : TPrintRange::Current;
}

std::vector<int> TPrintPreview::sheetsToPrint() const {
    // The current range needs no parsing; the other ranges go to SheetsToPrint together with the
    // selection text.
    if (range() == TPrintRange::Current) return {m_current};
    return SheetsToPrint(m_doc, range(), SelectionEdit->text());
}

void TPrintPreview::updateState() {
    if (m_layouts.empty()) return;
    // Bounded by both counts, so sheets and tabs that are out of step cannot index past the tab
    // bar.
    for (int i = 0; i < m_doc.SheetCount() && i < Tabs->count(); ++i) {
        QString caption = m_doc.Sheet(i).ReserveSheet
                              ? QString()
                              : QStringLiteral("  ") + m_doc.SheetCaption(i, true) + QStringLiteral("  ");
        if (m_clip[size_t(i)]) caption = clipPrefix() + caption;
        Tabs->setTabText(i, caption);
    }
    const int clipped = ClippedCount();
    ClippedLabel->setText(GetMessage(8041) + QLatin1Char(' ') + QString::number(clipped));
    QPalette labelPalette = ClippedLabel->palette();
    // One background colour when any sheet is clipped, another when none is.
    labelPalette.setColor(QPalette::Window, clipped > 0 ? rgb(255, 190, 190) : rgb(190, 255, 190));
    ClippedLabel->setPalette(labelPalette);

    const TPrintLayout& l = m_layouts[size_t(m_current)];
    const TPrinterMetrics m = MetricsFor(m_current);
    // The value is divided by ten and shown with one decimal and the local separator: 125 gives
    // 12.5.
    const auto mm = [](double du) {
        return QString::number(du / 10, 'f', 1).replace(QLatin1Char('.'), LocalDecimalSeparator());
    };
    // Offsets are shown relative to the printable area's top-left corner.
    OffsetLabel->setText(QStringLiteral("X: ") + mm(l.OffsetX - m.PrintLeft()) +
                      QStringLiteral(" mm\nY: ") + mm(l.OffsetY - m.PrintTop()) +
                      QStringLiteral(" mm"));

    // Every sheet to print adds its across-by-down page count: sheets with 2×3 and 1×1 pages give
    // 7.
    int pages = 0;
    bool anyClipped = false;
    for (int i : sheetsToPrint()) {
        const TPrintLayout s = SanitizedLayout(m_layouts[size_t(i)]);
        pages += s.PagesAcross * s.PagesDown;
        anyClipped = anyClipped || m_clip[size_t(i)] != 0;
    }
    PrintButton->setText(GetMessage(8017) + QStringLiteral("    [ ") + QString::number(pages) +
                     QStringLiteral(" ]"));
    // With nothing to print, for example an empty selection, the button is disabled and the panel
    // takes the normal button colour.
    PrintButton->setEnabled(pages > 0);
    QPalette pp = PrintPanel->palette();
    pp.setColor(QPalette::Window, pages == 0    ? palette().color(QPalette::Button)
                                  : anyClipped ? rgb(255, 72, 72)
                                               : rgb(10, 180, 10));
    PrintPanel->setPalette(pp);
}

void TPrintPreview::chooseSheets() {
    TPageSelectDlg dialog(this);
    dialog.setWindowTitle(GetMessage(5021));
    QStringList lines;
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        lines << m_doc.SheetCaption(i, true);
    dialog.SetLines(lines, ParsePrintSelection(SelectionEdit->text(), m_doc.SheetCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    QStringList numbers;
    for (int i : dialog.SelectedLines())
        numbers << QString::number(i + 1);
    SelectionEdit->setText(numbers.join(QLatin1Char(',')));
    SelectionRadio->setChecked(true);
}

void TPrintPreview::RunFunction(int tag) {
    const int n = m_doc.SheetCount();
    auto each = [&](auto&& f) {
        for (int i = 0; i < n; ++i)
            f(i, m_layouts[size_t(i)]);
    };
    // The copy is taken before any change, so the apply-to-all cases spread the current sheet's
    // values as they were and leave the current sheet itself unchanged.
    const TPrintLayout cur = m_layouts[size_t(m_current)];
    switch (tag) {
    case 1:
        FitLayout(m_layouts[size_t(m_current)], DrawingExtent(m_doc.Sheet(m_current)),
                  MetricsFor(m_current));
        break;
    case 2:
        CentreLayout(m_layouts[size_t(m_current)], DrawingExtent(m_doc.Sheet(m_current)),
                     MetricsFor(m_current));
        break;
    case 11:
        each([&](int i, TPrintLayout& l) { FitLayout(l, DrawingExtent(m_doc.Sheet(i)), MetricsFor(i)); });
        break;
    case 12:
        each([&](int i, TPrintLayout& l) {
            CentreLayout(l, DrawingExtent(m_doc.Sheet(i)), MetricsFor(i));
        });
        break;
    case 21:
        each([&](int, TPrintLayout& l) {
            l.ScalePercent = cur.ScalePercent;
            l.UseScale = cur.UseScale;
        });
        break;
    case 22:
        each([&](int, TPrintLayout& l) {
            l.OffsetX = cur.OffsetX;
            l.OffsetY = cur.OffsetY;
        });
        break;
    case 23:
        each([&](int, TPrintLayout& l) { l.Orientation = cur.Orientation; });
        break;
    case 24:
        each([&](int, TPrintLayout& l) {
            l.PagesAcross = cur.PagesAcross;
            l.PagesDown = cur.PagesDown;
            l.Overlap = cur.Overlap;
        });
        break;
    case 31:
        each([&](int i, TPrintLayout& l) {
            l.Orientation = 0;
            ResetLayout(l, MetricsFor(i));
        });
        break;
    // An unknown tag returns without any refresh.
    default:
        return;
    }
    // Fitting, copying the orientation or resetting can change the current sheet's orientation, so
    // the printer is set again before the controls reload.
    m_printer->setPageOrientation(landscape(m_current) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    loadControls();
    // Tags above 10 touched every sheet, so every sheet's clip flags are rechecked.
    settingsChanged(tag > 10);
}

// Pixels per paper unit, from page 0's width over the paper width; 0 when the metrics are invalid
// or the view is too small, which DragBy and paintPages treat as nothing to do.
double TPrintPreview::previewScale() const {
    const TPrinterMetrics m = MetricsFor(m_current);
    const QRectF r = pageRect(0);
    return m.Valid() && r.width() > 0 ? r.width() / m.PaperWidth() : 0;
}

// Fits a grid of PagesAcross by PagesDown pages, with 8-pixel gaps and 30 pixels of border, first
// by height and then by width if too wide. A 400-pixel-high view with one page down gives h=370,
// and a 0.7 ratio gives w=259.
QRectF TPrintPreview::pageRect(int i) const {
    const TPrinterMetrics m = MetricsFor(m_current);
    if (!m.Valid()) return {};
    const TPrintLayout l = SanitizedLayout(m_layouts[size_t(m_current)]);
    const double ratio = m.PaperWidth() / m.PaperHeight();
    const double pw = PageView->width(), ph = PageView->height();
    double h = (ph - 8.0 * (l.PagesDown - 1) - 30) / l.PagesDown;
    double w = std::nearbyint(h * ratio);
    if (w * l.PagesAcross + 8.0 * (l.PagesAcross - 1) + 30 > pw) {
        w = (pw - 8.0 * (l.PagesAcross - 1) - 30) / l.PagesAcross;
        h = std::nearbyint(w / ratio);
    }
    if (w < 1 || h < 1) return {};
    const double gridW = w * l.PagesAcross + 8.0 * (l.PagesAcross - 1);
    const double gridH = h * l.PagesDown + 8.0 * (l.PagesDown - 1);
    // Pages are numbered row by row: with 3 across, page 4 is column 1 of row 1.
    const int col = i % l.PagesAcross, row = i / l.PagesAcross;
    return QRectF(std::floor((pw - gridW) / 2) + col * (w + 8),
                  std::floor((ph - gridH) / 2) + row * (h + 8), w, h);
}

// Pixels divided by the scale give paper units: at 0.05 pixels per unit, a 10-pixel drag moves the
// offset by 200.
void TPrintPreview::DragBy(QPointF pixels) {
    const double scale = previewScale();
    if (scale <= 0) return;
    TPrintLayout& l = m_layouts[size_t(m_current)];
    l.OffsetX = float(l.OffsetX + pixels.x() / scale);
    l.OffsetY = float(l.OffsetY + pixels.y() / scale);
    settingsChanged(false);
}

void TPrintPreview::paintPages(QPainter& p) {
    if (m_layouts.empty()) return;
    const TPrinterMetrics m = MetricsFor(m_current);
    const double scale = previewScale();
    if (!m.Valid() || scale <= 0) return; // nothing to show without printer metrics
    TSheet& sheet = m_doc.Sheet(m_current);
    const TPrintLayout l = SanitizedLayout(m_layouts[size_t(m_current)]);
    const TRRect extent = DrawingExtent(sheet);

    // The page composition at the preview's resolution: the same pages the printer gets.
    TPrinterMetrics pm = m;
    // scale*254 serves as the preview's dots per inch, and f converts printer pixels to preview
    // pixels, so ComposePages lays the pages out in preview pixels.
    const double f = scale * 254 / m.DpiX;
    pm.DpiX = pm.DpiY = scale * 254;
    pm.PaperPx = m.PaperPx * f;
    pm.PrintablePx = QRectF(m.PrintablePx.topLeft() * f, m.PrintablePx.size() * f);
    const std::vector<TPrintPage> pages = ComposePages(l, extent, pm);

    // The drawing is rendered once per sheet state and scale, and only as far as the pages show
    // it, with room for drags: a drag moves the image until it uncovers what was left out.
    const double zoom = LayoutScale(l) * scale;
    // Any change of sheet, sheet content or zoom gives a new key and forces a new render; the zoom
    // keeps 12 significant digits.
    const QString key = QStringLiteral("%1/%2/%3").arg(m_current).arg(sheet.ChangeStamp()).arg(zoom, 0, 'g', 12);
    // Caps the value before the int conversion, so a huge zoom cannot overflow it.
    const auto pixels = [](double v) { return int(std::min(std::ceil(v), 1e9)); };
    const QRect whole(0, 0, pixels(extent.Width() * zoom) + 2 * kImageMargin,
                      pixels(extent.Height() * zoom) + 2 * kImageMargin);
    // Where the whole drawing's image lies on a page (its top-left corner, page pixels).
    const auto imageAt = [&](const TPrintPage& page) {
        return page.View().WorldToScreen({extent.Left, extent.Top}) - QPointF(kImageMargin, kImageMargin);
    };
    // The union of the image parts that each page's printable area shows, in image pixels, clipped
    // to the whole image.
    QRect shown;
    for (const TPrintPage& page : pages)
        shown |= page.PrintableRect.translated(-imageAt(page)).toAlignedRect() & whole;
    // Re-rendering happens only for a new key or when a drag shows pixels outside the part
    // rendered last time.
    if (key != m_drawingKey || (!shown.isEmpty() && !m_drawingRect.contains(shown))) {
        m_drawingKey = key;
        // An eighth of the size is added on each side: an 800×600 part grows by 100 and 75 pixels
        // per side, clipped to the whole image.
        m_drawingRect = shown.adjusted(-shown.width() / 8, -shown.height() / 8, shown.width() / 8,
                                       shown.height() / 8) &
                        whole;
        // Parts over 16000 pixels in either direction get no image, and the pages are then drawn
        // without the drawing.
        m_drawing = !m_drawingRect.isEmpty() && m_drawingRect.width() <= 16000 &&
                            m_drawingRect.height() <= 16000
                        ? QImage(m_drawingRect.size(), QImage::Format_ARGB32_Premultiplied)
                        : QImage();
        if (!m_drawing.isNull()) {
            m_drawing.fill(Qt::transparent);
            TPrintPage page;
            page.ZoomX = page.ZoomY = zoom;
            // Whole pixels off the whole image's origin, so the part has the same pixels.
            page.OffsetX = kImageMargin - double(extent.Left) * zoom - m_drawingRect.left();
            page.OffsetY = kImageMargin - double(extent.Top) * zoom - m_drawingRect.top();
            page.PrintableRect = QRectF(QPointF(0, 0), QSizeF(m_drawingRect.size()));
            QPainter ip(&m_drawing);
            DrawPrintPage(ip, sheet, page);
        }
        // Counted for each render decision, including one that left no image.
        ++m_renders;
    }

    const int flags = m_clip[size_t(m_current)];
    for (size_t i = 0; i < pages.size(); ++i) {
        const TPrintPage& page = pages[i];
        const QRectF r = pageRect(int(i));
        p.save();
        p.translate(r.topLeft());
        // Each page is clipped to its own rectangle, so the drawing and the margin marks cannot
        // spill into the gaps between pages.
        p.setClipRect(QRectF(QPointF(0, 0), r.size()));
        p.fillRect(QRectF(QPointF(0, 0), r.size()), Qt::white);
        const TView v = page.View();
        // The sheet size is multiplied by ten to map it through the page view.
        if (ShowPageCheck->isChecked()) {
            const QRectF s(v.WorldToScreen({0, 0}),
                           v.WorldToScreen({float(sheet.SheetWidth * 10), float(sheet.SheetHeight * 10)}));
            p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            p.setBrush(rgb(252, 252, 240));
            p.drawRect(s);
        }
        p.fillRect(QRectF(v.WorldToScreen({extent.Left, extent.Top}),
                          v.WorldToScreen({extent.Right, extent.Bottom})),
                   rgb(250, 250, 255));
        // The margins where content is cut off, on the outer pages of that side.
        const QRectF pr = page.PrintableRect;
        const QColor cut = rgb(250, 200, 200);
        if ((flags & ClipLeft) && page.Column == 0) p.fillRect(QRectF(0, 0, pr.left(), r.height()), cut);
        if ((flags & ClipTop) && page.Row == 0) p.fillRect(QRectF(0, 0, r.width(), pr.top()), cut);
        if ((flags & ClipRight) && page.Column == l.PagesAcross - 1)
            p.fillRect(QRectF(pr.right(), 0, r.width() - pr.right(), r.height()), cut);
        if ((flags & ClipBottom) && page.Row == l.PagesDown - 1)
            p.fillRect(QRectF(0, pr.bottom(), r.width(), r.height() - pr.bottom()), cut);
        // The image is clipped to the printable area and placed by adding the part's offset back
        // to where the whole image would lie.
        if (!m_drawing.isNull()) {
            p.save();
            p.setClipRect(pr, Qt::IntersectClip);
            p.drawImage(imageAt(page) + QPointF(m_drawingRect.topLeft()), m_drawing);
            p.restore();
        }
        // The printable area is outlined on every page, whether or not anything is clipped.
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pr);
        p.restore();
    }
}

// Clipping is rechecked for every sheet to print, whatever the range, and the user must confirm
// printing clipped sheets; cancelling returns false.
bool TPrintPreview::Print(const QString& pdfFile) {
    const std::vector<int> sheets = sheetsToPrint();
    if (sheets.empty()) return false;
    int clipped = 0;
    for (int i : sheets) {
        m_clip[size_t(i)] = ClipFlagsOf(m_layouts[size_t(i)], DrawingExtent(m_doc.Sheet(i)), MetricsFor(i));
        clipped += m_clip[size_t(i)] != 0;
    }
    if (clipped > 0 &&
        Prompts().Ask(QString::number(clipped) + QLatin1Char(' ') +
                          GetMessage(clipped == 1 ? 8042 : 8043) + QStringLiteral(".\r") +
                          GetMessage(8044),
                      TPromptButtons::OkCancel, TPromptIcon::Confirmation) != TPromptResult::Ok)
        return false;
    const QString title = m_doc.FileName.isEmpty() ? QStringLiteral("Kavro")
                                                   : QFileInfo(m_doc.FileName).fileName();
    std::vector<TPrintItem> items;
    for (int i : sheets)
        items.push_back({&m_doc.Sheet(i), m_layouts[size_t(i)]});
    // SelectSheet at the end resets the printer's orientation to the shown sheet's and refreshes
    // the controls and clip state after printing.
    const int shown = m_current;
    QString error;
    bool ok;
    // For PDF output without a given name, the dialog proposes a name next to the document;
    // cancelling the dialog returns false.
    if (PrinterCombo->currentData() == QVariant(kPdfEntry)) {
        QString file = pdfFile;
        if (file.isEmpty()) {
            const QString proposal =
                m_doc.FileName.isEmpty()
                    ? QStringLiteral("Kavro.pdf")
                    : QFileInfo(m_doc.FileName).path() + QLatin1Char('/') +
                          QFileInfo(m_doc.FileName).completeBaseName() + QStringLiteral(".pdf");
            file = QFileDialog::getSaveFileName(this, GetMessage(8045), proposal,
                                                QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty()) return false;
        }
        TPdfPrintOptions options;
        // The paper size passed on is the printer's current page size in millimetres.
        options.PaperMm = m_printer->pageLayout().pageSize().size(QPageSize::Millimeter);
        options.Title = title;
        ok = PrintItemsToPdf(items, options, file, &error);
    } else {
        m_printer->setDocName(title);
        // Full-page mode is only turned on for this print run and then turned off again.
        m_printer->setFullPage(true);
        ok = PrintItems(*m_printer, m_printer->resolution(), items, &error);
        m_printer->setFullPage(false);
    }
    // A failure shows the error text, but the dialog still refreshes through SelectSheet.
    if (!ok) Prompts().Error(error);
    SelectSheet(shown);
    return ok;
}
