// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The program's icon `name` (the bundled set's file name without ".svg"). For the standard
// actions the desktop theme's icon of the same freedesktop name is taken when the theme has
// it; the bundled drawing is the fallback. A name the set does not have gives a null icon.
QIcon KavroIcon(const QString& name);
// The bundled drawing alone, never the theme's.
QIcon BundledIcon(const QString& name);
// The resource path of a bundled drawing; empty when the set has no such name.
QString BundledIconPath(const QString& name);
// A bundled drawing rendered at `size` logical pixels for the device pixel ratio `dpr`.
QPixmap BundledPixmap(const QString& name, int size, qreal dpr);
