/*
 * Checks how Project::applyConsolidation turns an answer made of grouped task numbers into a new
 * task list. The fixture builds five tasks, and quellen() copies the open ones into a map from
 * number to task; the entries of an answer name their sources by these numbers. An entry left with
 * one usable source keeps that task, one with several puts a new task in their place. The map has
 * to be taken before the list changes, because numbers and positions differ and the call reorders
 * the list.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"
#include "model/Todo.h"

#include <functional>

using namespace kx;
using namespace kx::testing_records;
using namespace Qt::StringLiterals;

namespace {

using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

Date tagNummer(int n)
{
    return Date::fromSeconds(86400.0 * n);
}

ConsolidateEntry eintrag(const char* titel, std::vector<qint64> quellen)
{
    ConsolidateEntry e;
    e.titel = QString::fromUtf8(titel);
    e.quellen = std::move(quellen);
    return e;
}

// Accepted "Fertig" first; then the open tasks 0 to 3 as numbered for the
// request: created on days 4, 1, 3, 2.
class ProjectConsolidationTest : public PinnedClock {
protected:
    // Also called by hand in the table tests to rebuild the tasks for the next case. It assigns
    // p.aufgaben alone, so anything else a case writes into p, such as sprints or suggestions,
    // stays until it is overwritten.
    void SetUp() override
    {
        PinnedClock::SetUp();
        // Positions and request numbers drift apart at the accepted task: positions 0, 2, 3 and 4
        // carry the numbers 0, 1, 2 and 3. Tests that mix p.aufgaben[i] with source numbers depend
        // on this order.
        p.aufgaben = {aufgabe("Angebot einholen"), aufgabe("Fertig", Status::abgenommen),
                      aufgabe("Angebote vergleichen", Status::inTest), aufgabe("Lieferant wählen", Status::imPool),
                      aufgabe("Vertrag prüfen")};
        // Listed by position. The order by creation differs from the order of the list, which
        // makes a missing sort visible.
        const int erstellt[] = {4, 0, 1, 3, 2};
        for (std::size_t i = 0; i < p.aufgaben.size(); ++i)
            p.aufgaben[i].createdAt = tagNummer(erstellt[i]);
        // The higher progress sits on the task in the pool, not on the one in test, so a merge has
        // to find status and progress separately.
        p.aufgaben[2].fortschritt = 60;
        p.aufgaben[3].fortschritt = 80;
    }

    // Returns copies, so a map taken earlier still shows the old state after p has changed. The
    // number grows only for a task that enters the map; an accepted one or one with a blank title
    // leaves no gap.
    std::map<qint64, ProjektAufgabe> quellen() const
    {
        std::map<qint64, ProjektAufgabe> result;
        int nummer = 0;
        for (const ProjektAufgabe& a : p.aufgaben)
            if (a.status != Status::abgenommen && !a.titel.trimmed().isEmpty())
                result[nummer++] = a;
        return result;
    }

    // Looks up by position, so it can mean another task once applyConsolidation has reordered the
    // list. Read the ids a check needs before that call.
    QUuid id(int i) const { return p.aufgaben[std::size_t(i)].id; }

    // Takes the map at the moment of the call, as if nothing had changed since the request. Tests
    // about the waiting time pass an earlier map to applyConsolidation themselves.
    void anwenden(const ConsolidateResult& r) { p.applyConsolidation(r, quellen()); }

    Project p;
};

} // namespace

TEST_F(ProjectConsolidationTest, SingleSourceKeepsTheTaskAsItWas)
{
    // Number 2 is position 3. With one source there is nothing to merge, so title, date and person
    // of the entry are ignored; the copy lets the whole record be compared after the task has
    // moved to position 1.
    const ProjektAufgabe vorher = p.aufgaben[3];
    ConsolidateEntry e = eintrag("Ganz anderer Titel", {2});
    e.datum = QStringLiteral("2026-09-01");
    e.verantwortlich = QStringLiteral("Jan");
    anwenden({.milestones = {e}});

    // Accepted first, the kept source, then the rest by creation time.
    EXPECT_EQ(titel(p), (std::vector<QString>{"Fertig", "Lieferant wählen", "Angebote vergleichen", "Vertrag prüfen",
                                              "Angebot einholen"}));
    EXPECT_EQ(p.aufgaben[1], vorher);
}

// What the entry does not give comes from the sources: the further status, the higher progress,
// the earliest due date, the sum of the efforts, and the person and gate of the source that has
// them. The effort is 2.0 + 1.5 = 3.5; the remaining effort is held by one source and stays 0.5.
TEST_F(ProjectConsolidationTest, MergedTaskTakesItsFieldsFromTheSources)
{
    ProjektAufgabe& a = p.aufgaben[2];
    ProjektAufgabe& b = p.aufgaben[3];
    const QUuid gate = QUuid::createUuid(), person = QUuid::createUuid(), s1 = QUuid::createUuid(),
                s2 = QUuid::createUuid();
    a.notizen = QStringLiteral("drei Angebote");
    a.aufwandPT = 2.0;
    a.skillIds = {s1, s2};
    a.subtasks = {SubAufgabe{QUuid::createUuid(), "a", {}, {}}};
    a.faellig = tagNummer(30);
    b.aufwandPT = 1.5;
    b.restaufwandPT = 0.5;
    b.verantwortlich = QStringLiteral("Anna");
    b.verantwortlichId = person;
    b.gateId = gate;
    b.skillIds = {s2};
    b.subtasks = {SubAufgabe{QUuid::createUuid(), "b", {}, {}}};
    b.faellig = tagNummer(20);
    b.taetigkeiten = {buchung(3.0)};
    b.dokumente = {dokument("Angebot.pdf")};
    a.taetigkeiten = {buchung(1.25)};
    // Copies, because a and b refer into the list that the call rebuilds and can't be used for the
    // sources afterwards.
    const ProjektAufgabe quelleA = a, quelleB = b;

    // Source 1 is named twice and 99 is not in the map. Counting the repeat would give an effort
    // of 5.5 and double bookings; the unknown number is skipped. The title is trimmed, including
    // the tab and the no-break space.
    ConsolidateEntry e = eintrag(" \tLieferant festlegen\u00a0", {1, 2, 1, 99});
    e.datum = QStringLiteral("1.9.2026"); // unreadable: the earliest due date counts
    anwenden({.aufgaben = {e}});

    ASSERT_EQ(titel(p), (std::vector<QString>{"Fertig", "Lieferant festlegen", "Vertrag prüfen", "Angebot einholen"}));
    const ProjektAufgabe& m = p.aufgaben[1];
    ProjektAufgabe expected;
    expected.id = m.id;
    expected.titel = QStringLiteral("Lieferant festlegen");
    expected.art = Art::task;
    expected.status = Status::inTest;
    expected.fortschritt = 80;
    expected.faellig = tagNummer(20);
    expected.verantwortlich = QStringLiteral("Anna");
    expected.verantwortlichId = person;
    expected.gateId = gate;
    // Notes of the sources come first, then a closing line with their old titles in source order.
    // A source without notes adds no empty line.
    expected.notizen = QStringLiteral("drei Angebote\nZusammengefasst aus: Angebote vergleichen · Lieferant wählen");
    expected.quelle = QStringLiteral("KI (konsolidiert)");
    expected.createdAt = now();
    expected.aufwandPT = 3.5;
    expected.restaufwandPT = 0.5;
    expected.skillIds = {s1, s2};
    expected.subtasks = {quelleA.subtasks[0], quelleB.subtasks[0]};
    expected.taetigkeiten = {quelleA.taetigkeiten[0], quelleB.taetigkeiten[0]};
    expected.dokumente = quelleB.dokumente;
    EXPECT_EQ(m, expected);
    EXPECT_NE(m.id, quelleA.id);
    EXPECT_NE(m.id, quelleB.id);
}

// Sources 1 ("Angebote vergleichen") and 2 ("Lieferant wählen") merged: lists
// are joined without doubles, a single value comes from the first source that
// holds one and any other value of it stays readable in the notes.
TEST_F(ProjectConsolidationTest, MergedTaskCarriesWhatItsSourcesHeld)
{
    const QUuid sprint1 = QUuid::createUuid(), sprint2 = QUuid::createUuid(), wissen = QUuid::createUuid(),
                person = QUuid::createUuid(), todo = QUuid::createUuid(), gleicheId = QUuid::createUuid();
    const auto punkt = [](const char* text, bool erledigt, QUuid id = QUuid::createUuid()) {
        return ChecklistenPunkt{id, QString::fromUtf8(text), erledigt};
    };
    const auto ref = [](KontextRef::Art art, const QString& url, std::optional<QUuid> ziel, bool bestaetigt) {
        KontextRef k{.id = QUuid::createUuid(), .art = art, .titel = url, .url = url, .bestaetigt = bestaetigt};
        (art == KontextRef::Art::person ? k.personId : k.wissenId) = ziel;
        return k;
    };
    using Art = KontextRef::Art;
    struct Case {
        const char* what;
        std::function<void(ProjektAufgabe& a, ProjektAufgabe& b)> quellen;
        std::function<void(const ProjektAufgabe& m)> pruefe;
        QStringList weitere; // note lines between the sources' notes and the closing line
    };
    const Case cases[] = {
        {"checklists joined, equal words once and done only when every copy is, a repeated id renewed",
         [&](ProjektAufgabe& a, ProjektAufgabe& b) {
             // Texts are compared without regard to case, spacing and punctuation, so five points
             // become three. "Tests grün" is done in one copy only and ends up open, "Review" is
             // done in both and stays done. "Doku" shares its id with "Review" but not its text,
             // so it stays and gets another id.
             a.checkliste = {punkt("Tests grün", true), punkt("Review", true, gleicheId)};
             b.checkliste = {punkt("tests  GRÜN!", false), punkt("Doku", false, gleicheId), punkt("review", true)};
         },
         [&](const ProjektAufgabe& m) {
             ASSERT_EQ(m.checkliste.size(), 3u);
             EXPECT_EQ(m.checkliste[0].text, QStringLiteral("Tests grün"));
             EXPECT_FALSE(m.checkliste[0].erledigt);
             EXPECT_EQ(m.checkliste[1].id, gleicheId);
             EXPECT_TRUE(m.checkliste[1].erledigt);
             EXPECT_EQ(m.checkliste[2].text, QStringLiteral("Doku"));
             EXPECT_NE(m.checkliste[2].id, gleicheId);
         },
         {}},
        {"work context joined, the same link or knowledge entry once, confirmed when any copy is",
         [&](ProjektAufgabe& a, ProjektAufgabe& b) {
             // The trailing blank does not make the second link a new one. Five references become
             // three, and the link is confirmed because the copy in the second source is.
             a.kontext = {ref(Art::link, "https://x.example/a", {}, false), ref(Art::wissen, "", wissen, true)};
             b.kontext = {ref(Art::link, "https://x.example/a ", {}, true), ref(Art::person, "", person, true),
                          ref(Art::wissen, "", wissen, false)};
         },
         [&](const ProjektAufgabe& m) {
             ASSERT_EQ(m.kontext.size(), 3u);
             EXPECT_EQ(m.kontext[0].url, QStringLiteral("https://x.example/a"));
             EXPECT_TRUE(m.kontext[0].bestaetigt);
             EXPECT_EQ(m.kontext[1].wissenId, wissen);
             EXPECT_EQ(m.kontext[2].personId, person);
         },
         {}},
        {"a value only the second source holds is taken",
         [&](ProjektAufgabe&, ProjektAufgabe& b) {
             b.kategorie = QStringLiteral("Backend");
             b.storyPoints = 5;
             b.sprintId = sprint2;
             b.budgetPT = 4;
             b.herkunftSessionId = QStringLiteral("20260301-100000");
             b.herkunftTodoId = todo;
         },
         [&](const ProjektAufgabe& m) {
             EXPECT_EQ(m.kategorie, QStringLiteral("Backend"));
             EXPECT_EQ(m.storyPoints, 5.0);
             EXPECT_EQ(m.sprintId, sprint2);
             EXPECT_EQ(m.budgetPT, 4.0);
             EXPECT_EQ(m.herkunftSessionId, QStringLiteral("20260301-100000"));
             EXPECT_EQ(m.herkunftTodoId, todo);
         },
         {}},
        {"the first source wins, the other differing values go to the notes, equal ones not",
         [&](ProjektAufgabe& a, ProjektAufgabe& b) {
             // The budget is 2 on both sides and gives no note line, while 3 against 5.5 story
             // points keeps 3 and writes 5.5 to the notes. The sprint is written by name, which is
             // why the loop fills p.sprints.
             a.kategorie = QStringLiteral("Frontend");
             b.kategorie = QStringLiteral("Backend");
             a.storyPoints = 3;
             b.storyPoints = 5.5;
             a.sprintId = sprint1;
             b.sprintId = sprint2;
             a.budgetPT = 2;
             b.budgetPT = 2;
             a.herkunftSessionId = QStringLiteral("20260301-100000");
             b.herkunftSessionId = QStringLiteral("20260302-090000");
             b.herkunftTodoId = todo;
         },
         [&](const ProjektAufgabe& m) {
             EXPECT_EQ(m.kategorie, QStringLiteral("Frontend"));
             EXPECT_EQ(m.storyPoints, 3.0);
             EXPECT_EQ(m.sprintId, sprint1);
             EXPECT_EQ(m.budgetPT, 2.0);
             EXPECT_EQ(m.herkunftSessionId, QStringLiteral("20260301-100000"));
             EXPECT_FALSE(m.herkunftTodoId); // the origin travels as one
         },
         {u"Kategorie aus „Lieferant wählen“: Backend"_s, u"Story Points aus „Lieferant wählen“: 5.5"_s,
          u"Sprint aus „Lieferant wählen“: Sprint 2"_s, u"Herkunft aus „Lieferant wählen“: Meeting 20260302-090000"_s}},
    };
    for (const Case& c : cases) {
        SetUp();
        p.sprints = {Sprint{.id = sprint1, .name = QStringLiteral("Sprint 1")},
                     Sprint{.id = sprint2, .name = QStringLiteral("Sprint 2")}};
        p.aufgaben[2].notizen = QStringLiteral("drei Angebote");
        c.quellen(p.aufgaben[2], p.aufgaben[3]);
        anwenden({.aufgaben = {eintrag("Lieferant festlegen", {1, 2})}});
        const ProjektAufgabe& m = p.aufgaben[1];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m.titel, QStringLiteral("Lieferant festlegen"));
        c.pruefe(m);
        const QStringList notizen = QStringList{u"drei Angebote"_s} + c.weitere
                                    + QStringList{u"Zusammengefasst aus: Angebote vergleichen · Lieferant wählen"_s};
        EXPECT_EQ(m.notizen, notizen.join(u'\n'));
    }
}

TEST_F(ProjectConsolidationTest, StatusDateAndEffortRules)
{
    struct Case {
        const char* what;
        std::vector<Status> status;
        std::vector<std::optional<double>> aufwand;
        std::optional<QString> datum;
        Status expectedStatus;
        int expectedFortschritt;
        std::optional<double> expectedAufwand;
        std::optional<Date> expectedFaellig;
    };
    // In the first case inTest is the furthest status, and 2.0 + 1.5 gives 3.5 with the missing
    // effort skipped. In the second case two tasks still carry 60 and 80 from SetUp, but a merged
    // task that is merely planned starts at 0. Without any effort the sum stays unset instead of
    // 0.
    const Case cases[] = {
        {"planned, in test, in pool", {Status::geplant, Status::inTest, Status::imPool}, {2.0, std::nullopt, 1.5},
         std::nullopt, Status::inTest, 80, 3.5, std::nullopt},
        {"all planned", {Status::geplant, Status::geplant, Status::geplant}, {std::nullopt, std::nullopt, std::nullopt},
         QStringLiteral("2026-09-01"), Status::geplant, 0, std::nullopt, Todo::isoDay.parse(u"2026-09-01")},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < 3; ++i) {
            // Turns the case index into a position: 0 stays 0, while 1 and 2 become 2 and 3 to
            // step over the accepted task.
            ProjektAufgabe& a = p.aufgaben[std::size_t(i == 0 ? 0 : i + 1)];
            a.status = c.status[std::size_t(i)];
            a.aufwandPT = c.aufwand[std::size_t(i)];
        }
        ConsolidateEntry e = eintrag("Zusammen", {0, 1, 2});
        e.datum = c.datum;
        anwenden({.topics = {e}});
        const ProjektAufgabe& m = p.aufgaben[1];
        EXPECT_EQ(m.art, Art::topic) << c.what;
        EXPECT_EQ(m.status, c.expectedStatus) << c.what;
        EXPECT_EQ(m.fortschritt, c.expectedFortschritt) << c.what;
        EXPECT_EQ(m.aufwandPT, c.expectedAufwand) << c.what;
        EXPECT_EQ(m.faellig, c.expectedFaellig) << c.what;
    }
}

// Entries are taken milestones first, then tasks, then topics, and a source once used is gone for
// later ones. The entry with the blank title is dropped without using its sources, otherwise "M"
// would be left with 2 alone.
TEST_F(ProjectConsolidationTest, EachSourceGoesToTheFirstEntryThatNamesIt)
{
    const QUuid vertrag = id(4);
    anwenden({.milestones = {eintrag("   ", {0, 1}), eintrag("M", {1, 2})},
              .aufgaben = {eintrag("T", {2, 3}), eintrag("ohne Quellen", {}), eintrag("unbekannt", {42})},
              .topics = {eintrag("Thema", {1})}});
    // "M" merges 1 and 2; "T" keeps only 3; the topic loses its source; 0 stays.
    EXPECT_EQ(titel(p), (std::vector<QString>{"Fertig", "M", "Vertrag prüfen", "Angebot einholen"}));
    EXPECT_EQ(p.aufgaben[1].art, Art::milestone);
    // "T" is left with source 3 alone, so the rule for a single source applies and the task keeps
    // its id and its own title.
    EXPECT_EQ(p.aufgaben[2].id, vertrag);
}

TEST_F(ProjectConsolidationTest, LinksFollowTheMergedTask)
{
    const QUuid weg = QUuid::createUuid();
    // The two sources depend on each other, which would turn into a link of the merged task to
    // itself, and weg is an id no task has. Of the four links the one to "Angebot einholen"
    // remains.
    p.aufgaben[2].abhaengigkeiten = {id(3), id(0)};
    p.aufgaben[3].abhaengigkeiten = {id(2), weg};
    p.aufgaben[4].abhaengigkeiten = {id(2), id(3), id(1)};
    p.aufgaben[0].prueftFuerId = id(3);
    ProjektAufgabe pruefung = aufgabe("Prüfen & abnehmen: Alt");
    pruefung.prueftFuerId = weg;
    p.aufgaben.push_back(pruefung);
    const QUuid fertig = id(1), vertrag = id(4), angebot = id(0);

    anwenden({.aufgaben = {eintrag("Lieferant", {1, 2})}});
    const ProjektAufgabe& merged = p.aufgaben[1];
    EXPECT_EQ(merged.abhaengigkeiten, std::vector<QUuid>{angebot}); // not on itself, not on a gone id
    EXPECT_EQ(aufgabeIn(p, vertrag).abhaengigkeiten, (std::vector<QUuid>{merged.id, fertig}));
    EXPECT_EQ(aufgabeIn(p, angebot).prueftFuerId, merged.id);
    EXPECT_FALSE(aufgabeIn(p, pruefung.id).prueftFuerId);
}

TEST_F(ProjectConsolidationTest, OpenTasksTheAnswerDoesNotMentionStay)
{
    // A blank title was never sent; a task added while waiting neither.
    ProjektAufgabe leer = aufgabe("  ");
    leer.createdAt = tagNummer(5);
    p.aufgaben.push_back(leer);
    // Taken after the blank task was added and before the later one. Neither has a number in this
    // map, so both have to come through without the answer being able to name them.
    const auto gesendet = quellen();
    ProjektAufgabe spaeter = aufgabe("Neu während des Wartens");
    spaeter.createdAt = tagNummer(6);
    p.aufgaben.push_back(spaeter);

    p.applyConsolidation({.aufgaben = {eintrag("Alles", {0, 1, 2, 3})}, .entfallen = {0}}, gesendet);
    EXPECT_EQ(titel(p), (std::vector<QString>{"Fertig", "Alles", "  ", "Neu während des Wartens"}));
}

TEST_F(ProjectConsolidationTest, EmptyAnswerKeepsEveryTask)
{
    const std::size_t vorher = p.aufgaben.size();
    const Project kopie = p;
    // Being listed in entfallen alone removes nothing. The list is still sorted, accepted first
    // and then by creation on days 1 to 4.
    anwenden({.entfallen = {0, 1}});
    EXPECT_EQ(p.aufgaben.size(), vorher);
    EXPECT_EQ(titel(p), (std::vector<QString>{"Fertig", "Angebote vergleichen", "Vertrag prüfen", "Lieferant wählen",
                                              "Angebot einholen"}));
    // Puts the old task list back into the result, so that the comparison covers the rest of the
    // project without listing its fields.
    Project ohneAufgaben = p;
    ohneAufgaben.aufgaben = kopie.aufgaben;
    EXPECT_EQ(ohneAufgaben, kopie); // nothing but the task list changes
}

// What changed while the answer was pending, and what referred to a task
// that a merge took away, is kept.
TEST_F(ProjectConsolidationTest, ChangesWhileWaitingAndReferencesToMergedTasksSurvive)
{
    // The ids of the tasks as numbered for the request, fresh for every case.
    struct Ids {
        QUuid angebot, vergleichen, waehlen, vertrag;
    };
    struct Case {
        const char* what;
        std::function<void(Project&, const Ids&)> waehrendDesWartens;
        std::function<void(const Project&, const Ids&, const QUuid& merged)> pruefe;
    };
    const Case cases[] = {
        {"a booking and a document added to a merged source move to the merged task",
         [](Project& q, const Ids& i) {
             // The map sent with the request does not hold this booking or document, so the merge
             // has to read the current task and not the copy.
             q.aufgabeMitId(i.waehlen)->taetigkeiten.push_back(buchung(2.0));
             q.aufgabeMitId(i.waehlen)->dokumente.push_back(dokument("Neu.pdf"));
         },
         [](const Project& q, const Ids&, const QUuid& merged) {
             const ProjektAufgabe& m = aufgabeIn(q, merged);
             ASSERT_EQ(m.taetigkeiten.size(), 1u);
             EXPECT_EQ(m.taetigkeiten[0].stunden, 2.0);
             ASSERT_EQ(m.dokumente.size(), 1u);
             EXPECT_EQ(m.dokumente[0].name, QStringLiteral("Neu.pdf"));
         }},
        {"a booking added to a source kept as itself stays",
         [](Project& q, const Ids& i) { q.aufgabeMitId(i.vertrag)->taetigkeiten.push_back(buchung(1.0)); },
         [](const Project& q, const Ids& i, const QUuid&) { EXPECT_EQ(aufgabeIn(q, i.vertrag).taetigkeiten.size(), 1u); }},
        {"a source accepted meanwhile stays accepted and is taken by no entry",
         [](Project& q, const Ids& i) { q.setStatus(i.angebot, Status::abgenommen, {}, QStringLiteral("manuell")); },
         [](const Project& q, const Ids& i, const QUuid&) {
             // The entry "Angebot" names this task, but it is open only in the earlier map. The
             // count rules out a second copy beside the accepted task.
             EXPECT_EQ(std::ranges::count(titel(q), QStringLiteral("Angebot einholen")), 1);
             EXPECT_EQ(aufgabeIn(q, i.angebot).status, Status::abgenommen);
         }},
        {"suggestions and feedback of a merged task point at the merged task",
         [](Project& q, const Ids& i) {
             // One suggestion refers to a source through duplikatVonId, the other through
             // aufgabeId, so both fields have to be redirected. The id of the task that was not
             // merged stays as it is.
             PLVorschlag dup;
             dup.id = QUuid::createUuid();
             dup.typ = PLVorschlag::Typ::duplikat;
             dup.aufgabeId = i.vertrag;
             dup.duplikatVonId = i.vergleichen;
             PLVorschlag status;
             status.id = QUuid::createUuid();
             status.typ = PLVorschlag::Typ::statusaenderung;
             status.aufgabeId = i.waehlen;
             q.vorschlaege = {dup, status};
             q.rueckmeldungen = {Rueckmeldung::neu(i.waehlen, Rueckmeldung::Typ::thema, QStringLiteral("hakt"), {}),
                                 Rueckmeldung::neu(i.vertrag, Rueckmeldung::Typ::thema, QStringLiteral("ok"), {})};
         },
         [](const Project& q, const Ids& i, const QUuid& merged) {
             EXPECT_EQ(q.vorschlaege[0].aufgabeId, i.vertrag);
             EXPECT_EQ(q.vorschlaege[0].duplikatVonId, merged);
             EXPECT_EQ(q.vorschlaege[1].aufgabeId, merged);
             EXPECT_EQ(q.rueckmeldungen[0].aufgabeId, merged);
             EXPECT_EQ(q.rueckmeldungen[1].aufgabeId, i.vertrag);
         }},
        {"a source deleted meanwhile is not lost",
         [](Project& q, const Ids& i) { q.removeAufgabe(i.vertrag); },
         [](const Project& q, const Ids& i, const QUuid&) { EXPECT_TRUE(q.aufgabeMitId(i.vertrag)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Ids i{id(0), id(2), id(3), id(4)};
        const auto gesendet = quellen(); // 0 Angebot einholen, 1 vergleichen, 2 wählen, 3 Vertrag
        // Runs after the ids and the map were taken and before the answer is applied, as if the
        // change had happened during the wait.
        c.waehrendDesWartens(p, i);
        // Number 3 is not named by the answer. In the last case its task is gone from p and left
        // only in gesendet, from where it has to return.
        p.applyConsolidation({.aufgaben = {eintrag("Lieferant", {1, 2}), eintrag("Angebot", {0})}}, gesendet);
        const auto merged = std::ranges::find(p.aufgaben, QStringLiteral("Lieferant"), &ProjektAufgabe::titel);
        ASSERT_NE(merged, p.aufgaben.end());
        EXPECT_FALSE(p.aufgabeMitId(i.vergleichen));
        EXPECT_FALSE(p.aufgabeMitId(i.waehlen));
        c.pruefe(p, i, merged->id);
    }
}
