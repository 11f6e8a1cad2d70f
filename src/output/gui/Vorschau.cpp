// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gui/Vorschau.h"

#include "document/document.h"
#include "document/sheet.h"
#include "elements/MyD2D.h"
#include "output/gui/PageSelectDlg.h"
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
// Added on every side of the cached drawing image and subtracted again where the image is placed,
// so strokes past the drawing extent are not cut off.
constexpr int kImageMargin = 4; // pixels around the drawing for strokes beyond the bounds

// Put in front of the tab caption of every sheet whose clip flags are non-zero.
QString clipPrefix() {
    return QStringLiteral("[!] ");
}

// The settings the user sets; the clipping flags are only the last check's result.
bool sameSettings(const TPrintLayout& a, const TPrintLayout& b) {
    // Execute uses this to decide whether the document counts as modified, so a changed clip
    // result alone never marks it.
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
    // The dialog is the parent, so Qt deletes the panel together with it; the reference to the
    // owner stays valid for the panel's lifetime.
    explicit TPageImages(TDruckVorschau& owner) : QWidget(&owner), m_owner(owner) {
        setMinimumSize(300, 300);
        // With tracking off, move events arrive only while a button is held, which is the only
        // time a drag can be active.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        m_owner.paintPages(p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Only a left press starts a drag, but the start point is recorded for any button.
        m_owner.m_dragging = e->button() == Qt::LeftButton;
        m_owner.m_dragStart = e->position();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!m_owner.m_dragging) return;
        // Each move applies only the increment since the previous event, because the start point
        // moves on to the current position.
        m_owner.DragBy(e->position() - m_owner.m_dragStart);
        m_owner.m_dragStart = e->position();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_owner.m_dragging = false; }
    void resizeEvent(QResizeEvent*) override { update(); }

private:
    TDruckVorschau& m_owner;
};

