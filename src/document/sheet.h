// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elements/element.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Print settings of a sheet as the container stores them (36 bytes); the print preview owns
// their meaning.
struct TPrintLayout {
    qint32 Orientation = 0; // 0 automatic, 1 portrait, 2 landscape
    float OffsetX = 0;
    float OffsetY = 0;
    qint32 ScalePercent = 100;
    quint8 UseScale = 0; // 1: ScalePercent applies, 0: 100 percent
    quint8 Padding[3] = {0, 0, 0};
    qint32 PagesAcross = 1; // banner printing, 1 to 6
    qint32 PagesDown = 1;
    qint32 Overlap = 0;   // mm, 0 to 20
    qint32 ClipFlags = 0; // bit 0 left, 1 top, 2 right, 3 bottom
};

// The sheet's zone division used for cross references (32 bytes stored).
struct TZoneGrid {
    float Width = 2800; // world units
    float Height = 1900;
    float OffsetX = 100;
    float OffsetY = 100;
    qint32 Columns = 10; // 1 to 50
    qint32 Rows = 8;     // 1 to 50
    qint32 FirstColumn = 1;
    qint32 FirstRow = 1;

    // Zone numbers of a position (the "<COLNUM>" and "<ROWNUM>" values): floor((v - offset) /
    // zone size) + first. A grid without size or count is one zone, so nothing divides by zero;
    // std::nullopt for a position that is no number.
    std::optional<int> ColumnNumber(double x) const;
    std::optional<int> RowNumber(double y) const;
    // Letter forms ("<COLCHAR>", "<ROWCHAR>"): one more when the first number is 0; empty left
    // of or above the grid.
    QString ColumnLetters(double x) const;
    QString RowLetters(double y) const;
    // Bijective base 26 with up to three letters: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA";
    // empty below 1 and above "ZZZ" (18278).
    static QString Letters(int n);
    // Positions of the grid lines, first to last edge (world units); at most kMaxZoneLines + 1.
    std::vector<double> ColumnLines() const;
    std::vector<double> RowLines() const;
    static constexpr int kMaxZoneLines = 1000;
};

// The sheet's undo history. A sheet starts with a history that records nothing; the
// interactive sheet installs one that keeps snapshots.
class TUndoHistory {
public:
    virtual ~TUndoHistory();
    // There is a step to undo.
    virtual bool HasSteps() const { return false; }
    virtual bool CanRedo() const { return false; }
    // Discards the undo and redo steps and the pre-recorded state.
    virtual void Clear() {}
    // Takes a snapshot of the sheet before a change (the pre-recorded state when there is one).
    virtual void Record(const class TSheet& sheet) {}
    // Takes the state now, for a change whose step is recorded later.
    virtual void PreRecord(const class TSheet& sheet) {}
    // The interaction ended without a change: the pre-recorded state goes.
    virtual void ClearPreRecorded() {}
    // Rebuilds the sheet from the last undo (redo) step; false when there is none.
    virtual bool Undo(class TSheet& sheet) { return false; }
    virtual bool Redo(class TSheet& sheet) { return false; }
};

// Zoom limits of every zoom command; stored zooms are kept inside them too.
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 30.0f;

// One sheet of a document as files, placeholders and the command-line tool see it: the stored
// fields and the element list. The interactive sheet (view, input, tools, painting) builds on it
// in the editor; nothing here needs a view.
class TSheet {
public:
    TSheet();
    virtual ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    // Stored sheet fields.
    QString SheetName;
    QString SheetDescription; // multi-line, shown as the tab's hint
    bool ReserveSheet = false;
    qint32 SheetWidth = 297; // mm
    qint32 SheetHeight = 210;
    qint32 GridSize = 10;   // world units
    float Zoom = 0.2f;      // pixels per world unit
    QPoint ScrollPosition;  // pixels, remembered while the sheet is not shown
    TRPoint Origin;         // user zero point, world units
    double Scale = 1.0;     // drawing scale 1:Scale
    qint32 UnitDivisor = 1; // 1 mm, 10 cm, 1000 m, 1000000 km
    TPrintLayout PrintLayout;
    TZoneGrid ZoneGrid;
    bool ZoneGridVisible = false;
    std::vector<float> MagnetLinesH; // y positions
    std::vector<float> MagnetLinesV; // x positions
    TElementList Elements{this};     // drawing order; FormLayer elements form the form sheet

    // While set, only form-sheet elements are shown and edited.
    bool FormSheetEditing = false;
    // Set while the sheet's elements are read from a file: its lists are incomplete, so nothing
    // searches them (the refresh after reading does).
    bool Reading = false;
    // The temporary sheet of the component editor.
    bool ComponentEditorSheet = false;
    // What that sheet edits: the component (on a sheet or a library page), its grid anchor on
    // this sheet (and where it was put), the vector its drawing was moved by to come here, and
    // the label markers' records as placed: what is left untouched goes back unchanged.
    struct TComponentEditing {
        class TComponent* Component = nullptr;
        TRPoint Anchor;
        TRPoint StartAnchor;
        TRPoint Offset;
        QByteArray DesignatorMarker, ValueMarker;
    } Editing;

    // Stores a zoom as a file gives it: kept within the zoom limits, a value that is no number
    // becomes the zoom of a new sheet. No view hears of it.
    void StoreZoom(float zoom);
    // The zoom of a command; the interactive sheet resizes its view.
    virtual void SetZoom(float zoom) { StoreZoom(zoom); }

    // Brings what elements take from the sheet and from each other up to date (dimension
    // values in Scale, automatic junction dots, placeholder texts); true when anything changed.
    bool UpdateDerived();

    // Counts changes to the elements (everything that repaints them counts), so what is worked
    // out from them can tell when to work it out again.
    std::uint64_t ChangeStamp() const { return m_changeStamp; }
    void NoteChange() { ++m_changeStamp; }

    // Form-sheet layer.
    bool HasFormSheet() const;
    // Moves the form-sheet elements, in their order, into one block at the start of the list.
    void GatherFormLayer();
    virtual void SetFormSheetEditing(bool on);
    // Removes and frees the form-sheet elements.
    void DeleteFormSheetElements();

    // Undo history.
    bool HasUndoSteps() const { return m_undo->HasSteps(); }
    bool HasRedoSteps() const { return m_undo->CanRedo(); }
    void ClearUndo();
    void RecordUndo();
    void PreRecordUndo() { m_undo->PreRecord(*this); }
    void ClearPreRecordedUndo() { m_undo->ClearPreRecorded(); }
    TUndoHistory& UndoHistory() { return *m_undo; }
    void SetUndoHistory(std::unique_ptr<TUndoHistory> history);
    // The document that holds the sheet (set when it joins one; none for a sheet on its own).
    class TDocument* Document = nullptr;

protected:
    // A step was recorded, undone or redone, or the history was cleared.
    virtual void HistoryChanged() {}

private:
    std::unique_ptr<TUndoHistory> m_undo;
    std::uint64_t m_changeStamp = 0;
};
