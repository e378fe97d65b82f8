/*
 * Answers HTTP requests on a local port the way the sync service would, from documents, users,
 * roles and reports held in memory. Bytes from a socket go into its connection's buffer; whole
 * requests are cut from it, recorded and answered one at a time per connection, either by a
 * prepared Vorgabe or by bearbeiten(), which checks protocol header and login and hands on to the
 * handler for the path. Writes to an existing document must name its current version, and each
 * accepted one appends a new Fassung. The methods a test calls directly work on the same state
 * without those checks, so they can play another client. Network traffic is handled by Qt signals
 * and timers, so it needs a running event loop.
 */
#include "support/SyncTestServer.h"

#include "base/Clock.h"
#include "base/JsonCoding.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace kx::test {

namespace {

// The number decides for a client, not this text; a status outside the list, which a Vorgabe may
// carry, gets the plain word "Status".
const char* grundText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Gives an empty text where the member yields no string, so callers cannot tell missing from
// empty; where that matters they use utf8() instead.
QString text(const JsonValue& v, std::string_view key)
{
    return v.member(key).toString().value_or(QString());
}

// A member whose value is a text given as UTF-8 bytes.
void utf8Schreiben(JsonWriter& w, std::string_view key, const QByteArray& text)
{
    w.key(key);
    w.string(std::string_view(text.constData(), std::size_t(text.size())));
}

// A member of the body that is a text, as UTF-8 bytes.
std::optional<QByteArray> utf8(const JsonValue& v, std::string_view key)
{
    // Unlike text(), this keeps missing and empty apart: "json":"" gives an empty array, no such
    // text gives nullopt.
    const auto text = v.member(key).toStringView();
    if (!text)
        return std::nullopt;
    // Copies the bytes, so the result does not hang on the view into the parsed body.
    return QByteArray(text->data(), qsizetype(text->size()));
}

double jetztUnix()
{
    // Seconds with a fraction: 1500 ms after the epoch becomes 1.5.
    return double(Clock::now().toMSecsSinceEpoch()) / 1000.0;
}

// The project's name inside its document, for the list. The client writes
// "id" and then "name" first, so a look at the start of the text finds it
// without reading a large document; anything else is read whole.
QString projektName(const QByteArray& json)
{
    // Matches only a text without blanks between the members and without a backslash in id or
    // name. An escaped name such as "A\"B" therefore fails here and goes to the parser, which
    // resolves the escape.
    static const QRegularExpression anfang(QStringLiteral(R"re(^\{"id":"[^"\\]*","name":"([^"\\]*)")re"));
    // The cut at 512 bytes may split a UTF-8 character, but only at the end. If the closing quote
    // of the name lies before the cut, the name is intact; if it does not, nothing matches and the
    // whole text is parsed.
    const auto treffer = anfang.match(QString::fromUtf8(json.left(512)));
    if (treffer.hasMatch())
        return treffer.captured(1);
    const auto doc = JsonDocument::parse(json);
    return doc ? text(doc->root(), "name") : QString();
}

} // namespace

// Versions rise by one and older ones stay in the list, which is what history and restore read.
// ersteVersion counts only for the very first text: with 5 the versions run 5, 6, 7.
void SyncTestServer::Dokument::schreiben(const QByteArray& json, const QString& von, qint64 ersteVersion)
{
    fassungen.push_back({fassungen.empty() ? ersteVersion : version() + 1, json, jetztUnix(), von});
}

SyncTestServer::SyncTestServer(QObject* parent) : QObject(parent)
{
    // Started once here; naechsteAnfrage() stamps each request with the milliseconds since, so a
    // test can compare the distances between requests.
    m_uhr.start();
    connect(&m_server, &QTcpServer::newConnection, this, &SyncTestServer::neueVerbindung);
    // Port 0 lets the system choose a free one, so servers living side by side do not collide;
    // url() asks for the chosen port.
    m_server.listen(QHostAddress::LocalHost, 0);
}

SyncTestServer::~SyncTestServer()
{
    // The sockets must be aborted while the members still exist, because their disconnected
    // handlers erase from m_verbindungen.
    stoppen();
}

QString SyncTestServer::url() const
{
    // Holds the real port only while the server listens; after stoppen() the port reads as 0, so a
    // test that wants to reach for the stopped server takes the address beforehand.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(m_praefix);
}

void SyncTestServer::stoppen()
{
    m_server.close();
    // Aborting emits disconnected, which takes the connection out of the map.
    std::vector<QPointer<QTcpSocket>> offen;
    // The sockets are collected first, since erasing entries while walking the map would
    // invalidate the loop's iterator.
    for (const auto& [socket, verbindung] : m_verbindungen)
        offen.push_back(verbindung.socket);
    // A QPointer turns null if its socket was deleted in the meantime, for instance as a
    // consequence of an earlier abort.
    for (const auto& socket : offen)
        if (socket)
            socket->abort();
}

SyncTestServer::Benutzer& SyncTestServer::benutzerAnlegen(const QString& username, const QString& password,
                                                          bool darfProjekteAnlegen)
{
    Benutzer b;
    // The ids count up from u1 by the number of users, so they stay unique only as long as no user
    // is taken out of the list.
    b.id = QStringLiteral("u%1").arg(m_benutzer.size() + 1);
    b.username = username;
    b.password = password;
    // "anna" gets the display name "Anna"; the user POST replaces it with the name from the body.
    b.name = username.left(1).toUpper() + username.mid(1);
    // Must be read before the push_back below: only the first user created is made tenant admin
    // here.
    b.istTenantAdmin = m_benutzer.empty();
    b.darfProjekteAnlegen = darfProjekteAnlegen;
    m_benutzer.push_back(b);
    return m_benutzer.back();
}

