// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/undohistory.h"

#include "document/document.h"
#include "document/fileformat.h"
#include "elements/pixelbitmap.h"
#include "elements/elementlist.h"
#include "elements/registers.h"
#include "platform/stream.h"

#include <algorithm>

namespace {
// The pictures of a list, also inside groups and component bodies.
template <typename F> void forEachPicture(const TElementList& list, F&& f) {
    // Keeps an interactive sheet's undo and redo history as whole serialised snapshots, with
    // picture pixels stored apart. A snapshot is one option byte followed by WriteState's bytes.
    // Images go into m_images by ImageId and are pruned once no snapshot on either stack lists the
    // id. PreRecord can capture the state before an edit; Record then pushes that state instead of
    // the current one, and clears redo. Undo and Redo share Restore: it snapshots the sheet onto
    // the opposite stack, reads the top step back, restores images and relinks components.
    ForEachElementDeep({const_cast<TElementList*>(&list)}, [&](TElement* e) {
        if (e->TypeCode == etPixelBitmap)
            if (auto* picture = dynamic_cast<TPixelBitmap*>(e)) f(*picture);
    });
}

// Items 2 to 4 of a snapshot, appended.
void appendState(const TSheet& sheet, QByteArray& into) {
    TStreamWriter s(&into);
    // Pixels are left out; Restore puts them back from the image cache.
    s.WithoutPixels = true;
    WriteElementList(s, sheet.Elements);
    WriteMagnetLineList(s, sheet.MagnetLinesH);
    WriteMagnetLineList(s, sheet.MagnetLinesV);
}

void linkComponents(TSheet& sheet) {
    // With a document, all its element lists are relinked, not only this sheet's.
    if (sheet.Document)
        RelinkComponents(sheet.Document->ElementLists(), false);
    else
        RelinkComponents({&sheet.Elements}, false);
}
} // namespace

QByteArray TSheetHistory::WriteState(const TSheet& sheet) {
    QByteArray bytes;
    appendState(sheet, bytes);
    return bytes;
}

bool TSheetHistory::ReadState(TSheet& sheet, const QByteArray& state, qint64 offset) {
    TElementList elements;
    std::vector<float> linesH, linesV;
    // Cleared before reading and again on a failed read, so entries from a partial read do not
    // stay.
    ComponentRegister().clear();
    try {
        TStreamReader s(state);
        s.WithoutPixels = true;
        // Restore passes 1 to skip the option byte.
        s.Seek(offset);
        // The loader's list rules apply: legacy lines converted, degenerate shapes dropped.
        ReadElementList(s, elements);
        ReadMagnetLineList(s, linesH);
        ReadMagnetLineList(s, linesV);
    } catch (const LoadError&) {
        ComponentRegister().clear();
        return false;
    }
    // The sheet is replaced only after all three items were read, so a failed read leaves it as it
    // was.
    sheet.Elements = std::move(elements);
    sheet.MagnetLinesH = std::move(linesH);
    sheet.MagnetLinesV = std::move(linesV);
    return true;
}

void TSheetHistory::AddImages(const TSheet& sheet, std::vector<qint32>& ids) {
    forEachPicture(sheet.Elements, [&](const TPixelBitmap& picture) {
        // Two pictures sharing an ImageId are listed once.
        if (std::find(ids.begin(), ids.end(), picture.ImageId) == ids.end())
            ids.push_back(picture.ImageId);
        // The first image of an id stays: pixel commands draw a new id.
        m_images.try_emplace(picture.ImageId, picture.Image());
    });
}

TUndoSnapshot TSheetHistory::Snapshot(const TSheet& sheet, const QByteArray* state) {
    TUndoSnapshot snap;
    // The option byte is 1 when the document has ComponentPageNumbers set, and 0 for a sheet
    // without a document.
    const bool option = sheet.Document && sheet.Document->ComponentPageNumbers;
    // Sheets change little from step to step: the last size spares the buffer its regrowths.
    snap.Data.reserve(1 + (state ? state->size() : m_sizeHint));
    snap.Data.append(char(option ? 1 : 0));
    if (state)
        snap.Data.append(*state);
    else
        appendState(sheet, snap.Data);
    // A sixteenth is added: 1600 bytes give a hint of 1700.
    m_sizeHint = snap.Data.size() + snap.Data.size() / 16;
    AddImages(sheet, snap.ImageIds);
    return snap;
}

