// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/dimension.h"
#include "elements/bezier.h"
#include "elements/group.h"
#include "elements/contacttext.h"
#include "elements/ellipse.h"
#include "elements/pixelbitmap.h"
#include "elements/polyline.h"
#include "elements/rectangle.h"
#include "elements/component.h"
#include "elements/textrect.h"
#include "elements/factory_hook.h"
#include "elements/junctiondot.h"
#include "elements/polygon.h"

namespace {
// A single hook shared by the whole process; with none installed, only the built-in switch creates
// elements.
TElementFactoryHook g_hook = nullptr;
}

TElementFactoryHook SetElementFactoryHook(TElementFactoryHook hook) {
    // Returning the previous hook lets TScopedElementFactoryHook restore it, so nested scopes
    // unwind in order.
    TElementFactoryHook previous = g_hook;
    g_hook = hook;
    return previous;
}

// Every element type that exists is created here from its stored code.
TElementPtr ElementFactory(quint8 code) {
    // Bit 7 of the code is masked off before any lookup. Example: 128 + etEllipse still creates a
    // TEllipse. A hook returning null falls through to the built-in types.
    if (g_hook)
        if (TElementPtr e = g_hook(code & 127)) return e;
    switch (code & 127) {
    case etLine:
        return std::make_unique<TLine>();
    case etEllipse:
        return std::make_unique<TEllipse>();
    case etRectangle:
        return std::make_unique<TRectangle>();
    case etText:
        return std::make_unique<TText>();
    case etPolyLine:
        return std::make_unique<TPolyLine>();
    case etPolygon:
        return std::make_unique<TPolygon>();
    case etGroup:
        return std::make_unique<TGroup>();
    case etComponent:
        return std::make_unique<TComponent>();
    case etJunctionDot:
        return std::make_unique<TJunctionDot>();
    case etPixelBitmap:
        return std::make_unique<TPixelBitmap>();
    case etTextRect:
        return std::make_unique<TTextRect>();
    case etContactText:
        return std::make_unique<TContactText>();
    case etBezier:
        return std::make_unique<TBezier>();
    case etDimension:
        return std::make_unique<TDimension>();
    default:
        // An unknown code yields null. The list reader reports such a code as a LoadError.
        return nullptr;
    }
}

TElementPtr ElementFactoryForReading(quint8 code, const TStreamReader& s) {
    // Older records leave fields to the preset (and texts before identities keep a drawn one).
    const quint8 type = code & 127;
    // When a hook is installed or the file is older than the current version, the ordinary
    // constructors run, so their preset values fill fields the record lacks.
    if (g_hook || VersionOf(s) < kCurrentFileVersion) return ElementFactory(code);
    if (type == etText) return std::make_unique<TText>(TForReading{});
    if (type == etComponent) return std::make_unique<TComponent>(TForReading{});
    return ElementFactory(code);
}

const char* ElementClassName(quint8 code) {
    // The fixed names are given per masked code; an unknown code gets an empty string.
    switch (code & 127) {
    case etLine: return "TLinie";
    case etEllipse: return "TKreis";
    case etRectangle: return "TRechteck";
    case etText: return "TText";
    case etPolyLine: return "TPolyLine";
    case etPolygon: return "TPolygon";
    case etGroup: return "TGruppe";
    case etComponent: return "TBauteil";
    case etJunctionDot: return "TLoetpunkt";
    case etPixelBitmap: return "TPixelBitmap";
    case etTextRect: return "TTextRect";
    case etContactText: return "TKontakt";
    case etBezier: return "TBezier";
    case etDimension: return "TBemassung";
    default: return "";
    }
}
