/*
 * Runs GateCheck::pruefen on small hand-built projects and compares the findings it returns with
 * expected ones. Each case builds a gate, attaches items to it, puts both into a Project and
 * passes the set of ticked criteria plus a fixed current day. The first test pins kind, wording
 * and order of the German findings through a table, and a second table pins the English singular
 * and plural forms. The remaining tests cover finding ids across repeated runs and the lookup of
 * the texts through a translator.
 */
#include "rules/GateCheck.h"

#include "RegelTesting.h"
#include "model/LabelTranslator.h"
#include "support/Sprache.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace regel_test;
using Befund = GateCheck::Befund;
using Kind = GateCheck::Art;

const std::vector<QString> zweiKriterien{QStringLiteral("Konzept liegt vor"), QStringLiteral("Review protokolliert")};
// Repeats the criteria character for character, because a tick counts only on an exact match: the
// row with "konzept liegt vor" and a leading blank expects both criteria to stay open.
const QSet<QString> beideAbgehakt{QStringLiteral("Konzept liegt vor"), QStringLiteral("Review protokolliert")};

// One table row: the input for a gate and the findings expected from it, in order. The criteria
// are a vector so that equal entries survive and are counted, while the ticks are a set. An empty
// ziel means no finding about a target date is expected. The label was is printed with a failed
// check to identify the row.
struct Fall {
    const char* was;
    std::vector<std::pair<Art, Status>> eintraege;
    std::vector<QString> kriterien;
    QSet<QString> abgehakt;
    std::optional<Date> ziel;
    std::vector<std::pair<Kind, const char*>> befunde;
};

// Expected texts are compared in full, so dashes, umlauts and singular or plural endings all
// matter. They are narrow literals and are decoded as UTF-8 at the comparison.
const char* const offen1von2 = "1 von 2 Aufgaben noch offen";
const char* const einTopic = "1 offenes Topic — nur Gesprächsstand, kein Blocker";
const char* const keineAufgaben = "Keine Aufgaben zugeordnet — das Gate hängt an keinem Arbeitsstand";
const char* const beideBestaetigt = "Alle 2 Freigabe-Kriterien bestätigt";

