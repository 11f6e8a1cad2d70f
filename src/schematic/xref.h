// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cross references between parents and children: where a component lies (sheet and zone) and
// the cells of the contact mirror. Plain functions over the document, shared by the contact
// mirror dialog, the lists and kavro-cli.

#include "document/sheet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TComponent;
class TDocument;

enum class TZoneStyle { Numbers, Letters };

// The sheet of a component and the zone of the centre of its inner graphics (labels excluded).
struct TZonePosition {
    int SheetIndex = -1; // -1: on no sheet of the document
    TZoneGrid Grid;      // the grid of that sheet
    double X = 0, Y = 0; // the centre, world units

    bool Found() const { return SheetIndex >= 0; }
    std::optional<int> Column() const;
    std::optional<int> Row() const;
    // Decimal, or letters with one step more when the grid's first number is 0; empty on no
    // sheet, and for letters outside the grid.
    QString ColumnText(TZoneStyle style) const;
    QString RowText(TZoneStyle style) const;
};

TZonePosition ComponentZone(const TDocument& doc, const TComponent& c);

// Column codes of the contact mirror.
enum TMirrorColumn : int {
    mcDesignator = 1,
    mcContacts = 2,
    mcValue = 3,
    mcSheetNumber = 4,
    mcSheetName = 5,
    mcRowColumn = 6,
    mcSheetColumn = 7,
    mcFullReference = 8,
};
constexpr int kMirrorColumnCount = 8;
bool IsMirrorColumn(int code);
// The check-box caption of a column code in the interface language.
QString MirrorColumnCaption(int code);

struct TMirrorOptions {
    QList<int> Columns{mcContacts, mcValue, mcSheetColumn, mcFullReference};
    TZoneStyle RowStyle = TZoneStyle::Letters;
    TZoneStyle ColumnStyle = TZoneStyle::Numbers;
    bool Slash = true; // "/" in front of Sheet.Column
};

// The shown texts of the component's contacts joined by ",", empty ones left out.
QString ContactsText(const TComponent& c);
// One cell of a child; empty for an unknown code.
QString MirrorCell(const TDocument& doc, const TComponent& child, int code,
                   const TMirrorOptions& options);
// One row per child of the parent, in the order of its children list.
std::vector<QStringList> ContactMirrorRows(const TDocument& doc, const TComponent& parent,
                                           const TMirrorOptions& options);
// The preview lines: every cell followed by a TAB.
QStringList ContactMirrorPreview(const std::vector<QStringList>& rows);

// Every parent component of the document: sheet order, then element order, nested ones
// (in groups or component bodies) included.
std::vector<const TComponent*> DocumentParents(const TDocument& doc);