// A high-resolution printer, so the metrics and printing use the device's own resolution.
TDruckVorschau::TDruckVorschau(TDocument& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("DruckVorschau"));
    resize(900, 700);

    auto* side = new QVBoxLayout;
    auto* printerBox = new QHBoxLayout;
    printerBox->addWidget(CB_Printer = Named(new QComboBox, "CB_Printer"), 1);
    printerBox->addWidget(B_Setup = Named(new QPushButton, "B_Setup"));
    side->addLayout(printerBox);

    auto* scale = Named(new QGroupBox, "GB_Skalierung");
    auto* sl = new QGridLayout(scale);
    sl->addWidget(RB_1zu1 = Named(new QRadioButton, "RB_1zu1"), 0, 0);
    sl->addWidget(RB_Frei = Named(new QRadioButton, "RB_Frei"), 0, 1);
    sl->addWidget(SE_Prozent = Named(new QSpinBox, "SE_Prozent"), 0, 2);
    sl->addWidget(TB_Prozent = Named(new QSlider(Qt::Horizontal), "TB_Prozent"), 1, 0, 1, 3);
    // The spin box and the slider share the range 10 to 800, so copying a value between them is
    // never clamped.
    SE_Prozent->setRange(10, 800);
    SE_Prozent->setSuffix(QStringLiteral(" %"));
    TB_Prozent->setRange(10, 800);
    side->addWidget(scale);

    auto* orient = Named(new QGroupBox, "GB_Ausrichtung");
    auto* ol = new QVBoxLayout(orient);
    ol->addWidget(RB_Hoch = Named(new QRadioButton, "RB_Hoch"));
    ol->addWidget(RB_Quer = Named(new QRadioButton, "RB_Quer"));
    ol->addWidget(RB_Auto = Named(new QRadioButton, "RB_Auto"));
    side->addWidget(orient);

    auto* banner = Named(new QGroupBox, "GB_Poster");
    auto* bl = new QGridLayout(banner);
    bl->addWidget(Named(new QLabel, "L_Seiten"), 0, 0);
    bl->addWidget(SE_PageX = Named(new QSpinBox, "SE_PageX"), 0, 1);
    bl->addWidget(SE_PageY = Named(new QSpinBox, "SE_PageY"), 0, 2);
    bl->addWidget(Named(new QLabel, "L_Ueberlappung"), 1, 0);
    bl->addWidget(SE_Ueberlappung = Named(new QSpinBox, "SE_Ueberlappung"), 1, 1);
    // At most 6 by 6 poster pages; the overlap goes from 0 to 20.
    SE_PageX->setRange(1, 6);
    SE_PageY->setRange(1, 6);
    SE_Ueberlappung->setRange(0, 20);
    side->addWidget(banner);

    auto* offset = Named(new QGroupBox, "GB_Verschiebung");
    auto* fl = new QHBoxLayout(offset);
    fl->addWidget(L_Offset = Named(new QLabel, "L_Offset"), 1);
    fl->addWidget(B_Reset = Named(new QPushButton, "B_Reset"));
    side->addWidget(offset);
    side->addWidget(cb_Blattanzeigen = Named(new QCheckBox, "cb_Blattanzeigen"));
    cb_Blattanzeigen->setChecked(true);

    auto* what = Named(new QGroupBox, "GB_Druckbereich");
    auto* wl = new QGridLayout(what);
    wl->addWidget(RB_Aktuell = Named(new QRadioButton, "RB_Aktuell"), 0, 0, 1, 3);
    wl->addWidget(RB_All = Named(new QRadioButton, "RB_All"), 1, 0, 1, 3);
    wl->addWidget(RB_Auswahl = Named(new QRadioButton, "RB_Auswahl"), 2, 0);
    wl->addWidget(E_Auswahl = Named(new QLineEdit, "E_Auswahl"), 2, 1);
    wl->addWidget(B_Auswahl = Named(new QPushButton(QStringLiteral("...")), "B_Auswahl"), 2, 2);
    B_Auswahl->setMaximumWidth(32);
    side->addWidget(what);

    // A push button keeps room for its menu arrow; a tool button draws it over longer captions.
    side->addWidget(B_Funktionen = Named(new QPushButton, "B_Funktionen"));
    Popup_Funktionen = Named(new QMenu(this), "Popup_Funktionen");
    B_Funktionen->setMenu(Popup_Funktionen);
    side->addWidget(L_Clipped = Named(new QLabel, "L_Clipped"));
    L_Clipped->setAutoFillBackground(true);
    side->addStretch(1);
    P_Print = Named(new QWidget, "P_Print");
    P_Print->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(P_Print);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(B_Print = Named(new QPushButton, "B_Print"));
    side->addWidget(P_Print);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Close = Named(new QPushButton, "B_Close"));
    buttons->addWidget(B_Help = Named(new QPushButton(QStringLiteral("?")), "B_Help"));
    side->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(Tabs = Named(new QTabBar, "Tabs"));
    Tabs->setExpanding(false);
    // The panel reads layouts and drag state from this dialog, which owns it.
    PB_Seiten = Named(new TPageImages(*this), "PB_Seiten");
    right->addWidget(PB_Seiten, 1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(side);
    top->addLayout(right, 1);

    // Translate renames the combo box's last entry, so the printer list must exist first. Both run
    // before the connections, so fillPrinters calls printerChanged itself.
    fillPrinters();
    Translate();

    connect(CB_Printer, &QComboBox::currentIndexChanged, this, [this] { printerChanged(); });
    connect(B_Setup, &QPushButton::clicked, this, [this] { setupClick(); });
    for (QRadioButton* rb : {RB_1zu1, RB_Frei, RB_Hoch, RB_Quer, RB_Auto})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) controlsChanged();
        });
    connect(SE_Prozent, &QSpinBox::valueChanged, this, [this](int v) {
        TB_Prozent->setValue(v);
        controlsChanged();
    });
    // The spin box's handler sets the slider back to the same value, which emits nothing, so the
    // two never loop.
    connect(TB_Prozent, &QSlider::valueChanged, SE_Prozent, &QSpinBox::setValue);
    for (QSpinBox* se : {SE_PageX, SE_PageY, SE_Ueberlappung})
        connect(se, &QSpinBox::valueChanged, this, [this] { controlsChanged(); });
    connect(B_Reset, &QPushButton::clicked, this, [this] {
        // Only the current sheet's offset is reset, using that sheet's own printer metrics.
        ResetOffset(m_layouts[size_t(m_current)], MetricsFor(m_current));
        settingsChanged(false);
    });
    connect(cb_Blattanzeigen, &QCheckBox::toggled, PB_Seiten, qOverload<>(&QWidget::update));
    for (QRadioButton* rb : {RB_Aktuell, RB_All, RB_Auswahl})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) settingsChanged(false);
        });
    connect(E_Auswahl, &QLineEdit::textChanged, this, [this] { updateState(); });
    connect(B_Auswahl, &QPushButton::clicked, this, [this] { chooseSheetsClick(); });
    connect(Tabs, &QTabBar::currentChanged, this, [this](int i) {
        // m_loading is set while tabs are rebuilt or switched in code, so only a user's tab click
        // selects a sheet here.
        if (!m_loading && i >= 0) SelectSheet(i);
    });
    connect(B_Print, &QPushButton::clicked, this, [this] { Print(); });
    connect(B_Close, &QPushButton::clicked, this, &QDialog::accept);
    // 87 is the help topic passed on to whoever handles the signal.
    connect(B_Help, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(87); });
}

