// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"
#include "document/textlinks.h"
#include "editor/gui/properties/categories.h"
#include "editor/gui/properties/fields.h"
#include "elements/text.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// There is no type check: e must really be a TText.
const TText& Text(const TElement& e) {
    return static_cast<const TText&>(e);
}

} // namespace

// The opening label takes a new grid row spanning two columns; the other rows follow in display
// order through Row.
TTextLinksCategory::TTextLinksCategory(TPropertyHost& host)
    : TPropertyCategory("TextLinksCategory", TPropCategory::TextLinks, 8774, host) {
    SourcesList = Named(new QListWidget, "SourcesList");
    SourcesList->setMaximumHeight(90);
    ReleaseButton = Named(new QPushButton, "ReleaseButton");
    TargetEdit = Named(new QLineEdit, "TargetEdit");
    // The target field can only be looked at; the event filter turns a double click on it into
    // showing the target.
    TargetEdit->setReadOnly(true);
    TargetEdit->installEventFilter(this);
    ChooseTargetButton = Named(new QPushButton, "ChooseTargetButton");
    RemoveTargetButton = Named(new QPushButton, "RemoveTargetButton");
    ExternalLinkEdit = Named(new QLineEdit, "ExternalLinkEdit");
    LinkFileButton = Named(new QPushButton, "LinkFileButton");
    ReverseTextCheck = Named(new QCheckBox, "ReverseTextCheck");
    // The menu belongs to the category and is emptied and built again before every popup.
    TargetsMenu = Named(new QMenu(this), "TargetsMenu");

    Grid()->addWidget(Label(8775), Grid()->rowCount(), 0, 1, 2);
    Row(0, SourcesList);
    Row(0, ReleaseButton);
    Row(8778, TargetEdit);
    Row(0, ChooseTargetButton);
    Row(0, RemoveTargetButton);
    Row(8781, ExternalLinkEdit);
    Row(0, LinkFileButton);
    Row(0, ReverseTextCheck);

    connect(SourcesList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // List rows line up with m_sources because Fill adds both in the same order. Out-of-range
        // rows and null entries do nothing.
        const int i = SourcesList->row(item);
        if (i >= 0 && i < int(m_sources.size()) && m_sources[size_t(i)])
            m_host.ShowElement(*m_sources[size_t(i)]);
    });
    connect(ReleaseButton, &QPushButton::clicked, this, [this] {
        // The button toggles the stored state. m_released comes from the last Fill; when it was
        // false, every edited text is released, and texts already in the new state are left
        // unchanged.
        const bool on = !m_released;
        ApplyChange([on](const TElement& e) { return Text(e).LinkTargetReleased != on; },
                    [on](TElement& e) { static_cast<TText&>(e).SetLinkTargetReleased(on); },
                    true);
    });
    connect(ChooseTargetButton, &QPushButton::clicked, this, [this] {
        // The menu is rebuilt from the document right before it opens. An empty menu does not open
        // at all; otherwise it opens just below the button.
        FillTargets();
        if (TargetsMenu->isEmpty()) return;
        TargetsMenu->popup(ChooseTargetButton->mapToGlobal(QPoint(0, ChooseTargetButton->height())));
    });
    // An empty id clears the link target of every edited text.
    connect(RemoveTargetButton, &QPushButton::clicked, this, [this] { SetTarget(TTextId{}); });
    connect(ExternalLinkEdit, &QLineEdit::editingFinished, this, [this] {
        // A field left without typing applies nothing, so mixed links are not all overwritten with
        // the shown one.
        if (!ExternalLinkEdit->isModified()) return;
        ExternalLinkEdit->setModified(false);
        SetExternalLink(ExternalLinkEdit->text());
    });
    connect(LinkFileButton, &QPushButton::clicked, this, [this] {
        const QString file = m_host.ChooseLinkFile(ExternalLinkEdit->text());
        // An empty name from the chooser is taken as cancelled and changes nothing.
        if (!file.isEmpty()) SetExternalLink(file);
    });
    connect(ReverseTextCheck, &QCheckBox::clicked, this, [this](bool on) {
        ApplyChange([on](const TElement& e) { return Text(e).ReverseDirection != on; },
                    [on](TElement& e) {
                        auto& t = static_cast<TText&>(e);
                        t.ReverseDirection = on;
                        // Reversing the direction only marks the layout as dirty, so the text is
                        // laid out again later.
                        t.LayoutDirty = true;
                    },
                    true);
    });
}

void TTextLinksCategory::SetTarget(const TTextId& id) {
    // Only texts whose target differs from id are changed.
    ApplyChange([id](const TElement& e) { return !(Text(e).LinkTarget == id); },
                [id](TElement& e) { static_cast<TText&>(e).SetLinkTarget(id); }, true);
}

void TTextLinksCategory::SetExternalLink(const QString& link) {
    ApplyChange([link](const TElement& e) { return Text(e).ExternalLink != link; },
                [link](TElement& e) {
                    auto& t = static_cast<TText&>(e);
                    t.ExternalLink = link;
                    t.RefreshLink(); // the link arrow comes or goes
                },
                true);
}

