#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

#include <unistd.h>

namespace kx::test {

// What a thread of this process has read through the system so far (rchar);
// none where the kernel counts no reads per thread.
inline std::optional<qint64> fadenGelesen(pid_t faden)
{
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(faden));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& zeile : io.readAll().split('\n'))
        if (zeile.startsWith("rchar: "))
            return zeile.mid(7).toLongLong();
    return std::nullopt;
}

// Runs `lesen` on a thread of its own and asks for a stop once that thread
// has read its first bytes: what the thread read until `lesen` returned.
// None where the kernel counts no reads per thread.
inline std::optional<qint64> stopNachDenErstenBytes(const std::function<void(std::stop_token)>& lesen)
{
    std::stop_source stop;
    std::atomic<pid_t> faden = 0;
    std::atomic<bool> fertig = false;
    std::optional<qint64> anfang;
    std::optional<qint64> ende;
    std::thread leser([&] {
        anfang = fadenGelesen(::gettid());
        faden = ::gettid();
        lesen(stop.get_token());
        ende = fadenGelesen(::gettid());
        fertig = true;
    });
    while (!faden)
        std::this_thread::yield();
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fertig && std::chrono::steady_clock::now() < bis) {
        const auto jetzt = fadenGelesen(faden);
        if (jetzt && anfang && *jetzt > *anfang + 4096)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop.request_stop();
    leser.join();
    if (!anfang || !ende)
        return std::nullopt;
    return *ende - *anfang;
}

} // namespace kx::test
