// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/mixed_document.h"

#include "document/document.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"
#include "support/dense_sheet.h"

#include <random>

namespace {
// Builds one relay-like component with a 40-unit stroke down from (x, y), a 60 x 60 box below it,
// two contact texts, a designator and a "24V" value label, all placed relative to (x, y).
std::unique_ptr<TComponent> relay(float x, float y, const QString& designator, qint32 id) {
    auto c = std::make_unique<TComponent>();
    c->ComponentId = id;
    auto p = std::make_unique<TPolyLine>();
    p->Points = {{x, y}, {x, y + 40}};
    c->Body->Add(std::move(p));
    c->Body->Add(std::make_unique<TRectangle>(TRRect{x - 30, y + 40, x + 30, y + 100}));
    for (const char* name : {"A1", "A2"}) {
        auto k = std::make_unique<TContactText>();
        k->SetSourceText(QString::fromLatin1(name));
        k->ContactName = QString::fromLatin1(name);
        k->Measure();
        // The second character tells the contacts apart: A1 sits beside the stroke at y + 20 and
        // A2 just under the box, whose bottom edge is y + 100.
        k->PlaceAt({x + 5, y + (name[1] == '1' ? 20.f : 105.f)});
        c->Body->Add(std::move(k));
    }
    c->DesignatorLabel->SetSourceText(designator);
    c->DesignatorLabel->Measure();
    c->DesignatorLabel->PlaceAt({x + 40, y + 50});
    c->ValueLabel->SetSourceText(QStringLiteral("24V"));
    c->ValueLabel->Measure();
    c->ValueLabel->PlaceAt({x + 40, y + 80});
    return c;
}
} // namespace

void MakeMixedDocument(TDocument& doc) {
    // The elements are made before they enter the document: a label set on a component that is
    // in no document yet would have every open document searched for it.
    std::vector<TElementList> sheets(10);
    // A fixed seed, together with the seed s + 1 given to each dense sheet, makes every run build
    // the same elements.
    std::mt19937 rng(5);
    // Every fourth relay sets this before the next three use it, and i = 0 on each sheet is a
    // parent, so SetParent never gets null and children always follow a parent on their own sheet.
    TComponent* parent = nullptr;
    qint32 id = 0;
    for (int s = 0; s < 10; ++s) {
        TElementList& list = sheets[size_t(s)];
        list = MakeDenseSheet(2500, unsigned(s + 1));
        for (int i = 0; i < 1000; ++i) {
            auto p = std::make_unique<TPolyLine>();
            p->ResetStyle();
            float x = float(rng() % 4000), y = float(rng() % 2800);
            for (int k = 0; k < 130; ++k) {
                p->Points.push_back({x, y});
                // rng() % 21 gives 0 to 20, so each step moves between -10 and +10 on each axis.
                x += float(rng() % 21) - 10;
                y += float(rng() % 21) - 10;
            }
            list.push_back(std::move(p));
        }
        for (int i = 0; i < 1000; ++i) {
            auto t = std::make_unique<TText>();
            t->SetSourceText(i % 10 ? QStringLiteral("Klemme X%1").arg(i)
                                    : QStringLiteral("Blatt <PAGENO>"));
            t->Measure();
            t->PlaceAt({float(rng() % 4000), float(rng() % 2800)});
            list.push_back(std::move(t));
        }
        for (int i = 0; i < 500; ++i) {
            // A grid of 40 columns: for example i = 45 gives x = 600, y = 240.
            const float x = 100 + float(i % 40) * 100, y = 100 + float((i / 40) % 20) * 140;
            const bool isParent = i % 4 == 0;
            auto c = relay(x, y,
                           isParent ? QStringLiteral("K%1").arg(s * 500 + i)
                                    : QStringLiteral("<PARENT_ID>"),
                           ++id);
            if (isParent) {
                c->IsParent = true;
                parent = c.get();
            } else {
                c->SetParent(parent);
            }
            list.push_back(std::move(c));
        }
    }
    doc.New();
    for (int s = 0; s < 10; ++s) {
        // After New the document already holds sheet 0, so only the other nine are created.
        TSheet& sheet = s == 0 ? doc.Sheet(0) : doc.CreateSheet(false);
        sheet.SheetWidth = 420;
        sheet.SheetHeight = 297;
        sheet.Elements = std::move(sheets[size_t(s)]);
    }
    doc.ShowSheet(0);
}
