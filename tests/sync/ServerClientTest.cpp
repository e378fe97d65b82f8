/*
 * Checks the client's transport layer: how addresses and headers are built, how status codes and
 * broken transfers become errors, how the size bound and the overall time limit end a transfer,
 * and how a login proceeds. Most tests script one answer on the fixture's server, run a call with
 * warte or fehlerVon and compare the error type and its exact German text; EndlosServer supplies
 * answers that do not end. The bound and the time limit are static settings of ServerClient shared
 * by all clients, so tests that change them reset them through a scope guard, which also runs when
 * an ASSERT leaves the test early. Elapsed times are checked to tell which limit ended a transfer.
 */
#include "SyncClientFixture.h"

#include "support/EndlosServer.h"
#include "support/QtMeldungen.h"
#include "support/OhneModule.h"
#include "sync/SyncNetz.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <unistd.h>

namespace kx::test {
namespace {

using Pfad = ServerClient::Pfad;

TEST(ServerClientAdresse, NormalisesOnlyBlanksAndMissingScheme)
{
    // One typed address and the base URL it must lead to.
    struct Fall {
        QString eingabe;
        QString erwartet; // empty: no client
    };
    // Blanks and tabs around the address go, a missing scheme becomes http, and the host is
    // lowered while the case of the path stays. A line break at the end is not trimmed away and
    // makes the address unusable, as does a blank inside the host.
    const Fall faelle[] = {
        {QStringLiteral(" \tserver.example:8080 "), QStringLiteral("http://server.example:8080")},
        {QStringLiteral("https://server.example/sync/"), QStringLiteral("https://server.example/sync/")},
        {QStringLiteral("http://Server.Example/Pfad"), QStringLiteral("http://server.example/Pfad")},
        {QStringLiteral("server.example\n"), QString()},
        {QStringLiteral("http://exa mple"), QString()},
        {QString(), QString()},
    };
    for (const Fall& f : faelle) {
        const auto client = ServerClient::erstellen(f.eingabe);
        // QString compares null and empty as equal, so a missing client matches the rows that
        // expect an empty text.
        EXPECT_EQ(client ? client->baseURL().toString() : QString(), f.erwartet) << f.eingabe.toStdString();
    }
}

// A slash inside a component has to become %2F, or "a/b c" would address two segments. The base is
// given once with and once without a closing slash, and both must join with exactly one.
TEST(ServerClientAdresse, PathComponentsAreOneSegmentEach)
{
    const auto client = ServerClient::erstellen(QStringLiteral("http://h/api/"));
    ASSERT_TRUE(client);
    EXPECT_EQ(client->adresse(ServerClient::pfad(QStringLiteral("projekte"), QStringLiteral("a/b c"))).toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/api/projekte/a%2Fb%20c"));
    EXPECT_EQ(ServerClient::erstellen(QStringLiteral("h"))->adresse(ServerClient::pfad(QStringLiteral("health"))).toString(),
              QStringLiteral("http://h/health"));
}

// A call without a version sends no If-Match and a GET has an empty body; the PUT with version 12
// carries both.
TEST_F(SyncClientTest, HeadersOnEveryRequest)
{
    warte(client->request(QStringLiteral("personen"), QStringLiteral("GET")));
    const auto& get = letzte();
    EXPECT_EQ(get.kopf("Content-Type"), "application/json");
    EXPECT_EQ(get.kopf("X-Protokoll"), "1");
    EXPECT_TRUE(get.kopf("Authorization").startsWith("Bearer "));
    EXPECT_FALSE(get.hatKopf("If-Match"));
    EXPECT_TRUE(get.body.isEmpty());

    antwortet(QStringLiteral("PUT"), QStringLiteral("x"), 200, "{}");
    warte(client->request(QStringLiteral("x"), QStringLiteral("PUT"), QByteArray("{\"a\":1}"), 12));
    EXPECT_EQ(letzte().kopf("If-Match"), "12");
    EXPECT_EQ(letzte().body, "{\"a\":1}");
}

TEST_F(SyncClientTest, AuthorizationFollowsTheToken)
{
    // No token and an empty token are different cases: the first leaves the header out, the second
    // still sends it with nothing after the scheme. The server refuses both.
    auto ohne = *ServerClient::erstellen(server->url());
    EXPECT_THROW(warte(ohne.request(QStringLiteral("personen"), QStringLiteral("GET"))), ServerFehler);
    EXPECT_FALSE(letzte().hatKopf("Authorization"));

    auto leer = *ServerClient::erstellen(server->url(), QString());
    EXPECT_THROW(warte(leer.request(QStringLiteral("personen"), QStringLiteral("GET"))), ServerFehler);
    EXPECT_TRUE(letzte().hatKopf("Authorization"));
    EXPECT_EQ(letzte().kopf("Authorization"), "Bearer");  // the blank after "Bearer" is trimmed by the header parser
}

// A redirect would carry the token (or a login's password) to another host.
TEST_F(SyncClientTest, RedirectsAreNotFollowed)
{
    // A second server records whatever reaches it, so its empty request list at the end shows that
    // none of the redirects was followed.
    SyncTestServer ziel;
    // 307 and 308 are the ones where a following client repeats the method and body unchanged; 301
    // and 302 may be turned into a GET.
    for (const int status : {301, 302, 307, 308}) {
        // With anzahl 1 each entry serves a single request, so the next status in the loop gets
        // its own answer.
        server->vorgabe({.methode = QStringLiteral("PUT"), .pfad = QStringLiteral(".*"), .status = status, .body = "{}",
                         .anzahl = 1, .location = (ziel.url() + QStringLiteral("/personen")).toUtf8()});
        try {
            warte(client->request(QStringLiteral("personen"), QStringLiteral("PUT"), QByteArray("{}"), 1));
            ADD_FAILURE() << status << ": keine Ausnahme";
        } catch (const ServerFehler& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::number(status))) << e.what();
        }
    }
    EXPECT_TRUE(ziel.anfragen().empty());
}

TEST_F(SyncClientTest, ServerBelowAPathPrefixGetsEveryRequestBelowIt)
{
    server->setPraefix(QStringLiteral("/api"));
    // The closing slash is added on purpose: the path on the wire must come out as /api/personen,
    // without a doubled slash.
    auto unten = *ServerClient::erstellen(server->url() + QStringLiteral("/"), server->tokenFuer(QStringLiteral("anna")));
    warte(unten.personenLesen());
    EXPECT_EQ(letzte().rohPfad, "/api/personen");
}

TEST_F(SyncClientTest, IdsStayOneComponentOnTheWire)
{
    // Were the slash left unescaped, resolving the dots would turn projekte/../users into users, a
    // different resource.
    server->projektSchreiben(QStringLiteral("../users"), QStringLiteral("{}"), QStringLiteral("anna"));
    const auto stand = warte(client->projektLesen(QStringLiteral("../users")));
    EXPECT_EQ(stand.json, QByteArray("{}"));
    EXPECT_EQ(letzte().teile, QStringList({QStringLiteral("projekte"), QStringLiteral("../users")}));

    server->anfragenLoeschen();
    // Escaping cannot help here: dots are unreserved in URLs, and a segment of one or two dots is
    // removed when the path is normalised, while an empty id would address the collection. These
    // ids therefore fail before a request is sent, as the empty request list shows.
    for (const QString& id : {QStringLiteral(".."), QStringLiteral("."), QString()})
        EXPECT_TRUE(fehlerVon<SyncFehler>(client->projektLesen(id)));
    EXPECT_TRUE(server->anfragen().empty());
}

TEST_F(SyncClientTest, StatusMapsToErrors)
{
    // One scripted answer with the error kind and the full message it must produce.
    struct Fall {
        int status;
        QByteArray body;
        ServerFehler::Art art;
        QString meldung;
    };
    // For a 409 the version is made of all digits in the detail text: "Server hat v12" gives 12
    // and "3 und 5" gives 35. It is -1 if the body is no JSON, if the detail is no text, or if the
    // number does not fit, as with twenty nines against a 64-bit maximum of about 9.2 * 10^18.
    // Other statuses append the detail only if it is text, cut to 300 characters plus an ellipsis.
    const Fall faelle[] = {
        {409, "kein json", ServerFehler::Art::konflikt, QStringLiteral("Versionskonflikt (Server: v-1).")},
        {409, R"({"detail":"Server hat v12"})", ServerFehler::Art::konflikt, QStringLiteral("Versionskonflikt (Server: v12).")},
        {409, R"({"detail":"3 und 5"})", ServerFehler::Art::konflikt, QStringLiteral("Versionskonflikt (Server: v35).")},
        {409, R"({"detail":"99999999999999999999"})", ServerFehler::Art::konflikt, QStringLiteral("Versionskonflikt (Server: v-1).")},
        {409, R"({"detail":7})", ServerFehler::Art::konflikt, QStringLiteral("Versionskonflikt (Server: v-1).")},
        {422, R"({"detail":["a"]})", ServerFehler::Art::http, QStringLiteral("Server-Fehler 422")},
        {403, R"({"detail":"Nur Leserecht"})", ServerFehler::Art::http, QStringLiteral("Server-Fehler 403: Nur Leserecht")},
        {500, "", ServerFehler::Art::http, QStringLiteral("Server-Fehler 500")},
        {500, R"({"detail":")" + QByteArray(1 << 20, 'y') + R"("})", ServerFehler::Art::http,
         QStringLiteral("Server-Fehler 500: ") + QString(300, u'y') + u'…'},
    };
    for (const Fall& f : faelle) {
        antwortet(QStringLiteral("GET"), QStringLiteral("personen"), f.status, f.body);
        const auto fehler = fehlerVon<ServerFehler>(client->request(QStringLiteral("personen"), QStringLiteral("GET")));
        ASSERT_TRUE(fehler) << f.body.constData();
        EXPECT_EQ(fehler->art(), f.art);
        EXPECT_EQ(fehler->meldung(), f.meldung);
    }
}

TEST_F(SyncClientTest, SuccessWithoutBodyFailsOnlyWhereTheAnswerIsRead)
{
    // The bare request hands the answer on without parsing it, so an empty body is no error at
    // this level.
    antwortet(QStringLiteral("GET"), QStringLiteral("personen"), 204, "");
    const auto antwort = warte(client->request(QStringLiteral("personen"), QStringLiteral("GET")));
    EXPECT_EQ(antwort.status, 204);

    antwortet(QStringLiteral("GET"), QStringLiteral("personen"), 201, "");
    // The status 201 counts as success; it is the parsing of the empty body that fails, so the
    // error is a plain SyncFehler and not a ServerFehler.
    const auto fehler = fehlerVon<SyncFehler>(client->personenLesen());
    ASSERT_TRUE(fehler);
    EXPECT_FALSE(dynamic_cast<const ServerFehler*>(&*fehler));
    EXPECT_FALSE(fehler->meldung().isEmpty());
}

TEST_F(SyncClientTest, ACutConnectionIsATransportError)
{
    server->vorgabe({.pfad = QStringLiteral("personen"), .abbrechen = true});
    EXPECT_TRUE(fehlerVon<TransportFehler>(client->personenLesen()));

    // Now nothing listens on the port any more: a connection that cannot be opened gives the same
    // error type as one that is cut.
    server->stoppen();
    EXPECT_TRUE(fehlerVon<TransportFehler>(client->personenLesen()));
}

// A success that never arrives whole is no success, however it breaks off;
// a dripping server is stopped by the overall limit.
TEST_F(SyncClientTest, ABrokenSuccessIsATransportErrorInGerman)
{
    // In milliseconds; the message shows it as 0,4 seconds, with a decimal comma.
    ServerClient::setGesamtlimit(400);
    const auto zuruecksetzen = qScopeGuard([] { ServerClient::setGesamtlimit(std::nullopt); });
    const QByteArray body = R"({"version":3,"json":"{}"})";
    const QString abbruch = QStringLiteral("Die Verbindung zum Server brach ab, bevor die Antwort vollständig war.");
    const QString zuLang = QStringLiteral("Zeitüberschreitung: Der Server hat nicht innerhalb von 0,4 Sekunden vollständig geantwortet.");
    struct Fall {
        const char* was;
        SyncTestServer::Vorgabe vorgabe;
        QString meldung;
    };
    // With schliessen the server closes after koerperBytes and the break is noticed at once.
    // Without it the connection stays open and silent, so the time limit has to act. The dripping
    // answer keeps sending, which a limit on silence alone would not stop.
    const Fall faelle[] = {
        {"cut body", {.pfad = QStringLiteral("personen"), .status = 200, .body = body, .anzahl = 1, .koerperBytes = 5, .schliessen = true}, abbruch},
        {"cut after the header", {.pfad = QStringLiteral("personen"), .status = 200, .body = body, .anzahl = 1, .koerperBytes = 0, .schliessen = true}, abbruch},
        {"stalled body", {.pfad = QStringLiteral("personen"), .status = 200, .body = body, .anzahl = 1, .koerperBytes = 5}, zuLang},
        {"dripping", {.pfad = QStringLiteral("personen"), .status = 200, .body = body, .anzahl = 1, .tropfenMs = 40}, zuLang},
    };
    for (const Fall& f : faelle) {
        server->vorgabe(f.vorgabe);
        QElapsedTimer uhr;
        uhr.start();
        const auto fehler = fehlerVon<TransportFehler>(client->personenLesen());
        ASSERT_TRUE(fehler) << f.was;
        EXPECT_EQ(fehler->meldung(), f.meldung) << f.was;
        // Far above the 400 ms limit to leave room for a slow machine, yet short enough to notice
        // a limit that does not act.
        EXPECT_LT(uhr.elapsed(), 2500) << f.was;
    }

    // A slow answer that ends within the limit is read.
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = body, .anzahl = 1, .tropfenMs = 1});
    // Replaces the 400 ms for the requests that follow; the guard above still resets it at the
    // end.
    ServerClient::setGesamtlimit(5000);
    EXPECT_EQ(warte(client->personenLesen()).version, 3);
}

