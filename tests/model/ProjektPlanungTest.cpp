/*
 * Checks edits and lookups on the planning data of a Project held in memory. Entries are addressed
 * by id, and the tests pin what happens when an id occurs once, several times or not at all. No
 * JSON is involved; the edits change the Project passed in.
 */
#include "model/ProjektPlanung.h"
#include "model/ProjektTeil.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Works for record types with id and name; the other fields keep their defaults.
template<class T> T mitId(QUuid id, const QString& name)
{
    T t;
    t.id = id;
    t.name = name;
    return t;
}

TEST(ProjektPlanung, HandStatusIsRecordedAsManualWithoutComment)
{
    Project p;
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    p.aufgaben.push_back(a);

    ProjektPlanung::statusSetzen(p, a.id, ProjektAufgabe::Status::inBearbeitung);

    EXPECT_EQ(p.aufgaben[0].status, ProjektAufgabe::Status::inBearbeitung);
    // One status change leaves exactly one feedback entry, marked as made by hand.
    ASSERT_EQ(p.rueckmeldungen.size(), 1u);
    EXPECT_EQ(p.rueckmeldungen[0].quelle, u"manuell"_s);
    EXPECT_TRUE(p.rueckmeldungen[0].text.isEmpty());
}

// Copied data may hold an id twice: a part names the first entry only;
// an entry that is gone is none.
TEST(ProjektPlanung, APartNamesTheFirstEntryWithTheIdAndNoneWhenItIsGone)
{
    const QUuid id = QUuid::createUuid();
    Project p;
    p.gates = {mitId<ProjektGate>(QUuid::createUuid(), u"A"_s), mitId<ProjektGate>(id, u"B"_s), mitId<ProjektGate>(id, u"C"_s)};
    p.sprints = {mitId<Sprint>(id, u"S1"_s), mitId<Sprint>(id, u"S2"_s)};

    // Comparing addresses, not values, proves that the result is the project's own entry. The id
    // also stands in both gates and sprints, yet the risk lookup gives nullptr, so the kinds are
    // kept apart.
    EXPECT_EQ(ProjektTeil::Gate{id}.in(p), &p.gates[1]);
    EXPECT_EQ(ProjektTeil::Sprint{id}.in(p), &p.sprints[0]);
    EXPECT_EQ(ProjektTeil::Risiko{id}.in(p), nullptr);
    EXPECT_EQ(ProjektTeil::Gate{QUuid::createUuid()}.in(std::as_const(p)), nullptr);
}

TEST(ProjektPlanung, RemovingARiskRemovesEveryCopyAndKeepsTheOthers)
{
    const QUuid weg = QUuid::createUuid();
    Project p;
    // The copies stand at both ends with another risk between them, so stopping after the first
    // hit would leave two entries.
    for (const QUuid& id : {weg, QUuid::createUuid(), weg}) {
        ProjektRisiko r;
        r.id = id;
        p.risiken.push_back(r);
    }
    // Copied before the removal, because the remaining risk moves from index 1 to index 0.
    const QUuid bleibt = p.risiken[1].id;

    ProjektPlanung::risikoEntfernen(p, weg);

    ASSERT_EQ(p.risiken.size(), 1u);
    EXPECT_EQ(p.risiken[0].id, bleibt);
}

TEST(ProjektPlanung, AContextEntryGoesToTheTaskWithTheIdAndNowhereWhenItIsGone)
{
    Project p;
    for (int i = 0; i < 2; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        p.aufgaben.push_back(a);
    }
    const KontextRef ref{.id = QUuid::createUuid(), .titel = u"Mail"_s, .url = u"https://example.org"_s};

    EXPECT_TRUE(ProjektPlanung::kontextAnhaengen(p, p.aufgaben[1].id, ref));
    EXPECT_TRUE(p.aufgaben[0].kontext.empty());
    EXPECT_EQ(p.aufgaben[1].kontext, std::vector<KontextRef>{ref});

    // An unknown id answers false, and the entry must not land on some other task.
    EXPECT_FALSE(ProjektPlanung::kontextAnhaengen(p, QUuid::createUuid(), ref));
    EXPECT_TRUE(p.aufgaben[0].kontext.empty());
    EXPECT_EQ(p.aufgaben[1].kontext.size(), 1u);
}

} // namespace
} // namespace kx
