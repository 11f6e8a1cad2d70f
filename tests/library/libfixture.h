// SPDX-License-Identifier: GPL-3.0-or-later
// Small library pages built in code for the library tests.
#pragma once

#include "document/documentfile.h"
#include "document/sheet.h"
#include "elements/group.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/text.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

// A component with a box body at (x, y) .. (x + w, y + h) and the designator prefix.
inline std::unique_ptr<TComponent> MakeComponent(const QString& prefix, float x = 0, float y = 0,
                                               float w = 40, float h = 60, bool autoNum = true) {
    auto c = std::make_unique<TComponent>();
    c->Body->Add(std::make_unique<TRectangle>(TRRect{x, y, x + w, y + h}));
    c->Designator = prefix;
    c->AutoNum = autoNum;
    c->LibraryCaption = prefix;
    if (!autoNum) c->DesignatorLabel->SetSourceText(prefix);
    c->SetDesignatorNumber(0);
    return c;
}

inline TComponent& AddComponent(TSheet& sheet, std::unique_ptr<TComponent> c) {
    TComponent& ref = *c;
    sheet.Elements.push_back(std::move(c));
    return ref;
}

// A page file named `name` with `count` components.
inline QString WritePage(const QString& path, const QString& name, int count = 1) {
    TSheet page;
    page.SheetName = name;
    for (int i = 0; i < count; ++i)
        AddComponent(page, MakeComponent(QStringLiteral("R"), 100 * i));
    QDir().mkpath(QFileInfo(path).path());
    SaveLibraryPageFile(page, path);
    return path;
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
