/*
 * Checks how the findings of a backlog hygiene answer turn into suggestions for a project, and
 * what the request to the model contains. The findings name items by their number in the open
 * list, so the fixture rebuilds that list from its project and translates numbers into ids. Most
 * tests hand a finished result straight to the conversion and need no network. The last one runs
 * the whole path against a local test server, from the request through the answer to an HTTP
 * error.
 */
#include "ai/BacklogHygiene.h"
#include "ai/Config.h"
#include "ai/LLMNetz.h"
#include "ai/LLMSettingsStore.h"
#include "base/JsonValue.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include "AufgabenBau.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;
using Typ = PLVorschlag::Typ;
using Duplikat = HygieneErgebnis::Duplikat;
using Fund = HygieneErgebnis::Fund;

using ai_test::aufgabe;

// Builds a suggestion as the project already stores it. It is open unless told otherwise, and von
// matters for duplicates, where it names the other item of the pair.
PLVorschlag offenerVorschlag(Typ typ, const QUuid& aufgabe, std::optional<QUuid> von = std::nullopt,
                             PLVorschlag::Zustand zustand = PLVorschlag::Zustand::offen)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.typ = typ;
    v.aufgabeId = aufgabe;
    v.duplikatVonId = von;
    v.zustand = zustand;
    return v;
}

// Open items 0 to 4: task, milestone, task in review, topic, task.
class BacklogHygieneTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The finished "Alt" sits in the middle on purpose: it is left out of the open list, so
        // position and open number differ after it. "Doku" is at index 3 but has number 2.
        p.aufgaben = {aufgabe(u"Kick-off einplanen"_s),     aufgabe(u"Kick-off erfolgt"_s, Art::milestone),
                      aufgabe(u"Alt"_s, Art::task, Status::abgenommen),
                      aufgabe(u"Doku"_s, Art::task, Status::zurAbnahme), aufgabe(u"Budget?"_s, Art::topic),
                      aufgabe(u"Server bestellen"_s)};
    }

    // Maps an open number to the id of its item, reading the project as it is at the call. There
    // is no range check, so the number must be from 0 to 4 with the items of SetUp.
    QUuid id(int offen) const { return BacklogHygiene::anfrage(p).offene[std::size_t(offen)].id; }

    // Uses the same numbering as id(), so the expected targets and the converted findings speak of
    // the same items.
    std::vector<PLVorschlag> vorschlaege(const HygieneErgebnis& e) const
    {
        return BacklogHygiene::vorschlaege(p, BacklogHygiene::anfrage(p).offene, e, u"Backlog-Hygiene 3. März"_s);
    }

    Project p;
};

TEST_F(BacklogHygieneTest, FindingsBecomeSuggestionsOnlyWhereTheyFit)
{
    struct Fall {
        const char* name;
        HygieneErgebnis ergebnis;
        std::vector<std::pair<Typ, int>> erwartet; // kind and open number of the target
    };
    // The five open items have the numbers 0 to 4, so 5 is the first number outside. Findings that
    // do not fit vanish without an error: of the five duplicates in the first case just (1, 0) is
    // left. The second number of each expected pair is an open number, not an index into the
    // project's tasks.
    const Fall faelle[] = {
        {"duplicates: valid, same item, outside the list, negative, missing",
         {.duplikate = {{.a = 1, .b = 0, .score = 80}, {.a = 2, .b = 2}, {.a = 0, .b = 5}, {.a = 0, .b = -1}, {.a = 0}}},
         {{Typ::duplikat, 1}}},
        {"already done: any kind, number 0 is the first item, the list length is outside",
         {.bereitsErledigt = {{.nummer = 3}, {.nummer = 0}, {.nummer = 5}}},
         {{Typ::statusaenderung, 3}, {Typ::statusaenderung, 0}}},
        {"seemingly done: only tasks not yet in review",
         {.vermutlichErledigt = {{.nummer = 1}, {.nummer = 2}, {.nummer = 4}}}, {{Typ::vermutlichErledigt, 4}}},
        {"orphaned: only tasks; the same finding twice gives two",
         {.verwaiste = {{.nummer = 3}, {.nummer = 4}, {.nummer = 4}, {}}}, {{Typ::thema, 4}, {Typ::thema, 4}}},
        {"order: duplicates, done, seemingly done, orphaned",
         {.duplikate = {{.a = 0, .b = 4}}, .bereitsErledigt = {{.nummer = 1}}, .vermutlichErledigt = {{.nummer = 0}},
          .verwaiste = {{.nummer = 0}}},
         {{Typ::duplikat, 0}, {Typ::statusaenderung, 1}, {Typ::vermutlichErledigt, 0}, {Typ::thema, 0}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto v = vorschlaege(f.ergebnis);
        // The sizes must agree before the loop, since it indexes both lists with the same i.
        ASSERT_EQ(v.size(), f.erwartet.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].typ, f.erwartet[i].first);
            EXPECT_EQ(v[i].aufgabeId, id(f.erwartet[i].second));
            EXPECT_EQ(v[i].zustand, PLVorschlag::Zustand::offen);
            EXPECT_EQ(v[i].quelle, u"hygiene"_s);
            EXPECT_EQ(v[i].quelleLabel, u"Backlog-Hygiene 3. März"_s);
        }
    }
}

