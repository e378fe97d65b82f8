#include "app/AppStart.h"

#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kx {

AppStart::AppStart(Stores stores, QObject* parent)
    : QObject(parent)
    , m_s(stores)
{
    // Every counted change hands the four stores to the sync engine, which
    // waits for quiet before it runs; without an account it does nothing.
    const auto geaendert = [this] { m_s.sync.changed(m_s.projects, m_s.personen, m_s.sessions, m_s.benutzer); };
    for (Store* s : std::initializer_list<Store*>{&m_s.projects, &m_s.personen, &m_s.sessions}) {
        connect(s, &Store::changeCounterChanged, this, geaendert);
        connect(s, &Store::geladen, this, [this] {
            if (m_gezeigt)
                startAufgabe();
        });
    }
}

bool AppStart::datenLaden() const
{
    return m_s.sessions.laedt() || m_s.projects.laedt() || m_s.personen.laedt();
}

void AppStart::fensterGezeigt()
{
    m_gezeigt = true;
    if (!m_gestartet)
        QTimer::singleShot(0, this, [this] { startAufgabe(); });
}

QCoro::Task<> AppStart::startAufgabe()
{
    // On the data as loaded: never on stores that are still reading their files.
    if (m_gestartet || datenLaden())
        co_return;
    m_gestartet = true;
    reparieren();
    Q_EMIT repariert();
    if (m_s.sync.kontoAktuell())
        co_await m_s.sync.syncNow(m_s.projects, m_s.personen, m_s.sessions, m_s.benutzer);
}

void AppStart::reparieren()
{
    m_s.personen.repariereLinks(m_s.projects);
    // Only a project that needs the repair is changed: copying all of them
    // (documents and all) held the window for a noticeable time.
    const RecordList<Project> stand = m_s.projects.projects();
    for (const Project& p : stand) {
        Project firmenProbe; // the firm repair reads and writes these two lists only
        firmenProbe.beteiligte = p.beteiligte;
        firmenProbe.firmen = p.firmen;
        if (!firmenProbe.firmenAbgleichen() && p.nummeriert())
            continue;
        // A project gone meanwhile is skipped; one refused stays as it was
        // loaded, and the banner names it.
        (void)m_s.projects.aendern(p.id, [](Project& kopie) {
            kopie.firmenAbgleichen();
            kopie.nummerierungAbgleichen();
        });
    }
    const auto& pool = m_s.personen.personen();
    if (std::any_of(pool.begin(), pool.end(), [](const Person& p) { return p.nummer == 0; }))
        m_s.personen.save();
}

} // namespace kx
