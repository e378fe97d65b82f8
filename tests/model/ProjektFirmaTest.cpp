/*
 * Checks how a firm's role is read from JSON, written back and turned into a label. Records pass
 * through decodeObject, encode and roundTrip, so a changed key or enum spelling shows up here. A
 * role that does not fit falls back to sonstige instead of failing the read.
 */
#include "model/ProjektFirma.h"

#include "LabelTranslator.h"
#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

TEST(ProjektFirma, RoleReadsOnlyExactRawValues)
{
    struct Case {
        const char* json;
        ProjektFirma::Rolle rolle;
    };
    // The match is case-sensitive: "Intern" gives sonstige, and so do null, a number and a missing
    // key.
    const Case cases[] = {
        {R"({"rolle":"intern"})", ProjektFirma::Rolle::intern},
        {R"({"rolle":"auftraggeber"})", ProjektFirma::Rolle::auftraggeber},
        {R"({"rolle":"Intern"})", ProjektFirma::Rolle::sonstige},
        {R"({"rolle":"Auftraggeber"})", ProjektFirma::Rolle::sonstige},
        {R"({"rolle":null})", ProjektFirma::Rolle::sonstige},
        {R"({"rolle":3})", ProjektFirma::Rolle::sonstige},
        {R"({"name":"ACME"})", ProjektFirma::Rolle::sonstige},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeObject<ProjektFirma>(c.json).rolle, c.rolle) << c.json;
}

TEST(ProjektFirma, WritesRoleAsRawValueAndReadsItBack)
{
    const ProjektFirma f{.id = QUuid::createUuid(),
                         .name = QStringLiteral("Bau & Co. KG"),
                         .rolle = ProjektFirma::Rolle::generalunternehmer,
                         .notizen = QStringLiteral("Rahmenvertrag")};
    EXPECT_TRUE(encode(f).contains(R"("rolle":"generalunternehmer")"));
    // QStringList compares element by element, so this pins the order of the keys as well as their
    // names.
    EXPECT_EQ(writtenKeys(encode(f)), QStringList({"id", "name", "rolle", "notizen"}));
    EXPECT_EQ(roundTrip(f), f);
}

TEST(ProjektFirma, RoleLabels)
{
    EXPECT_EQ(ProjektFirma::uiLabel(ProjektFirma::Rolle::intern), QStringLiteral("Eigene Firma"));
    EXPECT_EQ(ProjektFirma::uiLabel(ProjektFirma::Rolle::generalunternehmer), QStringLiteral("Generalunternehmer"));
    EXPECT_EQ(ProjektFirma::uiLabel(ProjektFirma::Rolle::sonstige), QStringLiteral("Sonstige"));

    // Has to come after the plain checks: from here on the same call returns the "en:" text, which
    // also shows that uiLabel does not keep its first answer.
    const LabelTranslator english("ProjektFirma");
    EXPECT_EQ(ProjektFirma::uiLabel(ProjektFirma::Rolle::intern), QStringLiteral("en:Eigene Firma"));
}