TEST_F(BacklogHygieneTest, SuggestionsCarryTheirTextsEvidenceAndTargets)
{
    const auto v = vorschlaege({.duplikate = {{.a = 1, .b = 0, .score = 85, .begruendung = u"ein Ereignis"_s}, {.a = 0, .b = 4}},
                                .bereitsErledigt = {{.nummer = 1, .begruendung = u"„Go-live“ ist erledigt"_s}},
                                .vermutlichErledigt = {{.nummer = 4}},
                                .verwaiste = {{.nummer = 0}}});
    ASSERT_EQ(v.size(), 5u);
    // Item a of a duplicate is the target of the suggestion and item b the one it duplicates.
    EXPECT_EQ(v[0].duplikatVonId, id(0));
    EXPECT_EQ(v[0].score, 85);
    EXPECT_EQ(v[0].beschreibung, QString());
    EXPECT_EQ(v[0].belegText, u"ein Ereignis"_s);
    // The second duplicate came without score and reason: the score stays unset instead of
    // becoming 0, and the evidence text is empty.
    EXPECT_FALSE(v[1].score);
    EXPECT_EQ(v[1].belegText, QString());
    EXPECT_EQ(v[2].beschreibung, u"„Kick-off erfolgt“ ist bereits erledigt — Status übernehmen (auf erledigt setzen)."_s);
    EXPECT_EQ(v[2].zielStatus, Status::abgenommen);
    EXPECT_EQ(v[3].beschreibung, u"„Server bestellen“ scheint erledigt — zur Abnahme stellen?"_s);
    // "Already done" carries a target status, whereas "seemingly done" just asks and leaves it
    // unset.
    EXPECT_FALSE(v[3].zielStatus);
    EXPECT_EQ(v[4].beschreibung,
              u"„Kick-off einplanen“ ist verwaist (kein Verantwortlicher, keine Frist) — zuordnen oder schließen."_s);
}

TEST_F(BacklogHygieneTest, KnownPairsAndOpenSuggestionsBlockOnlyTheirOwnFinding)
{
    // The pair is stored as (1, 0) and reported as (0, 1), so the order within a pair must not
    // matter. The same holds for the open duplicate on (4, 0) against the finding (0, 4).
    p.keinDuplikatPaare = {Project::duplikatPaarKey(id(1), id(0))};
    p.vorschlaege = {offenerVorschlag(Typ::duplikat, id(4), id(0)), offenerVorschlag(Typ::statusaenderung, id(1)),
                     offenerVorschlag(Typ::thema, id(0), std::nullopt, PLVorschlag::Zustand::abgelehnt),
                     offenerVorschlag(Typ::vermutlichErledigt, id(4))};
    const auto v = vorschlaege({.duplikate = {{.a = 0, .b = 1}, {.a = 0, .b = 4}, {.a = 1, .b = 4}},
                                .bereitsErledigt = {{.nummer = 1}, {.nummer = 4}},
                                .vermutlichErledigt = {{.nummer = 4}},
                                .verwaiste = {{.nummer = 0}}});
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].aufgabeId, id(1)); // (1, 4) is neither a known pair nor open
    EXPECT_EQ(v[0].duplikatVonId, id(4));
    // Item 4 has an open suggestion of the kind "seemingly done", which stops the same finding but
    // not "already done".
    EXPECT_EQ(v[1].aufgabeId, id(4));
    EXPECT_EQ(v[1].typ, Typ::statusaenderung);
    EXPECT_EQ(v[2].typ, Typ::thema); // a rejected suggestion does not block
}