TEST(GateCheckTest, FindingsInTheirFixedOrder)
{
    const std::pair<Art, Status> fertig{Art::task, Status::abgenommen};
    // Counts as open work: only abgenommen closes an item, so the sample gate with one of each
    // expects "1 von 2".
    const std::pair<Art, Status> zurAbnahme{Art::task, Status::zurAbnahme};
    const std::pair<Art, Status> topic{Art::topic, Status::geplant};
    // Every row lists its findings in the same order: work, topics, criteria, target date. Topics
    // are not work, so a gate holding only topics still gets the hint about missing tasks. A tick
    // without a matching criterion adds nothing, as in the row with one criterion and two ticks.
    // Equal criteria count separately: A, A, B with B ticked leaves 2 of 3. The target date is
    // compared by day, so yesterday 23:59 is exceeded while today 00:00 is not.
    const Fall faelle[] = {
        {"sample gate", {fertig, zurAbnahme, topic}, zweiKriterien, beideAbgehakt, {},
         {{Kind::blocker, offen1von2}, {Kind::hinweis, einTopic}, {Kind::erfuellt, beideBestaetigt}}},
        {"only the topic", {topic}, zweiKriterien, beideAbgehakt, {},
         {{Kind::hinweis, keineAufgaben}, {Kind::hinweis, einTopic}, {Kind::erfuellt, beideBestaetigt}}},
        {"two topics, one criterion", {topic, topic}, {QStringLiteral("Konzept liegt vor")}, beideAbgehakt, {},
         {{Kind::hinweis, keineAufgaben}, {Kind::hinweis, "2 offene Topics — nur Gesprächsstand, kein Blocker"},
          {Kind::erfuellt, "1 Freigabe-Kriterium bestätigt"}}},
        {"work accepted, nothing ticked", {fertig, fertig}, zweiKriterien, {}, {},
         {{Kind::erfuellt, "Alle 2 zugeordneten Aufgaben sind abgenommen"},
          {Kind::blocker, "2 von 2 Freigabe-Kriterien noch nicht bestätigt"}}},
        {"work accepted, both ticked", {fertig, fertig}, zweiKriterien, beideAbgehakt, {},
         {{Kind::erfuellt, "Alle 2 zugeordneten Aufgaben sind abgenommen"}, {Kind::erfuellt, beideBestaetigt}}},
        {"no items at all", {}, zweiKriterien, beideAbgehakt, {}, {{Kind::hinweis, keineAufgaben}, {Kind::erfuellt, beideBestaetigt}}},
        {"no criteria", {zurAbnahme}, {}, {}, {},
         {{Kind::blocker, "1 von 1 Aufgabe noch offen"},
          {Kind::hinweis, "Keine Freigabe-Kriterien hinterlegt — geprüft wird nur der Aufgabenstand"}}},
        {"ticks differing in case or blanks", {fertig}, zweiKriterien,
         {QStringLiteral("konzept liegt vor"), QStringLiteral(" Review protokolliert")}, {},
         {{Kind::erfuellt, "1 zugeordnete Aufgabe ist abgenommen"},
          {Kind::blocker, "2 von 2 Freigabe-Kriterien noch nicht bestätigt"}}},
        {"equal criteria count twice", {fertig},
         {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("B")}, {},
         {{Kind::erfuellt, "1 zugeordnete Aufgabe ist abgenommen"},
          {Kind::blocker, "2 von 3 Freigabe-Kriterien noch nicht bestätigt"}}},
        {"accepted topics count nowhere", {fertig, {Art::topic, Status::abgenommen}}, zweiKriterien, beideAbgehakt, {},
         {{Kind::erfuellt, "1 zugeordnete Aufgabe ist abgenommen"}, {Kind::erfuellt, beideBestaetigt}}},
        {"milestones and appointments are work", {{Art::milestone, Status::inTest}, {Art::termin, Status::abgenommen}},
         zweiKriterien, beideAbgehakt, {}, {{Kind::blocker, offen1von2}, {Kind::erfuellt, beideBestaetigt}}},
        {"target date yesterday 23:59", {fertig}, zweiKriterien, beideAbgehakt, am(heuteTag.addDays(-1), 23, 59),
         {{Kind::erfuellt, "1 zugeordnete Aufgabe ist abgenommen"}, {Kind::erfuellt, beideBestaetigt},
          {Kind::hinweis, "Zieldatum 11. März 2025 überschritten"}}},
        {"target date today 00:00", {fertig}, zweiKriterien, beideAbgehakt, am(heuteTag, 0),
         {{Kind::erfuellt, "1 zugeordnete Aufgabe ist abgenommen"}, {Kind::erfuellt, beideBestaetigt},
          {Kind::erfuellt, "Zieldatum 12. März 2025"}}},
    };
    for (const Fall& f : faelle) {
        ProjektGate g = gate(QStringLiteral("G1"), f.ziel);
        g.kriterien = f.kriterien;
        const ProjektGate anderes = gate(QStringLiteral("G2"));
        Project p;
        // Items of another gate or of none change no count.
        p.aufgaben = {aufgabeIn(anderes, QStringLiteral("fremd")), aufgabe(QStringLiteral("ohne Gate"))};
        for (const auto& [art, status] : f.eintraege) {
            ProjektAufgabe a = aufgabeIn(g, QStringLiteral("a"));
            a.art = art;
            a.status = status;
            p.aufgaben.push_back(a);
        }
        // The other gate comes first, so a check that took the project's first gate instead of the
        // one passed in would count the wrong items.
        p.gates = {anderes, g};
        const std::vector<Befund> befunde = GateCheck::pruefen(g, p, f.abgehakt, heute);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists. It also ends the run before the later rows.
        ASSERT_EQ(befunde.size(), f.befunde.size()) << f.was;
        for (std::size_t i = 0; i < befunde.size(); ++i) {
            EXPECT_EQ(befunde[i].art, f.befunde[i].first) << f.was << " #" << i;
            EXPECT_EQ(befunde[i].text, QString::fromUtf8(f.befunde[i].second)) << f.was << " #" << i;
        }
        // Derived from the expected findings, not from the returned ones, so hatBlocker is tested
        // against an independent value.
        const bool blocker = std::ranges::any_of(f.befunde, [](const auto& b) { return b.first == Kind::blocker; });
        EXPECT_EQ(GateCheck::hatBlocker(befunde), blocker) << f.was;
    }
}

