/*
 * Runs the pool report inside this process with the clock fixed, so dates, buffers and scores can
 * be compared as literal text. The sample needs no stored files, while the other reports read the
 * projects.json and personen.json that speichereUmbau() writes into the isolated data folder. That
 * call therefore has to come before pooltest() in any test that names a stored project.
 */
#include "selftest/PoolDiagnostic.h"

#include "PlanungsDaten.h"
#include "base/Clock.h"
#include "planning/SkillEngpass.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

// Expected dates are counted from here: 14 days later is 2025-03-19 and 42 days later is
// 2025-04-16, the two sample targets.
const QDateTime jetzt(QDate(2025, 3, 5), QTime(14, 30)); // a Wednesday

class PoolDiagnosticTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(jetzt);
    }

    // Hands the mode a string stream through laufe, which returns the exit code together with the
    // text.
    static Lauf pooltest(const QString& argument)
    {
        return laufe([&](std::ostream& out) { return PoolDiagnostic::run(argument, out); });
    }

    // Noon keeps the calendar day the same even if the value is read a few hours off in another
    // time zone.
    static Date am(int monat, int tag) { return Date::fromDateTime(QDateTime(QDate(2025, monat, tag), QTime(12, 0))); }

    // An empty rest means that no effort was entered, which differs from 0. The status keeps its
    // default, which the report prints as geplant.
    static ProjektAufgabe aufgabe(const char* titel, std::optional<double> rest)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QString::fromUtf8(titel);
        a.restaufwandPT = rest;
        a.createdAt = am(2, 1);
        return a;
    }

    // A stored project with a released and an unassessable gate, an
    // overloaded and an unstaffed skill, a review task and a task without
    // any reason, and the pool it needs.
    void speichereUmbau()
    {
        const Skill statik{QUuid::createUuid(), QStringLiteral("Statik")};
        const Skill elektro{QUuid::createUuid(), QStringLiteral("Elektro")};
        Person anna;
        anna.id = QUuid::createUuid();
        anna.name = QStringLiteral("Anna");
        // A capacity of 4.0 appears as 0.8 per working day in the report, that is 4.0 / 5.
        anna.kapazitaetPT = 4.0;
        anna.skills = {SkillLevel{statik.id, 3}};

        Project p;
        p.id = QStringLiteral("p-umbau");
        p.name = QStringLiteral("Umbau Halle 3");
        p.createdAt = am(1, 10);
        p.planungAktiv = true;
        // The link to the pool is personId; without it the project would have a member but no
        // reference to the stored person's skills and capacity.
        p.beteiligte = {Beteiligter{.id = QUuid::createUuid(), .name = anna.name, .personId = anna.id}};
        ProjektGate planung{.id = QUuid::createUuid(), .name = QStringLiteral("G1 Planung"), .zieldatum = am(3, 10),
                            .freigegeben = true, .reihenfolge = 0};
        // Has no target date, so the report shows it as grau with dashes for target, buffer and
        // ratio. Its phase is free because the gate before it is released.
        ProjektGate bau{.id = QUuid::createUuid(), .name = QStringLiteral("G2 Bau"), .reihenfolge = 1};
        p.gates = {planung, bau};

        ProjektAufgabe statikPruefen = aufgabe("Statik prüfen", 6.0);
        statikPruefen.gateId = bau.id;
        statikPruefen.skillIds = {statik.id};
        ProjektAufgabe kabel = aufgabe("Kabel legen", 2.0);
        kabel.skillIds = {elektro.id};
        ProjektAufgabe antrag = aufgabe("Bauantrag", 1.0);
        antrag.gateId = planung.id;
        antrag.status = ProjektAufgabe::Status::inBearbeitung;
        // Refers to the id of the task it checks, so that task must be built first. This link
        // alone earns it a place in the pool list with a reason.
        ProjektAufgabe abnahme = aufgabe("Abnahme Statik", std::nullopt);
        abnahme.prueftFuerId = statikPruefen.id;
        ProjektAufgabe aufraeumen = aufgabe("Baustelle aufräumen", std::nullopt);
        aufraeumen.status = ProjektAufgabe::Status::imPool;
        // The tasks are copied into the project here, so later changes to the local variables
        // would not be stored.
        p.aufgaben = {statikPruefen, kabel, antrag, abnahme, aufraeumen};

        Project leer;
        leer.id = QStringLiteral("p-leer");
        leer.name = QStringLiteral("Leer");
        leer.createdAt = am(1, 10);

        // The empty project comes first, so a lookup that just took the first entry would be
        // noticed. Both files are overwritten on each call, with new ids.
        speichere(dataDir() + QStringLiteral("/projects.json"), std::vector<Project>{leer, p});
        speichere(dataDir() + QStringLiteral("/personen.json"),
                  DiagnoseDaten::Pool{.personen = {anna}, .skills = {statik, elektro}, .region = QString()});
    }
};

TEST_F(PoolDiagnosticTest, SampleReport)
{
    const Lauf lauf = pooltest(QStringLiteral("sample"));
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out,
              "pooltest: Sample — planungAktiv: true, 4 Aufgaben, 2 Gates, Kapazität/AT: 1.0\n"
              "\n"
              "== Gates (Phase implizit) ==\n"
              "  [gruen] G1 Konzept · Ziel 2025-03-19 · Puffer 10 AT · Rest 5.0 PT (2/2 gepflegt) · ratio 2.00 · Phase frei\n"
              "  [gruen] G2 Umsetzung · Ziel 2025-04-16 · Puffer 30 AT · Rest 15.0 PT (3/3 gepflegt) · ratio 2.00 · Phase gesperrt\n"
              "\n"
              "== Engpässe ==\n"
              "  Aufgaben mit Skills: 1 von 4 offenen\n"
              "  DMS-Konfiguration: Bedarf 4.0 PT · Kapazität 10.0 PT · 1 Träger · Faktor 0.40\n"
              "\n"
              "== Arbeitspool ==\n"
              "   65.0  D: ohne Gate, überfällig  (geplant)  [Termin überschritten]\n"
              "   50.0  A: Konzept schreiben  (geplant)  [10 Arbeitstage bis Gate]\n");
}

