// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The current library page and its file: loading with recovery of damaged pages, the page
// filter, saving after every change, the page operations, stepping through the tree and copying
// components of a sheet into the page. Headless: questions go through the prompt service, names
// through a hook the window fills with its dialog.

#include "library/libtree.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TComponent;
class TSheet;

class TLibrary {
public:
    // The page is the library view's sheet; it must outlive this object.
    explicit TLibrary(TSheet& page);

    TSheet& Page;
    QString Root;        // ends with "/"
    QString CurrentFile; // empty: no page
    bool CompressPictures = true; // "BMPZLib", as the window's document settings say
    TLibTree Tree;

    // The page-name dialog: caption message and preset; none when cancelled.
    std::function<std::optional<QString>(int captionId, const QString& preset)> AskPageName;
    // The page's entries changed or another page was loaded: lay out and repaint.
    std::function<void()> OnPageChanged;
    // The tree was scanned again: rebuild the menu.
    std::function<void()> OnTreeChanged;
    // Loading a page starts and ends (busy cursor, hidden view).
    std::function<void(bool busy)> OnBusy;

    bool RootExists() const;
    bool PageExists() const; // the current page file and the root exist

    // Scans the tree; a missing root is reported (message 5020). False then.
    bool Rescan();
    // Loads a page (the damaged-page question included); an empty path loads none.
    void LoadPage(const QString& path);
    // Writes the page to its file; a failure is reported (message 5018). True without a page
    // file too, when there is nothing to write.
    bool SavePage();
    // Start-up and "Bibliothek neu einlesen": scan, then load `page` or, when it is no file, the
    // first page of the tree.
    void Restore(const QString& page);
    // The page's name in the interface language; "---" without page.
    QString PageName() const;

    // Groups dissolved, everything but components freed, every component numbered 0.
    void ApplyPageFilter();
    // Components without parent, in list order.
    std::vector<TComponent*> Entries() const;

    // Page operations; true when something changed.
    bool NewPage();
    bool CopyPage();
    bool RenamePage();
    bool DeletePage();
    bool EmptyPage();
    bool StepPage(bool forward);

    // The page changed: filter, lay out, save.
    void PageEdited();

    // The selected top-level components of a sheet go into the page as entries; a component
    // whose parent is not selected comes without parent. Returns how many components came.
    int CopyMarkedComponents(TSheet& sheet);
    // The selected top-level elements go into the page as one clip entry; the sheet keeps them.
    bool CopyMarkedAsClip(TSheet& sheet);
    // What CopyMarkedComponents would take: the selected top-level components whose parent is
    // not selected too (Eligible), and whether a selected one comes with its selected parent.
    struct TCopyCount {
        int Eligible = 0;
        bool WithChildren = false;
    };
    static TCopyCount CountCopyable(const TSheet& sheet);
    // The menu caption of CopyMarkedComponents; empty when nothing can be copied.
    static QString CopyCaption(int eligible, bool withChildren);
    static QString CopyCaption(const TSheet& sheet);

private:
    void clearPage();
    // A file that is no page is shown empty and never overwritten.
    bool m_readOnly = false;
    void changed();
    bool askSure(int first, int second);
};
