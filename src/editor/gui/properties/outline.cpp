// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/gui/properties/stylepictures.h"
#include "editor/propertyfields.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Edits how outlines are drawn: pen style, line width, four line colours, the two-colour,
// inner-stripe and cross-stripe flags and a no-line flag, with read-only line length and node
// count rows and a reset button. The constructor uses two local lambdas that take a pointer to a
// TElement member, so one connection pattern serves all four colour fields and all three flags.
// Fill mirrors this with matching lambdas. It also recomputes m_linesOnly, which CaptionMessage
// reads to choose the panel caption, and it totals the length and nodes. The pen-style combo holds
// kPenStyles pictures, and a row index is the stored pen style.
constexpr int kPenStyles = 8;

// A check box with the colour it switches on beside it.
QWidget* pair(QCheckBox* box, TColorSwatch* swatch) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    // Zero margins let the pair sit flush in its row. The stretch of 1 on the box pushes the
    // swatch to the right edge.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box, 1);
    l->addWidget(swatch);
    return w;
}
} // namespace

TOutlineCategory::TOutlineCategory(TPropertyHost& host)
    : TPropertyCategory("OutlineCategory", TPropCategory::Outline, 8400, host) {
    PenStyleCombo = Named(new QComboBox, "PenStyleCombo");
    PenStyleCombo->setIconSize(kStylePictureSize);
    for (int i = 0; i < kPenStyles; ++i)
        PenStyleCombo->addItem(PenStyleIcon(i), QString());
    LineWidthSpin = Named(new TSpinEdit(0, 10000), "LineWidthSpin");
    LineColorSwatch = new TColorSwatch("LineColorSwatch");
    TwoColorCheck = Named(new QCheckBox, "TwoColorCheck");
    SecondLineColorSwatch = new TColorSwatch("SecondLineColorSwatch");
    InnerStripeCheck = Named(new QCheckBox, "InnerStripeCheck");
    InnerStripeColorSwatch = new TColorSwatch("InnerStripeColorSwatch");
    CrossStripesCheck = Named(new QCheckBox, "CrossStripesCheck");
    CrossStripeColorSwatch = new TColorSwatch("CrossStripeColorSwatch");
    NoLineCheck = Named(new QCheckBox, "NoLineCheck");
    LineLengthLabel = Named(new QLabel, "LineLengthLabel");
    NodeCountLabel = Named(new QLabel, "NodeCountLabel");
    ResetLineStyleButton = Named(new QPushButton, "ResetLineStyleButton");

    Row(8402, PenStyleCombo);
    Row(8403, LineWidthSpin);
    Row(8404, LineColorSwatch);
    Row(0, pair(TwoColorCheck, SecondLineColorSwatch));
    Row(0, pair(InnerStripeCheck, InnerStripeColorSwatch));
    Row(0, pair(CrossStripesCheck, CrossStripeColorSwatch));
    Row(0, NoLineCheck);
    // The values Row returns for the length and node rows are kept, so Fill can hide those rows
    // together with their value labels.
    m_lengthLabel = Row(8409, LineLengthLabel);
    m_nodesLabel = Row(8410, NodeCountLabel);
    Row(0, ResetLineStyleButton);

    // The getter returns -1 when the two style copies differ, and -1 never matches a row index.
    // For example, with PenStyle 2 and ShapePenStyle 0, picking row 2 still runs SetPenStyle so
    // that both copies are aligned.
    connect(PenStyleCombo, &QComboBox::activated, this, [this](int i) {
        // Unchanged only when both copies of the style already hold it.
        Apply(
            i, [](const TElement& e) { return e.ShapePenStyle == e.PenStyle ? e.PenStyle : -1; },
            [](TElement& e, int v) { SetPenStyle(e, v); });
    });
    connect(LineWidthSpin, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.LineWidth; },
            [](TElement& e, qint32 w) { e.LineWidth = w; }, true);
    });
    // The member pointer is captured by value because the connected lambdas run long after this
    // helper returns.
    auto colour = [this](TColorSwatch* s, qint32 TElement::*field) {
        connect(s, &TColorSwatch::ColorChosen, this, [this, field](qint32 c) {
            Apply(
                c, [field](const TElement& e) { return e.*field; },
                [field](TElement& e, qint32 v) { e.*field = v; });
        });
    };
    colour(LineColorSwatch, &TElement::LineColor);
    colour(SecondLineColorSwatch, &TElement::LineColor2);
    colour(InnerStripeColorSwatch, &TElement::InnerStripeColor);
    colour(CrossStripeColorSwatch, &TElement::CrossStripeColor);
    auto check = [this](QCheckBox* b, bool TElement::*field) {
        connect(b, &QCheckBox::clicked, this, [this, b, field] {
            // A box shown partially checked for a mixed selection would otherwise keep cycling
            // through the partial state; the click becomes a plain on or off.
            b->setTristate(false);
            Apply(
                b->isChecked(), [field](const TElement& e) { return e.*field; },
                [field](TElement& e, bool v) { e.*field = v; });
        });
    };
    check(TwoColorCheck, &TElement::TwoColor);
    check(InnerStripeCheck, &TElement::InnerStripe);
    check(CrossStripesCheck, &TElement::CrossStripes);
    connect(NoLineCheck, &QCheckBox::clicked, this, [this] {
        NoLineCheck->setTristate(false);
        const bool on = NoLineCheck->isChecked();
        // Turning the line off is also a change for an element that already has NoLine but has
        // NoFill set. For example, NoLine true, NoFill true and on true still call SetNoLine.
        ApplyChange([on](const TElement& e) { return e.NoLine != on || (on && e.NoFill); },
                    [on](TElement& e) { SetNoLine(e, on); });
    });
    connect(ResetLineStyleButton, &QPushButton::clicked, this, [this] {
        // Always a change: the factory style is written whatever the elements hold.
        ApplyChange([](const TElement&) { return true; }, [](TElement& e) { e.ResetStyle(); },
                    true);
    });
}

