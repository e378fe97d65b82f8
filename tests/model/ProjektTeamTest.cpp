/*
 * Exercises the rules for a project's team: who can be taken from the pool, how firms and
 * participants are listed, which duties a person holds, and what edits do to linked records.
 * Queries build lists or texts from a Project, and some accept nullptr for no project. Edits
 * change the Project in place, and many answer with a bool that tells whether something changed,
 * so answer and data are checked together. Links run through ids, with free text beside some of
 * them, and many cases here settle which of the two counts. The tests share no state.
 */
#include "model/ProjektTeam.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// The firm id is taken as given, without a look at any project, so a test can build a participant
// whose firm does not exist. The organisation text is not filled in.
Beteiligter teamBeteiligter(const QString& name, std::optional<QUuid> firma = std::nullopt)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.firmaId = firma;
    return b;
}

// Leaves the status at its default, which verantwortlichkeiten treats as open; tests that need
// another status set it afterwards.
ProjektAufgabe teamAufgabe(const QString& titel, ProjektAufgabe::Art art = ProjektAufgabe::Art::task)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    return a;
}

// Keeps the order of the list, so a comparison checks sorting and selection at once.
QStringList namenVon(const std::vector<Person>& personen)
{
    QStringList namen;
    for (const auto& p : personen)
        namen << p.name;
    return namen;
}

TEST(ProjektTeam, PoolCandidatesLeaveOutEmptyNamesAndLinkedPersonsAndSortByNameIgnoringCase)
{
    std::vector<Person> pool;
    // Six persons, one of them without a name. "Alpha" stands before "alpha" here and also in the
    // expected result, where the two differ only in case.
    for (const QString& name : {u"beta"_s, u"Gamma"_s, QString(), u"Alpha"_s, u"Verknüpft"_s, u"alpha"_s}) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        pool.push_back(p);
    }
    pool[1].typ = Person::Typ::kiAgent; // the kind plays no part
    Project projekt;
    // Carries the name and the id of pool[4], so that person must vanish from the offer. "Extern"
    // has no pool link and takes nobody away.
    Beteiligter linked = teamBeteiligter(u"Verknüpft"_s);
    linked.personId = pool[4].id;
    projekt.beteiligte = {linked, teamBeteiligter(u"Extern"_s)};

    EXPECT_EQ(namenVon(ProjektTeam::poolKandidaten(&projekt, pool)), (QStringList{u"Alpha"_s, u"alpha"_s, u"beta"_s, u"Gamma"_s}));
    // Without a project every named pool person is offered.
    EXPECT_EQ(ProjektTeam::poolKandidaten(nullptr, pool).size(), 5u);
    // Every named person linked: nothing to offer.
    for (const auto& p : pool)
        if (!p.name.isEmpty()) {
            Beteiligter b = teamBeteiligter(p.name);
            b.personId = p.id;
            projekt.beteiligte.push_back(b);
        }
    EXPECT_TRUE(ProjektTeam::poolKandidaten(&projekt, pool).empty());
}

TEST(ProjektTeam, FirmsGoByRoleThenByNameIgnoringCase)
{
    using R = ProjektFirma::Rolle;
    Project projekt;
    // Covers each role with its firms out of order. The two partners come with "zeta Bau" first,
    // so their order in the result can only come from the sorting by name.
    const std::pair<QString, R> firmen[] = {{u"Sonst"_s, R::sonstige},       {u"zeta Bau"_s, R::partner},
                                            {u"Eigen"_s, R::intern},         {u"Alpha Partner"_s, R::partner},
                                            {u"Kunde"_s, R::auftraggeber},   {u"Sub"_s, R::subunternehmer},
                                            {u"GU"_s, R::generalunternehmer}};
    for (const auto& [name, rolle] : firmen)
        projekt.firmen.push_back({.id = QUuid::createUuid(), .name = name, .rolle = rolle, .notizen = {}});
    QStringList reihe;
    for (const auto& f : ProjektTeam::firmenSortiert(&projekt))
        reihe << f.name;
    // The roles rank as auftraggeber, generalunternehmer, intern, partner, subunternehmer,
    // sonstige; the name decides only within one role.
    EXPECT_EQ(reihe, (QStringList{u"Kunde"_s, u"GU"_s, u"Eigen"_s, u"Alpha Partner"_s, u"zeta Bau"_s, u"Sub"_s, u"Sonst"_s}));
    EXPECT_TRUE(ProjektTeam::firmenSortiert(nullptr).empty());
}

