// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the commands that arrange the selection: drawing order, rotating,
// scaling, mirroring, aligning, groups, components, colours and pen widths, deleting, and the
// sheet's element menu. The sheet does the work; this file asks for what the commands need.
#include "app/gui/mainwindow.h"

#include "app/commandstate.h"
#include "document/customcolors.h"
#include "editor/align.h"
#include "editor/arrange.h"
#include "editor/components.h"
#include "editor/deletion.h"
#include "editor/editor.h"
#include "editor/gui/propertiespanel.h"
#include "editor/gui/sheetarea.h"
#include "editor/gui/sheetview.h"
#include "editor/gui/penwidthdlg.h"
#include "editor/magnetlines.h"
#include "editor/selection.h"
#include "editor/style.h"
#include "elements/dimension.h"
#include "elements/component.h"
#include "output/gui/valueinputdlg.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QTransform>

namespace {
// Reads a packed colour with red in the low byte, green in the next and blue in the third; the top
// byte is ignored. Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor toQColor(qint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The inverse of toQColor: red in the low byte, blue in bits 16 to 23, alpha dropped. So
// fromQColor(toQColor(c)) gives c with its top byte cleared.
qint32 fromQColor(const QColor& c) {
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace

void TMainWindow::BuildFunctionCommands() {
    // Made once and parented to the window; ChangePenWidth runs this same dialog each time and
    // reads its Values, so the last choices stay for the next run.
    PenWidthDlg = new TPenWidthDlg(this);
}

// The common path of the sheet commands. A placing tool is ended first, then CommandSheet refuses
// the viewer and a sheet still building an element. The command returns whether it changed
// anything. Only a true result marks the document modified and refreshes the commands and the
// properties; false leaves the modified flag as it was.
void TMainWindow::RunOnSheet(const std::function<bool(TEditor&)>& command) {
    EndPlacing();
    TEditor* s = CommandSheet();
    if (!s || !command(*s)) return;
    Document->Modified = true;
    UpdateCommands();
    RefreshProperties();
}

void TMainWindow::ToFront() {
    RunOnSheet([](TEditor& s) { return BringToFront(s); });
}

void TMainWindow::ToBack() {
    RunOnSheet([](TEditor& s) { return SendToBack(s); });
}

void TMainWindow::MakeGroup() {
    RunOnSheet([](TEditor& s) { return GroupSelection(s); });
}

void TMainWindow::DissolveGroup() {
    RunOnSheet([](TEditor& s) { return UngroupSelection(s); });
}

void TMainWindow::CreateComponent() {
    // Only the returned pointer is tested: a null component counts as no change.
    RunOnSheet([](TEditor& s) { return MakeComponent(s) != nullptr; });
}

void TMainWindow::DissolveComponent() {
    RunOnSheet([](TEditor& s) { return DissolveComponents(s, true); });
}

void TMainWindow::Align(int kind) {
    RunOnSheet([kind](TEditor& s) {
        const auto k = TAlignKind(kind);
        // Kinds from 7 upward are distributions and lower ones are alignments; both are passed on
        // as TAlignKind. Example: kind 7 goes to DistributeSelection and kind 3 to AlignSelection.
        return kind >= 7 ? DistributeSelection(s, k) : AlignSelection(s, k);
    });
}

void TMainWindow::Recolour() {
    TEditor* s = CommandSheet();
    // The selection is checked before the dialog opens, so nothing is shown when nothing is
    // selected; RunOnSheet checks the sheet again after the dialog closes.
    if (!s || s->Selection().SelectedList().empty()) return;
    TCustomColors custom = DefaultCustomColors();
    const QString file = CustomColorsFileName();
    // The saved custom colours fill the dialog's slots only when the file loads. Otherwise the
    // slots keep what Qt already holds.
    if (LoadCustomColors(file, custom))
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, toQColor(custom[size_t(i)]));
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The dialog opens on the line colour of the first selected element.
    dialog.setCurrentColor(toQColor(s->Selection().SelectedList().front()->LineColor));
    if (!RunDialog(dialog)) return;
    const QColor chosen = dialog.selectedColor();
    RunOnSheet([&](TEditor& sheet) {
        // A chosen colour that is not valid is passed on as 0.
        return RecolourSelection(sheet, chosen.isValid() ? fromQColor(chosen) : 0);
    });
    // The slots are read back after every accepted run, so custom colours edited in the dialog are
    // kept. The loop stops at the smaller of the two counts.
    for (int i = 0; i < QColorDialog::customCount() && i < int(custom.size()); ++i)
        custom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
    SaveCustomColors(file, custom); // a failure to keep them costs nothing but the colours
}

void TMainWindow::ChangePenWidth() {
    TEditor* s = CommandSheet();
    if (!s || s->Selection().SelectedList().empty()) return;
    // A cancelled dialog leaves the sheet untouched.
    if (!RunDialog(*PenWidthDlg)) return;
    RunOnSheet(
        [this](TEditor& sheet) { return ChangeLineWidth(sheet, PenWidthDlg->Values) > 0; });
}

void TMainWindow::DeleteSelected() {
    RunOnSheet([](TEditor& s) { return DeleteSelection(s); });
}

void TMainWindow::ConnectTransformHooks(TEditor& sheet) {
    // The sheet asks for a number through the shared ValueInputDlg, limited to lower and upper. A
    // cancelled dialog gives std::nullopt, and the sheet receives no value.
    sheet.AskNumber = [this](TEditor&, const QString& caption, double value, double lower,
                             double upper) -> std::optional<double> {
        ValueInputDlg->PrepareNumber(caption, value, lower, upper);
        if (!RunDialog(*ValueInputDlg)) return std::nullopt;
        return ValueInputDlg->Value;
    };
    sheet.OnRefreshProperties = [this](TEditor& s) {
        // Every sheet has these hooks, but only the sheet now shown updates the window and its
        // panel.
        if (&s != CurrentEditor()) return;
        RefreshProperties();
        // The same selection keeps the panel as it is: its values are shown again.
        PropertiesPanel->RefreshValues();
    };
    sheet.OnDrawingAngle = [this](TEditor& s, std::optional<double> degrees) {
        if (&s == CurrentEditor()) PropertiesPanel->ShowDrawingAngle(degrees);
    };
    sheet.OnCheckOutside = [this](TEditor& s) {
        if (&s == CurrentEditor()) UpdateCheckOutside();
    };
}

void TMainWindow::Rotate90() {
    TEditor* s = CurrentEditor();
    // Refused in the viewer, with nothing selected, or while a mouse button is down.
    if (!s || IsViewer() || s->Selection().SelectedList().empty() || s->MouseButtonHeld()) return;
    // The modifiers are read from the keyboard now, because the command may come from a click that
    // carries no key event.
    s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
    s->RotateSelection(90);
    // m_rotateQuarters counts quarter turns modulo 4, so the button icon follows each turn.
    // Example: after the fifth press it is 1 again, and the icon shows 90 degrees.
    m_rotateQuarters = (m_rotateQuarters + 1) % 4;
    const QSize size = RotateButton->iconSize();
    // Turned at the screen's own pixels, so the picture stays sharp on a high-density screen.
    const QPixmap source = m_rotateIcon.pixmap(size, devicePixelRatioF());
    // Each time, the turn starts from the unturned m_rotateIcon and uses the whole angle. Turning
    // the previous result again would smooth it once more on every press.
    QPixmap turned = source.transformed(QTransform().rotate(90.0 * m_rotateQuarters),
                                        Qt::SmoothTransformation);
    // The turned pixmap gets the source's ratio, so it is shown at the button's logical icon size.
    turned.setDevicePixelRatio(source.devicePixelRatio());
    RotateButton->setIcon(QIcon(turned));
}

void TMainWindow::Rotate() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->AskRotate();
    }
}