TDruckVorschau::~TDruckVorschau() = default;

void TDruckVorschau::Translate() {
    setWindowTitle(GetMessage(8000));
    B_Setup->setText(GetMessage(8002));
    findChild<QGroupBox*>(QStringLiteral("GB_Skalierung"))->setTitle(GetMessage(8003));
    RB_1zu1->setText(GetMessage(8004));
    RB_Frei->setText(GetMessage(8005));
    findChild<QGroupBox*>(QStringLiteral("GB_Ausrichtung"))->setTitle(GetMessage(8006));
    RB_Hoch->setText(GetMessage(8007));
    RB_Quer->setText(GetMessage(8008));
    RB_Auto->setText(GetMessage(8009));
    findChild<QGroupBox*>(QStringLiteral("GB_Poster"))->setTitle(GetMessage(8010));
    findChild<QLabel*>(QStringLiteral("L_Seiten"))->setText(GetMessage(8011));
    findChild<QLabel*>(QStringLiteral("L_Ueberlappung"))->setText(GetMessage(8016));
    findChild<QGroupBox*>(QStringLiteral("GB_Verschiebung"))->setTitle(GetMessage(8019));
    B_Reset->setText(GetMessage(8020));
    cb_Blattanzeigen->setText(GetMessage(8021));
    findChild<QGroupBox*>(QStringLiteral("GB_Druckbereich"))->setTitle(GetMessage(8030));
    RB_Aktuell->setText(GetMessage(8031));
    RB_All->setText(GetMessage(8032));
    RB_Auswahl->setText(GetMessage(8033));
    B_Funktionen->setText(GetMessage(8034));
    B_Close->setText(GetMessage(8018));
    // The last combo entry is always the PDF entry added by fillPrinters.
    CB_Printer->setItemText(CB_Printer->count() - 1, GetMessage(8045));

    // The menu is rebuilt so the captions follow the language. Each action's tag goes to
    // RunFunction, and Execute enables by tag; tags above 10 act on all sheets.
    Popup_Funktionen->clear();
    auto add = [this](QMenu* menu, int caption, int tag) {
        QAction* a = menu->addAction(GetMessage(caption));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { RunFunction(tag); });
        return a;
    };
    add(Popup_Funktionen, 8035, 1);
    add(Popup_Funktionen, 8036, 2);
    Popup_Funktionen->addSeparator();
    add(Popup_Funktionen, 8037, 11);
    add(Popup_Funktionen, 8038, 12);
    QMenu* all = Popup_Funktionen->addMenu(GetMessage(8039));
    all->setObjectName(QStringLiteral("Fueralle"));
    add(all, 8003, 21);
    add(all, 8019, 22);
    add(all, 8006, 23);
    add(all, 8010, 24);
    Popup_Funktionen->addSeparator();
    add(Popup_Funktionen, 8012, 31);
    updateState();
}

void TDruckVorschau::fillPrinters() {
    CB_Printer->clear();
    // The system's default printer is chosen when it is listed; otherwise the PDF entry is chosen.
    const QString preferred = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        CB_Printer->addItem(name, name);
    CB_Printer->addItem(GetMessage(8045), kPdfEntry);
    const int i = CB_Printer->findData(preferred);
    CB_Printer->setCurrentIndex(i >= 0 ? i : CB_Printer->count() - 1);
    // Called directly, because the combo box's signal is not yet connected when the constructor
    // fills the list.
    printerChanged();
}

