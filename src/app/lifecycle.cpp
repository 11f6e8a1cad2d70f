// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lifecycle.h"

#include "app/settings.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "elements/renderer.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/systemerror.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>

const char* const MainSettingsFileName = "KAVRO80.INI";
const char* const ViewerSettingsFileName = "KAVRO80_VIEWER.INI";
const char* const LanguageFileName = "SPRACHE.INI";

namespace {
const QChar CR = u'\r';

bool IsSwitch(const QString& arg, const char* name) {
    return arg.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine cl;
    QStringList parts;
    for (const QString& arg : arguments) {
        if (IsSwitch(arg, "/nod2d") || IsSwitch(arg, "--nod2d"))
            cl.NoSmoothing = true;
        else if (IsSwitch(arg, "/-T"))
            cl.NoStartupWindow = true;
        else
            parts.append(arg);
    }
    cl.FileName = parts.join(u' ');
    return cl;
}

TAppLifecycle::TAppLifecycle(bool viewer, TDocument& document, QObject* parent)
    : QObject(parent), m_viewer(viewer), m_document(document), m_autosave(new QTimer(this)) {
    m_autosave->setObjectName(QStringLiteral("AutosaveTimer"));
    m_autosave->setInterval(TAutosaveSettings::DefaultIntervalMs);
    connect(m_autosave, &QTimer::timeout, this, &TAppLifecycle::AutosaveTick);
}

TAppLifecycle::~TAppLifecycle() = default;

// Takes the text before '.' and then before '@', which drops encoding and modifier, and then the
// part before '_' or '-', which drops the region. So "de_AT.UTF-8" becomes "de_AT" and then "de",
// and "fr-CA" becomes "fr". "C" stays "C" and gives LangEnglish. Case is ignored.
int LanguageOfLocale(const QString& name) {
    const QString lang = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QString code = lang.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (code.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0) return LangGerman;
    if (code.compare(QLatin1String("fr"), Qt::CaseInsensitive) == 0) return LangFrench;
    return LangEnglish;
}

// uiLanguages() lists the preferred languages in order. When the list is empty, the locale's own
// name is used instead.
QString SystemLocaleName() {
    const QLocale system = QLocale::system();
    const QStringList ui = system.uiLanguages();
    return ui.isEmpty() ? system.name() : ui.first();
}

// The program folder's file wins when it exists. Otherwise the data folder path is returned even
// if no file is there, so ChangeEditorLanguage can create it.
QString TAppLifecycle::LanguageFilePath() {
    const QString name = QString::fromLatin1(LanguageFileName);
    const QString program = ProgramFolder() + name;
    return QFileInfo(program).isFile() ? program : ::DataFolder() + name;
}

void TAppLifecycle::ReadLanguage() {
    const QString file = LanguageFilePath();
    if (!QFileInfo(file).isFile()) {
        m_language = LanguageOfLocale(SystemLocaleName());
    } else {
        const TMemIniFile ini(file);
        const int language =
            ini.ReadInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), 0);
        // A missing key reads as the default 0, and any value outside 0 to 2 also falls back to 0.
        m_language = language >= 0 && language <= 2 ? language : 0;
    }
    SetInterfaceLanguage(m_language);
}

// Out-of-range or unchanged values return before anything touches the disk. m_language and the
// interface change only after UpdateFile succeeds, so a failed write leaves the running language
// as it was.
TAppLifecycle::TLanguageChange TAppLifecycle::ChangeEditorLanguage(int language) {
    if (language < 0 || language > 2 || language == m_language) return TLanguageChange::Unchanged;
    // The path may point into the data folder, which must exist before the file can be written
    // there.
    EnsureDataFolder();
    TMemIniFile ini(LanguageFilePath());
    ini.WriteInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), language);
    if (!ini.UpdateFile()) return TLanguageChange::Failed;
    m_language = language;
    SetInterfaceLanguage(m_language);
    return TLanguageChange::Written;
}

// m_dataFolder is read by BuildMessageTable, OpenSettingsFiles and ReadSettingsFiles, so this must
// run before them.
void TAppLifecycle::DetermineFolders() {
    m_dataFolder = ::DataFolder();
    m_documentsFolder = ::DocumentsFolder();
    // Created here already, so that the message table of a first start can be written into it.
    EnsureDataFolder();
    m_colorFile = m_dataFolder + QStringLiteral("KAVRO_COLORS.DAT");
}

void TAppLifecycle::BuildMessageTable() {
    InitMessageTable(m_dataFolder, m_viewer);
}

