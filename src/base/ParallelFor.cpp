#include "base/ParallelFor.h"

#include "base/HeapWachstum.h"
#include "base/Speichermangel.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace kx {

std::size_t poolThreads()
{
    return std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
}

namespace {

// What the caller and the pool threads of one run share. A pool thread that
// starts late, or never (the system may refuse a new thread when memory is
// short, and the pool does not say so), finds the run closed and leaves: the
// caller waits only for the threads that joined in.
struct Lauf {
    explicit Lauf(std::size_t count)
        : count(count)
    {
    }
    const std::size_t count;
    std::atomic<std::size_t> taken = 0;
    std::mutex mutex;
    std::condition_variable fertig;
    int arbeitend = 0;          // pool threads inside the worker
    bool geschlossen = false;   // the caller is done: no thread joins any more
    std::exception_ptr fehler;  // the first failure of a worker, for the caller

    void mitarbeiten(const std::function<void(const NextIndex&)>& worker)
    {
        const NextIndex next = [this]() -> std::optional<std::size_t> {
            const std::size_t i = taken.fetch_add(1, std::memory_order_relaxed);
            return i < count ? std::optional(i) : std::nullopt;
        };
        try {
            worker(next);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!fehler)
                fehler = std::current_exception();
            taken = count; // the others take nothing more
        }
    }
};

} // namespace

void onPoolThreads(std::size_t workers, std::size_t count, const std::function<void(const NextIndex&)>& worker)
{
    const auto lauf = std::make_shared<Lauf>(count);
    // tryStart never queues: a pool busy with other work (or with the caller
    // itself) leaves the items to the threads that did start.
    const std::size_t mit = std::min(workers, count);
    const std::size_t helfer = HeapWachstum::neueFaedenBis(mit > 0 ? mit - 1 : 0);
    // The helpers fail as the caller would: it takes their failure over.
    const bool erwartet = Speichermangel::erwartet();
    for (std::size_t w = 0; w < helfer; ++w)
        if (!QThreadPool::globalInstance()->tryStart([lauf, &worker, erwartet] {
                {
                    std::lock_guard lock(lauf->mutex);
                    if (lauf->geschlossen)
                        return;
                    ++lauf->arbeitend;
                }
                HeapWachstum::fadenHeapGross();
                {
                    std::optional<Speichermangel::Erwartet> wieDerAufrufer;
                    if (erwartet)
                        wieDerAufrufer.emplace();
                    lauf->mitarbeiten(worker);
                }
                std::lock_guard lock(lauf->mutex);
                if (--lauf->arbeitend == 0)
                    lauf->fertig.notify_all();
            }))
            break;
    HeapWachstum::fadenHeapGross();
    lauf->mitarbeiten(worker);
    std::unique_lock lock(lauf->mutex);
    lauf->geschlossen = true;
    lauf->fertig.wait(lock, [&] { return lauf->arbeitend == 0; });
    if (lauf->fehler)
        std::rethrow_exception(lauf->fehler);
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // Short lists are not worth the hand-over to other threads.
    const std::size_t workers = count < 64 ? 1 : poolThreads();
    onPoolThreads(workers, count, [&](const NextIndex& next) {
        while (const auto i = next())
            work(*i);
    });
}

} // namespace kx
