#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class QRunnable;
class QThreadPool;

namespace kx {

// A thread pool for the program's own work that copes with a thread the
// system refuses it (a limit on the user's threads or on the address space).
// Qt's pool only warns then ("QThread::start: Thread creation error"): the
// work it gave that thread never runs, and the pool counts the thread as
// busy for ever and waits for it, at the latest in its destructor. Here such
// work runs at once on the calling thread, and Qt is not asked for a thread
// again until one of the pool's own could be made: meanwhile work runs on
// the calling thread. A Qt pool whose lost threads fill it is set aside,
// never waited for, and a fresh one takes later work.
class Fadenpool {
public:
    explicit Fadenpool(int hoechstens, QString name = {});
    // Waits for the work started here.
    ~Fadenpool();
    Fadenpool(const Fadenpool&) = delete;
    Fadenpool& operator=(const Fadenpool&) = delete;

    // The pool for the program's work that has no pool of its own: as many
    // threads as cores.
    static Fadenpool& allgemein();

    // Runs arbeit on a thread of the pool, once one is free. Where the system
    // refuses the pool a thread for it, arbeit runs on the calling thread
    // before this returns.
    void starten(std::function<void()> arbeit);

    enum class Versuch { gestartet, voll, verweigert };
    // Starts the runnable on a thread of the pool only if one is free now
    // (voll: it did not run, and stays the caller's). verweigert: the system
    // refused the thread, and it ran on the calling thread. The caller waits
    // for it itself: warten() does not.
    Versuch versuchen(QRunnable* arbeit);

    // starten(), and what the thread that waits for the work may call: it
    // runs the work there and then unless a thread of the pool has begun it
    // (a wait is not held up by other work that fills the pool).
    std::function<void()> startenUebernehmbar(std::function<void()> arbeit);

    // starten() with arbeit's value as a future; what arbeit throws is thrown
    // again as itself by the future's result() or waitForFinished(). With
    // `uebernahme`, as startenUebernehmbar().
    template<class F> QFuture<std::invoke_result_t<F&>> zukunft(F arbeit, std::function<void()>* uebernahme = nullptr)
    {
        using T = std::invoke_result_t<F&>;
        auto versprochen = std::make_shared<QPromise<T>>();
        QFuture<T> zukunft = versprochen->future();
        versprochen->start();
        auto uebernehmen = startenUebernehmbar([versprochen, arbeit = std::move(arbeit)]() mutable {
            try {
                if constexpr (std::is_void_v<T>)
                    arbeit();
                else
                    versprochen->addResult(arbeit());
            } catch (...) {
                versprochen->setException(std::current_exception());
            }
            versprochen->finish();
        });
        if (uebernahme)
            *uebernahme = std::move(uebernehmen);
        return zukunft;
    }

    // Blocks until all work started here has run.
    void warten();

    int hoechstens() const;
    // Changes how many threads the pool runs at once (for work that must
    // keep its order: one). Waits for the work started here first.
    void setHoechstens(int hoechstens);
    // Work started here that has not yet run.
    int offen() const;

    // Whether the system has refused the process a thread since it started
    // (any thread, made by any library): a Qt pool elsewhere may then wait
    // for ever at the program's end.
    static bool fadenVerweigert();
    // How many threads the system refused the calling thread so far.
    static unsigned verweigertHier();
    // Whether the calling thread runs the work of a thread the system
    // refused (it is not one of the pool's own, and keeps its weight).
    static bool stellvertretend();

private:
    struct Kern;
    class Auftrag;
    // The Qt pool in use, made anew after one was set aside; under m_mutex.
    QThreadPool& pool();
    // Whether Qt may be asked for a thread: after a refusal only once the
    // system gives one again; under m_mutex.
    bool fadenZuHaben();
    // Counts the threads Qt lost since `vorher`; under m_mutex.
    bool verloren(unsigned vorher);
    void beiseiteWennVoll();
    void erledigt();

    int m_hoechstens;
    const QString m_name;
    mutable std::mutex m_mutex;
    QThreadPool* m_pool = nullptr;
    int m_verloren = 0; // threads of m_pool Qt counts busy that never started
    bool m_verweigert = false; // the last thread asked for was refused
    std::condition_variable m_leer;
    int m_offen = 0; // started, not yet run
};

} // namespace kx