// An answer that cannot be unpacked is told in German, never in the
// network library's English.
TEST_F(SyncClientTest, AnUnreadableAnswerIsATransportErrorInGerman)
{
    // The header promises deflate, but the body is plain text, so the transfer is complete and
    // only the unpacking fails.
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = "kein deflate", .anzahl = 1,
                     .kopfZeilen = "Content-Encoding: deflate\r\n"});
    const auto fehler = fehlerVon<TransportFehler>(client->personenLesen());
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist nicht lesbar (beschädigt oder beim Entpacken zu groß)."));
}

// A packed answer is taken whatever it unpacks to while it stays within the
// bound: a large project of much repeated text packs far more than the 40
// times a packing library's own rule allows. One that unpacks beyond the
// bound is refused by the bound while it unpacks, within a moment.
TEST_F(SyncClientTest, APackedAnswerWithinTheBoundIsTakenHoweverFarItUnpacks)
{
    // The bound of 16 MiB is 16,777,216 bytes, above the text of a little over 12 million
    // characters; the generous time limit keeps it from being the one that ends a transfer.
    ServerClient::setAntwortGrenze(16 << 20);
    ServerClient::setGesamtlimit(20000);
    const auto zuruecksetzen = qScopeGuard([] {
        ServerClient::setAntwortGrenze(std::nullopt);
        ServerClient::setGesamtlimit(std::nullopt);
    });
    QString notizen;
    // The counter modulo 7 yields just seven different lines, which is what makes the text pack so
    // well.
    for (int i = 0; notizen.size() < 12'000'000; ++i)
        notizen += QStringLiteral("Abstimmung Statik, Punkt %1 offen bis zur nächsten Baubesprechung.\n").arg(i % 7);
    // A raw line break is not allowed inside a JSON string, so each becomes a backslash and an n
    // before the text is put into the document.
    server->projektSchreiben(QStringLiteral("p-gross"), QStringLiteral(R"({"id":"p-gross","notes":"%1"})").arg(notizen.replace(u'\n', QStringLiteral("\\n"))),
                             QStringLiteral("anna"));
    // Fetched unpacked first, so that the packed copy holds exactly the server's own answer. This
    // has to come before the scripted entry below, which would otherwise be used up by this
    // request.
    const QByteArray antwort = warte(client->request(ServerClient::pfad(QStringLiteral("projekte"), QStringLiteral("p-gross")), GET)).body;
    // qCompress puts four bytes with the unpacked length in front of the stream, and they are no
    // part of what HTTP calls deflate.
    const QByteArray gepackt = qCompress(antwort, 9).mid(4); // a zlib stream
    ASSERT_GT(antwort.size(), 12'000'000);
    // Makes sure the example really goes far past a ratio of 40; with a text that packs less the
    // test would prove nothing.
    ASSERT_GT(antwort.size(), 100 * gepackt.size()) << antwort.size() / gepackt.size() << " times";
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("projekte/p-gross"), .status = 200, .body = gepackt,
                     .anzahl = 1, .kopfZeilen = "Content-Encoding: deflate\r\n"});
    EXPECT_EQ(warte(client->projektLesen(QStringLiteral("p-gross"))).json, server->projektJson(QStringLiteral("p-gross")).toUtf8());

    // Unpacks to 64 MiB, four times the bound, while the packed size on the wire stays far below
    // it. Only counting the unpacked bytes can refuse it.
    const QByteArray bombe = qCompress(QByteArray(64 << 20, '\0'), 9).mid(4); // some 64 KB
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = bombe, .anzahl = 1,
                     .kopfZeilen = "Content-Encoding: deflate\r\n"});
    QElapsedTimer uhr;
    uhr.start();
    const auto fehler = fehlerVon<TransportFehler>(client->personenLesen());
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist größer als 16 MB und wurde nicht gelesen."));
    // A quarter of the 20 s time limit, so the bound must have been the cause.
    EXPECT_LT(uhr.elapsed(), 5000);
}

