// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the panel's fields read and write each element type, where that is more than one field.

#include "elements/text.h"

#include <QString>
#include <QStringList>

class TElement;

// "Keine Linie" and "Keine Füllung" never end up set together on one element.
void SetNoLine(TElement& e, bool on);
void SetNoFill(TElement& e, bool on);
// Lines draw with PenStyle, closed shapes with ShapePenStyle: the panel sets both.
void SetPenStyle(TElement& e, int style);

// The fill patterns in the order of the panel's list.
constexpr quint8 kFillStyleOrder[7] = {0, 5, 4, 7, 2, 3, 6};
// The list entry of a stored pattern; -1 when the list has none for it.
int FillStyleEntry(int fillStyle);

// Length of a line along its points (world units) and its point count; 0 for other types.
double LineLength(const TElement& e);
int NodeCount(const TElement& e);

// Text format of texts, contacts, text boxes and dimension values. Alignment counts in the
// panel's order: 0 left, 1 centred, 2 right.
TTextFont TextFontOf(const TElement& e);
void SetTextFont(TElement& e, const TTextFont& font);
int PanelAlignmentOf(const TElement& e);
void SetPanelAlignment(TElement& e, int alignment);
bool TextFillOf(const TElement& e);
void SetTextFill(TElement& e, bool on);
qint32 TextFillColorOf(const TElement& e);
void SetTextFillColor(TElement& e, qint32 color);
// Upright again, kept inside the sheet (world units).
void NormalizeText(TElement& e, double sheetWidth, double sheetHeight);

// A single-line text's source; the alignment point stays.
void SetTextSource(TElement& e, const QString& text);
// A text box's paragraphs, laid out again.
void SetBoxLines(TElement& e, const QStringList& lines);

// Component designator (the prefix with automatic numbering) and value, laid out again.
QString ComponentDesignatorOf(const TElement& e);
QString ComponentValueOf(const TElement& e);
void SetComponentDesignator(TElement& e, const QString& designator);
void SetComponentValue(TElement& e, const QString& value);
void SetComponentAutoNum(TElement& e, bool on);

// A contact's name and the text it shows on the sheet (whichever of the two is laid out).
QString ContactNameOf(const TElement& e);
void SetContactName(TElement& e, const QString& name);
QString ContactTextOf(const TElement& e);
void SetContactText(TElement& e, const QString& text);

// A dimension's measured value in a drawing scale, fixed value or not; and its label and
// layout brought up to date after a field changed.
QString DimensionMeasured(const TElement& e, double scale);
void RelayoutDimension(TElement& e, double scale);

// Ellipse sizes and angles as the panel shows them (world units, degrees).
double EllipseDiameter(const TElement& e, bool x);
void SetEllipseDiameter(TElement& e, bool x, double diameter);
double EllipseAngle(const TElement& e, bool start);
void SetEllipseAngle(TElement& e, bool start, double degrees);
// The centre of an ellipse or rectangle; setting it moves the element.
TRPoint ShapeCenter(const TElement& e);
void SetShapeCenter(TElement& e, bool x, double value);
