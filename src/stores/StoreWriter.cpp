#include "stores/StoreWriter.h"

#include "base/Nebenbei.h"

#include <QCoreApplication>
#include <QThread>

namespace kx {

namespace {

// Store writes get threads of their own, so that long work elsewhere in the
// program never holds up a save.
Fadenpool& writePool()
{
    static Fadenpool pool(4, QStringLiteral("Kontorix-Speichern"));
    return pool;
}

// Nobody waits for a save but quitting: encoding a large store must not
// take the processor from the UI thread between a change and its paint.
// A job not yet begun when flush() waits for it runs on the waiting thread,
// as does one whose thread the system refused: that thread keeps its weight.
template<class F> auto quietly(F work)
{
    return [work = std::move(work), submitter = QThread::currentThread()]() mutable {
        if (QThread::currentThread() != submitter)
            nebenbeiLeise();
        return work();
    };
}

// A job that will not run: the snapshot it holds may keep the last copy of
// a large record, whose release is work the main thread need not do.
void releaseElsewhere(StoreWriter::Job job)
{
    if (job)
        writePool().starten(quietly([job = std::move(job)]() mutable { job = nullptr; }));
}

} // namespace

StoreWriter::StoreWriter(QObject* parent)
    : QObject(parent)
{
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &StoreWriter::flush);
}

StoreWriter::~StoreWriter()
{
    flush();
}

void StoreWriter::submit(Job job)
{
    releaseElsewhere(std::exchange(m_failedJob, nullptr)); // the new job carries a newer state
    if (m_busy)
        releaseElsewhere(std::exchange(m_pending, std::move(job)));
    else
        start(std::move(job));
}

void StoreWriter::start(Job job)
{
    m_busy = true;
    m_runningJob = std::move(job);
    const quint64 sequence = ++m_sequence;
    m_running = writePool().zukunft(quietly([this, sequence, job = m_runningJob] {
        QString failure = job();
        // The writer outlives the job (its destructor waits for it); the
        // posted call is dropped if the writer is gone by the time it runs.
        QMetaObject::invokeMethod(this, [this, sequence] { finish(sequence); }, Qt::QueuedConnection);
        return failure;
    }), &m_uebernehmen);
}

void StoreWriter::finish(quint64 sequence)
{
    if (!m_busy || sequence != m_sequence)
        return; // flush() has handled this job already
    m_busy = false;
    // Not begun yet (the write threads busy with other stores' saves): it runs here.
    std::exchange(m_uebernehmen, nullptr)();
    const QString failure = m_running.result();
    if (!failure.isEmpty() && !m_pending)
        m_failedJob = m_runningJob;
    releaseElsewhere(std::exchange(m_runningJob, nullptr));
    record(failure);
    if (m_pending)
        start(std::exchange(m_pending, nullptr));
}

void StoreWriter::record(const QString& failure)
{
    ++m_finished;
    std::optional<QString> next;
    if (!failure.isEmpty())
        next = failure;
    const bool changed = next != m_failure;
    m_failure = next;
    if (changed)
        Q_EMIT failureChanged();
    Q_EMIT written();
}

void StoreWriter::flush()
{
    while (m_busy)
        finish(m_sequence);
    if (m_failedJob) {
        start(std::exchange(m_failedJob, nullptr));
        finish(m_sequence);
    }
}

} // namespace kx
