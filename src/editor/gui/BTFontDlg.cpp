// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/BTFontDlg.h"

#include "document/customcolors.h"
#include "elements/MyD2D.h"
#include "elements/text.h"
#include "elements/textsettings.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Colours are packed as 0x00BBGGRR, with red in the low byte and blue in the third. For example,
// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, and the top byte is dropped.
QColor toQColor(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// This is the inverse of toQColor. Alpha is not stored, so fromQColor(toQColor(c)) gives back c
// only when c's top byte is zero.
qint32 fromQColor(const QColor& c) {
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Preview layout in world units (1/10 mm): the body's top edge and the contact pair's line.
constexpr float kBodyLeft = 60, kBodyTop = 110, kBodyRight = 200, kBodyBottom = 150;
// The preview's world area is 300 × 250, and paintEvent fits that whole area into the widget.
constexpr float kContactLine = 230, kPreviewWidth = 300, kPreviewHeight = 250;

// Moves the text by the distance from the top-left of its normalized bounds to (left, top), so the
// bounds start exactly there.
void place(TText& t, float left, float top) {
    const TRRect b = NormalizedRect(t.GetBounds());
    t.MoveBy({left - b.Left, top - b.Top});
}
} // namespace

TLabelPreview::TLabelPreview(QWidget* parent) : QWidget(parent) {
    // There are four fixed sample labels. Indexes 0 and 1 take the designator and value fonts, and
    // 2 and 3 share the contact font, which is the order SetFonts relies on.
    const char* const texts[] = {"R1", "4k7", "1", "2"};
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = std::make_unique<TText>();
        m_labels[i]->SetSourceText(QString::fromLatin1(texts[i]));
    }
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

TLabelPreview::~TLabelPreview() = default;

const TText& TLabelPreview::Label(int index) const {
    return *m_labels[index];
}

QSize TLabelPreview::sizeHint() const {
    return {300, 220};
}

void TLabelPreview::SetFonts(const TLabelFonts& fonts) {
    // The contact font serves both contact labels, so f has four entries that line up with
    // m_labels. Each label is reformatted from its unchanged source text.
    const TTextFont* f[] = {&fonts.Designator, &fonts.Value, &fonts.Contact, &fonts.Contact};
    for (int i = 0; i < 4; ++i) {
        TText& t = *m_labels[i];
        t.SetTextAndFormat(t.SourceText, *f[i], taLeft, f[i]->Height);
    }
    // Designator and value stand above the body, as a component places them.
    const float bez = fonts.Designator.Height, wert = fonts.Value.Height;
    // Each line is given 1.1 times its font height, rounded. With designator height 35 and value
    // height 25 the rows take 39 and 28, so the designator's top is 110 − 39 − 28 − 4 = 39 and the
    // value's top is 82. The value's row then ends on the body's top edge.
    place(*m_labels[0], kBodyLeft, kBodyTop - std::round(bez * 1.1f) - std::round(wert * 1.1f) - 4);
    place(*m_labels[1], kBodyLeft, kBodyTop - std::round(wert * 1.1f));
    // The contact pair: one at the left end of its line, one right-aligned at the other end.
    const float k = std::round(fonts.Contact.Height * 1.1f);
    place(*m_labels[2], kBodyLeft, kContactLine - k);
    const TRRect b2 = NormalizedRect(m_labels[3]->GetBounds());
    // The width is read after the reformatting above, so right-alignment uses the new font. A
    // label 30 wide starts at 170 and ends on the line's right end at 200.
    place(*m_labels[3], kBodyRight - b2.Width(), kContactLine - k);
    update();
}

void TLabelPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TView view;
    // One zoom for both axes keeps the proportions. The smaller ratio makes the whole area fit,
    // and the offsets centre it: a 300 × 220 widget gets zoom 0.88 and offsets 18 and 0.
    const float zoom = std::min(width() / kPreviewWidth, height() / kPreviewHeight);
    view.ZoomX = view.ZoomY = zoom;
    view.OffsetX = (width() - kPreviewWidth * zoom) / 2;
    view.OffsetY = (height() - kPreviewHeight * zoom) / 2;
    TDrawContext dc(painter, view, true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawRect(QRectF(view.WorldToScreen({kBodyLeft, kBodyTop}),
                            view.WorldToScreen({kBodyRight, kBodyBottom})));
    painter.drawLine(view.WorldToScreen({kBodyLeft, kContactLine}),
                     view.WorldToScreen({kBodyRight, kContactLine}));
    for (const auto& t : m_labels)
        t->Draw(dc);
}

TBTFontDlg::TBTFontDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BTFontDlg"));
    Bez = makeGroup("Bez");
    Wert = makeGroup("Wert");
    Kontakt = makeGroup("Kontakt");
    GB_Anwenden = Named(new QGroupBox, "GB_Anwenden");
    RB_Alles = Named(new QRadioButton, "RB_Alles");
    RB_Seite = Named(new QRadioButton, "RB_Seite");
    RB_Markierte = Named(new QRadioButton, "RB_Markierte");
    RB_Bibo = Named(new QRadioButton, "RB_Bibo");
    // This is only an initial state, because Prepare at the end of the constructor checks a scope
    // button again.
    RB_Markierte->setChecked(true);
    P_Vorschau = Named(new TLabelPreview, "P_Vorschau");
    B_OK = Named(new QPushButton(QStringLiteral("OK")), "B_OK");
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    B_OK->setDefault(true);

    auto* scope = new QVBoxLayout(GB_Anwenden);
    for (QRadioButton* rb : {RB_Alles, RB_Seite, RB_Markierte, RB_Bibo})
        scope->addWidget(rb);
    auto* left = new QVBoxLayout;
    for (TGroup* g : {&Bez, &Wert, &Kontakt})
        left->addWidget(g->Box);
    auto* right = new QVBoxLayout;
    right->addWidget(P_Vorschau, 1);
    right->addWidget(GB_Anwenden);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // The lambdas hold pointers to the dialog's own group members, which live as long as the
    // dialog and its connections.
    for (TGroup* g : {&Bez, &Wert, &Kontakt})
        connect(g->Color, &QPushButton::clicked, this, [this, g] { pickColor(*g); });
    for (TGroup* g : {&Bez, &Wert, &Kontakt})
        g->Font->setMaxVisibleItems(24);
    Translate();
    // The dialog starts from the global text settings. LoadFamilies fills the font lists later, on
    // first show, and keeps these names.
    TLabelFonts fonts;
    auto fromStyle = [](const TTextStyle& s) {
        TTextFont f;
        f.Name = s.Name;
        f.Height = s.Height;
        f.Color = s.Color;
        // Bold and italic are folded into the Style bits the same way read does it.
        f.Style = quint8((s.Bold ? fsBold : 0) | (s.Italic ? fsItalic : 0));
        return f;
    };
    fonts.Designator = fromStyle(g_TextSettings.TextBez);
    fonts.Value = fromStyle(g_TextSettings.TextWert);
    fonts.Contact = fromStyle(g_TextSettings.TextKontakt);
    Prepare(fonts, true, false);
}

