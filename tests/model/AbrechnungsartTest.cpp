#include "model/Abrechnungsart.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

TEST(AbrechnungsartTest, BasisSetIsFixedInEveryInstallation)
{
    const auto basis = Abrechnungsart::basisSet();
    EXPECT_EQ(encodeJson(basis),
              QByteArray(R"([{"id":"A0000000-0000-4000-A000-000000000001","name":"fakturierbar","fakturierbar":true,)"
                         R"("stillgelegt":false},{"id":"A0000000-0000-4000-A000-000000000002","name":"intern",)"
                         R"("fakturierbar":false,"stillgelegt":false}])"));
    EXPECT_EQ(Abrechnungsart::basisSet(), basis);
    EXPECT_EQ(basis[0].id, Abrechnungsart::idFakturierbar);
    EXPECT_EQ(basis[1].id, Abrechnungsart::idIntern);
}

// The one default of the pool that is true: a type without a readable flag is billable.
TEST(AbrechnungsartTest, UnreadableFlagsReadAsBillableAndActive)
{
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
    const Abrechnungsart a{.id = QUuid::createUuid(), .name = QStringLiteral("Kulanz"), .fakturierbar = false,
                           .stillgelegt = true};
    EXPECT_EQ(roundTrip(a), a);
}

TEST(AbrechnungsartTest, TheSelectionKeepsItsLastActiveType)
{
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
    const Fall faelle[] = {
        {"added in click order", {intern}, fakturierbar, true, {intern, fakturierbar}},
        {"first choice", {}, intern, true, {intern}},
        {"switched off beside another active", {intern, fakturierbar}, intern, true, {fakturierbar}},
        {"the last active stays", {fakturierbar}, fakturierbar, false, {fakturierbar}},
        {"a retired id keeps nothing on", {stillgelegt, intern}, intern, false, {stillgelegt, intern}},
        {"a retired id goes while an active one stays", {stillgelegt, intern}, stillgelegt, true, {intern}},
    };
    for (const Fall& f : faelle) {
        std::vector<QUuid> auswahl = f.vorher;
        EXPECT_EQ(auswahlUmschalten(auswahl, f.art, aktive), f.geaendert) << f.was;
        EXPECT_EQ(auswahl, f.nachher) << f.was;
    }
}

} // namespace
} // namespace kx
