// SPDX-License-Identifier: GPL-3.0-or-later
// Presets for new elements: the settings menu's items by tag, the stored styles they edit, and
// the window's submenu that shows them in the properties panel.
#include "support/localsettings.h"
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/drawingsettings.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/properties/categories.h"
#include "editor/selection.h"
#include "editor/toolpresets.h"
#include "elements/textrect.h"
#include "elements/component.h"
#include "elements/text.h"
#include "platform/inifile.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

namespace {

// The stored presets are the program's globals: each test leaves them as it found them.
class Presets : public AppTest {
protected:
    // Copies every global preset the tests can change, so TearDown restores them whatever a test
    // stored.
    void SetUp() override {
        AppTest::SetUp();
        m_line = g_PolyLineStyle;
        m_shape = g_ShapeStyle;
        m_dimension = g_DimensionStyle;
        m_junction = g_JunctionStyle;
        m_texts = g_TextSettings;
        m_template = g_DrawingSettings.TextTemplate;
    }
    void TearDown() override {
        g_PolyLineStyle = m_line;
        g_ShapeStyle = m_shape;
        g_DimensionStyle = m_dimension;
        g_JunctionStyle = m_junction;
        g_TextSettings = m_texts;
        g_DrawingSettings.TextTemplate = m_template;
        AppTest::TearDown();
    }
    // The running presets, written the way shutdown writes them and read back.
    TLocal WrittenAndRead() {
        // An empty document settings object: only the presets are compared.
        TDocumentSettings document;
        TMemIniFile ini(QString{});
        EXPECT_TRUE(WriteSettings(ini, RunningSettings(document)));
        TLocal l;
        ReadSettings(ini, l.Targets(), {Data(), Scratch(), 0, false});
        return l;
    }

private:
    // Saved copies for TearDown; private, so the derived window fixture cannot change them.
    TLineStyle m_line;
    TShapeStyle m_shape;
    TDimensionStyle m_dimension;
    TJunctionStyle m_junction;
    TTextSettings m_texts;
    QString m_template;
};

// A reference dynamic_cast throws std::bad_cast when e is not a TText, so a case with the wrong
// element type fails with an exception instead of writing elsewhere.
TText& text(TElement& e) {
    return dynamic_cast<TText&>(e);
}

// Each case pairs a menu tag with the type its preset must have, its German caption, a change to
// that element, and two readers of the changed value: one on an element, one in the written
// settings; tag 3 has two cases for two different fields.
TEST_F(Presets, EachMenuTagEditsItsOwnStoredPreset) {
    struct Case {
        int tag;
        quint8 type;
        const char* caption;
        void (*change)(TElement&);
        int (*ofElement)(const TElement&);
        int (*ofSettings)(const TLocal&);
        int value;
    } cases[] = {
        {1, etPolyLine, "Linie", [](TElement& e) { dynamic_cast<TPolyLine&>(e).LineWidth = 7; },
         [](const TElement& e) { return int(dynamic_cast<const TPolyLine&>(e).LineWidth); },
         [](const TLocal& l) { return int(l.PolyLine.LineWidth); }, 7},
        {2, etPolygon, "Fläche", [](TElement& e) { e.FillColor = 0x123456; },
         [](const TElement& e) { return int(e.FillColor); },
         [](const TLocal& l) { return int(l.Shape.FillColor); }, 0x123456},
        {3, etDimension, "Bemaßung",
         [](TElement& e) { dynamic_cast<TDimension&>(e).ArrowLength = 55; },
         [](const TElement& e) { return int(dynamic_cast<const TDimension&>(e).ArrowLength); },
         [](const TLocal& l) { return int(l.Dimension.ArrowLength); }, 55},
        {3, etDimension, "Bemaßung",
         [](TElement& e) { dynamic_cast<TDimension&>(e).ValueLabel->Font.Height = 50; },
         [](const TElement& e) {
             return int(dynamic_cast<const TDimension&>(e).ValueLabel->Font.Height);
         },
         [](const TLocal& l) { return int(l.Dimension.FontHeight); }, 50},
        {4, etText, "Text", [](TElement& e) { text(e).Font.Height = 55; },
         [](const TElement& e) { return int(dynamic_cast<const TText&>(e).Font.Height); },
         [](const TLocal& l) { return int(l.Texts.Text.Height); }, 55},
        {5, etTextRect, "Mengentext",
         [](TElement& e) { dynamic_cast<TTextRect&>(e).Font.Height = 66; },
         [](const TElement& e) { return int(dynamic_cast<const TTextRect&>(e).Font.Height); },
         [](const TLocal& l) { return int(l.Texts.TextRect.Height); }, 66},
        {6, etText, "Bauteil - Bezeichner", [](TElement& e) { text(e).Font.Height = 31; },
         [](const TElement& e) { return int(dynamic_cast<const TText&>(e).Font.Height); },
         [](const TLocal& l) { return int(l.Texts.TextDesignator.Height); }, 31},
        {7, etText, "Bauteil - Wert", [](TElement& e) { text(e).Font.Color = 0xFF; },
         [](const TElement& e) { return int(dynamic_cast<const TText&>(e).Font.Color); },
         [](const TLocal& l) { return int(l.Texts.TextValue.Color); }, 0xFF},
        {8, etContactText, "Bauteil - Kontakt", [](TElement& e) { text(e).Font.Height = 21; },
         [](const TElement& e) { return int(dynamic_cast<const TText&>(e).Font.Height); },
         [](const TLocal& l) { return int(l.Texts.TextContact.Height); }, 21},
        {9, etJunctionDot, "Lötpunkt",
         [](TElement& e) { dynamic_cast<TJunctionDot&>(e).Diameter = 20; },
         [](const TElement& e) { return int(dynamic_cast<const TJunctionDot&>(e).Diameter); },
         [](const TLocal& l) { return int(l.Junction.PenStyle); }, 20},
    };
    // Captions are compared in German, so the language is set before the loop.
    SetInterfaceLanguage(LangGerman);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The settings as they stand before this case changes anything, for the check that no
        // other preset moved.
        const TLocal before = WrittenAndRead();
        std::unique_ptr<TElement> preset = MakeMenuPreset(c.tag);
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->TypeCode, c.type);
        EXPECT_EQ(GetMessage(MenuPresetMessage(c.tag)), QString::fromUtf8(c.caption));
        // Guards the case itself: if the preset already held the value, storing it would prove
        // nothing.
        ASSERT_NE(c.ofElement(*preset), c.value) << "the case must change something";
        c.change(*preset);
        // StoreMenuPreset copies the changed element into the global presets, so a preset made
        // afterwards starts with the new value.
        StoreMenuPreset(c.tag, *preset);
        EXPECT_EQ(c.ofElement(*MakeMenuPreset(c.tag)), c.value) << "a new preset takes it";
        const TLocal after = WrittenAndRead();
        EXPECT_EQ(c.ofSettings(after), c.value) << "written and read back";
        // No other preset moved.
        for (const Case& other : cases)
            if (MenuPresetKind(other.tag) != MenuPresetKind(c.tag))
                EXPECT_EQ(other.ofSettings(after), other.ofSettings(before)) << other.caption;
    }
}

