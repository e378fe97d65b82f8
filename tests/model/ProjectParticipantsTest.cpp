/*
 * Checks how a Project finds participants that may be the same person and how it merges two of
 * them. The search returns scored pairs, each with a direction: a is the entry proposed to go and
 * b the one to stay. Merging takes a source id and a target id, fills gaps in the target,
 * redirects references from tasks, risks, corrections and RACI cells, and removes the source. The
 * merge tests share a fixture whose list order matters, because they reach source and target by
 * index before merging.
 */
#include "model/Project.h"

#include "RecordTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using testing_records::uuid;

Beteiligter person(const char* name, const char* organisation = "", const char* funktion = "")
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = QString::fromUtf8(name);
    b.organisation = QString::fromUtf8(organisation);
    b.funktion = QString::fromUtf8(funktion);
    return b;
}

// The fixed code makes identifiers in merge notes predictable, for example ABC-P7.
Project projekt(std::vector<Beteiligter> beteiligte)
{
    Project p;
    p.kuerzel = QStringLiteral("ABC");
    p.beteiligte = std::move(beteiligte);
    return p;
}

// --- Finding duplicates ---

struct DublettenCase {
    Beteiligter p;
    Beteiligter q;
    const char* grund; // nullptr: no pair
    qint64 score;
};

// GoogleTest finds this function through the namespace of DublettenCase, so it has to stay beside
// that type. Failing cases are then shown by their two names.
void PrintTo(const DublettenCase& c, std::ostream* os)
{
    *os << '"' << c.p.name.toStdString() << "\" / \"" << c.q.name.toStdString() << '"';
}

class BeteiligteDubletten : public testing::TestWithParam<DublettenCase> {};

TEST_P(BeteiligteDubletten, FirstMatchingRuleDecides)
{
    const auto& c = GetParam();
    // The order of p and q in the list matters, because one rule looks only at the earlier
    // participant's organisation.
    const auto paare = projekt({c.p, c.q}).beteiligteDubletten();
    if (!c.grund) {
        EXPECT_TRUE(paare.empty());
        return;
    }
    // Stops the test here if the count is wrong, since the lines below read the first element.
    ASSERT_EQ(paare.size(), 1u);
    EXPECT_EQ(paare[0].grund, QString::fromUtf8(c.grund));
    EXPECT_EQ(paare[0].score, c.score);
}

// These texts must equal the reported reason exactly. They stand in the order in which the rules
// are tried, with scores of 95, 85, 75 and 60.
const char* const identisch = "identischer Name";
const char* const schreibweise = "sehr ähnliche Schreibweise";
const char* const vorname = "Vorname passt zum vollen Namen";
const char* const organisation = "gleicher Vorname, gleiche Organisation/Funktion";

