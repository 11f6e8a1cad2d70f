// SPDX-License-Identifier: GPL-3.0-or-later
// The settings menu's presets for new elements: the chosen preset's template element goes into
// the properties panel, which stores every change into the preset at once.
#include "app/gui/mainwindow.h"

#include "app/gui/libraryhost.h"
#include "editor/gui/propertiespanel.h"
#include "editor/toolpresets.h"
#include "elements/element.h"
#include "platform/config.h"
#include "platform/messages.h"

void TMainWindow::EditPreset(int tag) {
    if (IsViewer() || !CurrentEditor()) return;
    std::unique_ptr<TElement> preset = MakeMenuPreset(tag);
    if (!preset) return;
    // A library entry in the panel gives way; a field being typed in keeps what it holds.
    if (LibraryHost) LibraryHost->ReturnToSheet();
    PropertiesPanel->CommitTyping();
    m_toolPreset = std::move(preset);
    m_toolPresetMode = TToolMode::Select;
    m_menuPresetTag = tag;
    PropertiesPanel->ShowPreset(m_toolPreset.get(), GetMessage(MenuPresetMessage(tag)));
    // Brings the panel up; it keeps the preset.
    ShowSheetProperties();
}