// Builds one group of font controls with object names formed from the prefix, so "Bez" gives
// CB_Bez_Font, SE_Bez_mmHoehe, P_Bez_Farbe and so on. The grid layout on Box makes Box the parent
// of every control.
TBTFontDlg::TGroup TBTFontDlg::makeGroup(const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    TGroup g;
    g.Box = new QGroupBox;
    g.Box->setObjectName(QStringLiteral("GB_") + p);
    g.Font = new QComboBox;
    g.Font->setObjectName(QStringLiteral("CB_%1_Font").arg(p));
    g.Height = new QSpinBox;
    g.Height->setObjectName(QStringLiteral("SE_%1_mmHoehe").arg(p));
    // Height is in tenths of a millimetre, from 1 to 10000. fill shows the absolute value, so a
    // negative stored height appears positive.
    g.Height->setRange(1, 10000);
    g.Height->setSuffix(QStringLiteral(" x 0,1 mm"));
    g.Color = new QPushButton;
    g.Color->setObjectName(QStringLiteral("P_%1_Farbe").arg(p));
    g.Color->setFixedSize(40, 22);
    // Because this is not an auto-default button, ENTER goes to OK and does not open the colour
    // picker.
    g.Color->setAutoDefault(false);
    g.Bold = new QCheckBox;
    g.Bold->setObjectName(QStringLiteral("CB_%1_Fett").arg(p));
    g.Italic = new QCheckBox;
    g.Italic->setObjectName(QStringLiteral("CB_%1_Kursiv").arg(p));
    auto* grid = new QGridLayout(g.Box);
    grid->addWidget(g.Font, 0, 0, 1, 3);
    grid->addWidget(g.Height, 1, 0);
    grid->addWidget(g.Color, 1, 1);
    grid->addWidget(g.Bold, 2, 0);
    grid->addWidget(g.Italic, 2, 1);
    // Every control change redraws the preview through updatePreview, which does nothing while
    // m_filling is set. The colour button goes through pickColor instead.
    connect(g.Font, &QComboBox::currentIndexChanged, this, &TBTFontDlg::updatePreview);
    connect(g.Height, &QSpinBox::valueChanged, this, &TBTFontDlg::updatePreview);
    connect(g.Bold, &QCheckBox::toggled, this, &TBTFontDlg::updatePreview);
    connect(g.Italic, &QCheckBox::toggled, this, &TBTFontDlg::updatePreview);
    return g;
}

