/*
 * Keeps one SteuerungsStand and renews it when its inputs change. geteilt() computes the first on
 * demand; after that, signals lead through anstossen() and a timer to rechnen(), which works in
 * place or on a worker thread, and uebernehmen() publishes the result. m_laeuft keeps a second
 * worker from starting, and m_veraltet remembers a change that arrives meanwhile.
 */
#include "ui/steering/SteuerungsRechner.h"

#include "base/Fadenpool.h"
#include "base/Tageswechsel.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"

#include <QFutureWatcher>

namespace kx {

namespace {
// Longer than this, and the next computation leaves the UI thread.
constexpr qint64 einFrameMs = 16;
} // namespace

SteuerungsRechner::SteuerungsRechner(ProjectStore& projects, PersonStore& personen, QObject* parent)
    : QObject(parent)
    , m_projects(projects)
    , m_personen(personen)
{
    m_anstoss.setSingleShot(true);
    m_anstoss.setInterval(0);
    connect(&m_anstoss, &QTimer::timeout, this, &SteuerungsRechner::rechnen);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &SteuerungsRechner::anstossen);
    connect(&m_personen, &PersonStore::poolChanged, this, &SteuerungsRechner::anstossen);
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &SteuerungsRechner::anstossen);
}

// Fills the mutable cache without emitting neuerStand, as the caller gets the result directly.
std::shared_ptr<const SteuerungsStand> SteuerungsRechner::geteilt() const
{
    if (!m_stand) {
        QElapsedTimer uhr;
        uhr.start();
        m_stand = std::make_shared<const SteuerungsStand>(SteuerungsStand::berechnen(eingabe()));
        m_dauerMs = uhr.elapsed();
    }
    return m_stand;
}

void SteuerungsRechner::setWochen(int wochen)
{
    if (wochen == m_wochen)
        return;
    m_wochen = wochen;
    anstossen();
}

SteuerungsStand::Eingabe SteuerungsRechner::eingabe() const
{
    return {m_projects.projects(), m_personen.personen(), m_personen.skills(), m_personen.teams(),
            m_personen.region(), m_wochen, Date::now()};
}

void SteuerungsRechner::anstossen()
{
    // Nothing shown yet: the first result will read the inputs as they are then.
    if (!m_stand)
        return;
    // Several signals of one change make one computation.
    m_veraltet = true;
    if (!m_anstoss.isActive())
        m_anstoss.start();
}

void SteuerungsRechner::rechnen()
{
    if (m_laeuft)
        return; // the running one ends with a look at m_veraltet
    // Cleared before the inputs are read, so that a later change sets it again and is not lost.
    m_veraltet = false;
    // A last run of 16 ms stays on this thread, one of 17 ms goes to the worker.
    if (m_dauerMs <= einFrameMs) {
        QElapsedTimer uhr;
        uhr.start();
        SteuerungsStand stand = SteuerungsStand::berechnen(eingabe());
        uebernehmen(std::move(stand), uhr.elapsed());
        return;
    }
    m_laeuft = true;
    auto* beobachter = new QFutureWatcher<std::pair<SteuerungsStand, qint64>>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter] {
        auto [stand, dauer] = beobachter->result();
        beobachter->deleteLater();
        // Must be reset before rechnen() below, which would otherwise return at once.
        m_laeuft = false;
        uebernehmen(std::move(stand), dauer);
        if (m_veraltet)
            rechnen();
    });
    // The capture calls eingabe() on this thread, so the worker reads its own input and not the
    // stores.
    beobachter->setFuture(Fadenpool::allgemein().zukunft([e = eingabe()] {
        QElapsedTimer uhr;
        uhr.start();
        SteuerungsStand stand = SteuerungsStand::berechnen(e);
        return std::pair{std::move(stand), uhr.elapsed()};
    }));
}

void SteuerungsRechner::uebernehmen(SteuerungsStand stand, qint64 dauerMs)
{
    m_dauerMs = dauerMs;
    // Stored before the signal, because listeners fetch the result through geteilt().
    m_stand = std::make_shared<const SteuerungsStand>(std::move(stand));
    Q_EMIT neuerStand();
}

} // namespace kx