void TMainWindow::Scale() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->AskScale();
    }
}

void TMainWindow::MirrorHorizontal() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->MirrorHorizontal();
    }
}

void TMainWindow::MirrorVertical() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->MirrorVertical();
    }
}

namespace {
// Fixes or frees every dimension in an element, at any depth.
void fixDimensions(TElement& e, bool fix) {
    // Only dimensions whose state differs are touched: fixing skips those already fixed, and
    // freeing skips those already automatic.
    if (e.TypeCode == etDimension) {
        auto& d = static_cast<TDimension&>(e);
        if (fix && d.AutoValue) d.Fix();
        if (!fix && !d.AutoValue) d.Unfix();
    }
    // The recursion reaches dimensions inside groups and components at any depth.
    std::vector<TElement*> children;
    e.AppendChildren(children);
    for (TElement* c : children) fixDimensions(*c, fix);
}
} // namespace

void TMainWindow::ShowElementMenu(TEditor& sheet, QPoint client) {
    // Only the sheet in SheetArea gets the menu, and never in the viewer.
    if (&sheet != SheetArea->Sheet() || IsViewer()) return;
    // Kept for ShowElementMenuProperties, which hit-tests this point.
    m_elementMenuPoint = client;
    // The items take their states as the menu opens. The menu takes the release of the right button; the sheet must still learn of it.
    connect(
        ElementMenu, &QMenu::aboutToHide, this,
        [this, client, &sheet] {
            // The connection is dropped after one call. By the time the menu hides, SheetArea may
            // show another sheet, so the sheet is compared again. The release is reported with the
            // right button taken out of the buttons still held.
            if (&sheet == SheetArea->Sheet())
                sheet.MouseUp(client, Qt::RightButton,
                              QGuiApplication::mouseButtons() & ~Qt::RightButton,
                              QGuiApplication::keyboardModifiers());
        },
        Qt::SingleShotConnection);
    // The point is in viewport coordinates and is mapped to the screen; popup returns at once, and
    // the hide handler above does the rest.
    ElementMenu->popup(SheetView->viewport()->mapToGlobal(client));
}

void TMainWindow::ShowElementMenuProperties() {
    TEditor* s = CurrentEditor();
    if (!s) return;
    // The element where the menu was opened; else the one selected element.
    TElement* e = s->Selection().HitTest(m_elementMenuPoint);
    const std::vector<TElement*> selected = s->Selection().SelectedList();
    // The fallback is used only when exactly one element is selected. With no hit and none or
    // several selected, no properties are shown.
    if (!e && selected.size() == 1) e = selected.front();
    if (e) ShowElementProperties(*s, *e);
}

void TMainWindow::FixDimensions(bool fix) {
    RunOnSheet([fix](TEditor& s) {
        // CountCommands tells whether any dimension can change. Returning false here leaves no
        // undo step and no modified flag.
        const TCommandCounts n = CountCommands(&s);
        if ((fix ? n.DimensionsAutomatic : n.DimensionsFixed) == 0) return false;
        // The undo step is taken before the first dimension changes.
        s.RecordUndo();
        for (TElement* e : s.Selection().SelectedList()) {
            fixDimensions(*e, fix);
            // Each selected element's bounds are repainted, whether or not a dimension inside it
            // changed.
            s.InvalidateWorld(e->GetBounds());
        }
        return true;
    });
}
