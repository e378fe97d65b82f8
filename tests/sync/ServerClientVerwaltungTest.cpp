/*
 * Runs ServerClient's calls for users, members, history, restoring, status links and external
 * feedback against a local test server. Most tests queue one prepared answer with antwortet, wait
 * for the client's result and compare it field by field. Such an answer serves a single matching
 * request, so it has to be queued before the call it is meant for, and a later call reaches the
 * server's own data again. The tests also pin how strict each reader is: some lists skip or count
 * what they cannot read, the member list fails as a whole. Checks through letzte() look at the
 * latest request and must come before the next call.
 */
#include "SyncClientFixture.h"

namespace kx::test {
namespace {


// Nine entries go in and two come out. The other seven are a text for aktiv, a number for name, an
// empty id, a numeric id, a missing username, a missing id and an entry that is no object. A
// wrongly typed optional field therefore costs the whole entry, while a missing one takes its
// default.
TEST_F(SyncClientTest, UsersReadWithTheirDefaultsAndWronglyTypedOnesCounted)
{
    antwortet(GET, QStringLiteral("users"), 200,
              R"([{"id":"u1","username":"a","aktiv":false,"ist_tenant_admin":true},{"id":"u2","username":"b"},
                  {"id":"u3","username":"c","aktiv":"nein"},{"id":"u4","username":"d","name":5},
                  {"id":"","username":"e"},{"id":7,"username":"f"},{"id":"u8"},{"username":"x"},[]])");
    const auto liste = warte(client->benutzerListe());
    ASSERT_EQ(liste.eintraege.size(), 2u);
    EXPECT_EQ(liste.eintraege[0], (ServerClient::BenutzerInfo{QStringLiteral("u1"), QStringLiteral("a"), QString(), true, false, false}));
    // u2 states no flags: the last one, aktiv, falls back to true and the administrator flag to
    // false. A missing name is an empty text, not an error.
    EXPECT_EQ(liste.eintraege[1], (ServerClient::BenutzerInfo{QStringLiteral("u2"), QStringLiteral("b"), QString(), false, false, true}));
    EXPECT_EQ(liste.unlesbar, 7);