TEST(ProjektTeam, ParticipantsOfAGoneFirmAreListedWithoutFirm)
{
    Project projekt;
    const QUuid firma = QUuid::createUuid();
    projekt.firmen.push_back({.id = firma, .name = u"Nordwerk"_s, .rolle = ProjektFirma::Rolle::partner, .notizen = {}});
    // B points to a firm id that is not in firmen, and C has no firm at all. Both must show up in
    // ohneFirma: testing only for an empty firmaId would lose B from both lists. Two with the firm
    // and two without make up all four participants, each group in project order.
    projekt.beteiligte = {teamBeteiligter(u"A"_s, firma), teamBeteiligter(u"B"_s, QUuid::createUuid()),
                          teamBeteiligter(u"C"_s), teamBeteiligter(u"D"_s, firma)};
    const auto drin = ProjektTeam::personenVon(projekt, firma);
    const auto ohne = ProjektTeam::ohneFirma(projekt);
    ASSERT_EQ(drin.size(), 2u);
    EXPECT_EQ(drin[0].name, u"A"_s);
    EXPECT_EQ(drin[1].name, u"D"_s);
    ASSERT_EQ(ohne.size(), 2u);
    EXPECT_EQ(ohne[0].name, u"B"_s);
    EXPECT_EQ(ohne[1].name, u"C"_s);
}

TEST(ProjektTeam, ResponsibilityLinesForOpenTasksThenRaciRows)
{
    Project projekt;
    Beteiligter b = teamBeteiligter(u"Jana Roth"_s);
    Beteiligter andere = teamBeteiligter(u"Ole Sand"_s);
    projekt.beteiligte = {b, andere};

    ProjektAufgabe meilenstein = teamAufgabe(u"Abnahme"_s, ProjektAufgabe::Art::milestone);
    meilenstein.verantwortlichId = b.id;
    ProjektAufgabe termin = teamAufgabe(u"Workshop"_s, ProjektAufgabe::Art::termin);
    termin.verantwortlich = u"jana roth"_s; // free text counts only without a link
    ProjektAufgabe erledigt = teamAufgabe(u"Fertig"_s);
    erledigt.verantwortlichId = b.id;
    erledigt.status = ProjektAufgabe::Status::abgenommen;
    ProjektAufgabe fremd = teamAufgabe(u"Fremd"_s);
    // The link goes to someone else while the text names Jana. The link wins, so this task must
    // not appear in her list.
    fremd.verantwortlichId = andere.id;
    fremd.verantwortlich = u"Jana Roth"_s;
    ProjektAufgabe zugewiesen = teamAufgabe(u"Nur zugewiesen"_s);
    // Being assigned is not being responsible, so this task adds no line.
    zugewiesen.zugewiesenId = b.id;
    projekt.aufgaben = {meilenstein, termin, erledigt, fremd, zugewiesen};
    // The name is looked for inside the cell text, ignoring case: "JANA ROTH" and "Jana Roth /
    // Ole" both match, and so does "Team (Jana Rothe)", because it contains the name. A row that
    // matches in several columns gives one line with the letters joined, here R/A.
    projekt.raci = {{.id = {}, .aufgabe = u"Test & Abnahme"_s, .responsible = u"JANA ROTH"_s, .accountable = u"Jana Roth / Ole"_s,
                     .consulted = {}, .informed = {}},
                    {.id = {}, .aufgabe = u"Budget"_s, .responsible = {}, .accountable = {}, .consulted = {},
                     .informed = u"Team (Jana Rothe)"_s},
                    {.id = {}, .aufgabe = u"Go-Live"_s, .responsible = u"Ole"_s, .accountable = {}, .consulted = {}, .informed = {}}};

    // Tasks come first, in project order, then the RACI rows. The milestone has its own symbol,
    // while the appointment shares the one used for tasks.
    EXPECT_EQ(ProjektTeam::verantwortlichkeiten(projekt, b),
              (QStringList{u"\U0001F3C1 Abnahme"_s, u"\u2611\uFE0E Workshop"_s, u"R/A: Test & Abnahme"_s, u"I: Budget"_s}));

    // Reopened, the accepted task counts again.
    projekt.aufgaben[2].status = ProjektAufgabe::Status::inBearbeitung;
    // Three tasks and two RACI rows.
    EXPECT_EQ(ProjektTeam::verantwortlichkeiten(projekt, b).size(), 5);

    // Without a name only linked tasks count; RACI rows never.
    Beteiligter ohneName = b;
    // An empty string is contained in every text, so without a special case each RACI row would
    // match. "Workshop" drops out as well, since only its free text named the person, while the
    // two linked tasks remain.
    ohneName.name.clear();
    EXPECT_EQ(ProjektTeam::verantwortlichkeiten(projekt, ohneName),
              (QStringList{u"\U0001F3C1 Abnahme"_s, u"\u2611\uFE0E Fertig"_s}));
}