// The cases mark the limits of each rule. An entirely empty name is skipped, while one of blanks
// or signs takes part and folds to nothing. A first name needs four letters: Jana matches Jana
// Oberholz, Jan does not match Jan Oberholz. The last rule needs the same first name plus a
// matching organisation or function, so Jana and Eva form no pair although both of those agree. In
// the last case the functions differ only from character 32 on, beyond the cut at 30.
INSTANTIATE_TEST_SUITE_P(Project, BeteiligteDubletten, testing::Values(
    DublettenCase{person("Oberholzer"), person("Oberholzr"), schreibweise, 85},
    DublettenCase{person("Jana Oberholz"), person("jána  oberholz"), identisch, 95},
    DublettenCase{person("-"), person("?"), identisch, 95},
    // A name of blanks only is examined and pairs only with another empty normal form.
    DublettenCase{person("   "), person("!!"), identisch, 95},
    DublettenCase{person("   "), person("Jana Oberholz"), nullptr, 0},
    DublettenCase{person(""), person(""), nullptr, 0},
    DublettenCase{person("Jan"), person("Jan Oberholz"), nullptr, 0},
    DublettenCase{person("Jana"), person("Jana Oberholz"), vorname, 75},
    DublettenCase{person("Jana Oberholz"), person("Jana"), vorname, 75},
    DublettenCase{person("Mark"), person("Markus"), vorname, 75},
    // Too short for rule 2, single words without a common prefix; rule 4 is not tried.
    DublettenCase{person("Meier", "Nordwerk"), person("Maier", "Nordwerk"), nullptr, 0},
    // Accents are folded away before names are compared.
    DublettenCase{person("Müller"), person("Muller"), identisch, 95},
    DublettenCase{person("Schmidt"), person("Schmitt"), schreibweise, 85},
    // Two edits apart is still a very similar spelling; three are not.
    DublettenCase{person("Oberholzer"), person("Obrholzr"), schreibweise, 85},
    DublettenCase{person("Oberholzer"), person("Obrhulzr"), nullptr, 0},
    DublettenCase{person("Jana Oberholz", "Nordwerk AG"), person("Jana Kranich", "nordwerk"), organisation, 60},
    DublettenCase{person("Jana Oberholz", "", "Projektleitung"), person("Jana Kranich", "Nordwerk", "Projektleiterin"),
                  organisation, 60},
    DublettenCase{person("Jana Oberholz", "", "Projektleitung"), person("Jana Kranich", "", ""), nullptr, 0},
    // Only the earlier participant's raw organisation opens the organisation test.
    DublettenCase{person("Jana Oberholz", "", ""), person("Jana Kranich", "Nordwerk", ""), nullptr, 0},
    DublettenCase{person("Jana Oberholz", "?!", ""), person("Jana Kranich", "-", ""), nullptr, 0},
    DublettenCase{person("Jana Oberholz", "Nordwerk AG", "Bau"), person("Eva Kranich", "Nordwerk AG", "Bau"), nullptr, 0},
    // The functions are cut to 30 characters before they are compared.
    DublettenCase{person("Jana Oberholz", "", "Projektleitung Hochbau und Tiefbau Nord"),
                  person("Jana Kranich", "", "Projektleitung Hochbau und TiefXXXXXXXXXXXXX"), organisation, 60}));

TEST(BeteiligteDubletten, PairKeyIsUpperCaseSortedAndSymmetric)
{
    const QUuid x = uuid("{b0000000-0000-0000-0000-00000000000a}");
    const QUuid y = uuid("{a0000000-0000-0000-0000-00000000000b}");
    const QString key = Project::duplikatPaarKey(x, y);
    // The ids are sorted as text, so the one starting with A comes first although it was passed
    // second.
    EXPECT_EQ(key, "A0000000-0000-0000-0000-00000000000B|B0000000-0000-0000-0000-00000000000A");
    EXPECT_EQ(key.size(), 73);
    EXPECT_EQ(Project::duplikatPaarKey(y, x), key);
    EXPECT_EQ(Project::duplikatPaarKey(x, x), "B0000000-0000-0000-0000-00000000000A|B0000000-0000-0000-0000-00000000000A");
}

TEST(BeteiligteDubletten, DirectionKeepsThePoolLinkAndOtherwiseTheLongerOrEarlierName)
{
    struct Case {
        bool pLinked;
        bool qLinked;
        const char* p;
        const char* q;
        // Name of the participant expected to go.
        const char* a;
    };
    // The rules apply in turn. If exactly one side has a pool link, that side stays, even with the
    // shorter name. Otherwise the longer name stays, and with equal length the earlier entry. In
    // the last case both names count 11 characters; counting code units would give the later one
    // 12 and wrongly keep it.
    for (const Case& c : {Case{true, false, "Jana", "Jana Oberholz", "Jana Oberholz"},
                          Case{false, true, "Jana Oberholz", "Jana", "Jana Oberholz"},
                          Case{false, false, "Jana", "Jana Oberholz", "Jana"},
                          Case{true, true, "Jana Oberholz", "Jana", "Jana"},
                          Case{false, false, "Jana Oberholz", "jana oberholz", "jana oberholz"},
                          // Length counts characters: a decomposed ü is one, so the later one goes.
                          Case{false, false, "Jurgen Roth", "Ju\xCC\x88rgen Roth", "Ju\xCC\x88rgen Roth"}}) {
        SCOPED_TRACE(std::string(c.p) + " / " + c.q);
        Beteiligter p = person(c.p);
        Beteiligter q = person(c.q);
        if (c.pLinked)
            p.personId = QUuid::createUuid();
        if (c.qLinked)
            q.personId = QUuid::createUuid();
        const auto paare = projekt({p, q}).beteiligteDubletten();
        ASSERT_EQ(paare.size(), 1u);
        EXPECT_EQ(paare[0].a.name, QString::fromUtf8(c.a));
        // Whichever entry is a, b must be the other one; ids are compared because names can be
        // alike.
        EXPECT_EQ(paare[0].b.id, paare[0].a.id == p.id ? q.id : p.id);
        // The pair's id does not depend on the direction chosen above.
        EXPECT_EQ(paare[0].id(), Project::duplikatPaarKey(p.id, q.id));
    }
}

