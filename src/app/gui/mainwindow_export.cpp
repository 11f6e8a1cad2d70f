// SPDX-License-Identifier: GPL-3.0-or-later
// "&Exportieren...": the export dialog on the current sheet, the save dialog, and the file.
#include "app/gui/mainwindow.h"

#include "app/settings.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/exportarea.h"
#include "elements/renderer.h"
#include "output/gui/exportdlg.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

// Needs a command sheet with elements. The dialog is created once, translated on every call and
// prepared from the sheet's export areas; then a file is chosen, written, and its folder
// remembered.
void TMainWindow::Export() {
    TEditor* s = CommandSheet();
    if (!s || s->Elements.empty()) return;
    // Created lazily on the first export and kept afterwards, so the help connection is made only
    // once.
    if (!ExportDlg) {
        ExportDlg = new TExportDlg(this);
        connect(ExportDlg, &TExportDlg::HelpRequested, this,
                [this](int) { OpenManual(QStringLiteral("export.html")); });
    }
    ExportDlg->Translate();
    const TExportAreas areas = ExportAreasOf(*s);
    // The marked area is offered only when Marked is non-empty.
    ExportDlg->Prepare(areas.Page, areas.AllElements, areas.Selected, !areas.Marked.empty());
    if (!RunDialog(*ExportDlg)) return;

    TExportOptions options = ExportDlg->Options();
    // The dialog's options are completed with values it does not hold: the render setting, a
    // pointer to the sheet's elements, the drawing scale and the page size in millimetres.
    options.TextAntiAliasing = g_RenderSettings.TextAntiAliasing;
    options.SheetElements = &s->Elements;
    options.DrawingScale = s->Scale;
    options.PageWidthMm = s->SheetWidth;
    options.PageHeightMm = s->SheetHeight;
    const TExportArea area = ExportDlg->Area();

    const QString filter = ExportFilter(options.Format);
    const QString folder = Settings().Folders.Export;
    const QString preset = QFileInfo(Document->FileName).completeBaseName();
    QString file;
    // When set, the hook replaces the dialog. The remembered folder is passed only if it still
    // exists as a directory.
    if (FileDialogHook) {
        file = FileDialogHook(true, filter, QFileInfo(folder).isDir() ? folder : QString(), preset);
    } else {
        // Our own dialog rather than ChooseFile: the format's extension is added before the
        // overwrite question, so the question is asked about the file that is written.
        QFileDialog dialog(this, QString(), QFileInfo(folder).isDir() ? folder : QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ExportExtension(options.Format));
        // The preset is the document's complete base name, so "plan.v2.kvr" gives "plan.v2". An
        // unnamed document gives an empty preset and no preselection.
        if (!preset.isEmpty()) dialog.selectFile(preset);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().constFirst();
    }
    if (file.isEmpty()) return;
    // The format's extension is enforced here as well, so results from the hook get it too.
    file = WithExportExtension(file, options.Format);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets pending paint events, such as the wait cursor and the closed dialog, run before the
    // export, while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString error;
    const bool written =
        ExportElements(areas.Elements(area), areas.Region(area), options, file, &error);
    // The folder is stored with forward slashes and a trailing slash, even when writing failed.
    Settings().Folders.Export = QDir::fromNativeSeparators(QFileInfo(file).absolutePath()) + u'/';
    QGuiApplication::restoreOverrideCursor();
    if (!written) Prompts().Error(error);
    // Raised after every attempt, whether or not the file was written.
    s->RaiseSelectionChanged();
}
