// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/labelfontsdlg.h"

#include "document/customcolors.h"
#include "elements/renderer.h"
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
// Colours hold red in the low byte, green in the next and blue in the third; 0x00FF8000 gives red
// 0x00, green 0x80, blue 0xFF. The top byte is ignored.
QColor toQColor(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// The inverse of toQColor; alpha is dropped, so the result lies in 0 .. 0xFFFFFF.
qint32 fromQColor(const QColor& c) {
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Preview layout in world units (1/10 mm): the body's top edge and the contact pair's line.
constexpr float kBodyLeft = 60, kBodyTop = 110, kBodyRight = 200, kBodyBottom = 150;
// The preview world is 300 by 250 units; paintEvent scales it to fit the widget.
constexpr float kContactLine = 230, kPreviewWidth = 300, kPreviewHeight = 250;

// Moves the text so that the top-left corner of its normalized bounds lands on (left, top). The
// bounds must be measured after the text has its font, since the font sets their size.
void place(TText& t, float left, float top) {
    const TRRect b = NormalizedRect(t.GetBounds());
    t.MoveBy({left - b.Left, top - b.Top});
}
} // namespace

TLabelPreview::TLabelPreview(QWidget* parent) : QWidget(parent) {
    // The four samples in order: designator, value and the two contacts; Label(index) returns them
    // by this index.
    const char* const texts[] = {"R1", "4k7", "1", "2"};
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = std::make_unique<TText>();
        m_labels[i]->SetSourceText(QString::fromLatin1(texts[i]));
    }
    setMinimumSize(240, 180);
    // A white background, like a sheet, whatever the style's palette.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

TLabelPreview::~TLabelPreview() = default;

const TText& TLabelPreview::Label(int index) const {
    // No range check: index must be 0 to 3.
    return *m_labels[index];
}

QSize TLabelPreview::sizeHint() const {
    return {300, 220};
}

void TLabelPreview::SetFonts(const TLabelFonts& fonts) {
    // Both contact samples share the contact font.
    const TTextFont* f[] = {&fonts.Designator, &fonts.Value, &fonts.Contact, &fonts.Contact};
    for (int i = 0; i < 4; ++i) {
        TText& t = *m_labels[i];
        // Each text is laid out again from its source with its new font, height and left
        // alignment, so that its bounds are current before it is placed.
        t.SetTextAndFormat(t.SourceText, *f[i], taLeft, f[i]->Height);
    }
    // Designator and value stand above the body, as a component places them.
    const float designator = fonts.Designator.Height, value = fonts.Value.Height;
    // Each row counts as 1.1 times its font height, rounded. With designator and value heights of
    // 25, the value's top lies at 110 - 28 = 82 and the designator's at 110 - 28 - 28 - 4 = 50,
    // leaving 4 units between them.
    place(*m_labels[0], kBodyLeft, kBodyTop - std::round(designator * 1.1f) - std::round(value * 1.1f) - 4);
    place(*m_labels[1], kBodyLeft, kBodyTop - std::round(value * 1.1f));
    // The contact pair: one at the left end of its line, one right-aligned at the other end.
    const float k = std::round(fonts.Contact.Height * 1.1f);
    place(*m_labels[2], kBodyLeft, kContactLine - k);
    // The right contact's width is measured before it is moved, so its right edge ends on
    // kBodyRight; moving does not change the width.
    const TRRect b2 = NormalizedRect(m_labels[3]->GetBounds());
    place(*m_labels[3], kBodyRight - b2.Width(), kContactLine - k);
    update();
}

void TLabelPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TView view;
    // The world is scaled evenly by the smaller ratio and centred on the other axis. For a 300 by
    // 220 widget: zoom = min(1, 0.88) = 0.88, OffsetX = (300 - 264) / 2 = 18, OffsetY = 0.
    const float zoom = std::min(width() / kPreviewWidth, height() / kPreviewHeight);
    view.ZoomX = view.ZoomY = zoom;
    view.OffsetX = (width() - kPreviewWidth * zoom) / 2;
    view.OffsetY = (height() - kPreviewHeight * zoom) / 2;
    TDrawContext dc(painter, view, true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // The body rectangle and the contact pair's line are drawn in 1.5-pixel black before the
    // texts, so the texts lie on top.
    painter.drawRect(QRectF(view.WorldToScreen({kBodyLeft, kBodyTop}),
                            view.WorldToScreen({kBodyRight, kBodyBottom})));
    painter.drawLine(view.WorldToScreen({kBodyLeft, kContactLine}),
                     view.WorldToScreen({kBodyRight, kContactLine}));
    for (const auto& t : m_labels)
        t->Draw(dc);
}

TLabelFontsDlg::TLabelFontsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BTFontDlg"));
    DesignatorGroup = makeGroup("Designator");
    ValueGroup = makeGroup("Value");
    ContactGroup = makeGroup("Contact");
    ApplyToGroup = Named(new QGroupBox, "ApplyToGroup");
    WholeProjectRadio = Named(new QRadioButton, "WholeProjectRadio");
    CurrentPageRadio = Named(new QRadioButton, "CurrentPageRadio");
    SelectedRadio = Named(new QRadioButton, "SelectedRadio");
    LibraryPageRadio = Named(new QRadioButton, "LibraryPageRadio");
    SelectedRadio->setChecked(true);
    Preview = Named(new TLabelPreview, "Preview");
    OkButton = Named(new QPushButton(QStringLiteral("OK")), "OkButton");
    CancelButton = Named(new QPushButton, "CancelButton");
    OkButton->setDefault(true);

    auto* scope = new QVBoxLayout(ApplyToGroup);
    for (QRadioButton* rb : {WholeProjectRadio, CurrentPageRadio, SelectedRadio, LibraryPageRadio})
        scope->addWidget(rb);
    auto* left = new QVBoxLayout;
    for (TFontGroup* g : {&DesignatorGroup, &ValueGroup, &ContactGroup})
        left->addWidget(g->Box);
    auto* right = new QVBoxLayout;
    right->addWidget(Preview, 1);
    right->addWidget(ApplyToGroup);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    for (TFontGroup* g : {&DesignatorGroup, &ValueGroup, &ContactGroup})
        connect(g->Color, &QPushButton::clicked, this, [this, g] { pickColor(*g); });
    for (TFontGroup* g : {&DesignatorGroup, &ValueGroup, &ContactGroup})
        g->Font->setMaxVisibleItems(24);
    Translate();
    TLabelFonts fonts;
    // Converts a text style into a label font: name, height and colour are copied as they are, and
    // bold and italic become the style bits.
    auto fromStyle = [](const TTextStyle& s) {
        TTextFont f;
        f.Name = s.Name;
        f.Height = s.Height;
        f.Color = s.Color;
        f.Style = quint8((s.Bold ? fsBold : 0) | (s.Italic ? fsItalic : 0));
        return f;
    };
    fonts.Designator = fromStyle(g_TextSettings.TextDesignator);
    fonts.Value = fromStyle(g_TextSettings.TextValue);
    fonts.Contact = fromStyle(g_TextSettings.TextContact);
    // m_familiesLoaded is still false here, so the font lists hold only the three styles' names
    // until the first showing adds the system families.
    Prepare(fonts, true, false);
}

