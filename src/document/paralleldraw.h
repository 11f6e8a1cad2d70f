// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

class TDrawContext;
class TElement;

// Drawing on several threads at once:
//   PrepareDrawing(elements, dc);          // on the calling thread, in drawing order
//   RunParallel(parts, threads, [&](int i) {
//       TDrawContext own(...);              // one painter and context per thread
//       own.Prepared = true;                // drawing then only reads the elements
//       ... element->Draw(own) ...
//   });
// Prepare again after any change to the elements or their sheet (selection included).

// Prepares the elements for drawing with contexts like `dc` (same view and modes), in order:
// see TElement::PrepareDrawing. Not thread-safe; run it before the threads start.
void PrepareDrawing(const std::vector<TElement*>& elements, const TDrawContext& dc);
void PrepareDrawing(TElement& element, const TDrawContext& dc);

// Calls work(0) .. work(count - 1), spread over up to `threads` threads (the calling one among
// them, the others from a pool kept for the program's life); returns when every call has
// returned. The first exception a call throws stops the handing out of more calls and is thrown
// here. Safe to call from several threads and from within `work`.
void RunParallel(int count, int threads, const std::function<void(int)>& work);

// The threads a drawing uses: the machine's cores.
int DrawingThreads();
