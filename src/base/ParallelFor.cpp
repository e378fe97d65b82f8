#include "base/ParallelFor.h"

#include "base/Fadenpool.h"
#include "base/HeapWachstum.h"
#include "base/Speichermangel.h"

#include <QRunnable>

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
    return std::size_t(Fadenpool::allgemein().hoechstens());
}

namespace {

// What the caller and the pool threads of one run share. A pool thread that
// starts late finds the run closed and leaves: the caller waits only for the
// threads that joined in.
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

// One helper's part, made on the caller's thread and freed by the pool
// thread that ran it. glibc keeps a small freed block in the freeing
// thread's cache for its next block of that size, whichever heap the block
// came from; Qt's pool took such a block for its list of waiting threads
// right after, and when that list grew, glibc grew it in the caller's heap,
// at its top while the caller still worked there. After a load that one
// block held everything the load had freed below it. A block beyond the
// cache's largest size goes back to its own heap at once.
class Helfer final : public QRunnable {
public:
    Helfer(std::shared_ptr<Lauf> lauf, const std::function<void(const NextIndex&)>& worker, bool erwartet)
        : m_lauf(std::move(lauf))
        , m_worker(worker)
        , m_erwartet(erwartet)
    {
    }

    void run() override
    {
        {
            std::lock_guard lock(m_lauf->mutex);
            if (m_lauf->geschlossen)
                return;
            ++m_lauf->arbeitend;
        }
        HeapWachstum::fadenHeapGross();
        {
            std::optional<Speichermangel::Erwartet> wieDerAufrufer;
            if (m_erwartet)
                wieDerAufrufer.emplace();
            m_lauf->mitarbeiten(m_worker);
        }
        std::lock_guard lock(m_lauf->mutex);
        if (--m_lauf->arbeitend == 0)
            m_lauf->fertig.notify_all();
    }

private:
    std::shared_ptr<Lauf> m_lauf;
    const std::function<void(const NextIndex&)>& m_worker;
    bool m_erwartet;
    [[maybe_unused]] char m_ueberDemCache[2048] = {};
};
static_assert(sizeof(Helfer) > HeapWachstum::fadenCacheHoechstens, "a helper's block must be beyond glibc's thread cache");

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
    for (std::size_t w = 0; w < helfer; ++w) {
        auto* h = new Helfer(lauf, worker, erwartet);
        const Fadenpool::Versuch versuch = Fadenpool::allgemein().versuchen(h);
        if (versuch == Fadenpool::Versuch::voll)
            delete h;
        if (versuch != Fadenpool::Versuch::gestartet)
            break; // a refused helper did its part here
    }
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
