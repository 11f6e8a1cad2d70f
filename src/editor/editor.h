// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/sheet.h"
#include "editor/tools/tool.h"
#include "editor/viewsettings.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QColor;
class QImage;
class QPainter;
class TDrawContext;
class TSelection;

// What OnStatus hands to the host. A text reading kStatusUnchanged leaves its label alone.
inline const QString kStatusUnchanged = QStringLiteral("nc");
struct TStatusTexts {
    QString X, Y, DX, DY;
    QPoint Position{-100, -100}; // snapped pointer in client pixels; <= 0: no ruler marker
    float Zoom = 0.2f;
};

// Meaning a modifier key has in the current drag, shown in the key-hint panel: 0 none, else the
// hint of the tools (CTRL 1 "Rasterfang aus", ALT 1 "Anschlussfang aus", ...).
struct TKeyHints {
    int Ctrl = 0, Shift = 0, Alt = 0;
    friend bool operator==(const TKeyHints&, const TKeyHints&) = default;
};

// The widget that shows a sheet. The sheet keeps the view's numbers and tells the widget when
// they changed; the widget owns the pixels.
class TSheetViewPort {
public:
    virtual ~TSheetViewPort();
    // The canvas size or the scroll position changed: scroll bars follow, the view repaints
    // (reusing what it can of the kept background).
    virtual void CanvasChanged() = 0;
    // Elements changed inside a client rectangle (empty: everywhere): render them again.
    virtual void Invalidate(const QRect& client) = 0;
    // Only the overlay (crosshair, drag outlines) changed: the kept background is reused.
    virtual void OverlayChanged() = 0;
    // The zoom changed around a point; the elements did not, so a view may show a picture it
    // kept of the new zoom.
    virtual void ZoomChanged() { Invalidate(QRect()); }
    // Moves the mouse pointer to a client position.
    virtual void SetPointer(QPoint client) = 0;
};

// Origin corners of the origin menu.
enum class TOriginCorner { TopLeft = 1, BottomLeft = 2, TopRight = 3, BottomRight = 4 };

// The interactive sheet: a sheet of a document shown in a window, with its view, input, tools
// and painting. Widget-free: the sheet widget forwards its events here.
class TEditor : public TSheet {
public:
    TEditor();
    ~TEditor() override;

    // Stores the zoom (see StoreZoom), sizes the canvas, keeps the scroll position inside it
    // and raises OnStatus with unchanged texts and the new zoom.
    void SetZoom(float zoom) override;

    // ---- View (widget-free; the sheet widget forwards its events here)

    // Host events; each may be unset.
    std::function<void(TEditor&, bool horizontal, bool vertical)> OnScrolled;
    std::function<void(TEditor&, const TStatusTexts&)> OnStatus;
    std::function<void(TEditor&, const TKeyHints&)> OnKeyHints;
    // The selection changed: menus, tool bars and the properties panel follow.
    std::function<void(TEditor&)> OnSelectionChanged;
    // A tool ended by itself: the host returns to the selection tool (the zoom tool in the
    // viewer).
    std::function<void(TEditor&)> OnToolDone;
    // An element came under construction or left it: the host disables its menus meanwhile.
    std::function<void(TEditor&, bool busy)> OnBusy;
    // The hint line: the tool's name with a colon, and what to do.
    std::function<void(TEditor&, const QString& hint1, const QString& hint2)> OnHint;
    // The pointer shape the sheet asks for.
    std::function<void(TEditor&, TCursorKind)> OnCursor;
    // The sheet changed its mode by itself (SPACE lends the zoom tool and gives it back): the
    // palette follows.
    std::function<void(TEditor&)> OnModeChanged;
    // A right click on a node of the one selected line or polygon: the node menu opens there.
    std::function<void(TEditor&, TElement&, int node, QPoint client)> OnNodeMenu;
    // A right click elsewhere with the selection tool: the sheet's element menu opens there.
    std::function<void(TEditor&, QPoint client)> OnElementMenu;
    // A double click on an element, or ALT+Enter on the one selected element: the host shows
    // that element's properties.
    std::function<void(TEditor&, TElement&)> OnShowProperties;
    // The properties panel shows the selection again (its values changed).
    std::function<void(TEditor&)> OnRefreshProperties;
    // While a line, polygon or Bezier curve is drawn: the angle of its floating segment at the
    // last fixed point, degrees counter-clockwise on the screen from the right; none once the
    // drawing ended.
    std::function<void(TEditor&, std::optional<double> degrees)> OnDrawingAngle;
    // Elements may have left the sheet (after node, rotate and shear drags): the host updates
    // its outside-elements button.
    std::function<void(TEditor&)> OnCheckOutside;
    // The value dialog: a number between the limits, or nothing when cancelled.
    std::function<std::optional<double>(TEditor&, const QString& caption, double value,
                                        double lower, double upper)>
        AskNumber;
    // A step was recorded, undone or redone, or the history was cleared: the undo and redo
    // commands follow.
    std::function<void(TEditor&)> OnHistoryChanged;

