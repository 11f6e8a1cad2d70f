// The window's side of rotating, scaling and mirroring the selection and of the arrow keys: the
// items of "&Funktionen", their keys and tool buttons, enabled while something is selected.
#include "app/gui/mainwindow.h"
#include "editor/gui/Eigenschaften_Panel.h"

#include "editor/selection.h"
#include "output/gui/WertEingabeDlg.h"
#include "platform/config.h"
#include "platform/gui/named.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QTransform>

void TForm1::ConnectTransformHooks(TEditor& sheet) {
    sheet.AskNumber = [this](TEditor&, const QString& caption, double value, double lower,
                             double upper) -> std::optional<double> {
        WertEingabeDlg->PrepareNumber(caption, value, lower, upper);
        if (!RunDialog(*WertEingabeDlg)) return std::nullopt;
        return WertEingabeDlg->Value;
    };
    sheet.OnRefreshProperties = [this](TEditor& s) {
        if (&s != CurrentEditor()) return;
        RefreshProperties();
        // The same selection keeps the panel as it is: its values are shown again.
        EigenschaftenPanel->RefreshValues();
    };
    sheet.OnDrawingAngle = [this](TEditor& s, std::optional<double> degrees) {
        if (&s == CurrentEditor()) EigenschaftenPanel->ShowDrawingAngle(degrees);
    };
    sheet.OnCheckOutside = [this](TEditor& s) {
        if (&s == CurrentEditor()) UpdateCheckOutside();
    };
}

void TForm1::Rotieren3Click() {
    TEditor* s = CurrentEditor();
    if (!s || IsViewer() || s->Selection().SelectedList().empty() || s->MouseButtonHeld()) return;
    s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
    s->RotateSelection(90);
    m_rotierenQuarters = (m_rotierenQuarters + 1) % 4;
    const QSize size = TB_Rotieren->iconSize();
    // Turned at the screen's own pixels, so the picture stays sharp on a high-density screen.
    const QPixmap source = m_rotierenIcon.pixmap(size, devicePixelRatioF());
    QPixmap turned = source.transformed(QTransform().rotate(90.0 * m_rotierenQuarters),
                                        Qt::SmoothTransformation);
    turned.setDevicePixelRatio(source.devicePixelRatio());
    TB_Rotieren->setIcon(QIcon(turned));
}

void TForm1::Rotieren1Click() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->AskRotate();
    }
}

void TForm1::Skalieren2Click() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->AskScale();
    }
}

void TForm1::Horizontalspiegeln1Click() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->MirrorHorizontal();
    }
}

void TForm1::Vertikalspiegeln1Click() {
    if (TEditor* s = CurrentEditor(); s && !IsViewer()) {
        s->SetKeyState(QGuiApplication::queryKeyboardModifiers());
        s->MirrorVertical();
    }
}
