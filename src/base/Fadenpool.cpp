#include "base/Fadenpool.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <utility>

#include <dlfcn.h>
#include <pthread.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KX_SANITIZER_THREADS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_SANITIZER_THREADS 1
#endif

namespace {

thread_local unsigned verweigertAufDiesemFaden = 0;
std::atomic<bool> verweigertIrgendwo = false;
thread_local int stellvertretendTiefe = 0;

// Runs the work of a refused thread on the calling one. Qt never touches it
// again: the pool's thread that holds it never starts.
void stellvertretendAusfuehren(QRunnable* arbeit)
{
    struct Tiefe {
        Tiefe() { ++stellvertretendTiefe; }
        ~Tiefe() { --stellvertretendTiefe; }
    };
    const bool loeschen = arbeit->autoDelete();
    {
        const Tiefe tiefe;
        arbeit->run();
    }
    if (loeschen)
        delete arbeit;
}

using Erzeugen = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// The system's pthread_create, past the program's own below.
Erzeugen echtesErzeugen()
{
#ifndef KX_SANITIZER_THREADS
    static const Erzeugen echt = reinterpret_cast<Erzeugen>(::dlsym(RTLD_NEXT, "pthread_create"));
    return echt;
#else
    return &::pthread_create;
#endif
}

// Whether the system gives the process a thread now: one that ends at once,
// with the stack a thread of Qt's pool gets. Its refusal is nobody's lost
// thread, so it is not counted.
bool fadenProbe()
{
    pthread_t faden{};
    if (echtesErzeugen()(&faden, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
        return false;
    ::pthread_join(faden, nullptr);
    return true;
}

} // namespace

#ifndef KX_SANITIZER_THREADS
// Every thread of the process is made here: Qt's QThread::start keeps a
// refusal to itself but for a warning, so the refusal is counted on the
// thread that asked, and the pool that asked looks at the count. (A
// sanitizer makes threads through a definition of its own.)
extern "C" int pthread_create(pthread_t* faden, const pthread_attr_t* eigenschaften, void* (*anfang)(void*), void* argument) noexcept
{
    const int fehler = echtesErzeugen()(faden, eigenschaften, anfang, argument);
    if (fehler != 0) {
        ++verweigertAufDiesemFaden;
        verweigertIrgendwo = true;
    }
    return fehler;
}
#endif

namespace kx {

// A piece of work of starten(), run once: by a thread of the pool, by the
// thread that waits for it, or by the caller when the system refused the
// thread (the pool's thread that never came will never run it).
struct Fadenpool::Kern {
    explicit Kern(Fadenpool& p, std::function<void()> a)
        : pool(p)
        , arbeit(std::move(a))
    {
    }
    Fadenpool& pool;
    std::mutex mutex;
    std::function<void()> arbeit;

    void ausfuehren()
    {
        std::function<void()> a;
        {
            std::lock_guard lock(mutex);
            a = std::exchange(arbeit, nullptr);
        }
        if (!a)
            return;
        a();
        a = nullptr; // the captures go before the pool counts the work done
        pool.erledigt();
    }
};

class Fadenpool::Auftrag final : public QRunnable {
public:
    explicit Auftrag(std::shared_ptr<Kern> kern)
        : m_kern(std::move(kern))
    {
    }
    void run() override { m_kern->ausfuehren(); }

private:
    std::shared_ptr<Kern> m_kern;
};

Fadenpool::Fadenpool(int hoechstens, QString name)
    : m_hoechstens(std::max(1, hoechstens))
    , m_name(std::move(name))
{
}

Fadenpool::~Fadenpool()
{
    warten();
    // Deleting a Qt pool that lost a thread would wait for it for ever.
    if (m_verloren == 0)
        delete m_pool;
}

Fadenpool& Fadenpool::allgemein()
{
    static Fadenpool pool(QThread::idealThreadCount(), QStringLiteral("Kontorix-Arbeit"));
    return pool;
}

QThreadPool& Fadenpool::pool()
{
    if (!m_pool) {
        auto pool = std::make_unique<QThreadPool>();
        pool->setMaxThreadCount(m_hoechstens);
        if (!m_name.isEmpty())
            pool->setObjectName(m_name);
        m_pool = pool.release();
    }
    return *m_pool;
}

bool Fadenpool::fadenZuHaben()
{
    if (m_verweigert && fadenProbe())
        m_verweigert = false;
    return !m_verweigert;
}

bool Fadenpool::verloren(unsigned vorher)
{
    if (verweigertHier() == vorher)
        return false;
    m_verweigert = true;
    // Qt counts each lost thread as busy for ever. Widening the pool by them
    // would start threads for work in its queue (work just handed to a
    // waiting thread lies there a moment), and a refused one would take
    // that work along.
    m_verloren += int(verweigertHier() - vorher);
    beiseiteWennVoll();
    return true;
}

// A pool its lost threads fill would keep all work in its queue: it is set
// aside, never deleted, and its own threads still empty that queue.
void Fadenpool::beiseiteWennVoll()
{
    if (m_verloren < m_hoechstens)
        return;
    m_pool = nullptr;
    m_verloren = 0;
}

void Fadenpool::erledigt()
{
    std::lock_guard lock(m_mutex);
    if (--m_offen == 0)
        m_leer.notify_all();
}

void Fadenpool::starten(std::function<void()> arbeit)
{
    (void)startenUebernehmbar(std::move(arbeit));
}

std::function<void()> Fadenpool::startenUebernehmbar(std::function<void()> arbeit)
{
    auto kern = std::make_shared<Kern>(*this, std::move(arbeit));
    auto a = std::make_unique<Auftrag>(kern);
    bool selbst = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_offen;
        const unsigned vorher = verweigertHier();
        try {
            if (fadenZuHaben()) {
                pool().start(a.get());
                selbst = verloren(vorher);
                if (!selbst)
                    (void)a.release(); // Qt's now
            } else {
                selbst = true;
            }
        } catch (...) {
            // No memory for the pool, its entry or its warning: no running
            // thread has the work, and it never runs.
            --m_offen;
            verloren(vorher);
            throw;
        }
    }
    if (selbst)
        stellvertretendAusfuehren(a.release());
    return [kern = std::move(kern)] { kern->ausfuehren(); };
}

Fadenpool::Versuch Fadenpool::versuchen(QRunnable* arbeit)
{
    bool gestartet = false;
    bool selbst = false;
    {
        std::lock_guard lock(m_mutex);
        const unsigned vorher = verweigertHier();
        if (fadenZuHaben()) {
            gestartet = pool().tryStart(arbeit);
            selbst = verloren(vorher);
        } else {
            selbst = true;
        }
    }
    if (!selbst)
        return gestartet ? Versuch::gestartet : Versuch::voll;
    stellvertretendAusfuehren(arbeit);
    return Versuch::verweigert;
}

int Fadenpool::hoechstens() const
{
    std::lock_guard lock(m_mutex);
    return m_hoechstens;
}

void Fadenpool::setHoechstens(int hoechstens)
{
    std::unique_lock lock(m_mutex);
    // Qt starts threads for the work in its queue when the number grows,
    // and lets them go before it is empty when it shrinks: with no work
    // there, a refused thread holds none, and none is left without one.
    m_leer.wait(lock, [this] { return m_offen == 0; });
    m_hoechstens = std::max(1, hoechstens);
    if (!m_pool)
        return;
    const unsigned vorher = verweigertHier();
    m_pool->setMaxThreadCount(m_hoechstens);
    verloren(vorher);
    beiseiteWennVoll();
}

int Fadenpool::offen() const
{
    std::lock_guard lock(m_mutex);
    return m_offen;
}

void Fadenpool::warten()
{
    std::unique_lock lock(m_mutex);
    m_leer.wait(lock, [this] { return m_offen == 0; });
}

bool Fadenpool::fadenVerweigert()
{
    return verweigertIrgendwo;
}

bool Fadenpool::stellvertretend()
{
    return stellvertretendTiefe > 0;
}

unsigned Fadenpool::verweigertHier()
{
    return verweigertAufDiesemFaden;
}

} // namespace kx