TEST(ProjektTeam, ReferenceSummaryCountsResponsibleAssignedAndOwnedRisks)
{
    Project projekt;
    Beteiligter b = teamBeteiligter(u"Jana Roth"_s);
    projekt.beteiligte = {b};
    // A project without references gives a sentence, no project gives an empty text; the two must
    // stay distinguishable.
    EXPECT_EQ(ProjektTeam::verweise(&projekt, b), u"keine Aufgaben-Verweise"_s);
    EXPECT_EQ(ProjektTeam::verweise(nullptr, b), QString());

    ProjektAufgabe eins = teamAufgabe(u"Eins"_s);
    // One task may count in both columns. "Eins" is counted as responsible through the link and as
    // assigned, "Zwei" as responsible through its text, which makes 2 and 1.
    eins.verantwortlichId = b.id;
    eins.zugewiesenId = b.id;
    ProjektAufgabe zwei = teamAufgabe(u"Zwei"_s);
    zwei.verantwortlich = u"Jana Roth"_s;
    projekt.aufgaben = {eins, zwei};
    EXPECT_EQ(ProjektTeam::verweise(&projekt, b), u"2 verantwortet · 1 zugewiesen"_s);

    ProjektRisiko risiko;
    risiko.ownerId = b.id;
    projekt.risiken = {risiko};
    projekt.aufgaben = {teamAufgabe(u"Drei"_s)};
    projekt.aufgaben[0].zugewiesenId = b.id;
    // Parts with a count of zero are left out, so there is no "0 verantwortet" in front.
    EXPECT_EQ(ProjektTeam::verweise(&projekt, b), u"1 zugewiesen · 1 Risiko-Owner"_s);
}

TEST(ProjektTeam, LongNamesAreShortenedAfterTwentyTwoCharacters)
{
    struct Fall {
        QString name;
        QString kurz;
    };
    // Up to 22 characters a name stays whole. A longer one is cut to 20 characters plus the
    // ellipsis, so the 23 of the second case become 21. The count goes by characters as seen: u
    // with a combining mark is one, or the third name would be cut at 23 code units.
    const Fall faelle[] = {
        {u"Abcdefghij Klmnopqrstu"_s, u"Abcdefghij Klmnopqrstu"_s},         // 22
        {u"Abcdefghij Klmnopqrstuv"_s, u"Abcdefghij Klmnopqrs…"_s},         // 23
        {u"Ju\u0308rgen Abcdefghijklmno"_s, u"Ju\u0308rgen Abcdefghijklmno"_s}, // 22 seen, 23 code units
        {QString(), QString()},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ProjektTeam::kurzName(f.name), f.kurz) << f.name.toStdString();
}