void TDruckVorschau::printerChanged() {
    const QVariant data = CB_Printer->currentData();
    const QPageLayout before = m_printer->pageLayout();
    // PDF output gets no margins, and A4 only when the printer has no valid page size yet.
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
    if (!m_layouts.empty()) {
        loadControls();
        settingsChanged(false);
    }
}

// If the dialog picked another listed printer, switching the combo box runs printerChanged, which
// does the rest; otherwise the same steps run here.
void TDruckVorschau::setupClick() {
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int i = CB_Printer->findData(m_printer->printerName());
    if (i >= 0 && i != CB_Printer->currentIndex()) {
        CB_Printer->setCurrentIndex(i);
    } else {
        // Orientation 0 is automatic and is kept; 1 (portrait) and 2 (landscape) take the
        // orientation chosen in the dialog.
        if (m_layouts[size_t(m_current)].Orientation != 0)
            m_layouts[size_t(m_current)].Orientation =
                m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        loadControls();
        settingsChanged(false);
    }
}

bool TDruckVorschau::landscape(int sheet) const {
    const TSheet& s = m_doc.Sheet(sheet);
    return PrintsLandscape(m_layouts[size_t(sheet)], s.SheetWidth, s.SheetHeight);
}

// The orientation is set on a copy of the page layout, so the metrics of any sheet can be computed
// without changing the printer.
TPrinterMetrics TDruckVorschau::MetricsFor(int sheet) const {
    QPageLayout layout = m_printer->pageLayout();
    layout.setOrientation(landscape(sheet) ? QPageLayout::Landscape : QPageLayout::Portrait);
    return LayoutMetrics(layout, m_printer->resolution());
}

// Works on copies of the sheets' layouts and writes them back after the dialog closes. Returns
// whether a setting or the sheet selection changed.
bool TDruckVorschau::Execute(const std::function<void(QDialog&)>& run) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_layouts.clear();
    // One clip-flag entry per sheet, all zero until settingsChanged or Print computes them.
    m_clip.assign(size_t(m_doc.SheetCount()), 0);
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        m_layouts.push_back(SanitizedLayout(m_doc.Sheet(i).PrintLayout));
    // The snapshot is taken after sanitising, so sanitising alone never counts as a change.
    const std::vector<TPrintLayout> before = m_layouts;
    E_Auswahl->setText(m_doc.PrintSelection);
    // Guards the currentChanged signal while the tabs are rebuilt, so SelectSheet runs once below
    // and not for each added tab.
    m_loading = true;
    while (Tabs->count() > 0)
        Tabs->removeTab(0);
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        Tabs->addTab(QString());
    m_loading = false;
    // With one sheet, only "current sheet" is possible, and the range and selection controls are
    // disabled.
    const bool several = m_doc.SheetCount() > 1;
    if (!several) RB_Aktuell->setChecked(true);
    else if (!RB_All->isChecked() && !RB_Auswahl->isChecked()) RB_Aktuell->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(RB_All), static_cast<QWidget*>(RB_Auswahl),
                       static_cast<QWidget*>(E_Auswahl), static_cast<QWidget*>(B_Auswahl)})
        w->setEnabled(several);
    for (QAction* a : Popup_Funktionen->actions()) {
        // The submenu's action carries no data, so it is treated as tag 21 and enabled together
        // with its entries.
        const int tag = a->menu() ? 21 : a->data().toInt();
        if (tag > 10) a->setEnabled(several);
    }
    // The document's current index can be negative; sheet 0 is shown then.
    SelectSheet(std::max(m_doc.CurrentIndex(), 0));
    QApplication::restoreOverrideCursor();
    // A given callback replaces the modal loop, and the write-back below follows in both cases.
    if (run) run(*this);
    else exec();

    bool changed = false;
    for (int i = 0; i < m_doc.SheetCount(); ++i) {
        TPrintLayout& stored = m_doc.Sheet(i).PrintLayout;
        TPrintLayout l = m_layouts[size_t(i)];
        // The stored layout keeps the flags from the last check, but sameSettings ignores them.
        l.ClipFlags = m_clip[size_t(i)];
        const TPrintLayout& old = before[size_t(i)];
        if (!sameSettings(l, old)) changed = true;
        stored = l;
    }
    if (E_Auswahl->text() != m_doc.PrintSelection) {
        m_doc.PrintSelection = E_Auswahl->text();
        changed = true;
    }
    // Quitting must not lose a print layout without asking.
    if (changed) m_doc.Modified = true;
    return changed;
}