// Gives null for an unknown name. With two users of the same name the first wins, and the second
// can be reached only by id.
SyncTestServer::Benutzer* SyncTestServer::benutzer(const QString& username)
{
    for (Benutzer& b : m_benutzer)
        if (b.username == username)
            return &b;
    return nullptr;
}

// Tokens, roles and user documents hold the id rather than a pointer and come back to the user
// through this lookup.
SyncTestServer::Benutzer* SyncTestServer::benutzerMitId(const QString& id)
{
    for (Benutzer& b : m_benutzer)
        if (b.id == id)
            return &b;
    return nullptr;
}

// Asks for no password, so a test can log a user in directly; login() calls it after its own
// checks. Each call adds a token and leaves earlier ones valid. An unknown user gives an empty
// text.
QString SyncTestServer::tokenFuer(const QString& username)
{
    const Benutzer* b = benutzer(username);
    if (!b)
        return {};
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_tokens[token] = b->id;
    return token;
}

// The first number is merely reported by health(); the second is reported too and also makes
// bearbeiten() refuse older clients with 426.
void SyncTestServer::setProtokoll(qint64 protokoll, qint64 minClient)
{
    m_protokoll = protokoll;
    m_minClient = minClient;
}

qint64 SyncTestServer::personenVersion() const
{
    return m_personen.version();
}

QString SyncTestServer::personenJson() const
{
    return QString::fromUtf8(m_personen.json());
}

// Writes without asking for a version, as if another client had been faster: if the document goes
// from 3 to 4 here, a client's PUT with If-Match 3 then gets 409.
void SyncTestServer::personenSchreiben(const QString& json, const QString& von)
{
    m_personen.schreiben(json.toUtf8(), von, m_ersteVersion);
}

qint64 SyncTestServer::benutzerDocVersion(const QString& username) const
{
    // The lookup changes nothing but is not const, hence the cast; the result is kept as a pointer
    // to const.
    const auto* b = const_cast<SyncTestServer*>(this)->benutzer(username);
    // end() stands for an unknown user as well as for one without a document, so both give 0.
    const auto it = b ? m_benutzerDocs.find(b->id) : m_benutzerDocs.end();
    return it == m_benutzerDocs.end() ? 0 : it->second.version();
}

QString SyncTestServer::benutzerDocJson(const QString& username) const
{
    const auto* b = const_cast<SyncTestServer*>(this)->benutzer(username);
    const auto it = b ? m_benutzerDocs.find(b->id) : m_benutzerDocs.end();
    return it == m_benutzerDocs.end() ? QString() : QString::fromUtf8(it->second.json());
}

void SyncTestServer::benutzerDocSchreiben(const QString& username, const QString& json)
{
    // For an unknown username nothing is written; otherwise the first write creates the document.
    if (const Benutzer* b = benutzer(username))
        m_benutzerDocs[b->id].schreiben(json.toUtf8(), username, m_ersteVersion);
}

qint64 SyncTestServer::projektVersion(const QString& id) const
{
    const auto it = m_projekte.find(id);
    return it == m_projekte.end() ? 0 : it->second.doc.version();
}

QString SyncTestServer::projektJson(const QString& id) const
{
    const auto it = m_projekte.find(id);
    return it == m_projekte.end() ? QString() : QString::fromUtf8(it->second.doc.json());
}

QStringList SyncTestServer::projektIds() const
{
    QStringList ids;
    for (const auto& [id, p] : m_projekte)
        ids.append(id);
    return ids;
}

void SyncTestServer::projektSchreiben(const QString& id, const QString& json, const QString& username, const QString& rolle)
{
    projektAblegen(id, json.toUtf8(), username, rolle);
}

void SyncTestServer::projektAblegen(const QString& id, const QByteArray& json, const QString& username, const QString& rolle)
{
    // The access creates the project if it is new. The role is given only while there is no
    // version yet, so later writes leave the members as they are. A new project written for an
    // unknown username has no members, and no request gets to see it.
    Projekt& p = m_projekte[id];
    if (p.doc.fassungen.empty())
        if (const Benutzer* b = benutzer(username))
            p.rollen[b->id] = rolle;
    p.doc.schreiben(json, username, m_ersteVersion);
    // Kept beside the document so that the project list need not look into each text again.
    p.name = projektName(json);
}

// An empty role takes the user out, after which the project answers that user with 404 as if it
// did not exist. An unknown user or project changes nothing.
void SyncTestServer::setRolle(const QString& projektId, const QString& username, const std::optional<QString>& rolle)
{
    const Benutzer* b = benutzer(username);
    const auto it = m_projekte.find(projektId);
    if (!b || it == m_projekte.end())
        return;
    if (rolle)
        it->second.rollen[b->id] = *rolle;
    else
        it->second.rollen.erase(b->id);
}

std::vector<SyncTestServer::Fassung> SyncTestServer::projektFassungen(const QString& id) const
{
    const auto it = m_projekte.find(id);
    // A copy, so a test can keep it while further versions are written.
    return it == m_projekte.end() ? std::vector<Fassung>{} : it->second.doc.fassungen;
}

qint64 SyncTestServer::sessionVersion(const QString& id) const
{
    const auto it = m_sessions.find(id);
    return it == m_sessions.end() ? 0 : it->second.version();
}

QString SyncTestServer::sessionJson(const QString& id) const
{
    const auto it = m_sessions.find(id);
    return it == m_sessions.end() ? QString() : QString::fromUtf8(it->second.json());
}

