/*
 * Checks the figures of a project overview: the status counts, meetings, roll-up, decisions,
 * process progress and jump targets. The functions under test receive their data and, where it
 * matters, the current time as arguments, so the tests set up plain records and compare whole
 * result structs. Many cases are chosen to show that similar figures follow different rules, for
 * instance which kinds of entry count as open, overdue or accepted.
 */
#include "planning/Uebersichtszahlen.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabeStatus;
namespace U = Uebersichtszahlen;

// A responsible person is filled in by default, so an entry raises the count of unassigned tasks
// only where a test clears the name.
ProjektAufgabe eintrag(Art art, Status status, std::optional<Date> faellig = std::nullopt)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("x"));
    a.art = art;
    a.status = status;
    a.faellig = faellig;
    a.verantwortlich = QStringLiteral("Ida");
    return a;
}

TEST(UebersichtszahlenTest, PulsCountsEachFigureByItsOwnRule)
{
    // One second after midnight: yesterday 23:59 is barely past and already overdue, while today
    // 0:00 is past too but not overdue, because whole days are compared.
    const QDateTime jetzt(QDate(2025, 3, 5), QTime(0, 0, 1));
    const Date gesternSpaet = am(QDate(2025, 3, 4), 23, 59);
    const Date heuteFrueh = am(QDate(2025, 3, 5), 0, 0);
    Project p;
    p.id = QStringLiteral("P");
    p.aufgaben = {
        eintrag(Art::task, Status::geplant, gesternSpaet),       // open, overdue
        eintrag(Art::task, Status::abgenommen, gesternSpaet),    // accepted only
        eintrag(Art::milestone, Status::inBearbeitung, gesternSpaet), // overdue only
        eintrag(Art::topic, Status::geplant, gesternSpaet),      // overdue and topic
        eintrag(Art::termin, Status::geplant, heuteFrueh),       // due today: nothing
        eintrag(Art::topic, Status::abgenommen),                 // nothing
    };
    ProjektAufgabe blank = eintrag(Art::task, Status::imPool);
    // A name made only of whitespace counts as no name.
    blank.verantwortlich = QStringLiteral(" \t ");
    ProjektAufgabe nurZugewiesen = blank;
    nurZugewiesen.id = QUuid::createUuid();
    // An assigned id is enough to have someone responsible, even if the name is blank.
    nurZugewiesen.zugewiesenId = QUuid::createUuid();
    ProjektAufgabe fertigOhne = blank;
    // Accepted tasks need nobody any more, so this one raises only the accepted count.
    fertigOhne.status = Status::abgenommen;
    p.aufgaben.insert(p.aufgaben.end(), {blank, nurZugewiesen, fertigOhne});
    p.rueckmeldungen.resize(2);
    // One risk in each status; just two of the four count.
    for (const auto s : {ProjektRisiko::RisikoStatus::offen, ProjektRisiko::RisikoStatus::gemindert,
                         ProjektRisiko::RisikoStatus::eingetreten, ProjektRisiko::RisikoStatus::geschlossen})
        p.risiken.push_back(ProjektRisiko{.status = s});

    // Open are the first task, blank and nurZugewiesen; accepted are the second task and
    // fertigOhne, but not the accepted topic. The number of meetings is passed through from the
    // argument.
    EXPECT_EQ(U::puls(p, 4, jetzt), (U::Puls{.aufgabenOffen = 3, .abgenommen = 2, .ueberfaellig = 3, .topicsOffen = 1,
                                             .ohneVerantwortlichen = 1, .rueckmeldungen = 2, .meetings = 4, .risiken = 2}));
    // A minute before midnight the item due yesterday evening is not yet overdue.
    EXPECT_EQ(U::puls(p, 0, QDateTime(QDate(2025, 3, 4), QTime(23, 59, 30))).ueberfaellig, 0);
    // An empty project gives zeros throughout.
    EXPECT_EQ(U::puls(Project{}, 0, jetzt), U::Puls{});
}

TEST(UebersichtszahlenTest, MeetingsCountOnlySessionsOfTheProject)
{
    // The session at index 2 keeps its empty project id and belongs to no project.
    std::vector<Session> sessions(4);
    sessions[0].projectId = QStringLiteral("P");
    sessions[1].projectId = QStringLiteral("Q");
    sessions[3].projectId = QStringLiteral("P");
    // A session that is still being recorded counts as a meeting as well.
    sessions[3].status = SessionStatus::recording;
    EXPECT_EQ(U::meetingAnzahl(QStringLiteral("P"), sessions), 2);
}

TEST(UebersichtszahlenTest, RollupCountsEverythingButTopics)
{
    struct Fall {
        std::vector<std::pair<Art, Status>> eintraege;
        U::Rollup erwartet;
    };
    // Both zurAbnahme and inTest count as waiting. Milestones and appointments add to the total,
    // but a topic does not count even when it awaits acceptance, which is why wartend is 0 in the
    // last case.
    const std::vector<Fall> faelle = {
        {{}, {}},
        {{{Art::topic, Status::abgenommen}, {Art::topic, Status::inTest}}, {}},
        {{{Art::task, Status::zurAbnahme}, {Art::task, Status::inTest}, {Art::task, Status::abgenommen}},
         {.gesamt = 3, .abgenommen = 1, .wartend = 2}},
        {{{Art::milestone, Status::abgenommen}, {Art::termin, Status::geplant}, {Art::topic, Status::zurAbnahme}},
         {.gesamt = 2, .abgenommen = 1, .wartend = 0}},
    };
    for (const Fall& f : faelle) {
        Project p;
        for (const auto& [art, status] : f.eintraege)
            p.aufgaben.push_back(eintrag(art, status));
        EXPECT_EQ(U::rollup(p), f.erwartet) << f.eintraege.size();
    }
}

