// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/contacttext.h"

#include "elements/renderer.h"
#include "elements/component.h"
#include "elements/textsettings.h"
#include "platform/stream.h"

#include <QJsonObject>
#include <QPainter>
#include <QPolygonF>

// The contact preset is applied, then measured and placed at the origin, so the contact has a
// layout before any text is set.
TContactText::TContactText() : TText(etContactText) {
    ApplyTextStyle(g_TextSettings.TextContact);
    Measure();
    PlaceAt({0, 0});
}

const TComponent* TContactText::ParentComponent() const {
    // m_parent is checked against the live registry, so a parent that has been destroyed reads as
    // null.
    return IsLiveComponent(m_parent) ? m_parent : nullptr;
}

// m_namesShown makes repeated calls do nothing. Switching on keeps the text and its shown form
// aside, then lays out the name. Switching off lays out the kept text again. SetSourceText runs
// only when the text actually differs.
void TContactText::applyShowNames() {
    if (ShowNames && !m_namesShown) {
        ContactText = SourceText;
        m_contactShown = ShownText;
        m_namesShown = true;
        if (SourceText != ContactName) SetSourceText(ContactName);
    } else if (!ShowNames && m_namesShown) {
        m_namesShown = false;
        if (SourceText != ContactText) SetSourceText(ContactText);
    }
}

void TContactText::Draw(TDrawContext& dc) {
    // When dc.Prepared is set, PrepareDrawing has already applied ShowNames.
    if (!dc.Prepared) applyShowNames();
    TText::Draw(dc);
    if (!Visible || !ShowNames) return;
    QPolygonF box;
    for (const TRPoint& c : Corners)
        box << dc.Map(c);
    QPainter& p = dc.Painter;
    const QPen old = p.pen();
    // The selection colour is used while selected, otherwise the font colour.
    p.setPen(LinePen(dc, Selected ? g_SelectionColors.Main : Font.Color, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(box);
    p.setPen(old);
}

void TContactText::PrepareDrawing(const TDrawContext& dc) {
    applyShowNames();
    TText::PrepareDrawing(dc);
}

void TContactText::SaveToStream(TStreamWriter& s) const {
    if (m_namesShown) {
        // The record holds the contact text; the name stays on the screen afterwards.
        auto* self = const_cast<TContactText*>(this);
        std::swap(self->SourceText, self->ContactText);
        std::swap(self->ShownText, self->m_contactShown);
        TText::SaveToStream(s);
        std::swap(self->SourceText, self->ContactText);
        std::swap(self->ShownText, self->m_contactShown);
    } else {
        TText::SaveToStream(s);
    }
    // The name follows the text record, in the order LoadFromStream reads it.
    s.WriteString(ContactName);
}

void TContactText::LoadFromStream(TStreamReader& s) {
    TText::LoadFromStream(s);
    // The string format depends on the record version, as in the component record.
    ContactName = VersionOf(s) >= 80 ? s.ReadString() : ReadCountedShortString(s);
    // The text read measured itself; its outlines wait until it is first drawn.
    m_namesShown = false;
    // ContactText mirrors the loaded text. m_contactShown is filled only when names are next
    // shown.
    ContactText = SourceText;
}

bool TContactText::DumpTypeFields(QJsonObject& out) const {
    TText::DumpTypeFields(out);
    out.insert(QStringLiteral("ContactName"), ContactName);
    // This gives the sheet text even while the name is being shown.
    out.insert(QStringLiteral("ContactText"), CurrentContactText());
    return true;
}