QStringList SyncTestServer::sessionIds() const
{
    QStringList ids;
    for (const auto& [id, d] : m_sessions)
        ids.append(id);
    return ids;
}

void SyncTestServer::sessionSchreiben(const QString& id, const QString& json)
{
    // The author "andere" is fixed: this write stands for a different client, and it raises the
    // version past the one the tested client knows.
    m_sessions[id].schreiben(json.toUtf8(), QStringLiteral("andere"), m_ersteVersion);
}

QString SyncTestServer::externMelden(const QString& linkPfad, const QString& status, std::optional<double> restaufwand,
                                     const QString& text)
{
    // Takes what follows the last slash, so both "/s/abc" and a path with a prefix before it lead
    // to the token "abc".
    const QString token = linkPfad.section(QLatin1Char('/'), -1);
    const auto it = m_links.find(token);
    if (it == m_links.end())
        return {};
    // The empty first field is the id, which meldungAnlegen() then assigns; project, task and name
    // come from the link and not from the caller.
    return meldungAnlegen({QString(), it->second.projektId, it->second.aufgabeId, status, restaufwand, text,
                           it->second.externName});
}

QString SyncTestServer::meldungAnlegen(const Meldung& meldung)
{
    Meldung m = meldung;
    // With two reports present the next becomes m3. A given id is kept unchecked, so a test can
    // also place the same report twice.
    if (m.id.isEmpty())
        m.id = QStringLiteral("m%1").arg(m_meldungen.size() + 1);
    m_meldungen.push_back(m);
    return m.id;
}

std::vector<SyncTestServer::Anfrage> SyncTestServer::anfragen(const QString& methode, const QString& pfad) const
{
    // The path is a pattern that must match as a whole, against the decoded path without prefix or
    // leading slash: "projekte/[^/]+" finds projekte/p1 but not projekte/p1/historie. An empty
    // method matches every method.
    const QRegularExpression muster(QRegularExpression::anchoredPattern(pfad));
    std::vector<Anfrage> out;
    for (const Anfrage& a : m_anfragen)
        if ((methode.isEmpty() || a.methode == methode) && muster.match(a.pfad).hasMatch())
            out.push_back(a);
    return out;
}

// ---- HTTP ----

void SyncTestServer::neueVerbindung()
{
    // One signal may find several connections waiting, so all of them are taken.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Small answers go out at once instead of waiting for earlier data to be acknowledged,
        // which matters for tests that measure time.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_verbindungen[socket] = Verbindung{socket, {}, std::nullopt, 0, false};
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lesen(socket); });
        // The entry goes at once, the socket only later: it is still emitting this signal and must
        // not be deleted inside it. Answers still pending hold a QPointer and notice the deletion.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_verbindungen.erase(socket);
            socket->deleteLater();
        });
    }
}

void SyncTestServer::lesen(QTcpSocket* socket)
{
    const auto it = m_verbindungen.find(socket);
    if (it == m_verbindungen.end())
        return;
    // TCP knows no message borders: a read may bring part of a request or several, so everything
    // is gathered in the buffer first.
    it->second.puffer += socket->readAll();
    {
        // Acknowledges received data at once; otherwise a client that sends header and body
        // separately could wait for a delayed acknowledgement. Linux does not keep this setting
        // permanently, so it is renewed after each read.
        int eins = 1;
        ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &eins, sizeof eins);
    }
    weiter(socket);
}

// The next whole request in the connection's buffer, once it has arrived;
// the header is read once, then the body is awaited.
std::optional<SyncTestServer::Anfrage> SyncTestServer::naechsteAnfrage(Verbindung& verbindung) const
{
    // A header already read stays in the connection while its body is still arriving, so the next
    // call goes straight to the length check.
    if (!verbindung.kopf) {
        const qsizetype kopfEnde = verbindung.puffer.indexOf("\r\n\r\n");
        if (kopfEnde < 0)
            return std::nullopt;
        const QList<QByteArray> zeilen = verbindung.puffer.left(kopfEnde).split('\n');
        verbindung.kopf = Anfrage{};
        Anfrage& k = *verbindung.kopf;
        // "GET /x?y=1 HTTP/1.1" gives the method GET and the raw path /x; the query is dropped.
        // value() instead of an index makes a short line yield empty parts rather than an
        // out-of-range access.
        const QList<QByteArray> startzeile = zeilen.value(0).trimmed().split(' ');
        k.methode = QString::fromLatin1(startzeile.value(0));
        k.rohPfad = startzeile.value(1).split('?').value(0);
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            const QByteArray zeile = zeilen[i].trimmed();
            const qsizetype doppelpunkt = zeile.indexOf(':');
            // Names are stored in lower case, so the lookups here use spellings such as "if-match"
            // however the client wrote them.
            if (doppelpunkt > 0)
                k.header.insert(zeile.left(doppelpunkt).trimmed().toLower(), zeile.mid(doppelpunkt + 1).trimmed());
        }
        // The end of the body is known from this number alone; text that is no number counts as 0,
        // hence no body.
        verbindung.laenge = k.kopf("content-length").toLongLong();
        // The 4 covers the blank line itself; what remains begins with the first byte of the body.
        verbindung.puffer.remove(0, kopfEnde + 4);
    }
    if (verbindung.puffer.size() < verbindung.laenge)
        return std::nullopt;
    Anfrage a = std::move(*verbindung.kopf);
    // Moving out of the optional leaves it set, so without the reset the next request would be
    // taken for one whose header is already read.
    verbindung.kopf.reset();
    a.body = verbindung.puffer.left(verbindung.laenge);
    // Bytes beyond the body belong to the next request and stay in the buffer.
    verbindung.puffer.remove(0, verbindung.laenge);
    a.zeitMs = m_uhr.elapsed();
    const QByteArray praefix = m_praefix.toUtf8();
    // Split first, decode after: with the prefix cut off, /projekte/a%2Fb gives the two parts
    // "projekte" and "a/b". Empty parts fall away, so doubled slashes do not count. The prefix is
    // cut by length alone; weiter() checks whether it was really there.
    for (const QByteArray& teil : a.rohPfad.mid(praefix.size()).split('/'))
        if (!teil.isEmpty())
            a.teile.append(QUrl::fromPercentEncoding(teil));
    a.pfad = a.teile.join(QLatin1Char('/'));
    return a;
}

