// SPDX-License-Identifier: GPL-3.0-or-later
// The zone frame generator in the window: opened from the properties panel's form-sheet
// category, its captions in each language, what "Erstellen" leaves on the current sheet and in
// the saved file and its picture, and undo.
#include "app/gui/mainwindow.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "editor/gui/propertiespanel.h"
#include "schematic/gui/zoneframedlg.h"
#include "schematic/zoneframe.h"
#include "support/processes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

class ZoneFrameWindow : public AppTest {
protected:
    // Shows the window, runs the deferred start-up and turns the properties panel on before
    // refreshing it, so that the panel's Generate button is there and visible when a test looks
    // for it.
    std::unique_ptr<TMainWindow> Start() {
        auto form = std::make_unique<TMainWindow>();
        form->show();
        form->DeferredStartUp();
        form->PropertiesButton->setChecked(true);
        form->RefreshProperties();
        return form;
    }
    // Clicks "Generieren..."; `inDialog` works the dialog (nothing: it is cancelled).
    static bool Generate(TMainWindow& form, std::function<void(TZoneFrameDlg&)> inDialog) {
        // opened records whether the hook ran at all, so a click that shows no dialog makes
        // Generate return false and the caller's ASSERT_TRUE catches it.
        bool opened = false;
        // The hook gets the dialog the window is about to show, and the qobject_cast checks that
        // it is the zone frame dialog; ASSERT_TRUE inside this lambda only leaves the lambda, but
        // opened then stays false.
        form.DialogHook = [&](QDialog& d) {
            auto* dlg = qobject_cast<TZoneFrameDlg*>(&d);
            ASSERT_TRUE(dlg);
            opened = true;
            if (inDialog) inDialog(*dlg);
        };
        // The click runs the whole dialog through the hook before it returns. The hook is cleared
        // right after because it captures opened and inDialog by reference, and both are gone once
        // Generate returns.
        form.PropertiesPanel->GenerateZoneFrameButton->click();
        form.DialogHook = nullptr;
        return opened;
    }
    // Counts only the elements on the form layer, so the frame generator's output is measured
    // without the sheet's other elements.
    static int FormCount(const TSheet& sheet) {
        int n = 0;
        for (const TElementPtr& e : sheet.Elements)
            n += e->FormLayer ? 1 : 0;
        return n;
    }
};

} // namespace

