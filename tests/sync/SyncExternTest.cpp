/*
 * Tests how a sync run turns feedback reports from the server into suggestions on a project. The
 * fixture syncs one project with one task; each test then puts reports on the server, runs
 * a->sync() and checks three places: the status line, the project's suggestions and the server's
 * record of acknowledged reports. Order is the central rule: a suggestion has to be stored before
 * its report is acknowledged. A failed acknowledgement therefore leads to another look at the
 * report, not to its loss, and a report already known must not produce a second suggestion.
 */
#include "SyncArbeitsplatz.h"

#include "support/Sprache.h"

#include <limits>

namespace kx::test {
namespace {

class SyncExternTest : public SyncLaufTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use the workstation
        // a.
        SyncLaufTest::SetUp();
        Project p = a->neuesProjekt(QStringLiteral("Neubau"));
        // The id is set before the task is copied into the project, so the member and the stored
        // task share it and tests can address the task through the member.
        aufgabe.id = QUuid::createUuid();
        aufgabe.titel = QStringLiteral("Fundament");
        p.aufgaben.push_back(aufgabe);
        a->projekte->update(p);
        projektId = p.id;
        // Brings the project to the server now, so a later run in a test has no creation left to
        // do and its status line reflects the reports.
        a->sync();
    }

    // Puts a report on the server without going through a link. The id is left empty for the
    // server to fill; the first three reports of a test become m1, m2 and m3.
    QString melden(const QString& status, std::optional<double> rest, const QString& text, const QString& extern_)
    {
        return server->meldungAnlegen(
            {QString(), projektId, aufgabe.id.toString(QUuid::WithoutBraces), status, rest, text, extern_});
    }
    // Looks the project up again on each call, so a call after a run sees what that run filed.
    const std::vector<PLVorschlag>& vorschlaege() const { return a->projekt(projektId).vorschlaege; }
    QStringList abgeholt() const
    {
        QStringList ids;
        for (const auto& m : server->meldungen())
            if (m.abgeholt)
                ids.append(m.id);
        return ids;
    }

    ProjektAufgabe aufgabe;
    QString projektId;
};

TEST_F(SyncExternTest, AFinishedReportBecomesASuggestionAndIsAcknowledged)
{
    // Through a real status link of the task.
    auto client = *ServerClient::erstellen(server->url(), server->tokenFuer(QStringLiteral("anna")));
    const QUrl link = warte(client.statusLinkAnlegen(projektId, aufgabe.id, aufgabe.titel, QStringLiteral("Nora")));
    const QString id = server->externMelden(link.path(), QStringLiteral("fertig"), 1.5, QStringLiteral("Beton ist drin"));
    // Read before the run, so that the check below can prove an increase of exactly one.
    const qint64 zaehler = a->projekte->changeCounter();

    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("1 Extern-Rückmeldung → PL-Dialog"));
    ASSERT_EQ(vorschlaege().size(), 1u);
    const PLVorschlag& v = vorschlaege().front();
    // The source carries the report's id: for m1 it reads statuslink:m1. This ties the suggestion
    // to one report.
    EXPECT_EQ(v.quelle, QStringLiteral("statuslink:") + id);
    EXPECT_EQ(v.quelleLabel, QStringLiteral("Status-Link · Nora"));
    EXPECT_EQ(v.typ, PLVorschlag::Typ::externRueckmeldung);
    EXPECT_EQ(v.beschreibung, QStringLiteral("„Fundament“: als fertig gemeldet"));
    EXPECT_EQ(v.belegText, QStringLiteral("Beton ist drin"));
    EXPECT_EQ(v.aufgabeId, aufgabe.id);
    // A report of "fertig" proposes acceptance as the target status; the task itself is not what
    // is changed here.
    EXPECT_EQ(v.zielStatus, ProjektAufgabeStatus::zurAbnahme);
    EXPECT_EQ(v.restaufwandPT, 1.5);
    EXPECT_EQ(v.zustand, PLVorschlag::Zustand::offen);
    // Exact equality needs a clock that stands still between the run and this check.
    EXPECT_EQ(v.erstelltAm, Date::now());
    EXPECT_FALSE(v.belegSessionId || v.belegZeitmarke || v.belegNotizId || v.belegFassung || v.duplikatVonId || v.gateId
                 || v.faellig || v.score || v.entschiedenAm);
    EXPECT_TRUE(v.neuerTitel.isEmpty() && v.neueArt.isEmpty() && v.ownerName.isEmpty());
    EXPECT_EQ(abgeholt(), QStringList{id});

    // Marked and counted, so the next run pushes it.
    EXPECT_TRUE(a->projekt(projektId).syncDirty);
    EXPECT_EQ(a->projekte->changeCounter(), zaehler + 1);
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    // Reads the server's own copy, which shows that the second run really sent the suggestion.
    EXPECT_EQ(decodeJson<Project>(server->projektJson(projektId).toUtf8())->vorschlaege.size(), 1u);
}