TEST(ProjektTeam, DirectionTakesTheFirstIntoTheSecondUnlessReversed)
{
    Project::BeteiligtenDublette paar{.a = teamBeteiligter(u"Jana"_s), .b = teamBeteiligter(u"Jana Roth"_s), .grund = {}, .score = 75};
    EXPECT_EQ(ProjektTeam::richtung(paar, false).quelle.name, u"Jana"_s);
    EXPECT_EQ(ProjektTeam::richtung(paar, false).ziel.name, u"Jana Roth"_s);
    // The flag swaps both ends together. Swapping only one would make source and target the same
    // person.
    EXPECT_EQ(ProjektTeam::richtung(paar, true).quelle.name, u"Jana Roth"_s);
    EXPECT_EQ(ProjektTeam::richtung(paar, true).ziel.name, u"Jana"_s);
}

TEST(ProjektTeam, RemovingAParticipantReleasesWhatPointsToIt)
{
    Project projekt;
    Beteiligter b = teamBeteiligter(u"Jana Roth"_s);
    Beteiligter bleibt = teamBeteiligter(u"Ole Sand"_s);
    projekt.beteiligte = {b, bleibt};
    // Two tasks assigned to the same person, differing in status, because the removal treats a
    // task still in the pool differently from one already being worked on.
    ProjektAufgabe imPool = teamAufgabe(u"Pool"_s);
    imPool.status = ProjektAufgabe::Status::imPool;
    imPool.zugewiesenId = b.id;
    ProjektAufgabe inArbeit = teamAufgabe(u"Arbeit"_s);
    inArbeit.status = ProjektAufgabe::Status::inBearbeitung;
    inArbeit.zugewiesenId = b.id;
    inArbeit.verantwortlichId = b.id;
    inArbeit.verantwortlich = u"Jana Roth"_s;
    projekt.aufgaben = {imPool, inArbeit};
    ProjektRisiko risiko;
    risiko.ownerId = b.id;
    projekt.risiken = {risiko};
    projekt.korrekturen = {{.id = QUuid::createUuid(), .falsch = u"Yana"_s, .richtig = u"Jana"_s, .personId = b.id}};

    // Only the id is handed over; the tasks and risks that hold it have to be found and released,
    // or they would point to nobody.
    ProjektTeam::beteiligtenEntfernen(projekt, b.id);

    ASSERT_EQ(projekt.beteiligte.size(), 1u);
    EXPECT_EQ(projekt.beteiligte[0].id, bleibt.id);
    EXPECT_FALSE(projekt.aufgaben[0].zugewiesenId);
    // Without its assignee the pool task falls back to geplant, and the feedback entry records
    // why.
    EXPECT_EQ(projekt.aufgaben[0].status, ProjektAufgabe::Status::geplant);
    ASSERT_EQ(projekt.rueckmeldungen.size(), 1u);
    EXPECT_EQ(projekt.rueckmeldungen[0].text, u"Zuweisung entfernt (Person gelöscht)"_s);
    EXPECT_EQ(projekt.rueckmeldungen[0].quelle, u"manuell"_s);
    EXPECT_EQ(projekt.rueckmeldungen[0].aufgabeId, imPool.id);
    EXPECT_FALSE(projekt.aufgaben[1].zugewiesenId);
    // Work in progress keeps its status and writes no feedback, which is why the count above is
    // one and not two.
    EXPECT_EQ(projekt.aufgaben[1].status, ProjektAufgabe::Status::inBearbeitung);
    EXPECT_FALSE(projekt.aufgaben[1].verantwortlichId);
    // Only the link is cleared. The name as text stays, so the task still tells who was
    // responsible.
    EXPECT_EQ(projekt.aufgaben[1].verantwortlich, u"Jana Roth"_s);
    EXPECT_FALSE(projekt.risiken[0].ownerId);
    // The spelling correction outlives the participant it belonged to.
    EXPECT_EQ(projekt.korrekturen.size(), 1u);
}

