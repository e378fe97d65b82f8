#include "sync/SyncLauf.h"

#include "base/SafePath.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"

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
    co_await bereich(tr("Mitarbeiter: "), &SyncLauf::personenBereich);
    co_await bereich(tr("Entwürfe: "), &SyncLauf::entwuerfeBereich);
    co_await bereich(tr("Projekte: "), &SyncLauf::projekteBereich);
    co_await bereich(tr("Transkripte: "), &SyncLauf::sessionsBereich);
    co_await bereich(tr("Status-Link: "), &SyncLauf::externBereich);
}

QCoro::Task<> SyncLauf::bereich(QString praefix, Bereich schritt)
{
    try {
        co_await (this->*schritt)();
    } catch (...) {
        fehler(praefix, std::current_exception());
    }
}

bool SyncLauf::neuGelistet(const QString& id, QSet<QString>& gelistet, const QString& ungueltig)
{
    if (gelistet.contains(id))
        return false;
    gelistet.insert(id);
    if (!SafePath::isSafeComponent(id)) {
        fehler(ungueltig.arg(zitiert(id)));
        return false;
    }
    return true;
}

QCoro::Task<SyncLauf::Schreibergebnis> SyncLauf::geschrieben(QCoro::Task<qint64> schreiben)
{
    Schreibergebnis ergebnis;
    try {
        ergebnis.version = co_await std::move(schreiben);
    } catch (const ServerFehler& f) {
        if (f.art() != ServerFehler::Art::konflikt && !f.istHttp(403))
            throw;
        ergebnis.abgelehnt = f;
    }
    co_return ergebnis;
}

void SyncLauf::fehler(const QString& praefix, std::exception_ptr e)
{
    fehler(praefix + fehlerMeldung(e));
}

QString SyncLauf::statusZeile() const
{
    const QString trenner = QStringLiteral(" · ");
    // Each failure is cut short, so the prefix and every area stay in view.
    if (!m_fehler.isEmpty())
        return tr("Fehler: ") + m_fehler.join(trenner);
    if (!m_meldungen.isEmpty())
        return m_meldungen.join(trenner);
    return tr("Synchron");
}

QString SyncLauf::zitiert(const QString& name)
{
    return u'„' + name + u'“';
}

} // namespace kx