// Answers the next request of the connection, unless one is still being answered.
void SyncTestServer::weiter(QTcpSocket* socket)
{
    const auto it = m_verbindungen.find(socket);
    // While an answer is outstanding, further requests wait in the buffer, which keeps the answers
    // in the order of the requests.
    if (it == m_verbindungen.end() || it->second.beschaeftigt)
        return;
    Verbindung& verbindung = it->second;
    std::optional<Anfrage> naechste = naechsteAnfrage(verbindung);
    if (!naechste)
        return;
    const Anfrage a = std::move(*naechste);
    const bool imPraefix = a.rohPfad.startsWith(m_praefix.toUtf8() + '/');
    // Recorded before it is answered, so requests that are held, aborted or refused show up in
    // anfragen() too.
    m_anfragen.push_back(a);
    verbindung.beschaeftigt = true;
    // Comes before the Vorgabe is looked up, so a directly connected slot can still change how
    // this very request is answered.
    Q_EMIT angefragt(a);

    // Chosen and counted when the request arrives, even if the answer goes out much later.
    const std::optional<Vorgabe> v = passendeVorgabe(a);
    const QPointer<QTcpSocket> ziel(socket);
    // May run long after this call, so it holds copies and a QPointer. bearbeiten() runs only
    // inside it: a held or delayed request is judged by the state of the documents at the time it
    // is answered.
    auto antworten = [this, ziel, a, v, imPraefix] {
        if (!ziel)
            return;
        if (v && v->abbrechen) {
            ziel->abort();
            return;
        }
        // Any of the three settings asks for a damaged or slow answer. A status of 0 means the
        // Vorgabe supplies no answer: with only verzoegerungMs = 200, the regular one comes 200 ms
        // late.
        if (v && v->status != 0 && (v->koerperBytes >= 0 || v->tropfenMs > 0 || v->angesagt != -1))
            gestoertAntworten(ziel, *v);
        else if (v && v->status != 0)
            beantworten(ziel, {v->status, v->body, v->location, v->kopfZeilen});
        else
            beantworten(ziel, imPraefix ? bearbeiten(a) : fehler(404, QStringLiteral("Nicht gefunden")));
    };
    // Holding takes precedence over a delay; the answer then waits for freigeben() however long
    // that takes.
    if (v && v->festhalten)
        m_festgehalten.push_back(antworten);
    else if (v && v->verzoegerungMs > 0)
        QTimer::singleShot(v->verzoegerungMs, this, antworten);
    else
        antworten();
}

void SyncTestServer::freigeben()
{
    // The list is emptied before the answers run: each can let the connection's next request in,
    // which may be held again and join m_festgehalten. Such a one waits for the next freigeben().
    for (const auto& antworten : std::exchange(m_festgehalten, {}))
        antworten();
}

void SyncTestServer::beantworten(QTcpSocket* socket, const Antwort& antwort)
{
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(antwort.status) + ' ' + grundText(antwort.status) + "\r\n";
    if (!antwort.location.isEmpty())
        kopf += "Location: " + antwort.location + "\r\n";
    // Inserted as it is, so each extra line has to bring its own "\r\n".
    kopf += antwort.kopfZeilen;
    kopf += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(antwort.body.size()) + "\r\n\r\n";
    socket->write(kopf + antwort.body);
    // The connection may have ended while the answer was held or delayed; then there is nothing
    // left to continue.
    const auto it = m_verbindungen.find(socket);
    if (it == m_verbindungen.end())
        return;
    // Freed first, or weiter() would return at once. The call is needed because a request already
    // in the buffer triggers no further readyRead.
    it->second.beschaeftigt = false;
    weiter(socket);
}

// The connection stays busy: nothing after a broken answer is answered.
void SyncTestServer::gestoertAntworten(QTcpSocket* socket, const Vorgabe& v)
{
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(v.status) + ' ' + grundText(v.status)
                      + "\r\nContent-Type: application/json\r\n";
    // -2 announces no length, so only the closing connection marks the end of the body; 0 or more
    // is announced even if false; otherwise the size of the full body is. With a body of 100 bytes
    // and koerperBytes 40, the client is promised 100 and gets 40.
    if (v.angesagt == -2)
        kopf += "Connection: close\r\n\r\n";
    else
        kopf += "Content-Length: " + QByteArray::number(v.angesagt >= 0 ? v.angesagt : v.body.size()) + "\r\n\r\n";
    const QByteArray bytes = kopf + (v.koerperBytes >= 0 ? v.body.left(v.koerperBytes) : v.body);
    const bool schliessen = v.schliessen;
    // disconnectFromHost() still sends what was written before it closes, unlike abort(). Without
    // schliessen the connection stays open and the client waits for the rest.
    const auto ende = [socket, schliessen] {
        if (schliessen)
            socket->disconnectFromHost();
    };
    if (v.tropfenMs <= 0) {
        socket->write(bytes);
        ende();
        return;
    }
    // A child of the socket, so it disappears with it and its handler never meets a deleted
    // socket.
    auto* tropfen = new QTimer(socket);
    // The count must outlive this call and carry over from tick to tick.
    auto gesendet = std::make_shared<qsizetype>(0);
    connect(tropfen, &QTimer::timeout, socket, [socket, tropfen, bytes, gesendet, ende] {
        // One byte goes out per tick, header included: 130 bytes at 5 ms take about 650 ms, and
        // the tick after the last byte stops the timer and ends the answer.
        if (*gesendet >= bytes.size()) {
            tropfen->stop();
            ende();
            return;
        }
        socket->write(bytes.mid((*gesendet)++, 1));
    });
    tropfen->start(v.tropfenMs);
}