TEST(ProjektTeam, FirmEditsKeepTheOrganisationInStep)
{
    Project projekt;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    projekt.firmen = {{.id = a, .name = u"Alt"_s, .rolle = ProjektFirma::Rolle::partner, .notizen = {}},
                      {.id = b, .name = u"Nordwerk"_s, .rolle = ProjektFirma::Rolle::intern, .notizen = {}}};
    projekt.beteiligte = {teamBeteiligter(u"P"_s, a), teamBeteiligter(u"Q"_s, a), teamBeteiligter(u"R"_s)};

    // Looks the firm up again on each call instead of holding on to an earlier result. ASSERT_TRUE
    // leaves only this lambda, so the test itself runs on after a failed lookup.
    const auto umbenennen = [&](const QString& name) {
        auto firma = ProjektTeil::Firma{a}.in(projekt);
        ASSERT_TRUE(firma);
        ProjektTeam::firmaUmbenennen(*firma, name);
    };
    // An empty name is accepted and not replaced by the old one.
    umbenennen(QString());
    EXPECT_EQ(projekt.firmen[0].name, QString());
    EXPECT_EQ(projekt.beteiligte[0].organisation, QString());
    umbenennen(u"Neu & Co"_s);
    EXPECT_EQ(projekt.beteiligte[1].organisation, u"Neu & Co"_s);
    // R belongs to no firm, so renaming one must leave that text alone.
    EXPECT_EQ(projekt.beteiligte[2].organisation, QString());

    // Choosing a firm sets link and organisation text together, and choosing none clears both;
    // otherwise the text would name a firm the participant no longer has.
    ProjektTeam::firmaWaehlen(projekt, projekt.beteiligte[2].id, b);
    EXPECT_EQ(projekt.beteiligte[2].firmaId, b);
    EXPECT_EQ(projekt.beteiligte[2].organisation, u"Nordwerk"_s);
    ProjektTeam::firmaWaehlen(projekt, projekt.beteiligte[2].id, std::nullopt);
    EXPECT_FALSE(projekt.beteiligte[2].firmaId);
    EXPECT_EQ(projekt.beteiligte[2].organisation, QString());

    ProjektTeam::firmaEntfernen(projekt, a);
    ASSERT_EQ(projekt.firmen.size(), 1u);
    EXPECT_FALSE(projekt.beteiligte[0].firmaId);
    // Unlike choosing no firm, deleting the firm drops only the link: the participants keep the
    // last organisation text.
    EXPECT_EQ(projekt.beteiligte[0].organisation, u"Neu & Co"_s);
}

TEST(ProjektTeam, APoolPersonIsTakenOverOnceWithItsContactDataAndItsFirm)
{
    Project projekt;
    Person person;
    person.id = QUuid::createUuid();
    person.name = u"Jana Oberholz"_s;
    person.email = u"jana@kontor.example"_s;
    person.telefon = u"+49 30 1"_s;
    // The caller supplies the id of the new participant, so it is known before the call and can be
    // checked afterwards.
    const QUuid id = QUuid::createUuid();

    EXPECT_TRUE(ProjektTeam::poolPersonAufnehmen(projekt, person, id));
    ASSERT_EQ(projekt.beteiligte.size(), 1u);
    const Beteiligter& b = projekt.beteiligte[0];
    EXPECT_EQ(b.id, id);
    EXPECT_EQ(b.personId, person.id);
    EXPECT_EQ(b.email, person.email);
    EXPECT_EQ(b.telefon, person.telefon);

    // A menu entry chosen twice, or after the store took the person in, adds nobody.
    EXPECT_FALSE(ProjektTeam::poolPersonAufnehmen(projekt, person, QUuid::createUuid()));
    EXPECT_EQ(projekt.beteiligte.size(), 1u);

    // The firms are brought in step: a participant with an organisation text gets its firm.
    Person extern_ = person;
    // Same name as before but another id, under a name that avoids the keyword extern. It goes
    // into a separate project, which starts without any firm.
    extern_.id = QUuid::createUuid();
    Project mitFirma;
    mitFirma.beteiligte = {teamBeteiligter(u"P"_s)};
    mitFirma.beteiligte[0].organisation = u"Nordwerk"_s;
    EXPECT_TRUE(ProjektTeam::poolPersonAufnehmen(mitFirma, extern_, QUuid::createUuid()));
    // The firm comes from P's organisation text, not from the person being added: taking someone
    // in also creates missing firms for participants already there and links them.
    ASSERT_EQ(mitFirma.firmen.size(), 1u);
    EXPECT_EQ(mitFirma.beteiligte[0].firmaId, mitFirma.firmen[0].id);
}