int TOutlineCategory::CaptionMessage() const {
    // m_linesOnly is set in Fill from whether the edited elements' type mask lies within
    // kLineTypes, so the caption reflects the last Fill.
    return m_linesOnly ? 8401 : 8400;
}

void TOutlineCategory::Translate() {
    TwoColorCheck->setText(GetMessage(8405));
    InnerStripeCheck->setText(GetMessage(8406));
    CrossStripesCheck->setText(GetMessage(8407));
    NoLineCheck->setText(GetMessage(8408));
    ResetLineStyleButton->setText(GetMessage(8411));
    TPropertyCategory::Translate();
}

void TOutlineCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    // TypeMask covers every edited element, not only those of this category's types.
    m_linesOnly = MaskWithin(TypeMask(edited), kLineTypes);
    const auto pen = Gather<int>(edited, t, [](const TElement& e) { return int(e.PenStyle); });
    ShowEntry(PenStyleCombo, pen.Value, pen.Mixed);
    const auto width = Gather<qint32>(edited, t, [](const TElement& e) { return e.LineWidth; });
    LineWidthSpin->setValue(width.Value);
    MarkMixed(LineWidthSpin, width.Mixed);
    auto colour = [&](TColorSwatch* s, qint32 TElement::*field) {
        const auto c = Gather<qint32>(edited, t, [field](const TElement& e) { return e.*field; });
        s->ShowColor(c.Value, c.Mixed);
    };
    colour(LineColorSwatch, &TElement::LineColor);
    colour(SecondLineColorSwatch, &TElement::LineColor2);
    colour(InnerStripeColorSwatch, &TElement::InnerStripeColor);
    colour(CrossStripeColorSwatch, &TElement::CrossStripeColor);
    auto check = [&](QCheckBox* b, bool TElement::*field) {
        const auto c = Gather<bool>(edited, t, [field](const TElement& e) { return e.*field; });
        ShowCheck(b, c.Value, c.Mixed);
    };
    check(TwoColorCheck, &TElement::TwoColor);
    check(InnerStripeCheck, &TElement::InnerStripe);
    check(CrossStripesCheck, &TElement::CrossStripes);
    check(NoLineCheck, &TElement::NoLine);
    // The totals loop over every edited element, with no filtering by Types(), adding whatever
    // LineLength and NodeCount report for each.
    double length = 0;
    int nodes = 0;
    for (const TElement* e : edited) {
        length += LineLength(*e);
        nodes += NodeCount(*e);
    }
    // The test is true when at least one edited element has a line type, because the bitwise AND
    // only needs one shared bit.
    const bool lines = TypeMask(edited) & kLineTypes;
    // Length and nodes are those of the lines among the edited elements.
    LineLengthLabel->setText(FormatLength(ShownLength(length, m_host.Scale())));
    NodeCountLabel->setText(QString::number(nodes));
    // The value labels and their row labels share one visibility, so a row is never left half
    // shown.
    for (QWidget* w : {static_cast<QWidget*>(LineLengthLabel), static_cast<QWidget*>(NodeCountLabel),
                       static_cast<QWidget*>(m_lengthLabel), static_cast<QWidget*>(m_nodesLabel)})
        w->setVisible(lines && nodes > 0); // a preset line has no points to count
    // The count comes from the line-width gather.
    SetCount(width.Count);
}