void TDruckVorschau::SelectSheet(int index) {
    // An out-of-range index leaves everything unchanged.
    if (index < 0 || index >= m_doc.SheetCount()) return;
    m_current = index;
    m_loading = true;
    Tabs->setCurrentIndex(index);
    m_loading = false;
    // Keeps the printer's orientation matching the shown sheet. printerChanged and setupClick read
    // this orientation back, and the setup dialog shows it.
    m_printer->setPageOrientation(landscape(index) ? QPageLayout::Landscape : QPageLayout::Portrait);
    loadControls();
    settingsChanged(false);
}

void TDruckVorschau::loadControls() {
    const TPrintLayout& l = m_layouts[size_t(m_current)];
    // Each setter below can emit a signal; without the flag, controlsChanged would write controls
    // that are not yet loaded back into the layout.
    m_loading = true;
    (l.UseScale ? RB_Frei : RB_1zu1)->setChecked(true);
    SE_Prozent->setValue(l.ScalePercent);
    // Also set directly, because the spin box emits nothing when its value is already equal.
    TB_Prozent->setValue(l.ScalePercent);
    (l.Orientation == 1 ? RB_Hoch : l.Orientation == 2 ? RB_Quer : RB_Auto)->setChecked(true);
    SE_PageX->setValue(l.PagesAcross);
    SE_PageY->setValue(l.PagesDown);
    SE_Ueberlappung->setValue(l.Overlap);
    m_loading = false;
}

