#include "document/paralleldraw.h"

#include "elements/MyD2D.h"
#include "elements/element.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void PrepareDrawing(TElement& element, const TDrawContext& dc) {
    try {
        element.PrepareDrawing(dc);
    } catch (const RangeError&) {
        // Too far out for a layout: drawing leaves it out as well.
    }
}

void PrepareDrawing(const std::vector<TElement*>& elements, const TDrawContext& dc) {
    for (TElement* e : elements)
        PrepareDrawing(*e, dc);
}

void RunParallel(int count, int threads, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::exception_ptr failure;
    // An exception leaving a thread would end the program: the first one stops the others from
    // taking more work and is thrown again on the calling thread once every thread has ended.
    auto run = [&] {
        for (int i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                next = count;
            }
        }
    };
    const int helpers = std::max(0, std::min(threads, count) - 1);
    std::vector<std::thread> pool;
    pool.reserve(size_t(helpers));
    for (int t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started do the work
        }
    }
    run();
    for (std::thread& t : pool)
        t.join();
    if (failure) std::rethrow_exception(failure);
}

int DrawingThreads() {
    return std::max(1, QThread::idealThreadCount());
}
