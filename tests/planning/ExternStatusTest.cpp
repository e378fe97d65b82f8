/*
 * Checks how Arbeitspool::externe turns a project into a list of external participants, each with
 * its booked tasks, the number overdue and the working days since the last feedback. The tests
 * link tasks to participants by id or by free text, attach feedback to tasks, and read the list in
 * its sorted order. The current time is passed in, so the results do not depend on the day of the
 * run.
 */
#include "planning/ExternStatus.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;

// A Tuesday, so that a weekend lies between the last Friday and today and working days differ from
// calendar days.
const QDate dienstag(2025, 3, 11);
const Date heute = am(dienstag, 10);

ProjektAufgabe fuer(const Beteiligter& b, const QString& titel)
{
    ProjektAufgabe a = aufgabe(titel);
    a.verantwortlichId = b.id;
    return a;
}

Rueckmeldung rueckmeldung(const ProjektAufgabe& a, const Date& datum)
{
    Rueckmeldung r;
    r.id = QUuid::createUuid();
    r.aufgabeId = a.id;
    r.datum = datum;
    return r;
}

QStringList namen(const std::vector<Arbeitspool::ExternStatus>& liste)
{
    QStringList out;
    for (const auto& s : liste)
        out.append(s.beteiligter.name);
    return out;
}

TEST(ExternStatusTest, OverdueCountsTasksDueBeforeToday)
{
    Project p = projektMit({});
    const Beteiligter lieferant = beteiligter(QStringLiteral("Lieferant"));
    p.beteiligte = {lieferant};
    ProjektAufgabe gestern = fuer(lieferant, QStringLiteral("gestern"));
    gestern.faellig = am(dienstag.addDays(-1), 23, 59);
    ProjektAufgabe heuteFaellig = fuer(lieferant, QStringLiteral("heute"));
    // Due at 00:01 and thus already past at 10:00, yet not overdue: the day is compared, not the
    // time. The task due at 23:59 the day before does count.
    heuteFaellig.faellig = am(dienstag, 0, 1);
    p.aufgaben = {gestern, heuteFaellig, fuer(lieferant, QStringLiteral("ohne Termin"))};

    const auto liste = Arbeitspool::externe(p, heute);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].gebuchteTasks, p.aufgaben);
    EXPECT_EQ(liste[0].ueberfaellig, 1);
    EXPECT_EQ(liste[0].stillSeitAT, std::nullopt);
}

TEST(ExternStatusTest, SilenceCountsWorkingDaysSinceTheLastFeedbackAndSortsLongestFirst)
{
    Project p = projektMit({});
    const Beteiligter nie = beteiligter(QStringLiteral("Nie"));
    const Beteiligter heuteGemeldet = beteiligter(QStringLiteral("Heute"));
    const Beteiligter freitag = beteiligter(QStringLiteral("Freitag"));
    const Beteiligter auchNie = beteiligter(QStringLiteral("Auch nie"));
    p.beteiligte = {nie, heuteGemeldet, freitag, auchNie};

    ProjektAufgabe a1 = fuer(heuteGemeldet, QStringLiteral("a1"));
    ProjektAufgabe a2 = fuer(freitag, QStringLiteral("a2"));
    ProjektAufgabe a3 = fuer(freitag, QStringLiteral("a3"));
    ProjektAufgabe erledigt = fuer(nie, QStringLiteral("erledigt"));
    erledigt.status = ProjektAufgabe::Status::abgenommen;
    p.aufgaben = {fuer(nie, QStringLiteral("n")), a1, a2, a3, erledigt, fuer(auchNie, QStringLiteral("m"))};
    // The latest feedback over all booked tasks of a participant decides, so for Freitag it is 7
    // March and not the 4th. From there Monday and Tuesday make 2 working days. The entry for
    // erledigt must not end the silence of Nie, whose only booked task has no feedback.
    p.rueckmeldungen = {
        rueckmeldung(a2, am(QDate(2025, 3, 4))),
        rueckmeldung(a3, am(QDate(2025, 3, 7), 17)), // the Friday before
        rueckmeldung(a1, am(dienstag, 8)),
        rueckmeldung(erledigt, am(QDate(2025, 3, 10))), // accepted tasks are not booked
    };

    const auto liste = Arbeitspool::externe(p, heute);
    // Participants without any feedback are not put first: they rank level with the 0 days of
    // Heute, and these three keep the order in which the project lists them.
    EXPECT_EQ(namen(liste), (QStringList{"Freitag", "Nie", "Heute", "Auch nie"}));
    EXPECT_EQ(liste[0].stillSeitAT, 2);
    EXPECT_EQ(liste[1].stillSeitAT, std::nullopt);
    EXPECT_EQ(liste[2].stillSeitAT, 0);
    EXPECT_EQ(liste[1].gebuchteTasks.size(), 1u);
}

TEST(ExternStatusTest, WhoIsExternalAndWhichTasksAreBooked)
{
    Project p = projektMit({});
    const Beteiligter buero = beteiligter(QStringLiteral("Büro Nord"));
    const Beteiligter andere = beteiligter(QStringLiteral("Andere"));
    const Beteiligter verknuepft = beteiligter(QStringLiteral("Agentin"), QUuid::createUuid());
    const Beteiligter namenlos = beteiligter(QString());
    p.beteiligte = {buero, andere, verknuepft, namenlos};

    const auto mitText = [](const char* titel, const char* verantwortlich) {
        ProjektAufgabe a = aufgabe(QString::fromUtf8(titel));
        a.verantwortlich = QString::fromUtf8(verantwortlich);
        return a;
    };
    // Once a responsible id is set, the free text no longer counts, so this task goes to Andere
    // although the text names Büro Nord.
    ProjektAufgabe anderer = mitText("Text nennt Büro, Id nennt Andere", "Büro Nord");
    anderer.verantwortlichId = andere.id;
    ProjektAufgabe zugewiesen = mitText("zugewiesen", "Andere");
    zugewiesen.verantwortlichId = andere.id;
    // Responsible and assigned participant differ, and the task is booked for both; that is why
    // Andere ends up with 2 tasks.
    zugewiesen.zugewiesenId = buero.id;
    ProjektAufgabe meilenstein = mitText("Meilenstein", "Büro Nord");
    meilenstein.art = ProjektAufgabe::Art::milestone;
    ProjektAufgabe fuerAgentin = fuer(verknuepft, QStringLiteral("Agentin"));
    ProjektAufgabe fuerNamenlos = fuer(namenlos, QStringLiteral("niemand"));
    // The free text is split at the slash and compared without regard to case, umlaut dots or
    // hyphen, so "buro-nord" matches Büro Nord, while the spelling "Buero" does not. The milestone
    // is not booked. Agentin is linked to a person and the last participant has no name, so
    // neither is listed despite having a task.
    p.aufgaben = {mitText("geteilt", "buro-nord / Einkauf"), mitText("transliteriert", "Buero Nord"), anderer,
                  zugewiesen, meilenstein, fuerAgentin, fuerNamenlos};

    const auto liste = Arbeitspool::externe(p, heute);
    ASSERT_EQ(namen(liste), (QStringList{"Büro Nord", "Andere"}));
    QStringList buchungen;
    for (const auto& a : liste[0].gebuchteTasks)
        buchungen.append(a.titel);
    EXPECT_EQ(buchungen, (QStringList{"geteilt", "zugewiesen"}));
    EXPECT_EQ(liste[1].gebuchteTasks.size(), 2u);
}

} // namespace
} // namespace kx
