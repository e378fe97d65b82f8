#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace kx {

// The cancel handle of an LLM task: the screen keeps a copy and calls
// abbrechen() when the user cancels; the running transfer stops at once and
// the task fails with a cancelled transfer, which is never re-sent.
class LLMAbbruch {
public:
    LLMAbbruch();

    // Any thread; also before the transfer started.
    void abbrechen();
    bool abgebrochen() const;

    // The transfer that a cancel stops: `stopp` runs in the thread of `anfrage`.
    // Returns false when the task was cancelled already.
    bool anmelden(QObject* anfrage, std::function<void()> stopp) const;

private:
    struct Zustand {
        QMutex mutex;
        bool abgebrochen = false;
        QPointer<QObject> anfrage;
        std::function<void()> stopp;
    };
    std::shared_ptr<Zustand> d;
};

} // namespace kx
