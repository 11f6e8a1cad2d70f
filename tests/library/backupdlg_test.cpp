// SPDX-License-Identifier: GPL-3.0-or-later
// The backup dialog: what it lists, the archive it writes and the messages it shows, and the
// restore with the folder replaced only after a complete extraction.
#include "libfixture.h"

#include "library/gui/librarybackupdlg.h"
#include "library/libbackup.h"
#include "platform/messages.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the dialog in German with scripted prompts. listed keeps the dialog's file label as it was
// when the dialog showed.
class BackupDialog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root, out;
    TScriptedPrompt prompts;
    // Declared after prompts, so it is built after it and destroyed before it.
    TScopedPrompts scope{prompts};
    TLibraryBackupDlg dlg;
    QString listed;

    void SetUp() override {
        SetInterfaceLanguage(LangGerman);
        root = dir.path() + "/BIBO/";
        out = dir.path() + "/out/";
        QDir().mkpath(out);
        // Two pages at two levels, so the dialog is expected to list 2.
        WritePage(root + "LIB1.LIB", "A");
        WritePage(root + "sub/LIB1.LIB", "B");
    }
    // Presses OK once the dialog shows, after noting what it lists.
    void OkWhenShown() {
        // The zero-delay timer fires only once an event loop runs; the dialog is the context
        // object, so the call is dropped if the dialog is gone.
        QTimer::singleShot(0, &dlg, [this] {
            listed = dlg.FilesLabel->text();
            // Rejecting when OK is disabled keeps the test from waiting on a dialog it cannot
            // confirm.
            if (dlg.OkButton->isEnabled())
                dlg.OkButton->click();
            else
                dlg.reject();
        });
    }
};

TEST_F(BackupDialog, WritesTheArchiveOrNamesTheFailure) {
    QString folder = out;
    QString start;
    // Records the suggested start path and answers a name without extension; the check below
    // expects backup.zip, so the extension is added.
    dlg.ChooseSaveFile = [&](const QString&, const QString& s) {
        start = s;
        return out + "backup";
    };
    OkWhenShown();
    ASSERT_TRUE(dlg.RunBackup(root, folder));
    // "2 " is the number of pages in the fixture, followed by the label text.
    EXPECT_EQ(listed, "2 " + GetMessage(8924));
    EXPECT_TRUE(start.startsWith(out + "Backup_Bibo_(")) << start.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "backup.zip"));
    EXPECT_EQ(prompts.Texts().last(), GetMessage(8932));

    // The folder does not exist, so writing must fail.
    dlg.ChooseSaveFile = [&](const QString&, const QString&) { return out + "no/such/x.zip"; };
    OkWhenShown();
    EXPECT_FALSE(dlg.RunBackup(root, folder));
    // The failure text starts with message 5004, names the path, and is shown with the error icon.
    EXPECT_TRUE(prompts.Texts().last().startsWith(GetMessage(5004)));
    EXPECT_TRUE(prompts.Texts().last().contains(out + "no/such/x.zip"));
    EXPECT_EQ(prompts.History().last().Request.Icon, TPromptIcon::Error);
}

TEST_F(BackupDialog, RestoreReplacesTheFolderOrChangesNothing) {
    // The archive is written before later.lib exists.
    ASSERT_TRUE(WriteLibraryBackup(root, out + "good.zip"));
    WritePage(root + "later.lib", "added later");
    QString folder = out;
    dlg.ChooseOpenFile = [&](const QString&, const QString&) { return out + "good.zip"; };
    QTimer::singleShot(0, &dlg, [this] {
        listed = dlg.FilesLabel->text();
        // Checking this box asks for the replacing restore, which the missing later.lib then
        // proves.
        dlg.ClearFolderCheck->setChecked(true);
        dlg.OkButton->click();
    });
    ASSERT_TRUE(dlg.RunRestore(root, folder));
    EXPECT_EQ(listed, "2 " + GetMessage(8925));
    EXPECT_FALSE(QFileInfo::exists(root + "later.lib"));
    EXPECT_TRUE(QFileInfo::exists(root + "sub/LIB1.LIB"));
    EXPECT_EQ(prompts.Texts().last(), GetMessage(8933));

    // An archive that is no archive: the error, and the dialog never opens.
    {
        // The inner block closes the file before the restore reads it.
        QFile f(out + "bad.zip");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a zip");
    }
    // No timer is armed for this call.
    dlg.ChooseOpenFile = [&](const QString&, const QString&) { return out + "bad.zip"; };
    EXPECT_FALSE(dlg.RunRestore(root, folder));
    EXPECT_EQ(prompts.Texts().last(), GetMessage(8931));
    EXPECT_TRUE(QFileInfo::exists(root + "LIB1.LIB"));
}

} // namespace
