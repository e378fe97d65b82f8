#pragma once

#include "base/HeapWachstum.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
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
template<class F> QFuture<Hintergrundergebnis<std::invoke_result_t<F>>> imHintergrund(QThreadPool* pool, F arbeit)
{
    using T = std::invoke_result_t<F>;
    return QtConcurrent::run(pool, [arbeit = std::move(arbeit)]() mutable {
        // Documents are decoded and encoded here: a heap that grew a page
        // at a time took the decoding thread most of its time in faults.
        HeapWachstum::fadenHeapGross();
        Hintergrundergebnis<T> e;
        try {
            e.wert.emplace(arbeit());
        } catch (...) {
            e.fehler = std::current_exception();
        }
        return e;
    });
}
// The same on the global pool.
template<class F> QFuture<Hintergrundergebnis<std::invoke_result_t<F>>> imHintergrund(F arbeit)
{
    return imHintergrund(QThreadPool::globalInstance(), std::move(arbeit));
}

// Runs `arbeit` on `pool` with the value of `vorher` as soon as that is
// there, without a trip through the awaiting thread, which would leave the
// next step waiting for a turn of its event loop; what `vorher` threw is
// handed on untouched.
template<class T, class F>
QFuture<Hintergrundergebnis<std::invoke_result_t<F&, T&>>> danachImHintergrund(QFuture<Hintergrundergebnis<T>> vorher, QThreadPool* pool,
                                                                                F arbeit)
{
    using R = std::invoke_result_t<F&, T&>;
    return vorher.then(pool, [arbeit = std::move(arbeit)](QFuture<Hintergrundergebnis<T>> fertig) mutable {
        HeapWachstum::fadenHeapGross();
        Hintergrundergebnis<R> e;
        try {
            T wert = fertig.takeResult().nehmen();
            e.wert.emplace(arbeit(wert));
        } catch (...) {
            e.fehler = std::current_exception();
        }
        return e;
    });
}

// The one thread that decodes the server's documents into records. Decoding
// is mostly small allocations; measure against the pool with
// bench/sync --dekodieren before giving it more threads.
QThreadPool* dekodierFaden();

// Awaits the work and moves its value out. Awaiting the future itself hands
// a copy of the value, which for a large decoded record is a deep copy on the
// awaiting (UI) thread. Await the task as a named value, as above.
template<class T> QCoro::Task<T> genommen(QFuture<Hintergrundergebnis<T>> arbeit)
{
    co_await QFuture<void>(arbeit);
    co_return arbeit.takeResult().nehmen();
}

} // namespace kx
