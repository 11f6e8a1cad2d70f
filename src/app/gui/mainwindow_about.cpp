// SPDX-License-Identifier: GPL-3.0-or-later
// "Info...": the program's name and version.
#include "app/gui/mainwindow.h"
#include "platform/config.h"
#include "platform/messages.h"
#include "platform/prompt.h"

void TMainWindow::ShowAbout() {
    TPromptRequest r;
    r.Caption = QStringLiteral("Kavro");
    r.Icon = TPromptIcon::Information;
    // The text is the name, message 7790, message 7791 with the version after a space, then
    // message 7792; one carriage return follows the name and two separate the later parts.
    r.Text = QStringLiteral("Kavro\r") + GetMessage(7790) + QStringLiteral("\r\r") + GetMessage(7791) +
             u' ' + QLatin1String(KavroVersion()) + QStringLiteral("\r\r") + GetMessage(7792);
    Prompts().Show(r);
}
