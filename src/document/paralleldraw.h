#pragma once

#include <QtGlobal>
#include <functional>

class TElement;

// Drawing an element is not always read-only: texts, groups, components, dimensions, dots and
// pictures bring shown texts, layouts, sizes and converted images up to date as they draw, and
// share font caches. Plain line work and closed shapes only read themselves; pictures of them
// may be drawn on several threads at once.
bool DrawsWithoutChanges(const TElement& e);

// Calls work(0) .. work(count - 1), spread over up to `threads` threads (the calling one among
// them); returns when every call has returned.
void RunParallel(int count, int threads, const std::function<void(int)>& work);

// The threads a drawing uses: the machine's cores.
int DrawingThreads();