TEST_F(BacklogHygieneTest, RequestNumbersOpenItemsAndSendsOnlyPairsOfOpenItems)
{
    // Together with "Alt" this makes 76 finished items, more than the 60 the request takes. Just
    // the even ones get a completion date.
    for (int i = 0; i < 75; ++i) {
        ProjektAufgabe a = aufgabe(u"Fertig "_s + QString::number(i), Art::task, Status::abgenommen);
        a.createdAt = Date::fromSeconds(1000.0 * i);
        if (i % 2 == 0)
            a.erledigtAm = Date::fromSeconds(1000.0 * i + 500);
        p.aufgaben.push_back(a);
    }
    const QUuid alt = p.aufgaben[2].id;
    // Four stored keys, of which two survive. The pair with "Alt" drops out because that item is
    // not open, and "kaputt" names no ids. The last key is still read despite its uppercase ids,
    // doubled bar and extra part.
    p.keinDuplikatPaare = {Project::duplikatPaarKey(id(4), id(1)), Project::duplikatPaarKey(id(0), alt),
                           u"kaputt"_s, id(0).toString(QUuid::WithoutBraces).toUpper() + u"||"_s
                               + id(3).toString(QUuid::WithoutBraces).toUpper() + u"|nix"_s};
    const auto a = BacklogHygiene::anfrage(p);
    ASSERT_EQ(a.offene.size(), 5u);
    EXPECT_EQ(a.offene[0].titel, u"Kick-off einplanen"_s);
    // The smaller number comes first within a pair, so (4, 1) becomes (1, 4), while the pairs
    // themselves keep the order in which they are stored.
    EXPECT_EQ(a.keinDuplikatPaare, (std::vector<std::pair<qint64, qint64>>{{1, 4}, {0, 3}}));
    ASSERT_EQ(a.erledigte.size(), 60u);
    EXPECT_EQ(a.erledigte[0].titel, u"Fertig 74"_s);
    // The newest come first. Number 73 has no completion date, yet it precedes 72, which was
    // completed at 72500, so a missing date does not push an item back.
    EXPECT_EQ(a.erledigte[1].titel, u"Fertig 73"_s);
}

TEST_F(BacklogHygieneTest, CheckAsksTheLLMOnlyWithOpenItems)
{
    test::LLMTestServer server;
    Config::forgetFileEnv();
    LLMNetz::setZeitlimit(std::chrono::milliseconds(3000));
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::custom, server.baseURL() + u"/v1"_s, u"m"_s, u"sk"_s}));

    Project fertig;
    fertig.aufgaben = {aufgabe(u"Alt"_s, Art::task, Status::abgenommen)};
    // A project with nothing but finished items gives an empty result, and the server must not see
    // a request.
    EXPECT_TRUE(test::warte(BacklogHygiene::hygieneVorschlaege(fertig)).empty());
    EXPECT_TRUE(server.anfragen().isEmpty());

    server.antworten({test::LLMTestServer::openAI(u"{\"verwaiste\":[{\"nummer\":4,\"begruendung\":\"niemand\"}]}"_s)});
    const auto v = test::warte(BacklogHygiene::hygieneVorschlaege(p));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].aufgabeId, id(4));
    EXPECT_EQ(v[0].belegText, u"niemand"_s);
    EXPECT_TRUE(v[0].quelleLabel.startsWith(u"Backlog-Hygiene "_s));
    ASSERT_EQ(server.anfragen().size(), 1);
    // The second message holds the item list. The number printed there is the one the answer above
    // used, which is what lets the finding reach "Server bestellen".
    EXPECT_TRUE(JsonDocument::parse(server.anfragen()[0].body)->root()["messages"].elements().toVector()[1]["content"]
                    .toString()->contains(u"[4] Server bestellen · Typ: Aufgabe · Status: geplant"_s));

    // A failed request must surface as an exception with its status code, not as an empty list
    // that would look like a tidy backlog.
    server.antworten({test::LLMTestServer::fehler(429)});
    const auto e = test::fehlerVon<AIError>(BacklogHygiene::hygieneVorschlaege(p));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::http);
    EXPECT_EQ(e->status(), 429);
    LLMNetz::setZeitlimit(std::chrono::milliseconds(600'000));
}

} // namespace