// Checks the dialog's start values, then its captions in three languages, all without creating
// anything on the sheet.
TEST_F(ZoneFrameWindow, CaptionsAndStartValuesInEveryLanguage) {
    auto form = Start();
    QPushButton* button = form->PropertiesPanel->GenerateZoneFrameButton;
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Generieren...");
    // Start values: numbers along the top, letters down the left, nothing at the bottom or right,
    // and no font picked in the combo although the settings name ARIAL.
    ASSERT_TRUE(Generate(*form, [](TZoneFrameDlg& d) {
        EXPECT_EQ(d.TopCombo->currentText(), "NUM (1,2,3,...)");
        EXPECT_EQ(d.BottomCombo->currentText(), "---");
        EXPECT_EQ(d.LeftCombo->currentText(), "CHAR (A,B,C,...)");
        EXPECT_EQ(d.RightCombo->currentText(), "---");
        EXPECT_EQ(d.FontCombo->currentIndex(), -1);
        EXPECT_GT(d.FontCombo->count(), 0) << "the installed fonts";
        EXPECT_EQ(d.Settings().FontName, "ARIAL");
        EXPECT_EQ(d.FontSizeSpin->value(), 40);
        EXPECT_EQ(d.FontSizeSpin->minimum(), 6);
        EXPECT_EQ(d.FontSizeSpin->maximum(), 96);
        EXPECT_EQ(d.FontSizeLabel->text(), "[1/10 mm]");
    }));
    // The window keeps its dialog after it closes, so the same pointer is checked after each
    // language change below.
    TZoneFrameDlg* dlg = form->ZoneFrameDlg;
    const struct {
        TLanguage Language;
        const char *Title, *Frame, *Top, *Bottom, *Left, *Right, *Font, *Create, *Cancel, *Button;
    } languages[] = {
        {LangGerman, "Formblatt generieren", "Rahmen", "Oben", "Unten", "Links", "Rechts",
         "Schriftart", "Erstellen", "Abbrechen", "Generieren..."},
        {LangEnglish, "Generate form", "Frame", "Top", "Bottom", "Left", "Right", "Font", "Create",
         "Cancel", "Generate..."},
        {LangFrench, "Générer formulaire", "Cadre", "en haut", "en bas", "à gauche", "à droite",
         "Fonte", "Créer", "Annuler", "Générer..."},
    };
    // For each language the window and the panel are translated one after the other, and the
    // closed dialog's captions must follow without it being opened again.
    for (const auto& l : languages) {
        SetInterfaceLanguage(l.Language);
        form->Translate();
        form->PropertiesPanel->Translate();
        // The dialog follows the change while it is closed.
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(l.Title));
        EXPECT_EQ(dlg->FrameGroup->title(), QString::fromUtf8(l.Frame));
        EXPECT_EQ(dlg->TopLabel->text(), QString::fromUtf8(l.Top));
        EXPECT_EQ(dlg->BottomLabel->text(), QString::fromUtf8(l.Bottom));
        EXPECT_EQ(dlg->LeftLabel->text(), QString::fromUtf8(l.Left));
        EXPECT_EQ(dlg->RightLabel->text(), QString::fromUtf8(l.Right));
        EXPECT_EQ(dlg->FontGroup->title(), QString::fromUtf8(l.Font));
        EXPECT_EQ(dlg->CreateButton->text(), QString::fromUtf8(l.Create));
        EXPECT_EQ(dlg->CancelButton->text(), QString::fromUtf8(l.Cancel));
        EXPECT_EQ(button->text(), QString::fromUtf8(l.Button));
    }
    // The language is set back to German, which the other tests expect, for example
    // "Generieren..." on the button.
    SetInterfaceLanguage(LangGerman);
    EXPECT_EQ(FormCount(*form->CurrentEditor()), 0) << "closing the dialog creates nothing";
    EXPECT_FALSE(form->CurrentEditor()->HasUndoSteps());
}

