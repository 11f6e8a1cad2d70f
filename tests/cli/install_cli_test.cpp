// SPDX-License-Identifier: GPL-3.0-or-later
// The installed programs as the desktop sees them: versions, thumbnails, manual pages, the
// completion, the desktop and MIME files, and an installation moved to another prefix.
#include "platform/config.h"
#include "support/processes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Joins the compile-time source root with a path relative to it.
QString sourceFile(const char* relative) {
    return QStringLiteral(KAVRO_SOURCE_DIR "/") + QLatin1String(relative);
}

// The build folder: kavro-cli lies in its "src" folder.
QString buildDir() {
    // The parent of the folder holding the kavro-cli binary.
    return QDir::cleanPath(QFileInfo(QStringLiteral(KAVRO_CLI_PATH)).absolutePath() +
                           QStringLiteral("/.."));
}

// Decodes the file as UTF-8; a file that cannot be opened gives an empty string.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs the "demo" command to write a sample document; EXPECT is used because the helper returns a
// value.
QString writeDemo(const QTemporaryDir& dir) {
    const QString demo = dir.filePath(QStringLiteral("demo.kav8"));
    EXPECT_EQ(RunCli({QStringLiteral("demo"), demo}).code, 0);
    return demo;
}

} // namespace

TEST(Install, EveryProgramTellsTheOneVersion) {
    const QString version = QLatin1String(KavroVersion());
    // The version must be exactly three dot-separated numbers, for example 1.4.0.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    // The window programs answer before they would need a display; the tool never needs one.
    const struct {
        const char* path;
        const char* name;
        const char* platform;
    } programs[] = {{KAVRO_EDITOR_PATH, "kavro", "none"},
                    {KAVRO_VIEWER_PATH, "kavro-viewer", "none"},
                    {KAVRO_CLI_PATH, "kavro-cli", ""}};
    for (const auto& p : programs) {
        // The editor and viewer run with the "none" platform plugin, and the tool runs with the
        // variable empty.
        const ProcessResult r = RunProgramWithEnv(
            QString::fromLocal8Bit(p.path), {QStringLiteral("--version")},
            {QStringLiteral("QT_QPA_PLATFORM=") + QLatin1String(p.platform)});
        EXPECT_EQ(r.code, 0) << p.name;
        // The output must be exactly the name, a space, the version, a newline, and the licence
        // notice.
        EXPECT_EQ(r.Out(), QLatin1String(p.name) + u' ' + version + u'\n' +
                               QLatin1String(KavroLicenceNotice()))
            << p.name;
        EXPECT_TRUE(r.Out().contains(QLatin1String("GPL version 3 or later"))) << p.name;
    }
}

