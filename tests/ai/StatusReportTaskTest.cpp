/*
 * Checks the prompt that statusReport sends to the language model and what it makes of the answer.
 * A test builds a project, queues a prepared answer, runs the request to its end and then reads
 * back what was sent. One example report and its full expected text serve as the base; its entries
 * lie on both sides of the date, status and title rules, so a shifted rule changes the text. The
 * clock is fixed because overdue, upcoming and planning facts depend on today.
 */
#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "planning/SkillEngpass.h"
#include "support/Warten.h"

#include "LLMTaskFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::fehlerVon;
using test::warte;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;
using RS = ProjektRisiko::RisikoStatus;

Date am(int monat, int t, int stunde = 0, int sekunde = 0)
{
    return Date::fromDateTime(QDateTime(QDate(2026, monat, t), QTime(stunde, 0, sekunde)));
}

ProjektAufgabe berichtsAufgabe(const QString& titel, Art art, Status status, std::optional<Date> faellig = std::nullopt,
                       const QString& verantwortlich = {})
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    a.faellig = faellig;
    a.verantwortlich = verantwortlich;
    return a;
}

ProjektGate gate(const QString& name, qint64 reihenfolge, bool freigegeben = false, std::optional<Date> ziel = {})
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    g.reihenfolge = reihenfolge;
    g.freigegeben = freigegeben;
    g.zieldatum = ziel;
    return g;
}

ProjektRisiko risiko(const QString& titel, qint64 w, qint64 a, RS status, const QString& gegen = {})
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.titel = titel;
    r.wahrscheinlichkeit = w;
    r.auswirkung = a;
    r.status = status;
    r.gegenmassnahme = gegen;
    return r;
}

Session meeting(const QString& titel, const Date& wann, std::optional<Analysis> analyse = {})
{
    Session s;
    s.id = titel;
    s.title = titel;
    s.createdAt = wann;
    s.analysis = std::move(analyse);
    return s;
}

// Today is Thursday 5 March 2026, Berlin time.
class StatusReportTask : public test::LLMTaskTest {
protected:
    void SetUp() override
    {
        LLMTaskTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC));
    }
    void TearDown() override
    {
        // The fixed clock is shared by the whole process and would otherwise stay in force for
        // later tests.
        Clock::reset();
        LLMTaskTest::TearDown();
    }

    QString bericht(const StatusReport& args, const QString& antwort = u"# Bericht"_s)
    {
        // The answer has to be queued before the request starts. The prompt can be read afterwards
        // through gesendet().
        antworten({antwort});
        return warte(LLMClient().statusReport(args));
    }
};

StatusReport beispiel(bool intern)
{
    Project p;
    p.name = u"Neubau"_s;
    p.analysis = ProjectAnalysis{u"Läuft\nmit Verzug"_s, u"Drei Meetings"_s, {}, {}, {}};
    // Given out of order on purpose of the check: the report lists them by reihenfolge, and A and
    // B, both 1, keep the order they have here.
    p.gates = {gate(u"C"_s, 3, false, am(6, 1)), gate(u"A"_s, 1, true), gate(u"B"_s, 1)};
    ProjektAufgabe rohbau = berichtsAufgabe(u"Rohbau fertig"_s, Art::milestone, Status::abgenommen, am(2, 1));
    rohbau.erledigtAm = am(3, 5, 12); // exactly at the end of the period
    // Accepted but without a completion date, so it cannot be assigned to the period and is
    // missing under Im Zeitraum erledigt.
    ProjektAufgabe ohneDatum = berichtsAufgabe(u"Alt"_s, Art::task, Status::abgenommen);
    // Due dates lie around today, 5 March: the 4th is overdue, the 5th still upcoming, the 19th
    // the last of the 14 days, and the 20th is out. The topic of 1 March is past too, but it
    // appears under the topics and not as overdue. The milestone with a blank title appears
    // nowhere.
    p.aufgaben = {rohbau,
                  berichtsAufgabe(u"Dach dicht"_s, Art::milestone, Status::inBearbeitung, am(3, 4), u"Anna / Jan"_s),
                  berichtsAufgabe(u"Statik"_s, Art::task, Status::geplant, am(3, 5)),
                  berichtsAufgabe(u"Fenster"_s, Art::task, Status::geplant, am(3, 20)),
                  berichtsAufgabe(u"Fassade"_s, Art::termin, Status::imPool, am(3, 19), u"Eva"_s),
                  berichtsAufgabe(u"Budget klären"_s, Art::topic, Status::geplant, am(3, 1)),
                  ohneDatum,
                  berichtsAufgabe(u" \t"_s, Art::milestone, Status::geplant, am(3, 4))};
    // Sorted by score, the product of the two numbers: 9 first, then the two with 6 in the order
    // given, Wetter before Gleich. The reduced risk and the one with a blank title are left out
    // despite their 9.
    p.risiken = {risiko(u"Wetter"_s, 2, 3, RS::offen, u"Puffer"_s), risiko(u"Lieferverzug"_s, 3, 3, RS::eingetreten),
                 risiko(u"Gemindert"_s, 3, 3, RS::gemindert), risiko(u"Gleich"_s, 3, 2, RS::offen),
                 risiko(u"  "_s, 3, 3, RS::offen)};
    Analysis analyse;
    analyse.summary = u"Statik besprochen."_s;
    analyse.entscheidungen = {u"Holzfenster"_s, u"Kein Keller"_s};
    // The end of the period is inclusive to the second: the milestone done at 12:00:00 counts, the
    // meeting at 12:00:01 does not. A meeting without an analysis is still listed, by its heading
    // alone.
    return {.projekt = p,
            .meetings = {meeting(u"Jour fixe"_s, am(3, 2, 9), analyse), meeting(u"Ohne Analyse"_s, am(3, 3, 9)),
                         meeting(u"Zu spät"_s, am(3, 5, 12, 1), analyse)},
            .intern = intern,
            .von = am(2, 26),
            .bis = am(3, 5, 12)};
}