TEST_F(Presets, UnknownTagsAndForeignElementsStoreNothing) {
    // The table covers tags 1 to 9, so 0, 10 and -1 must give no preset and message 0.
    for (int tag : {0, 10, -1}) {
        EXPECT_FALSE(MakeMenuPreset(tag)) << tag;
        EXPECT_EQ(MenuPresetMessage(tag), 0) << tag;
    }
    const TTextSettings texts = g_TextSettings;
    const TLineStyle line = g_PolyLineStyle;
    TPolyLine wide;
    wide.LineWidth = 9;
    // Each call pairs an element with a tag it does not match, or a tag with no preset; afterwards
    // both compared globals must still equal their copies.
    StoreMenuPreset(7, wide);  // a line is no value label
    StoreMenuPreset(10, wide); // no such preset
    TText tall;
    tall.Font.Height = 99;
    StoreMenuPreset(1, tall); // a text is no line
    EXPECT_EQ(g_TextSettings, texts);
    EXPECT_EQ(g_PolyLineStyle, line);
}

// Adds a started main window to the Presets fixture, so the stored presets are still restored
// after every window test.
class PresetWindow : public Presets {
protected:
    // Shows the window and runs DeferredStartUp directly, so the menus and panel the tests read
    // exist on return.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        return form;
    }
    // Looks a submenu action up by object name; a missing one is reported with the name and comes
    // back null.
    static QAction* Item(TMainWindow& form, const char* name) {
        auto* a = form.PresetsMenu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }
};

