// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/icons.h"

#include "platform/folders.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cmath>

// Resources of a static library must be registered by hand, outside any namespace.
static void InitIconResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace {

// Bundled drawings that stand for a standard action under another freedesktop name.
QString ThemeName(const QString& name) {
    if (name == QLatin1String("zoom-fit-sheet")) return QStringLiteral("zoom-fit-best");
    return name;
}

// Freedesktop names of the standard actions: the desktop's look wins for these.
bool IsStandardAction(const QString& name) {
    static const char* const names[] = {
        "document-new",  "document-open", "document-save",      "document-save-as",
        "document-print", "edit-undo",    "edit-redo",          "edit-cut",
        "edit-copy",     "edit-paste",    "edit-delete",        "edit-select-all",
        "edit-find",     "zoom-in",       "zoom-out",           "help-contents",
        "application-exit", "view-fullscreen", "document-properties", "preferences-system",
        "zoom-fit-best",
    };
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

} // namespace

QString BundledIconPath(const QString& name) {
    InitIconResources();
    if (name.isEmpty() || name.contains(u'/')) return {};
    // The installed icon set wins, so a theme can be changed without a rebuild.
    const QString shipped = SharedFile(QStringLiteral("icons/") + name + QStringLiteral(".svg"));
    if (!shipped.isEmpty()) return shipped;
    const QString path = QStringLiteral(":/kavro/icons/") + name + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

QIcon BundledIcon(const QString& name) {
    const QString path = BundledIconPath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QIcon KavroIcon(const QString& name) {
    const QIcon bundled = BundledIcon(name);
    const QString theme = ThemeName(name);
    if (bundled.isNull() || !IsStandardAction(theme)) return bundled;
    return QIcon::fromTheme(theme, bundled);
}

QPixmap BundledPixmap(const QString& name, int size, qreal dpr) {
    if (dpr <= 0) dpr = 1;
    const int px = int(std::ceil(size * dpr));
    QPixmap pm(px, px);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(BundledIconPath(name));
    if (!svg.isValid()) return QPixmap();
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, size, size));
    return pm;
}
