#pragma once

#include "base/Fadenpool.h"
#include "base/HeapWachstum.h"
#include "base/Speichermangel.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QPromise>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kx {

// What a piece of work on the thread pool gave: its value, or what it threw.
template<class T> struct Hintergrundergebnis {
    std::optional<T> wert;
    std::exception_ptr fehler;

    // The value; what the work threw is thrown again here, on the awaiting thread.
    T nehmen()
    {
        if (fehler)
            std::rethrow_exception(fehler);
        return std::move(*wert);
    }
};

// One step of work where running out of memory is expected: what it throws
// is kept, and a step that succeeds with the last of the memory is still
// handed over, since the held room goes back before the caller hands on.
// Documents are decoded and encoded here: a heap that grew a page at a time
// took the decoding thread most of its time in faults.
template<class F> Hintergrundergebnis<std::invoke_result_t<F&>> speicherKnappAusfuehren(F& arbeit)
{
    Hintergrundergebnis<std::invoke_result_t<F&>> e;
    // Taken before the heap is probed: the probe must land in the heap's
    // newest memory, not in the room the last work gave back.
    const Speichermangel::Rueckhalt rueckhalt;
    HeapWachstum::fadenHeapGross();
    try {
        const Speichermangel::Erwartet erwartet;
        e.wert.emplace(arbeit());
    } catch (...) {
        e.fehler = std::current_exception();
    }
    return e;
}

// Starts work on a thread pool, so that the awaiting thread's event loop
// goes on meanwhile (the UI stays responsive while large documents are
// encoded or decoded). The work must own what it reads: the stores go on
// changing while it runs. Await the future as a named value, in a statement
// of its own, and take the result with nehmen():
//
//   auto text = imHintergrund([p = projekt] { return SyncDokumente::projektJSON(p); });
//   const QByteArray json = (co_await text).nehmen();
//
// (The compiler in use mishandles objects that own memory and are made
// inside a co_await expression or passed by value into a coroutine.)
//
// Memory that runs out in the work fails the work alone (std::bad_alloc,
// thrown again by nehmen()): what it made is its own and goes with it. Work
// that succeeds with the last of the memory is still handed over.
template<class F> QFuture<Hintergrundergebnis<std::invoke_result_t<F>>> imHintergrund(Fadenpool* pool, F arbeit)
{
    return pool->zukunft([arbeit = std::move(arbeit)]() mutable { return speicherKnappAusfuehren(arbeit); });
}
// The same on the program's general pool.
template<class F> QFuture<Hintergrundergebnis<std::invoke_result_t<F>>> imHintergrund(F arbeit)
{
    return imHintergrund(&Fadenpool::allgemein(), std::move(arbeit));
}

// Work in two steps: `erst` on `erstPool`, then `dann` with its value on
// `dannPool`, handed on there by the first step itself: a trip through the
// awaiting thread would leave the second step waiting for a turn of its
// event loop. What either step throws ends the work and is kept.
template<class E, class D>
QFuture<Hintergrundergebnis<std::invoke_result_t<D&, std::invoke_result_t<E&>&>>> nacheinanderImHintergrund(Fadenpool* erstPool, E erst,
                                                                                                         Fadenpool* dannPool, D dann)
{
    using T = std::invoke_result_t<E&>;
    using R = std::invoke_result_t<D&, T&>;
    auto versprochen = std::make_shared<QPromise<Hintergrundergebnis<R>>>();
    versprochen->start();
    QFuture<Hintergrundergebnis<R>> ergebnis = versprochen->future();
    const auto abgeben = [](QPromise<Hintergrundergebnis<R>>& p, Hintergrundergebnis<R> e) {
        p.addResult(std::move(e));
        p.finish();
    };
    erstPool->starten([versprochen, dannPool, abgeben, erst = std::move(erst), dann = std::move(dann)]() mutable {
        Hintergrundergebnis<T> vorher = speicherKnappAusfuehren(erst);
        if (vorher.fehler)
            return abgeben(*versprochen, {std::nullopt, vorher.fehler});
        dannPool->starten([versprochen = std::move(versprochen), abgeben, wert = std::move(*vorher.wert), dann = std::move(dann)]() mutable {
            auto schritt = [&] { return dann(wert); };
            Hintergrundergebnis<R> e = speicherKnappAusfuehren(schritt);
            abgeben(*versprochen, std::move(e));
        });
    });
    return ergebnis;
}

// The two threads that decode the server's documents into records. Decoding
// is mostly small allocations into fresh memory; a second thread made a
// first sync down a third faster at the same peak, four no faster than two
// (bench/sync, bench/README.md).
Fadenpool* dekodierFaden();

// Awaits the work and moves its value out. Awaiting the future itself hands
// a copy of the value, which for a large decoded record is a deep copy on the
// awaiting (UI) thread. Await the task as a named value, as above.
template<class T> QCoro::Task<T> genommen(QFuture<Hintergrundergebnis<T>> arbeit)
{
    co_await QFuture<void>(arbeit);
    co_return arbeit.takeResult().nehmen();
}

} // namespace kx