// An answer beyond the bound is refused as soon as it is known to be: by
// its announced length before any of it is read, or while it streams in.
// Either way within a moment, not after the time-out, and in German.
TEST_F(SyncClientTest, AnAnswerAboveTheBoundIsATransportErrorInGerman)
{
    ServerClient::setAntwortGrenze(64 * 1024);
    ServerClient::setGesamtlimit(20000);
    const auto zuruecksetzen = qScopeGuard([] {
        ServerClient::setAntwortGrenze(std::nullopt);
        ServerClient::setGesamtlimit(std::nullopt);
    });
    // About 1 MiB, sixteen times the bound of 64 KiB.
    const QByteArray gross = R"({"version":3,"json":")" + QByteArray(1024 * 1024, 'x') + R"("})";
    struct Fall {
        const char* was;
        SyncTestServer::Vorgabe vorgabe;
    };
    // Both stall after what they send: only the bound can end them early.
    const Fall faelle[] = {
        {"announced 1.5 GB", {.pfad = QStringLiteral("personen"), .status = 200, .body = gross, .anzahl = 1, .koerperBytes = 100,
                              .angesagt = 1536LL * 1024 * 1024}},
        {"streamed without a length", {.pfad = QStringLiteral("personen"), .status = 200, .body = gross, .anzahl = 1,
                                       .koerperBytes = gross.size(), .angesagt = -2}},
    };
    for (const Fall& f : faelle) {
        server->vorgabe(f.vorgabe);
        QElapsedTimer uhr;
        uhr.start();
        const auto fehler = fehlerVon<TransportFehler>(client->personenLesen());
        ASSERT_TRUE(fehler) << f.was;
        EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist größer als 64 kB und wurde nicht gelesen."))
            << f.was << ": " << fehler->meldung().toStdString();
        EXPECT_LT(uhr.elapsed(), 5000) << f.was;
    }

    // An answer within the bound is read.
    const QByteArray passend = R"({"version":4,"json":")" + QByteArray(60 * 1024, 'x') + R"("})";
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = passend, .anzahl = 1});
    EXPECT_EQ(warte(client->personenLesen()).version, 4);
}

