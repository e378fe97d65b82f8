#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace kx::test {

namespace detail {

template<class T> struct Ausgang {
    std::optional<T> wert;
    std::exception_ptr fehler;
    bool fertig = false;
    QEventLoop* loop = nullptr; // none once the waiter gave up
};
template<> struct Ausgang<void> {
    std::exception_ptr fehler;
    bool fertig = false;
    QEventLoop* loop = nullptr;
};

// The state is shared so that a task that outlives a timed-out wait writes into live memory.
template<class T> QCoro::Task<> fangen(QCoro::Task<T> task, std::shared_ptr<Ausgang<T>> zustand)
{
    Ausgang<T>& ausgang = *zustand;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            ausgang.wert.emplace(co_await std::move(task));
    } catch (...) {
        ausgang.fehler = std::current_exception();
    }
    ausgang.fertig = true;
    if (ausgang.loop)
        ausgang.loop->quit();
}

} // namespace detail

// Runs the event loop until the task has finished and hands back its result,
// or throws what the task threw. (QCoro::waitFor would hang on a throwing task.)
template<class T> T warte(QCoro::Task<T> task, int zeitlimitMs = 60000)
{
    QEventLoop loop;
    auto zustand = std::make_shared<detail::Ausgang<T>>();
    zustand->loop = &loop;
    auto laeuft = detail::fangen(std::move(task), zustand);
    detail::Ausgang<T>& ausgang = *zustand;
    if (!ausgang.fertig) {
        QTimer::singleShot(zeitlimitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ausgang.loop = nullptr;
    if (!ausgang.fertig)
        throw std::runtime_error("Zeitlimit: die Aufgabe ist nicht fertig geworden");
    if (ausgang.fehler)
        std::rethrow_exception(ausgang.fehler);
    if constexpr (!std::is_void_v<T>)
        return std::move(*ausgang.wert);
}

// The exception of type E that the task threw; fails the test when it threw none or another.
template<class E, class T> std::optional<E> fehlerVon(QCoro::Task<T> task)
{
    try {
        warte(std::move(task));
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "andere Ausnahme: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "keine Ausnahme";
    return std::nullopt;
}

namespace detail {
inline void einTakt(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace detail

// Runs the event loop for the given time. Only where the length of time is
// itself under test (a recording of a given duration); everything else waits
// for its condition with warteBis or bleibt.
inline void zeitVergehenLassen(int ms)
{
    detail::einTakt(ms);
}

// Runs the event loop until the condition holds; false when the time limit
// came first. The condition is checked every few milliseconds.
template<class Bedingung> [[nodiscard]] bool warteBis(Bedingung bedingung, int zeitlimitMs = 30000)
{
    QDeadlineTimer frist(zeitlimitMs);
    while (!bedingung() && !frist.hasExpired())
        detail::einTakt(int(std::min<qint64>(10, std::max<qint64>(1, frist.remainingTime()))));
    return bedingung();
}

// Runs the event loop for the given time while the condition holds; false as
// soon as it fails. For "nothing happens meanwhile": a quiet time, a pause.
template<class Bedingung> [[nodiscard]] bool bleibt(Bedingung bedingung, int dauerMs)
{
    QDeadlineTimer frist(dauerMs);
    while (bedingung() && !frist.hasExpired())
        detail::einTakt(int(std::min<qint64>(10, std::max<qint64>(1, frist.remainingTime()))));
    return bedingung();
}

} // namespace kx::test
