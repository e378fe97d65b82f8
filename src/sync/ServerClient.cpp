#include "sync/ServerClient.h"

#include "base/Netzwerk.h"
#include "sync/ServerAntwort.h"
#include "sync/ServerFehler.h"
#include "sync/SyncNetz.h"
#include "sync/SyncVertrag.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

#include <unistd.h>

namespace kx {

namespace {

constexpr int zeitlimitMs = 15000;
// Generous for a large project on a slow line; a server that keeps sending
// a byte now and then must not hold a request for ever.
constexpr qint64 gesamtlimitStandardMs = 5 * 60 * 1000;
std::atomic<qint64> gesamtlimitMs = gesamtlimitStandardMs;

// The largest answer read: far above any real document (a whole large data
// folder is some hundred MB), and never more than a quarter of the memory.
qint64 antwortGrenzeStandard()
{
    const qint64 speicher = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
    constexpr qint64 hoechstens = 1024LL * 1024 * 1024;
    return speicher > 0 ? std::min(hoechstens, speicher / 4) : hoechstens;
}
std::atomic<qint64> antwortGrenze = antwortGrenzeStandard();

// The German message of a request that got no complete answer.
QString transportMeldung(NetzFehler fehler, const QString& fehlerText)
{
    switch (fehler) {
    case NetzFehler::zeitUeberschritten:
    case NetzFehler::abgebrochen:
        return QCoreApplication::translate("ServerClient", "Zeitüberschreitung: Der Server antwortet nicht mehr.");
    case NetzFehler::verbindungAbgelehnt:
        return QCoreApplication::translate("ServerClient", "Der Server ist nicht erreichbar (Verbindung abgelehnt).");
    case NetzFehler::hostUnbekannt:
        return QCoreApplication::translate("ServerClient", "Der Server wurde nicht gefunden.");
    case NetzFehler::verbindungGeschlossen:
    case NetzFehler::erneutSenden: // the body would have gone out again after the drop
        return QCoreApplication::translate("ServerClient",
                                           "Die Verbindung zum Server brach ab, bevor die Antwort vollständig war.");
    case NetzFehler::tlsFehlgeschlagen:
        return QCoreApplication::translate("ServerClient", "Die sichere Verbindung zum Server kam nicht zustande.");
    case NetzFehler::netzAusgefallen:
        return QCoreApplication::translate("ServerClient", "Keine Netzwerkverbindung.");
    case NetzFehler::protokollUnbekannt:
        return QCoreApplication::translate("ServerClient", "Die Adresse des Servers wird nicht unterstützt.");
    case NetzFehler::inhaltUnlesbar: // also a body that unpacks far beyond its size
        return QCoreApplication::translate("ServerClient",
                                           "Die Antwort des Servers ist nicht lesbar (beschädigt oder beim Entpacken zu groß).");
    case NetzFehler::anmeldungVerlangt:
        return QCoreApplication::translate("ServerClient", "Der Server oder ein Proxy verlangt eine Anmeldung.");
    case NetzFehler::modulFehlt: // the reason is our own, in German
        return QCoreApplication::translate("ServerClient", "Verbindung zum Server gestört: %1").arg(fehlerText);
    case NetzFehler::ohneFaden: // a whole German sentence of our own
        return fehlerText;
    case NetzFehler::keiner:
    case NetzFehler::zuGross: // told with the bound by the caller
    case NetzFehler::anderer:
        break;
    }
    // The network library's own text is English and often empty; it is no message.
    return QCoreApplication::translate("ServerClient", "Verbindung zum Server gestört.");
}

bool istLeerzeichen(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString ohneLeerzeichen(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && istLeerzeichen(text[start]))
        ++start;
    while (end > start && istLeerzeichen(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// "." and ".." would be a step within the server's paths whatever their
// encoding, and an empty component names no document.
bool istSegment(const QString& component)
{
    return !component.isEmpty() && component != QLatin1String(".") && component != QLatin1String("..");
}

// Every character of the detail text that is a digit, in order; -1 when
// there is none or the digits do not fit.
qint64 versionAusDetail(const QByteArray& body)
{
    const auto doc = JsonDocument::parse(body);
    const auto detail = doc ? doc->root().member("detail").toString() : std::nullopt;
    if (!detail)
        return -1;
    QString ziffern;
    for (const QChar c : *detail)
        if (c.isDigit())
            ziffern.append(QChar(u'0' + c.digitValue()));
    bool ok = false;
    const qint64 version = ziffern.toLongLong(&ok);
    return ok ? version : -1;
}

QString detailText(const QByteArray& body)
{
    const auto doc = JsonDocument::parse(body);
    return doc ? doc->root().member("detail").toString().value_or(QString()) : QString();
}

} // namespace

std::optional<ServerClient> ServerClient::erstellen(const QString& url, const std::optional<QString>& token)
{
    QString text = ohneLeerzeichen(url);
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    return ServerClient(parsed, token);
}

QUrl ServerClient::adresse(const Pfad& pfad) const
{
    QString path = m_baseURL.path(QUrl::FullyEncoded);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString& component : pfad)
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(component));
    QUrl url = m_baseURL;
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

QCoro::Task<ServerClient::Antwort> ServerClient::request(QString pfad, QString methode, std::optional<QByteArray> body,
                                                         std::optional<qint64> ifMatch) const
{
    co_return co_await request(pfad.split(QLatin1Char('/')), std::move(methode), std::move(body),
                               ifMatch);
}

QCoro::Task<ServerClient::Antwort> ServerClient::request(Pfad pfad, QString methode, std::optional<QByteArray> body,
                                                         std::optional<qint64> ifMatch) const
{
    for (const QString& component : pfad)
        if (!istSegment(component))
            throw SyncFehler(QCoreApplication::translate("ServerClient", "Ungültige Kennung „%1“ im Server-Pfad").arg(component));
    NetzAnfrage anfrage;
    anfrage.methode = methode.toLatin1();
    anfrage.adresse = adresse(pfad);
    anfrage.stille = std::chrono::milliseconds(zeitlimitMs);
    // A redirect would carry the token, or a login's password, to another host.
    anfrage.umleitung = NetzAnfrage::Umleitung::nie;
    anfrage.kopf.emplaceBack("Content-Type", "application/json");
    anfrage.kopf.emplaceBack("X-Protokoll", QByteArray::number(SyncVertrag::clientProtokoll));
    if (m_token)
        anfrage.kopf.emplaceBack("Authorization", "Bearer " + m_token->toUtf8());
    if (ifMatch)
        anfrage.kopf.emplaceBack("If-Match", QByteArray::number(*ifMatch));
    anfrage.koerper = body.value_or(QByteArray());

    // Sent and read on the sync's network thread: this thread gets the whole
    // body and never spends its time on a large answer arriving.
    const qint64 limit = gesamtlimitMs.load();
    const qint64 grenze = antwortGrenze.load();
    const SyncNetz::Abruf abruf = SyncNetz::senden(std::move(anfrage), grenze, limit);
    QFuture<SyncNetz::Ergebnis> ende = abruf.ergebnis();
    co_await QFuture<void>(ende);
    SyncNetz::Ergebnis ergebnis = ende.resultCount() > 0 ? ende.takeResult() : SyncNetz::Ergebnis{.fehler = NetzFehler::abgebrochen};

    if (ergebnis.zuGross)
        throw AntwortZuGross(grenze);
    if (ergebnis.abgelaufen)
        throw TransportFehler(
            QCoreApplication::translate("ServerClient",
                                        "Zeitüberschreitung: Der Server hat nicht innerhalb von %1 Sekunden "
                                        "vollständig geantwortet.")
                .arg(QLocale().toString(limit / 1000.0, 'g', 3)));
    const int status = ergebnis.status.value_or(-1);
    // A success whose body was cut or stalled after the headers is no success.
    const bool erfolg = status >= 200 && status <= 299;
    if (ergebnis.fehler != NetzFehler::keiner && (!ergebnis.status || erfolg))
        throw TransportFehler(transportMeldung(ergebnis.fehler, ergebnis.fehlerText));
    Antwort antwort{std::move(ergebnis.body), status};
    if (status == 409)
        throw ServerFehler::konflikt(versionAusDetail(antwort.body));
    if (status < 200 || status > 299)
        throw ServerFehler::http(status, detailText(antwort.body));
    co_return antwort;
}

void ServerClient::setGesamtlimit(std::optional<qint64> ms)
{
    gesamtlimitMs = ms.value_or(gesamtlimitStandardMs);
}

void ServerClient::setAntwortGrenze(std::optional<qint64> bytes)
{
    antwortGrenze = bytes.value_or(antwortGrenzeStandard());
}

QByteArray ServerClient::koerperAus(JsonWriter& w)
{
    if (w.failed())
        throw SyncFehler(w.failure());
    return w.takeBytes();
}

QCoro::Task<ServerKonto> ServerClient::login(QString url, QString tenant, QString username, QString password)
{
    const auto client = erstellen(url);
    if (!client)
        throw ServerFehler::keineURL();

    std::optional<Antwort> health;
    try {
        health = co_await client->request(pfad(QLatin1String("health")), GET);
    } catch (const std::exception&) {
        // A server without the health endpoint is still signed in to.
    }
    if (health) {
        if (const auto doc = JsonDocument::parse(health->body)) {
            const auto befund = SyncVertrag::ausAntwort(doc->root(), SyncVertrag::clientProtokoll);
            if (befund != SyncVertrag::Befund::passt())
                throw ServerFehler::protokoll(befund);
        }
    }

    const QByteArray body = koerper([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("tenant", tenant);
        o.write("username", username);
        o.write("password", password);
    });
    const Antwort antwort = co_await client->request(pfad(QLatin1String("auth"), QLatin1String("login")),
                                                     POST, body);
    const JsonDocument doc = ServerAntwort::lesen(antwort.body);
    const JsonValue root = doc.root();
    const JsonValue user = root.member("user");
    co_return ServerKonto{
        .url = url,
        .tenant = tenant,
        .username = username,
        .token = ServerAntwort::text(root, "token"),
        .anzeigeName = ServerAntwort::text(user, "name"),
        .benutzerId = ServerAntwort::text(user, "id"),
        .istTenantAdmin = ServerAntwort::wahrheit(user, "ist_tenant_admin", false),
        .darfProjekteAnlegen = ServerAntwort::wahrheit(user, "darf_projekte_anlegen", false),
    };
}

} // namespace kx
