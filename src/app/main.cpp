// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/mainwindow.h"
#include "platform/config.h"
#include "platform/gui/qtprompt.h"
#include "platform/prompt.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
const char* const kProgram = KAVRO_VIEWER ? "kavro-viewer" : "kavro";

// Answered before the application object exists, so they work without a display.
bool answeredAtOnce(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n%s", kProgram, KavroVersion(), KavroLicenceNotice());
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: %s [--nod2d] [/-T] [FILE]\n"
                        "       %s --help | --version\n\n"
                        "  FILE      the document to open (.kav8, .kav)\n"
                        "  --nod2d   draw with the plain renderer (also /nod2d)\n"
                        "  /-T       no start-up information window\n"
                        "  --help    this text\n"
                        "  --version the program's version\n",
                        kProgram, kProgram);
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (answeredAtOnce(argc, argv)) return 0;
    SetViewerConfiguration(KAVRO_VIEWER != 0);
    // A save beyond the file-size limit then fails with its reason ("File too large") instead of
    // ending the program with the document unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavro"));
    QApplication::setApplicationVersion(QString::fromLatin1(KavroVersion()));
    TQtPrompt prompts;
    TScopedPrompts installed(prompts);
    // Qt has taken its own options out; the rest is switches and the file name.
    TMainWindow form(QApplication::arguments().mid(1));
    form.show();
    return app.exec();
}
