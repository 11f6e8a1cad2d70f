// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TDocument;

// A mixed document of 50 000 elements on ten A3 sheets, as a plant's schematics are: per sheet
// 2 500 elements of dense line work, 1 000 long polylines, 1 000 free texts (every tenth showing
// the page number) and 500 relay-like components with two contacts and labels, every fourth a
// parent whose three children show its designator through "<PARENT_ID>". The same document every
// time.
void MakeMixedDocument(TDocument& doc);
