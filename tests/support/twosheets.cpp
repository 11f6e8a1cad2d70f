// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/twosheets.h"

#include "editor/editor.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/component.h"
#include "support/ownerexpect.h"

// Every sheet made through this host is a TEditor.
std::unique_ptr<TSheet> TEditorSheets::MakeSheet() {
    return std::make_unique<TEditor>();
}

// Runs as each fixture is torn down, so a test that leaves any element with a wrong owner fails
// even if its own checks passed.
TTwoSheetDocument::~TTwoSheetDocument() {
    ExpectOwnersKept(doc);
}

void TTwoSheetDocument::OpenTwoSheets() {
    // first and second are taken only after both sheets exist; the first sheet is then the one
    // shown.
    doc.Host = &host;
    doc.CreateSheet(false);
    doc.CreateSheet(false);
    doc.Sheet(0).SheetName = QStringLiteral("Steuerung");
    doc.Sheet(1).SheetName = QStringLiteral("Antrieb");
    first = EditorOf(&doc.Sheet(0));
    second = EditorOf(&doc.Sheet(1));
    doc.ShowSheet(0);
}

namespace {
// Rewrites the label texts while keeping each label's font, alignment and height; an empty value
// leaves the value label as it was.
void label(TComponent& c, const QString& designator, const QString& value) {
    c.Designator = designator;
    TText& d = *c.DesignatorLabel;
    d.SetTextAndFormat(designator, d.Font, d.Alignment, d.Font.Height);
    if (!value.isEmpty()) {
        TText& v = *c.ValueLabel;
        v.SetTextAndFormat(value, v.Font, v.Alignment, v.Font.Height);
    }
}
} // namespace

std::unique_ptr<TComponent> BuildComponent(float x, const QString& designator, const QString& value,
                                         const QStringList& contacts) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    // For x = 200 the body runs from (200, 100) to (250, 100).
    line->Points = {{x, 100}, {x + 50, 100}};
    c->Body->Add(std::move(line));
    // Each contact uses its name both as contact name and as text, and keeps its default position.
    for (const QString& name : contacts) {
        auto k = std::make_unique<TContactText>();
        k->ContactName = name;
        k->SetSourceText(name);
        c->Body->Add(std::move(k));
    }
    label(*c, designator, value);
    return c;
}

std::unique_ptr<TComponent> BuildCentredComponent(const QString& designator, const QString& value,
                                                float x, float y, const QStringList& contacts) {
    auto c = std::make_unique<TComponent>();
    auto line = std::make_unique<TPolyLine>();
    // For x = 300, y = 150 the body runs from (260, 150) to (340, 150), centred on (300, 150).
    line->Points = {{x - 40, y}, {x + 40, y}};
    c->Body->Add(std::move(line));
    for (const QString& text : contacts) {
        auto k = std::make_unique<TContactText>();
        // A text "1" gives the contact name "n1".
        k->ContactName = QStringLiteral("n") + text;
        k->SetSourceText(text);
        // Placing each contact on the centre keeps the component's centre where the line puts it.
        k->PlaceAt({x, y});
        c->Body->Add(std::move(k));
    }
    label(*c, designator, value);
    return c;
}

TComponent& PlaceComponent(TEditor& sheet, float x, const QString& designator, bool parent,
                         const QStringList& contacts) {
    // The value is empty, so only the designator label is rewritten.
    std::unique_ptr<TComponent> c = BuildComponent(x, designator, {}, contacts);
    c->IsParent = parent;
    // The reference is taken before ownership moves into the sheet's list; moving the unique_ptr
    // keeps the object's address, so the reference stays valid while the sheet holds it.
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}
