// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <Qt>
#include <memory>

class QPainter;
class TEditor;

// The sheet's tool modes (the tool palette's buttons carry other numbers, see ToolModeOfTag).
enum class TToolMode {
    Select = 0,
    Rectangle = 1,
    Ellipse = 2,
    Line = 3,
    Polygon = 4,
    Text = 5,
    Zoom = 6,
    Junction = 7,
    Picture = 8,
    TextBox = 9,
    Placing = 10, // pasted or duplicated elements follow the pointer
    SpecialShape = 11,
    Bezier = 12,
    Dimension = 13,
    Measure = 14,
    Freehand = 15,
};

// The mode a tool-palette button selects by its tag; the selection tool for an unknown tag.
TToolMode ToolModeOfTag(int tag);

// Pointer shapes the sheet asks its widget for.
enum class TCursorKind {
    Arrow,
    Cross,      // over a segment with ALT
    Magnifier,  // the zoom tool
    Changer,    // over a node handle
    Rotate,     // rotate handles at the corners
    ShearH,     // shear handles at the top and bottom middle
    ShearV,     // shear handles at the left and right middle
    SizeNS,     // resize handles 1 and 5
    SizeNESW,   // resize handles 2 and 6
    SizeWE,     // resize handles 3 and 7
    SizeNWSE,   // resize handles 0 and 4
    SizeAll,    // panning
    SplitH,     // over a vertical magnet line
    SplitV,     // over a horizontal magnet line
};

// An interactive operation of a sheet: a small state machine the sheet passes its input to while
// it is active. Positions are client pixels; the tool reads and changes the sheet it is given.
class TTool {
public:
    virtual ~TTool();
    virtual void Begin(TEditor& sheet) {}
    virtual void MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                           Qt::KeyboardModifiers keys) {}
    virtual void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers keys) {}
    virtual void MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                         Qt::KeyboardModifiers keys) {}
    // True when the tool used the key.
    virtual bool KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) { return false; }
    virtual void KeyUp(TEditor& sheet, int key, Qt::KeyboardModifiers keys) {}
    // ESC or the right button: the element under construction is finished or the tool ends.
    virtual void Finish(TEditor& sheet) {}
    // The operation ends (finished or abandoned, or another tool is chosen): the tool takes
    // back what it shows.
    virtual void End(TEditor& sheet) {}
    // What the tool shows over the kept background (rubber band, preview, measuring box).
    virtual void PaintOverlay(const TEditor& sheet, QPainter& painter) const {}
};

// The tool of a mode (none for a mode whose tool is missing: the sheet then only shows).
std::unique_ptr<TTool> MakeModeTool(TToolMode mode);