// The widgets are made without a parent; the grid layout installed on Box takes them over, and Box
// goes into the dialog's layout in the constructor.
TLabelFontsDlg::TFontGroup TLabelFontsDlg::makeGroup(const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    TFontGroup g;
    g.Box = new QGroupBox;
    g.Box->setObjectName(p + QStringLiteral("Group"));
    g.Font = new QComboBox;
    g.Font->setObjectName(p + QStringLiteral("FontCombo"));
    g.Height = new QSpinBox;
    g.Height->setObjectName(p + QStringLiteral("HeightSpin"));
    // Heights are in 1/10 mm, 1 to 10000; fill shows a negative height by its absolute value.
    g.Height->setRange(1, 10000);
    g.Height->setSuffix(QStringLiteral(" x 0,1 mm"));
    g.Color = new QPushButton;
    g.Color->setObjectName(p + QStringLiteral("ColorButton"));
    g.Color->setFixedSize(40, 22);
    g.Color->setAutoDefault(false);
    g.Bold = new QCheckBox;
    g.Bold->setObjectName(p + QStringLiteral("BoldCheck"));
    g.Italic = new QCheckBox;
    g.Italic->setObjectName(p + QStringLiteral("ItalicCheck"));
    auto* grid = new QGridLayout(g.Box);
    grid->addWidget(g.Font, 0, 0, 1, 3);
    grid->addWidget(g.Height, 1, 0);
    grid->addWidget(g.Color, 1, 1);
    grid->addWidget(g.Bold, 2, 0);
    grid->addWidget(g.Italic, 2, 1);
    // Any change of font, height, bold or italic redraws the preview, except while m_filling is
    // set.
    connect(g.Font, &QComboBox::currentIndexChanged, this, &TLabelFontsDlg::updatePreview);
    connect(g.Height, &QSpinBox::valueChanged, this, &TLabelFontsDlg::updatePreview);
    connect(g.Bold, &QCheckBox::toggled, this, &TLabelFontsDlg::updatePreview);
    connect(g.Italic, &QCheckBox::toggled, this, &TLabelFontsDlg::updatePreview);
    return g;
}