    // "Rückgängig" and "Wiederherstellen": the sheet as it was before the last step (after the
    // last undone one). Refused while the left button is held, an element is being drawn or
    // pasted elements are being placed; false when nothing changed. Afterwards nothing is
    // selected, the whole sheet repaints and OnSelectionChanged is raised.
    bool Undo();
    bool Redo();

    // The widget showing the sheet, while it is shown (not owned).
    void SetViewPort(TSheetViewPort* port) { m_port = port; }
    TSheetViewPort* ViewPort() const { return m_port; }
    // The visible client area, and the one the widget has with its scroll bars hidden.
    void SetClientSize(QSize client, QSize full);
    QSize ClientSize() const { return m_client; }
    // Canvas size: the sheet at the current zoom, in pixels.
    QSize CanvasSize() const;
    // Live scroll position (ScrollPosition keeps it while the sheet is not shown).
    QPoint Scroll() const { return m_scroll; }
    QPoint MaxScroll() const;
    // Scrolls, kept within the canvas; raises OnScrolled for the directions that moved.
    void ScrollTo(QPoint position);

    // Transforms. Canvas pixels count from the sheet corner; client pixels from the top-left
    // of the visible area (canvas = client + scroll).
    TRPoint ClientToWorld(QPointF canvas) const;
    QPoint WorldToClient(TRPoint p) const; // canvas pixel of a world point
    TRPoint ClientPointToWorld(QPointF client) const;
    QPoint WorldToClientPoint(TRPoint p) const;
    // The transform elements draw with (zoom on both axes, offset minus the scroll position)
    // and the sheet's editing modes.
    TView View() const;
    // Canvas rectangle in client pixels.
    QRect CanvasClientRect() const;

    void ZoomAt(TRPoint p, bool movePointer, float zoom);
    void ZoomToRect(const TRRect& r);
    // F5 "Zoom Blatt".
    void ZoomSheet();
    // F6 "Zoom Elemente"; false (and nothing happens) on an empty sheet.
    bool ZoomElements();
    // F7 "Zoom markierte Elemente"; false without a selection.
    bool ZoomSelection();
    void CenterOn(TRPoint p);
    // Plus and minus keys with the pointer at a client position; false when refused.
    bool ZoomInAtPointer(QPoint client);
    bool ZoomOutAtPointer(QPoint client);
    // Mouse wheel over the view at a client position; false when it did nothing.
    bool Wheel(QPoint client, bool forward);
    // Scrolls by 16 pixels towards an edge the canvas point is within 10 pixels of; true when
    // it scrolled (that mouse move then changes nothing else).
    bool AutoScroll(QPoint canvas);

    // Grid.
    TRPoint SnapToGrid(TRPoint p, bool force = false) const;
    TRPoint SnapDelta(TRPoint v) const;
    void SetGrid(int pitch);
    void SetOriginCorner(TOriginCorner corner);
    // Dragging the origin from the rulers' corner: the origin-drag tool takes the pointer input
    // until the drag ends.
    void BeginOriginDrag();
    void EndOriginDrag();
    bool OriginDragging() const;