std::optional<SyncTestServer::Vorgabe> SyncTestServer::passendeVorgabe(const Anfrage& a)
{
    // The first entry that fits wins, so their order matters. Empty method and empty body text fit
    // everything, while the path pattern must match as a whole.
    for (Vorgabe& v : m_vorgaben) {
        // 0 means used up: the entry stays in the list but is passed over, which lets a later one
        // take its turn.
        if (v.anzahl == 0 || (!v.methode.isEmpty() && v.methode != a.methode))
            continue;
        if (!QRegularExpression(QRegularExpression::anchoredPattern(v.pfad)).match(a.pfad).hasMatch())
            continue;
        if (!v.koerperEnthaelt.isEmpty() && !a.body.contains(v.koerperEnthaelt))
            continue;
        // Only positive counts go down; a negative one applies without limit. With 2, the first
        // two fitting requests get this answer and the third is looked up further on.
        if (v.anzahl > 0)
            --v.anzahl;
        // A copy, so the list may change while an answer is held.
        return v;
    }
    return std::nullopt;
}

// ---- Protocol ----

SyncTestServer::Antwort SyncTestServer::fehler(int status, const QString& detail)
{
    return json(
        [&](JsonWriter& w) {
            JsonObjectWriter o(w);
            o.write("detail", detail);
        },
        status);
}

template<class F> SyncTestServer::Antwort SyncTestServer::json(F&& schreiben, int status)
{
    JsonWriter w;
    // The object writers in the callback are gone once it returns, before the bytes are taken.
    schreiben(w);
    return {status, w.takeBytes()};
}

// Used by login and user management alike; the password is left out of it.
void SyncTestServer::benutzerSchreiben(JsonWriter& w, const Benutzer& b)
{
    JsonObjectWriter o(w);
    o.write("id", b.id);
    o.write("username", b.username);
    o.write("name", b.name);
    o.write("ist_tenant_admin", b.istTenantAdmin);
    o.write("darf_projekte_anlegen", b.darfProjekteAnlegen);
    o.write("aktiv", b.aktiv);
}

SyncTestServer::Benutzer* SyncTestServer::angemeldet(const Anfrage& a)
{
    const QByteArray kopf = a.kopf("authorization");
    if (!kopf.startsWith("Bearer "))
        return nullptr;
    // 7 is the length of "Bearer ". The way goes from token to id to user, and the active flag is
    // read afresh each time, so deactivating a user blocks the next request although the token
    // still exists.
    const auto it = m_tokens.find(QString::fromUtf8(kopf.mid(7)));
    Benutzer* b = it == m_tokens.end() ? nullptr : benutzerMitId(it->second);
    return b && b->aktiv ? b : nullptr;
}

// No value means not a member, which the callers treat as if the project did not exist.
std::optional<QString> SyncTestServer::rolle(const Projekt& p, const Benutzer& b) const
{
    const auto it = p.rollen.find(b.id);
    if (it == p.rollen.end())
        return std::nullopt;
    return it->second;
}

SyncTestServer::Antwort SyncTestServer::bearbeiten(const Anfrage& a)
{
    // Health answers every client: it is where a client learns the contract.
    if (a.pfad == QLatin1String("health"))
        return m_healthVorhanden ? health() : fehler(404, QStringLiteral("Nicht gefunden"));
    // The order of the checks is visible to the client: a missing header gives 400 and a too old
    // client 426, both even before login, and only then does a missing login give 401.
    if (!a.hatKopf("x-protokoll"))
        return fehler(400, QStringLiteral("X-Protokoll fehlt"));
    // A value that is no number counts as 0 and is thus below any positive minimum.
    if (a.kopf("x-protokoll").toLongLong() < m_minClient)
        return fehler(426, QStringLiteral("Client zu alt"));
    const QString erster = a.teile.value(0);
    if (a.pfad == QLatin1String("auth/login") && a.methode == QLatin1String("POST"))
        return login(a);

    Benutzer* b = angemeldet(a);
    if (!b)
        return fehler(401, QStringLiteral("Nicht angemeldet"));
    // Another method than the two falls through to the 404 at the end; the user document below
    // behaves the same.
    if (a.pfad == QLatin1String("personen")) {
        if (a.methode == QLatin1String("GET"))
            return dokumentLesen(m_personen);
        if (a.methode == QLatin1String("PUT"))
            return dokumentSchreiben(m_personen, a, *b);
    }
    if (a.pfad == QLatin1String("benutzer-doc")) {
        // Lets a test make this one document fail with a chosen status while all the others keep
        // working.
        if (m_benutzerDocStatus != 0)
            return fehler(m_benutzerDocStatus, QString());
        // The access creates an empty document for a user who has none yet, so the first GET finds
        // one to answer with.
        if (a.methode == QLatin1String("GET"))
            return dokumentLesen(m_benutzerDocs[b->id]);
        if (a.methode == QLatin1String("PUT"))
            return dokumentSchreiben(m_benutzerDocs[b->id], a, *b);
    }
    if (erster == QLatin1String("projekte"))
        return a.teile.size() == 1 ? projekte(a, *b) : projekt(a, *b);
    if (erster == QLatin1String("sessions"))
        return sessions(a, *b);
    if (erster == QLatin1String("users") || erster == QLatin1String("verzeichnis"))
        return benutzerVerwaltung(a, *b);
    if (erster == QLatin1String("extern-rueckmeldungen"))
        return extern_(a, *b);
    return fehler(404, QStringLiteral("Nicht gefunden"));
}

