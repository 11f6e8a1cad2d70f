// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

// Stands in for the desktop: QDesktopServices hands URLs of a registered scheme to it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to Open, in the order it arrived; each case clears the list and expects
    // exactly one entry.
    QList<QUrl> Urls;
public Q_SLOTS:
    // Must stay a slot: setUrlHandler names it only by the string "Open" and it is called through
    // Qt's meta-object system, which is why the file ends by including its moc output.
    void Open(const QUrl& url) { Urls.append(url); }
};

TEST(Shell, OpensFilesFoldersAndLinks) {
    UrlCatcher catcher;
    const QStringList schemes = {QStringLiteral("file"), QStringLiteral("https"),
                                 QStringLiteral("mailto")};
    // Routes the three schemes the cases produce to the catcher, so ShellOpen reaches no real
    // desktop.
    for (const QString& s : schemes)
        QDesktopServices::setUrlHandler(s, &catcher, "Open");

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Schaltplan Nr 1.kav8"));
    // A target may be a file, a folder with a trailing slash, a relative path or a URL; relative
    // paths, "C:/Programme/x.txt" among them on this system, are resolved against the current
    // folder, while https and mailto targets pass unchanged.
    struct Case {
        QString target;
        QUrl expected;
    } cases[] = {
        {file, QUrl::fromLocalFile(file)},
        {dir.path() + u'/', QUrl::fromLocalFile(dir.path() + u'/')},
        {QStringLiteral("relative.txt"),
         QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("relative.txt")))},
        {QStringLiteral("C:/Programme/x.txt"), QUrl::fromLocalFile(QDir::current().absoluteFilePath(
                                                   QStringLiteral("C:/Programme/x.txt")))},
        {QStringLiteral("https://example.com/a%20b?q=1"),
         QUrl(QStringLiteral("https://example.com/a%20b?q=1"))},
        {QStringLiteral("mailto:info@example.com"),
         QUrl(QStringLiteral("mailto:info@example.com"))},
    };
    for (const Case& c : cases) {
        catcher.Urls.clear();
        EXPECT_TRUE(ShellOpen(c.target)) << c.target.toStdString();
        ASSERT_EQ(catcher.Urls.size(), 1) << c.target.toStdString();
        EXPECT_EQ(catcher.Urls.first(), c.expected) << c.target.toStdString();
    }
    catcher.Urls.clear();
    // An empty target fails and hands nothing to the desktop.
    EXPECT_FALSE(ShellOpen(QString()));
    EXPECT_TRUE(catcher.Urls.isEmpty());
    // Removes the handlers again, so these schemes no longer lead to the catcher.
    for (const QString& s : schemes)
        QDesktopServices::unsetUrlHandler(s);
}

TEST(Shell, StartProgramRunsDetached) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    // sh -c takes the words after the script as $0 and $1, so the argument with spaces arrives as
    // one word and is written into the marker file.
    ASSERT_TRUE(StartProgram(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("echo \"$0\" > \"$1\""),
                              QStringLiteral("argument with spaces"), marker}));
    // The program runs on its own, so the test polls for up to ten seconds until the marker has
    // content.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("argument with spaces\n"));

    // Neither an empty program name nor a path that does not exist counts as started.
    EXPECT_FALSE(StartProgram(QString(), {}));
    EXPECT_FALSE(StartProgram(dir.filePath(QStringLiteral("no-such-program")), {}));
}

#include "shell_test.moc"