// Creates a frame, refuses a second one, undoes and redoes, saves, and then reads the saved file
// back through the command-line tool's dump and export.
TEST_F(ZoneFrameWindow, CreateCancelUndoAndWhatTheFileHolds) {
    auto form = Start();
    TEditor* sheet = form->CurrentEditor();
    // Settings chosen once stay for the next time.
    ASSERT_TRUE(Generate(*form, [](TZoneFrameDlg& d) {
        // Index 1 on the right gives that side labels, which are numbers as the file's texts show
        // below. The size 50 is in tenths of a millimetre, the unit the dialog's label names.
        d.RightCombo->setCurrentIndex(1);
        d.FontSizeSpin->setValue(50);
        d.CreateButton->click();
    }));
    // 2 rectangles, 10 labels and 9 dividers above, 8 labels and 7 dividers on either side, two
    // corners.
    const int frame = 2 + 19 + 2 * 15 + 2;
    EXPECT_EQ(FormCount(*sheet), frame);
    EXPECT_TRUE(form->Document->Modified);
    EXPECT_TRUE(form->Undo->isEnabled());

    // A second "Erstellen" asks about the form sheet now there; Cancel changes nothing.
    const qsizetype shown = Prompt.History().size();
    // The scripted prompt answers the next question with Cancel, which must leave the existing
    // frame as it is.
    Prompt.Answer(TPromptResult::Cancel);
    ASSERT_TRUE(Generate(*form, [](TZoneFrameDlg& d) {
        EXPECT_EQ(d.RightCombo->currentIndex(), 1);
        EXPECT_EQ(d.FontSizeSpin->value(), 50);
        d.CreateButton->click();
    }));
    ASSERT_EQ(Prompt.History().size(), shown + 1);
    EXPECT_EQ(Prompt.History().back().Request.Text, GetMessage(5060));
    EXPECT_EQ(Prompt.History().back().Answer, TPromptResult::Cancel);
    EXPECT_EQ(FormCount(*sheet), frame);

    // One undo takes the whole frame away (the Cancel above recorded nothing); redo brings it
    // back.
    EXPECT_EQ(form->Undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    form->Undo->trigger();
    EXPECT_EQ(FormCount(*sheet), 0);
    EXPECT_FALSE(sheet->HasUndoSteps());
    form->Redo->trigger();
    ASSERT_EQ(FormCount(*sheet), frame);

    // FileDialogHook hands back this path instead of asking, so Save writes the file without
    // showing a dialog.
    const QString file = Scratch() + "frame.kav8";
    form->FileDialogHook = [file](bool, const QString&, const QString&, const QString&) {
        return file;
    };
    form->SaveAction->trigger();
    // The file is read by the command-line tool, so the checks see what was written to the file
    // and not what the window holds in memory.
    const ProcessResult dump = RunCli({"dump", file});
    ASSERT_EQ(dump.code, 0) << dump.Err().toStdString();
    const QJsonArray elements = QJsonDocument::fromJson(dump.out)
                                    .object()["sheets"]
                                    .toArray()[0]
                                    .toObject()["Elements"]
                                    .toArray();
    ASSERT_EQ(elements.size(), frame);
    QStringList texts;
    // Every element must be on the form layer, and texts are collected in the order the file
    // stores them.
    for (const QJsonValue& v : elements) {
        const QJsonObject e = v.toObject();
        EXPECT_TRUE(e["FormLayer"].toBool());
        if (e["type"] == "TText") texts << e["ShownText"].toString();
    }
    // Top labels 1 to 10 come first, then the left letters and right numbers alternate row by row:
    // A 1, B 2, up to H 8.
    EXPECT_EQ(texts.join(' '), "1 2 3 4 5 6 7 8 9 10 A 1 B 2 C 3 D 4 E 5 F 6 G 7 H 8");
    EXPECT_EQ(elements[1].toObject()["Points"].toArray()[0].toArray(), (QJsonArray{40.0, 40.0}))
        << "the outer rectangle starts 1.2 text heights out";

    // The picture shows both rectangles: at 254 dpi a world unit is a pixel.
    const QString png = Scratch() + "frame.png";
    // 254 dots per inch is 10 dots per millimetre, so a pixel is 0.1 mm, one world unit.
    const ProcessResult exported = RunCli({"export", file, "-o", png, "--dpi", "254"});
    ASSERT_EQ(exported.code, 0) << exported.Err().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // A pixel counts as ink when its grey value is below 128, about half of 255.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // x = 40 is the outer rectangle's first point from the file, x = 100 the inner edge, x = 70
    // the gap between them, and x = 1000 a point inside the zone area.
    EXPECT_TRUE(dark(40, 1000)) << "outer left edge";
    EXPECT_TRUE(dark(100, 1000)) << "inner left edge";
    EXPECT_TRUE(dark(2960, 1000)) << "outer right edge";
    EXPECT_FALSE(dark(70, 1000)) << "inside the margin between two labels";
    EXPECT_FALSE(dark(1000, 1000)) << "the zone area stays empty";
}

// On a component editor's sheet the button is hidden, and even a direct call to ShowZoneFrameDlg
// opens no dialog.
TEST_F(ZoneFrameWindow, NotOnTheComponentEditorsSheet) {
    auto form = Start();
    form->CurrentEditor()->ComponentEditorSheet = true;
    form->RefreshProperties();
    EXPECT_FALSE(form->PropertiesPanel->GenerateZoneFrameButton->isVisible());
    bool opened = false;
    form->DialogHook = [&](QDialog&) { opened = true; };
    form->ShowZoneFrameDlg();
    EXPECT_FALSE(opened);
    // The flag is set back before the window is destroyed at the end of the test.
    form->CurrentEditor()->ComponentEditorSheet = false;
}