SyncTestServer::Antwort SyncTestServer::health() const
{
    return json([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("status", QStringLiteral("ok"));
        o.write("protokoll", m_protokoll);
        o.write("min_client", m_minClient);
    });
}

SyncTestServer::Antwort SyncTestServer::login(const Anfrage& a)
{
    const auto doc = JsonDocument::parse(a.body);
    if (!doc)
        return fehler(400, QStringLiteral("Kein JSON"));
    const JsonValue r = doc->root();
    const Benutzer* b = benutzer(text(r, "username"));
    // Wrong tenant, unknown user, wrong password and inactive user get the same answer, so the
    // client cannot tell them apart.
    if (text(r, "tenant") != m_tenant || !b || b->password != text(r, "password") || !b->aktiv)
        return fehler(401, QStringLiteral("Anmeldung fehlgeschlagen"));
    const QString token = tokenFuer(b->username);
    return json([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("token", token);
        w.key("user");
        benutzerSchreiben(w, *b);
    });
}

// The document travels as a text inside the answer, not as nested JSON, so the client gets back
// exactly the characters that were stored.
SyncTestServer::Antwort SyncTestServer::dokumentLesen(const Dokument& d) const
{
    return json([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("version", d.version());
        utf8Schreiben(w, "json", d.json());
    });
}

SyncTestServer::Antwort SyncTestServer::dokumentSchreiben(Dokument& d, const Anfrage& a, const Benutzer& b)
{
    // A missing version is refused before anything is compared, so a client cannot overwrite by
    // accident.
    if (!a.hatKopf("if-match"))
        return fehler(428, QStringLiteral("If-Match fehlt"));
    // Two clients know version 3: the first PUT with If-Match 3 makes it 4, the second with 3 gets
    // 409 and has to fetch first. The header must be the bare number; in quotes it would read as
    // 0.
    if (a.kopf("if-match").toLongLong() != d.version())
        return fehler(409, QStringLiteral("Veraltet, der Server hat v%1").arg(d.version()));
    const auto doc = JsonDocument::parse(a.body);
    const auto neu = doc ? utf8(doc->root(), "json") : std::nullopt;
    if (!neu)
        return fehler(400, QStringLiteral("json fehlt"));
    // The text is stored as it came; whether it is valid JSON itself is not checked here.
    d.schreiben(*neu, b.username, m_ersteVersion);
    return json([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("version", d.version());
    });
}

SyncTestServer::Antwort SyncTestServer::projekte(const Anfrage& a, const Benutzer& b)
{
    if (a.methode == QLatin1String("GET")) {
        return json([&](JsonWriter& w) {
            w.beginArray();
            for (const auto& [id, p] : m_projekte) {
                // Projects in which the user has no role are left out instead of being marked.
                const auto r = rolle(p, b);
                if (!r)
                    continue;
                JsonObjectWriter o(w);
                o.write("doc_id", id);
                o.write("name", p.name);
                o.write("version", p.doc.version());
                o.write("rolle", *r);
            }
            w.endArray();
        });
    }
    if (a.methode != QLatin1String("POST"))
        return fehler(405, QString());
    if (!b.darfProjekteAnlegen)
        return fehler(403, QStringLiteral("Keine Berechtigung, Projekte anzulegen"));
    const auto doc = JsonDocument::parse(a.body);
    const QString id = doc ? text(doc->root(), "id") : QString();
    const auto neu = doc ? utf8(doc->root(), "json") : std::nullopt;
    if (id.isEmpty() || !neu)
        return fehler(400, QStringLiteral("id oder json fehlt"));
    // Creating never overwrites: a known id gives 409 along with its version, even if the user is
    // no member of that project.
    if (m_projekte.count(id))
        return fehler(409, QStringLiteral("Gibt es schon, v%1").arg(m_projekte[id].doc.version()));
    // The project is new at this point, so projektAblegen() does give the role, and its creator
    // becomes projekt_admin.
    projektAblegen(id, *neu, b.username, QStringLiteral("projekt_admin"));
    return json(
        [&](JsonWriter& w) {
            JsonObjectWriter o(w);
            o.write("version", m_projekte[id].doc.version());
        },
        201);
}

