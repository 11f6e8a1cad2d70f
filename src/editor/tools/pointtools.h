// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/tools/drawtool.h"

#include <memory>

class TText;

// Each click places a text: the template (the text typed for the tool, in the text preset)
// follows the crosshair, and a copy of it is added where the user clicks and selected.
class TTextTool : public TDrawTool {
public:
    TTextTool();
    ~TTextTool() override;
    void Begin(TEditor& sheet) override;
    const TText* Template() const { return m_template.get(); }

protected:
    void Press(TEditor& sheet) override;
    void Drag(TEditor& sheet, bool held) override;
    void PaintExtra(const TEditor& sheet, QPainter& painter) const override;

private:
    // The template follows the preset and the text typed for the tool while the tool runs.
    void syncTemplate();
    std::unique_ptr<TText> m_template;
};

// Each click adds a junction dot at the crosshair.
class TJunctionTool : public TDrawTool {
protected:
    void Press(TEditor& sheet) override;
};