void TLabelFontsDlg::Translate() {
    setWindowTitle(GetMessage(6300));
    const std::pair<TFontGroup*, int> groups[] = {{&DesignatorGroup, 6301}, {&ValueGroup, 6304}, {&ContactGroup, 6305}};
    // Bold and Italic get the same captions in all three groups.
    for (auto [g, id] : groups) {
        g->Box->setTitle(GetMessage(id));
        g->Bold->setText(GetMessage(6302));
        g->Italic->setText(GetMessage(6303));
    }
    ApplyToGroup->setTitle(GetMessage(6307));
    WholeProjectRadio->setText(GetMessage(6308));
    CurrentPageRadio->setText(GetMessage(6309));
    SelectedRadio->setText(GetMessage(6310));
    LibraryPageRadio->setText(GetMessage(6311));
    CancelButton->setText(GetMessage(6315));
}

QStringList TLabelFontsDlg::UsableFamilies(const QStringList& families) {
    QStringList out;
    for (const QString& f : families) {
        // Skips empty names and names beginning with "@", then every family that is not scalable
        // or whose raw font data is not valid; the input order is kept.
        if (f.isEmpty() || f.startsWith(u'@')) continue;
        if (!QFontDatabase::isScalable(f)) continue;
        if (!QRawFont::fromFont(QFont(f)).isValid()) continue;
        out.append(f);
    }
    return out;
}

void TLabelFontsDlg::LoadFamilies() {
    // Runs once only; later calls, later showings included, do nothing.
    if (m_familiesLoaded) return;
    m_familiesLoaded = true;
    const QStringList families = UsableFamilies(QFontDatabase::families());
    // m_filling keeps each clear and setCurrentIndex from redrawing the preview.
    m_filling = true;
    for (TFontGroup* g : {&DesignatorGroup, &ValueGroup, &ContactGroup}) {
        const QString chosen = g->Font->currentText();
        g->Font->clear();
        g->Font->addItems(families);
        // The name chosen before, matched without regard to case, stays chosen; a name the system
        // lacks is added at the end. An empty choice finds nothing and leaves index -1, no current
        // item.
        int i = g->Font->findText(chosen, Qt::MatchFixedString);
        if (i < 0 && !chosen.isEmpty()) {
            g->Font->addItem(chosen);
            i = g->Font->count() - 1;
        }
        g->Font->setCurrentIndex(i);
    }
    m_filling = false;
}