// An answer that never ends, or unpacks far beyond the bound, stops at the
// bound in every framing: within a moment, with the bound as the reason,
// the transfer ended once, and the server gets to send little beyond the
// bound and what the two sockets hold before the connection closes.
TEST_F(SyncClientTest, AnEndlessAnswerStopsAtItsBoundInEveryFraming)
{
    constexpr qint64 grenze = 4 << 20;
    ServerClient::setAntwortGrenze(grenze);
    const auto zuruecksetzen = qScopeGuard([] { ServerClient::setAntwortGrenze(std::nullopt); });
    // Each case gets its own server and client, so the byte count and the closed connection belong
    // to that transfer alone.
    for (const auto& fall : EndlosServer::jenseitsDerGrenze()) {
        SCOPED_TRACE(fall.was);
        // Collects Qt's messages from before the transfer starts; the list must still be empty at
        // the end, since a warning would point to a transfer that was not ended properly.
        const QtMeldungen meldungen;
        EndlosServer endlos(fall.rahmen, fall.form);
        const auto c = ServerClient::erstellen(endlos.adresse().toString(), QStringLiteral("t"));
        QElapsedTimer uhr;
        uhr.start();
        // Uses the bare request, so that the endless body is stopped by the transfer itself and no
        // parsing is involved.
        const auto fehler = fehlerVon<TransportFehler>(c->request(QStringLiteral("personen"), GET));
        ASSERT_TRUE(fehler);
        EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist größer als 4 MB und wurde nicht gelesen."));
        EXPECT_LT(uhr.elapsed(), 2000);
        // The server may notice the close a little after the client has its error. Waiting for it
        // here also means that the byte count below is taken after the sending has stopped.
        EXPECT_TRUE(warteBis([&] { return endlos.getrennt(); }, 5000));
        // Bytes already handed to the sockets count as sent although the client did not read them;
        // unterwegs() is the allowance for these.
        EXPECT_LT(endlos.gesendet(), grenze + EndlosServer::unterwegs()) << endlos.gesendet() / 1024 << " KiB sent";
        EXPECT_TRUE(meldungen.alle().isEmpty()) << meldungen.alle().join(u'\n').toStdString();
    }
}