TEST(ProjektTeam, EditsOfAGoneParticipantFirmOrSpellingChangeNothing)
{
    Project projekt;
    const QUuid firma = QUuid::createUuid();
    projekt.firmen = {{.id = firma, .name = u"Alt"_s, .rolle = ProjektFirma::Rolle::partner, .notizen = {}}};
    projekt.beteiligte = {teamBeteiligter(u"P"_s, firma)};
    const QUuid da = projekt.beteiligte[0].id;
    const QUuid weg = QUuid::createUuid();
    projekt.korrekturen = {{.id = QUuid::createUuid(), .falsch = u"Pe"_s, .richtig = u"P"_s, .personId = da}};
    const QUuid alias = projekt.korrekturen[0].id;

    // The member pointer selects the field, so one function serves several text fields. Setting
    // the same text a second time answers false.
    EXPECT_TRUE(ProjektTeam::beteiligterSetzen(projekt.beteiligte[0], &Beteiligter::funktion, u"Statik"_s));
    EXPECT_EQ(projekt.beteiligte[0].funktion, u"Statik"_s);
    EXPECT_FALSE(ProjektTeam::beteiligterSetzen(projekt.beteiligte[0], &Beteiligter::funktion, u"Statik"_s));
    EXPECT_TRUE(ProjektTeam::beteiligterSetzen(projekt.beteiligte[0], &Beteiligter::notizen, u"vormittags"_s));
    EXPECT_EQ(projekt.beteiligte[0].notizen, u"vormittags"_s);

    const Person person{.id = QUuid::createUuid(), .name = u"P"_s};
    EXPECT_TRUE(ProjektTeam::poolVerknuepfen(projekt, da, person.id));
    EXPECT_EQ(projekt.beteiligte[0].personId, person.id);
    EXPECT_FALSE(ProjektTeam::poolVerknuepfen(projekt, da, person.id));

    EXPECT_TRUE(ProjektTeam::firmaRolleSetzen(projekt, firma, ProjektFirma::Rolle::intern));
    EXPECT_EQ(projekt.firmen[0].rolle, ProjektFirma::Rolle::intern);
    EXPECT_FALSE(ProjektTeam::firmaRolleSetzen(projekt, firma, ProjektFirma::Rolle::intern));

    EXPECT_TRUE(ProjektTeam::aliasEntfernen(projekt, alias));
    EXPECT_TRUE(projekt.korrekturen.empty());

    // Taken after the successful edits, so the comparisons below see only what the failing calls
    // might have done.
    const Project vorher = projekt;
    EXPECT_FALSE(ProjektTeam::poolVerknuepfen(projekt, weg, person.id));
    EXPECT_FALSE(ProjektTeam::firmaRolleSetzen(projekt, weg, ProjektFirma::Rolle::sonstige));
    // The entry was removed above, so a repeated removal finds nothing and answers false.
    EXPECT_FALSE(ProjektTeam::aliasEntfernen(projekt, alias));
    EXPECT_EQ(projekt.beteiligte, vorher.beteiligte);
    EXPECT_EQ(projekt.firmen, vorher.firmen);
    EXPECT_EQ(projekt.korrekturen, vorher.korrekturen);
}