SyncTestServer::Antwort SyncTestServer::projekt(const Anfrage& a, const Benutzer& b)
{
    const auto it = m_projekte.find(a.teile.value(1));
    // Unknown project and missing membership give the same 404, so an outsider does not learn that
    // it exists.
    const auto r = it == m_projekte.end() ? std::nullopt : rolle(it->second, b);
    if (!r)
        return fehler(404, QStringLiteral("Projekt nicht gefunden"));
    Projekt& p = it->second;
    // Any other role may only read.
    const bool darfSchreiben = *r == QLatin1String("projekt_admin") || *r == QLatin1String("projekt_user");
    const QString teil = a.teile.value(2);
    const bool istGet = a.methode == QLatin1String("GET");

    if (a.teile.size() == 2) {
        if (istGet) {
            return json([&](JsonWriter& w) {
                JsonObjectWriter o(w);
                o.write("version", p.doc.version());
                utf8Schreiben(w, "json", p.doc.json());
                o.write("rolle", *r);
            });
        }
        if (!darfSchreiben)
            return fehler(403, QStringLiteral("Nur Leserecht"));
        Antwort antwort = dokumentSchreiben(p.doc, a, b);
        // After a refused write the document is unchanged, so this yields the same name again.
        p.name = projektName(p.doc.json());
        return antwort;
    }
    if (teil == QLatin1String("mitglieder")) {
        if (istGet) {
            return json([&](JsonWriter& w) {
                w.beginArray();
                for (const auto& [userId, rolle] : p.rollen) {
                    // A role may belong to an id without a user, since the list is taken over
                    // unchecked; its names are then empty.
                    const Benutzer* m = benutzerMitId(userId);
                    JsonObjectWriter o(w);
                    o.write("user_id", userId);
                    o.write("username", m ? m->username : QString());
                    o.write("name", m ? m->name : QString());
                    o.write("rolle", rolle);
                }
                w.endArray();
            });
        }
        // A tenant admin may do this too, but only as a member: without a role the request has
        // already ended with 404.
        if (*r != QLatin1String("projekt_admin") && !b.istTenantAdmin)
            return fehler(403, QStringLiteral("Nur für Projekt-Admins"));
        const auto doc = JsonDocument::parse(a.body);
        if (!doc || !doc->root().isArray())
            return fehler(400, QStringLiteral("Liste erwartet"));
        // The list replaces all members. Those who leave themselves out lose access from the next
        // request on; for a repeated user_id the last entry counts.
        p.rollen.clear();
        for (const JsonValue& e : doc->root().elements())
            p.rollen[text(e, "user_id")] = text(e, "rolle");
        return json([](JsonWriter& w) { JsonObjectWriter o(w); });
    }
    if (teil == QLatin1String("historie")) {
        if (a.teile.size() == 3 && istGet) {
            return json([&](JsonWriter& w) {
                w.beginArray();
                // Walked backwards, so the newest version comes first.
                for (auto f = p.doc.fassungen.rbegin(); f != p.doc.fassungen.rend(); ++f) {
                    JsonObjectWriter o(w);
                    o.write("version", f->version);
                    o.write("updated_at", f->updatedAt);
                    o.write("updated_by", f->updatedBy);
                }
                w.endArray();
            });
        }
        // The five parts are projekte, id, historie, version, wiederherstellen, which puts the
        // version at index 3.
        if (a.teile.size() == 5 && a.teile[4] == QLatin1String("wiederherstellen") && a.methode == QLatin1String("POST")) {
            if (!darfSchreiben)
                return fehler(403, QStringLiteral("Nur Leserecht"));
            const qint64 v = a.teile[3].toLongLong();
            for (const Fassung& f : p.doc.fassungen) {
                if (f.version != v)
                    continue;
                // Restoring appends instead of cutting back: version 2 restored out of 5 becomes
                // version 6 with the text of 2. f lies in the very vector that grows here, so its
                // text is handed over as a copy and the loop is left right after, before its
                // iterator is used again.
                p.doc.schreiben(QByteArray(f.json), b.username, m_ersteVersion);
                p.name = projektName(p.doc.json());
                return json([&](JsonWriter& w) {
                    JsonObjectWriter o(w);
                    o.write("version", p.doc.version());
                });
            }
            return fehler(404, QStringLiteral("Version nicht gefunden"));
        }
    }
    if (teil == QLatin1String("status-links") && a.methode == QLatin1String("POST")) {
        const auto doc = JsonDocument::parse(a.body);
        if (!doc)
            return fehler(400, QStringLiteral("Kein JSON"));
        // 32 hex digits without dashes or braces, so the token fits into a path as one part.
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        m_links[token] = {it->first, text(doc->root(), "aufgabe_id"), text(doc->root(), "titel"),
                          text(doc->root(), "extern_name")};
        return json([&](JsonWriter& w) {
            JsonObjectWriter o(w);
            // The prefix is included; externMelden() accepts this path as it is, since it looks
            // only at the last part.
            o.write("pfad", m_praefix + QStringLiteral("/s/") + token);
        });
    }
    return fehler(404, QStringLiteral("Nicht gefunden"));
}

SyncTestServer::Antwort SyncTestServer::sessions(const Anfrage& a, const Benutzer& b)
{
    const bool istGet = a.methode == QLatin1String("GET");
    if (a.teile.size() == 1 && istGet) {
        return json([&](JsonWriter& w) {
            w.beginArray();
            // Sessions know no roles: every logged-in user sees and writes all of them.
            for (const auto& [id, d] : m_sessions) {
                JsonObjectWriter o(w);
                o.write("doc_id", id);
                o.write("version", d.version());
            }
            w.endArray();
        });
    }
    if (a.teile.size() == 1 && a.methode == QLatin1String("POST")) {
        const auto doc = JsonDocument::parse(a.body);
        const QString id = doc ? text(doc->root(), "id") : QString();
        const auto neu = doc ? utf8(doc->root(), "json") : std::nullopt;
        if (id.isEmpty() || !neu)
            return fehler(400, QStringLiteral("id oder json fehlt"));
        // As with projects, an existing id is not overwritten; changes go through the PUT with
        // If-Match.
        if (m_sessions.count(id))
            return fehler(409, QStringLiteral("Gibt es schon, v%1").arg(m_sessions[id].version()));
        m_sessions[id].schreiben(*neu, b.username, m_ersteVersion);
        return json(
            [&](JsonWriter& w) {
                JsonObjectWriter o(w);
                o.write("version", m_sessions[id].version());
            },
            201);
    }
    // For a request without an id value(1) is empty instead of out of range; the size check below
    // then gives 404.
    const auto it = m_sessions.find(a.teile.value(1));
    if (a.teile.size() != 2 || it == m_sessions.end())
        return fehler(404, QStringLiteral("Session nicht gefunden"));
    if (istGet)
        return dokumentLesen(it->second);
    return dokumentSchreiben(it->second, a, b);
}