void TBTFontDlg::Translate() {
    setWindowTitle(GetMessage(6300));
    const std::pair<TGroup*, int> groups[] = {{&Bez, 6301}, {&Wert, 6304}, {&Kontakt, 6305}};
    for (auto [g, id] : groups) {
        g->Box->setTitle(GetMessage(id));
        g->Bold->setText(GetMessage(6302));
        g->Italic->setText(GetMessage(6303));
    }
    GB_Anwenden->setTitle(GetMessage(6307));
    RB_Alles->setText(GetMessage(6308));
    RB_Seite->setText(GetMessage(6309));
    RB_Markierte->setText(GetMessage(6310));
    RB_Bibo->setText(GetMessage(6311));
    B_Abbrechen->setText(GetMessage(6315));
}

// Keeps the input order. It drops empty names, names starting with '@', families that are not
// scalable, and families from which no valid raw font can be made.
QStringList TBTFontDlg::UsableFamilies(const QStringList& families) {
    QStringList out;
    for (const QString& f : families) {
        if (f.isEmpty() || f.startsWith(u'@')) continue;
        if (!QFontDatabase::isScalable(f)) continue;
        if (!QRawFont::fromFont(QFont(f)).isValid()) continue;
        out.append(f);
    }
    return out;
}

// Runs once per dialog. The flag is set first, so even an empty scan is not repeated.
void TBTFontDlg::LoadFamilies() {
    if (m_familiesLoaded) return;
    m_familiesLoaded = true;
    const QStringList families = UsableFamilies(QFontDatabase::families());
    m_filling = true;
    for (TGroup* g : {&Bez, &Wert, &Kontakt}) {
        const QString chosen = g->Font->currentText();
        g->Font->clear();
        g->Font->addItems(families);
        // MatchFixedString compares without case, so a stored name in a different case finds the
        // system's entry. A name the list lacks is appended and stays selected. An empty name with
        // no match leaves index −1, which clears the selection.
        int i = g->Font->findText(chosen, Qt::MatchFixedString);
        if (i < 0 && !chosen.isEmpty()) {
            g->Font->addItem(chosen);
            i = g->Font->count() - 1;
        }
        g->Font->setCurrentIndex(i);
    }
    m_filling = false;
}

