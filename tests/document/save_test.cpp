// SPDX-License-Identifier: GPL-3.0-or-later
// Saving never destroys the only good copy: the old file and the document's state survive every
// failure, and the user hears of it.
#include "fixture.h"

#include "elements/pixelbitmap.h"
#include "platform/messages.h"
#include "platform/systemerror.h"
#include "support/hostilefs.h"

#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Saving : public DocumentFixture {
protected:
    // A document of some 40 KB (user variables fill it) with an unsaved edit.
    void MakeDocument(TDocument& doc, int* clears) {
        doc.New();
        for (int i = 0; i < 200; ++i)
            doc.UserVariables.append({QStringLiteral("v%1").arg(i), QString(90, QLatin1Char('x'))});
        doc.Modified = true;
        doc.Sheet(0).SetUndoHistory(std::make_unique<TFakeUndo>(1, clears));
    }
    // Message 5004 with the path, then the system's reason (one of `causes`) in the interface
    // language.
    void ExpectFailureReported(const QString& path, std::initializer_list<int> causes) {
        ASSERT_EQ(prompts.History().size(), 1);
        const TPromptRequest& r = prompts.History()[0].Request;
        const QString message = GetMessage(5004) + "\r\r\"" + QFileInfo(path).absoluteFilePath() + "\"";
        QStringList expected;
        for (int cause : causes)
            expected.append(message + "\r\r" + SystemErrorText(cause, InterfaceLanguage()));
        EXPECT_TRUE(expected.contains(r.Text)) << r.Text.toStdString();
        EXPECT_EQ(r.Icon, TPromptIcon::Information);
    }
};

} // namespace

TEST_F(Saving, AFailedWriteLeavesTheOldFileAndTheDocumentAsTheyWere) {
    TDocument doc;
    int clears = 0;
    MakeDocument(doc, &clears);
    const QString path = Write("plan.kav8", "the only good copy");
    bool ok;
    {
        TFileSizeLimit limit(4096);
        ok = SaveDocumentFile(doc, path, FileKind::Document);
    }
    EXPECT_FALSE(ok);
    ExpectFailureReported(path, {EFBIG});
    EXPECT_EQ(Read(path), "the only good copy");
    EXPECT_EQ(Files(), QStringList{"plan.kav8"}); // no temporary file is left behind
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(doc.Settings.DocumentFolder.isEmpty());

    // Through the Save command the file name stays and the recent files do not change.
    doc.FileName = path;
    prompts.Clear();
    {
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(doc.Save());
    }
    EXPECT_EQ(doc.FileName, path);
    EXPECT_TRUE(doc.Settings.RecentFiles.isEmpty());
    EXPECT_EQ(Read(path), "the only good copy");

    // Once the disk has room again the same save works and only then clears the state.
    prompts.Clear();
    EXPECT_TRUE(doc.Save());
    EXPECT_TRUE(prompts.History().isEmpty());
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(Read(path).startsWith("\x07KAVRO80"));
}

TEST_F(Saving, PlacesThatCannotBeWritten) {
    Write("blocker", "a file where a folder should be");
    QDir(dir.path()).mkdir("folder.kav8");
    struct Case {
        const char* name;
        QString path;
        int cause;
    } cases[] = {
        {"folder is a regular file", Path("blocker/plan.kav8"), ENOTDIR},
        {"a device that is full", "/dev/full", ENOSPC},
        {"target is a folder", Path("folder.kav8"), EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        TDocument doc;
        int clears = 0;
        MakeDocument(doc, &clears);
        EXPECT_FALSE(SaveDocumentFile(doc, c.path, FileKind::Document));
        ExpectFailureReported(c.path, {c.cause});
        EXPECT_TRUE(doc.Modified);
        EXPECT_EQ(clears, 0);
    }
    EXPECT_EQ(Read(Path("blocker")), "a file where a folder should be");

    // "Save as" to such a place keeps the document's own name and the recent files.
    prompts.Clear();
    TDocument doc;
    int clears = 0;
    MakeDocument(doc, &clears);
    doc.FileName = "/old/name.kav8";
    EXPECT_FALSE(doc.SaveAs(Path("blocker/plan.kav8")));
    ExpectFailureReported(Path("blocker/plan.kav8"), {ENOTDIR});
    EXPECT_EQ(doc.FileName, "/old/name.kav8");
    EXPECT_TRUE(doc.Settings.RecentFiles.isEmpty());
}

TEST_F(Saving, AReadOnlyFolderKeepsTheOldFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString path = Write("locked/plan.kav8", "the only good copy");
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "KeepFileInfo on" : "KeepFileInfo off");
        prompts.Clear();
        TDocument doc;
        int clears = 0;
        MakeDocument(doc, &clears);
        doc.Settings.KeepFileInfo = keep;
        doc.FileName = path;
        {
            TReadOnlyFolder locked(Path("locked"));
            if (!locked.Ok()) GTEST_SKIP() << "no way to make a folder read-only here";
            EXPECT_FALSE(doc.Save());
        }
        // Root is stopped only by the immutable flag.
        ExpectFailureReported(path, {EACCES, EPERM});
        EXPECT_EQ(Read(path), "the only good copy");
        EXPECT_EQ(QDir(Path("locked")).entryList(QDir::Files), QStringList{"plan.kav8"});
        EXPECT_TRUE(doc.Modified);
        EXPECT_EQ(clears, 0);
        EXPECT_EQ(doc.FileName, path);
    }
}

