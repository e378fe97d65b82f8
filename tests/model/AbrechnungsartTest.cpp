/*
 * Pins what a billing type stands for: the identity of the two base types, the name shown for
 * them, the defaults for unreadable JSON, and the toggling of a selection. The base types are
 * recognised by fixed ids, so the display tests pair those ids with various stored names and
 * compare the result. The interface language is shared state that holds while a test::Englisch
 * object lives, so where such an object is created and destroyed decides what a check sees. The
 * selection test uses basisSet() again, this time as the list of active types.
 */
#include "model/Abrechnungsart.h"

#include "RecordTesting.h"
#include "support/Sprache.h"

#include <optional>

namespace kx {
namespace {

using namespace testing_records;
using namespace Qt::StringLiterals;

TEST(AbrechnungsartTest, BasisSetIsFixedInEveryInstallation)
{
    const auto basis = Abrechnungsart::basisSet();
    // The literal also fixes key order, upper-case ids and the writing of both flags, so a change
    // that would still decode fails here.
    EXPECT_EQ(encodeJson(basis),
              QByteArray(R"([{"id":"A0000000-0000-4000-A000-000000000001","name":"fakturierbar","fakturierbar":true,)"
                         R"("stillgelegt":false},{"id":"A0000000-0000-4000-A000-000000000002","name":"intern",)"
                         R"("fakturierbar":false,"stillgelegt":false}])"));
    // A second call must give the same ids; ids drawn afresh per call would break this.
    EXPECT_EQ(Abrechnungsart::basisSet(), basis);
    EXPECT_EQ(basis[0].id, Abrechnungsart::idFakturierbar);
    EXPECT_EQ(basis[1].id, Abrechnungsart::idIntern);
}

// A base type still carrying the program's German name reads in the interface
// language; one the team renamed, or another type with the same name, reads as
// stored. A field showing the English name stores the German one.
TEST(AbrechnungsartTest, TheBaseNamesReadInTheInterfaceLanguageAndAreStoredGerman)
{
    const QUuid andere = QUuid::createUuid();
    // A name is translated only if it is the German name belonging to that very id: the id of
    // "intern" stored as "fakturierbar" stays "fakturierbar" in English.
    const struct {
        bool englisch;
        QUuid id;
        QString gespeichert;
        QString anzeige;
    } faelle[] = {
        {false, Abrechnungsart::idFakturierbar, u"fakturierbar"_s, u"fakturierbar"_s},
        {false, Abrechnungsart::idIntern, u"intern"_s, u"intern"_s},
        {true, Abrechnungsart::idFakturierbar, u"fakturierbar"_s, u"billable"_s},
        {true, Abrechnungsart::idIntern, u"intern"_s, u"internal"_s},
        {true, Abrechnungsart::idIntern, u"Kulanz & Co"_s, u"Kulanz & Co"_s},
        {false, Abrechnungsart::idIntern, u"Kulanz & Co"_s, u"Kulanz & Co"_s},
        {true, Abrechnungsart::idIntern, u"fakturierbar"_s, u"fakturierbar"_s},
        {true, andere, u"intern"_s, u"intern"_s},
    };
    for (const auto& fall : faelle) {
        // The optional ends with each pass and takes the English setting with it. Without that,
        // the German row after the English ones would run in English.
        std::optional<test::Englisch> englisch;
        if (fall.englisch)
            englisch.emplace();
        const Abrechnungsart art{.id = fall.id, .name = fall.gespeichert};
        const std::string wo = fall.gespeichert.toStdString() + (fall.englisch ? " in English" : " in German");
        EXPECT_EQ(art.anzeigeName(), fall.anzeige) << wo;
        // The way back from screen to storage: "billable" must become "fakturierbar" again, while
        // "Kulanz & Co" comes back as it is.
        EXPECT_EQ(art.gespeicherterName(art.anzeigeName()), fall.gespeichert) << wo;
    }
    // English stays on from here to the end of the test, so basisSet() is called under it and must
    // still give the German name.
    const test::Englisch englisch;
    const Abrechnungsart basis = Abrechnungsart::basisSet()[0];
    EXPECT_EQ(basis.name, u"fakturierbar"_s) << "stored German in every language";
    // Only the exact English name is turned back; one character more makes it a name typed by the
    // user.
    EXPECT_EQ(basis.gespeicherterName(u"billable!"_s), u"billable!"_s);
}

// The one default of the pool that is true: a type without a readable flag is billable.
TEST(AbrechnungsartTest, UnreadableFlagsReadAsBillableAndActive)
{
    // The three inputs are a missing key, a value of the wrong type and null; each must fall back
    // without failing the whole record.
    for (const char* json : {R"({"name":"Reise"})", R"({"name":"Reise","fakturierbar":1,"stillgelegt":"ja"})",
                             R"({"name":"Reise","fakturierbar":null,"stillgelegt":null})"}) {
        const auto a = decodeJson<Abrechnungsart>(json);
        ASSERT_TRUE(a) << json;
        EXPECT_EQ(a->name, "Reise");
        EXPECT_TRUE(a->fakturierbar) << json;
        EXPECT_FALSE(a->stillgelegt) << json;
        EXPECT_FALSE(a->id.isNull());
    }
}

TEST(AbrechnungsartTest, RetiredInternalTypeReadsBackEqual)
{
    // Both flags are the opposite of their fallback, so a flag lost in writing or reading shows as
    // a difference.
    const Abrechnungsart a{.id = QUuid::createUuid(), .name = QStringLiteral("Kulanz"), .fakturierbar = false,
                           .stillgelegt = true};
    EXPECT_EQ(roundTrip(a), a);
}

TEST(AbrechnungsartTest, TheSelectionKeepsItsLastActiveType)
{
    // The retired id is missing from this list, and that alone makes it count as retired for the
    // toggle.
    const auto aktive = Abrechnungsart::basisSet();
    const QUuid fakturierbar = Abrechnungsart::idFakturierbar;
    const QUuid intern = Abrechnungsart::idIntern;
    const QUuid stillgelegt = QUuid::createUuid();

    struct Fall {
        const char* was;
        std::vector<QUuid> vorher;
        QUuid art;
        bool geaendert;
        std::vector<QUuid> nachher;
    };
    // Switching off is refused when no active id would remain: from {stillgelegt, intern},
    // removing intern would leave only the retired id, so the result is false and the list stays.
    // Removing stillgelegt leaves intern, so that goes through.
    const Fall faelle[] = {
        {"added in click order", {intern}, fakturierbar, true, {intern, fakturierbar}},
        {"first choice", {}, intern, true, {intern}},
        {"switched off beside another active", {intern, fakturierbar}, intern, true, {fakturierbar}},
        {"the last active stays", {fakturierbar}, fakturierbar, false, {fakturierbar}},
        {"a retired id keeps nothing on", {stillgelegt, intern}, intern, false, {stillgelegt, intern}},
        {"a retired id goes while an active one stays", {stillgelegt, intern}, stillgelegt, true, {intern}},
    };
    for (const Fall& f : faelle) {
        // The toggle changes the vector in place and returns whether it did, so each row works on
        // a copy and checks both.
        std::vector<QUuid> auswahl = f.vorher;
        EXPECT_EQ(auswahlUmschalten(auswahl, f.art, aktive), f.geaendert) << f.was;
        EXPECT_EQ(auswahl, f.nachher) << f.was;
    }
}

} // namespace
} // namespace kx