// English counts tasks, topics and criteria as one or many where German
// writes "(s)" or keeps its plural.
TEST(GateCheckTest, CountsReadAsOneOrManyInEnglish)
{
    // Stays alive until the test ends, so every pruefen call below builds its texts while it
    // exists.
    const test::Englisch englisch;
    const std::pair<Art, Status> offen{Art::task, Status::geplant};
    const std::pair<Art, Status> fertig{Art::task, Status::abgenommen};
    const std::pair<Art, Status> topic{Art::topic, Status::geplant};
    const std::vector<QString> einKriterium{QStringLiteral("Konzept liegt vor")};
    // The noun follows the total, not the open count: one open out of two reads "1 of 2 tasks",
    // one out of one reads "1 of 1 task".
    const Fall faelle[] = {
        {"one of each", {offen, topic}, einKriterium, {}, {},
         {{Kind::blocker, "1 of 1 task still open"}, {Kind::hinweis, "1 open topic — discussion only, no blocker"},
          {Kind::blocker, "1 of 1 release criterion not yet confirmed"}}},
        {"several of each", {offen, fertig, topic, topic}, zweiKriterien, {QStringLiteral("Konzept liegt vor")}, {},
         {{Kind::blocker, "1 of 2 tasks still open"}, {Kind::hinweis, "2 open topics — discussion only, no blocker"},
          {Kind::blocker, "1 of 2 release criteria not yet confirmed"}}},
        {"one done", {fertig}, einKriterium, {QStringLiteral("Konzept liegt vor")}, {},
         {{Kind::erfuellt, "1 assigned task accepted"}, {Kind::erfuellt, "1 release criterion confirmed"}}},
        {"all done", {fertig, fertig}, zweiKriterien, beideAbgehakt, {},
         {{Kind::erfuellt, "All 2 assigned tasks are accepted"}, {Kind::erfuellt, "All 2 release criteria confirmed"}}},
    };
    for (const Fall& f : faelle) {
        ProjektGate g = gate(QStringLiteral("G1"));
        g.kriterien = f.kriterien;
        Project p;
        p.gates = {g};
        for (const auto& [art, status] : f.eintraege) {
            ProjektAufgabe a = aufgabeIn(g, QStringLiteral("a"));
            a.art = art;
            a.status = status;
            p.aufgaben.push_back(a);
        }
        // Comparing whole lists checks number, order and wording in one step without indexing, so
        // a mismatch does not stop the remaining rows.
        QStringList texte, erwartet;
        for (const Befund& b : GateCheck::pruefen(g, p, f.abgehakt, heute))
            texte << b.text;
        for (const auto& [art, text] : f.befunde)
            erwartet << QString::fromUtf8(text);
        EXPECT_EQ(texte, erwartet) << f.was;
    }
}

TEST(GateCheckTest, ReleasedGateIsCheckedLikeAnyOtherAndIdsAreFreshPerRun)
{
    ProjektGate g = gate(QStringLiteral("G1"), std::nullopt, 0, true);
    g.kriterien = zweiKriterien;
    Project p;
    p.gates = {g};
    p.aufgaben = {aufgabeIn(g, QStringLiteral("offen"))};
    const auto erste = GateCheck::pruefen(g, p, {}, heute);
    const auto zweite = GateCheck::pruefen(g, p, {}, heute);
    // Both sizes are asserted because the loop indexes both lists and the last check reads the
    // second element.
    ASSERT_EQ(erste.size(), 2u);
    ASSERT_EQ(zweite.size(), 2u);
    EXPECT_TRUE(GateCheck::hatBlocker(erste));
    for (std::size_t i = 0; i < erste.size(); ++i) {
        EXPECT_EQ(erste[i].text, zweite[i].text);
        EXPECT_EQ(erste[i].art, zweite[i].art);
        // Ids differ even for the same finding on unchanged input, so an id cannot be used to
        // recognise a finding from an earlier run.
        EXPECT_NE(erste[i].id, zweite[i].id);
    }
    EXPECT_NE(erste[0].id, erste[1].id);
}

TEST(GateCheckTest, FindingsReadInTheInterfaceLanguage)
{
    // Yesterday's target date, no items and no criteria give exactly three findings: missing
    // tasks, missing criteria, exceeded date. The date is therefore at index 2.
    ProjektGate g = gate(QStringLiteral("G1"), am(heuteTag.addDays(-1)));
    Project p;
    p.gates = {g};
    // Must exist before pruefen is called, because the findings carry finished text.
    const testing_records::LabelTranslator englisch("kx::GateCheck");
    const auto befunde = GateCheck::pruefen(g, p, {}, heute);
    ASSERT_EQ(befunde.size(), 3u);
    EXPECT_EQ(befunde[0].text, QStringLiteral("en:Keine Aufgaben zugeordnet — das Gate hängt an keinem Arbeitsstand"));
    // Only the start and end are checked, which leaves the formatting of the date between them
    // open.
    EXPECT_TRUE(befunde[2].text.startsWith(QStringLiteral("en:Zieldatum "))) << befunde[2].text.toStdString();
    EXPECT_TRUE(befunde[2].text.endsWith(QStringLiteral(" überschritten"))) << befunde[2].text.toStdString();
}

} // namespace
} // namespace kx
