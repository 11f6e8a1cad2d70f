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

const TText& Text(const TElement& e) {
    return static_cast<const TText&>(e);
}

} // namespace

TTextLinksCategory::TTextLinksCategory(TPropertyHost& host)
    : TPropertyCategory("CP_TextVerlinkung", TPropCategory::TextLinks, 8774, host) {
    LB_LinkQuellen = Named(new QListWidget, "LB_LinkQuellen");
    LB_LinkQuellen->setMaximumHeight(90);
    B_LinkFreigeben = Named(new QPushButton, "B_LinkFreigeben");
    E_LinkZiel = Named(new QLineEdit, "E_LinkZiel");
    E_LinkZiel->setReadOnly(true);
    E_LinkZiel->installEventFilter(this);
    B_ZielAuswaehlen = Named(new QPushButton, "B_ZielAuswaehlen");
    B_ZielEntfernen = Named(new QPushButton, "B_ZielEntfernen");
    E_ExternerLink = Named(new QLineEdit, "E_ExternerLink");
    B_LinkDatei = Named(new QPushButton, "B_LinkDatei");
    CB_TextRichtungUmkehren = Named(new QCheckBox, "CB_TextRichtungUmkehren");
    Popup_LinkZiele = Named(new QMenu(this), "Popup_LinkZiele");

    Grid()->addWidget(Label(8775), Grid()->rowCount(), 0, 1, 2);
    Row(0, LB_LinkQuellen);
    Row(0, B_LinkFreigeben);
    Row(8778, E_LinkZiel);
    Row(0, B_ZielAuswaehlen);
    Row(0, B_ZielEntfernen);
    Row(8781, E_ExternerLink);
    Row(0, B_LinkDatei);
    Row(0, CB_TextRichtungUmkehren);

    connect(LB_LinkQuellen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int i = LB_LinkQuellen->row(item);
        if (i >= 0 && i < int(m_sources.size()) && m_sources[size_t(i)])
            m_host.ShowElement(*m_sources[size_t(i)]);
    });
    connect(B_LinkFreigeben, &QPushButton::clicked, this, [this] {
        const bool on = !m_released;
        ApplyChange([on](const TElement& e) { return Text(e).LinkTargetReleased != on; },
                    [on](TElement& e) { static_cast<TText&>(e).SetLinkTargetReleased(on); },
                    true);
    });
    connect(B_ZielAuswaehlen, &QPushButton::clicked, this, [this] {
        FillTargets();
        if (Popup_LinkZiele->isEmpty()) return;
        Popup_LinkZiele->popup(B_ZielAuswaehlen->mapToGlobal(QPoint(0, B_ZielAuswaehlen->height())));
    });
    connect(B_ZielEntfernen, &QPushButton::clicked, this, [this] { SetTarget(TTextId{}); });
    connect(E_ExternerLink, &QLineEdit::editingFinished, this, [this] {
        if (!E_ExternerLink->isModified()) return;
        E_ExternerLink->setModified(false);
        SetExternalLink(E_ExternerLink->text());
    });
    connect(B_LinkDatei, &QPushButton::clicked, this, [this] {
        const QString file = m_host.ChooseLinkFile(E_ExternerLink->text());
        if (!file.isEmpty()) SetExternalLink(file);
    });
    connect(CB_TextRichtungUmkehren, &QCheckBox::clicked, this, [this](bool on) {
        ApplyChange([on](const TElement& e) { return Text(e).ReverseDirection != on; },
                    [on](TElement& e) {
                        auto& t = static_cast<TText&>(e);
                        t.ReverseDirection = on;
                        t.LayoutDirty = true;
                    },
                    true);
    });
}

void TTextLinksCategory::SetTarget(const TTextId& id) {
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

void TTextLinksCategory::FillTargets() {
    Popup_LinkZiele->clear();
    const TDocument* doc = m_host.Document();
    if (!doc) return;
    const std::vector<TElement*>& edited = m_host.Edit().Edited();
    for (const TFoundText& target : ReleasedTargets(*doc)) {
        // A text cannot be its own target, and a target without identity cannot be named.
        if (IsNullGuid(target.Text->Id) ||
            std::find(edited.begin(), edited.end(), target.Text) != edited.end())
            continue;
        const TTextId id = target.Text->Id;
        QAction* a = Popup_LinkZiele->addAction(TargetCaption(target));
        connect(a, &QAction::triggered, this, [this, id] { SetTarget(id); });
    }
}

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
    m_released = released.Value;
    B_LinkFreigeben->setText(GetMessage(m_released ? 8777 : 8776));
    ShowText(E_ExternerLink, external.Value, external.Mixed);
    ShowCheck(CB_TextRichtungUmkehren, reverse.Value, reverse.Mixed);

    // The lists are the first text's: who links to it and where it links to.
    const TText* first = nullptr;
    for (TElement* e : edited)
        if (Types() & TypeBit(e->TypeCode)) {
            first = static_cast<const TText*>(e);
            break;
        }
    const TDocument* doc = m_host.Document();
    m_sources.clear();
    m_target = nullptr;
    LB_LinkQuellen->clear();
    QString target = GetMessage(8783);
    if (first && doc) {
        if (first->LinkTargetReleased)
            for (const TFoundText& f : FindLinksTo(*doc, *first)) {
                m_sources.push_back(f.Text);
                LB_LinkQuellen->addItem(TargetCaption(f));
            }
        if (first->IsLinkText()) {
            const TFoundText found = FindLinkTarget(*doc, *first);
            m_target = found.Text;
            target = found ? TargetCaption(found) : GetMessage(8787);
        }
    } else if (first && first->IsLinkText()) {
        target = GetMessage(8787);
    }
    ShowText(E_LinkZiel, target, linked.Mixed);
    // A choice only when another text of the document is released as a target.
    bool choosable = false;
    if (doc)
        for (const TFoundText& t : ReleasedTargets(*doc))
            choosable |= !IsNullGuid(t.Text->Id) &&
                         std::find(edited.begin(), edited.end(), t.Text) == edited.end();
    B_ZielAuswaehlen->setEnabled(choosable);
    B_ZielEntfernen->setEnabled(std::any_of(edited.begin(), edited.end(), [this](TElement* e) {
        return (Types() & TypeBit(e->TypeCode)) && Text(*e).IsLinkText();
    }));
    SetCount(released.Count);
}

void TTextLinksCategory::Translate() {
    TPropertyCategory::Translate();
    B_LinkFreigeben->setText(GetMessage(m_released ? 8777 : 8776));
    B_ZielAuswaehlen->setText(GetMessage(8779));
    B_ZielEntfernen->setText(GetMessage(8780));
    B_LinkDatei->setText(GetMessage(8782));
    CB_TextRichtungUmkehren->setText(GetMessage(8474));
}

QString TTextLinksCategory::CountOpening() const {
    return QStringLiteral("  -  [");
}

bool TTextLinksCategory::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the target shows it.
    if (watched == E_LinkZiel && event->type() == QEvent::MouseButtonDblClick && m_target) {
        m_host.ShowElement(*m_target);
        return true;
    }
    return TPropertyCategory::eventFilter(watched, event);
}
