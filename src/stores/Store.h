#pragma once

#include "stores/SpeicherStelle.h"
#include "stores/StoreFile.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace kx {

// The change function of a store's aendern(): one that answers bool may
// decline with false, and then nothing is saved.
template<class T, class F> std::function<bool(T&)> aenderungVon(F&& aenderung)
{
    return [f = std::forward<F>(aenderung)](T& record) mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, T&>>) {
            f(record);
            return true;
        } else {
            return bool(f(record));
        }
    };
}

// What the project, session and people stores share: their file, the change
// counter that the sync watches, the load error that locks saving, and the
// failure of the last save.
//
// A store reads its file in its constructor, or, made with Laden::spaeter,
// starts empty and reads it when told: at once with laden(), or on a worker
// thread with ladenImHintergrund(), taking the records over on its own
// thread in one step. Until then nothing of the store is written, and
// geladen() tells when the records are there.
class Store : public SpeicherStelle {
    Q_OBJECT
    Q_PROPERTY(qint64 changeCounter READ changeCounter NOTIFY changeCounterChanged)
public:
    enum class Laden { sofort, spaeter };

    ~Store() override;

    // Reads the file now (a store made with Laden::spaeter); nothing while
    // the store is loaded or a read is under way.
    void laden();
    // Reads and decodes the file on a worker thread; the store takes the
    // result over on its own thread and then sends geladen(). Memory that
    // runs out, or a thread that cannot start, ends the load with a load
    // error that says so.
    void ladenImHintergrund();
    // Takes over a background read that has already ended, now instead of
    // when the event loop comes to it (before a window is shown, so that it
    // is laid out once, with the records); nothing while the read goes on.
    void fertigeLesungUebernehmen();
    // A background read has ended and waits to be taken over.
    bool lesungFertig() const { return m_liest && m_lesen.isFinished(); }
    // True until the file of a store made with Laden::spaeter is taken over.
    bool laedt() const { return m_file.loading(); }

    // Counted changes since the store was created.
    qint64 changeCounter() const { return m_changeCounter; }
    // Set only while loading; while set, nothing of this store is written.
    const std::optional<QString>& ladeFehler() const override { return m_file.ladeFehler(); }
    // Whether the content holds more than the locked file (see StoreFile::saveRefused).
    bool speichernVerweigert() const { return m_file.saveRefused(); }

    // With the load error: the backup's name in the data folder, when the load found one.
    const std::optional<QString>& sicherung() const { return m_file.sicherung(); }
    // Where the store keeps its file.
    QString filePath() const { return m_file.path(); }
    // Blocks until the last change is written (or its write has failed).
    void flush() { m_file.flush(); }
    // Records whose text the next save copies from the file instead of encoding them.
    std::size_t kopierbareDatensaetze() const { return m_file.copiedRecords(); }
    const StoreWriter& writer() const override { return m_file.writer(); }

    // The last change refused because its record could not have been written
    // (a number that is not finite), with what it was and why; none again
    // once a later change of this store passes that check.
    const std::optional<QString>& abgelehnt() const { return m_abgelehnt; }

    // While one lives, what the sync applies (applyFromSync) stays in memory
    // and the store is written once, when the last one ends, so a sync of
    // many documents does not rewrite the whole file for each. Every other
    // change still saves at once, and its save takes the applied records
    // along. A held state is also written by flush(), on quit and when the
    // store goes, so nothing applied is lost to a cut run.
    class Buendel {
    public:
        explicit Buendel(Store& store);
        ~Buendel();
        Buendel(const Buendel&) = delete;
        Buendel& operator=(const Buendel&) = delete;

    private:
        QPointer<Store> m_store;
    };

Q_SIGNALS:
    void changeCounterChanged(qint64 changeCounter);
    void abgelehntChanged();
    // Which records a change touched, by id, so a list updates only their
    // rows. An operation on many records sends one signal with all their ids.
    void recordsInserted(const QStringList& ids);
    void recordsChanged(const QStringList& ids);
    void recordsRemoved(const QStringList& ids);
    // geladen() is not a change: the counter stays.

protected:
    // Hands a read file's content to the store; called on the store's thread.
    using Uebernahme = std::function<void()>;

    Store(StoreFileSpec layout, Laden laden, QObject* parent);

    // What reads the file: a function that runs on any thread and touches
    // nothing of the store (it only carries the store's address along), and
    // answers what hands its result to the store.
    virtual std::function<Uebernahme()> leser() = 0;
    // Reads at once when the store was made with Laden::sofort; the
    // constructor of each store calls it last.
    void ladenBeimStart(Laden laden);

    const StoreFile& file() const { return m_file; }
    // Stopped when the store goes or the process is to end: a read still
    // running ends without its result, and nothing of it is taken over.
    std::stop_token halt() const { return m_halt.get_token(); }
    // True while a Buendel is open: applyFromSync() saves with saveLater().
    bool gebuendelt() const { return m_buendel > 0; }

    StoreFile& file() { return m_file; }
    void countChange();
    // Counts several changes at once and tells the watchers once.
    void countChanges(int count);

    // Whether a changed record can be written. When not, the change must be
    // refused: one unwritable record would fail every later save of the
    // whole file. `was` names the record for the message.
    template<class T> bool schreibbar(const T& record, const QString& was) { return schreibbar(schreibFehler(record), was); }
    // The same for a check the store made itself: `fehler` says why not.
    bool schreibbar(const std::optional<QString>& fehler, const QString& was);

private:
    // The reader, with memory or a thread that the system refuses ending as
    // a load error that locks saving and leaves the file as it is.
    std::function<Uebernahme()> gesichertLesen();
    Uebernahme speicherFehlt();
    void uebernehmen(const Uebernahme& uebernahme);
    void lesungUebernehmen();
    void ablehnen(const QString& was, const QString& grund);
    void angenommen();

    StoreFile m_file;
    qint64 m_changeCounter = 0;
    int m_buendel = 0;
    std::optional<QString> m_abgelehnt;
    QFuture<Uebernahme> m_lesen;
    std::stop_source m_halt;
    // A signal to end the process stops a read at once.
    struct HaltAnfordern {
        std::stop_source* halt;
        void operator()() const { halt->request_stop(); }
    };
    std::stop_callback<HaltAnfordern> m_haltBeimEnde;
    bool m_liest = false;
};

} // namespace kx
