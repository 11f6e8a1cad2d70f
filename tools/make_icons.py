#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the program's line icons (24x24, one stroke width) and their resource file.

Run from the repository root after changing a drawing: python3 tools/make_icons.py
"""
import os

INK = "#2e3440"      # every outline
RED = "#c8412c"      # the point of interest: a snap target, a start point
BLUE = "#2f6db5"     # the thing acted upon: a selection, a sheet, a fill
W = 1.6              # one stroke width for the whole set

def path(d, color=INK, fill="none", width=W, dash=None):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="{d}" fill="{fill}" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')

def dot(x, y, r=1.9, color=RED):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}"/>'

def rect(x, y, w, h, color=INK, fill="none", rx=0, dash=None):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{color}" stroke-width="{W}" stroke-linejoin="round"{extra}/>')

def ellipse(cx, cy, rx, ry, color=INK, fill="none"):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{color}" '
            f'stroke-width="{W}"/>')

PAGE = "M6 3h8l4 4v14H6z M14 3v4h4"
LINES3 = "M8.5 11h7 M8.5 14h7 M8.5 17h5"
ARROW_R = "M4 12h14 M14 8l4 4-4 4"
MAGNIFIER = ellipse(10, 10, 5.5, 5.5) + path("M14 14l6 6", width=2.4)

def magnifier_with(inner):
    return MAGNIFIER + inner

ICONS = {
    # Files
    "document-new": path(PAGE) + path("M12 11v6 M9 14h6", BLUE),
    "document-open": path("M3 7V5h6l2 2h8v3") + path("M3 19l3-9h16l-3 9H3z M3 19V7"),
    "document-save": rect(4, 4, 16, 16, rx=1.5) + rect(8, 4, 8, 5) + rect(7, 13, 10, 7, BLUE),
    "document-save-as": rect(3, 4, 14, 14, rx=1.5) + rect(6.5, 4, 7, 4.5) + path("M13 21l1-3 6-6 2 2-6 6z", BLUE),
    "document-print": rect(7, 3, 10, 6) + path("M7 17H4v-8h16v8h-3") + rect(7, 14, 10, 7) + dot(17, 12, 1, BLUE),
    "document-template": path(PAGE) + rect(8.5, 10.5, 7, 7, BLUE, dash="2 1.6"),
    "picture-insert": rect(3, 5, 18, 14, rx=1) + path("M3 17l5-6 4 5 3-3 6 6", BLUE) + dot(16, 9, 1.6, BLUE),
    "application-exit": path("M14 4H5v16h9 M10 12h11 M17 8l4 4-4 4"),
    "view-fullscreen": path("M4 9V4h5 M15 4h5v5 M20 15v5h-5 M9 20H4v-5") + rect(8, 8, 8, 8, BLUE),
    "help-contents": path("M4 5c3-1.5 6-1.5 8 0v15c-2-1.5-5-1.5-8 0z M12 5c2-1.5 5-1.5 8 0v15c-3-1.5-6-1.5-8 0") + path("M6.5 9h3 M6.5 12h3 M14.5 9h3 M14.5 12h3", BLUE),
    "preferences-system": ellipse(12, 12, 3, 3, BLUE) + path("M12 2.5v3 M12 18.5v3 M2.5 12h3 M18.5 12h3 M5.3 5.3l2.1 2.1 M16.6 16.6l2.1 2.1 M5.3 18.7l2.1-2.1 M16.6 7.4l2.1-2.1") + ellipse(12, 12, 6.5, 6.5),
    "preferences-language": ellipse(12, 12, 8.5, 8.5) + ellipse(12, 12, 3.8, 8.5) + path("M3.5 12h17 M5 7.5h14 M5 16.5h14", BLUE),
    "text-constants": rect(3, 5, 18, 14, rx=1) + path("M7 10h10 M7 14h6", BLUE) + path("M16 12.5v3", RED),
    "user-variables": path("M8 5c-2 0-2 1-2 3s-2 4-2 4 2 2 2 4 0 3 2 3 M16 5c2 0 2 1 2 3s2 4 2 4-2 2-2 4 0 3-2 3") + path("M10 9l4 6 M14 9l-4 6", BLUE),
    # Edit
    "edit-undo": path("M9 14L4 9l5-5 M4 9h10a6 6 0 0 1 0 12h-4"),
    "edit-redo": path("M15 14l5-5-5-5 M20 9H10a6 6 0 0 0 0 12h4"),
    "edit-cut": ellipse(7, 17, 3, 3) + ellipse(17, 17, 3, 3) + path("M9 15L18 3 M15 15L6 3") + dot(12, 11.2, 1.1, BLUE),
    "edit-copy": rect(8, 8, 12, 13, rx=1.5, color=BLUE) + path("M15 5V4a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v12a1 1 0 0 0 1 1h1"),
    "edit-paste": rect(4, 4, 13, 17, rx=1.5) + rect(7.5, 2.5, 6, 3.5, rx=1) + rect(11, 10, 10, 11, BLUE, fill="#ffffff", rx=1),
    "edit-duplicate": rect(4, 4, 11, 11, rx=1) + rect(9, 9, 11, 11, BLUE, fill="#ffffff", rx=1) + path("M14.5 12v5 M12 14.5h5", BLUE),
    "edit-delete": path("M4 6h16 M9 6V3.5h6V6 M6 6l1 15h10l1-15") + path("M10 10v7 M14 10v7", RED),
    "edit-select-all": rect(3, 3, 18, 18, BLUE, dash="3 2") + rect(7, 7, 5, 5) + ellipse(15, 15, 2.5, 2.5),
    "edit-find": MAGNIFIER + path("M7.5 8.5h5 M7.5 11h4", BLUE),
    "edit-find-replace": ellipse(8, 8, 4.5, 4.5) + path("M11.3 11.3l3 3", width=2.2) + path("M13 20h7 M17 17l3 3-3 3", BLUE),
    "document-properties": rect(4, 3, 16, 18, rx=1.5) + path("M7.5 8h4 M7.5 12h4 M7.5 16h4") + path("M14 8h2.5 M14 12h2.5 M14 16h2.5", BLUE),
    "library": rect(3, 4, 4, 16) + rect(8, 4, 4, 16) + path("M13.5 5.5l3.8-1.2 4.3 14.6-3.8 1.2z", BLUE) + path("M3 8h4 M8 8h4 M3 16h4 M8 16h4"),
    "page-list": rect(3, 3, 18, 18, rx=1.5) + path("M8 3v18") + path("M11 7.5h7 M11 12h7 M11 16.5h7", BLUE),
    "panel-float": rect(3, 8, 13, 13, rx=1) + path("M11 3h10v10 M21 3l-9 9", BLUE),
    "panel-close": path("M6 6l12 12 M18 6L6 18"),
    # Arrange
    "arrange-front": rect(3, 3, 11, 11, dash="2.5 1.8") + rect(9, 9, 12, 12, BLUE, fill="#dbe7f5"),
    "arrange-back": rect(9, 9, 12, 12, BLUE, fill="#dbe7f5") + rect(3, 3, 11, 11, fill="#ffffff"),
    "object-rotate": path("M5 12a7 7 0 1 0 2.3-5.2 M7 2.5v4.5h4.5") + rect(10, 10, 4, 4, BLUE),
    "object-flip-horizontal": path("M12 3v18", RED, dash="2 2") + path("M9 6v12L3 18z") + path("M15 6v12l6 0z", BLUE),
    "object-flip-vertical": path("M3 12h18", RED, dash="2 2") + path("M6 9h12L18 3z") + path("M6 15h12l0 6z", BLUE),
    "object-align": path("M4 3v18", RED) + rect(4, 5, 12, 5, BLUE) + rect(4, 14, 16, 5, BLUE),
    "object-group": rect(3, 3, 18, 18, dash="3 2") + rect(6, 6, 6, 6, BLUE) + ellipse(15, 15, 3, 3, BLUE),
    "object-ungroup": rect(3, 3, 10, 10, dash="3 2") + rect(11, 11, 10, 10, dash="3 2") + rect(5.5, 5.5, 5, 5, BLUE) + ellipse(16, 16, 2.5, 2.5, BLUE),
    "colorize": path("M5 19l9-9 3 3-9 9H5z M14 10l2.5-2.5a2 2 0 0 1 3 3L17 13") + path("M3 21h18", RED, width=2.4),
    "pen-width": path("M4 6h16", width=0.8) + path("M4 11h16", width=1.8) + path("M4 17h16", BLUE, width=3.4),
    "component-create": rect(6, 6, 12, 12, BLUE) + path("M2 9h4 M2 15h4 M18 9h4 M18 15h4") + path("M9 12h6 M12 9v6"),
    "component-split": rect(6, 6, 12, 12, BLUE, dash="3 2") + path("M2 9h4 M2 15h4 M18 9h4 M18 15h4") + path("M9 9l6 6 M15 9l-6 6"),
    "renumber": rect(3, 5, 8, 6) + rect(13, 13, 8, 6) + path("M5.5 8h3 M15.5 16h3", BLUE) + path("M11 8h3a3 3 0 0 1 3 3v2 M15 11l2 2 2-2", RED),
    "parts-list": rect(4, 3, 16, 18, rx=1.5) + path("M8 8h1 M8 12h1 M8 16h1", RED, width=2.2) + path("M11.5 8h5 M11.5 12h5 M11.5 16h5", BLUE),
    "document-export": path(PAGE) + path("M9 14h9 M15 11l3 3-3 3", BLUE),
    "object-scale": rect(3, 11, 10, 10) + rect(3, 3, 18, 18, BLUE, dash="2 2") + path("M10 14l9-9 M14 5h5v5", RED),
    "table-of-contents": rect(4, 3, 16, 18, rx=1.5) + path("M7 7.5h6 M7 11.5h6 M7 15.5h6") + path("M16 7.5h1 M16 11.5h1 M16 15.5h1", BLUE, width=2.2),
    "bitmap-explorer": rect(3, 4, 14, 11, rx=1) + path("M3 13l4-4 3 3 2-2 5 5", BLUE) + ellipse(16, 16, 3.5, 3.5, RED) + path("M18.5 18.5l3 3", RED, width=2),
    # Cross references: a list sheet with the sign of what it lists
    "list-parent-child": rect(4, 3, 16, 18, rx=1.5) + rect(7, 6.5, 4, 3.5, RED) + path("M9 10v6.5h3 M9 13.5h3", INK) + path("M13.5 13.5h4 M13.5 16.5h4", BLUE),
    "list-contacts": rect(4, 3, 16, 18, rx=1.5) + path("M7 8h2.5l3-2 M12.5 8H17", RED) + path("M7 12.5h10 M7 16.5h10", BLUE),
    "list-links": rect(4, 3, 16, 18, rx=1.5) + path("M9.5 9.5l3-3 M8.8 7.7l-1 1a1.6 1.6 0 0 0 2.3 2.3l1-1 M13.2 8.3l1-1a1.6 1.6 0 0 0-2.3-2.3l-1 1", RED, width=1.3) + path("M7 13.5h10 M7 17h10", BLUE),
    "contact-mirror": rect(2.5, 8, 6.5, 8) + path("M2.5 16l6.5-8", INK, width=1.2) + path("M12 3v18", RED, dash="2 2") + rect(14, 5, 7, 14, BLUE) + path("M15.5 9h4 M15.5 12h4 M15.5 15h4"),
    "grid": path("M3 3h18v18H3z M9 3v18 M15 3v18 M3 9h18 M3 15h18", width=1.2) + dot(15, 9, 2),
    "zoom": magnifier_with(path("M10 7.5v5 M7.5 10h5", BLUE)),
    "zoom-in": magnifier_with(path("M10 7.5v5 M7.5 10h5", BLUE)),
    "zoom-out": magnifier_with(path("M7.5 10h5", BLUE)),
    "zoom-fit-sheet": path("M3 8V3h5 M16 3h5v5 M21 16v5h-5 M8 21H3v-5") + rect(7, 7, 10, 10, BLUE),
    "zoom-fit-elements": path("M3 8V3h5 M16 3h5v5 M21 16v5h-5 M8 21H3v-5") + ellipse(10, 10, 2.8, 2.8, BLUE) + rect(12, 12, 5, 5, BLUE),
    "zoom-fit-selection": path("M3 8V3h5 M16 3h5v5 M21 16v5h-5 M8 21H3v-5") + rect(7, 7, 10, 10, BLUE, dash="2.5 1.8") + dot(12, 12, 2),
    "parent-child": rect(3, 3, 8, 6) + rect(13, 15, 8, 6, RED) + path("M7 9v9h6", RED),
    "form-layer": rect(3, 3, 18, 18, rx=1) + path("M3 16h18 M12 16v5 M16 16v5", BLUE),
    "internet-update": ellipse(12, 12, 8.5, 8.5) + path("M12 6.5v9 M8.5 12l3.5 3.5 3.5-3.5", BLUE),
    "elements-outside": rect(3, 3, 12, 12, rx=1) + path("M15 10l6 11H9z M15 14v3", RED) + dot(15, 19.2, 0.9),
    "sheet-new": path(PAGE) + path("M12 11v6 M9 14h6", BLUE),
    "sheet-copy": rect(8, 7, 12, 14, BLUE, rx=1) + path("M5 17V4a1 1 0 0 1 1-1h9"),
    "sheet-delete": path(PAGE) + path("M9.5 11.5l5 5 M14.5 11.5l-5 5", RED),
    "sheet-goto": path(PAGE) + path("M8.5 14h6 M12 11l3 3-3 3", BLUE),
    "origin": path("M4 20h16 M4 20V4", INK) + dot(4, 20, 2.2) + path("M4 20l6-6", BLUE),
    "magnet-line": path("M12 3v18", BLUE, dash="3 2") + path("M5 8v4a3 3 0 0 0 6 0V8 M5 8h2 M9 8h2"),
    # Tool palette
    "tool-select": path("M6 3v15l4-4 3 6 2.2-1-3-6h5.5z", fill="#ffffff"),
    "tool-line": path("M4 19L20 5") + dot(4, 19) + dot(20, 5, color=INK),
    "tool-junction": path("M2 12h20 M12 12v9") + dot(12, 12, 3.2, INK),
    "tool-rect-corner": rect(4, 6, 16, 12) + dot(4, 6),
    "tool-rect-centre": rect(4, 6, 16, 12) + dot(12, 12),
    "tool-ellipse-corner": ellipse(12, 12, 8, 6) + rect(4, 6, 16, 12, BLUE, dash="1.5 2") + dot(4, 6),
    "tool-ellipse-centre": ellipse(12, 12, 8, 6) + dot(12, 12),
    "tool-polygon": path("M4 18L8 5l12 4-4 10z") + dot(4, 18),
    "tool-bezier": path("M4 19C6 5 16 20 20 5") + path("M4 19L8 9 M20 5l-3 10", BLUE, width=1, dash="1.5 1.5") + dot(4, 19) + dot(20, 5, color=INK),
    "tool-freehand": path("M3 14c2-6 4 5 7-1s4-6 6 0 3 3 5-2"),
    "tool-special": path("M12 3l2.6 5.6 6.1.7-4.5 4.2 1.2 6L12 16.6 6.6 19.5l1.2-6-4.5-4.2 6.1-.7z"),
    "tool-dimension": path("M4 5v14 M20 5v14 M4 12h16 M4 12l3-2.2 M4 12l3 2.2 M20 12l-3-2.2 M20 12l-3 2.2") + path("M9 8.5h6", BLUE),
    "tool-text": path("M5 6V4h14v2 M12 4v16 M9 20h6") + path("M17 14v7 M15.5 14h3 M15.5 21h3", BLUE, width=1.2),
    "tool-textbox": rect(3, 4, 18, 16, rx=1) + path("M6.5 8.5h11 M6.5 12h11 M6.5 15.5h7", BLUE),
    "tool-bitmap": rect(3, 5, 18, 14, rx=1) + path("M3 17l5-6 4 5 3-3 6 6", BLUE) + dot(16, 9, 1.6, BLUE),
    "tool-zoom": MAGNIFIER,
    "tool-measure": path("M2.5 15.5L15.5 2.5l6 6-13 13z M6 12l2 2 M9 9l2.5 2.5 M12 6l2 2"),
    "tool-contact": path("M3 15h6 M15 15h6 M9 15l6-5") + dot(9, 15, 1.8, INK) + dot(15, 15, 1.8, INK),
    # Snap and text switches
    "snap-grid": dot(6, 6, 1.3, INK) + dot(12, 6, 1.3, INK) + dot(18, 6, 1.3, INK) + dot(6, 12, 1.3, INK) + dot(18, 12, 1.3, INK) + dot(6, 18, 1.3, INK) + dot(12, 18, 1.3, INK) + dot(18, 18, 1.3, INK) + path("M12 12m-3.5 0a3.5 3.5 0 1 0 7 0a3.5 3.5 0 1 0-7 0", RED) + dot(12, 12, 1.3),
    "snap-rubberband": path("M3 18L9 7l6 11 6-11") + dot(3, 18) + path("M9 7l6 11", BLUE, dash="2 2"),
    "snap-connection": path("M2 12h8") + ellipse(15, 12, 5, 5) + dot(10, 12, 2.3),
    "snap-angle": path("M3 20h18 M3 20L17 6") + path("M10 20a7 7 0 0 0-2-5", RED),
    "text-rotate": path("M7 16l6-10 M10 11l6 4", BLUE) + path("M4 9a9 9 0 0 1 14-4 M18 2v3.5h-3.5"),
    # Library panel
    "page-previous": path("M6 15l6-6 6 6"),
    "page-next": path("M6 9l6 6 6-6"),
    "tile-names": rect(3, 4, 8, 8, BLUE) + rect(13, 4, 8, 8, BLUE) + path("M3 17h8 M13 17h8 M3 20h5 M13 20h6"),
    "columns-fewer": rect(3, 5, 7, 14) + rect(14, 5, 7, 14, dash="2 2") + path("M15 12h5", RED),
    "columns-more": rect(3, 5, 7, 14) + rect(14, 5, 7, 14, BLUE) + path("M17.5 9.5v5 M15 12h5", RED),
    "text-mirror": path("M12 3v18", RED, dash="2 2") + path("M9.5 6H5v12 M5 12h3.5") + path("M14.5 6H19v12 M19 12h-3.5", BLUE),
}

# Pointers: black with a white rim, hot spot given to the cursor code.
def cursor(d, fill="none"):
    return (path(d, "#ffffff", fill, 3.6) + path(d, "#000000", fill, 1.5))

CURSORS = {
    "cursor-zoom": cursor("M10 10m-6 0a6 6 0 1 0 12 0a6 6 0 1 0-12 0 M14.5 14.5L21 21"),
    "cursor-changer": cursor("M12 3v18 M3 12h18 M9.5 5.5L12 3l2.5 2.5 M9.5 18.5L12 21l2.5-2.5 M5.5 9.5L3 12l2.5 2.5 M18.5 9.5L21 12l-2.5 2.5"),
    "cursor-rotate": cursor("M5 12a7 7 0 1 0 2.3-5.2 M7 2.5v4.5h4.5"),
    "cursor-shear-h": cursor("M3 8h15 M15 5l3 3-3 3 M21 16H6 M9 13l-3 3 3 3"),
    "cursor-shear-v": cursor("M8 21V6 M5 9l3-3 3 3 M16 3v15 M13 15l3 3 3-3"),
    "cursor-link": cursor("M10 14l4-4 M8.5 11.5L6 14a3 3 0 0 0 4 4l2.5-2.5 M15.5 12.5L18 10a3 3 0 0 0-4-4l-2.5 2.5"),
}

def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "platform", "gui")
    folder = os.path.join(here, "icons")
    os.makedirs(folder, exist_ok=True)
    names = []
    for name, body in list(ICONS.items()) + list(CURSORS.items()):
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" '
                    f'viewBox="0 0 24 24">{body}</svg>\n')
        names.append(name)
    with open(os.path.join(here, "icons.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/kavro/icons">\n')
        for name in sorted(names):
            f.write(f'    <file alias="{name}.svg">icons/{name}.svg</file>\n')
        f.write('</qresource>\n</RCC>\n')

if __name__ == "__main__":
    main()