TEST(BeteiligteDubletten, HigherScoreFirstThenKeyAndDeclaredDistinctPairsLeftOut)
{
    Beteiligter jana = person("Jana");
    jana.id = uuid("{00000000-0000-0000-0000-000000000004}");
    Beteiligter janaVoll = person("Jana Oberholz");
    janaVoll.id = uuid("{00000000-0000-0000-0000-000000000003}");
    Beteiligter eva1 = person("Eva Roth");
    eva1.id = uuid("{00000000-0000-0000-0000-000000000002}");
    Beteiligter eva2 = person("eva roth");
    eva2.id = uuid("{00000000-0000-0000-0000-000000000009}");
    Beteiligter ole1 = person("Ole Sand");
    ole1.id = uuid("{00000000-0000-0000-0000-000000000001}");
    Beteiligter ole2 = person("Ole  Sand");
    ole2.id = uuid("{00000000-0000-0000-0000-000000000005}");
    // The pairs are listed in the reverse of the expected order, so a result left in list order
    // would fail. Ole comes before Eva because both score 95 and the key starting with ...01 sorts
    // before the one with ...02.
    Project p = projekt({jana, janaVoll, eva1, eva2, ole1, ole2});

    QStringList keys;
    for (const auto& paar : p.beteiligteDubletten())
        keys << QString::number(paar.score) + u' ' + paar.id();
    EXPECT_EQ(keys, (QStringList{"95 " + Project::duplikatPaarKey(ole1.id, ole2.id),
                                 "95 " + Project::duplikatPaarKey(eva1.id, eva2.id),
                                 "75 " + Project::duplikatPaarKey(jana.id, janaVoll.id)}));

    // Recorded in either order, the pair is never proposed again.
    p.keinDuplikatPaare = {Project::duplikatPaarKey(ole2.id, ole1.id), Project::duplikatPaarKey(janaVoll.id, jana.id)};
    const auto rest = p.beteiligteDubletten();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].id(), Project::duplikatPaarKey(eva1.id, eva2.id));
}

// --- Merging ---

class BeteiligteZusammenfuehren : public testing::Test {
protected:
    // The source sits at index 0 and the target at index 2, and the tests rely on this until they
    // merge. Tests that loop over a table call this again for each case, which gives them an
    // unmerged project with new ids.
    void SetUp() override
    {
        quelle = person("Jana Kranich");
        quelle.nummer = 7;
        ziel = person("Jana Oberholz");
        ziel.nummer = 2;
        andere = person("Ole Sand");
        // The list holds copies, so changes to p.beteiligte do not reach quelle and ziel. After
        // this the members serve mainly for their ids.
        p = projekt({quelle, andere, ziel});
    }

    // Looks the target up by id, because removing the source moves it from index 2 to 1. The
    // target must be in the list, and the reference holds only until the list changes.
    const Beteiligter& zielNachher() const
    {
        const auto it = std::find_if(p.beteiligte.begin(), p.beteiligte.end(), [&](const Beteiligter& b) { return b.id == ziel.id; });
        return *it;
    }

    void merge() { p.beteiligteZusammenfuehren(quelle.id, ziel.id); }

    Beteiligter quelle;
    Beteiligter ziel;
    Beteiligter andere;
    Project p;
};

TEST_F(BeteiligteZusammenfuehren, FunctionIsTakenOrAppendedUnlessAlreadyContained)
{
    struct Case {
        const char* ziel;
        const char* quelle;
        const char* expected;
    };
    // The source's function is appended with a dot between them unless the target already contains
    // it, ignoring case. An empty side adds no separator.
    for (const Case& c : {Case{"", "Projektleitung", "Projektleitung"},
                          Case{"Bauleitung", "bauleitung", "Bauleitung"},
                          Case{"Bauleitung", "Projektleitung", "Bauleitung · Projektleitung"},
                          Case{"Bauleitung", "", "Bauleitung"}}) {
        SetUp();
        p.beteiligte[2].funktion = QString::fromUtf8(c.ziel);
        p.beteiligte[0].funktion = QString::fromUtf8(c.quelle);
        merge();
        EXPECT_EQ(zielNachher().funktion, QString::fromUtf8(c.expected)) << c.ziel << " + " << c.quelle;
    }
}