void TSheetHistory::Record(const TSheet& sheet) {
    // At 31 steps the oldest one is dropped before the push, so the stack never holds more than
    // 31.
    if (m_undo.size() >= size_t(kMaxSteps)) {
        m_undo.erase(m_undo.begin());
        // The dropped step can no longer make the document count as changed.
        if (sheet.Document) sheet.Document->Modified = true;
    }
    // A pre-recorded state shorter than three bytes counts as none, and the current sheet is
    // recorded instead.
    if (m_pre.Data.size() >= 3) {
        TUndoSnapshot snap = Snapshot(sheet, &m_pre.Data);
        // The snapshot lists both the ids of the current sheet (from AddImages) and those captured
        // before the edit.
        for (qint32 id : m_pre.ImageIds)
            if (std::find(snap.ImageIds.begin(), snap.ImageIds.end(), id) == snap.ImageIds.end())
                snap.ImageIds.push_back(id);
        // merge moves only images whose ids are not cached yet; the rest are discarded by
        // ClearPreRecorded.
        m_images.merge(m_preImages);
        m_undo.push_back(std::move(snap));
    } else {
        m_undo.push_back(Snapshot(sheet, nullptr));
    }
    ClearPreRecorded();
    m_redo.clear();
    // Drops the images that only the cleared redo steps or the dropped oldest step referred to.
    Prune();
}

void TSheetHistory::PreRecord(const TSheet& sheet) {
    ClearPreRecorded();
    m_pre.Data.reserve(m_sizeHint);
    appendState(sheet, m_pre.Data);
    forEachPicture(sheet.Elements, [&](const TPixelBitmap& picture) {
        m_pre.ImageIds.push_back(picture.ImageId);
        m_preImages.try_emplace(picture.ImageId, picture.Image());
    });
}

void TSheetHistory::ClearPreRecorded() {
    m_pre = TUndoSnapshot();
    m_preImages.clear();
}

void TSheetHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_images.clear();
    ClearPreRecorded();
}

bool TSheetHistory::Undo(TSheet& sheet) {
    return Restore(sheet, m_undo, m_redo);
}

bool TSheetHistory::Redo(TSheet& sheet) {
    return Restore(sheet, m_redo, m_undo);
}

bool TSheetHistory::Restore(TSheet& sheet, std::vector<TUndoSnapshot>& from,
                            std::vector<TUndoSnapshot>& to) {
    if (from.empty()) return false;
    // The current state is captured before the read but pushed only on success.
    TUndoSnapshot current = Snapshot(sheet, nullptr);
    const TUndoSnapshot& snap = from.back();
    // A snapshot the history wrote itself always reads; should one not, the sheet stays.
    if (snap.Data.isEmpty() || !ReadState(sheet, snap.Data, 1)) return false;
    // Byte 0 is the option byte written by Snapshot.
    if (sheet.Document) sheet.Document->ComponentPageNumbers = snap.Data[0] != 0;
    forEachPicture(sheet.Elements, [&](TPixelBitmap& picture) {
        const auto cached = m_images.find(picture.ImageId);
        // An id missing from the cache restores an empty QImage.
        picture.RestoreImage(cached != m_images.end() ? cached->second : QImage());
    });
    linkComponents(sheet);
    sheet.UpdateDerived();
    // Popped only after a successful read, so a failed one keeps the step.
    from.pop_back();
    to.push_back(std::move(current));
    Prune();
    return true;
}

void TSheetHistory::Prune() {
    for (auto it = m_images.begin(); it != m_images.end();) {
        const qint32 id = it->first;
        // An id stays cached while any snapshot on either stack lists it.
        const auto refers = [id](const TUndoSnapshot& s) {
            return std::find(s.ImageIds.begin(), s.ImageIds.end(), id) != s.ImageIds.end();
        };
        const bool used = std::any_of(m_undo.begin(), m_undo.end(), refers) ||
                          std::any_of(m_redo.begin(), m_redo.end(), refers);
        it = used ? std::next(it) : m_images.erase(it);
    }
}
