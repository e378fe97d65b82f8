#include "sync/SyncLauf.h"

#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"

#include <QCoreApplication>

namespace kx {

SyncLauf::SyncLauf(SyncEngine& engine, ServerClient client, ProjectStore& projectStore, PersonStore& personStore,
                   SessionStore& sessionStore, BenutzerStore& benutzerStore)
    : m_engine(engine)
    , m_client(std::move(client))
    , m_projectStore(projectStore)
    , m_personStore(personStore)
    , m_sessionStore(sessionStore)
    , m_benutzerStore(benutzerStore)
    , m_sicherung(engine.datenOrdner())
{
}

QCoro::Task<> SyncLauf::ausfuehren()
{
    co_await personen();
    co_await entwuerfe();
    co_await projekte();
    co_await sessions();
    co_await extern_();
}

// Each area catches what its steps throw; one line per failure, the next area goes on.
QCoro::Task<> SyncLauf::personen()
{
    try {
        co_await personenBereich();
    } catch (...) {
        fehler(QCoreApplication::translate("SyncLauf", "Mitarbeiter: "), std::current_exception());
    }
}

QCoro::Task<> SyncLauf::entwuerfe()
{
    try {
        co_await entwuerfeBereich();
    } catch (...) {
        fehler(QCoreApplication::translate("SyncLauf", "Entwürfe: "), std::current_exception());
    }
}

QCoro::Task<> SyncLauf::projekte()
{
    try {
        co_await projekteBereich();
    } catch (...) {
        fehler(QCoreApplication::translate("SyncLauf", "Projekte: "), std::current_exception());
    }
}

QCoro::Task<> SyncLauf::sessions()
{
    try {
        co_await sessionsBereich();
    } catch (...) {
        fehler(QCoreApplication::translate("SyncLauf", "Transkripte: "), std::current_exception());
    }
}

QCoro::Task<> SyncLauf::extern_()
{
    try {
        co_await externBereich();
    } catch (...) {
        fehler(QCoreApplication::translate("SyncLauf", "Status-Link: "), std::current_exception());
    }
}

void SyncLauf::fehler(const QString& praefix, std::exception_ptr e)
{
    m_fehler.append(praefix + fehlerMeldung(e));
}

QString SyncLauf::statusZeile() const
{
    const QString trenner = QStringLiteral(" · ");
    if (!m_fehler.isEmpty())
        return QCoreApplication::translate("SyncLauf", "Fehler: ") + m_fehler.join(trenner);
    if (!m_meldungen.isEmpty())
        return m_meldungen.join(trenner);
    return QCoreApplication::translate("SyncLauf", "Synchron");
}

} // namespace kx