// The text for the internal report. The external test derives its own expectation from it by
// replacing exact passages, so a changed wording here has to be followed there.
const QString erwarteterBericht =
    u"Berichtstyp: INTERN\nProjekt: Neubau\nZeitraum: 2026-02-26 bis 2026-03-05\n\n"
    u"## Aktuelle Statusanalyse\nLäuft\nmit Verzug\n\n"
    u"## Projektzusammenfassung\nDrei Meetings\n\n"
    u"## Gates\n- [FREIGEGEBEN] A\n- [offen] B\n- [offen] C (Ziel 2026-06-01)\n\n"
    u"## Milestones\n- [erreicht] Rohbau fertig (Ziel 2026-02-01)\n- [offen] Dach dicht (Ziel 2026-03-04)\n\n"
    u"## Im Zeitraum erledigt\n- Rohbau fertig\n\n"
    u"## Überfällig\n- Dach dicht (fällig 2026-03-04) · Anna / Jan\n\n"
    u"## Anstehend (14 Tage)\n- Statik (fällig 2026-03-05)\n- Fassade (fällig 2026-03-19) · Eva\n\n"
    u"## Offene interne Topics\n- Budget klären\n\n"
    u"## Risiken (offen)\n- Lieferverzug [Score 9, eingetreten]\n- Wetter [Score 6, offen] — Gegenmaßnahme: Puffer\n"
    u"- Gleich [Score 6, offen]\n\n"
    u"## Meetings im Zeitraum\n### Jour fixe (2026-03-02)\nStatik besprochen.\nEntscheidungen:\n- Holzfenster\n"
    u"- Kein Keller\n### Ohne Analyse (2026-03-03)"_s;

TEST_F(StatusReportTask, PromptCarriesTheComputedFactsOfThePeriod)
{
    EXPECT_EQ(bericht(beispiel(true), u"\n\n# Status-Bericht Neubau\n "_s), u"# Status-Bericht Neubau"_s);
    const auto s = gesendet();
    EXPECT_EQ(s.maxTokens, 6000);
    EXPECT_TRUE(s.system.startsWith(u"Du bist PMO-Berichtsautor und schreibst einen wöchentlichen Status-Bericht"_s));
    EXPECT_TRUE(s.system.contains(u"Abstimmungsbedarfe"_s));
    EXPECT_EQ(s.user, erwarteterBericht);
}

TEST_F(StatusReportTask, ExternalReportLeavesOutOnlyTheInternalTopics)
{
    bericht(beispiel(false));
    QString extern_ = erwarteterBericht;
    extern_.replace(u"Berichtstyp: INTERN"_s, u"Berichtstyp: EXTERN"_s);
    extern_.remove(u"## Offene interne Topics\n- Budget klären\n\n"_s);
    EXPECT_EQ(gesendet().user, extern_);
}