// Both objects stay alive until Shutdown resets them. ReadSettingsFiles, ReadDeferredSections,
// ReadViewerSettings and the viewer language methods dereference them, so those need this call
// first.
void TAppLifecycle::OpenSettingsFiles() {
    EnsureDataFolder();
    m_mainIni = std::make_unique<TMemIniFile>(m_dataFolder + QLatin1String(MainSettingsFileName));
    m_viewerIni =
        std::make_unique<TMemIniFile>(m_dataFolder + QLatin1String(ViewerSettingsFileName));
}

void TAppLifecycle::InitialiseDocument() {
    m_document.FileName.clear();
    m_document.ComponentPageNumbers = false;
    m_document.PageNumberPrefix.clear();
    m_document.SheetPageNumbers = true;
}

// Defaults are set before the file is read, so whatever ReadSettings leaves alone keeps its reset
// value. The viewer overrides come after reading, so they beat the file. The timer then takes the
// interval and state that were just read.
void TAppLifecycle::ReadSettingsFiles() {
    const TSettingsTargets targets = RunningSettings(m_document.Settings);
    ResetSettings(targets);
    TAppSettings& s = targets.App;
    ReadSettings(*m_mainIni, targets, {m_dataFolder, m_documentsFolder, m_language, m_viewer});
    if (m_viewer) {
        s.View.GridContrast = 0;
        s.Scaling.UserScalingAuto = true;
    }
    ApplyAutosaveSettings();
}

// Order decides the result. The viewer forces smoothing on, then the switch turns it off, and only
// a value still on is set up. For example, the viewer with "--nod2d" gets true, then false, and no
// setup. A failed setup leaves the plain renderer and sets m_rendererFailed.
void TAppLifecycle::ChooseRenderer(const TCommandLine& commandLine) {
    TRenderSettings& r = g_RenderSettings;
    if (m_viewer) r.Smooth = true;
    if (commandLine.NoSmoothing) r.Smooth = false;
    if (r.Smooth && Hooks.SetUpRenderer && !Hooks.SetUpRenderer()) {
        // The switched-off value is what the shutdown saves.
        r.Smooth = false;
        m_rendererFailed = true;
        Prompts().Information(GetMessage(5044));
    }
    m_runningAntialiased = r.Smooth;
}

void TAppLifecycle::CreateFirstSheet() {
    m_document.CreateSheet(true);
    // A freshly created start-up sheet does not count as a change, so closing at once asks
    // nothing.
    m_document.Modified = false;
}

void TAppLifecycle::ReadDeferredSections() {
    ReadDeferredSettings(*m_mainIni, Settings(), m_viewer);
}

void TAppLifecycle::RestoreLibraryPage() {
    TLibrarySettings& lib = Settings().Library;
    QString page = lib.CurrentPageFile;
    // The stored page is kept only if its path contains the root folder path anywhere, ignoring
    // case. Otherwise the first page below the root is looked up, if the hook is set.
    if (!page.toLower().contains(lib.RootFolder.toLower())) page.clear();
    if (Hooks.FirstLibraryPage && !QFileInfo(page).isFile())
        page = Hooks.FirstLibraryPage(lib.RootFolder);
    // Stored even when empty or missing, so the settings written at shutdown hold the page
    // actually chosen.
    lib.CurrentPageFile = page;
    if (Hooks.LoadLibraryPage && QFileInfo(page).isFile()) Hooks.LoadLibraryPage(page);
}

void TAppLifecycle::ReadViewerSettings() {
    // Starts from an empty list, so only the viewer file's entries remain.
    m_document.Settings.RecentFiles.clear();
    ReadRecentFiles(*m_viewerIni, m_document.Settings.RecentFiles);
    ReadWindowPlacement(*m_viewerIni, Settings().Window);
}

// An empty name or a path that is not an existing file returns before the start-up sheets are
// touched. Otherwise the sheets are dropped first. The path is made absolute, so the recent-files
// entry does not depend on the working directory.
void TAppLifecycle::OpenCommandLineDocument(const TCommandLine& commandLine) {
    const QString& file = commandLine.FileName;
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    m_document.DeleteAllSheets();
    m_document.FileName = QFileInfo(file).absoluteFilePath();
    if (LoadDocumentFile(m_document, m_document.FileName, FileKind::Document))
        m_document.AddRecentFile(m_document.FileName);
    else
        m_document.FileName.clear();
    // After either outcome the loaded state is the saved state, and the caption hook runs.
    m_document.Modified = false;
    if (Hooks.DocumentNameChanged) Hooks.DocumentNameChanged();
}

