#include "model/Rueckmeldung.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

class RueckmeldungTest : public PinnedClock {};

TEST_F(RueckmeldungTest, RoundTripIsEqual)
{
    Rueckmeldung m;
    m.id = uuid("3C4D5E6F-7A8B-4C9D-8E0F-1A2B3C4D5E6F");
    m.aufgabeId = uuid("5E0A1C3B-7D2F-4B6A-8E9C-1D3F5B7A9C0E");
    m.typ = Rueckmeldung::Typ::verzoegerung;
    m.text = QStringLiteral("Lieferant liefert erst nächste Woche.");
    m.restaufwandPT = 2.5;
    m.statusAlt = ProjektAufgabeStatus::inBearbeitung;
    m.statusNeu = ProjektAufgabeStatus::imPool;
    m.datum = Date{794'400'000.125};
    m.quelle = QStringLiteral("hygiene");
    EXPECT_EQ(roundTrip(m), m);
}

// Without a readable task id the entry belongs to no task.
TEST_F(RueckmeldungTest, EmptyObjectGivesAStatusChangeOfNoTask)
{
    const auto m = decodeObject<Rueckmeldung>(R"({"aufgabeId":"Aufgabe 17"})");
    Rueckmeldung expected;
    expected.id = m.id;
    expected.aufgabeId = m.aufgabeId;
    expected.datum = now();
    EXPECT_EQ(m, expected);
    EXPECT_FALSE(m.aufgabeId.isNull());
    EXPECT_NE(m.aufgabeId, m.id);
    EXPECT_EQ(m.typ, Rueckmeldung::Typ::statuswechsel);
    EXPECT_EQ(m.quelle, QStringLiteral("manuell"));
}

TEST_F(RueckmeldungTest, StatusesUseTheStoredTexts)
{
    const auto m = decodeObject<Rueckmeldung>(R"({"statusAlt":"imPool","statusNeu":"inArbeit"})");
    EXPECT_EQ(m.statusAlt, ProjektAufgabeStatus::imPool);
    EXPECT_EQ(m.statusNeu, ProjektAufgabeStatus::inBearbeitung);
    EXPECT_EQ(decodeObject<Rueckmeldung>(R"({"statusNeu":"abgenommen"})").statusNeu, std::nullopt);
}

TEST_F(RueckmeldungTest, AbsentOptionalsAreLeftOut)
{
    Rueckmeldung m;
    m.typ = Rueckmeldung::Typ::thema;
    const QByteArray json = encode(m);
    EXPECT_EQ(writtenKeys(json), QStringList({"id", "aufgabeId", "typ", "text", "datum", "quelle"}));
    EXPECT_TRUE(json.contains(R"("typ":"thema")"));
    EXPECT_FALSE(decode<Rueckmeldung>("[]"));
}

} // namespace
} // namespace kx