TEST_F(BeteiligteZusammenfuehren, TargetKeepsWhatItHasAndTakesWhatItLacks)
{
    const QUuid poolZiel = QUuid::createUuid();
    const QUuid firmaQuelle = QUuid::createUuid();
    // The source has a value in every optional field set here, the target only an email and a pool
    // link. Those two must survive, and the phone, organisation and company must be taken over.
    p.beteiligte[0].email = QStringLiteral("jana@kranich.de");
    p.beteiligte[0].telefon = QStringLiteral("0711 1");
    p.beteiligte[0].organisation = QStringLiteral("Kranich GmbH");
    p.beteiligte[0].personId = QUuid::createUuid();
    p.beteiligte[0].firmaId = firmaQuelle;
    p.beteiligte[2].email = QStringLiteral("jana@oberholz.de");
    p.beteiligte[2].personId = poolZiel;
    merge();
    const Beteiligter& z = zielNachher();
    EXPECT_EQ(z.email, "jana@oberholz.de");
    EXPECT_EQ(z.telefon, "0711 1");
    EXPECT_EQ(z.organisation, "Kranich GmbH");
    EXPECT_EQ(z.personId, poolZiel);
    EXPECT_EQ(z.firmaId, firmaQuelle);
    EXPECT_EQ(z.name, "Jana Oberholz");
    // Name and number are the target's own; the source's 7 is not carried over, so existing
    // identifiers of the target stay valid.
    EXPECT_EQ(z.nummer, 2);
    // The source is gone, the others keep their order.
    ASSERT_EQ(p.beteiligte.size(), 2u);
    EXPECT_EQ(p.beteiligte[0].id, andere.id);
    EXPECT_EQ(p.beteiligte[1].id, ziel.id);
}

TEST_F(BeteiligteZusammenfuehren, MergeNoteNamesTheSourceWithItsIdentifier)
{
    struct Case {
        const char* zielNotizen;
        const char* quelleNotizen;
        int quelleNummer;
        const char* expected;
    };
    // Target notes, source notes and the merge line are joined by line breaks, and empty parts
    // leave no blank line. The identifier is built from the source's number, so 0 gives an empty
    // one and the brackets stay empty.
    for (const Case& c : {Case{"", "Kennt die Baustelle", 7, "Kennt die Baustelle\nZusammengeführt: „Jana Kranich“ (ABC-P7)"},
                          Case{"", "", 7, "Zusammengeführt: „Jana Kranich“ (ABC-P7)"},
                          Case{"", "", 0, "Zusammengeführt: „Jana Kranich“ ()"},
                          Case{"Alt", "Neu", 3, "Alt\nNeu\nZusammengeführt: „Jana Kranich“ (ABC-P3)"}}) {
        SetUp();
        p.beteiligte[2].notizen = QString::fromUtf8(c.zielNotizen);
        p.beteiligte[0].notizen = QString::fromUtf8(c.quelleNotizen);
        p.beteiligte[0].nummer = c.quelleNummer;
        merge();
        EXPECT_EQ(zielNachher().notizen, QString::fromUtf8(c.expected));
    }
}