void TAppLifecycle::ViewerLanguageChoice(const std::function<int(int)>& choose) {
    const QString general = QStringLiteral("General");
    const QString key = QStringLiteral("Sprache");
    // -1 as the default marks a missing key as out of range, so the dialog path runs.
    const int stored = m_viewerIni->ReadInteger(general, key, -1);
    if (stored >= 0 && stored <= 2) {
        m_language = stored;
        SetInterfaceLanguage(m_language);
        return;
    }
    // 1 is preselected and applied before the dialog, so the dialog shows in it. A cancel or an
    // out-of-range answer keeps 1 and writes nothing, so the next start asks again.
    m_language = 1;
    SetInterfaceLanguage(m_language);
    const int chosen = choose ? choose(m_language) : -1;
    if (chosen < 0 || chosen > 2) return;
    m_language = chosen;
    SetInterfaceLanguage(m_language);
    m_viewerIni->WriteInteger(general, key, chosen);
    m_viewerIni->UpdateFile();
}

// The running language changes before the write, and the result of UpdateFile does not affect the
// return value.
bool TAppLifecycle::ChangeViewerLanguage(int language) {
    if (language < 0 || language > 2 || language == m_language) return false;
    m_language = language;
    SetInterfaceLanguage(m_language);
    m_viewerIni->WriteInteger(QStringLiteral("General"), QStringLiteral("Sprache"), language);
    m_viewerIni->UpdateFile();
    return true;
}

// An open component editor is cancelled and this request refused, so a further close request is
// needed. A refusal in AskSaveChanges also keeps the program open, and the phase changes only on
// success.
bool TAppLifecycle::CloseQuery() {
    if (Hooks.ComponentEditorOpen && Hooks.ComponentEditorOpen()) {
        if (Hooks.CancelComponentEditor) Hooks.CancelComponentEditor();
        return false;
    }
    if (!m_document.AskSaveChanges()) return false;
    m_phase = TPhase::Closing;
    return true;
}

TMemIniFile* TAppLifecycle::WrittenIni() const {
    return m_viewer ? m_viewerIni.get() : m_mainIni.get();
}

void TAppLifecycle::Shutdown() {
    // Stopped first, so no autosave tick runs while the program is being torn down.
    m_autosave->stop();
    TMemIniFile* ini = WrittenIni();
    // Null when OpenSettingsFiles never ran; then nothing is written.
    if (ini) {
        bool filled;
        if (m_viewer) {
            filled = WriteViewerSettings(*ini, m_document.Settings.RecentFiles, Settings().Window);
        } else {
            filled = WriteSettings(*ini, RunningSettings(m_document.Settings));
            if (!filled)
                Prompts().Information(GetMessage(5004) + CR + CR + u'"' + ini->FileName() + u'"');
        }
        // A file that could not be read is not replaced by what little is known of it; an
        // object nobody changed leaves the file as it is, byte for byte.
        if (ini->ReadFailed() || (ini->Modified() && !ini->UpdateFile()))
            Prompts().Information(WithSystemCause(GetMessage(5058) + CR + CR + ini->FileName(),
                                                  ini->ReadFailed() ? 0 : ini->WriteError()));
    }
    // After this, MainIni() and ViewerIni() return null.
    m_mainIni.reset();
    m_viewerIni.reset();
    if (Hooks.CloseLibraryPage) Hooks.CloseLibraryPage();
    m_document.DeleteAllSheets();
    m_phase = TPhase::Closed;
}

void TAppLifecycle::ApplyAutosaveSettings() {
    const TAutosaveSettings& a = Settings().Autosave;
    // An interval of zero or less falls back to the default.
    m_autosave->setInterval(a.IntervalMs > 0 ? a.IntervalMs : TAutosaveSettings::DefaultIntervalMs);
    if (a.Enabled && !m_viewer)
        m_autosave->start();
    else
        m_autosave->stop();
}

// A veto returns with the timer still running, so the next tick tries again.
void TAppLifecycle::AutosaveTick() {
    if (Hooks.AutosaveAllowed && !Hooks.AutosaveAllowed()) return;
    // No tick may come while the document is being written.
    m_autosave->stop();
    m_document.Autosave();
    // It restarts only if autosave is still enabled, so switching it off during the write takes
    // effect. The interval counts from the end of the write.
    if (Settings().Autosave.Enabled && !m_viewer) m_autosave->start();
}