    // Against the server: the administrator sees every user.
    server->benutzerAnlegen(QStringLiteral("bert"));
    // The prepared answer is used up, so this call reads the server's own users: anna from the
    // fixture and bert.
    const auto echt = warte(client->benutzerListe());
    ASSERT_EQ(echt.eintraege.size(), 2u);
    EXPECT_EQ(echt.eintraege[1].username, QStringLiteral("bert"));
    EXPECT_EQ(echt.unlesbar, 0);
}

// The two lists are read by opposite rules. Members are written back as a whole, so a silently
// dropped entry would remove that member at the next write; the reader fails instead.
TEST_F(SyncClientTest, MembersAndDirectory)
{
    antwortet(GET, QStringLiteral("projekte/p/mitglieder"), 200, R"([{"user_id":"u1","name":"A","rolle":"projekt_admin"}])");
    const auto mitglieder = warte(client->mitgliederLesen(QStringLiteral("p")));
    ASSERT_EQ(mitglieder.size(), 1u);
    // The answer holds no username, and the entry still counts as readable with that field empty.
    EXPECT_EQ(mitglieder[0], (ServerClient::MitgliedInfo{QStringLiteral("u1"), QString(), QStringLiteral("A"), QStringLiteral("projekt_admin")}));
    // One entry that cannot be read makes the whole list unreadable.
    for (const QByteArray zweiter : {R"({"id":"u2","rolle":"projekt_user"})", R"({"user_id":"","rolle":"projekt_user"})",
                                     R"({"user_id":"u2"})", R"({"user_id":"u2","rolle":""})", R"({"user_id":"u2","rolle":5})",
                                     R"(["u2","projekt_user"])"}) {
        // The first entry is valid in each case, so the failure comes from the second alone. The
        // message counts from 1 and has to say 2. The cases are id in place of user_id, an empty
        // user, a missing, empty or numeric role, and an array instead of an object.
        antwortet(GET, QStringLiteral("projekte/p/mitglieder"), 200, R"([{"user_id":"u1","rolle":"projekt_admin"},)" + zweiter + "]");
        const auto fehler = fehlerVon<SyncFehler>(client->mitgliederLesen(QStringLiteral("p")));
        ASSERT_TRUE(fehler) << zweiter.constData();
        EXPECT_EQ(fehler->meldung(), QStringLiteral("Die Mitgliederliste des Servers ist nicht lesbar (Eintrag 2)."));
    }

    // The directory is only offered, never written back: what cannot be read is left out.
    antwortet(GET, QStringLiteral("verzeichnis"), 200, R"([{"id":"u1","rolle":"projekt_admin"},{"id":""},{"id":3}])");
    const auto verzeichnis = warte(client->verzeichnis());
    // Of three entries only u1 stays; the empty and the numeric id are dropped without an error.
    // The role given for u1 is not taken over.
    ASSERT_EQ(verzeichnis.size(), 1u);
    EXPECT_EQ(verzeichnis[0].rolle, QString());
    // The directory names its people by id, the member list by user_id. Entries with the wrong key
    // are left out, so the result is empty rather than a failure.
    antwortet(GET, QStringLiteral("verzeichnis"), 200, R"([{"user_id":"u1"},{"user_id":"u2"}])");
    EXPECT_TRUE(warte(client->verzeichnis()).empty());
}

// The PUT body is the complete new member list, so whoever is not in it is no longer a member.
// Callers have to pass everyone who should stay.
TEST_F(SyncClientTest, MemberListIsReplacedWhole)
{
    server->benutzerAnlegen(QStringLiteral("bert"));
    server->projektSchreiben(QStringLiteral("p"), QStringLiteral("{}"), QStringLiteral("anna"));
    warte(client->mitgliederSchreiben(QStringLiteral("p"), {{QStringLiteral("u1"), QStringLiteral("projekt_admin")},
                                                          {QStringLiteral("u2"), QStringLiteral("projekt_user")}}));
    EXPECT_EQ(letzte().body, R"([{"user_id":"u1","rolle":"projekt_admin"},{"user_id":"u2","rolle":"projekt_user"}])");
    // The list is sent without a version condition, so the client does not notice a change
    // somebody else made since it was read.
    EXPECT_FALSE(letzte().hatKopf("If-Match"));
    const auto mitglieder = warte(client->mitgliederLesen(QStringLiteral("p")));
    ASSERT_EQ(mitglieder.size(), 2u);
    EXPECT_EQ(mitglieder[1].username, QStringLiteral("bert"));

    // Removing everybody must send an explicit empty array, not an empty body. The prepared answer
    // also shows that a 200 without any content counts as success.
    antwortet(QStringLiteral("PUT"), QStringLiteral("projekte/p/mitglieder"), 200, "");
    warte(client->mitgliederSchreiben(QStringLiteral("p"), {}));
    EXPECT_EQ(letzte().body, "[]");

    // An entry without user or role never reaches the server.
    const auto gesendet = server->anfragen().size();
    // One broken entry lacks the role, the other the user. Each stands behind a valid one, which
    // shows that the whole list is held back and not just the broken entry.
    for (const auto& kaputt : {std::pair{QStringLiteral("u2"), QString()}, std::pair{QString(), QStringLiteral("projekt_user")}}) {
        const auto fehler = fehlerVon<SyncFehler>(client->mitgliederSchreiben(
            QStringLiteral("p"), {{QStringLiteral("u1"), QStringLiteral("projekt_admin")}, kaputt}));
        ASSERT_TRUE(fehler);
        EXPECT_EQ(fehler->meldung(),
                  QStringLiteral("Die Mitgliederliste wird nicht gesendet: Eintrag 2 fehlt der Benutzer oder die Rolle."));
    }
    // The check runs before sending: the request count is the same as before the two failed calls.
    EXPECT_EQ(server->anfragen().size(), gesendet);
}

// Ten entries go in, two are kept and eight are counted. An entry needs a non-negative numeric
// date and a usable version number; version 3 fails for want of a date, "4" for being a text, -3
// for its sign. The author may be missing, as in version 1, but not be of the wrong type, as in
// version 7.
TEST_F(SyncClientTest, HistoryKeepsWhatNamesAVersionAndCountsTheRest)
{
    antwortet(GET, QStringLiteral("projekte/p/historie"), 200,
              R"([{"version":2,"updated_at":1700000000.5,"updated_by":"anna"},{"version":1,"updated_at":0},
                  {"updated_at":0},{"version":3},{"version":"4","updated_at":0},{"version":-3,"updated_at":0},
                  {"version":5,"updated_at":-1},{"version":6,"updated_at":"heute"},{"version":7,"updated_at":0,"updated_by":[]},
                  "x"])");
    const auto historie = warte(client->projektHistorie(QStringLiteral("p")));
    ASSERT_EQ(historie.eintraege.size(), 2u);
    EXPECT_EQ(historie.eintraege[0].version, 2);
    // The server states seconds with a fraction: 1700000000.5 s becomes 1700000000500 ms, so the
    // half second must survive the conversion.
    EXPECT_EQ(historie.eintraege[0].updatedAt.toDateTime().toUTC(), QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC));
    EXPECT_EQ(historie.eintraege[0].updatedBy, QStringLiteral("anna"));
    EXPECT_EQ(historie.eintraege[1].updatedAt.toDateTime().toUTC(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC))
        << "a stated 0 is a date";
    EXPECT_EQ(historie.unlesbar, 8);

    // An object where the list belongs gives an empty history and no error, unlike the member
    // list.
    antwortet(GET, QStringLiteral("projekte/p/historie"), 200, R"({"version":1})");
    EXPECT_TRUE(warte(client->projektHistorie(QStringLiteral("p"))).eintraege.empty());
}

