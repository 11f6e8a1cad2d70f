// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of the node menu of a polyline or polygon: what each offers for a node and what
// it does. Each records an undo step and shows the handles again afterwards.

class TEditor;
class TElement;
class TPolyLine;

// Which items the node menu offers for a node, and which of them are enabled.
struct TNodeMenu {
    bool Remove = false;    // "Knoten entfernen"
    bool LineItems = false; // "Linie auftrennen" and "Linien verbinden" are shown (polylines)
    bool Split = false;     // an inner node
    bool Join = false;      // the first or the last node
    friend bool operator==(const TNodeMenu&, const TNodeMenu&) = default;
};
TNodeMenu NodeMenuOf(const TElement& e, int node);

// Each returns false and changes nothing when its menu item would not be enabled.
bool RemoveNode(TEditor& sheet, TElement& e, int node);
// Grid snapping as the sheet applies it (CTRL and the grid-snap switch): with it off nothing
// moves.
bool AlignNodeToGrid(TEditor& sheet, TElement& e, int node);
bool AlignAllNodesToGrid(TEditor& sheet, TElement& e);
// The new line that takes the nodes from this one to the end; none when not split.
TPolyLine* SplitLine(TEditor& sheet, TPolyLine& line, int node);
// False when no other polyline of the sheet starts or ends at the node (the host then says
// so); otherwise that line is taken into this one and removed from the sheet.
bool JoinLines(TEditor& sheet, TPolyLine& line, int node);