// The bound counts the piece that just came: an answer of exactly the bound
// is read, one byte more is refused, also without a length that announces
// it (the connection's end ends that body).
TEST_F(SyncClientTest, TheBoundCountsThePieceThatCame)
{
    // 262,144 bytes: an answer of that size passes, one of 262,145 fails, so the bound itself is
    // still allowed.
    constexpr qint64 grenze = 256 * 1024;
    ServerClient::setAntwortGrenze(grenze);
    const auto zuruecksetzen = qScopeGuard([] { ServerClient::setAntwortGrenze(std::nullopt); });
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = QByteArray(grenze, 'x'), .anzahl = 1});
    EXPECT_EQ(warte(client->request(QStringLiteral("personen"), GET)).body.size(), grenze);

    const QByteArray mehr(grenze + 1, 'x');
    // With no length and the connection closed after the body, the excess byte shows up only when
    // the last piece has arrived. A check made before adding that piece would let it through.
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = mehr, .anzahl = 1,
                     .koerperBytes = mehr.size(), .schliessen = true, .angesagt = -2});
    const auto fehler = fehlerVon<TransportFehler>(client->request(QStringLiteral("personen"), GET));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist größer als 256 kB und wurde nicht gelesen."));
}

// Without a bound set, an answer that announces one byte more than 1 GB is
// refused before any of it is read (where a quarter of the memory is more).
TEST_F(SyncClientTest, TheDefaultBoundIsOneGigabyte)
{
    // Both factors are widened to 64 bits before multiplying, because the product is the memory in
    // bytes.
    const qint64 speicher = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
    // The default is limited by a quarter of the memory as well: a machine with 4 GiB has a
    // quarter of exactly 1 GiB and is skipped, one with 16 GiB runs the test.
    if (speicher / 4 <= (qint64(1) << 30))
        GTEST_SKIP() << "a quarter of the memory is the bound here";
    // No value selects the built-in default, which is what is tested here.
    ServerClient::setAntwortGrenze(std::nullopt);
    ServerClient::setGesamtlimit(20000);
    const auto zuruecksetzen = qScopeGuard([] { ServerClient::setGesamtlimit(std::nullopt); });
    // Announces 1,073,741,825 bytes and sends two, so nothing large is transferred and only the
    // announced length can cause the refusal.
    server->vorgabe({.pfad = QStringLiteral("personen"), .status = 200, .body = "{}", .anzahl = 1, .koerperBytes = 2,
                     .angesagt = (qint64(1) << 30) + 1});
    const auto fehler = fehlerVon<TransportFehler>(client->request(QStringLiteral("personen"), GET));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Antwort des Servers ist größer als 1 GB und wurde nicht gelesen."));
}

