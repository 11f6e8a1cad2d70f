#include "document/paralleldraw.h"

#include "elements/MyD2D.h"
#include "elements/element.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void PrepareDrawing(const std::vector<TElement*>& elements, const TDrawContext& dc) {
    for (TElement* e : elements) {
        try {
            e->PrepareDrawing(dc);
        } catch (const RangeError&) {
            // Too far out for a layout: drawing leaves it out as well.
        }
    }
}

void RunParallel(int count, int threads, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    const int helpers = std::max(0, std::min(threads, count) - 1);
    std::vector<std::thread> pool;
    pool.reserve(size_t(helpers));
    for (int t = 0; t < helpers; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

int DrawingThreads() {
    return std::max(1, QThread::idealThreadCount());
}