void TLabelFontsDlg::showEvent(QShowEvent* event) {
    // The families are loaded before the base class shows the dialog, so the lists are full when
    // it first appears.
    LoadFamilies();
    QDialog::showEvent(event);
}

void TLabelFontsDlg::Prepare(const TLabelFonts& fonts, bool componentsSelected, bool libraryPage) {
    // The three groups fill with the preview held back; the single updatePreview at the end draws
    // all three together.
    m_filling = true;
    fill(DesignatorGroup, fonts.Designator);
    fill(ValueGroup, fonts.Value);
    fill(ContactGroup, fonts.Contact);
    m_filling = false;
    SelectedRadio->setEnabled(componentsSelected);
    LibraryPageRadio->setEnabled(libraryPage);
    (componentsSelected ? SelectedRadio : CurrentPageRadio)->setChecked(true);
    updatePreview();
}

void TLabelFontsDlg::fill(TFontGroup& g, const TTextFont& f) {
    // The name is matched without regard to case.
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
    // A negative colour is shown and kept as 0, black.
    g.ColorValue = f.Color < 0 ? 0 : f.Color;
    g.Color->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(g.ColorValue).name()));
}

TTextFont TLabelFontsDlg::read(const TFontGroup& g) const {
    TTextFont f;
    f.Name = g.Font->currentText();
    // The height reads back positive, since the spin box starts at 1.
    f.Height = g.Height->value();
    f.Color = g.ColorValue;
    f.Style = quint8((g.Bold->isChecked() ? fsBold : 0) | (g.Italic->isChecked() ? fsItalic : 0));
    return f;
}

TLabelFonts TLabelFontsDlg::Fonts() const {
    return {read(DesignatorGroup), read(ValueGroup), read(ContactGroup)};
}

// The whole-project radio is tested first; a checked but disabled Selected or Library radio falls
// back to Sheet, as does the current-sheet radio.
TLabelScope TLabelFontsDlg::Scope() const {
    if (WholeProjectRadio->isChecked()) return TLabelScope::All;
    if (SelectedRadio->isChecked() && SelectedRadio->isEnabled()) return TLabelScope::Selected;
    if (LibraryPageRadio->isChecked() && LibraryPageRadio->isEnabled()) return TLabelScope::Library;
    return TLabelScope::Sheet;
}

void TLabelFontsDlg::pickColor(TFontGroup& g) {
    // When ColorHook is set it takes the place of the colour dialog, and the custom colours file
    // is then neither loaded nor saved.
    qint32 chosen = -1;
    if (ColorHook) {
        chosen = ColorHook(g.ColorValue);
    } else {
        TCustomColors custom = DefaultCustomColors();
        const QString file = CustomColorsFileName();
        // The saved custom colours fill as many of QColorDialog's custom slots as both have; if
        // loading fails the slots stay as they were.
        if (LoadCustomColors(file, custom))
            for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
                QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
        QColorDialog dialog(toQColor(g.ColorValue), this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // Cancel leaves the group's colour, the custom colours file and the preview untouched.
        if (dialog.exec() != QDialog::Accepted) return;
        chosen = fromQColor(dialog.selectedColor());
        // The custom slots, which the user may have edited in the dialog, are read back and saved
        // only after a confirmed choice.
        for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
            custom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
        SaveCustomColors(file, custom); // losing the custom colours costs nothing else
    }
    // A negative result is stored as 0, black.
    g.ColorValue = chosen < 0 ? 0 : chosen;
    g.Color->setStyleSheet(
        QStringLiteral("background-color: %1").arg(toQColor(g.ColorValue).name()));
    updatePreview();
}

void TLabelFontsDlg::updatePreview() {
    // Skipped while m_filling is set, so a batch of control changes gives one redraw.
    if (!m_filling) Preview->SetFonts(Fonts());
}