// A transfer whose awaiting side went away ends on the network thread too:
// the server sees the connection close, not the bound or the time limit.
TEST_F(SyncClientTest, ATransferDroppedByItsWaiterEnds)
{
    // The body is framed by the end of the connection, so the server goes on sending until the
    // client closes.
    EndlosServer endlos(EndlosServer::Rahmen::schluss);
    NetzAnfrage anfrage;
    anfrage.adresse = endlos.adresse();
    {
        // A bound of 1 TiB and a limit of 600,000 ms, ten minutes, are both out of reach within
        // the waits here, which leaves the dropped handle as the only reason to end. Its
        // destruction at the closing brace is the step under test.
        const SyncNetz::Abruf abruf = SyncNetz::senden(anfrage, qint64(1) << 40, 600'000);
        // Without this wait the handle could be dropped before the transfer had begun, and the
        // test would not reach the case of a running one.
        ASSERT_TRUE(warteBis([&] { return endlos.gesendet() > 0; }, 5000));
    }
    EXPECT_TRUE(warteBis([&] { return endlos.getrennt(); }, 5000)) << endlos.gesendet() / 1024 << " KiB sent";
}

// Without the network module a request fails as a connection would: a
// transport error in German naming the module, at once.
TEST(ServerClientOhneNetzmodul, ARequestIsATransportErrorInGerman)
{
    // The checks below apply only where this returns true; otherwise the test ends here without a
    // result of its own.
    if (!inKopieOhneModule())
        return;
    // No server is needed at this address: the request is to fail on loading the module, before a
    // connection is tried.
    const auto client = ServerClient::erstellen(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"));
    ASSERT_TRUE(client);
    const auto fehler = fehlerVon<TransportFehler>(client->personenLesen());
    ASSERT_TRUE(fehler);
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_TRUE(fehler->meldung().startsWith(
        QStringLiteral("Verbindung zum Server gestört: Das Programmmodul „kontorix-netz.so“ lässt sich nicht laden")))
        << fehler->meldung().toStdString();
}

TEST_F(SyncClientTest, LoginGivesTheAccount)
{
    const QString url = server->url().mid(7);  // without scheme: kept as typed
    const ServerKonto konto = warte(ServerClient::login(url, server->tenant(), QStringLiteral("anna"), QStringLiteral("geheim")));
    EXPECT_EQ(konto.url, url);
    EXPECT_EQ(konto.tenant, server->tenant());
    EXPECT_EQ(konto.username, QStringLiteral("anna"));
    EXPECT_FALSE(konto.token.isEmpty());
    EXPECT_EQ(konto.anzeigeName, QStringLiteral("Anna"));
    EXPECT_EQ(konto.benutzerId, QStringLiteral("u1"));
    EXPECT_TRUE(konto.istTenantAdmin);
    EXPECT_TRUE(konto.darfProjekteAnlegen);

    // The login is sent once and without a token, and the exact body fixes the field names and
    // their order.
    const auto login = server->anfragen(QStringLiteral("POST"), QStringLiteral("auth/login"));
    ASSERT_EQ(login.size(), 1u);
    EXPECT_FALSE(login[0].hatKopf("Authorization"));
    EXPECT_EQ(login[0].body, R"({"tenant":"kontor","username":"anna","password":"geheim"})");

    // The token works for the next request.
    auto mitKonto = *ServerClient::erstellen(konto.url, konto.token);
    EXPECT_NO_THROW(warte(mitKonto.personenLesen()));
}

TEST_F(SyncClientTest, LoginWithoutHealthEndpointOrWithALeanAnswer)
{
    // A server that has no health endpoint is accepted, so the check before the login must not
    // treat its absence as a refusal.
    server->setHealthVorhanden(false);
    EXPECT_NO_THROW(warte(ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("geheim"))));

    // The token is missing and the id is a number instead of text; both become empty and the admin
    // flag stays false, and the login still succeeds.
    antwortet(QStringLiteral("POST"), QStringLiteral("auth/login"), 200, R"({"user":{"id":5}})");
    const auto konto = warte(ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("x")));
    EXPECT_EQ(konto.token, QString());
    EXPECT_EQ(konto.benutzerId, QString());
    EXPECT_FALSE(konto.istTenantAdmin);

    // Even an array in place of the object counts as an answer without fields.
    antwortet(QStringLiteral("POST"), QStringLiteral("auth/login"), 200, R"([1])");
    EXPECT_EQ(warte(ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("x"))).token,
              QString());
}