// Two calls must give different task ids, while due dates follow the fixed clock and references
// stay inside one sample: the member points to its person and the second task to the first.
TEST_F(PoolDiagnosticTest, SampleIsFreshlyBuiltFromNow)
{
    const PoolDiagnostic::Sample a = PoolDiagnostic::sample();
    const PoolDiagnostic::Sample b = PoolDiagnostic::sample();
    EXPECT_NE(a.projekt.aufgaben[0].id, b.projekt.aufgaben[0].id);
    EXPECT_EQ(a.projekt.aufgaben[3].faellig, Date::fromDateTime(jetzt.addDays(-3)));
    EXPECT_EQ(a.projekt.beteiligte[0].personId, a.personen[0].id);
    EXPECT_EQ(a.projekt.beteiligte[0].name, a.personen[0].name);
    EXPECT_EQ(a.projekt.aufgaben[1].abhaengigkeiten, std::vector<QUuid>{a.projekt.aufgaben[0].id});
}

TEST_F(PoolDiagnosticTest, StoredProjectWithThePoolFromThePeopleFile)
{
    speichereUmbau();
    // The name is found although upper and lower case differ from the stored one.
    const Lauf lauf = pooltest(QStringLiteral("umbau HALLE 3"));
    EXPECT_EQ(lauf.exitCode, 0);
    // From Wednesday to Monday the 10th there are 3 working days, so G1 has 3 x 0.8 / 1.0 = 2.40.
    // G2 includes the work of the gate before it, 6.0 + 1.0 = 7.0, but not the 2.0 of the task
    // without a gate. Statik needs 6.0 of 4.0, which is 1.50. Bauantrag is already in progress and
    // therefore missing from the pool list.
    EXPECT_EQ(lauf.out,
              "pooltest: Umbau Halle 3 — planungAktiv: true, 5 Aufgaben, 2 Gates, Kapazität/AT: 0.8\n"
              "\n"
              "== Gates (Phase implizit) ==\n"
              "  [gruen] G1 Planung · Ziel 2025-03-10 · Puffer 3 AT · Rest 1.0 PT (1/1 gepflegt) · ratio 2.40 · Phase frei\n"
              "  [grau] G2 Bau · Ziel — · Puffer — AT · Rest 7.0 PT (2/2 gepflegt) · ratio — · Phase frei\n"
              "\n"
              "== Engpässe ==\n"
              "  Aufgaben mit Skills: 2 von 5 offenen\n"
              "  Elektro: Bedarf 2.0 PT · Kapazität 0.0 PT · 0 Träger · Faktor ∞ (keine Kapazität)\n"
              "  Statik: Bedarf 6.0 PT · Kapazität 4.0 PT · 1 Träger · Faktor 1.50\n"
              "\n"
              "== Arbeitspool ==\n"
              "   32.5  Statik prüfen  (geplant)  [Engpass-Skill „Statik“]\n"
              "   20.0  Kabel legen  (geplant)  [Skill „Elektro“ ohne Träger]\n"
              "   15.0  Abnahme Statik  (geplant)  [Prüf-/Abnahme-Aufgabe]\n"
              "    0.0  Baustelle aufräumen  (im Pool)\n");
}

// A project with no tasks, gates or people still succeeds. Capacity is shown as 1.0, and the text
// points out that no bottleneck found is not the same as none present.
TEST_F(PoolDiagnosticTest, ProjectWithoutTasksAndWithoutPoolFile)
{
    speichereUmbau();
    QFile::remove(dataDir() + QStringLiteral("/personen.json"));
    const Lauf lauf = pooltest(QStringLiteral("Leer"));
    EXPECT_EQ(lauf.exitCode, 0);
    EXPECT_EQ(lauf.out,
              "pooltest: Leer — planungAktiv: false, 0 Aufgaben, 0 Gates, Kapazität/AT: 1.0\n"
              "\n"
              "== Gates (Phase implizit) ==\n"
              "\n"
              "== Engpässe ==\n"
              "  Aufgaben mit Skills: 0 von 0 offenen\n"
              "  (keine Skill-Anforderungen gepflegt — „kein Engpass\" waere hier keine Entwarnung)\n"
              "\n"
              "== Arbeitspool ==\n"
              "  (leer)\n");
}

TEST_F(PoolDiagnosticTest, OnlyTheExactWordSampleSelectsTheSample)
{
    // Three near misses: sample with a capital letter, the beginning of a stored name, and a
    // stored name with a leading blank. Case is ignored for project names but not for the sample
    // word, and blanks are not trimmed.
    for (const char* name : {"Sample", "Umbau Halle", " Umbau Halle 3"}) {
        speichereUmbau();
        const Lauf lauf = pooltest(QString::fromUtf8(name));
        EXPECT_EQ(lauf.exitCode, 1) << name;
        EXPECT_EQ(lauf.out, QStringLiteral("pooltest: Projekt %1 nicht gefunden\n").arg(QString::fromUtf8(name)));
    }
}

} // namespace
} // namespace kx