TEST(UebersichtszahlenTest, DecisionsNewestFirstWithEqualDatesInMeetingOrder)
{
    // nullopt builds a session without an analysis, an empty vector one whose analysis found no
    // decisions; both must contribute nothing.
    const auto meeting = [](const Date& start, std::optional<std::vector<QString>> entscheidungen) {
        Session s;
        s.createdAt = start;
        if (entscheidungen) {
            // The optional analysis has to be created before its member can be assigned.
            s.analysis.emplace();
            s.analysis->entscheidungen = *entscheidungen;
        }
        return s;
    };
    const Date frueh = am(QDate(2025, 3, 1));
    const Date spaet = am(QDate(2025, 3, 8));
    const std::vector<Session> s = {meeting(frueh, std::vector<QString>{QStringLiteral("A1")}),
                                    meeting(spaet, std::vector<QString>{QStringLiteral("B1"), QStringLiteral("B2")}),
                                    meeting(spaet, std::nullopt),
                                    meeting(spaet, std::vector<QString>{}),
                                    meeting(spaet, std::vector<QString>{QStringLiteral("C1")})};
    // The pointers refer to the elements of s, which is const and therefore does not move them.
    std::vector<const Session*> zeiger;
    for (const Session& x : s)
        zeiger.push_back(&x);
    // The first field is the position in the finished list, counted over decisions and not over
    // meetings. B stays ahead of C on the same day because B's meeting was passed in first.
    EXPECT_EQ(U::entscheidungen(zeiger),
              (std::vector<U::Entscheidung>{{0, spaet, QStringLiteral("B1")},
                                             {1, spaet, QStringLiteral("B2")},
                                             {2, spaet, QStringLiteral("C1")},
                                             {3, frueh, QStringLiteral("A1")}}));
}

TEST(UebersichtszahlenTest, ProcessProgressCountsMandatoryPointsOnly)
{
    const auto punkt = [](const QString& titel, bool optional, bool erledigt, std::optional<Date> faellig = {}) {
        return ProzessPunkt{.id = QUuid::createUuid(), .titel = titel, .optional = optional, .erledigt = erledigt,
                            .faellig = faellig};
    };
    ProzessInstanz p;
    // The next point is the first open mandatory one, not the earliest due.
    p.punkte = {punkt(QStringLiteral("a"), false, true), punkt(QStringLiteral("opt"), true, false),
                punkt(QStringLiteral("b"), false, false, am(QDate(2025, 5, 1))),
                punkt(QStringLiteral("c"), false, false, am(QDate(2025, 4, 1)))};
    // Mandatory are a, b and c, of which a is done: 1 of 3. The open optional point counts neither
    // in the total nor as the next step.
    U::ProzessStand s = U::prozessStand(p);
    EXPECT_EQ(s.pflicht, 3);
    EXPECT_EQ(s.erledigt, 1);
    EXPECT_DOUBLE_EQ(s.anteil, 1.0 / 3);
    ASSERT_TRUE(s.naechster);
    EXPECT_EQ(s.naechster->titel, QStringLiteral("b"));

    p.punkte = {punkt(QStringLiteral("a"), false, true), punkt(QStringLiteral("opt"), true, false)};
    // With the mandatory points done the share is 1.0 and there is no next point, even though an
    // optional one is still open.
    EXPECT_EQ(U::prozessStand(p), (U::ProzessStand{.pflicht = 1, .erledigt = 1, .anteil = 1.0}));
    p.punkte = {punkt(QStringLiteral("opt"), true, false)};
    // No mandatory points must give a share of 0, not a division by zero.
    EXPECT_EQ(U::prozessStand(p), U::ProzessStand{});

    Project projekt;
    // Copied before the name is set, so only the running process is called "offen" and can be
    // recognised in the result.
    ProzessInstanz zu = p;
    zu.abgeschlossen = true;
    p.name = QStringLiteral("offen");
    projekt.prozesse = {zu, p, zu};
    // The abgeschlossen flag alone decides: p has no mandatory points and a share of 0, yet it is
    // running.
    ASSERT_EQ(U::laufendeProzesse(projekt).size(), 1u);
    EXPECT_EQ(U::laufendeProzesse(projekt)[0].name, QStringLiteral("offen"));
}

TEST(UebersichtszahlenTest, JumpBarKeepsSystemsAndFilingPlacesInStoredOrder)
{
    using A = WissensEintrag::Art;
    Project p;
    // The two kinds that are kept alternate with two that are dropped, and ablage is stored before
    // system, so both the filter and the order are visible in the result.
    for (const auto& [art, name] : std::vector<std::pair<A, const char*>>{
             {A::glossar, "g"}, {A::ablage, "ab"}, {A::uebersicht, "u"}, {A::system, "sys"}})
        p.wissen.push_back({.id = QUuid::createUuid(), .art = art, .name = QString::fromUtf8(name)});
    QStringList namen;
    for (const WissensEintrag& e : U::absprunge(p))
        namen << e.name;
    EXPECT_EQ(namen, (QStringList{QStringLiteral("ab"), QStringLiteral("sys")}));
}

} // namespace
} // namespace kx