TEST_F(SyncClientTest, LoginRefusesAnIncompatibleServerWithoutSendingTheLogin)
{
    // The client speaks protocol 1, and the server now demands at least 3, which is the order of
    // the numbers in clientZuAlt(3, 1).
    server->setProtokoll(1, 3);
    const auto fehler = fehlerVon<ServerFehler>(
        ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("geheim")));
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->art(), ServerFehler::Art::protokoll);
    EXPECT_EQ(fehler->befund(), SyncVertrag::Befund::clientZuAlt(3, 1));
    EXPECT_EQ(fehler->meldung(),
              QStringLiteral("Diese App ist zu alt für den Server (App: 1, verlangt: mindestens 3). Bitte die App aktualisieren."));
    // The protocol is checked before the login request, so the password does not leave the program
    // for a server it cannot work with.
    EXPECT_TRUE(server->anfragen(QStringLiteral("POST"), QStringLiteral("auth/login")).empty());
}

TEST_F(SyncClientTest, LoginErrors)
{
    // The wrong password is reported like other HTTP errors, with the status and the server's own
    // detail text.
    const auto falsch = fehlerVon<ServerFehler>(
        ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("falsch")));
    ASSERT_TRUE(falsch);
    EXPECT_EQ(falsch->meldung(), QStringLiteral("Server-Fehler 401: Anmeldung fehlgeschlagen"));

    // The blank in the host makes the address unusable. The static login reports this as an error,
    // while erstellen would just give no client.
    const auto keineUrl = fehlerVon<ServerFehler>(
        ServerClient::login(QStringLiteral("http://a b"), server->tenant(), QStringLiteral("anna"), QStringLiteral("geheim")));
    ASSERT_TRUE(keineUrl);
    EXPECT_EQ(keineUrl->meldung(), QStringLiteral("Server-URL ungültig."));

    // Unlike the lean answers that are valid JSON, a body that cannot be parsed at all makes the
    // login fail.
    antwortet(QStringLiteral("POST"), QStringLiteral("auth/login"), 200, "kein json");
    EXPECT_TRUE(fehlerVon<SyncFehler>(
        ServerClient::login(server->url(), server->tenant(), QStringLiteral("anna"), QStringLiteral("geheim"))));
}

} // namespace
} // namespace kx::test
