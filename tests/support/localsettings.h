// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A set of settings structs of its own, apart from the running program's: a settings file is
// read into it and written from it without touching the globals.

#include "app/settings.h"
#include "document/document.h"
#include "elements/dimension.h"
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/junctiondot.h"
#include "elements/shape.h"
#include "elements/textsettings.h"

struct TLocal {
    TAppSettings App;
    TDocumentSettings Document;
    TRenderSettings Renderer;
    TLineStyle PolyLine, Freehand, Bezier;
    TShapeStyle Shape;
    TJunctionStyle Junction;
    TTextSettings Texts;
    TDimensionStyle Dimension;
    TSettingsTargets Targets() {
        return {App, Document, Renderer, PolyLine, Freehand, Bezier, Shape, Junction, Texts, Dimension};
    }
};
