// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/paralleldraw.h"

#include "elements/renderer.h"
#include "elements/element.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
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

namespace {

// One call of RunParallel: its items are handed out one by one to whoever runs it.
struct TJob {
    const std::function<void(int)>* Work = nullptr;
    int Count = 0;
    std::atomic<int> Next{0};
    std::mutex Mutex;
    std::exception_ptr Failure;
    int Seats = 0;   // helpers that may still join
    int Running = 0; // helpers in it now

    void Run() {
        // An exception leaving a thread would end the program: the first one stops the others
        // from taking more work and is thrown again on the calling thread once all have ended.
        for (int i; (i = Next.fetch_add(1)) < Count;) {
            try {
                (*Work)(i);
            } catch (...) {
                const std::lock_guard lock(Mutex);
                if (!Failure) Failure = std::current_exception();
                Next = Count;
            }
        }
    }
};

// The old way: threads of the call's own, for a call the pool cannot take.
void runOnOwnThreads(TJob& job, int helpers) {
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back([&job] { job.Run(); });
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started do the work
        }
    }
    job.Run();
    for (std::thread& t : threads)
        t.join();
}

// Threads kept for drawing, so that a small render does not pay for starting and joining them.
// Started on first use, joined when the program ends. One call at a time: a call while another
// runs (from another thread, or from within a work item) starts threads of its own.
class TDrawingPool {
public:
    static TDrawingPool& Instance() {
        static TDrawingPool pool;
        return pool;
    }
    ~TDrawingPool() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // A forked child has none of these threads: there is nothing to join.
        if (::getpid() != m_pid) {
            for (std::thread& t : m_threads)
                t.detach();
            return;
        }
        for (std::thread& t : m_threads)
            t.join();
    }

    // False when the pool is busy: the caller runs the job otherwise.
    bool Run(TJob& job, int helpers) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_job || m_stop || ::getpid() != m_pid) return false;
            while (int(m_threads.size()) < std::min(helpers, kMaxThreads)) {
                try {
                    m_threads.emplace_back([this] { serve(); });
                } catch (const std::system_error&) {
                    break; // no more threads to be had: those there do the work
                }
            }
            job.Seats = std::min(helpers, int(m_threads.size()));
            m_job = &job;
        }
        m_wake.notify_all();
        job.Run();
        std::unique_lock lock(m_mutex);
        job.Seats = 0;
        m_done.wait(lock, [&] { return job.Running == 0; });
        m_job = nullptr;
        return true;
    }

private:
    static constexpr int kMaxThreads = 63;

    TDrawingPool() = default;

    void serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || (m_job && m_job->Seats > 0); });
            if (m_stop) return;
            TJob& job = *m_job;
            --job.Seats;
            ++job.Running;
            lock.unlock();
            job.Run();
            lock.lock();
            if (--job.Running == 0) m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    TJob* m_job = nullptr;
    bool m_stop = false;
    const pid_t m_pid = ::getpid();
};

} // namespace

void RunParallel(int count, int threads, const std::function<void(int)>& work) {
    TJob job;
    job.Work = &work;
    job.Count = count;
    const int helpers = std::max(0, std::min(threads, count) - 1);
    if (helpers == 0)
        job.Run();
    else if (!TDrawingPool::Instance().Run(job, helpers))
        runOnOwnThreads(job, helpers);
    if (job.Failure) std::rethrow_exception(job.Failure);
}

int DrawingThreads() {
    return std::max(1, QThread::idealThreadCount());
}
