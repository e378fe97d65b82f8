#include "stores/Store.h"

#include "base/HeapWachstum.h"
#include "base/Speichermangel.h"
#include "base/Prozessende.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>

#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace kx {

Store::Store(StoreFileSpec layout, Laden laden, QObject* parent)
    : SpeicherStelle(parent)
    , m_file(std::move(layout))
    , m_haltBeimEnde(Prozessende::token(), HaltAnfordern{&m_halt})
{
    connect(&m_file.writer(), &StoreWriter::failureChanged, this, &Store::speicherFehlerChanged);
    // The writer flushes itself on quit; a held state must go with it.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Store::flush);
    if (laden == Laden::spaeter)
        m_file.lockUntilLoaded();
}

Store::~Store()
{
    // The reader touches no store, but its result must not outlive the
    // process's last store write. A program that ends (a signal, a logout)
    // does not wait for a long read first.
    m_halt.request_stop();
    m_lesen.waitForFinished();
    m_file.flush();
}

void Store::ladenBeimStart(Laden laden)
{
    if (laden == Laden::sofort)
        uebernehmen(gesichertLesen()());
}

void Store::laden()
{
    if (!laedt() || m_liest)
        return;
    uebernehmen(gesichertLesen()());
}

void Store::ladenImHintergrund()
{
    if (!laedt() || m_liest)
        return;
    m_liest = true;
    // A thread of its own, not the pool's: the pool says nothing when the
    // system refuses it a thread, and the load would never end.
    const auto versprechen = std::make_shared<QPromise<Uebernahme>>();
    m_lesen = versprechen->future();
    versprechen->start();
    try {
        std::thread([versprechen, lesen = gesichertLesen()] {
            versprechen->addResult(lesen());
            versprechen->finish();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the file is read here, the window waiting.
        versprechen->addResult(gesichertLesen()());
        versprechen->finish();
    }
    // A child of the store: a store gone before the read ends takes nothing over.
    auto* watcher = new QFutureWatcher<Uebernahme>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        lesungUebernehmen();
    });
    watcher->setFuture(m_lesen);
}

void Store::fertigeLesungUebernehmen()
{
    if (lesungFertig())
        lesungUebernehmen();
}

void Store::lesungUebernehmen()
{
    // Taken over early, the read is not taken over again when its watcher reports.
    if (!m_liest)
        return;
    m_liest = false;
    uebernehmen(m_lesen.result());
}

std::function<Store::Uebernahme()> Store::gesichertLesen()
{
    return [this, lesen = leser()]() -> Uebernahme {
        try {
            const Speichermangel::Erwartet erwartet;
            const HeapWachstum::Laden laden;
            return lesen();
        } catch (const std::bad_alloc&) {
        } catch (const std::system_error&) { // a thread the system would not start
        }
        return speicherFehlt();
    };
}

Store::Uebernahme Store::speicherFehlt()
{
    return [this] { m_file.loaded(StoreFile::memoryFailureText(m_file.layout())); };
}

void Store::uebernehmen(const Uebernahme& uebernahme)
{
    // A stopped read holds nothing whole: the store stays unloaded, and so
    // nothing of it is written over the file.
    if (m_halt.stop_requested())
        return;
    try {
        const Speichermangel::Erwartet erwartet;
        uebernahme();
    } catch (const std::bad_alloc&) {
        // Whatever of the file was taken over, nothing of it is written.
        m_file.loaded(StoreFile::memoryFailureText(m_file.layout()));
    }
    Q_EMIT geladen();
}

Store::Buendel::Buendel(Store& store)
    : m_store(&store)
{
    ++store.m_buendel;
}

Store::Buendel::~Buendel()
{
    if (m_store && --m_store->m_buendel == 0)
        m_store->m_file.saveHeld();
}

void Store::countChange()
{
    ++m_changeCounter;
    Q_EMIT changeCounterChanged(m_changeCounter);
}

void Store::countChanges(int count)
{
    if (count <= 0)
        return;
    m_changeCounter += count;
    Q_EMIT changeCounterChanged(m_changeCounter);
}

bool Store::schreibbar(const std::optional<QString>& fehler, const QString& was)
{
    if (fehler)
        ablehnen(was, *fehler);
    else
        angenommen();
    return !fehler;
}

void Store::ablehnen(const QString& was, const QString& grund)
{
    m_abgelehnt = tr("Änderung an %1 nicht übernommen — sie ließe sich nicht speichern (%2). Alles andere bleibt gespeichert.")
                      .arg(was, grund);
    Q_EMIT abgelehntChanged();
}

void Store::angenommen()
{
    if (m_abgelehnt) {
        m_abgelehnt.reset();
        Q_EMIT abgelehntChanged();
    }
}

} // namespace kx
