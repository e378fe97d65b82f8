#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <type_traits>
#include <utility>

namespace kx {

// Runs the function on the main thread and returns its result: directly when
// called there, otherwise blocking until the main loop has run it. The user
// defaults live on the main thread; capture code that runs elsewhere reads
// them through this. The main thread must not itself be waiting for the caller.
template<class F> auto aufHauptthread(F&& f) -> std::invoke_result_t<F>
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return f();
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::BlockingQueuedConnection);
    } else {
        R ergebnis{};
        QMetaObject::invokeMethod(app, [&] { ergebnis = f(); }, Qt::BlockingQueuedConnection);
        return ergebnis;
    }
}

} // namespace kx
