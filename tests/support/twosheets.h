// SPDX-License-Identifier: GPL-3.0-or-later
// A document of two interactive sheets, and components with designators and contacts to put on
// them: what the tests of parent links and of document-wide lookups start from.
#pragma once

#include "document/document.h"

#include <QString>
#include <QStringList>
#include <memory>

class TComponent;
class TEditor;

// Every sheet of the document is an interactive one.
class TEditorSheets : public TDocumentHost {
public:
    std::unique_ptr<TSheet> MakeSheet() override;
};

// Sheets "Steuerung" and "Antrieb", the first shown. A fixture derives from it and calls
// OpenTwoSheets once the interface language is set.
class TTwoSheetDocument {
protected:
    TEditorSheets host;
    TDocument doc;
    TEditor* first = nullptr;
    TEditor* second = nullptr;

    // Whatever a test did, every element ends where its owner says.
    ~TTwoSheetDocument();
    void OpenTwoSheets();
};

// A component whose body is a line from (x, 100) 50 units long, showing the designator and the
// value, with contacts named as given.
std::unique_ptr<TComponent> BuildComponent(float x, const QString& designator,
                                         const QString& value = {},
                                         const QStringList& contacts = {});
// A component whose body is a line 80 units long centred on (x, y), with contacts of the given
// texts placed on that centre (so they do not move it), each named "n" and its text.
std::unique_ptr<TComponent> BuildCentredComponent(const QString& designator, const QString& value,
                                                float x, float y,
                                                const QStringList& contacts = {});
// The same as BuildComponent without value, put at the end of the sheet's list.
TComponent& PlaceComponent(TEditor& sheet, float x, const QString& designator, bool parent = false,
                         const QStringList& contacts = {});
