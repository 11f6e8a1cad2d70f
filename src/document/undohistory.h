// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/sheet.h"

#include <QByteArray>
#include <QImage>
#include <map>
#include <vector>

// One undo state: the picture ids it refers to and the serialised sheet (the option byte
// "ComponentPageNumbers", the element list in history mode, the horizontal and the vertical
// magnet lines).
struct TUndoSnapshot {
    std::vector<qint32> ImageIds;
    QByteArray Data;
};

// The history of an interactive sheet: whole snapshots of its elements and magnet lines. The
// pixels of pictures stay out of the snapshots; each image is kept once, by its ImageId, in a
// cache shared by all of them.
class TSheetHistory : public TUndoHistory {
public:
    static constexpr int kMaxSteps = 31;

    bool HasSteps() const override { return !m_undo.empty(); }
    bool CanRedo() const override { return !m_redo.empty(); }
    // ClearHistory: both stacks, the pre-recorded state and the image cache.
    void Clear() override;
    void Record(const TSheet& sheet) override;
    void PreRecord(const TSheet& sheet) override;
    void ClearPreRecorded() override;
    // Rebuild the sheet from a step; the components of the sheet's document are linked again.
    // The selection is not touched: the caller empties it first.
    bool Undo(TSheet& sheet) override;
    bool Redo(TSheet& sheet) override;

    const std::vector<TUndoSnapshot>& UndoStack() const { return m_undo; }
    const std::vector<TUndoSnapshot>& RedoStack() const { return m_redo; }
    const std::map<qint32, QImage>& ImageCache() const { return m_images; }
    bool HasPreRecorded() const { return !m_pre.Data.isEmpty(); }

    // The element list in history mode and the magnet lines of a sheet (a snapshot without its
    // option byte).
    static QByteArray WriteState(const TSheet& sheet);
    // The other way round; false (and the sheet unchanged) when the bytes cannot be read.
    static bool ReadState(TSheet& sheet, const QByteArray& state, qint64 offset = 0);

private:
    TUndoSnapshot Snapshot(const TSheet& sheet, const QByteArray* state);
    void AddImages(const TSheet& sheet, std::vector<qint32>& ids);
    bool Restore(TSheet& sheet, std::vector<TUndoSnapshot>& from, std::vector<TUndoSnapshot>& to);
    void Prune();

    std::vector<TUndoSnapshot> m_undo; // oldest first
    std::vector<TUndoSnapshot> m_redo;
    std::map<qint32, QImage> m_images;
    // PreRecorded: the state and the pictures it refers to.
    TUndoSnapshot m_pre;
    std::map<qint32, QImage> m_preImages;
    qsizetype m_sizeHint = 0; // bytes of the last snapshot, with room to grow
};
