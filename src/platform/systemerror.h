// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The system's reason for a failed file operation, from its error number (errno).

// In a language of the interface (0 German, 1 English, 2 French): the common reasons of a failed
// write are translated; any other number gets the system's English text.
QString SystemErrorText(int error, int language);
// In English, as the command-line tool reports it.
inline QString SystemErrorText(int error) { return SystemErrorText(error, 1); }

// A message shown for a failed write followed by its cause in the interface language, on a
// paragraph of its own; the message alone when the cause is not known (error 0).
QString WithSystemCause(const QString& message, int error);