TEST_F(SyncClientTest, RestoreMakesAnOldVersionCurrent)
{
    server->projektSchreiben(QStringLiteral("p"), QStringLiteral("{\"v\":1}"), QStringLiteral("anna"));
    server->projektSchreiben(QStringLiteral("p"), QStringLiteral("{\"v\":2}"), QStringLiteral("anna"));
    // Restoring does not turn the counter back. Versions 1 and 2 exist, so the content of version
    // 1 comes back as version 3, and the history grows to three entries.
    EXPECT_EQ(warte(client->projektWiederherstellen(QStringLiteral("p"), 1)), 3);
    EXPECT_EQ(letzte().pfad, QStringLiteral("projekte/p/historie/1/wiederherstellen"));
    EXPECT_EQ(server->projektJson(QStringLiteral("p")), QStringLiteral("{\"v\":1}"));
    const auto historie = warte(client->projektHistorie(QStringLiteral("p")));
    ASSERT_EQ(historie.eintraege.size(), 3u);
    EXPECT_EQ(historie.eintraege[0].updatedBy, QStringLiteral("anna"));

    // A successful answer that names no version gives 0 instead of an error, so callers must not
    // take 0 for a real version.
    antwortet(POST, QStringLiteral("projekte/p/historie/1/wiederherstellen"), 200, "{}");
    EXPECT_EQ(warte(client->projektWiederherstellen(QStringLiteral("p"), 1)), 0);
}

