// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/TextRect.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>

namespace {
const TTextRect& box(const TElement& e) {
    return static_cast<const TTextRect&>(e);
}
} // namespace

TTextBoxCategory::TTextBoxCategory(TPropertyHost& host)
    : TPropertyCategory("CP_Mengentext", TPropCategory::TextBox, 8470, host) {
    Memo_TextRect = Named(new QPlainTextEdit, "Memo_TextRect");
    Memo_TextRect->setTabChangesFocus(true);
    Memo_TextRect->setMinimumHeight(80);
    Memo_TextRect->installEventFilter(this);
    CB_Zeilenumbruch = Named(new QCheckBox, "CB_Zeilenumbruch");
    CB_VertikalZentriert = Named(new QCheckBox, "CB_VertikalZentriert");
    Row(0, Memo_TextRect);
    Row(0, CB_Zeilenumbruch);
    Row(0, CB_VertikalZentriert);
    connect(CB_Zeilenumbruch, &QCheckBox::clicked, this, [this] {
        CB_Zeilenumbruch->setTristate(false);
        Apply(
            CB_Zeilenumbruch->isChecked(), [](const TElement& e) { return box(e).WordWrap; },
            [](TElement& e, bool on) {
                auto& b = static_cast<TTextRect&>(e);
                b.WordWrap = on;
                b.LayoutLines();
            });
    });
    connect(CB_VertikalZentriert, &QCheckBox::clicked, this, [this] {
        CB_VertikalZentriert->setTristate(false);
        Apply(
            CB_VertikalZentriert->isChecked(), [](const TElement& e) { return box(e).VCenter; },
            [](TElement& e, bool on) {
                auto& b = static_cast<TTextRect&>(e);
                b.VCenter = on;
                b.PlaceLines();
            });
    });
}

void TTextBoxCategory::Translate() {
    CB_Zeilenumbruch->setText(GetMessage(8471));
    CB_VertikalZentriert->setText(GetMessage(8472));
    TPropertyCategory::Translate();
}

void TTextBoxCategory::ApplyLines() {
    if (!Memo_TextRect->document()->isModified()) return;
    Memo_TextRect->document()->setModified(false);
    const QStringList lines = Memo_TextRect->toPlainText().split(QLatin1Char('\n'));
    Apply(
        lines, [](const TElement& e) { return box(e).Lines; }, SetBoxLines, true);
}

bool TTextBoxCategory::eventFilter(QObject* watched, QEvent* event) {
    // The paragraphs apply when the memo is left, so that ESC can still take them back.
    if (watched == Memo_TextRect && event->type() == QEvent::FocusOut) ApplyLines();
    return TPropertyCategory::eventFilter(watched, event);
}

void TTextBoxCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto lines =
        Gather<QStringList>(edited, t, [](const TElement& e) { return box(e).Lines; });
    const QString text = lines.Value.join(QLatin1Char('\n'));
    ShowTypeface(Memo_TextRect,
                 Gather<QString>(edited, t, [](const TElement& e) { return box(e).Font.Name; })
                     .Value);
    if (Memo_TextRect->toPlainText() != text) Memo_TextRect->setPlainText(text);
    Memo_TextRect->document()->setModified(false);
    MarkMixed(Memo_TextRect, lines.Mixed);
    const auto wrap = Gather<bool>(edited, t, [](const TElement& e) { return box(e).WordWrap; });
    ShowCheck(CB_Zeilenumbruch, wrap.Value, wrap.Mixed);
    const auto centre = Gather<bool>(edited, t, [](const TElement& e) { return box(e).VCenter; });
    ShowCheck(CB_VertikalZentriert, centre.Value, centre.Mixed);
    SetCount(lines.Count);
}
