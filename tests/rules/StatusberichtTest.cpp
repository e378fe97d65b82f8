/*
 * Checks the Markdown status report by building small projects in memory, rendering them at a
 * fixed moment and comparing the text. Whole reports are compared with stored golden files, while
 * the remaining tests pin single rules: rounding of the quota, the edges of the period, review
 * pairs and the cutting of long lists. The builders nest, each taking a task by value and
 * returning it changed. No test writes to disk, and the reference time is passed into the report
 * on each call, so the dates in the expected texts stay valid.
 */
#include "rules/Statusbericht.h"

#include "RegelTesting.h"
#include "TestOrte.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace regel_test;
using RS = ProjektRisiko::RisikoStatus;


// Relies on the defaults of Umfang. The period test below expects them to mean an internal report
// over seven days, so changing a default changes these tests.
const Statusbericht::Umfang intern{};
// The trailing underscore is needed because extern is a C++ keyword.
const Statusbericht::Umfang extern_{.tage = 7, .intern = false, .gates = true, .fristen = true, .risiken = true,
                                    .naechsteSchritte = true};
const Statusbericht::Umfang allesAus{.tage = 7, .intern = true, .gates = false, .fristen = false, .risiken = false,
                                     .naechsteSchritte = false};

// Unlike eintrag from the shared builders, this sets no responsible person.
ProjektAufgabe mitStatus(const QString& titel, Status status, Art art = Art::task)
{
    ProjektAufgabe a = aufgabe(titel);
    a.status = status;
    a.art = art;
    return a;
}

// Takes the task by value so it can wrap another builder call. Leaving out the last argument
// empties the responsible person, even if the task had one.
ProjektAufgabe faellig(ProjektAufgabe a, const Date& wann, const QString& verantwortlich = {})
{
    a.faellig = wann;
    a.verantwortlich = verantwortlich;
    return a;
}

// A review points at the reviewed task by id, so the reviewed task has to be built first and its
// id passed in.
ProjektAufgabe erledigt(const QString& titel, const Date& wann, std::optional<QUuid> prueftFuer = std::nullopt)
{
    ProjektAufgabe a = mitStatus(titel, Status::abgenommen);
    a.erledigtAm = wann;
    a.prueftFuerId = prueftFuer;
    return a;
}

// The two numbers are probability first, then impact; swapping them compiles without complaint.
ProjektRisiko risiko(const QString& titel, int w, int a, RS status, const QString& gegenmassnahme = {})
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.titel = titel;
    r.wahrscheinlichkeit = w;
    r.auswirkung = a;
    r.status = status;
    r.gegenmassnahme = gegenmassnahme;
    return r;
}

struct Beispiel {
    Project projekt;
    std::vector<Person> personen;
};