TEST_F(PresetWindow, SubmenuListsThePresetsUnderItsTitle) {
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    ASSERT_TRUE(form->PresetsMenu);
    const QList<QAction*> settings = form->SettingsMenu->actions();
    // The presets submenu must stand in the settings menu directly before TextConstantsAction.
    const qsizetype at = settings.indexOf(form->PresetsMenu->menuAction());
    ASSERT_GE(at, 0);
    EXPECT_EQ(settings.value(at + 1), form->TextConstantsAction);
    EXPECT_TRUE(form->PresetsMenu->menuAction()->isVisible());
    EXPECT_EQ(form->PresetsMenu->title(), QStringLiteral("Voreinstellungen"));
    // UpdateCommands sets the enabled states checked below: every item on except the title action.
    form->UpdateCommands();
    QStringList shown;
    for (QAction* a : form->PresetsMenu->actions()) {
        // Separators have no text and are left out of the list.
        if (a->isSeparator()) continue;
        shown << a->text();
        EXPECT_EQ(a->isEnabled(), a->objectName() != "PresetTitleAction")
            << a->text().toStdString();
    }
    // Lötpunkt stands fourth among the presets although its tag, 9, is the highest, as the check
    // that follows confirms.
    EXPECT_EQ(shown, QStringList({"Voreinstellungen für neue Elemente", "Linie", "Fläche",
                                  "Bemaßung", "Lötpunkt", "Text", "Mengentext",
                                  "Bauteil - Bezeichner", "Bauteil - Wert", "Bauteil - Kontakt"}));
    EXPECT_EQ(Item(*form, "PresetJunctionAction")->data().toInt(), 9);
    form->close();
}

// "Bauteil - Wert": the panel edits the value preset, a new component's value label takes it.
TEST_F(PresetWindow, ValuePresetEditedInThePanelGoesToNewComponents) {
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    TEditor& s = *form->CurrentEditor();
    // A selected polyline makes sure the panel shows the preset even when something is selected,
    // and later serves as the body of the new component.
    auto line = std::make_unique<TPolyLine>();
    line->Points = {{100, 300}, {400, 300}};
    TPolyLine* body = line.get();
    s.Elements.push_back(std::move(line));
    body->SetSelected(true);
    s.RaiseSelectionChanged();
    // Cleared so the later check shows that editing the preset did not mark the document.
    form->Document->Modified = false;

    // Chosen with something selected: the panel shows the preset all the same.
    Item(*form, "PresetValueAction")->trigger();
    TPropertiesPanel* panel = form->PropertiesPanel;
    EXPECT_TRUE(form->PropertiesDock->isVisible());
    // isVisibleTo is relative to the panel, so these checks do not depend on the dock being shown
    // on screen.
    EXPECT_TRUE(panel->PresetBanner->isVisibleTo(panel));
    EXPECT_EQ(panel->PresetBanner->text(),
              QStringLiteral("BAUTEIL - WERT\n- Voreinstellungen für neue Elemente -"));
    EXPECT_TRUE(panel->FontCategory->isVisibleTo(panel));
    EXPECT_FALSE(panel->PositionCategory->isVisibleTo(panel));
    EXPECT_FALSE(panel->findChild<QLineEdit*>("TextEdit")->isVisibleTo(panel))
        << "a label preset has no text of its own";
    // Refreshing the panel keeps the preset.
    form->RefreshProperties();
    EXPECT_TRUE(panel->PresetBanner->isVisibleTo(panel));

    // Typing 35 and Return commits the spin box, which writes straight into
    // g_TextSettings.TextValue; the designator preset stays at 24, so only the value preset
    // changed.
    auto* height = panel->findChild<QSpinBox*>("TextHeightSpin");
    ASSERT_TRUE(height);
    height->selectAll();
    QTest::keyClicks(height, "35");
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_EQ(g_TextSettings.TextValue.Height, 35);
    EXPECT_EQ(g_TextSettings.TextDesignator.Height, 24);
    // A preset edit is no document change: no undo step and no modified flag.
    EXPECT_FALSE(s.HasUndoSteps());
    EXPECT_FALSE(form->Document->Modified);

    // Commands are refreshed before MakeComponentAction runs on the selected polyline.
    form->UpdateCommands();
    form->MakeComponentAction->trigger();
    // The new component is taken from the end of the element list; dynamic_cast gives null if the
    // last element is not one.
    auto* c = dynamic_cast<TComponent*>(s.Elements.back().get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ValueLabel->Font.Height, 35);
    EXPECT_EQ(c->DesignatorLabel->Font.Height, 24);
    // Selecting the new component returned the panel to the selection.
    EXPECT_FALSE(panel->PresetBanner->isVisibleTo(panel));
    EXPECT_TRUE(panel->ComponentCategory->isVisibleTo(panel));
    form->Document->Modified = false;
    form->close();
}

