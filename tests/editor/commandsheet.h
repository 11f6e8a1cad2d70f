// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet for the selection commands: named elements, the undo steps and events it raised, the
// rectangles it asked to repaint.
#pragma once

#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/viewsettings.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/textsettings.h"
#include "platform/messages.h"
#include "support/ownerexpect.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

class TStepCountingUndo : public TUndoHistory {
public:
    int Steps = 0;
    bool HasSteps() const override { return Steps > 0; }
    void Record(const TSheet&) override { ++Steps; }
};

class TRepaintLog : public TSheetViewPort {
public:
    std::vector<QRect> Invalid;
    void CanvasChanged() override {}
    void Invalidate(const QRect& r) override { Invalid.push_back(r); }
    void OverlayChanged() override {}
    void SetPointer(QPoint) override {}
    bool Everything() const {
        return std::any_of(Invalid.begin(), Invalid.end(),
                           [](const QRect& r) { return r.isNull(); });
    }
    bool Covers(QPoint p) const {
        return std::any_of(Invalid.begin(), Invalid.end(),
                           [p](const QRect& r) { return r.isNull() || r.contains(p); });
    }
};

// Zoom 1 without scrolling: client pixels are world units.
class SheetCommands : public ::testing::Test {
public: // case tables build through the fixture
    TEditor sheet;
    TRepaintLog port;
    TStepCountingUndo* undo = nullptr;
    int selectionEvents = 0;
    std::map<const TElement*, std::string> names;
    TSheetViewSettings savedView = g_SheetViewSettings;
    TTextSettings savedText = g_TextSettings;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        g_SheetViewSettings = TSheetViewSettings();
        sheet.SetClientSize(QSize(1000, 800), QSize(1000, 800));
        sheet.SetZoom(1);
        sheet.SetViewPort(&port);
        auto history = std::make_unique<TStepCountingUndo>();
        undo = history.get();
        sheet.SetUndoHistory(std::move(history));
        // Commands end by announcing the new selection: whatever they moved is in place by then.
        sheet.OnSelectionChanged = [this](TEditor&) {
            ++selectionEvents;
            ExpectOwnersKept(sheet);
        };
    }
    void TearDown() override {
        ExpectOwnersKept(sheet);
        g_SheetViewSettings = savedView;
        g_TextSettings = savedText;
    }

    template <class T>
    T& add(std::string name, std::unique_ptr<T> e, TElementList* list = nullptr) {
        T& r = *e;
        names[&r] = std::move(name);
        (list ? *list : sheet.Elements).push_back(std::move(e));
        return r;
    }
    TRectangle& box(std::string name, TRRect r, TElementList* list = nullptr) {
        return add(std::move(name), std::make_unique<TRectangle>(r), list);
    }
    TGroup& group(std::string name, TElementList* list = nullptr) {
        return add(std::move(name), std::make_unique<TGroup>(), list);
    }
    TPolyLine& line(std::string name, TRPointArray pts, TElementList* list = nullptr) {
        auto e = std::make_unique<TPolyLine>();
        e->Points = std::move(pts);
        return add(std::move(name), std::move(e), list);
    }
    // An empty sheet again; node handles point into elements, so they go first.
    void reset() {
        sheet.Selection().HideHandles();
        sheet.Elements.clear();
        names.clear();
    }
    void select(std::initializer_list<TElement*> elements) {
        for (TElement* e : elements)
            e->SetSelected(true);
    }
    // The list as names, groups with their children in brackets: "A G(B C) D".
    std::string order(const TElementList* list = nullptr) const {
        std::string out;
        for (const TElementPtr& e : list ? *list : sheet.Elements) {
            if (!out.empty()) out += ' ';
            auto it = names.find(e.get());
            out += it == names.end() ? "?" : it->second;
            if (auto* g = dynamic_cast<const TGroup*>(e.get()))
                out += "(" + order(&g->Children) + ")";
        }
        return out;
    }
    std::string selected() const {
        std::string out;
        for (TElement* e : sheet.Selection().SelectedList()) {
            if (!out.empty()) out += ' ';
            auto it = names.find(e);
            out += it == names.end() ? "?" : it->second;
        }
        return out;
    }
    // A left button held on empty space of the sheet.
    void holdButton() {
        sheet.MouseDown({990, 790}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    }
};
