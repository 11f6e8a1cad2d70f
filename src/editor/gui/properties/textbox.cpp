// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "editor/propertyfields.h"
#include "elements/textrect.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>

namespace {
// There is no type check: e must really be a TTextRect.
const TTextRect& box(const TElement& e) {
    return static_cast<const TTextRect&>(e);
}
} // namespace

TTextBoxCategory::TTextBoxCategory(TPropertyHost& host)
    : TPropertyCategory("TextBoxCategory", TPropCategory::TextBox, 8470, host) {
    TextBoxMemo = Named(new QPlainTextEdit, "TextBoxMemo");
    // TAB leaves the memo instead of inserting a tab, and the event filter sees the focus leave so
    // the lines are applied then.
    TextBoxMemo->setTabChangesFocus(true);
    TextBoxMemo->setMinimumHeight(80);
    TextBoxMemo->installEventFilter(this);
    WordWrapCheck = Named(new QCheckBox, "WordWrapCheck");
    VerticalCentreCheck = Named(new QCheckBox, "VerticalCentreCheck");
    Row(0, TextBoxMemo);
    Row(0, WordWrapCheck);
    Row(0, VerticalCentreCheck);
    connect(WordWrapCheck, &QCheckBox::clicked, this, [this] {
        // A partly checked (mixed) box becomes a plain two-state box on the first click, so the
        // click gives a definite on or off for all boxes.
        WordWrapCheck->setTristate(false);
        Apply(
            WordWrapCheck->isChecked(), [](const TElement& e) { return box(e).WordWrap; },
            [](TElement& e, bool on) {
                auto& b = static_cast<TTextRect&>(e);
                b.WordWrap = on;
                // The lines are laid out again right after the flag changes, so the box is redrawn
                // with the new wrapping.
                b.LayoutLines();
            });
    });
    connect(VerticalCentreCheck, &QCheckBox::clicked, this, [this] {
        VerticalCentreCheck->setTristate(false);
        Apply(
            VerticalCentreCheck->isChecked(), [](const TElement& e) { return box(e).VCenter; },
            [](TElement& e, bool on) {
                auto& b = static_cast<TTextRect&>(e);
                b.VCenter = on;
                // Only the line placement is redone here, because vertical centring moves lines
                // without rewrapping them.
                b.PlaceLines();
            });
    });
}

void TTextBoxCategory::Translate() {
    WordWrapCheck->setText(GetMessage(8471));
    VerticalCentreCheck->setText(GetMessage(8472));
    TPropertyCategory::Translate();
}

// Nothing is applied unless the memo's document was edited, and the flag is cleared first so a
// repeated focus-out applies nothing. The text is split at each line break: "a\nb" gives ["a",
// "b"], and an empty memo gives one empty line.
void TTextBoxCategory::ApplyLines() {
    if (!TextBoxMemo->document()->isModified()) return;
    TextBoxMemo->document()->setModified(false);
    const QStringList lines = TextBoxMemo->toPlainText().split(QLatin1Char('\n'));
    Apply(
        lines, [](const TElement& e) { return box(e).Lines; }, SetBoxLines, true);
}

bool TTextBoxCategory::eventFilter(QObject* watched, QEvent* event) {
    // The paragraphs apply when the memo is left, so that ESC can still take them back.
    if (watched == TextBoxMemo && event->type() == QEvent::FocusOut) ApplyLines();
    return TPropertyCategory::eventFilter(watched, event);
}

void TTextBoxCategory::Fill(const std::vector<TElement*>& edited) {
    const quint16 t = Types();
    const auto lines =
        Gather<QStringList>(edited, t, [](const TElement& e) { return box(e).Lines; });
    // The join uses the same '\n' that ApplyLines splits on, so an unchanged memo gives back
    // exactly the stored lines.
    const QString text = lines.Value.join(QLatin1Char('\n'));
    ShowTypeface(TextBoxMemo,
                 Gather<QString>(edited, t, [](const TElement& e) { return box(e).Font.Name; })
                     .Value);
    // The memo is only rewritten when its text differs, which keeps the cursor and selection while
    // the text stays the same. The modified flag is cleared afterwards, so a fill never counts as
    // typing.
    if (TextBoxMemo->toPlainText() != text) TextBoxMemo->setPlainText(text);
    TextBoxMemo->document()->setModified(false);
    MarkMixed(TextBoxMemo, lines.Mixed);
    const auto wrap = Gather<bool>(edited, t, [](const TElement& e) { return box(e).WordWrap; });
    ShowCheck(WordWrapCheck, wrap.Value, wrap.Mixed);
    const auto centre = Gather<bool>(edited, t, [](const TElement& e) { return box(e).VCenter; });
    ShowCheck(VerticalCentreCheck, centre.Value, centre.Mixed);
    SetCount(lines.Count);
}