// Choosing a tool replaces a menu preset in the panel: tool 13 shows the dimension preset, and
// tool 0 removes the banner.
TEST_F(PresetWindow, ChoosingAToolLeavesTheMenuPreset) {
    SetInterfaceLanguage(LangGerman);
    auto form = Start();
    TPropertiesPanel* panel = form->PropertiesPanel;
    Item(*form, "PresetContactAction")->trigger();
    EXPECT_TRUE(panel->PresetBanner->text().startsWith("BAUTEIL - KONTAKT\n"));
    // The dimension tool with nothing selected: its own preset, stored as its style.
    Q_EMIT form->ToolChosen(13);
    EXPECT_EQ(panel->PresetBanner->text(),
              QStringLiteral("BEMASSUNG\n- Voreinstellungen für neue Elemente -"));
    EXPECT_TRUE(panel->DimensionCategory->isVisibleTo(panel));
    auto* length = panel->findChild<QSpinBox*>("ArrowLengthSpin");
    ASSERT_TRUE(length);
    // 44 typed and committed lands in g_DimensionStyle, and a default-constructed TDimension reads
    // it, so the stored style is what new dimensions start from.
    length->selectAll();
    QTest::keyClicks(length, "44");
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_EQ(g_DimensionStyle.ArrowLength, 44);
    EXPECT_EQ(TDimension().ArrowLength, 44) << "a new dimension takes it";
    Q_EMIT form->ToolChosen(0);
    EXPECT_FALSE(panel->PresetBanner->isVisibleTo(panel));
    form->close();
}

TEST_F(PresetWindow, ViewerHasNoPresets) {
    SetViewerConfiguration(true);
    // A language entry in the viewer's INI skips the first-start language choice, as in the
    // programs tests.
    WriteSettingsFile(ViewerIni(), "[General]\nSprache=0\n");
    auto form = Start();
    form->UpdateCommands();
    EXPECT_FALSE(form->SettingsMenu->menuAction()->isVisible());
    EXPECT_FALSE(form->PresetsMenu->menuAction()->isVisible());
    const TTextSettings texts = g_TextSettings;
    // Called directly, past the hidden menu: it must neither show the banner nor change the text
    // settings.
    form->EditPreset(7);
    EXPECT_FALSE(form->PropertiesPanel->PresetBanner->isVisibleTo(form->PropertiesPanel));
    EXPECT_EQ(g_TextSettings, texts);
    form->close();
}

} // namespace