TEST_F(SyncClientTest, StatusLinkResolvesAgainstTheServerAddress)
{
    const QUuid aufgabe = QUuid::createUuid();
    // This client sends nothing; only its base address, with a port and a path, is used further
    // down.
    auto unten = *ServerClient::erstellen(QStringLiteral("http://h:81/api/v1"), QStringLiteral("t"));
    struct Fall {
        QByteArray antwort;
        QString erwartet;
    };
    // The fixture's server is reached through a rule that answers every link request.
    const Fall faelle[] = {
        {R"({"pfad":"/s/abc"})", server->url() + QStringLiteral("/s/abc")},
        {R"({"pfad":"https://andere.example/x?y=1"})", QStringLiteral("https://andere.example/x?y=1")},
    };
    for (const Fall& f : faelle) {
        // A prepared answer serves one request, so each pass queues its own.
        antwortet(POST, QStringLiteral("projekte/p/status-links"), 200, f.antwort);
        const QUrl url = warte(client->statusLinkAnlegen(QStringLiteral("p"), aufgabe, QStringLiteral("T"), QStringLiteral("N")));
        // A path is completed with the server's address, while a full address is kept as it is,
        // including host and query.
        EXPECT_EQ(url.toString(), f.erwartet);
    }
    // The task id goes out in upper case and without braces. The comparison is on bytes, so the
    // order of the keys counts as well.
    EXPECT_EQ(letzte().body, QByteArray(R"({"aufgabe_id":")") + aufgabe.toString(QUuid::WithoutBraces).toUpper().toLatin1()
                                 + R"(","titel":"T","extern_name":"N"})");
    // A path with a leading slash replaces the whole path of the base address: /api/v1 is gone,
    // host and port 81 stay.
    EXPECT_EQ(unten.baseURL().resolved(QUrl(QStringLiteral("/s/x"))).toString(), QStringLiteral("http://h:81/s/x"));

    // No pfad, no object, and an address with an unclosed bracket: despite status 200 each is
    // reported as an unusable answer, not returned as an empty link.
    for (const QByteArray& antwort : {QByteArray("{}"), QByteArray("[]"), QByteArray(R"({"pfad":"http://[x"})")}) {
        antwortet(POST, QStringLiteral("projekte/p/status-links"), 200, antwort);
        const auto fehler = fehlerVon<ServerFehler>(client->statusLinkAnlegen(QStringLiteral("p"), aufgabe, QString(), QString()));
        ASSERT_TRUE(fehler) << antwort.constData();
        EXPECT_EQ(fehler->art(), ServerFehler::Art::antwort);
    }
}

// Feedback is kept as long as it has an id, which acknowledging needs. The third entry has none
// and is dropped.
TEST_F(SyncClientTest, ExternalFeedbackReadAndAcknowledged)
{
    antwortet(GET, QStringLiteral("extern-rueckmeldungen"), 200,
              R"([{"id":"m1","projekt_id":"p","aufgabe_id":"kein-uuid","status":"fertig","restaufwand":"1,5"},)"
              R"({"id":"m2","aufgabe_id":"6f1c6c8e-3f7b-4c55-9a3d-2f2f0a4b1c11","restaufwand":1.5,"text":"T","extern_name":"N"},)"
              R"({"projekt_id":"ohne id"}])");
    const auto meldungen = warte(client->externRueckmeldungen());
    ASSERT_EQ(meldungen.size(), 2u);
    // A task id or remaining effort that cannot be read becomes empty and the message stays. "1,5"
    // is a text and is not converted, while the number 1.5 below is.
    EXPECT_FALSE(meldungen[0].aufgabeId);
    EXPECT_FALSE(meldungen[0].restaufwand);
    EXPECT_EQ(meldungen[0].status, QStringLiteral("fertig"));
    EXPECT_EQ(meldungen[1].aufgabeId, QUuid::fromString(QStringLiteral("6f1c6c8e-3f7b-4c55-9a3d-2f2f0a4b1c11")));
    EXPECT_EQ(meldungen[1].restaufwand, 1.5);
    EXPECT_EQ(meldungen[1].externName, QStringLiteral("N"));

    warte(client->externAbgeholt({QStringLiteral("m1"), QStringLiteral("m2")}));
    EXPECT_EQ(letzte().pfad, QStringLiteral("extern-rueckmeldungen/abgeholt"));
    EXPECT_EQ(letzte().body, R"({"ids":["m1","m2"]})");
}

// Only a plain UUID names a task; braces or any other wrapping give none.
TEST_F(SyncClientTest, FeedbackTaskIdMustBeAPlainUuid)
{
    const QString plain = QStringLiteral("6f1c6c8e-3f7b-4c55-9a3d-2f2f0a4b1c11");
    // The flag says whether the text must be accepted. QUuid itself also takes a braced text, so
    // its own parsing is not strict enough here.
    const std::pair<QString, bool> faelle[] = {
        {plain, true},
        {plain.toUpper(), true},
        {u'{' + plain + u'}', false},
        {u'(' + plain + u')', false},
        {plain + u'0', false},
        {u' ' + plain, false},
        {QString(plain).remove(u'-'), false},
    };
    for (const auto& [text, gilt] : faelle) {
        antwortet(GET, QStringLiteral("extern-rueckmeldungen"), 200,
                  QStringLiteral(R"([{"id":"m1","projekt_id":"p","aufgabe_id":"%1"}])").arg(text).toUtf8());
        const auto meldungen = warte(client->externRueckmeldungen());
        ASSERT_EQ(meldungen.size(), 1u) << text.toStdString();
        // A rejected id costs only the task, not the message. Upper case yields the same QUuid, so
        // one expected value serves both accepted forms.
        EXPECT_EQ(meldungen[0].aufgabeId, gilt ? std::optional(QUuid::fromString(plain)) : std::nullopt)
            << text.toStdString();
    }
}

// The whole way without prepared answers: the client creates the link, the server takes a report
// through it, the client fetches and acknowledges it.
TEST_F(SyncClientTest, FeedbackThroughALinkReachesTheMembersOnce)
{
    server->projektSchreiben(QStringLiteral("p"), QStringLiteral("{}"), QStringLiteral("anna"));
    const QUuid aufgabe = QUuid::createUuid();
    const QUrl link = warte(client->statusLinkAnlegen(QStringLiteral("p"), aufgabe, QStringLiteral("T"), QStringLiteral("Eva")));
    // The server is given only the path of the link, without scheme and host.
    const QString id = server->externMelden(link.path(), QStringLiteral("fertig"), 2.0, QStringLiteral("erledigt"));
    const auto meldungen = warte(client->externRueckmeldungen());
    ASSERT_EQ(meldungen.size(), 1u);
    // The name Eva was given when the link was created; the report itself does not carry it.
    EXPECT_EQ(meldungen[0], (ServerClient::ExternMeldung{id, QStringLiteral("p"), aufgabe, QStringLiteral("fertig"), 2.0,
                                                         QStringLiteral("erledigt"), QStringLiteral("Eva")}));
    warte(client->externAbgeholt({id}));
    EXPECT_TRUE(warte(client->externRueckmeldungen()).empty());
}

} // namespace
} // namespace kx::test