// What --help names must be in the manual page and the completion: a new command or option
// that is not described fails here.
TEST(Install, ManualPageAndCompletionKnowEveryCommandAndOption) {
    const ProcessResult help = RunCli({QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0);
    QSet<QString> commands, options;
    // A command line begins with two spaces and a lowercase word followed by a space, so "
    // thumbnail FILE OUT" gives "thumbnail". An option is a dash word after the line start,
    // whitespace, "[", "(" or "|". That finds "--size" in "[--size N]", but not the "-empty"
    // inside "non-empty".
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*) "));
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[(|])(--?[a-zA-Z][a-zA-Z-]*)"));
    for (const QString& line : help.Out().split(u'\n')) {
        const QRegularExpressionMatch m = commandLine.match(line);
        if (m.hasMatch()) commands << m.captured(1);
        for (auto it = option.globalMatch(line); it.hasNext();) options << it.next().captured(1);
    }
    // These checks make sure the parsing found something, so a changed help layout cannot let the
    // loops below pass without testing anything.
    ASSERT_GE(commands.size(), 10);
    ASSERT_TRUE(commands.contains(QStringLiteral("thumbnail")));
    ASSERT_TRUE(options.contains(QStringLiteral("--all-sheets")) && options.contains(QStringLiteral("-o")));

    const QString page = readAll(sourceFile("doc/man/kavro-cli.1.txt"));
    const QString completion = readAll(sourceFile("data/completion/kavro-cli"));
    ASSERT_FALSE(page.isEmpty());
    ASSERT_FALSE(completion.isEmpty());
    for (const QString& c : commands) {
        // A command heads its own description in the page.
        EXPECT_TRUE(page.contains(QStringLiteral("\n`") + c + QStringLiteral("`")))
            << "manual page lacks the command " << c.toStdString();
        // The command must be a whole word in the completion script.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(c) +
                                       QStringLiteral("\\b"))
                        .match(completion)
                        .hasMatch())
            << "completion lacks the command " << c.toStdString();
    }
    for (const QString& o : options) {
        EXPECT_TRUE(page.contains(u'`' + o + u'`')) << "manual page lacks the option " << o.toStdString();
        if (o == QLatin1String("--help") || o == QLatin1String("--version") || o == QLatin1String("-h"))
            continue; // offered as the first word only
        // The option must have whitespace, a quote or "|" before it, and one of those or ")" after
        // it, so "-o" is not satisfied by the "-o" inside "--output".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("[\\s\"|]") + QRegularExpression::escape(o) +
                                       QStringLiteral("[\\s\"|)]"))
                        .match(completion)
                        .hasMatch())
            << "completion lacks the option " << o.toStdString();
    }
}

// The pages as built: man reads each without a warning and shows its name and version.
TEST(Install, ManualPagesRender) {
    if (!HaveTool(QStringLiteral("man"))) GTEST_SKIP() << "man is not installed";
    for (const char* name : {"kavro", "kavro-viewer", "kavro-cli"}) {
        const QString page = buildDir() + QStringLiteral("/man/man1/") + QLatin1String(name) +
                             QStringLiteral(".1.gz");
        ASSERT_TRUE(QFileInfo::exists(page)) << page.toStdString();
        // -l reads the given file instead of searching the manual path. Setting cat as the pager
        // keeps the run non-interactive, and the fixed width keeps the layout the same. Any
        // warning goes to standard error, which must stay empty.
        const ProcessResult r = RunProgramWithEnv(
            QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page},
            {QStringLiteral("MANWIDTH=80"), QStringLiteral("MAN_KEEP_FORMATTING=0"),
             QStringLiteral("MANPAGER=cat"), QStringLiteral("PAGER=cat")});
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_TRUE(r.err.isEmpty()) << name << ": " << r.err.toStdString();
        // The pattern is any character followed by a backspace: formatted man output writes bold
        // as "N\bN", which this turns back into "N".
        const QString text = r.Out().remove(QRegularExpression(QStringLiteral(".\b")));
        EXPECT_TRUE(text.contains(QStringLiteral("NAME"))) << name;
        EXPECT_TRUE(text.contains(QLatin1String(name) + QStringLiteral(" - "))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("Kavro ") + QLatin1String(KavroVersion()))) << name;
    }
}

