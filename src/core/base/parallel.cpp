/*
 * Runs a function over bands of rows on a shared pool of threads that is started on first use. The
 * calling thread publishes a job under a mutex, wakes the workers, takes bands alongside them and
 * returns once every band is done and no worker is still inside the job. A thread-local flag marks
 * threads already doing row work, and calls made there run their whole range directly.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {
namespace {

thread_local bool tInWorker = false;

int defaultThreads() {
    if (const char* e = std::getenv("VEXLANE_THREADS")) {
        const int n = std::atoi(e);
        if (n >= 1) return n;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

// 0 means not chosen yet; threadCount fills it in on first use.
std::atomic<int> gThreads{0};

// A fixed pool: workers sleep on a condition variable between jobs. One job at a time (callers
// come from one thread; nested calls run serially), so the state is a single slot.
class Pool {
public:
    static Pool& instance() {
        static Pool p;
        return p;
    }

    void run(int height, int nThreads, const std::function<void(int, int)>& band) {
        std::lock_guard jobLock(jobMutex_);
        ensureWorkers(nThreads - 1);
        // Up to four bands per thread let fast threads take more when rows differ in cost; 10 rows
        // on 4 threads give 10 bands, not 16.
        const int bands = std::min(height, nThreads * 4);
        {
            std::lock_guard lk(m_);
            band_ = &band;
            height_ = height;
            bands_ = bands;
            next_.store(0);
            pending_ = bands;
            active_ = std::min<int>(nThreads - 1, int(workers_.size()));
            ++generation_;
        }
        cv_.notify_all();
        // The caller counts as a worker while it helps, so a nested call runs serially instead of
        // locking jobMutex_ a second time and hanging.
        tInWorker = true;
        work();
        tInWorker = false;
        std::unique_lock lk(m_);
        // Waiting for busy_ as well keeps the next job from resetting next_ and bands_ under a
        // worker still leaving work().
        done_.wait(lk, [&] { return pending_ == 0 && busy_ == 0; });
        band_ = nullptr;
    }

private:
    ~Pool() {
        {
            std::lock_guard lk(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : workers_) t.join();
    }

    void ensureWorkers(int n) {
        while (int(workers_.size()) < n) {
            const int id = int(workers_.size());
            workers_.emplace_back([this, id] { loop(id); });
        }
    }

    void work() {
        for (;;) {
            const int b = next_.fetch_add(1);
            if (b >= bands_) return;
            // Neighbouring bands share their boundary formula, so no row is lost or repeated: 1000
            // rows in 16 bands put band 3 at 187 to 250 and band 4 from 250. The 64-bit product
            // avoids overflow.
            const int y0 = int(int64_t(height_) * b / bands_);
            const int y1 = int(int64_t(height_) * (b + 1) / bands_);
            (*band_)(y0, y1);
            std::lock_guard lk(m_);
            if (--pending_ == 0) done_.notify_all();
        }
    }

    void loop(int id) {
        tInWorker = true;
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lk(m_);
                // Only join a job that still has bands left: a late waker must not pick up a finished one.
                cv_.wait(lk, [&] { return stop_ || (generation_ != seen && id < active_ && pending_ > 0); });
                if (stop_) return;
                seen = generation_;
                ++busy_;
            }
            work();
            std::lock_guard lk(m_);
            if (--busy_ == 0 && pending_ == 0) done_.notify_all();
        }
    }

    std::mutex jobMutex_;
    std::mutex m_;
    std::condition_variable cv_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int, int)>* band_ = nullptr;
    int height_ = 0, bands_ = 0, pending_ = 0, active_ = 0, busy_ = 0;
    std::atomic<int> next_{0};
    uint64_t generation_ = 0;
    bool stop_ = false;
};

}  // namespace

int threadCount() {
    int n = gThreads.load();
    if (n == 0) {
        n = defaultThreads();
        gThreads.store(n);
    }
    return n;
}

void setThreadCount(int n) { gThreads.store(std::max(1, n)); }

bool rowsRunInParallel() { return threadCount() > 1 && !tInWorker; }

// Saving the old flag lets these objects nest, and keeps a pool worker marked after one ends.
SerialRowsOnThisThread::SerialRowsOnThisThread() : previous_(tInWorker) { tInWorker = true; }
SerialRowsOnThisThread::~SerialRowsOnThisThread() { tInWorker = previous_; }

namespace detail {
void runBands(int height, const std::function<void(int, int)>& band) {
    if (tInWorker) {
        band(0, height);
        return;
    }
    Pool::instance().run(height, threadCount(), band);
}
}  // namespace detail

}  // namespace vx
