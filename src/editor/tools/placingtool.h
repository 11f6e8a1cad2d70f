// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/tool.h"

#include <memory>
#include <optional>
#include <vector>

class TElement;
class TTransformDrag;

// Placing pasted elements: the selection (the pasted elements) follows the pointer with the
// centre of its box until a left click drops it. ESC or the right button deletes the elements
// not yet dropped; so does choosing another tool. With the sheet's PasteRepeat set each drop
// pastes the next copy.
class TPlacingTool : public TTool {
public:
    TPlacingTool();
    ~TPlacingTool() override;

    // Takes the selection as the elements to place and lets them follow the pointer (client
    // pixels; none: they wait for the first movement).
    void Restart(TEditor& sheet, std::optional<QPoint> pointer);
    bool Placing() const { return m_drag != nullptr; }

    void MouseDown(TEditor& sheet, QPoint client, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys) override;
    void MouseMove(TEditor& sheet, QPoint client, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys) override;
    void Finish(TEditor& sheet) override;
    void End(TEditor& sheet) override;
    void PaintOverlay(const TEditor& sheet, QPainter& painter) const override;

private:
    // Drops nothing: the elements not yet placed go, with no undo step.
    void cancel(TEditor& sheet);

    std::unique_ptr<TTransformDrag> m_drag;
    std::vector<TElement*> m_elements;
};