// Three gates (one released), tasks of every kind around the reference
// day, a review pair, an untitled task and risks of every status.
Beispiel handgemacht()
{
    Beispiel b;
    const Person anna = person(QStringLiteral("Anna"), 5.0);
    b.personen = {anna};
    // p refers to the project inside b, so everything set from here on ends up in the returned
    // value.
    Project& p = b.projekt = projektMit(b.personen);
    p.name = QStringLiteral("Umbau Lager");

    // The gates cover three situations: released with a past date, open with a date eight days
    // ahead, and open with no date at all.
    ProjektGate g1 = gate(QStringLiteral("G1 Konzept"), am(QDate(2025, 3, 7)), 0, true);
    ProjektGate g2 = gate(QStringLiteral("G2 Umsetzung"), am(QDate(2025, 3, 20)), 1);
    ProjektGate g3 = gate(QStringLiteral("G3 Abnahme"), std::nullopt, 2);
    p.gates = {g1, g2, g3};

    // Kept in a local variable because the review below needs its id. The copy placed in the task
    // list keeps the same id, so the link still resolves.
    ProjektAufgabe anforderungen = erledigt(QStringLiteral("Anforderungen sammeln"), am(QDate(2025, 3, 10)));
    anforderungen.gateId = g1.id;
    ProjektAufgabe pruefung =
        erledigt(QStringLiteral("Pruefen & abnehmen: Anforderungen sammeln"), am(QDate(2025, 3, 11)), anforderungen.id);
    // Due the day before the reference day and therefore late, although work has already reached
    // the test stage. The next task is due at 18:00 on the reference day, eight hours after the
    // reference time of 10:00.
    ProjektAufgabe lastenheft = faellig(mitStatus(QStringLiteral("Lastenheft schreiben"), Status::inTest),
                                        am(QDate(2025, 3, 11), 9), QStringLiteral("Anna"));
    lastenheft.gateId = g2.id;
    lastenheft.restaufwandPT = 3;
    ProjektAufgabe schnittstellen = faellig(mitStatus(QStringLiteral("Schnittstellen klären"), Status::zurAbnahme),
                                            am(heuteTag, 18), QStringLiteral("Bernd / Anna"));
    schnittstellen.gateId = g2.id;
    schnittstellen.restaufwandPT = 5;
    // Several entries sit right at a limit. The milestone falls at midnight fourteen days after
    // the reference day and Testplan one minute later; "Doku *fett*" was finished at 23:59 on 4
    // March, one minute before the seven-day period opens. Its asterisks also put Markdown
    // characters into a title, and the title made of a space, a tab and a space stands for an
    // untitled task.
    p.aufgaben = {
        anforderungen,
        pruefung,
        lastenheft,
        schnittstellen,
        faellig(mitStatus(QStringLiteral("Meilenstein M1"), Status::geplant, Art::milestone), am(QDate(2025, 3, 26), 0)),
        faellig(mitStatus(QStringLiteral("Budgetfrage"), Status::geplant, Art::topic), am(QDate(2025, 3, 1))),
        faellig(mitStatus(QStringLiteral("Lenkungskreis"), Status::geplant, Art::termin), am(QDate(2025, 3, 13))),
        faellig(mitStatus(QStringLiteral(" \t "), Status::geplant), am(QDate(2025, 3, 1))),
        faellig(mitStatus(QStringLiteral("Altlast prüfen"), Status::imPool), am(QDate(2025, 2, 20)), QStringLiteral("Carla")),
        erledigt(QStringLiteral("Doku *fett*"), am(QDate(2025, 3, 4), 23, 59)),
        faellig(mitStatus(QStringLiteral("Testplan"), Status::geplant), am(QDate(2025, 3, 26), 0, 1)),
    };
    // The closed risk and the blank-titled one have ratings of 3 and 3, the highest used here, so
    // a low rating can't be what keeps either of them out of a report.
    p.risiken = {
        risiko(QStringLiteral("Lieferverzug"), 2, 3, RS::offen, QStringLiteral("Puffer einplanen")),
        risiko(QStringLiteral("Personalausfall"), 3, 3, RS::eingetreten),
        risiko(QStringLiteral("Altes Risiko"), 3, 3, RS::geschlossen),
        risiko(QStringLiteral("  "), 3, 3, RS::offen),
        risiko(QStringLiteral("Kleinkram"), 1, 1, RS::offen),
        risiko(QStringLiteral("Gemindert"), 3, 2, RS::gemindert),
    };
    return b;
}

// Leaves gates and people empty, so a report built from it shows what the given tasks and risks
// contribute.
Beispiel mitAufgaben(std::vector<ProjektAufgabe> aufgaben, std::vector<ProjektRisiko> risiken = {})
{
    Beispiel b;
    b.projekt.name = QStringLiteral("Klein");
    b.projekt.aufgaben = std::move(aufgaben);
    b.projekt.risiken = std::move(risiken);
    return b;
}

