// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/gui/BiboBackupDlg.h"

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
// Appends '/' unless the path already ends with one, so a file name can be joined to it directly:
// "C:/lib" becomes "C:/lib/", while "C:/lib/" stays as it is.
QString folderWithSlash(const QString& f) {
    return f.endsWith(u'/') ? f : f + u'/';
}
} // namespace

// Builds the widgets once. RunBackup and RunRestore later set the captions and show or hide the
// browse button and the clear box for their mode. The two file choosers are kept as callables, so
// another chooser can be put in their place without touching the run methods.
TBiboBackupDlg::TBiboBackupDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BiboBackupDlg"));
    L_Verz = Named(new QLabel, "L_Verz");
    E_Verz = Named(new QLineEdit, "E_Verz");
    // The folder can't be typed; in restore mode only the "..." button changes it.
    E_Verz->setReadOnly(true);
    SB_Verz = Named(new QToolButton, "SB_Verz");
    SB_Verz->setText(QStringLiteral("..."));
    L_Files = Named(new QLabel, "L_Files");
    LB_Files = Named(new QListWidget, "LB_Files");
    CB_ClearVerz = Named(new QCheckBox, "CB_ClearVerz");
    B_OK = Named(new QPushButton, "B_OK");
    B_Abbrechen = Named(new QPushButton, "B_Abbrechen");
    B_OK->setDefault(true);
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(SB_Verz, &QToolButton::clicked, this, [this] {
        // The chooser opens at the current field text. Cancelling returns an empty string, which
        // leaves the field unchanged.
        const QString d = QFileDialog::getExistingDirectory(this, QString(), E_Verz->text());
        if (!d.isEmpty()) E_Verz->setText(folderWithSlash(d));
    });
    auto* verz = new QHBoxLayout;
    verz->addWidget(E_Verz, 1);
    verz->addWidget(SB_Verz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Verz);
    layout->addLayout(verz);
    layout->addWidget(L_Files);
    layout->addWidget(LB_Files, 1);
    layout->addWidget(CB_ClearVerz);
    layout->addLayout(buttons);
    resize(560, 420);
    ChooseSaveFile = [this](const QString& caption, const QString& start) {
        return QFileDialog::getSaveFileName(this, caption, start, QStringLiteral("*.zip"));
    };
    ChooseOpenFile = [this](const QString& caption, const QString& start) {
        return QFileDialog::getOpenFileName(this, caption, start, QStringLiteral("*.zip"));
    };
}

// Fills the list with the page files that ListPageFiles finds under root and shows their count. OK
// stays disabled when there are none, so the dialog can't be accepted with an empty list.
void TBiboBackupDlg::listRoot(const QString& root) {
    LB_Files->clear();
    LB_Files->addItems(ListPageFiles(root));
    L_Files->setText(QString::number(LB_Files->count()) + u' ' + GetMessage(8924));
    B_OK->setEnabled(LB_Files->count() > 0);
}

// Lists the pages stored in m_archive. If the archive can't be read, it reports the error and
// returns false with the list left empty; RunRestore then ends without showing the dialog.
bool TBiboBackupDlg::listArchive() {
    LB_Files->clear();
    QStringList pages;
    if (!ListBackupPages(m_archive, &pages)) {
        Prompts().Error(GetMessage(8931));
        return false;
    }
    LB_Files->addItems(pages);
    L_Files->setText(QString::number(LB_Files->count()) + u' ' + GetMessage(8925));
    B_OK->setEnabled(LB_Files->count() > 0);
    return true;
}

// Confirms first, then asks for the target file, then writes. backupFolder is both input and
// output: it is the chooser's starting folder and becomes the chosen file's folder.
bool TBiboBackupDlg::RunBackup(const QString& root, QString& backupFolder) {
    m_restore = false;
    setWindowTitle(GetMessage(8920));
    L_Verz->setText(GetMessage(8922));
    B_OK->setText(GetMessage(8926));
    B_Abbrechen->setText(GetMessage(5041));
    E_Verz->setText(root);
    // A backup always reads the fixed root, so browsing and clearing make no sense here.
    SB_Verz->hide();
    CB_ClearVerz->hide();
    listRoot(root);
    // Cancelling here returns false before any file is chosen.
    if (exec() != QDialog::Accepted) return false;
    // Falls back to the home folder when the remembered folder isn't an existing directory. The
    // preset name follows the pattern "Backup_Bibo_(yyyy-MM-dd).zip" inside it.
    const QString start = QFileInfo(backupFolder).isDir() ? backupFolder : QDir::homePath();
    const QString preset = folderWithSlash(start) + QStringLiteral("Backup_Bibo_(") +
                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral(").zip");
    QString file = ChooseSaveFile(GetMessage(8920), preset);
    if (file.isEmpty()) return false;
    // ".zip" is added only when the name has no suffix at all; a name like "lib.bak" is kept
    // unchanged.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".zip");
    // Stored before writing, so the next run starts in this folder even when the write below
    // fails.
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

// Runs in the opposite order to RunBackup: the archive is chosen first, then the dialog lists its
// pages and lets the user change the target folder. The restore goes to the folder field, which
// starts at root.
bool TBiboBackupDlg::RunRestore(const QString& root, QString& backupFolder) {
    m_restore = true;
    const QString start = QFileInfo(backupFolder).isDir() ? backupFolder : QDir::homePath();
    m_archive = ChooseOpenFile(GetMessage(8929), start);
    // Cancelling, or a path that isn't an existing file, returns false without showing the dialog
    // and leaves backupFolder untouched.
    if (m_archive.isEmpty() || !QFileInfo(m_archive).isFile()) return false;
    backupFolder = folderWithSlash(QFileInfo(m_archive).absolutePath());
    setWindowTitle(GetMessage(8921));
    L_Verz->setText(GetMessage(8923));
    B_OK->setText(GetMessage(8927));
    B_Abbrechen->setText(GetMessage(5041));
    E_Verz->setText(root);
    SB_Verz->show();
    CB_ClearVerz->show();
    CB_ClearVerz->setText(GetMessage(8930));
    // Unchecked on every run, whatever was chosen last time.
    CB_ClearVerz->setChecked(false);
    if (!listArchive()) return false;
    if (exec() != QDialog::Accepted) return false;
    QString reason;
    // The target is read from the folder field, so a folder picked with "..." replaces root.
    if (!RestoreLibraryBackup(m_archive, E_Verz->text(), CB_ClearVerz->isChecked(), &reason)) {
        Prompts().Error(GetMessage(8931) + QStringLiteral("\r\r") + reason);
        return false;
    }
    Prompts().Information(GetMessage(8933));
    return true;
}
