// SPDX-License-Identifier: GPL-3.0-or-later
#include "schematic/xref.h"

#include "document/document.h"
#include "document/placeholders.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/component.h"
#include "elements/registers.h"
#include "platform/messages.h"

// ---------------------------------------------------------------------------------------------
// Zone positions

std::optional<int> TZonePosition::Column() const {
    // Without a located sheet there is no column, so callers get no value rather than a number
    // from an empty grid.
    if (!Found()) return std::nullopt;
    return Grid.ColumnNumber(X);
}

std::optional<int> TZonePosition::Row() const {
    if (!Found()) return std::nullopt;
    return Grid.RowNumber(Y);
}

// The letter style comes straight from the grid. Any other style gives the column number, or an
// empty text when there is none.
QString TZonePosition::ColumnText(TZoneStyle style) const {
    if (!Found()) return {};
    if (style == TZoneStyle::Letters) return Grid.ColumnLetters(X);
    const std::optional<int> n = Column();
    return n ? QString::number(*n) : QString();
}

QString TZonePosition::RowText(TZoneStyle style) const {
    if (!Found()) return {};
    if (style == TZoneStyle::Letters) return Grid.RowLetters(Y);
    const std::optional<int> n = Row();
    return n ? QString::number(*n) : QString();
}

// The zone point is the centre of the component's body bounds. Bounds 100, 40, 300, 120 give X 200
// and Y 80. An element not found on any sheet leaves the position unfound.
TZonePosition ComponentZone(const TDocument& doc, const TComponent& c) {
    TZonePosition z;
    const TTextLocation at = LocateElement(doc, &c);
    if (!at.Found() || !at.Sheet) return z;
    z.SheetIndex = at.SheetIndex;
    z.Grid = at.Sheet->ZoneGrid;
    const TRRect b = c.Body->GetBounds();
    z.X = (double(b.Left) + b.Right) / 2;
    z.Y = (double(b.Top) + b.Bottom) / 2;
    return z;
}

// ---------------------------------------------------------------------------------------------
// Contact mirror

bool IsMirrorColumn(int code) {
    // The mirror column codes form one contiguous range, so this test relies on their order.
    return code >= mcDesignator && code <= mcFullReference;
}

// The full reference has a message of its own; every other column code takes the message at a
// fixed offset by its code.
QString MirrorColumnCaption(int code) {
    if (code == mcFullReference) return GetMessage(7444);
    if (IsMirrorColumn(code)) return GetMessage(7426 + code);
    return {};
}

QString ContactsText(const TComponent& c) {
    // Only the non-empty texts are joined, so an empty contact leaves no doubled or trailing
    // comma wherever it sits in the list.
    QStringList texts;
    for (const TContactText* k : c.Contacts())
        if (!k->ShownText.isEmpty()) texts << k->ShownText;
    return texts.join(QLatin1Char(','));
}

// The zone is computed only in the cases that need it. The sheet number is one-based and empty
// when the child was not located, so the sheet-number cell then keeps only its label and a blank.
QString MirrorCell(const TDocument& doc, const TComponent& child, int code,
                   const TMirrorOptions& options) {
    auto zone = [&] { return ComponentZone(doc, child); };
    auto sheetNumber = [](const TZonePosition& z) {
        return z.Found() ? QString::number(z.SheetIndex + 1) : QString();
    };
    switch (code) {
    case mcDesignator:
        return child.ShownDesignator();
    case mcContacts:
        return ContactsText(child);
    case mcValue:
        return child.ShownValue();
    case mcSheetNumber:
        return GetMessage(7445) + QLatin1Char(' ') + sheetNumber(zone());
    case mcSheetName: {
        const TZonePosition z = zone();
        return z.Found() ? doc.SheetCaption(z.SheetIndex) : QString();
    }
    case mcRowColumn: {
        const TZonePosition z = zone();
        return z.RowText(options.RowStyle) + QStringLiteral(" / ") +
               z.ColumnText(options.ColumnStyle);
    }
    // Sheet index 2 with column 5 and the slash on gives "/3.5".
    case mcSheetColumn: {
        const TZonePosition z = zone();
        return (options.Slash ? QStringLiteral("/") : QString()) + sheetNumber(z) +
               QLatin1Char('.') + z.ColumnText(options.ColumnStyle);
    }
    // Sheet index 2, row text "B", column text "5", designator K1 and contacts 13 and 14 give
    // "/3.B5-K1:13,14".
    case mcFullReference: {
        const TZonePosition z = zone();
        return QLatin1Char('/') + sheetNumber(z) + QLatin1Char('.') + z.RowText(options.RowStyle) +
               z.ColumnText(options.ColumnStyle) + QLatin1Char('-') + child.ShownDesignator() +
               QLatin1Char(':') + ContactsText(child);
    }
    default:
        return {};
    }
}

// There is one row per child, with cells in the order of options.Columns. An unknown code gives an
// empty cell, so columns stay aligned.
std::vector<QStringList> ContactMirrorRows(const TDocument& doc, const TComponent& parent,
                                           const TMirrorOptions& options) {
    std::vector<QStringList> rows;
    rows.reserve(parent.Children.size());
    for (const TComponent* child : parent.Children) {
        QStringList cells;
        for (int code : options.Columns)
            cells << MirrorCell(doc, *child, code, options);
        rows.push_back(cells);
    }
    return rows;
}

// Every cell, the last one included, is followed by a tab, so each preview line ends with a tab.
QStringList ContactMirrorPreview(const std::vector<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& cells : rows) {
        QString line;
        for (const QString& cell : cells)
            line += cell + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}

// Sheets are walked in order and nested groups are searched too; only components marked as parents
// are collected.
std::vector<const TComponent*> DocumentParents(const TDocument& doc) {
    std::vector<const TComponent*> out;
    for (int i = 0; i < doc.SheetCount(); ++i)
        ForEachElementDeep({&doc.Sheet(i).Elements}, [&](TElement* e) {
            if (e->TypeCode != etComponent) return;
            const auto* c = static_cast<const TComponent*>(e);
            if (c->IsParent) out.push_back(c);
        });
    return out;
}
