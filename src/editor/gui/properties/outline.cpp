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
constexpr int kPenStyles = 8;

// A check box with the colour it switches on beside it.
QWidget* pair(QCheckBox* box, TColorSwatch* swatch) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box, 1);
    l->addWidget(swatch);
    return w;
}
} // namespace

TOutlineCategory::TOutlineCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Umriss", TPropCategory::Outline, 8400, host) {
    CB_PenStyle = Named(new QComboBox, "CB_PenStyle");
    CB_PenStyle->setIconSize(kStylePictureSize);
    for (int i = 0; i < kPenStyles; ++i)
        CB_PenStyle->addItem(PenStyleIcon(i), QString());
    SE_Breite = Named(new TSpinEdit(0, 10000), "SE_Breite");
    P_Farbe = new TColorSwatch("P_Farbe");
    CB_Zweifarbig = Named(new QCheckBox, "CB_Zweifarbig");
    P_Farbe2 = new TColorSwatch("P_Farbe2");
    CB_LineInner = Named(new QCheckBox, "CB_LineInner");
    P_LineInnerColor = new TColorSwatch("P_LineInnerColor");
    CB_LineQuer = Named(new QCheckBox, "CB_LineQuer");
    P_LineQuerColor = new TColorSwatch("P_LineQuerColor");
    CB_NoLine = Named(new QCheckBox, "CB_NoLine");
    L_Linienlaenge = Named(new QLabel, "L_Linienlaenge");
    L_KnotenAnz = Named(new QLabel, "L_KnotenAnz");
    B_SetLineDefault = Named(new QPushButton, "B_SetLineDefault");

    Row(8402, CB_PenStyle);
    Row(8403, SE_Breite);
    Row(8404, P_Farbe);
    Row(0, pair(CB_Zweifarbig, P_Farbe2));
    Row(0, pair(CB_LineInner, P_LineInnerColor));
    Row(0, pair(CB_LineQuer, P_LineQuerColor));
    Row(0, CB_NoLine);
    m_lengthLabel = Row(8409, L_Linienlaenge);
    m_nodesLabel = Row(8410, L_KnotenAnz);
    Row(0, B_SetLineDefault);

    connect(CB_PenStyle, &QComboBox::activated, this, [this](int i) {
        // Unchanged only when both copies of the style already hold it.
        Apply(
            i, [](const TElement& e) { return e.ShapePenStyle == e.PenStyle ? e.PenStyle : -1; },
            [](TElement& e, int v) { SetPenStyle(e, v); });
    });
    connect(SE_Breite, &QSpinBox::valueChanged, this, [this](int v) {
        Apply(
            qint32(v), [](const TElement& e) { return e.LineWidth; },
            [](TElement& e, qint32 w) { e.LineWidth = w; }, true);
    });
    auto colour = [this](TColorSwatch* s, qint32 TElement::*field) {
        connect(s, &TColorSwatch::ColorChosen, this, [this, field](qint32 c) {
            Apply(
                c, [field](const TElement& e) { return e.*field; },
                [field](TElement& e, qint32 v) { e.*field = v; });
        });
    };
    colour(P_Farbe, &TElement::LineColor);
    colour(P_Farbe2, &TElement::LineColor2);
    colour(P_LineInnerColor, &TElement::InnerStripeColor);
    colour(P_LineQuerColor, &TElement::CrossStripeColor);
    auto check = [this](QCheckBox* b, bool TElement::*field) {
        connect(b, &QCheckBox::clicked, this, [this, b, field] {
            b->setTristate(false);
            Apply(
                b->isChecked(), [field](const TElement& e) { return e.*field; },
                [field](TElement& e, bool v) { e.*field = v; });
        });
    };
    check(CB_Zweifarbig, &TElement::TwoColor);
    check(CB_LineInner, &TElement::InnerStripe);
    check(CB_LineQuer, &TElement::CrossStripes);
    connect(CB_NoLine, &QCheckBox::clicked, this, [this] {
        CB_NoLine->setTristate(false);
        const bool on = CB_NoLine->isChecked();
        ApplyChange([on](const TElement& e) { return e.NoLine != on || (on && e.NoFill); },
                    [on](TElement& e) { SetNoLine(e, on); });
    });
    connect(B_SetLineDefault, &QPushButton::clicked, this, [this] {
        // Always a change: the factory style is written whatever the elements hold.
        ApplyChange([](const TElement&) { return true; }, [](TElement& e) { e.ResetStyle(); },
                    true);
    });
}

int TOutlineCategory::CaptionMessage() const {
    return m_linesOnly ? 8401 : 8400;
}

void TOutlineCategory::Translate() {
    CB_Zweifarbig->setText(GetMessage(8405));
    CB_LineInner->setText(GetMessage(8406));
    CB_LineQuer->setText(GetMessage(8407));
    CB_NoLine->setText(GetMessage(8408));
    B_SetLineDefault->setText(GetMessage(8411));
    TPropertyCategory::Translate();
}

void TOutlineCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    m_linesOnly = MaskWithin(TypeMask(edited), kLineTypes);
    const auto pen = Gather<int>(edited, t, [](const TElement& e) { return int(e.PenStyle); });
    ShowEntry(CB_PenStyle, pen.Value, pen.Mixed);
    const auto width = Gather<qint32>(edited, t, [](const TElement& e) { return e.LineWidth; });
    SE_Breite->setValue(width.Value);
    MarkMixed(SE_Breite, width.Mixed);
    auto colour = [&](TColorSwatch* s, qint32 TElement::*field) {
        const auto c = Gather<qint32>(edited, t, [field](const TElement& e) { return e.*field; });
        s->ShowColor(c.Value, c.Mixed);
    };
    colour(P_Farbe, &TElement::LineColor);
    colour(P_Farbe2, &TElement::LineColor2);
    colour(P_LineInnerColor, &TElement::InnerStripeColor);
    colour(P_LineQuerColor, &TElement::CrossStripeColor);
    auto check = [&](QCheckBox* b, bool TElement::*field) {
        const auto c = Gather<bool>(edited, t, [field](const TElement& e) { return e.*field; });
        ShowCheck(b, c.Value, c.Mixed);
    };
    check(CB_Zweifarbig, &TElement::TwoColor);
    check(CB_LineInner, &TElement::InnerStripe);
    check(CB_LineQuer, &TElement::CrossStripes);
    check(CB_NoLine, &TElement::NoLine);
    double length = 0;
    int nodes = 0;
    for (const TElement* e : edited) {
        length += LineLength(*e);
        nodes += NodeCount(*e);
    }
    const bool lines = TypeMask(edited) & kLineTypes;
    // Length and nodes are those of the lines among the edited elements.
    L_Linienlaenge->setText(FormatLength(ShownLength(length, m_host.Scale())));
    L_KnotenAnz->setText(QString::number(nodes));
    for (QWidget* w : {static_cast<QWidget*>(L_Linienlaenge), static_cast<QWidget*>(L_KnotenAnz),
                       static_cast<QWidget*>(m_lengthLabel), static_cast<QWidget*>(m_nodesLabel)})
        w->setVisible(lines && nodes > 0); // a preset line has no points to count
    SetCount(width.Count);
}
