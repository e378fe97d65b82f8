// How answers of the model are read, down to the single field: line ends
// inside texts, entries with a wrongly typed field, and which area each
// flag of the triage renews.

#include "ai/BoardAntworten.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"
#include "model/ProtokollDoc.h"
#include "support/Warten.h"

#include "LLMTaskFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::warte;

// A raw CR LF inside a string is one line end of the text: both characters stay.
TEST(AntwortLesen, RawLineEndsInsideAStringKeepTheirLineFeed)
{
    const struct {
        const char* name;
        QString roh;
        QString text;
    } faelle[] = {
        {"CR LF", u"Zeile 1\r\nZeile 2"_s, u"Zeile 1\r\nZeile 2"_s},
        {"CR LF twice", u"A\r\n\r\nB"_s, u"A\r\n\r\nB"_s},
        {"LF CR", u"A\n\rB"_s, u"A\n\rB"_s},
        {"CR alone", u"A\rB"_s, u"A\rB"_s},
    };
    for (const auto& f : faelle) {
        const auto objekt = RohJSON::objekt(u"Hier:\n{\"titel\":\"T\",\"anlass\":\""_s + f.roh + u"\"}"_s);
        ASSERT_TRUE(objekt) << f.name;
        EXPECT_EQ(RohJSON::dekodiere<ProtokollDoc>(objekt->toUtf8()).anlass, f.text) << f.name;
    }
}

// A lone surrogate escape spoils only its own character, not the answer.
TEST(AntwortLesen, LoneSurrogateEscapeReadsAsReplacementCharacter)
{
    const auto objekt = RohJSON::objekt(uR"({"titel":"T\ud83d","anlass":"\udc00 und \ud83d\ude00"})"_s);
    ASSERT_TRUE(objekt);
    const ProtokollDoc doc = RohJSON::dekodiere<ProtokollDoc>(objekt->toUtf8());
    EXPECT_EQ(doc.titel, u"T\uFFFD"_s);
    EXPECT_EQ(doc.anlass, u"\uFFFD und 😀"_s);
}

// Each field of a board consolidation entry is checked: a wrongly typed
// one drops that entry alone, the others of its list stay.
TEST(AntwortLesen, ConsolidationEntryWithAWronglyTypedFieldIsDroppedAlone)
{
    const ConsolidateEntry gut{.titel = u"Gut"_s, .verantwortlich = u"Eva"_s, .quellen = std::vector<qint64>{1}};
    const struct {
        const char* name;
        const char* eintrag;
    } faelle[] = {
        {"verantwortlich number", R"({"titel":"X","verantwortlich":7,"quellen":[1]})"},
        {"verantwortlich list", R"({"titel":"X","verantwortlich":["Eva"],"quellen":[1]})"},
        {"verantwortlich object", R"({"titel":"X","verantwortlich":{"name":"Eva"}})"},
        {"titel number", R"({"titel":1,"verantwortlich":"Eva"})"},
        {"datum bool", R"({"titel":"X","datum":true})"},
    };
    for (const auto& f : faelle) {
        const QByteArray json = QByteArray(R"({"aufgaben":[)") + f.eintrag
            + R"(,{"titel":"Gut","verantwortlich":"Eva","quellen":[1]}],"milestones":[)" + f.eintrag + "]}";
        const auto gelesen = decodeJson<ConsolidateResult>(json);
        ASSERT_TRUE(gelesen) << f.name;
        EXPECT_EQ(gelesen->aufgaben, std::vector<ConsolidateEntry>{gut}) << f.name;
        EXPECT_TRUE(gelesen->milestones.empty()) << f.name;
    }
    // Null reads as absent, not as a wrong type.
    const auto mitNull = decodeJson<ConsolidateResult>(QByteArray(R"({"topics":[{"titel":"T","verantwortlich":null}]})"));
    ASSERT_TRUE(mitNull);
    EXPECT_EQ(mitNull->topics, std::vector<ConsolidateEntry>{ConsolidateEntry{.titel = u"T"_s}});
}

class TriageFlags : public test::LLMTaskTest {};

// Each key of the triage answer sets its own area and no other, and the
// evaluation that follows asks for exactly the fields of that area.
TEST_F(TriageFlags, EachFlagRenewsItsOwnArea)
{
    const struct {
        const char* schluessel;
        bool TriageResult::*flag;
        QString felder;
    } faelle[] = {
        {"status", &TriageResult::status, u"status"_s},
        {"summary", &TriageResult::summary, u"summary"_s},
        {"struktur", &TriageResult::struktur, u"struktur"_s},
        {"governance", &TriageResult::governance, u"governance"_s},
        {"beteiligte", &TriageResult::beteiligte, u"beteiligte"_s},
        {"raci", &TriageResult::raci, u"raci"_s},
        {"milestones", &TriageResult::milestones, u"milestones"_s},
        {"risiken", &TriageResult::risiken, u"risiken"_s},
        {"topics_schritte", &TriageResult::topicsSchritte, u"offene_topics, naechste_schritte"_s},
    };
    Project p;
    p.name = u"P"_s;
    for (const auto& f : faelle) {
        // The three areas set by default are switched off unless they are the one.
        QStringList paare{u"\""_s + QString::fromLatin1(f.schluessel) + u"\":true"_s};
        for (const char* standard : {"status", "summary", "topics_schritte"})
            if (qstrcmp(standard, f.schluessel) != 0)
                paare.append(u"\""_s + QString::fromLatin1(standard) + u"\":false"_s);
        antworten({u"{"_s + paare.join(u',') + u"}"_s});
        const TriageResult triage = warte(LLMClient().triageProject({.projekt = p}));
        TriageResult erwartet = TriageResult::alle();
        for (const auto& g : faelle)
            erwartet.*g.flag = false;
        erwartet.*f.flag = true;
        EXPECT_EQ(triage, erwartet) << f.schluessel;

        antworten({u"{}"_s});
        warte(LLMClient().aggregateProject({.projekt = p, .meetingsMarkdown = u"M"_s, .sections = triage}));
        EXPECT_TRUE(gesendet().user.contains(u"Erzeuge AUSSCHLIESSLICH diese JSON-Felder mit Inhalt: "_s + f.felder
                                             + u". Alle übrigen"_s))
            << f.schluessel << ": " << gesendet().user.toStdString();
    }
}

} // namespace
