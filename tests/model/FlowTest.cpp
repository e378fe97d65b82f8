/*
 * Checks how a Flow rule is written to and read from JSON, and what its enums offer to the user
 * interface. Reading is lenient: a value that is absent, misspelled or of another type gives the
 * field's default and does not reject the rule. The label and trigger tests walk allCases, so they
 * also react when an enum gains or loses a case.
 */
#include "base/JsonCoding.h"
#include "model/Flow.h"

#include "LabelTranslator.h"
#include "RecordTesting.h"

#include <QSet>

using namespace kx;
using namespace kx::testing_records;

TEST(Flow, RoundTripKeepsEveryField)
{
    // Each field differs from its default, so one lost on the way cannot pass unnoticed.
    const Flow f{.id = QUuid::createUuid(),
                 .name = QStringLiteral("Externe nachfassen"),
                 .aktiv = false,
                 .trigger = Flow::Trigger::externStill,
                 .aktion = Flow::Aktion::nachfassEntwurf,
                 .modus = Flow::Modus::direkt,
                 .schwelle = 7.5};
    EXPECT_EQ(roundTrip(f), f);
}

TEST(Flow, EmptyObjectIsAnActiveRuleWithSecondCaseDefaults)
{
    const auto f = decodeObject<Flow>("{}");
    EXPECT_FALSE(f.id.isNull());
    EXPECT_EQ(f.name, QString());
    EXPECT_TRUE(f.aktiv);
    EXPECT_EQ(f.trigger, Flow::Trigger::fristUeberschritten);
    EXPECT_EQ(f.aktion, Flow::Aktion::benachrichtigung);
    EXPECT_EQ(f.modus, Flow::Modus::viaPLDialog);
    EXPECT_EQ(f.schwelle, std::nullopt);
    // The list is in written order, and schwelle is missing from it because an unset threshold
    // gets no key.
    EXPECT_EQ(writtenKeys(encode(f)), QStringList({"id", "name", "aktiv", "trigger", "aktion", "modus"}));
}

TEST(Flow, MisspelledValuesTakeTheirDefaults)
{
    // Case matters in enum values, and the strings "false" and "3" are not converted to a bool or
    // a number.
    const auto f = decodeObject<Flow>(
        R"({"trigger":"TaskOhneOwner","aktion":"mailSenden","modus":"Direkt","aktiv":"false","schwelle":"3"})");
    EXPECT_EQ(f.trigger, Flow::Trigger::fristUeberschritten);
    EXPECT_EQ(f.aktion, Flow::Aktion::benachrichtigung);
    EXPECT_EQ(f.modus, Flow::Modus::viaPLDialog);
    EXPECT_TRUE(f.aktiv);
    EXPECT_EQ(f.schwelle, std::nullopt);

    const auto exact = decodeObject<Flow>(R"({"trigger":"taskOhneOwner","modus":"direkt","aktiv":false})");
    EXPECT_EQ(exact.trigger, Flow::Trigger::taskOhneOwner);
    EXPECT_EQ(exact.modus, Flow::Modus::direkt);
    EXPECT_FALSE(exact.aktiv);
}

TEST(Flow, ZeroThresholdIsWritten)
{
    Flow f;
    f.id = QUuid::createUuid();
    f.schwelle = 0.0;
    // Zero is a set threshold and must stay distinct from an absent one; 0.0 is written as plain
    // 0.
    EXPECT_TRUE(encode(f).endsWith(R"("schwelle":0})"));
    EXPECT_EQ(roundTrip(f), f);
}

TEST(Flow, EveryActionHasItsOwnTranslatableLabel)
{
    EXPECT_EQ(Flow::uiLabel(Flow::Aktion::kiAnalyse), QStringLiteral("KI-Analyse anstoßen"));
    EXPECT_EQ(Flow::uiLabel(Flow::Aktion::pruefTaskErzeugen), QStringLiteral("Prüfaufgabe erzeugen"));
    // Two actions with the same label would collapse into one set entry and bring the size below
    // the number of actions.
    QSet<QString> labels;
    for (const auto aktion : allCases<Flow::Aktion>())
        labels.insert(Flow::uiLabel(aktion));
    EXPECT_EQ(labels.size(), 7);
    EXPECT_FALSE(labels.contains(QString()));

    // Created after the German checks, because from here on labels come back with the "en:"
    // prefix.
    const LabelTranslator english("Flow");
    EXPECT_EQ(Flow::uiLabel(Flow::Aktion::statusVorschlag), QStringLiteral("en:Status-Vorschlag"));
}

TEST(Flow, TriggersAreOfferedInDeclarationOrder)
{
    const auto triggers = allCases<Flow::Trigger>();
    // ASSERT stops the test here, since front and back on an empty list would be undefined.
    ASSERT_EQ(triggers.size(), std::size_t(6));
    EXPECT_EQ(triggers.front(), Flow::Trigger::zurAbnahmeOhnePruefTask);
    EXPECT_EQ(triggers.back(), Flow::Trigger::ratioUnterSchwelle);
}