    // Pointer input of the sheet (client positions). Modifier keys are those of the event.
    void SetKeyState(Qt::KeyboardModifiers keys) { m_keys = keys; }
    Qt::KeyboardModifiers KeyState() const { return m_keys; }
    void MouseDown(QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys);
    void MouseMove(QPoint client, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void MouseUp(QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers keys);
    // The second click of a double click, before its own MouseDown. With the selection tool
    // and the left button: on an element its properties are asked for (and that MouseDown is
    // dropped, so the element does not start moving); on empty space the view pans while the
    // button stays down.
    void MouseDoubleClick(QPoint client, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    bool Panning() const { return m_afterDoubleClick == TAfterDoubleClick::Pan; }
    // The pointer left the sheet: the overlay goes.
    void MouseLeave();
    // Keyboard input; `pointer` is the pointer's client position. True when the sheet used the
    // key (the zoom keys, F5, F6, a key of the active tool, any key while a mouse button is
    // held); the window's commands get the others.
    bool KeyDown(int key, Qt::KeyboardModifiers keys, QPoint pointer);
    void KeyUp(int key, Qt::KeyboardModifiers keys);
    bool MouseButtonHeld() const { return m_buttons != Qt::NoButton || m_outsideDrag; }
    // A drag that holds the mouse outside the sheet (a line pulled from a ruler) counts as a
    // held button: keys are swallowed, undo and deletion refused.
    void SetOutsideDrag(bool on) { m_outsideDrag = on; }
    // Texts of the read-out for the pointer at a client position (X and Y).
    TStatusTexts StatusAt(QPoint client) const;

    // Editing modes of this sheet; its view hands them to the elements it draws and snaps.
    bool NodeEditing = false;        // the selection shows its nodes
    bool DragTextsOnly = false;      // only texts are dragged: they snap to text corners
    bool SuspendElementSnap = false; // snapping to elements is suspended
    // The tool mode (read it; SetMode changes it).
    TToolMode Mode = TToolMode::Select;
    // Chooses the tool mode: the previous tool ends, the mode's tool takes the input.
    void SetMode(TToolMode mode);
    // ESC or the right button: the mode's tool finishes what it builds or ends; a mode without a
    // tool of its own ends at once.
    void FinishTool();
    // The mode's tool (none while a mode has no tool of its own).
    TTool* ModeTool() const { return m_modeTool.get(); }
    // The interactive operation that takes the input while it runs (none: the mode's tool).
    TTool* ActiveTool() const { return m_tool.get(); }
    // The layer hit testing and selecting work on: 1 while the form sheet is edited, else 0.
    int ActiveLayer() const { return FormSheetEditing ? 1 : 0; }
    TSelection& Selection() { return *m_selection; }
    const TSelection& Selection() const { return *m_selection; }
    // An element is being drawn: the last element of the list belongs to the tool.
    bool ElementUnderConstruction = false;
    // A drag-created element is being dragged out; it too is the last element.
    bool DraggingNew = false;
    // The picture tool asks the host for the file to load (empty: cancelled).
    std::function<QString(TEditor&)> ChoosePictureFile;
    // Selection flags of the magnet lines, beside MagnetLinesV and MagnetLinesH; a missing flag
    // counts as unselected (undo rebuilds the positions alone).
    std::vector<bool> MagnetSelectedV, MagnetSelectedH;
    // Placing pasted elements repeats after every drop (duplicate clicked with CTRL).
    bool PasteRepeat = false;

    // Painting: renders the sheet into the client rectangle `clip` (client pixels) of a painter
    // whose origin is the client area's top-left.
    void Paint(QPainter& painter, const QRect& clip) const;
    // Renders the client rectangle `clip` into `image` (its size in device pixels, its corner
    // at clip's top-left) as Paint does, pixels beyond the canvas in `outside`. Up to `threads`
    // threads draw horizontal bands at once; the picture is the one of a single pass.
    void RenderCanvas(QImage& image, const QRect& clip, const QColor& outside, int threads) const;
    // The overlay drawn on the kept background: the crosshair.
    void PaintOverlay(QPainter& painter) const;
    std::optional<TRPoint> Crosshair() const { return m_crosshair; }
    void SetCrosshair(std::optional<TRPoint> p);
    // Sheet background colour for the current state and renderer.
    QColor BackgroundColor() const;
    // A zoom is being applied; the view does not paint meanwhile.
    bool Zooming() const { return m_zooming; }
    // The elements changed: the view renders a client rectangle again (empty: everything), or
    // the screen rectangle of a world rectangle (inflated by 2 pixels).
    void Invalidate(const QRect& client = QRect());
    void InvalidateWorld(const TRRect& r);

    // Host events raised by the sheet and its tools.
    void RaiseStatus(const TStatusTexts& t);
    void RaiseScrolled(bool h, bool v);
    void RaiseKeyHints(const TKeyHints& k);
    void RaiseSelectionChanged();
    void RaiseToolDone();
    void RaiseBusy(bool busy);
    void RaiseHint(const QString& hint1, const QString& hint2);
    void RaiseCursor(TCursorKind cursor);
    void RaiseModeChanged();
    void RaiseNodeMenu(TElement& e, int node, QPoint client);
    void RaiseElementMenu(QPoint client);
    void RaiseShowProperties(TElement& e);
    void RaiseRefreshProperties();
    void RaiseDrawingAngle(std::optional<double> degrees);
    void RaiseCheckOutside();

    // ---- Commands on the selection (transformcommands.cpp). Each is refused while a mouse
    // button is held and does nothing without a selection; each change is one undo step.
    // Arrow keys: 1 right, 2 left, 3 down, 4 up, by a grid step (CTRL or grid snap off: one
    // unit); refused at the sheet edge. Without a selection the view scrolls by 40 pixels.
    // True when selected elements moved.
    bool NudgeSelection(int direction);
    // Turns the selection about the centre of its box snapped to the grid; positive degrees
    // turn clockwise on the screen.
    void RotateSelection(double degrees);
    // The value dialogs of rotating (-360 to 360 degrees) and scaling (20 to 500 percent).
    void AskRotate();
    void AskScale();
    // Scales the selection about its geometric centre; a selection left wholly beside the
    // sheet is moved back to its edge.
    void ScaleSelection(double percent);
    // Left and right (top and bottom) exchange about the pivot of RotateSelection.
    void MirrorHorizontal();
    void MirrorVertical();

protected:
    void HistoryChanged() override;

private:
    enum class TAfterDoubleClick { None, DropDown, Pan };

    bool RestoreStep(bool redo);
    // Paint, or with `band` one band of a picture drawn on several threads: see RenderCanvas.
    void PaintAt(QPainter& painter, const QRect& clip, const QRect* band, bool prepared) const;
    // Calls `draw` for each element of a layer that a painting with `dc` draws, in order: the
    // form-sheet layer, or the sheet's own (none while the form sheet is edited); the element
    // a tool builds is left out. Each is culled just before its call, after those before it
    // were drawn (a component's drawing can change its children's labels).
    void ForEachDrawn(const TDrawContext& dc, bool formLayer,
                      const std::function<void(TElement&)>& draw) const;

    void EndTool();

    std::unique_ptr<TTool> m_tool;
    std::unique_ptr<TTool> m_modeTool;
    std::unique_ptr<TSelection> m_selection;
    bool m_spaceZoom = false;
    TToolMode m_modeBeforeSpace = TToolMode::Select;
    TSheetViewPort* m_port = nullptr;
    QSize m_client{0, 0};
    QSize m_full{0, 0};
    QPoint m_scroll{0, 0};
    bool m_zooming = false;
    Qt::KeyboardModifiers m_keys = Qt::NoModifier;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    bool m_outsideDrag = false;
    std::optional<TRPoint> m_crosshair;
    TAfterDoubleClick m_afterDoubleClick = TAfterDoubleClick::None;
    QPoint m_panPointer;
};

// The interactive sheet of a sheet a window's host made; null for a plain sheet.
inline TEditor* EditorOf(TSheet* sheet) {
    return dynamic_cast<TEditor*>(sheet);
}
inline const TEditor* EditorOf(const TSheet* sheet) {
    return dynamic_cast<const TEditor*>(sheet);
}
