#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace kx {

// The progress line of one job (a recording's finishing run, a
// re-transcription, a download). Reports may come from any thread; they
// reach the main thread in order and are shown only while the job is open.
// A report still on its way when the job ends is dropped, so it can never
// overwrite the job's final text or its failure. Reports also die with the
// receiver. Create, end and destroy on the main thread.
//
//   Fortschritt job(this, [this](const QString& t) { setStatus(t); });
//   co_await engine.transcribe(path, job.melder());
//   job.beenden();
//   setStatus(failure);
class Fortschritt {
public:
    using Melder = std::function<void(const QString& text)>;

    Fortschritt(QObject* empfaenger, std::function<void(const QString&)> anzeige);
    ~Fortschritt(); // ends the job
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    // The thread-safe sender of this job's reports.
    Melder melder() const;
    // No report reaches the receiver from now on.
    void beenden();
    bool offen() const;

private:
    struct Zustand {
        QPointer<QObject> empfaenger;
        std::function<void(const QString&)> anzeige;
        bool offen = true;
    };
    std::shared_ptr<Zustand> m_zustand;
};

} // namespace kx
