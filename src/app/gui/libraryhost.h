// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window keeps for the library: the view with its page, the panel, the menus,
// and the placing of dragged entries on the sheet view.

#include <QObject>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TBibo;
class TBiboBackupDlg;
class TBiboDlg;
class TBiboPanel;
class TElement;
class TForm1;
struct TLabelFonts;

class TLibraryHost : public QObject {
    Q_OBJECT
public:
    explicit TLibraryHost(TForm1& form);
    ~TLibraryHost() override;

    TForm1& Form;
    std::unique_ptr<TBibo> Bibo;
    TBiboPanel* Panel = nullptr;
    TBiboDlg* BiboDlg = nullptr;
    TBiboBackupDlg* BiboBackupDlg = nullptr;

    QMenu* Bibo_Popup = nullptr;
    QAction* Eigenschaften2 = nullptr;
    QAction* Eigenschaften_Alle = nullptr;
    QAction* Neu2 = nullptr;
    QAction* Bauteilkopieren1 = nullptr;
    QAction* Loeschen2 = nullptr;
    QMenu* BibliotheksSeite1 = nullptr;
    QAction* NeueSeiteerstellen1 = nullptr;
    QAction* BibliothekSeitekopieren1 = nullptr;
    QAction* Seiteumbenennen1 = nullptr;
    QAction* Seitelschen1 = nullptr;
    QAction* Leeren1 = nullptr;
    QMenu* AufBlattkopieren1 = nullptr;
    QAction* NurdieseSeite1 = nullptr;
    QAction* AlleSeitendieserEbene1 = nullptr;
    QMenu* Extras1 = nullptr;
    QAction* BackupErstellen1 = nullptr;
    QAction* BackupEinspielen1 = nullptr;
    QAction* NeuEinlesen1 = nullptr;
    QAction* Explorer3 = nullptr;
    QAction* BauteilBiboCopy = nullptr;
    QAction* BauteilBiboCopy2 = nullptr;
    QAction* AlsGruppeKopieren = nullptr;

    void Translate();
    void UpdatePopup();
    // "Bauteil(e) in die Bibliothek kopieren" and "Als Clip in die Bibliothek kopieren".
    void CopyMarked();
    void CopyMarkedAsClip();
    // "Eigenschaften": marks the entry (-1: every entry of the page) and shows it in the
    // properties panel, where every change is saved to the page at once.
    void EditEntry(int index);
    // The properties panel's library side, once both exist.
    void ConnectProperties();
    // True while the panel shows marked entries rather than the sheet's selection.
    bool KeepsProperties() const { return m_showing; }
    // The sheet's selection is wanted in the panel again: the marks go.
    void ReturnToSheet();
    // A page file is loaded (and its root exists).
    bool PageAvailable() const;
    // "Bauteilbeschriftung" for the library page; the page is saved.
    bool ApplyLabelFonts(const TLabelFonts& fonts);
    // The page's entries or the page itself changed.
    void PageChanged();
    void CopyPageOntoSheet();
    void CopyLevelOntoSheets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TElement*> markedEntries() const;
    void showMarked();
    void leaveProperties();
    bool m_showing = false;
    QString m_markedPage; // the page file the marks belong to
};
