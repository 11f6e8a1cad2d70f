// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "elements/element.h"

#include <QMenu>
#include <memory>
#include <vector>

// The main window shown on a document of two sheets, the first one shown at zoom 1, German
// interface: the setting of the cross-reference window tests.
class TwoSheetWindow : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetInterfaceLanguage(LangGerman);
        form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        form->Document->CreateSheet(false);
        form->Document->ShowSheet(0);
        first = EditorOf(&form->Document->Sheet(0));
        second = EditorOf(&form->Document->Sheet(1));
        first->SetZoom(1);
    }
    void TearDown() override {
        form->ElementMenu->hide();
        form->Document->Modified = false;
        form.reset();
        AppTest::TearDown();
    }
    // Exactly these elements marked, as a click or a rectangle would leave them.
    static void Select(TEditor& s, const std::vector<TElement*>& list) {
        s.Selection().DeselectAll(false);
        for (TElement* e : list)
            e->SetSelected(true);
        s.RaiseSelectionChanged();
    }
    // The element menu as a right click on the element's top left corner opens it.
    void OpenElementMenu(TElement& at) {
        const TRRect b = NormalizedRect(at.GetBounds());
        form->ShowElementMenu(*first, first->WorldToClientPoint({b.Left, b.Top}));
    }

    std::unique_ptr<TMainWindow> form;
    TEditor* first = nullptr;
    TEditor* second = nullptr;
};
