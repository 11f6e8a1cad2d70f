// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"
#include "elements/geometry.h"

#include <memory>

class TElement;
class TMagnetLineDrag;
class TTransformDrag;

// The selection tool: picks elements by click, SHIFT-click and rubber band, toggles the handle
// mode, shows the handles after every click and gives hover feedback over them.
class TSelectTool : public TTool {
public:
    // What the held left button is doing.
    enum class TDrag { None, Move, Handle, Node, Segment, RubberBand, Label, MagnetLine, Anchor };

    TSelectTool();
    ~TSelectTool() override;

    void Begin(TEditor& sheet) override;
    void MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys) override;
    void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys) override;
    void MouseUp(TEditor& sheet, QPoint client, Qt::MouseButton button,
                 Qt::KeyboardModifiers keys) override;
    bool KeyDown(TEditor& sheet, int key, Qt::KeyboardModifiers keys) override;
    void End(TEditor& sheet) override;
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const override;

    TDrag Drag() const { return m_drag; }
    // The handle or node being dragged, or the segment under the pointer.
    int DragIndex() const { return m_index; }
    TElement* DragElement() const { return m_element; }
    QPoint DragStart() const { return m_startClient; }
    TRPoint StartPoint() const { return m_start; }
    // The rubber band in client pixels, normalised.
    QRect RubberBand(const TEditor& sheet) const;
    // The drag that changes elements, while one runs.
    const TTransformDrag* Transform() const { return m_transform.get(); }

private:
    void hover(TEditor& sheet, QPoint client, Qt::KeyboardModifiers keys);
    void defaultHint(TEditor& sheet);
    void beginTransform(TEditor& sheet, QPoint client);

    TDrag m_drag = TDrag::None;
    int m_index = -1;
    TElement* m_element = nullptr;
    QPoint m_startClient;
    TRPoint m_start;
    TRPoint m_current;
    bool m_hinting = false;
    std::unique_ptr<TTransformDrag> m_transform;
    std::unique_ptr<TMagnetLineDrag> m_magnet;
};
