// The first two areas of a sync run: the tenant's people pool and the
// user's private drafts, one versioned document each.

#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "sync/ImHintergrund.h"
#include "sync/ServerFehler.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncEngine.h"
#include "sync/SyncLauf.h"

#include <QFileInfo>

#include <algorithm>

namespace kx {

namespace {

// The pool's content without its sync fields: whether it changed while an upload was under way.
bool gleicherInhalt(PersonStore::Datei a, PersonStore::Datei b)
{
    a.serverVersion = b.serverVersion = 0;
    a.syncDirty = b.syncDirty = false;
    return a == b;
}

bool istKonflikt(const ServerFehler& f)
{
    return f.art() == ServerFehler::Art::konflikt;
}

// The pool's text, encoded on the pool of threads (see the projects area).
QFuture<Hintergrundergebnis<QByteArray>> personenText(PersonStore::Datei pool)
{
    return imHintergrund([pool = std::move(pool)] { return SyncDokumente::personenJSON(pool); });
}

// An older server without the drafts document.
bool ohneEntwuerfe(const ServerFehler& f)
{
    return f.istHttp(404) || f.istHttp(405);
}

} // namespace

QCoro::Task<> SyncLauf::personenBereich()
{
    const ServerClient::DokumentStand server = co_await m_client.personenLesen();
    if (m_personStore.syncDirty()) {
        const PersonStore::Datei gesendet = m_personStore.datei();
        auto kodiert = personenText(gesendet);
        QByteArray text = (co_await kodiert).nehmen();
        std::optional<qint64> neu;
        try {
            neu = co_await m_client.personenSchreiben(std::move(text), gesendet.serverVersion);
        } catch (const ServerFehler& f) {
            if (!istKonflikt(f))
                throw;
        }
        if (neu)
            m_personStore.hochgeladen(*neu, !gleicherInhalt(gesendet, m_personStore.datei()));
        else
            personenKonflikt(server);
    } else if (m_personStore.serverVersion() < server.version && !server.json.isEmpty()) {
        auto gelesen = imHintergrund(dekodierFaden(), [json = server.json] { return SyncDokumente::personenAus(json); });
        PersonStore::Datei pool = (co_await gelesen).nehmen();
        if (m_personStore.syncDirty())
            co_return; // edited meanwhile: the next run decides
        m_personStore.uebernimm(std::move(pool), server.version);
    } else if (server.version == 0 && !m_personStore.personen().empty()) {
        // The first upload: a refusal here is an error like any other.
        const PersonStore::Datei gesendet = m_personStore.datei();
        auto kodiert = personenText(gesendet);
        QByteArray text = (co_await kodiert).nehmen();
        const qint64 neu = co_await m_client.personenSchreiben(std::move(text), 0);
        m_personStore.hochgeladen(neu, !gleicherInhalt(gesendet, m_personStore.datei()));
    }
}

// The server's drafts win; the local ones, which the server has not got,
// go to a backup first (owner-only, as their file). Where that backup
// fails, the local drafts stay and the next run meets the conflict again.
void SyncLauf::entwuerfeKonflikt(const ServerClient::DokumentStand& server)
{
    QString grund;
    const std::optional<QString> lokal = m_benutzerStore.json(&grund);
    const KonfliktSicherung::Ergebnis gesichert =
        lokal ? m_sicherung.sicherePrivat(lokal->toUtf8(), QStringLiteral("entwuerfe")) : KonfliktSicherung::Ergebnis{QString(), grund};
    if (!gesichert.gelungen()) {
        nichtGesichert(tr("Entwürfe: "), gesichert.fehler);
        return;
    }
    m_benutzerStore.uebernimm(QString::fromUtf8(server.json), server.version);
    meldung(tr("Entwürfe: Stand vom Server übernommen, dein Stand gesichert (%1)").arg(QFileInfo(gesichert.datei).fileName()));
}

// The server's pool as read at the start of the area wins; the local pool,
// as it is now, goes to a backup file and into an open conflict. Without a
// backup the local pool stays.
void SyncLauf::personenKonflikt(const ServerClient::DokumentStand& server)
{
    const QByteArray lokal = SyncDokumente::personenJSON(m_personStore.datei());
    const KonfliktSicherung::Ergebnis gesichert = m_sicherung.sichereJSON(lokal, QStringLiteral("mitarbeiter"));
    if (!gesichert.gelungen()) {
        nichtGesichert(tr("Mitarbeiter: "), gesichert.fehler);
        return;
    }
    SyncDokumente::uebernehmePersonen(server.json, server.version, m_personStore);
    const bool offen = std::any_of(m_engine.konflikte().begin(), m_engine.konflikte().end(),
                                   [](const SyncKonflikt& k) { return k.istMitarbeiter(); });
    if (!offen) {
        m_engine.konfliktHinzu({QUuid::createUuid(), QString(), tr("Mitarbeiter-Pool"),
                                SyncKonflikt::Mitarbeiter{lokal}, server.version, gesichert.datei, Date::now()});
    }
    meldung(tr("Mitarbeiter: Konflikt — Server-Stand übernommen, dein Stand gesichert (%1)")
                .arg(QFileInfo(gesichert.datei).fileName()));
}

QCoro::Task<> SyncLauf::entwuerfeBereich()
{
    std::optional<ServerClient::DokumentStand> server;
    try {
        server = co_await m_client.benutzerDocLesen();
    } catch (const ServerFehler& f) {
        if (!ohneEntwuerfe(f))
            throw;
    }
    if (!server)
        co_return;

    const bool erstesHochladen = server->version == 0 && !m_benutzerStore.entwuerfe().empty();
    if (!m_benutzerStore.syncDirty() && !erstesHochladen) {
        if (m_benutzerStore.serverVersion() < server->version && !server->json.isEmpty())
            m_benutzerStore.uebernimm(QString::fromUtf8(server->json), server->version);
        co_return;
    }

    const bool push = m_benutzerStore.syncDirty();
    const std::vector<Notiz> gesendet = m_benutzerStore.entwuerfe();
    QString grund;
    const std::optional<QString> json = m_benutzerStore.json(&grund);
    if (!json)
        throw SyncFehler(grund);
    const qint64 erwartet = push ? m_benutzerStore.serverVersion() : 0;
    std::optional<qint64> neu;
    bool konflikt = false;
    try {
        neu = co_await m_client.benutzerDocSchreiben(json->toUtf8(), erwartet);
    } catch (const ServerFehler& f) {
        // A refused first upload is an error; a refused push lets the server win.
        konflikt = istKonflikt(f) && push;
        if (!konflikt && !ohneEntwuerfe(f))
            throw;
    }
    if (neu) {
        m_benutzerStore.hochgeladen(*neu, m_benutzerStore.entwuerfe() != gesendet);
    } else if (konflikt) {
        entwuerfeKonflikt(*server);
    }
}

} // namespace kx
