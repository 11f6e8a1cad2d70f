// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include "platform/messages.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace {

// Text is indexed by the interface language number used in SystemErrorText.
struct TReason {
    int Error;
    const char* Text[3]; // German, English, French
};

// The English texts are the system's own, so both ways of reporting read alike.
const TReason kReasons[] = {
    {EACCES, {"Zugriff verweigert", "Permission denied", "Permission non accord\u00E9e"}},
    {EPERM, {"Vorgang nicht zul\u00E4ssig", "Operation not permitted", "Op\u00E9ration non permise"}},
    {ENOSPC,
     {"Auf dem Ger\u00E4t ist kein Speicherplatz mehr verf\u00FCgbar", "No space left on device",
      "Aucun espace disponible sur le p\u00E9riph\u00E9rique"}},
    {EDQUOT,
     {"Der zugewiesene Plattenplatz ist \u00FCberschritten", "Disk quota exceeded",
      "Quota de disque d\u00E9pass\u00E9"}},
    {EISDIR, {"Ist ein Verzeichnis", "Is a directory", "Est un dossier"}},
    {EROFS,
     {"Dateisystem ist nur lesbar", "Read-only file system",
      "Syst\u00E8me de fichiers accessible en lecture seulement"}},
    {EFBIG, {"Datei zu gro\u00DF", "File too large", "Fichier trop volumineux"}},
    {ENOENT,
     {"Datei oder Verzeichnis nicht gefunden", "No such file or directory",
      "Aucun fichier ou dossier de ce type"}},
    {ENOTDIR, {"Ist kein Verzeichnis", "Not a directory", "N\u2019est pas un dossier"}},
    {EPIPE, {"Daten\u00FCbergabe unterbrochen (broken pipe)", "Broken pipe", "Relais bris\u00E9 (pipe)"}},
    {ENXIO,
     {"Kein solches Ger\u00E4t oder keine solche Adresse", "No such device or address",
      "Aucun p\u00E9riph\u00E9rique ou adresse"}},
    {EIO, {"Eingabe-/Ausgabefehler", "Input/output error", "Erreur d\u2019entr\u00E9e/sortie"}},
};

// strerror follows the process's locale, which the toolkit sets from the environment.
QString englishSystemText(int error) {
    // The C locale is created once, on the first call, and kept for the program's life.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const char* text = c ? strerror_l(error, c) : nullptr;
    // If the locale or the text could not be had, the number alone is shown.
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("error %1").arg(error);
}

} // namespace

QString SystemErrorText(int error, int language) {
    // A language outside 0 to 2 falls back to English (1).
    const int l = language >= 0 && language <= 2 ? language : 1;
    for (const TReason& r : kReasons)
        if (r.Error == error) return QString::fromUtf8(r.Text[l]);
    // Numbers absent from the table get the system's English text whatever the interface language.
    return englishSystemText(error);
}

QString WithSystemCause(const QString& message, int error) {
    // Error 0 means the cause is unknown, so the message is returned as it is.
    if (error == 0) return message;
    // The two carriage returns put the cause on a paragraph of its own, in the language from
    // InterfaceLanguage.
    return message + QStringLiteral("\r\r") + SystemErrorText(error, InterfaceLanguage());
}