SyncTestServer::Antwort SyncTestServer::benutzerVerwaltung(const Anfrage& a, const Benutzer& b)
{
    // Comes before the admin check: every logged-in user may read the directory, which lists only
    // active users and no rights.
    if (a.pfad == QLatin1String("verzeichnis")) {
        return json([&](JsonWriter& w) {
            w.beginArray();
            for (const Benutzer& u : m_benutzer) {
                if (!u.aktiv)
                    continue;
                JsonObjectWriter o(w);
                o.write("id", u.id);
                o.write("username", u.username);
                o.write("name", u.name);
            }
            w.endArray();
        });
    }
    if (!b.istTenantAdmin)
        return fehler(403, QStringLiteral("Nur für Tenant-Admins"));
    if (a.teile.size() == 1 && a.methode == QLatin1String("GET")) {
        return json([&](JsonWriter& w) {
            w.beginArray();
            for (const Benutzer& u : m_benutzer)
                benutzerSchreiben(w, u);
            w.endArray();
        });
    }
    // From here on both POST and PATCH need a body, so it is parsed once for the two.
    const auto doc = JsonDocument::parse(a.body);
    if (!doc)
        return fehler(400, QStringLiteral("Kein JSON"));
    const JsonValue r = doc->root();
    if (a.teile.size() == 1 && a.methode == QLatin1String("POST")) {
        Benutzer& neu = benutzerAnlegen(text(r, "username"), text(r, "password"),
                                        r.member("darf_projekte_anlegen").toBool().value_or(false));
        // Replaces what benutzerAnlegen() derived on its own, the name and the admin flag.
        neu.name = text(r, "name");
        neu.istTenantAdmin = r.member("ist_tenant_admin").toBool().value_or(false);
        const Benutzer kopie = neu;
        return json([&](JsonWriter& w) { benutzerSchreiben(w, kopie); }, 201);
    }
    Benutzer* ziel = benutzerMitId(a.teile.value(1));
    if (a.teile.size() != 2 || a.methode != QLatin1String("PATCH") || !ziel)
        return fehler(404, QStringLiteral("Nicht gefunden"));
    // One field per PATCH, so the chain below, which stops at the first hit, cannot silently
    // ignore a second one.
    if (r.size() != 1)
        return fehler(400, QStringLiteral("Genau ein Feld erwartet"));
    // A field counts only with the right type: {"aktiv":false} deactivates the user,
    // {"aktiv":"nein"} runs through to the 400 at the end.
    if (const auto pw = r.member("password").toString())
        ziel->password = *pw;
    else if (const auto v = r.member("aktiv").toBool())
        ziel->aktiv = *v;
    else if (const auto v = r.member("ist_tenant_admin").toBool())
        ziel->istTenantAdmin = *v;
    else if (const auto v = r.member("darf_projekte_anlegen").toBool())
        ziel->darfProjekteAnlegen = *v;
    else
        return fehler(400, QStringLiteral("Unbekanntes Feld"));
    return json([&](JsonWriter& w) { benutzerSchreiben(w, *ziel); });
}

SyncTestServer::Antwort SyncTestServer::extern_(const Anfrage& a, const Benutzer& b)
{
    if (a.teile.size() == 1 && a.methode == QLatin1String("GET")) {
        return json([&](JsonWriter& w) {
            w.beginArray();
            for (const Meldung& m : m_meldungen) {
                const auto p = m_projekte.find(m.projektId);
                // Left out are reports already collected, those of unknown projects and those of
                // projects in which the user has no role.
                if (m.abgeholt || p == m_projekte.end() || !rolle(p->second, b))
                    continue;
                JsonObjectWriter o(w);
                o.write("id", m.id);
                o.write("projekt_id", m.projektId);
                o.write("aufgabe_id", m.aufgabeId);
                o.write("status", m.status);
                o.writeIfPresent("restaufwand", m.restaufwand);
                o.write("text", m.text);
                o.write("extern_name", m.externName);
            }
            w.endArray();
        });
    }
    if (a.pfad == QLatin1String("extern-rueckmeldungen/abgeholt") && a.methode == QLatin1String("POST")) {
        const auto doc = JsonDocument::parse(a.body);
        if (!doc)
            return fehler(400, QStringLiteral("Kein JSON"));
        // Reading alone does not use a report up: it keeps coming until its id is confirmed here.
        // Ids that match no report have no effect, and where several reports share an id all of
        // them are marked.
        for (const JsonValue& id : doc->root().member("ids").elements())
            for (Meldung& m : m_meldungen)
                if (m.id == id.toString())
                    m.abgeholt = true;
        return json([](JsonWriter& w) { JsonObjectWriter o(w); });
    }
    return fehler(404, QStringLiteral("Nicht gefunden"));
}

} // namespace kx::test