// English counts the feedback items of a run as one or many; the
// suggestions it files are project data and stay German for every member.
TEST_F(SyncExternTest, TheStatusCountsFeedbackAsOneOrManyInEnglish)
{
    const Englisch englisch;
    melden(QStringLiteral("fertig"), std::nullopt, QString(), QStringLiteral("Nora"));
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("1 external feedback item → PM dialogue"));
    ASSERT_EQ(vorschlaege().size(), 1u);
    EXPECT_EQ(vorschlaege()[0].quelleLabel, QStringLiteral("Status-Link · Nora"));
    EXPECT_EQ(vorschlaege()[0].beschreibung, QStringLiteral("„Fundament“: als fertig gemeldet"));
    // With no text in the report, the evidence falls back to a German sentence built around the
    // status wording.
    EXPECT_EQ(vorschlaege()[0].belegText, QStringLiteral("Rückmeldung über den Status-Link (als fertig gemeldet)"));
    // The first report is already acknowledged, so the next run counts these two and says 2, not
    // 3.
    melden(QStringLiteral("fertig"), std::nullopt, QString(), QString());
    melden(QStringLiteral("in_arbeit"), std::nullopt, QString(), QString());
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("2 external feedback items → PM dialogue"));
}

TEST_F(SyncExternTest, TextsFollowStatusNameAndText)
{
    melden(QStringLiteral("fertig"), std::nullopt, QString(), QString());
    melden(QStringLiteral("in_arbeit"), std::nullopt, QStringLiteral("dran"), QStringLiteral("Nora"));
    // The status is matched by exact spelling: "Fertig" with a capital is unknown, so it is shown
    // word for word and proposes no target status.
    melden(QStringLiteral("Fertig"), std::nullopt, QString(), QString());
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("3 Extern-Rückmeldungen → PL-Dialog"));
    ASSERT_EQ(vorschlaege().size(), 3u);
    // Without a name the label drops the separator too, instead of ending in a dangling dot.
    EXPECT_EQ(vorschlaege()[0].quelleLabel, QStringLiteral("Status-Link"));
    EXPECT_EQ(vorschlaege()[0].belegText, QStringLiteral("Rückmeldung über den Status-Link (als fertig gemeldet)"));
    EXPECT_FALSE(vorschlaege()[0].restaufwandPT);
    EXPECT_EQ(vorschlaege()[1].beschreibung, QStringLiteral("„Fundament“: in Arbeit gemeldet"));
    EXPECT_FALSE(vorschlaege()[1].zielStatus);
    EXPECT_EQ(vorschlaege()[2].beschreibung, QStringLiteral("„Fundament“: Fertig"));
    EXPECT_FALSE(vorschlaege()[2].zielStatus);
    // One request acknowledges the whole run: three reports give one POST with three ids, in the
    // order they were listed.
    const auto ack = server->anfragen(QStringLiteral("POST"), QStringLiteral("extern-rueckmeldungen/abgeholt"));
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0].body, R"({"ids":["m1","m2","m3"]})");
}