TEST_F(BeteiligteZusammenfuehren, EveryReferenceMovesToTheTarget)
{
    // Linked by id: the differing text "Jana K." does not matter and is replaced by the target's
    // name.
    ProjektAufgabe perId;
    perId.verantwortlichId = quelle.id;
    perId.verantwortlich = QStringLiteral("Jana K.");
    perId.zugewiesenId = quelle.id;
    perId.kontext = {KontextRef{.id = QUuid::createUuid(), .art = KontextRef::Art::person, .personId = quelle.id},
                     KontextRef{.id = QUuid::createUuid(), .art = KontextRef::Art::person, .personId = andere.id}};
    // Linked only by text, without an id. The name matches regardless of case, and the task gains
    // the target's id as well.
    ProjektAufgabe perText;
    perText.verantwortlich = QStringLiteral("jana KRANICH");
    // The text names the source but the id points to someone else. The id decides, so this task
    // must stay as it is.
    ProjektAufgabe fremd;
    fremd.verantwortlichId = andere.id;
    fremd.verantwortlich = QStringLiteral("Jana Kranich");
    p.aufgaben = {perId, perText, fremd};
    ProjektRisiko risiko;
    risiko.ownerId = quelle.id;
    p.risiken = {risiko};
    NamensKorrektur korrektur;
    korrektur.personId = quelle.id;
    p.korrekturen = {korrektur};
    merge();

    EXPECT_EQ(p.aufgaben[0].verantwortlichId, ziel.id);
    EXPECT_EQ(p.aufgaben[0].verantwortlich, "Jana Oberholz");
    EXPECT_EQ(p.aufgaben[0].zugewiesenId, ziel.id);
    EXPECT_EQ(p.aufgaben[0].kontext[0].personId, ziel.id);
    EXPECT_EQ(p.aufgaben[0].kontext[1].personId, andere.id);
    EXPECT_EQ(p.aufgaben[1].verantwortlichId, ziel.id);
    EXPECT_EQ(p.aufgaben[1].verantwortlich, "Jana Oberholz");
    EXPECT_EQ(p.aufgaben[2].verantwortlichId, andere.id);
    EXPECT_EQ(p.aufgaben[2].verantwortlich, "Jana Kranich");
    EXPECT_EQ(p.risiken[0].ownerId, ziel.id);
    EXPECT_EQ(p.korrekturen[0].personId, ziel.id);
}

TEST_F(BeteiligteZusammenfuehren, RaciCellsChangeOnlyWholeNames)
{
    // The source's name is the start of both "Janine" and the target's own name. Plain text
    // replacement would turn the cell "Jan Oberholz" into "Jan Oberholz Oberholz".
    p.beteiligte[0].name = QStringLiteral("Jan");
    p.beteiligte[2].name = QStringLiteral("Jan Oberholz");
    RACIEintrag zeile;
    zeile.responsible = QStringLiteral("Jan, Team Bau");
    zeile.accountable = QStringLiteral("Janine");
    zeile.consulted = QStringLiteral("Ole Sand / jan");
    zeile.informed = QStringLiteral("Jan Oberholz");
    p.raci = {zeile};
    merge();
    // The name is replaced as one entry of the cell; the separators, here a comma and further down
    // a slash, are kept.
    EXPECT_EQ(p.raci[0].responsible, "Jan Oberholz, Team Bau");
    EXPECT_EQ(p.raci[0].accountable, "Janine");
    EXPECT_EQ(p.raci[0].consulted, "Ole Sand / Jan Oberholz");
    EXPECT_EQ(p.raci[0].informed, "Jan Oberholz");
}

TEST_F(BeteiligteZusammenfuehren, RaciUntouchedWhenNamesDifferOnlyInCase)
{
    p.beteiligte[0].name = QStringLiteral("jana oberholz");
    RACIEintrag zeile;
    zeile.responsible = QStringLiteral("jana oberholz");
    p.raci = {zeile};
    merge();
    // With names equal apart from case there is nothing to replace, so the cell keeps its own
    // spelling.
    EXPECT_EQ(p.raci[0].responsible, "jana oberholz");
}

TEST_F(BeteiligteZusammenfuehren, SameOrUnknownIdsAndASecondMergeChangeNothing)
{
    const Project vorher = p;
    // Merging an entry into itself must do nothing, since removing the source would otherwise
    // delete the target too.
    p.beteiligteZusammenfuehren(quelle.id, quelle.id);
    p.beteiligteZusammenfuehren(QUuid::createUuid(), ziel.id);
    p.beteiligteZusammenfuehren(quelle.id, QUuid::createUuid());
    EXPECT_EQ(p, vorher);

    merge();
    const Project einmal = p;
    // The source is already gone, so its id is now unknown and no second merge note is added.
    merge();
    EXPECT_EQ(p, einmal);
}

TEST_F(BeteiligteZusammenfuehren, SourceWithoutNameClaimsNoUnassignedTask)
{
    // An unassigned task has an empty text for the person responsible, which would equal an empty
    // source name. Without an exception for that, the merge would assign such tasks to the target.
    p.beteiligte[0].name.clear();
    p.aufgaben = {ProjektAufgabe{}};
    merge();
    EXPECT_FALSE(p.aufgaben[0].verantwortlichId.has_value());
    EXPECT_EQ(p.aufgaben[0].verantwortlich, "");
}

} // namespace
} // namespace kx