TEST_F(Saving, BeingKilledDuringASaveLeavesTheOldFile) {
    const QString path = Write("plan.kav8", "the only good copy");
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "KeepFileInfo on" : "KeepFileInfo off");
        TDocument doc;
        int clears = 0;
        MakeDocument(doc, &clears);
        doc.Settings.KeepFileInfo = keep;
        EXPECT_TRUE(KilledWhileWriting(4096, [&] { SaveDocumentFile(doc, path, FileKind::Document); }));
        EXPECT_EQ(Read(path), "the only good copy");
    }
}

TEST_F(Saving, KeepFileInfoKeepsThePermissionsOfTheOldFile) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const QString path = Write(keep ? "kept.kav8" : "new.kav8", "old");
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0640), 0);
        TDocument doc;
        doc.New();
        doc.Settings.KeepFileInfo = keep;
        ASSERT_TRUE(SaveDocumentFile(doc, path, FileKind::Document));
        struct stat st {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, keep ? 0640u : (0666u & ~mask));
    }
}

// "BMPZLib" of the document's settings: a noisy picture is stored compressed, or in stored
// blocks (about its raw size); both read back to the same pixels.
TEST_F(Saving, PicturesAreCompressedAsTheSettingSays) {
    QImage noise(64, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) & 1 ? 255 : 0));
    qint64 sizes[2] = {};
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress);
        TDocument doc;
        doc.New();
        auto picture = std::make_unique<TPixelBitmap>();
        ASSERT_TRUE(picture->SetImage(noise));
        doc.Sheet(0).Elements.push_back(std::move(picture));
        doc.Settings.CompressPictures = compress;
        const QString path = Path(compress ? "small.kav8" : "large.kav8");
        ASSERT_TRUE(SaveDocumentFile(doc, path, FileKind::Document));
        sizes[compress ? 0 : 1] = QFileInfo(path).size();
        TDocument back;
        ASSERT_TRUE(LoadDocumentFile(back, path, FileKind::Document));
        const auto& read = static_cast<const TPixelBitmap&>(*back.Sheet(0).Elements[0]);
        EXPECT_EQ(read.Image().convertToFormat(QImage::Format_RGB888), noise);
    }
    EXPECT_GT(sizes[1], sizes[0] + 64 * 64);
}

// "Dateiinfo" keeps the file itself: a document with a second name shows the saved content
// under both names. Without it the save is the atomic replacement, and the second name keeps
// the old content.
TEST_F(Saving, KeepFileInfoKeepsBothNamesOfAHardLinkedDocument) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "KeepFileInfo on" : "KeepFileInfo off");
        const QString path = Write(keep ? "kept.kav8" : "new.kav8", "old");
        const QString other = Path(keep ? "kept-link.kav8" : "new-link.kav8");
        ASSERT_EQ(::link(path.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
        TDocument doc;
        doc.New();
        doc.Settings.KeepFileInfo = keep;
        ASSERT_TRUE(SaveDocumentFile(doc, path, FileKind::Document));
        struct stat after {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, keep);
        EXPECT_TRUE(Read(path).startsWith("\x07KAVRO80"));
        EXPECT_EQ(Read(other), keep ? Read(path) : QByteArray("old"));
    }
    EXPECT_EQ(Files(), (QStringList{"kept-link.kav8", "kept.kav8", "new-link.kav8", "new.kav8"}));
}

// A rewrite in place that fails names the safety copy holding the old content, in every
// interface language.
TEST_F(Saving, AFailedSaveInPlaceNamesTheSafetyCopy) {
    const int saved = InterfaceLanguage();
    for (int language : {LangGerman, LangEnglish, LangFrench}) {
        SCOPED_TRACE(language);
        SetInterfaceLanguage(language);
        prompts.Clear();
        const QString path = Write(QStringLiteral("plan%1.kav8").arg(language), "the only good copy");
        const QString link = Path(QStringLiteral("link%1.kav8").arg(language));
        ASSERT_EQ(::link(path.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
        TDocument doc;
        int clears = 0;
        MakeDocument(doc, &clears);
        doc.Settings.KeepFileInfo = true;
        bool ok;
        {
            TFileSizeLimit limit(4096);
            ok = SaveDocumentFile(doc, path, FileKind::Document);
        }
        EXPECT_FALSE(ok);
        const QString copy = path + ".safety";
        EXPECT_EQ(Read(copy), "the only good copy");
        ASSERT_EQ(prompts.History().size(), 1);
        // The message, the system's reason, then where the old content is kept.
        EXPECT_EQ(prompts.History()[0].Request.Text,
                  GetMessage(5004) + "\r\r\"" + path + "\"\r\r" +
                      SystemErrorText(EFBIG, InterfaceLanguage()) + "\r\r" + SafetyCopyText(copy));
        EXPECT_TRUE(SafetyCopyText(copy).contains("\"" + copy + "\""));
        EXPECT_TRUE(doc.Modified);
        EXPECT_EQ(clears, 0);
    }
    SetInterfaceLanguage(saved);
    // The three sentences differ: each language has its own.
    QStringList texts;
    for (int language : {LangGerman, LangEnglish, LangFrench}) {
        SetInterfaceLanguage(language);
        texts << SafetyCopyText("/x");
    }
    SetInterfaceLanguage(saved);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 3);
}
