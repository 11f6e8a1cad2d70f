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

void TForm1::BuildTransformMenu() {
    auto add = [this](const char* name, QKeySequence key, void (TForm1::*slot)()) {
        QAction* a = Named(Funktionen1->addAction(QString()), name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Rotieren1 = add("Rotieren1", {}, &TForm1::Rotieren1Click);
    Skalieren2 = add("Skalieren2", {}, &TForm1::Skalieren2Click);
    Horizontalspiegeln1 = add("Horizontalspiegeln1", QKeySequence(Qt::CTRL | Qt::Key_M),
                              &TForm1::Horizontalspiegeln1Click);
    Vertikalspiegeln1 = add("Vertikalspiegeln1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M),
                            &TForm1::Vertikalspiegeln1Click);
    // A hidden menu item would not hear its key: the item belongs to the window instead.
    Rotieren3 = Named(new QAction(this), "Rotieren3");
    Rotieren3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(Rotieren3);
    connect(Rotieren3, &QAction::triggered, this, &TForm1::Rotieren3Click);
    // Until something is selected.
    for (QAction* a : {Rotieren3, Rotieren1, Skalieren2, Horizontalspiegeln1, Vertikalspiegeln1})
        a->setEnabled(false);
}

void TForm1::ConnectTransformButtons() {
    TB_Rotieren = ToolBar1->findChild<QToolButton*>(QStringLiteral("TB_Rotieren"));
    TB_SpiegelnH = ToolBar1->findChild<QToolButton*>(QStringLiteral("TB_SpiegelnH"));
    TB_SpiegelnV = ToolBar1->findChild<QToolButton*>(QStringLiteral("TB_SpiegelnV"));
    m_rotierenIcon = TB_Rotieren->icon();
    connect(TB_Rotieren, &QToolButton::clicked, this, &TForm1::Rotieren3Click);
    connect(TB_SpiegelnH, &QToolButton::clicked, this, &TForm1::Horizontalspiegeln1Click);
    connect(TB_SpiegelnV, &QToolButton::clicked, this, &TForm1::Vertikalspiegeln1Click);
}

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

void TForm1::TranslateTransformCommands() {
    Rotieren3->setText(GetMessage(5163));
    Rotieren1->setText(GetMessage(1403));
    Skalieren2->setText(GetMessage(1404));
    Horizontalspiegeln1->setText(GetMessage(1405));
    Vertikalspiegeln1->setText(GetMessage(1406));
}

void TForm1::UpdateTransformCommands() {
    const TEditor* s = CurrentEditor();
    const bool on = s && !IsViewer() && !s->Selection().SelectedList().empty();
    for (QAction* a : {Rotieren3, Rotieren1, Skalieren2, Horizontalspiegeln1, Vertikalspiegeln1})
        a->setEnabled(on);
    for (QToolButton* b : {TB_Rotieren, TB_SpiegelnH, TB_SpiegelnV})
        if (b) b->setEnabled(on);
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

bool TForm1::NudgeByKey(int key, Qt::KeyboardModifiers modifiers) {
    int direction = 0;
    switch (key) {
    case Qt::Key_Right:
        direction = 1;
        break;
    case Qt::Key_Left:
        direction = 2;
        break;
    case Qt::Key_Down:
        direction = 3;
        break;
    case Qt::Key_Up:
        direction = 4;
        break;
    default:
        return false;
    }
    TEditor* s = CurrentEditor();
    if (!s || IsViewer()) return false;
    const bool selected = !s->Selection().SelectedList().empty();
    // CTRL with left or right and nothing selected switches sheets instead.
    if ((modifiers & Qt::ControlModifier) && direction <= 2 && !selected) return false;
    s->SetKeyState(modifiers);
    s->NudgeSelection(direction);
    if (selected) RefreshProperties();
    return true;
}
