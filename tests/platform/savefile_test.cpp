#include "platform/savefile.h"

#include "platform/filebytes.h"
#include "platform/messages.h"
#include "platform/systemerror.h"
#include "support/hostilefs.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// A file is replaced only by a complete one; a device or a pipe is written as it is and stays
// what it is.
TEST(WriteFileSafely, FilesAreReplacedWholeAndDevicesStayDevices) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteFileSafely(file, "first"));
    ASSERT_TRUE(WriteFileSafely(file, "second"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("missing/a.txt")), "x"));
    EXPECT_FALSE(WriteFileSafely(dir.path(), "a folder is no file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});

    // A pipe with a reader gets the bytes and remains a pipe.
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileSafely(QString::fromLocal8Bit(fifo), "through the pipe"));
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A full device reports the failure and stays a device.
    EXPECT_FALSE(WriteFileSafely(QStringLiteral("/dev/full"), "no room"));
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A failed write says why, in the system's terms: the caller names the cause to the user.
TEST(WriteFileSafely, FailuresGiveTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("blocker")), "a file"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        QString path;
        int error;
    } cases[] = {
        {"no such folder", dir.filePath(QStringLiteral("missing/a.txt")), ENOENT},
        {"a file where a folder should be", dir.filePath(QStringLiteral("blocker/a.txt")), ENOTDIR},
        {"the target is a folder", dir.filePath(QStringLiteral("folder")), EISDIR},
        {"a full device", QStringLiteral("/dev/full"), ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int error = -1;
        EXPECT_FALSE(WriteFileSafely(c.path, "x", {}, &error));
        EXPECT_EQ(error, c.error) << std::strerror(error);
    }

    // A full disk, as the file-size limit makes it; the old content stays.
    const QString file = dir.filePath(QStringLiteral("blocker"));
    {
        TFileSizeLimit limit(100);
        int error = 0;
        EXPECT_FALSE(WriteFileSafely(file, QByteArray(1000, 'x'), {}, &error));
        EXPECT_EQ(error, EFBIG);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a file");

    // A folder nobody may write to: denied by its mode, or (for root) by the immutable flag.
    {
        TReadOnlyFolder locked(dir.filePath(QStringLiteral("folder")));
        ASSERT_TRUE(locked.Ok());
        int error = 0;
        EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("folder/a.txt")), "x", {}, &error));
        EXPECT_TRUE(error == EACCES || error == EPERM) << std::strerror(error);
    }

    // A body that refuses without touching the system gives no reason.
    int error = -1;
    EXPECT_FALSE(WriteFileSafely(file, [](QIODevice&) { return false; }, {}, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

// A pipe never makes the program wait for a reader, and a reader that leaves ends the write with
// an error instead of the program.
TEST(WriteFileSafely, PipesWithoutAReaderFailAtOnce) {
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QString path = QString::fromLocal8Bit(fifo);

    auto write = std::async(std::launch::async, [&] {
        int error = 0;
        const bool ok = WriteFileSafely(path, "nobody listens", {}, &error);
        return std::make_pair(ok, error);
    });
    if (write.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the write waits for a reader";
        // Let the waiting write go, so the test ends.
        const int reader = ::open(fifo.constData(), O_RDONLY);
        write.wait();
        ::close(reader);
        return;
    }
    const auto [ok, error] = write.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, ENXIO) << std::strerror(error);

    // The reader goes away before the bytes come: a broken pipe, and the process lives on.
    int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int broken = 0;
    EXPECT_FALSE(WriteFileSafely(
        path,
        [&](QIODevice& d) {
            ::close(reader);
            return d.write("too late") == 8;
        },
        {}, &broken));
    EXPECT_EQ(broken, EPIPE) << std::strerror(broken);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SystemErrorText, CommonReasonsInEveryLanguageOthersInEnglish) {
    struct Case {
        int error;
        const char* text[3];
    } cases[] = {
        {EACCES, {"Zugriff verweigert", "Permission denied", "Permission non accord\u00E9e"}},
        {ENOSPC,
         {"Auf dem Ger\u00E4t ist kein Speicherplatz mehr verf\u00FCgbar", "No space left on device",
          "Aucun espace disponible sur le p\u00E9riph\u00E9rique"}},
        {EROFS,
         {"Dateisystem ist nur lesbar", "Read-only file system",
          "Syst\u00E8me de fichiers accessible en lecture seulement"}},
        {EISDIR, {"Ist ein Verzeichnis", "Is a directory", "Est un dossier"}},
        {EXDEV,
         {"Invalid cross-device link", "Invalid cross-device link", "Invalid cross-device link"}},
    };
    for (const Case& c : cases)
        for (int language = 0; language < 3; ++language)
            EXPECT_EQ(SystemErrorText(c.error, language), QString::fromUtf8(c.text[language]))
                << c.error << " in language " << language;
    EXPECT_EQ(SystemErrorText(EFBIG), QStringLiteral("File too large"));

    const QString message = QStringLiteral("The file can not be written:\r\r\"/x\"");
    EXPECT_EQ(WithSystemCause(message, 0), message);
    SetInterfaceLanguage(LangFrench);
    EXPECT_EQ(WithSystemCause(message, EFBIG), message + QStringLiteral("\r\rFichier trop volumineux"));
    SetInterfaceLanguage(LangGerman);
}

// A reader gets the head alone, then the whole content: a regular file mapped, a file of the
// proc file system (no size, no mapping) read.
TEST(FileBytes, HeadThenContentMappedOrRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    const QByteArray content = QByteArray("\x07KAVRO80") + QByteArray(70000, 'x') + "end";
    ASSERT_TRUE(WriteFileSafely(path, content));
    TFileBytes file;
    ASSERT_TRUE(file.Open(path));
    QByteArray head;
    ASSERT_TRUE(file.Head(11, head));
    EXPECT_EQ(head, content.left(11));
    ASSERT_TRUE(file.Load());
    EXPECT_TRUE(file.Mapped());
    EXPECT_EQ(file.Data(), content);
    ASSERT_TRUE(file.Head(4, head)); // the head stays readable after loading
    EXPECT_EQ(head, content.left(4));

    TFileBytes proc;
    ASSERT_TRUE(proc.Open(QStringLiteral("/proc/self/status")));
    ASSERT_TRUE(proc.Head(5, head));
    EXPECT_EQ(head, "Name:");
    ASSERT_TRUE(proc.Load());
    EXPECT_FALSE(proc.Mapped());
    EXPECT_TRUE(proc.Data().startsWith("Name:"));
    EXPECT_TRUE(proc.Data().contains("\nPid:"));

    TFileBytes empty;
    ASSERT_TRUE(WriteFileSafely(dir.filePath(QStringLiteral("empty")), QByteArray()));
    ASSERT_TRUE(empty.Open(dir.filePath(QStringLiteral("empty"))));
    ASSERT_TRUE(empty.Load());
    EXPECT_TRUE(empty.Data().isEmpty());

    TFileBytes missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(missing.Error().isEmpty());
}

// Writing through a link replaces the file it points at; the link stays a link. A loop of links
// is an error, not a new file in the link's place.
TEST(WriteFileSafely, LinksArePassedThrough) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(WriteFileSafely(target, "old"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteFileSafely(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");

    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QFile::link(a, b) && QFile::link(b, a));
    int error = 0;
    EXPECT_FALSE(WriteFileSafely(a, "x", {}, &error));
    EXPECT_EQ(error, ELOOP);
    EXPECT_TRUE(QFileInfo(a).isSymLink());
}
