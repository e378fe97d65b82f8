#include "stores/Store.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace kx {

Store::Store(StoreFileSpec layout, Laden laden, QObject* parent)
    : QObject(parent)
    , m_file(std::move(layout))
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
    // process's last store write.
    m_lesen.waitForFinished();
    m_file.flush();
}

void Store::ladenBeimStart(Laden laden)
{
    if (laden == Laden::sofort)
        leser()()();
}

void Store::laden()
{
    if (!laedt() || m_liest)
        return;
    uebernehmen(leser()());
}

void Store::ladenImHintergrund()
{
    if (!laedt() || m_liest)
        return;
    m_liest = true;
    m_lesen = QtConcurrent::run(leser());
    // A child of the store: a store gone before the read ends takes nothing over.
    auto* watcher = new QFutureWatcher<Uebernahme>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_liest = false;
        uebernehmen(watcher->result());
    });
    watcher->setFuture(m_lesen);
}

void Store::uebernehmen(const Uebernahme& uebernahme)
{
    uebernahme();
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