void TBTFontDlg::showEvent(QShowEvent* event) {
    LoadFamilies();
    QDialog::showEvent(event);
}

// m_filling stops each field change from redrawing the preview. The single updatePreview call at
// the end then draws all three fonts together.
void TBTFontDlg::Prepare(const TLabelFonts& fonts, bool componentsSelected, bool libraryPage) {
    m_filling = true;
    fill(Bez, fonts.Designator);
    fill(Wert, fonts.Value);
    fill(Kontakt, fonts.Contact);
    m_filling = false;
    RB_Markierte->setEnabled(componentsSelected);
    RB_Bibo->setEnabled(libraryPage);
    (componentsSelected ? RB_Markierte : RB_Seite)->setChecked(true);
    updatePreview();
}

void TBTFontDlg::fill(TGroup& g, const TTextFont& f) {
    int i = g.Font->findText(f.Name, Qt::MatchFixedString);
    if (i < 0) {
        // A font the system lacks keeps its name; it draws in the substitute.
        g.Font->addItem(f.Name);
        i = g.Font->count() - 1;
    }
    g.Font->setCurrentIndex(i);
    g.Height->setValue(std::abs(f.Height));
    g.Bold->setChecked(f.Bold());
    g.Italic->setChecked(f.Italic());
    // A negative colour is shown and kept as 0, which toQColor turns into black.
    g.ColorValue = f.Color < 0 ? 0 : f.Color;
    g.Color->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(g.ColorValue).name()));
}

// The colour comes from ColorValue, not from the button's style sheet. The height is the spin box
// value, which its range keeps at 1 or more.
TTextFont TBTFontDlg::read(const TGroup& g) const {
    TTextFont f;
    f.Name = g.Font->currentText();
    f.Height = g.Height->value();
    f.Color = g.ColorValue;
    f.Style = quint8((g.Bold->isChecked() ? fsBold : 0) | (g.Italic->isChecked() ? fsItalic : 0));
    return f;
}

TLabelFonts TBTFontDlg::Fonts() const {
    return {read(Bez), read(Wert), read(Kontakt)};
}

// All is checked first, then Selected and Library, each only when its button is enabled. Anything
// else, including a button that is checked but disabled, counts as Sheet.
TLabelScope TBTFontDlg::Scope() const {
    if (RB_Alles->isChecked()) return TLabelScope::All;
    if (RB_Markierte->isChecked() && RB_Markierte->isEnabled()) return TLabelScope::Selected;
    if (RB_Bibo->isChecked() && RB_Bibo->isEnabled()) return TLabelScope::Library;
    return TLabelScope::Sheet;
}

void TBTFontDlg::pickColor(TGroup& g) {
    qint32 chosen = -1;
    // When ColorHook is set, it replaces both the colour dialog and the custom-colour file. A
    // negative result becomes 0 below.
    if (ColorHook) {
        chosen = ColorHook(g.ColorValue);
    } else {
        TCustomColors custom = DefaultCustomColors();
        const QString file = CustomColorsFileName();
        // Saved custom colours fill as many dialog slots as both the dialog and the list hold. If
        // loading fails the slots keep their contents, yet after OK they are still read back and
        // saved to the file.
        if (LoadCustomColors(file, custom))
            for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
                QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
        QColorDialog dialog(toQColor(g.ColorValue), this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // Cancel returns before anything is saved or changed, so custom colours edited in a
        // cancelled dialog are not kept.
        if (dialog.exec() != QDialog::Accepted) return;
        chosen = fromQColor(dialog.selectedColor());
        for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
            custom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
        SaveCustomColors(file, custom); // losing the custom colours costs nothing else
    }
    g.ColorValue = chosen < 0 ? 0 : chosen;
    g.Color->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(g.ColorValue).name()));
    updatePreview();
}

// Skipped while m_filling is set, so filling many fields at once does not redraw the preview for
// each one.
void TBTFontDlg::updatePreview() {
    if (!m_filling) P_Vorschau->SetFonts(Fonts());
}