TEST(Install, ThumbnailFitsTheSheetIntoASquareWithATransparentMargin) {
    QTemporaryDir dir;
    const QString demo = writeDemo(dir);
    // Every kind the thumbnailer entry names, and a document that lost its extension.
    const QString bare = dir.filePath(QStringLiteral("no-extension"));
    ASSERT_TRUE(QFile::copy(demo, bare));
    // The target extension selects the kind of file written, giving one copy for each kind.
    for (const char* ext : {"blt", "sbk", "lib"})
        ASSERT_EQ(RunCli({QStringLiteral("convert"), demo,
                          dir.filePath(QStringLiteral("copy.") + QLatin1String(ext))})
                      .code,
                  0)
            << ext;
    const struct {
        const char* file;
        int size;
    } cases[] = {{"demo.kav8", 256}, {"demo.kav8", 16}, {"no-extension", 128},
                 {"copy.blt", 96},   {"copy.sbk", 64},  {"copy.lib", 128}};
    for (const auto& c : cases) {
        const QString out = dir.filePath(QStringLiteral("thumb.png"));
        QFile::remove(out);
        const ProcessResult r =
            RunCli({QStringLiteral("thumbnail"), dir.filePath(QLatin1String(c.file)), out,
                    QStringLiteral("--size"), QString::number(c.size)});
        ASSERT_EQ(r.code, 0) << c.file << ": " << r.err.toStdString();
        // A thumbnail run prints nothing to standard output.
        EXPECT_TRUE(r.out.isEmpty()) << c.file;
        const QImage image(out);
        ASSERT_EQ(image.size(), QSize(c.size, c.size)) << c.file;
        ASSERT_TRUE(image.hasAlphaChannel()) << c.file;
        // For size 256: last is 255 and mid is 128.
        const int last = c.size - 1, mid = c.size / 2;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << c.file << " at " << corner.x() << "," << corner.y();
        // The page is opaque, and (landscape) spans the width but not the height.
        EXPECT_EQ(qAlpha(image.pixel(mid, mid)), 255) << c.file;
        // At size 256 the point x = 17 must be opaque, so the side margins are at most size / 16.
        // The opaque point (mid, mid) and the transparent point (mid, 1) show that the page does
        // not reach the top edge.
        EXPECT_EQ(qAlpha(image.pixel(c.size / 16 + 1, mid)), 255) << c.file;
        EXPECT_EQ(qAlpha(image.pixel(mid, 1)), 0) << c.file;
    }
    // The demo's sheet shows drawing, not an empty page.
    ASSERT_EQ(RunCli({QStringLiteral("thumbnail"), demo, dir.filePath(QStringLiteral("t.png"))}).code, 0);
    const QImage big(dir.filePath(QStringLiteral("t.png")));
    ASSERT_EQ(big.size(), QSize(256, 256)); // the default size
    // Counts opaque pixels darker than mid-grey; more than 100 of them means there is drawing on
    // the page.
    int dark = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (qAlpha(big.pixel(x, y)) == 255 && qGray(big.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 100);
}

TEST(Install, ThumbnailRefusesBadArgumentsAndFiles) {
    QTemporaryDir dir;
    const QString demo = writeDemo(dir);
    const QString text = dir.filePath(QStringLiteral("notes.kav8"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, no drawing\n");
    }
    const QString out = dir.filePath(QStringLiteral("t.png"));
    const struct {
        QStringList args;
        // Code 2 covers a missing output, a --size with no value, or with 0, 4097 or a non-number,
        // an unknown option, and an extra argument. Code 3 is a missing input, 4 a file that is
        // not a drawing, and 7 an output folder that does not exist.
        int code;
    } cases[] = {
        {{demo}, 2},
        {{demo, out, "--size"}, 2},
        {{demo, out, "--size", "0"}, 2},
        {{demo, out, "--size", "4097"}, 2},
        {{demo, out, "--size", "big"}, 2},
        {{demo, out, "--colour"}, 2},
        {{demo, out, out}, 2},
        {{dir.filePath("missing.kav8"), out}, 3},
        {{text, out}, 4},
        {{demo, dir.filePath("no/such/folder/t.png")}, 7},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunCli(QStringList{QStringLiteral("thumbnail")} + c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        // Each refusal writes exactly one line to standard error.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // No case may leave a thumbnail at out, including the case that names another path.
        EXPECT_FALSE(QFileInfo::exists(out)) << c.args.join(u' ').toStdString();
    }
}

TEST(Install, DesktopFilesPassTheirValidators) {
    if (!HaveTool(QStringLiteral("desktop-file-validate")) || !HaveTool(QStringLiteral("appstreamcli")))
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    for (const char* entry : {"org.kavro.Kavro.desktop", "org.kavro.KavroViewer.desktop"}) {
        const ProcessResult r = RunProgram(QStringLiteral("desktop-file-validate"),
                                           {sourceFile("data/desktop/") + QLatin1String(entry)});
        EXPECT_EQ(r.code, 0) << entry;
        // Any output from the validator, warnings or hints included, fails the entry.
        EXPECT_EQ(r.Out() + r.Err(), QString()) << entry;
    }
    // The editor is the first program listed for drawings, so it opens them by default.
    if (HaveTool(QStringLiteral("update-desktop-database"))) {
        // update-desktop-database writes mimeinfo.cache into the temporary folder. The editor
        // entry must be listed first for the document type.
        QTemporaryDir apps;
        for (const char* entry : {"org.kavro.Kavro.desktop", "org.kavro.KavroViewer.desktop"})
            ASSERT_TRUE(QFile::copy(sourceFile("data/desktop/") + QLatin1String(entry),
                                    apps.filePath(QLatin1String(entry))));
        ASSERT_EQ(RunProgram(QStringLiteral("update-desktop-database"), {apps.path()}).code, 0);
        EXPECT_TRUE(readAll(apps.filePath(QStringLiteral("mimeinfo.cache")))
                        .contains(QStringLiteral("application/x-kavro-document=org.kavro.Kavro.desktop;"
                                                 "org.kavro.KavroViewer.desktop;")));
    }
    // The metainfo file is generated in the build folder and must carry the current version.
    // --no-net keeps appstreamcli from checking anything over the network.
    const QString metainfo = buildDir() + QStringLiteral("/desktop/org.kavro.Kavro.metainfo.xml");
    ASSERT_TRUE(QFileInfo::exists(metainfo));
    EXPECT_TRUE(readAll(metainfo).contains(QStringLiteral("version=\"") + QLatin1String(KavroVersion())));
    const ProcessResult r = RunProgram(QStringLiteral("appstreamcli"),
                                       {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
}

// The MIME package as a desktop reads it (GIO over a database built from it): types by name,
// a document without its extension by its header, and ".lib" shared with another program.
TEST(Install, FileTypesAreRecognisedByNameAndHeader) {
    if (!HaveTool(QStringLiteral("update-mime-database")) || !HaveTool(QStringLiteral("gio")))
        GTEST_SKIP() << "shared-mime-info or gio is not installed";
    QTemporaryDir dir;
    const QString demo = writeDemo(dir);
    ASSERT_TRUE(QFile::copy(demo, dir.filePath(QStringLiteral("no-extension"))));
    for (const char* name : {"page.lib", "sheet.blt", "form.sbk"})
        ASSERT_EQ(RunCli({QStringLiteral("convert"), demo, dir.filePath(QLatin1String(name))}).code, 0);
    {
        QFile f(dir.filePath(QStringLiteral("foreign.lib")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "!<arch>\n" is the ar archive header. This foreign.lib must be recognised as the rival's
        // type, not as a Kavro library.
        f.write("!<arch>\nsomeone else's library\n");
    }
    const QString mime = dir.filePath(QStringLiteral("xdg/mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(sourceFile("data/desktop/kavro-mime.xml"), mime + QStringLiteral("/packages/kavro.xml")));
    {
        // The rival package also claims *.lib by name, so which type each .lib file gets depends
        // on its contents.
        QFile f(mime + QStringLiteral("/packages/rival.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                "shared-mime-info\"><mime-type type=\"application/x-rival-library\">"
                "<glob pattern=\"*.lib\"/></mime-type></mime-info>\n");
    }
    // Builds the MIME database inside the temporary xdg/mime folder from both packages.
    ASSERT_EQ(RunProgram(QStringLiteral("update-mime-database"), {mime}).code, 0);
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"demo.kav8", "application/x-kavro-document"},
        {"no-extension", "application/x-kavro-document"},
        {"sheet.blt", "application/x-kavro-sheet"},
        {"form.sbk", "application/x-kavro-formsheet"},
        {"page.lib", "application/x-kavro-library"},
        {"foreign.lib", "application/x-rival-library"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunProgramWithEnv(
            QStringLiteral("gio"),
            {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
             dir.filePath(QLatin1String(c.file))},
            {QStringLiteral("XDG_DATA_DIRS=") + dir.filePath(QStringLiteral("xdg")) +
                 QStringLiteral(":/usr/share"),
             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("home"))});
        // gio prints the type as a line "content-type: TYPE", which the trailing newline matches
        // exactly.
        EXPECT_TRUE(r.Out().contains(QStringLiteral("content-type: ") + QLatin1String(c.type) + u'\n'))
            << c.file << ": " << r.out.toStdString();
    }
}

// Installed to one prefix and moved to another, the programs still find their shared files:
// the starter library is built from the moved description.
TEST(Install, AMovedInstallationFindsItsSharedFiles) {
    if (!HaveTool(QStringLiteral("cmake"))) GTEST_SKIP() << "cmake is not on PATH";
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first")), moved = dir.filePath(QStringLiteral("moved"));
    const ProcessResult install = RunProgram(
        QStringLiteral("cmake"), {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), first});
    ASSERT_EQ(install.code, 0) << install.err.toStdString();
    for (const char* file : {"bin/kavro", "bin/kavro-viewer", "bin/kavro-cli", "share/kavro/messages.txt",
                             "share/kavro/library/symbols.txt", "share/kavro/manual/en/index.html",
                             "share/kavro/icons/tool-line.svg", "share/applications/org.kavro.Kavro.desktop",
                             "share/mime/packages/kavro.xml", "share/thumbnailers/kavro.thumbnailer",
                             "share/metainfo/org.kavro.Kavro.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/org.kavro.Kavro.svg",
                             "share/icons/hicolor/256x256/apps/org.kavro.Kavro.png",
                             "share/icons/hicolor/16x16/apps/org.kavro.Kavro.png",
                             "share/icons/hicolor/scalable/mimetypes/application-x-kavro-library.svg",
                             "share/man/man1/kavro-cli.1.gz", "share/bash-completion/completions/kavro-cli",
                             "share/doc/kavro/copyright"})
        EXPECT_TRUE(QFileInfo::exists(first + u'/' + QLatin1String(file))) << file;
    // Moves the whole installation. Only the moved copy of symbols.txt is changed, so a one-page
    // library shows the moved kavro-cli read its shared files from the new prefix.
    ASSERT_TRUE(QDir().rename(first, moved));
    // A description of one page with one symbol, to tell it from the built-in one.
    const QString symbols = moved + QStringLiteral("/share/kavro/library/symbols.txt");
    QFile original(QStringLiteral(KAVRO_SOURCE_DIR "/data/library/symbols.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString full = QString::fromUtf8(original.readAll());
    // This is the start of the second "\npage " block; indexOf returns −1 when there is none,
    // which the ASSERT catches. Keeping the text up to and including that newline leaves only the
    // first page. For example, with the second block at 400, characters 0 to 400 are kept.
    const qsizetype second = full.indexOf(QStringLiteral("\npage "), full.indexOf(QStringLiteral("\npage ")) + 1);
    ASSERT_GT(second, 0);
    {
        QFile f(symbols);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(full.left(second + 1).toUtf8());
    }
    const QString root = dir.filePath(QStringLiteral("library"));
    const ProcessResult built = RunProgram(moved + QStringLiteral("/bin/kavro-cli"),
                                           {QStringLiteral("library-build"), root});
    ASSERT_EQ(built.code, 0) << built.err.toStdString();
    QStringList pages;
    // Every .lib file under root, in any subfolder, counts as one built page.
    for (QDirIterator it(root, {QStringLiteral("*.lib")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pages << it.next();
    EXPECT_EQ(pages.size(), 1) << pages.join(u' ').toStdString();
}