TEST_F(SyncExternTest, ReportsThatFitNothingStayOnTheServer)
{
    // A project only on another machine, a task the project does not hold, no valid task id.
    const QByteArray antwort = QStringLiteral(R"([{"id":"m1","projekt_id":"20990101-000000","aufgabe_id":"%1","status":"fertig"},)"
                                              R"({"id":"m2","projekt_id":"%2","aufgabe_id":"%3","status":"fertig"},)"
                                              R"({"id":"m3","projekt_id":"%2","aufgabe_id":"keine-uuid","status":"fertig"}])")
                                   .arg(aufgabe.id.toString(QUuid::WithoutBraces), projektId,
                                        QUuid::createUuid().toString(QUuid::WithoutBraces))
                                   .toUtf8();
    // The list is canned because melden() can only file reports for the fixture's own project and
    // task.
    server->vorgabe({.methode = QStringLiteral("GET"), .pfad = QStringLiteral("extern-rueckmeldungen"), .status = 200,
                     .body = antwort});
    // The second round shows that a report passed over once is passed over again, with no message.
    for (int runde = 0; runde < 2; ++runde) {
        a->sync();
        EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    }
    EXPECT_TRUE(vorschlaege().empty());
    // With nothing filed the request is left out altogether, rather than sent with an empty id
    // list.
    EXPECT_TRUE(server->anfragen(QStringLiteral("POST"), QStringLiteral("extern-rueckmeldungen/abgeholt")).empty());
}

// A suggestion the store does not take (its project holds a number it
// cannot write) is not acknowledged: the report stays for a later run.
TEST_F(SyncExternTest, AReportWhoseSuggestionIsNotStoredStaysOnTheServer)
{
    melden(QStringLiteral("fertig"), 1.5, QStringLiteral("Beton ist drin"), QStringLiteral("Nora"));
    Project unschreibbar = a->projekt(projektId);
    // JSON has no form for NaN, which is what makes this project impossible to write.
    unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
    a->projekte->applyFromSync(unschreibbar);
    a->sync();
    ASSERT_FALSE(server->anfragen(QStringLiteral("GET"), QStringLiteral("extern-rueckmeldungen")).empty());
    EXPECT_TRUE(vorschlaege().empty());
    EXPECT_TRUE(abgeholt().isEmpty());
}

TEST_F(SyncExternTest, AKnownReportIsAcknowledgedAgainWithoutASecondSuggestion)
{
    melden(QStringLiteral("blockiert"), std::nullopt, QString(), QString());
    // Fails one acknowledgement only. The suggestion is stored by then, so the next run meets a
    // report it already knows.
    server->vorgabe({.methode = QStringLiteral("POST"), .pfad = QStringLiteral("extern-rueckmeldungen/abgeholt"),
                     .status = 500, .anzahl = 1});
    a->sync();
    // The error takes the place of the count line, although a suggestion was filed in this run.
    EXPECT_EQ(a->engine->status(), QStringLiteral("Fehler: Status-Link: Server-Fehler 500"));
    ASSERT_EQ(vorschlaege().size(), 1u);

    // Rejected by the project lead meanwhile: still no second one, and no count line.
    Project p = a->projekt(projektId);
    // Recognising a known report must not depend on its suggestion still being open, or a rejected
    // one would come back.
    p.vorschlaege[0].zustand = PLVorschlag::Zustand::abgelehnt;
    a->projekte->update(p);
    a->sync();
    EXPECT_EQ(a->engine->status(), QStringLiteral("Synchron"));
    EXPECT_EQ(vorschlaege().size(), 1u);
    EXPECT_EQ(abgeholt(), QStringList{QStringLiteral("m1")});
}

} // namespace
} // namespace kx::test