TEST_F(StatusReportTask, EmptyProjectSendsTheHeaderOnly)
{
    Project leer;
    leer.name = u"Leer"_s;
    bericht({.projekt = leer, .intern = true, .von = am(3, 1), .bis = am(3, 5)});
    EXPECT_EQ(gesendet().user, u"Berichtstyp: INTERN\nProjekt: Leer\nZeitraum: 2026-03-01 bis 2026-03-05\n"_s);
}

TEST_F(StatusReportTask, PlanningProjectsGetTheComputedBlocks)
{
    Project p;
    p.name = u"Plan"_s;
    p.planungAktiv = true;
    bericht({.projekt = p, .von = am(3, 1), .bis = am(3, 5)});
    // The heading stands even without gates.
    EXPECT_TRUE(gesendet().user.endsWith(u"2026-03-05\n\n## Gate-Kritikalität (berechnet)\n"_s));

    p.gates = {gate(u"G1"_s, 0)};
    for (int i = 1; i <= 12; ++i)
        p.aufgaben.push_back(berichtsAufgabe(u"Aufgabe "_s + QString::number(i), Art::task, Status::geplant));
    // Three items of the gate: one without an estimate counts one person-day.
    for (int i = 0; i < 3; ++i)
        p.aufgaben[i].gateId = p.gates[0].id;
    // The rest adds up to 3.4 person-days: 0.4 remaining on the first item, the estimate of 2 on
    // the second and 1 assumed for the third. Without a target date there is no buffer, so a dash
    // stands in its place.
    p.aufgaben[0].restaufwandPT = 0.4;
    p.aufgaben[1].aufwandPT = 2;
    bericht({.projekt = p, .von = am(3, 1), .bis = am(3, 5)});
    const QString user = gesendet().user;
    EXPECT_TRUE(user.contains(u"## Gate-Kritikalität (berechnet)\n- G1: Ampel "_s));
    // One decimal, with a point also under a German locale.
    EXPECT_TRUE(user.contains(
        u" · Ziel kein Ziel · Rest 3.4 PT · Puffer — AT\n\n## Arbeitspool (Top nach Dringlichkeit)\n- "_s));
    // Cuts out the pool block up to the next blank line: a heading and eight entries, although
    // twelve items are open.
    const qsizetype pool = user.indexOf(u"## Arbeitspool"_s);
    const QStringList poolZeilen = user.mid(pool).section(u"\n\n"_s, 0, 0).split(u'\n');
    EXPECT_EQ(poolZeilen.size(), 1 + 8);

    // A gate due tomorrow with days of work left is escalated; the sentences
    // come from the planning computations, for the same day.
    p.gates[0].zieldatum = am(3, 6);
    p.aufgaben[1].aufwandPT = 20;
    bericht({.projekt = p, .von = am(3, 1), .bis = am(3, 5)});
    // Same project and same fixed day as in the request, so the sentences must match word for
    // word. Their block is expected directly before the gates.
    const QStringList saetze = Arbeitspool::eskalationen(p, {}, {}, Date::now());
    ASSERT_FALSE(saetze.isEmpty());
    EXPECT_TRUE(gesendet().user.contains(u"\n\n## Eskalationen\n- "_s + saetze.join(u"\n- "_s) + u"\n\n## Gates\n"_s));

    // The data stays as it is; the switch alone removes the computed blocks, while the plain gate
    // list remains.
    p.planungAktiv = false;
    bericht({.projekt = p, .von = am(3, 1), .bis = am(3, 5)});
    EXPECT_FALSE(gesendet().user.contains(u"Gate-Kritikalität"_s));
    EXPECT_FALSE(gesendet().user.contains(u"Arbeitspool"_s));
    EXPECT_TRUE(gesendet().user.contains(u"## Gates\n- [offen] G1 (Ziel 2026-03-06)\n"_s));
}

TEST_F(StatusReportTask, AnswerIsReturnedTrimmedButOtherwiseAsItCame)
{
    // An answer of nothing but line breaks is trimmed to an empty report without an error, whereas
    // an answer with no text at all, below, ends in AIError::empty().
    EXPECT_EQ(bericht(beispiel(true), u"\n\n\n"_s), QString());
    EXPECT_EQ(bericht(beispiel(true), u"```markdown\n# Bericht\n```"_s), u"```markdown\n# Bericht\n```"_s);
    EXPECT_EQ(log(), QString());

    antworten({QString()});
    const auto leer = fehlerVon<AIError>(LLMClient().statusReport(beispiel(true)));
    ASSERT_TRUE(leer);
    EXPECT_EQ(*leer, AIError::empty());
}

} // namespace
