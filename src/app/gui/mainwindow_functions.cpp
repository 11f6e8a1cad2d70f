// The main window's commands on the selection of the current sheet: drawing order, groups,
// components, aligning, colours, pen widths and deleting. The sheet does the work; this file
// asks for what the commands need.
#include "app/gui/mainwindow.h"
#include "editor/magnetlines.h"

#include "document/customcolors.h"
#include "editor/align.h"
#include "editor/arrange.h"
#include "editor/components.h"
#include "editor/deletion.h"
#include "editor/gui/SheetView.h"
#include "editor/gui/StrichstaerkeDlg.h"
#include "editor/selection.h"
#include "editor/style.h"
#include "elements/bauteil.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QColorDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
// The colour integer holds red in its lowest byte, green in the next and blue in the third; a
// fourth byte is ignored. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor toQColor(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// This is the reverse of toQColor: alpha is dropped and the top byte is always 0.
qint32 fromQColor(const QColor& c) {
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace

void TForm1::BuildFunctionCommands() {
    StrichstaerkeDlg = new TStrichstaerkeDlg(this);
}

// Any placing in progress ends first. The command returns whether it changed the sheet, and only
// then is the document marked as modified and the commands and properties refreshed. With no
// command sheet, nothing runs.
void TForm1::RunOnSheet(const std::function<bool(TEditor&)>& command) {
    EndPlacing();
    TEditor* s = CommandSheet();
    if (!s || !command(*s)) return;
    Document->Modified = true;
    UpdateCommands();
    RefreshProperties();
}

void TForm1::NachvornestellenClick() {
    RunOnSheet([](TEditor& s) { return BringToFront(s); });
}

void TForm1::NachhintenstellenClick() {
    RunOnSheet([](TEditor& s) { return SendToBack(s); });
}

void TForm1::GruppebildenClick() {
    RunOnSheet([](TEditor& s) { return GroupSelection(s); });
}

void TForm1::GruppeaufloesenClick() {
    RunOnSheet([](TEditor& s) { return UngroupSelection(s); });
}

void TForm1::BauteilerstellenClick() {
    RunOnSheet([](TEditor& s) { return MakeComponent(s) != nullptr; });
}

void TForm1::BauteilaufloesenClick() {
    RunOnSheet([](TEditor& s) { return DissolveComponents(s, true); });
}

void TForm1::AusrichtenClick(int kind) {
    RunOnSheet([kind](TEditor& s) {
        const auto k = TAlignKind(kind);
        // Kinds 7 and up distribute the selection; lower kinds align it. Both receive the same
        // number converted to TAlignKind.
        return kind >= 7 ? DistributeSelection(s, k) : AlignSelection(s, k);
    });
}

void TForm1::EinfaerbenClick() {
    TEditor* s = CommandSheet();
    // The selection must not be empty, because the dialog starts at the first selected element's
    // line colour.
    if (!s || s->Selection().SelectedList().empty()) return;
    TCustomColors custom = DefaultCustomColors();
    const QString file = CustomColorsFileName();
    // Saved custom colours replace Qt's dialog slots only when the file loads; otherwise the
    // dialog keeps the slots it already has.
    if (LoadCustomColors(file, custom))
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(toQColor(s->Selection().SelectedList().front()->LineColor));
    // A cancelled dialog recolours nothing and saves no custom colours.
    if (!RunDialog(dialog)) return;
    const QColor chosen = dialog.selectedColor();
    RunOnSheet([&](TEditor& sheet) {
        // An invalid chosen colour is passed on as 0.
        return RecolourSelection(sheet, chosen.isValid() ? fromQColor(chosen) : 0);
    });
    // The custom slots are read back after recolouring, so colours the user edited in the dialog
    // are kept. Only as many are copied as both Qt's slots and the list hold.
    for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
        custom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
    SaveCustomColors(file, custom); // a failure to keep them costs nothing but the colours
}

void TForm1::StrichstaerkeClick() {
    TEditor* s = CommandSheet();
    if (!s || s->Selection().SelectedList().empty()) return;
    // The dialog runs before RunOnSheet, so a cancel leaves the document unmodified. The change
    // counts only when ChangeLineWidth reports more than zero.
    if (!RunDialog(*StrichstaerkeDlg)) return;
    RunOnSheet(
        [this](TEditor& sheet) { return ChangeLineWidth(sheet, StrichstaerkeDlg->Values) > 0; });
}

void TForm1::LoeschenClick() {
    RunOnSheet([](TEditor& s) { return DeleteSelection(s); });
}
