// SPDX-License-Identifier: GPL-3.0-or-later
// A block of the private clipboard format comes from any program that offers the type: reading
// must fail cleanly or give elements whose block reads back the same, and pasting it into a
// sheet, placing it and cancelling must leave the sheet as it was.
#include "editor/clipboard.h"
#include "editor/editor.h"
#include "elements/registers.h"
#include "platform/prompt.h"
#include "record_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    TElementList list = ReadElementBlock(block, &error);
    ComponentRegister().clear();
    LoadedTextRegister().clear();
    if (!error.isEmpty()) {
        if (!list.empty()) std::abort(); // a failed read hands nothing over
    } else {
        std::vector<TElement*> elements;
        for (const auto& e : list) elements.push_back(e.get());
        const QByteArray again = WriteElementBlock(elements);
        QString second;
        TElementList copy = ReadElementBlock(again, &second);
        ComponentRegister().clear();
        LoadedTextRegister().clear();
        if (!second.isEmpty() || copy.size() != list.size()) std::abort();
    }

    // The whole paste: into a sheet, following the pointer, then ESC.
    TMemoryClipboard board;
    board.Private = block;
    TClipboardPort* previous = SetClipboard(&board);
    {
        TEditor sheet;
        sheet.SetClientSize(QSize(800, 600), QSize(800, 600));
        sheet.OnToolDone = [](TEditor& s) { s.SetMode(TToolMode::Select); };
        sheet.SetMode(TToolMode::Select);
        TScriptedPrompt prompts;
        TScopedPrompts scope(prompts);
        if (PasteElements(sheet, QPoint(400, 300))) {
            sheet.MouseMove(QPoint(420, 310), Qt::NoButton, Qt::NoModifier);
            sheet.FinishTool();
            if (!sheet.Elements.empty()) std::abort();
        }
    }
    SetClipboard(previous);
    return 0;
}