// The menu lists every released target in the document, except texts being edited and texts with a
// null id. Each action keeps its own copy of the id. Without a document the menu stays empty.
void TTextLinksCategory::FillTargets() {
    TargetsMenu->clear();
    const TDocument* doc = m_host.Document();
    if (!doc) return;
    const std::vector<TElement*>& edited = m_host.Edit().Edited();
    for (const TFoundText& target : ReleasedTargets(*doc)) {
        // A text cannot be its own target, and a target without identity cannot be named.
        if (IsNullGuid(target.Text->Id) ||
            std::find(edited.begin(), edited.end(), target.Text) != edited.end())
            continue;
        const TTextId id = target.Text->Id;
        QAction* a = TargetsMenu->addAction(TargetCaption(target));
        connect(a, &QAction::triggered, this, [this, id] { SetTarget(id); });
    }
}

// The caption is the text as shown, followed by the sheet in brackets when a document is known and
// the sheet index is not negative. For example, "Pump" on a sheet captioned "S2" gives "Pump
// (<message> S2)".
QString TTextLinksCategory::TargetCaption(const TFoundText& found) const {
    const TDocument* doc = m_host.Document();
    QString caption = found.Text->ShownText;
    if (doc && found.SheetIndex >= 0)
        caption += QStringLiteral(" (") + GetMessage(8784) + QLatin1Char(' ') +
                   doc->SheetCaption(found.SheetIndex) + QLatin1Char(')');
    return caption;
}

void TTextLinksCategory::Fill(const std::vector<TElement*>& edited) {
    const auto released =
        Gather<bool>(edited, Types(), [](const TElement& e) { return Text(e).LinkTargetReleased; });
    const auto external =
        Gather<QString>(edited, Types(), [](const TElement& e) { return Text(e).ExternalLink; });
    const auto reverse =
        Gather<bool>(edited, Types(), [](const TElement& e) { return Text(e).ReverseDirection; });
    const auto linked =
        Gather<TTextId>(edited, Types(), [](const TElement& e) { return Text(e).LinkTarget; });
    // The gathered state is kept for the release button's toggle and for Translate, which picks
    // the button text from it.
    m_released = released.Value;
    ReleaseButton->setText(GetMessage(m_released ? 8777 : 8776));
    ShowText(ExternalLinkEdit, external.Value, external.Mixed);
    ShowCheck(ReverseTextCheck, reverse.Value, reverse.Mixed);

    // The lists are the first text's: who links to it and where it links to.
    const TText* first = nullptr;
    // The first edited element whose type belongs to this category is the one whose links the
    // lists show.
    for (TElement* e : edited)
        if (Types() & TypeBit(e->TypeCode)) {
            first = static_cast<const TText*>(e);
            break;
        }
    const TDocument* doc = m_host.Document();
    // The source list and the target pointer are cleared before every fill, so a double click
    // never reaches an element from an earlier fill.
    m_sources.clear();
    m_target = nullptr;
    SourcesList->clear();
    QString target = GetMessage(8783);
    if (first && doc) {
        // Sources are only looked for when the first text is released as a target.
        if (first->LinkTargetReleased)
            for (const TFoundText& f : FindLinksTo(*doc, *first)) {
                m_sources.push_back(f.Text);
                SourcesList->addItem(TargetCaption(f));
            }
        if (first->IsLinkText()) {
            const TFoundText found = FindLinkTarget(*doc, *first);
            m_target = found.Text;
            // A linked text whose target cannot be found shows message 8787, not the message 8783
            // shown when the text has no link.
            target = found ? TargetCaption(found) : GetMessage(8787);
        }
    } else if (first && first->IsLinkText()) {
        target = GetMessage(8787);
    }
    ShowText(TargetEdit, target, linked.Mixed);
    // A choice only when another text of the document is released as a target.
    bool choosable = false;
    // This test must stay the same as the filter in FillTargets, so the button is enabled exactly
    // when the menu would get at least one entry.
    if (doc)
        for (const TFoundText& t : ReleasedTargets(*doc))
            choosable |= !IsNullGuid(t.Text->Id) &&
                         std::find(edited.begin(), edited.end(), t.Text) == edited.end();
    ChooseTargetButton->setEnabled(choosable);
    // Remove is enabled when any edited text of this category's types is a link text, not only the
    // first.
    RemoveTargetButton->setEnabled(std::any_of(edited.begin(), edited.end(), [this](TElement* e) {
        return (Types() & TypeBit(e->TypeCode)) && Text(*e).IsLinkText();
    }));
    SetCount(released.Count);
}

void TTextLinksCategory::Translate() {
    // The base class translates first; the release button text then depends on m_released, just as
    // in Fill.
    TPropertyCategory::Translate();
    ReleaseButton->setText(GetMessage(m_released ? 8777 : 8776));
    ChooseTargetButton->setText(GetMessage(8779));
    RemoveTargetButton->setText(GetMessage(8780));
    LinkFileButton->setText(GetMessage(8782));
    ReverseTextCheck->setText(GetMessage(8474));
}

QString TTextLinksCategory::CountOpening() const {
    return QStringLiteral("  -  [");
}

bool TTextLinksCategory::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the target shows it.
    if (watched == TargetEdit && event->type() == QEvent::MouseButtonDblClick && m_target) {
        m_host.ShowElement(*m_target);
        return true;
    }
    return TPropertyCategory::eventFilter(watched, event);
}