void TDruckVorschau::controlsChanged() {
    // Ignored while loadControls fills the controls, and before Execute has built the layouts.
    if (m_loading || m_layouts.empty()) return;
    TPrintLayout& l = m_layouts[size_t(m_current)];
    l.UseScale = RB_Frei->isChecked() ? 1 : 0;
    l.ScalePercent = SE_Prozent->value();
    // Portrait maps to 1, landscape to 2, and automatic to 0.
    l.Orientation = RB_Hoch->isChecked() ? 1 : RB_Quer->isChecked() ? 2 : 0;
    l.PagesAcross = SE_PageX->value();
    l.PagesDown = SE_PageY->value();
    l.Overlap = SE_Ueberlappung->value();
    m_printer->setPageOrientation(landscape(m_current) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    settingsChanged(false);
}

void TDruckVorschau::settingsChanged(bool all) {
    if (m_layouts.empty()) return;
    // Only the current sheet is checked unless asked to, or unless the range covers several
    // sheets. Other sheets keep the flags from their last check, and ClippedCount still counts
    // them.
    const bool every = all || RB_All->isChecked() || RB_Auswahl->isChecked();
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        if (every || i == m_current)
            m_clip[size_t(i)] = ClipFlagsOf(m_layouts[size_t(i)], DrawingExtent(m_doc.Sheet(i)),
                                            MetricsFor(i));
    updateState();
    PB_Seiten->update();
}

// Counts every sheet with non-zero flags, not only the sheets in the print range.
int TDruckVorschau::ClippedCount() const {
    int n = 0;
    for (int f : m_clip)
        n += f != 0;
    return n;
}

TPrintRange TDruckVorschau::range() const {
    return RB_All->isChecked() ? TPrintRange::All
           : RB_Auswahl->isChecked() ? TPrintRange::Selection
                                     : TPrintRange::Current;
}

std::vector<int> TDruckVorschau::sheetsToPrint() const {
    // The current range needs no parsing of the selection text.
    if (range() == TPrintRange::Current) return {m_current};
    return SheetsToPrint(m_doc, range(), E_Auswahl->text());
}

void TDruckVorschau::updateState() {
    if (m_layouts.empty()) return;
    for (int i = 0; i < m_doc.SheetCount() && i < Tabs->count(); ++i) {
        // Sheets with ReserveSheet set get an empty caption; the padding spaces widen the other
        // tabs.
        QString caption = m_doc.Sheet(i).ReserveSheet
                              ? QString()
                              : QStringLiteral("  ") + m_doc.SheetCaption(i, true) + QStringLiteral("  ");
        if (m_clip[size_t(i)]) caption = clipPrefix() + caption;
        Tabs->setTabText(i, caption);
    }
    const int clipped = ClippedCount();
    L_Clipped->setText(GetMessage(8041) + QLatin1Char(' ') + QString::number(clipped));
    QPalette lp = L_Clipped->palette();
    // The label turns red when any sheet is clipped and green otherwise.
    lp.setColor(QPalette::Window, clipped > 0 ? rgb(255, 190, 190) : rgb(190, 255, 190));
    L_Clipped->setPalette(lp);

    const TPrintLayout& l = m_layouts[size_t(m_current)];
    const TPrinterMetrics m = MetricsFor(m_current);
    // The values are tenths of a millimetre; e.g. 125 becomes "12.5" with the local decimal
    // separator.
    const auto mm = [](double du) {
        return QString::number(du / 10, 'f', 1).replace(QLatin1Char('.'), LocalDecimalSeparator());
    };
    // The offset is shown relative to the printable area's top-left corner, not to the paper edge.
    L_Offset->setText(QStringLiteral("X: ") + mm(l.OffsetX - m.PrintLeft()) +
                      QStringLiteral(" mm\nY: ") + mm(l.OffsetY - m.PrintTop()) +
                      QStringLiteral(" mm"));

    int pages = 0;
    bool anyClipped = false;
    for (int i : sheetsToPrint()) {
        // E.g. printing two sheets laid out 2×1 and 1×1 counts 3 pages.
        const TPrintLayout s = SanitizedLayout(m_layouts[size_t(i)]);
        pages += s.PagesAcross * s.PagesDown;
        anyClipped = anyClipped || m_clip[size_t(i)] != 0;
    }
    B_Print->setText(GetMessage(8017) + QStringLiteral("    [ ") + QString::number(pages) +
                     QStringLiteral(" ]"));
    B_Print->setEnabled(pages > 0);
    QPalette pp = P_Print->palette();
    // The button background is plain when nothing prints, red when any sheet to print is clipped,
    // and green otherwise.
    pp.setColor(QPalette::Window, pages == 0    ? palette().color(QPalette::Button)
                                  : anyClipped ? rgb(255, 72, 72)
                                               : rgb(10, 180, 10));
    P_Print->setPalette(pp);
}

void TDruckVorschau::chooseSheetsClick() {
    TPageSelectDlg dialog(this);
    dialog.setWindowTitle(GetMessage(5021));
    QStringList lines;
    for (int i = 0; i < m_doc.SheetCount(); ++i)
        lines << m_doc.SheetCaption(i, true);
    // The current selection text preselects lines; the parse result is passed straight to
    // SetLines.
    dialog.SetLines(lines, ParsePrintSelection(E_Auswahl->text(), m_doc.SheetCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    QStringList numbers;
    for (int i : dialog.SelectedLines())
        numbers << QString::number(i + 1);
    E_Auswahl->setText(numbers.join(QLatin1Char(',')));
    // Checking this radio button runs settingsChanged through its toggled connection only if it
    // was not checked yet; the text change above has already run updateState.
    RB_Auswahl->setChecked(true);
}

void TDruckVorschau::RunFunction(int tag) {
    const int n = m_doc.SheetCount();
    auto each = [&](auto&& f) {
        for (int i = 0; i < n; ++i)
            f(i, m_layouts[size_t(i)]);
    };
    // A copy is taken before any change, so the copy-to-all cases spread the current sheet's
    // original values even though the loop also rewrites the current entry.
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
            // Also sets every sheet back to automatic orientation before resetting, with each
            // sheet's own metrics.
            l.Orientation = 0;
            ResetLayout(l, MetricsFor(i));
        });
        break;
    default:
        return;
    }
    // Fitting or copying can change the current sheet's orientation, so the printer's orientation
    // is updated before the controls are reloaded.
    m_printer->setPageOrientation(landscape(m_current) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    loadControls();
    // Tags above 10 touched every sheet, so all clip flags are recomputed.
    settingsChanged(tag > 10);
}

// Preview pixels per layout unit: the first page rectangle's width divided by the paper width. It
// is 0 when metrics or room are missing.
double TDruckVorschau::previewScale() const {
    const TPrinterMetrics m = MetricsFor(m_current);
    const QRectF r = pageRect(0);
    return m.Valid() && r.width() > 0 ? r.width() / m.PaperWidth() : 0;
}

// Fits a grid of PagesAcross × PagesDown pages, with 8-pixel gaps and 30 pixels of room, into the
// panel. It fits by height first and by width when that is too wide. E.g. a 600×400 panel, 1×1 and
// a ratio of 0.707 give h = 370 and w = 262, placed at (169, 15).
QRectF TDruckVorschau::pageRect(int i) const {
    const TPrinterMetrics m = MetricsFor(m_current);
    if (!m.Valid()) return {};
    const TPrintLayout l = SanitizedLayout(m_layouts[size_t(m_current)]);
    const double ratio = m.PaperWidth() / m.PaperHeight();
    const double pw = PB_Seiten->width(), ph = PB_Seiten->height();
    double h = (ph - 8.0 * (l.PagesDown - 1) - 30) / l.PagesDown;
    double w = std::nearbyint(h * ratio);
    if (w * l.PagesAcross + 8.0 * (l.PagesAcross - 1) + 30 > pw) {
        w = (pw - 8.0 * (l.PagesAcross - 1) - 30) / l.PagesAcross;
        h = std::nearbyint(w / ratio);
    }
    if (w < 1 || h < 1) return {};
    const double gridW = w * l.PagesAcross + 8.0 * (l.PagesAcross - 1);
    const double gridH = h * l.PagesDown + 8.0 * (l.PagesDown - 1);
    // Pages are numbered row by row; e.g. with 3 across, index 4 is column 1, row 1.
    const int col = i % l.PagesAcross, row = i / l.PagesAcross;
    return QRectF(std::floor((pw - gridW) / 2) + col * (w + 8),
                  std::floor((ph - gridH) / 2) + row * (h + 8), w, h);
}

void TDruckVorschau::DragBy(QPointF pixels) {
    const double scale = previewScale();
    if (scale <= 0) return;
    TPrintLayout& l = m_layouts[size_t(m_current)];
    // Pixels are divided by the preview scale to give layout units, so a drag moves the drawing by
    // the same amount on paper.
    l.OffsetX = float(l.OffsetX + pixels.x() / scale);
    l.OffsetY = float(l.OffsetY + pixels.y() / scale);
    settingsChanged(false);
}

void TDruckVorschau::paintPages(QPainter& p) {
    if (m_layouts.empty()) return;
    const TPrinterMetrics m = MetricsFor(m_current);
    const double scale = previewScale();
    if (!m.Valid() || scale <= 0) return; // nothing to show without printer metrics
    TSheet& sheet = m_doc.Sheet(m_current);
    const TPrintLayout l = SanitizedLayout(m_layouts[size_t(m_current)]);
    const TRRect extent = DrawingExtent(sheet);

    // The page composition at the preview's resolution: the same pages the printer gets.
    TPrinterMetrics pm = m;
    // f converts printer pixels to preview pixels. Since the layout units are tenths of a
    // millimetre, scale × 254 is the preview's pixels per inch.
    const double f = scale * 254 / m.DpiX;
    pm.DpiX = pm.DpiY = scale * 254;
    pm.PaperPx = m.PaperPx * f;
    pm.PrintablePx = QRectF(m.PrintablePx.topLeft() * f, m.PrintablePx.size() * f);
    const std::vector<TPrintPage> pages = ComposePages(l, extent, pm);

    // The drawing is rendered once per sheet state and scale, and only as far as the pages show
    // it, with room for drags: a drag moves the image until it uncovers what was left out.
    const double zoom = LayoutScale(l) * scale;
    // Any edit of the sheet changes its stamp, and any zoom change alters the key; either forces a
    // new render.
    const QString key = QStringLiteral("%1/%2/%3").arg(m_current).arg(sheet.ChangeStamp()).arg(zoom, 0, 'g', 12);
    // Clamped so that a huge extent or zoom cannot overflow int.
    const auto pixels = [](double v) { return int(std::min(std::ceil(v), 1e9)); };
    const QRect whole(0, 0, pixels(extent.Width() * zoom) + 2 * kImageMargin,
                      pixels(extent.Height() * zoom) + 2 * kImageMargin);
    // Where the whole drawing's image lies on a page (its top-left corner, page pixels).
    const auto imageAt = [&](const TPrintPage& page) {
        return page.View().WorldToScreen({extent.Left, extent.Top}) - QPointF(kImageMargin, kImageMargin);
    };
    QRect shown;
    for (const TPrintPage& page : pages)
        shown |= page.PrintableRect.translated(-imageAt(page)).toAlignedRect() & whole;
    if (key != m_drawingKey || (!shown.isEmpty() && !m_drawingRect.contains(shown))) {
        m_drawingKey = key;
        // An eighth of the visible size is added on each side. E.g. an 800×600 visible part gets
        // 100 and 75 pixels more, so small drags reuse the cached image.
        m_drawingRect = shown.adjusted(-shown.width() / 8, -shown.height() / 8, shown.width() / 8,
                                       shown.height() / 8) &
                        whole;
        // Parts larger than 16000 pixels on a side are not rendered; the pages are then drawn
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
        // Counts renders, which shows how often the cache is rebuilt.
        ++m_renders;
    }

    const int flags = m_clip[size_t(m_current)];
    for (size_t i = 0; i < pages.size(); ++i) {
        const TPrintPage& page = pages[i];
        const QRectF r = pageRect(int(i));
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRectF(QPointF(0, 0), r.size()));
        p.fillRect(QRectF(QPointF(0, 0), r.size()), Qt::white);
        const TView v = page.View();
        if (cb_Blattanzeigen->isChecked()) {
            // Sheet sizes are multiplied by 10 to reach the world units the view maps.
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
        // Each clipped side is tinted only on the outer row or column of pages on that side.
        if ((flags & ClipLeft) && page.Column == 0) p.fillRect(QRectF(0, 0, pr.left(), r.height()), cut);
        if ((flags & ClipTop) && page.Row == 0) p.fillRect(QRectF(0, 0, r.width(), pr.top()), cut);
        if ((flags & ClipRight) && page.Column == l.PagesAcross - 1)
            p.fillRect(QRectF(pr.right(), 0, r.width() - pr.right(), r.height()), cut);
        if ((flags & ClipBottom) && page.Row == l.PagesDown - 1)
            p.fillRect(QRectF(0, pr.bottom(), r.width(), r.height() - pr.bottom()), cut);
        if (!m_drawing.isNull()) {
            p.save();
            p.setClipRect(pr, Qt::IntersectClip);
            // The cached part lies at its own offset inside the whole image, so that offset is
            // added to the whole image's position.
            p.drawImage(imageAt(page) + QPointF(m_drawingRect.topLeft()), m_drawing);
            p.restore();
        }
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pr);
        p.restore();
    }
}