// Each edit answers false when it changes nothing, so nothing is saved and a
// row or pair that is gone is not brought back.
TEST(ProjektTeam, RaciEditsAndKeptApartPairsChangeNothingWhenGoneOrHeldAlready)
{
    Project projekt;
    const QUuid zeile = QUuid::createUuid();
    projekt.raci = {{.id = zeile, .aufgabe = u"Statik"_s, .responsible = u"Ina"_s}};
    projekt.keinDuplikatPaare = {u"a|b"_s};
    const QUuid weg = QUuid::createUuid();
    const Project vorher = projekt;

    // Each edit runs on the same project in turn. As none may change it, one earlier copy serves
    // for all comparisons, and the text in front names the case that failed.
    const std::pair<const char*, std::function<bool(Project&)>> faelle[] = {
        {"same text", [&](Project& p) { return ProjektTeam::raciZelleSetzen(p.raci[0], &RACIEintrag::responsible, u"Ina"_s); }},
        {"name into a gone row", [&](Project& p) { return ProjektTeam::raciNameAnhaengen(p, weg, &RACIEintrag::consulted, u"Tom"_s); }},
        {"gone row removed", [&](Project& p) { return ProjektTeam::raciZeileEntfernen(p, weg); }},
        {"pair kept apart twice", [&](Project& p) { return ProjektTeam::keinDuplikatMerken(p, u"a|b"_s); }},
    };
    for (const auto& [was, edit] : faelle) {
        EXPECT_FALSE(edit(projekt)) << was;
        EXPECT_EQ(projekt.raci, vorher.raci) << was;
        EXPECT_EQ(projekt.keinDuplikatPaare, vorher.keinDuplikatPaare) << was;
    }

    EXPECT_TRUE(ProjektTeam::raciNameAnhaengen(projekt, zeile, &RACIEintrag::informed, u"Tom"_s));
    // Here the cell already holds "Ina", so the name is appended after a comma; the call before
    // hits an empty cell.
    EXPECT_TRUE(ProjektTeam::raciNameAnhaengen(projekt, zeile, &RACIEintrag::responsible, u"Tom"_s));
    EXPECT_EQ(projekt.raci[0].informed, u"Tom"_s) << "an empty cell gets no separator";
    EXPECT_EQ(projekt.raci[0].responsible, u"Ina, Tom"_s);
    EXPECT_TRUE(ProjektTeam::keinDuplikatMerken(projekt, u"b|c"_s));
    EXPECT_EQ(projekt.keinDuplikatPaare, (std::vector<QString>{u"a|b"_s, u"b|c"_s}));
}

// The template's deliverables are matched ignoring case, so a row renamed in
// another case is not added a second time; rows of the user stay.
TEST(ProjektTeam, RaciTemplateAddsOnlyTheDeliverablesTheMatrixLacks)
{
    Project leer;
    ProjektTeam::raciVorlageAnwenden(leer);
    // At least two rows are needed: the second half replaces row 0 and checks the rest from index
    // 1, so with a single row its loop would test nothing.
    ASSERT_GE(leer.raci.size(), 2u);
    QSet<QUuid> ids;
    for (const RACIEintrag& r : leer.raci)
        ids.insert(r.id);
    // A set drops duplicates, so its size equals the number of rows only if no id occurs twice.
    // The cast avoids comparing signed with unsigned.
    EXPECT_EQ(ids.size(), qsizetype(leer.raci.size())) << "each row gets its own id";
    EXPECT_FALSE(ids.contains(QUuid()));

    Project projekt;
    // Takes the first deliverable from the filled matrix, so the test needs no copy of the
    // template's texts. Only the case differs.
    const RACIEintrag eigene{.id = QUuid::createUuid(), .aufgabe = leer.raci[0].aufgabe.toUpper(), .responsible = u"Ina"_s};
    projekt.raci = {eigene};
    ProjektTeam::raciVorlageAnwenden(projekt);
    // The same number of rows means that the first deliverable was recognised and not added again.
    ASSERT_EQ(projekt.raci.size(), leer.raci.size());
    EXPECT_EQ(projekt.raci[0], eigene);
    // The missing deliverables follow the user's row in the order of the template.
    for (std::size_t i = 1; i < leer.raci.size(); ++i)
        EXPECT_EQ(projekt.raci[i].aufgabe, leer.raci[i].aufgabe);
}

} // namespace
} // namespace kx
