// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/librarybackupdlg.h"

#include "library/libbackup.h"
#include "library/libtree.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString folderWithSlash(const QString& f) {
    return f.endsWith(u'/') ? f : f + u'/';
}
} // namespace

TLibraryBackupDlg::TLibraryBackupDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BackupDlg"));
    FolderLabel = Named(new QLabel, "FolderLabel");
    FolderEdit = Named(new QLineEdit, "FolderEdit");
    // Read-only, so the folder can change only through the folder button's dialog (restore mode)
    // or the Run methods.
    FolderEdit->setReadOnly(true);
    FolderButton = Named(new QToolButton, "FolderButton");
    FolderButton->setText(QStringLiteral("..."));
    FilesLabel = Named(new QLabel, "FilesLabel");
    FilesList = Named(new QListWidget, "FilesList");
    ClearFolderCheck = Named(new QCheckBox, "ClearFolderCheck");
    OkButton = Named(new QPushButton, "OkButton");
    CancelButton = Named(new QPushButton, "CancelButton");
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The folder dialog starts at the folder currently shown. An empty result means the user
    // cancelled, and the edit is left as it was.
    connect(FolderButton, &QToolButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QString(), FolderEdit->text());
        if (!d.isEmpty()) FolderEdit->setText(folderWithSlash(d));
    });
    auto* folder = new QHBoxLayout;
    folder->addWidget(FolderEdit, 1);
    folder->addWidget(FolderButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FolderLabel);
    layout->addLayout(folder);
    layout->addWidget(FilesLabel);
    layout->addWidget(FilesList, 1);
    layout->addWidget(ClearFolderCheck);
    layout->addLayout(buttons);
    resize(560, 420);
    // Default choosers. Both filter on *.zip and return an empty string on cancel, which RunBackup
    // and RunRestore treat as abort. Since they are public members, another chooser can be put in
    // their place.
    ChooseSaveFile = [this](const QString& caption, const QString& start) {
        return QFileDialog::getSaveFileName(this, caption, start, QStringLiteral("*.zip"));
    };
    ChooseOpenFile = [this](const QString& caption, const QString& start) {
        return QFileDialog::getOpenFileName(this, caption, start, QStringLiteral("*.zip"));
    };
}

// Fills the list with the page files found under root and shows their count. OK is disabled when
// the count is zero, so an empty backup cannot be started.
void TLibraryBackupDlg::listRoot(const QString& root) {
    FilesList->clear();
    FilesList->addItems(ListPageFiles(root));
    FilesLabel->setText(QString::number(FilesList->count()) + u' ' + GetMessage(8924));
    OkButton->setEnabled(FilesList->count() > 0);
}

// Lists the pages stored in m_archive, which RunRestore sets before calling this. If the archive
// cannot be read, an error is shown and false is returned with the list left empty. Otherwise it
// works like listRoot, only with a different count message.
bool TLibraryBackupDlg::listArchive() {
    FilesList->clear();
    QStringList pages;
    if (!ListBackupPages(m_archive, &pages)) {
        Prompts().Error(GetMessage(8931));
        return false;
    }
    FilesList->addItems(pages);
    FilesLabel->setText(QString::number(FilesList->count()) + u' ' + GetMessage(8925));
    OkButton->setEnabled(FilesList->count() > 0);
    return true;
}

// Steps run in this order: the listing dialog, then the save-file chooser, then the writing. A
// cancel at either of the first two returns false with backupFolder unchanged.
bool TLibraryBackupDlg::RunBackup(const QString& root, QString& backupFolder) {
    m_restore = false;
    setWindowTitle(GetMessage(8920));
    FolderLabel->setText(GetMessage(8922));
    OkButton->setText(GetMessage(8926));
    CancelButton->setText(GetMessage(5041));
    FolderEdit->setText(root);
    // A backup always reads from root, so picking another folder and clearing a folder do not
    // apply here.
    FolderButton->hide();
    ClearFolderCheck->hide();
    listRoot(root);
    if (exec() != QDialog::Accepted) return false;
    // Falls back to the home folder when the remembered folder is no longer a directory. For
    // example, an existing backupFolder "/x/b" gives the preset
    // "/x/b/Backup_Bibo_(yyyy-MM-dd).zip", filled with today's date.
    const QString start = QFileInfo(backupFolder).isDir() ? backupFolder : QDir::homePath();
    const QString preset = folderWithSlash(start) + QStringLiteral("Backup_Bibo_(") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(").zip");
    QString file = ChooseSaveFile(GetMessage(8920), preset);
    if (file.isEmpty()) return false;
    // .zip is added only when the name has no suffix at all, so "save.bak" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".zip");
    // The remembered folder follows the chosen file as soon as one is picked, before the write
    // below and whatever its outcome.
    backupFolder = folderWithSlash(QFileInfo(file).absolutePath());
    QString reason;
    if (!WriteLibraryBackup(root, file, &reason)) {
        // The old archive of that name, if any, is still there.
        Prompts().Error(GetMessage(5004) + QStringLiteral("\r\r") + file + QStringLiteral("\r\r") +
                        reason);
        return false;
    }
    Prompts().Information(GetMessage(8932));
    return true;
}

// Steps run in reverse to RunBackup: the archive chooser first, then the dialog listing the
// archive's pages, then extraction into the folder shown in FolderEdit.
bool TLibraryBackupDlg::RunRestore(const QString& root, QString& backupFolder) {
    m_restore = true;
    const QString start = QFileInfo(backupFolder).isDir() ? backupFolder : QDir::homePath();
    m_archive = ChooseOpenFile(GetMessage(8929), start);
    // A cancel, or a path that is not an existing file, returns false before the dialog is ever
    // shown.
    if (m_archive.isEmpty() || !QFileInfo(m_archive).isFile()) return false;
    backupFolder = folderWithSlash(QFileInfo(m_archive).absolutePath());
    setWindowTitle(GetMessage(8921));
    FolderLabel->setText(GetMessage(8923));
    OkButton->setText(GetMessage(8927));
    CancelButton->setText(GetMessage(5041));
    FolderEdit->setText(root);
    FolderButton->show();
    ClearFolderCheck->show();
    ClearFolderCheck->setText(GetMessage(8930));
    // Reset on each call, so a choice from an earlier restore is not carried over.
    ClearFolderCheck->setChecked(false);
    // An unreadable archive ends the restore here, after listArchive's error message, without
    // showing the dialog.
    if (!listArchive()) return false;
    if (exec() != QDialog::Accepted) return false;
    QString reason;
    // The target is whatever FolderEdit holds when OK is pressed: either the preset root or a
    // folder picked with the folder button.
    if (!RestoreLibraryBackup(m_archive, FolderEdit->text(), ClearFolderCheck->isChecked(), &reason)) {
        Prompts().Error(GetMessage(8931) + QStringLiteral("\r\r") + reason);
        return false;
    }
    Prompts().Information(GetMessage(8933));
    return true;
}
