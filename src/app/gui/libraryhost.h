#pragma once

// What the main window keeps for the library: the view with its page, the panel, the menus,
// and the placing of dragged entries on the sheet view.

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class TBibo;
class TBiboBackupDlg;
class TBiboDlg;
class TBiboPanel;
class TForm1;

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
    // The entry's properties (until the properties panel edits library entries).
    void EditEntry(int index);
    void CopyPageOntoSheet();
    void CopyLevelOntoSheets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
