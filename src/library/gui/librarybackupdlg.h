// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Backup and restore of the library tree: the dialog lists what will be written or read, and
// runs the archive functions on OK.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TLibraryBackupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLibraryBackupDlg(QWidget* parent = nullptr);

    // Backup of `root`: lists its page files; OK asks for the archive and writes it. True when
    // an archive was written. `backupFolder` is the folder last used, updated on success.
    bool RunBackup(const QString& root, QString& backupFolder);
    // Restore: asks for the archive, lists its pages; OK extracts it into the chosen folder
    // (preset: `root`). True when something was restored.
    bool RunRestore(const QString& root, QString& backupFolder);

    // The file dialogs (caption, start file or folder; empty: cancelled). Tests replace them.
    std::function<QString(const QString& caption, const QString& start)> ChooseSaveFile;
    std::function<QString(const QString& caption, const QString& start)> ChooseOpenFile;

    QLineEdit* FolderEdit;
    QToolButton* FolderButton;
    QLabel* FolderLabel;
    QLabel* FilesLabel;
    QListWidget* FilesList;
    QCheckBox* ClearFolderCheck;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    QString m_archive;
    bool m_restore = false;
    void listRoot(const QString& root);
    bool listArchive();
};
