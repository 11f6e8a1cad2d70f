// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel in the main window: docked beside the sheet or free in its own window.
#include "app/gui/mainwindow.h"

#include "app/settings.h"
#include "editor/gui/Eigenschaften_Panel.h"
#include "editor/gui/SheetView.h"
#include "editor/gui/UnicodeDlg.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "schematic/gui/SuchenPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

void TForm1::BuildSearchPanel(QToolButton* free, QToolButton* close) {
    SuchenContent = new TF_Suchen(IsViewer());
    P_Suchen->layout()->addWidget(SuchenContent);
    SuchenContent->SetDocument(Document.get());
    SuchenFree = new TSuchenFenster(this);
    connect(free, &QToolButton::clicked, this, [this] { SetSearchFree(true); });
    connect(close, &QToolButton::clicked, this, [this] { TB_Suche->setChecked(false); });
    connect(SuchenFree, &TSuchenFenster::Closed, this, [this] { SetSearchFree(false); });
    connect(SuchenFree, &TSuchenFenster::HelpRequested, this,
            [this] { OpenManual(QStringLiteral("window.html")); });
    connect(TB_Suche, &QToolButton::toggled, this, [this](bool on) {
        if (SuchenFree->isVisible()) SuchenFree->close();
        ShowDockedPanel(P_Suchen, on);
    });
    // The menu's key works in the viewer too, whose menu hides the item.
    addAction(Bauteilesuchen1);
    connect(SuchenContent, &TF_Suchen::ElementChosen, this,
            [this](TElement* e) { ShowElement(*e); });
    connect(SuchenContent, &TF_Suchen::SheetChosen, this, [this](int index) {
        if (index >= 0 && index < Document->SheetCount() && index != Document->CurrentIndex())
            GotoSheet(index);
    });
    connect(SuchenContent, &TF_Suchen::Replaced, this, &TForm1::SearchReplaced);
    // DEL in a field of the panel stays the field's: the window takes keys only from the sheet.
    // CTRL+Insert in a field picks a character.
    if (UnicodeDlg)
        for (QLineEdit* e : SuchenContent->findChildren<QLineEdit*>())
            UnicodeDlg->Attach(e);
}

void TForm1::Bauteilesuchen1Click() {
    if (SuchenFree->isVisible()) {
        SuchenFree->raise();
        SuchenFree->activateWindow();
    } else if (!TB_Suche->isChecked()) {
        TB_Suche->setChecked(true);
    }
    // Typing can start at once in the field of the page shown.
    QLineEdit* field =
        SuchenContent->TS->currentIndex() == 0 ? SuchenContent->E_Bez : SuchenContent->E_Text;
    field->setFocus();
    field->selectAll();
}

void TForm1::SetSearchFree(bool free) {
    if (free) {
        const QPoint at = P_Suchen->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 10);
        const QSize size = P_Suchen->size();
        SuchenFree->TakeContent(SuchenContent);
        TB_Suche->setChecked(false);
        SuchenFree->move(at);
        SuchenFree->resize(size);
        SuchenFree->show();
    } else {
        P_Suchen->layout()->addWidget(SuchenContent);
    }
}

void TForm1::ApplySearchSettings() {
    const TSearchSettings& s = Settings().Search;
    TF_Suchen& f = *SuchenContent;
    f.SetSuppressed(true);
    f.TS->setCurrentIndex(s.PageIndex == 0 ? 0 : 1);
    f.CB_GrossKlein->setChecked(s.CaseSensitive);
    f.CB_Variable->setChecked(s.Variable);
    f.CB_All->setChecked(s.AllPages);
    f.CB_SList->setChecked(s.ComplistOnly);
    f.SetSuppressed(false);
    // The viewer keeps no panel state of its own.
    if (IsViewer()) return;
    const TPanelSettings::Panel& panel = Settings().Panels.Suchen;
    if (panel.FreeDlgVisible) {
        SuchenFree->TakeContent(SuchenContent);
        SuchenFree->setGeometry(panel.X, panel.Y, panel.W, panel.H);
        SuchenFree->show();
    } else {
        TB_Suche->setChecked(panel.Visible);
    }
}

void TForm1::RememberSearchSettings() {
    TSearchSettings& s = Settings().Search;
    const TF_Suchen& f = *SuchenContent;
    s.PageIndex = f.TS->currentIndex();
    s.CaseSensitive = f.CB_GrossKlein->isChecked();
    s.Variable = f.CB_Variable->isChecked();
    s.AllPages = f.CB_All->isChecked();
    s.ComplistOnly = f.CB_SList->isChecked();
    TPanelSettings::Panel& panel = Settings().Panels.Suchen;
    panel.Visible = TB_Suche->isChecked();
    RememberDockedWidth(P_Suchen);
    panel.FreeDlgVisible = SuchenFree->isVisible();
    if (panel.FreeDlgVisible) {
        const QRect g = SuchenFree->geometry();
        panel.X = g.x();
        panel.Y = g.y();
        panel.W = g.width();
        panel.H = g.height();
    }
}

void TForm1::TranslateSearch() {
    findChild<QLabel*>(QStringLiteral("L_SuchenTitel"))->setText(GetMessage(7730));
    SuchenFree->setWindowTitle(GetMessage(7730));
    SuchenContent->Translate();
}

void TForm1::SearchReplaced(const std::vector<TSheet*>& sheets) {
    for (TSheet* s : sheets)
        if (auto* e = dynamic_cast<TEditor*>(s)) e->Invalidate();
    Document->Modified = true;
    ScrollBox_Editor->Invalidate(QRect());
    UpdateCommands();
    RefreshProperties();
    // A replaced element may be the selected one: the panel shows its new text.
    EigenschaftenPanel->RefreshValues();
}
