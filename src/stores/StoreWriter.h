#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kx {

// Runs the saves of one store file off the main thread. A save is a job
// that encodes a snapshot and writes it; it answers an empty text on
// success and a German failure text otherwise.
//
// At most one job runs; a job submitted meanwhile waits, and a newer one
// replaces it, since each job writes the whole state. A failed write stays
// recorded until a later write succeeds; its job is kept and run once more
// when the writer is flushed, so a passing fault (a full disk) does not
// cost the last state. The writer is flushed before it goes away and when
// the application quits.
class StoreWriter : public QObject {
    Q_OBJECT
public:
    using Job = std::function<QString()>;

    explicit StoreWriter(QObject* parent = nullptr);
    ~StoreWriter() override;

    void submit(Job job);

    // Blocks until every submitted job has run. A job whose write failed
    // and that no newer job replaced is tried once more.
    void flush();

    bool idle() const { return !m_busy && !m_pending; }
    // The failure of the last finished write; none after a successful one.
    const std::optional<QString>& failure() const { return m_failure; }
    // Writes finished so far, failed ones included.
    qint64 finishedCount() const { return m_finished; }

Q_SIGNALS:
    void failureChanged();
    void written();

private:
    void start(Job job);
    void finish(quint64 sequence);
    void record(const QString& failure);

    QFuture<QString> m_running;
    std::function<void()> m_uebernehmen; // runs m_running's job here if no thread has begun it
    Job m_runningJob;
    Job m_pending;
    Job m_failedJob;
    std::optional<QString> m_failure;
    quint64 m_sequence = 0;
    qint64 m_finished = 0;
    bool m_busy = false;
};

} // namespace kx