// A file that can't be opened fails the expectation but doesn't stop the test: the function then
// returns an empty text and the comparison in the caller fails as well.
QString golden(const QString& name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/bericht/") + name + QStringLiteral(".md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Compares complete reports character for character, so any change to wording, order or blank
// lines in the report needs the stored texts updated too.
TEST(StatusberichtTest, ReportsMatchTheirGoldenTexts)
{
    // Planned and without a due date, which is what the cases about missing dates are built from.
    const auto offen = [](const QString& titel) { return mitStatus(titel, Status::geplant); };
    const auto morgen = am(heuteTag.addDays(1));
    struct Fall {
        const char* datei;
        Beispiel beispiel;
        Statusbericht::Umfang umfang;
    };
    const Fall faelle[] = {
        {"handgemacht-intern", handgemacht(), intern},
        {"handgemacht-extern", handgemacht(), extern_},
        {"handgemacht-alles-aus", handgemacht(), allesAus},
        {"leer-intern", mitAufgaben({}), intern},
        {"leer-extern", mitAufgaben({}), extern_},
        {"einzige-ohne-termin", mitAufgaben({offen(QStringLiteral("Etwas")), erledigt(QStringLiteral("Alt"), am(QDate(2024, 1, 1)))},
                                            {risiko(QStringLiteral("Weg"), 2, 2, RS::geschlossen),
                                             risiko(QStringLiteral("Klein"), 1, 2, RS::gemindert)}),
         intern},
        {"keine-termine", mitAufgaben({offen(QStringLiteral("A")), offen(QStringLiteral("B")), offen(QStringLiteral("C"))}), extern_},
        {"fristen-eingehalten",
         mitAufgaben({offen(QStringLiteral("A")), faellig(offen(QStringLiteral("B")), morgen), offen(QStringLiteral("C")),
                      faellig(offen(QStringLiteral("D")), am(QDate(2025, 4, 30))), offen(QStringLiteral("E"))}),
         intern},
    };
    for (const Fall& f : faelle) {
        const QString text = Statusbericht::erzeugen(f.beispiel.projekt, f.beispiel.personen, f.umfang, heute);
        EXPECT_EQ(text, golden(QString::fromUtf8(f.datei))) << f.datei << "\n" << text.toStdString();
        // Renders the same input a second time to show that the first call left nothing behind
        // that alters the result.
        EXPECT_EQ(Statusbericht::erzeugen(f.beispiel.projekt, f.beispiel.personen, f.umfang, heute), text) << f.datei;
    }
}

// Returns the section from its heading up to and including the newline of its last line. With the
// heading at position 100 and the blank line found at 180, the length is 180 - 100 + 1 = 81
// characters. The section must be followed by a blank line for this to work.
QString lage(const QString& bericht)
{
    const qsizetype von = bericht.indexOf(QStringLiteral("## Lage\n"));
    return bericht.mid(von, bericht.indexOf(QStringLiteral("\n\n"), von) - von + 1);
}

// 1 of 8 is 12.5 % and must print 13; 1 of 200 is 0.5 % and must print 1. Rounding halves to the
// even number would give 12 and 0, so these two rows tell the methods apart. The thirds check
// ordinary rounding down and up.
TEST(StatusberichtTest, AcceptanceQuotaRoundsHalvesAwayFromZero)
{
    struct Fall {
        int abgenommen;
        int gesamt;
        const char* zeile;
    };
    const Fall faelle[] = {
        {1, 8, "- 1 von 8 Aufgaben abgenommen (13 %)"},
        {1, 200, "- 1 von 200 Aufgaben abgenommen (1 %)"},
        {1, 3, "- 1 von 3 Aufgaben abgenommen (33 %)"},
        {2, 3, "- 2 von 3 Aufgaben abgenommen (67 %)"},
        {0, 1, "- 0 von 1 Aufgaben abgenommen (0 %)"},
    };
    for (const Fall& f : faelle) {
        // The entries added after the loop are all accepted, so counting just one of them by
        // mistake would turn 1 of 8 into 2 of 9 and show up at once.
        std::vector<ProjektAufgabe> aufgaben;
        for (int i = 0; i < f.gesamt; ++i)
            aufgaben.push_back(mitStatus(QStringLiteral("T%1").arg(i), i < f.abgenommen ? Status::abgenommen : Status::geplant));
        // Topics, appointments and untitled tasks never count.
        aufgaben.push_back(mitStatus(QStringLiteral("Thema"), Status::abgenommen, Art::topic));
        aufgaben.push_back(mitStatus(QStringLiteral("Termin"), Status::abgenommen, Art::termin));
        aufgaben.push_back(mitStatus(QString(), Status::abgenommen));
        const QString text = Statusbericht::erzeugen(mitAufgaben(aufgaben).projekt, {}, intern, heute);
        // Including the heading and the closing newline forces the quota to be the first line of
        // the section and to end exactly there.
        EXPECT_TRUE(text.contains(QStringLiteral("## Lage\n") + QString::fromUtf8(f.zeile) + u'\n')) << f.zeile << "\n"
                                                                                                  << text.toStdString();
    }
}

// The quota covers all nine tasks, whatever their date, while the period list has five. A review
// is left out only if the task it reviews is in the list itself: the review of "Paar" disappears,
// but the review of a task finished in January stays, and so does one whose task id matches
// nothing.
TEST(StatusberichtTest, PeriodIncludesBothEndsAndCountsAReviewPairOnce)
{
    // The period opens at midnight seven days back, 5 March 00:00, not at 10:00 like the reference
    // time.
    const Date periodenStart = am(heuteTag.addDays(-7), 0);
    const ProjektAufgabe frueh = erledigt(QStringLiteral("Vorher erledigt"), am(QDate(2025, 1, 1)));
    const ProjektAufgabe paar = erledigt(QStringLiteral("Paar"), am(QDate(2025, 3, 10)));
    // Steps of one millisecond on either side of both ends show that the start and the present
    // moment belong to the period and their neighbours don't.
    const auto beispiel = mitAufgaben({
        erledigt(QStringLiteral("Am Periodenstart"), periodenStart),
        erledigt(QStringLiteral("Knapp davor"), periodenStart.addSeconds(-0.001)),
        erledigt(QStringLiteral("Genau jetzt"), heute),
        erledigt(QStringLiteral("Einen Augenblick danach"), heute.addSeconds(0.001)),
        frueh,
        paar,
        erledigt(QStringLiteral("Prüfung des Paars"), am(QDate(2025, 3, 11)), paar.id),
        erledigt(QStringLiteral("Prüfung von früher"), am(QDate(2025, 3, 11)), frueh.id),
        erledigt(QStringLiteral("Prüfung von Gelöschtem"), am(QDate(2025, 3, 11)), QUuid::createUuid()),
    });
    EXPECT_EQ(lage(Statusbericht::erzeugen(beispiel.projekt, {}, intern, heute)),
              QStringLiteral("## Lage\n"
                             "- 9 von 9 Aufgaben abgenommen (100 %)\n"
                             "- Im Zeitraum abgenommen: 5\n"
                             "  - Am Periodenstart\n"
                             "  - Genau jetzt\n"
                             "  - Paar\n"
                             "  - Prüfung von früher\n"
                             "  - Prüfung von Gelöschtem\n"));

    // With zero days the period begins and ends on the reference day, so the same date is printed
    // twice.
    Statusbericht::Umfang heuteNur = intern;
    heuteNur.tage = 0;
    EXPECT_TRUE(Statusbericht::erzeugen(beispiel.projekt, {}, heuteNur, heute).contains(QStringLiteral("Zeitraum 2025-03-12 bis 2025-03-12 · intern\n")));
}

TEST(StatusberichtTest, LongListsAreCut)
{
    // Each list gets more entries than it may show: 12 finished for a limit of 10, 17 overdue for
    // 15 and 14 upcoming for 12.
    std::vector<ProjektAufgabe> aufgaben;
    for (int i = 1; i <= 12; ++i)
        aufgaben.push_back(erledigt(QStringLiteral("Erledigt %1").arg(i), am(heuteTag.addDays(-1), i)));
    // Stored newest first: the lists sort by due date, equal dates in stored order.
    for (int i = 17; i >= 1; --i)
        aufgaben.push_back(faellig(mitStatus(QStringLiteral("Spät %1").arg(i), Status::geplant), am(heuteTag.addDays(-30 + i))));
    // Integer division puts two tasks on most days: 12 / 2 and 13 / 2 are both 6, so "Bald 12" and
    // "Bald 13" are due on 18 March. The cut falls between them and holds only if equal dates keep
    // their stored order.
    for (int i = 1; i <= 14; ++i)
        aufgaben.push_back(faellig(mitStatus(QStringLiteral("Bald %1").arg(i), Status::geplant), am(heuteTag.addDays(i / 2))));
    const QString text = Statusbericht::erzeugen(mitAufgaben(aufgaben).projekt, {}, intern, heute);

    EXPECT_TRUE(text.contains(QStringLiteral("  - Erledigt 10\n  - … und 2 weitere\n\n## Überfällig\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Erledigt 11")));
    EXPECT_TRUE(text.contains(QStringLiteral("## Überfällig\n- Spät 1 (fällig 2025-02-11)\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("- Spät 15 (fällig 2025-02-25)\n- … und 2 weitere\n\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Spät 16")));
    EXPECT_TRUE(text.contains(QStringLiteral("## Nächste Schritte (14 Tage)\n- Bald 1 (bis 2025-03-12)\n- Bald 2 (bis 2025-03-13)\n")));
    // The upcoming list simply stops at its limit; unlike the other two it adds no line about the
    // remaining entries.
    EXPECT_TRUE(text.endsWith(QStringLiteral("- Bald 12 (bis 2025-03-18)\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bald 13")));
}

// A list of exactly the limit shows every entry and no "… und 0 weitere".
TEST(StatusberichtTest, ListsOfExactlyTheLimitAreNotCut)
{
    std::vector<ProjektAufgabe> aufgaben;
    for (int i = 1; i <= 10; ++i)
        aufgaben.push_back(erledigt(QStringLiteral("Erledigt %1").arg(i), am(heuteTag.addDays(-1), i)));
    // Stored in reverse again, so "Spät 15" is the last line only after sorting by due date.
    for (int i = 15; i >= 1; --i)
        aufgaben.push_back(faellig(mitStatus(QStringLiteral("Spät %1").arg(i), Status::geplant), am(heuteTag.addDays(-30 + i))));
    const QString text = Statusbericht::erzeugen(mitAufgaben(aufgaben).projekt, {}, intern, heute);

    EXPECT_TRUE(text.contains(QStringLiteral("- Im Zeitraum abgenommen: 10\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  - Erledigt 10\n\n## Überfällig\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("- Spät 15 (fällig 2025-02-25)\n\n"))) << text.toStdString();
    // Searches the whole report, so a remainder line in any section fails the test.
    EXPECT_FALSE(text.contains(QStringLiteral("weitere"))) << text.toStdString();
}

} // namespace
} // namespace kx
