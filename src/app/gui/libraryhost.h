// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window keeps for the library: the view with its page, the panel, the menus,
// and the placing of dragged entries on the sheet view.

#include <QObject>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TLibraryView;
class TLibraryBackupDlg;
class TLibraryEntryDlg;
class TLibraryPanel;
class TElement;
class TMainWindow;
struct TLabelFonts;

class TLibraryHost : public QObject {
    Q_OBJECT
public:
    explicit TLibraryHost(TMainWindow& form);
    ~TLibraryHost() override;

    TMainWindow& Form;
    std::unique_ptr<TLibraryView> LibraryView;
    TLibraryPanel* Panel = nullptr;
    TLibraryEntryDlg* EntryDlg = nullptr;
    TLibraryBackupDlg* BackupDlg = nullptr;

    QMenu* LibraryMenu = nullptr;
    QAction* PropertiesAction = nullptr;
    QAction* PropertiesAllAction = nullptr;
    QAction* NewEntryAction = nullptr;
    QAction* DuplicateEntryAction = nullptr;
    QAction* DeleteEntryAction = nullptr;
    QMenu* LibraryPageMenu = nullptr;
    QAction* NewPageAction = nullptr;
    QAction* CopyPageAction = nullptr;
    QAction* RenamePageAction = nullptr;
    QAction* DeletePageAction = nullptr;
    QAction* EmptyPageAction = nullptr;
    QMenu* CopyOntoSheetMenu = nullptr;
    QAction* CopyThisPageAction = nullptr;
    QAction* CopyLevelPagesAction = nullptr;
    QMenu* ExtrasMenu = nullptr;
    QAction* CreateBackupAction = nullptr;
    QAction* RestoreBackupAction = nullptr;
    QAction* ReloadLibraryAction = nullptr;
    QAction* ShowInFileManagerAction = nullptr;
    QAction* AddToLibraryAction = nullptr;
    QAction* PopupAddToLibraryAction = nullptr;
    QAction* ClipToLibraryAction = nullptr;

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