bool TDruckVorschau::Print(const QString& pdfFile) {
    // An empty sheet list (e.g. an empty or invalid selection text) prints nothing and returns
    // false.
    const std::vector<int> sheets = sheetsToPrint();
    if (sheets.empty()) return false;
    int clipped = 0;
    for (int i : sheets) {
        // Flags are recomputed for every sheet to print, since settingsChanged may have checked
        // only the current sheet.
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
    // Printing may change the printer's state; re-selecting this sheet at the end restores its
    // orientation, controls and preview.
    const int shown = m_current;
    QString error;
    bool ok;
    if (CB_Printer->currentData() == QVariant(kPdfEntry)) {
        QString file = pdfFile;
        // A caller-given file skips the dialog, and cancelling the dialog returns false without
        // printing.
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
        options.PaperMm = m_printer->pageLayout().pageSize().size(QPageSize::Millimeter);
        options.Title = title;
        ok = PrintItemsToPdf(items, options, file, &error);
    } else {
        m_printer->setDocName(title);
        // Full-page mode only while printing, so the page composition can place content relative
        // to the paper edge; afterwards it is set back.
        m_printer->setFullPage(true);
        ok = PrintItems(*m_printer, m_printer->resolution(), items, &error);
        m_printer->setFullPage(false);
    }
    // A failure shows the error text that the print function filled in, and the sheet is
    // re-selected either way.
    if (!ok) Prompts().Error(error);
    SelectSheet(shown);
    return ok;
}
