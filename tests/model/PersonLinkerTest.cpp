#include "model/PersonLinker.h"

#include "support/Datensaetze.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using PersonLinker::Kandidat;
using test::beteiligter;
using test::poolPerson;

QStringList varianten(const std::vector<Kandidat>& liste)
{
    QStringList v;
    for (const Kandidat& k : liste)
        v << k.variante;
    return v;
}

TEST(PersonLinkerTest, CandidatesKeepOnlyUniqueFirstNamesLongestFirst)
{
    struct Fall {
        std::vector<QString> beteiligte;
        std::vector<QString> pool;
        QStringList erwartet;
    };
    const std::vector<Fall> faelle{
        // A first word counted twice yields no first-name candidate.
        {{u"Eva Lindner"_s, u"Eva Roth"_s}, {}, {u"Eva Lindner"_s, u"Eva Roth"_s}},
        {{u"Timo Keller"_s, u"Timo"_s}, {}, {u"Timo Keller"_s, u"Timo"_s}},
        // Under four characters no candidate at all, and no tally; two-letter first words stay out.
        {{u"Bob"_s, u"Li Wei"_s, u"Bob Berg"_s}, {}, {u"Bob Berg"_s, u"Li Wei"_s, u"Bob"_s}},
        {{u"Dr. Eva Lindner"_s}, {}, {u"Dr. Eva Lindner"_s, u"Dr."_s}},
        // A pool person named like a participant (any case) is left out; a trailing blank is another name.
        {{u"Eva Lindner"_s}, {u"EVA LINDNER"_s, u"Eva Lindner "_s}, {u"Eva Lindner "_s, u"Eva Lindner"_s}},
        // Equal lengths keep participants before pool persons and full names before first names.
        {{u"Anna Berg"_s}, {u"Olaf Kühn"_s, u"Jens"_s}, {u"Anna Berg"_s, u"Olaf Kühn"_s, u"Jens"_s, u"Anna"_s, u"Olaf"_s}},
        // Blanks around a name count for nothing in the length test.
        {{u"  Al "_s}, {}, {}},
    };
    for (const Fall& f : faelle) {
        std::vector<Beteiligter> b;
        for (const QString& n : f.beteiligte)
            b.push_back(beteiligter(n));
        std::vector<Person> p;
        for (const QString& n : f.pool)
            p.push_back(poolPerson(n));
        EXPECT_EQ(varianten(PersonLinker::kandidaten(b, p)), f.erwartet) << f.beteiligte.front().toStdString();
    }
}

TEST(PersonLinkerTest, CandidatesNameTheParticipantAndItsPoolPerson)
{
    const Person eva = poolPerson(u"Eva Lindner"_s);
    const Beteiligter b = beteiligter(u"Eva Lindner"_s, eva.id);
    const Person pool = poolPerson(u"Jan Meyer"_s);
    const std::vector<Kandidat> liste = PersonLinker::kandidaten({b}, {eva, pool});
    ASSERT_EQ(liste.size(), 4u);
    EXPECT_EQ(liste[0], (Kandidat{u"Eva Lindner"_s, b.id, eva.id}));
    EXPECT_EQ(liste[1], (Kandidat{u"Jan Meyer"_s, std::nullopt, pool.id}));
    EXPECT_EQ(liste[2], (Kandidat{u"Eva"_s, b.id, eva.id}));
    EXPECT_EQ(liste[3], (Kandidat{u"Jan"_s, std::nullopt, pool.id}));
}

TEST(PersonLinkerTest, MentionIsAWholeWordIgnoringCase)
{
    const std::vector<Kandidat> liste = PersonLinker::kandidaten(
        {beteiligter(u"Eva Lindner"_s), beteiligter(u"Keller (extern)"_s)}, {poolPerson(u"Timo Berg"_s)});
    const std::vector<std::pair<QString, std::optional<QString>>> faelle{
        {u"Termin mit eva lindner"_s, u"Eva Lindner"_s},
        {u"Evaline kommt"_s, std::nullopt},
        {u"Eva's Entwurf"_s, u"Eva"_s},
        {u"Eva-Maria"_s, u"Eva"_s},
        {u"(Eva)"_s, u"Eva"_s},
        {u"Eva2"_s, u"Eva"_s},
        {u"fragt Keller (extern)"_s, u"Keller (extern)"_s},
        {u"fragt Keller extern"_s, u"Keller"_s}, // the parentheses are part of the full name
        // The longer mention wins over the first name that comes first in the text.
        {u"Eva und Timo Berg"_s, u"Timo Berg"_s},
        {QString(), std::nullopt},
        {u"Niemand"_s, std::nullopt},
    };
    for (const auto& [text, name] : faelle) {
        const std::optional<Kandidat> k = PersonLinker::erwaehnt(text, liste);
        EXPECT_EQ(k ? std::optional(k->variante) : std::nullopt, name) << text.toStdString();
    }
    EXPECT_FALSE(PersonLinker::erwaehnt(u"Eva Lindner"_s, {}));
}


// The linked ranges of a text as "mention→variant" pairs, in text order.
QStringList links(const QString& text, const std::vector<Kandidat>& liste)
{
    QStringList out;
    for (const PersonLinker::Verweis& v : PersonLinker::attributed(text, liste))
        out << text.mid(v.start, v.laenge) + u"→"_s + liste[std::size_t(v.nummer)].variante;
    return out;
}

TEST(PersonLinkerTest, EveryAcceptedMentionIsLinkedLongestFirstAndNeverTwice)
{
    const auto liste = [](std::vector<QString> namen) {
        std::vector<Beteiligter> b;
        for (const QString& n : namen)
            b.push_back(beteiligter(n));
        return PersonLinker::kandidaten(b, {});
    };
    const auto evaLindner = liste({u"Eva Lindner"_s});
    struct Fall {
        QString text;
        std::vector<Kandidat> kandidaten;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {u"Termin mit eva lindner"_s, evaLindner, {u"eva lindner→Eva Lindner"_s}},
        {u"Evaline, Eva's, Eva-Maria, (Eva), Eva2"_s, evaLindner,
         {u"Eva→Eva"_s, u"Eva→Eva"_s, u"Eva→Eva"_s, u"Eva→Eva"_s}},
        // The full name claims its text; the first name inside it gets no link of its own.
        {u"Eva Lindner und Eva"_s, evaLindner, {u"Eva Lindner→Eva Lindner"_s, u"Eva→Eva"_s}},
        {u"Eva Lindner, Eva Roth"_s, liste({u"Eva Lindner"_s, u"Eva Roth"_s}),
         {u"Eva Lindner→Eva Lindner"_s, u"Eva Roth→Eva Roth"_s}},
        // "Keller" is the unique first word of "Keller (extern)"; "Jo" is too short for one.
        {u"Keller (extern) und Keller"_s, liste({u"Keller (extern)"_s, u"Jo Keller"_s}),
         {u"Keller (extern)→Keller (extern)"_s, u"Keller→Keller"_s}},
        {u"ÄRGER mit ärger und ÉMILE"_s, liste({u"Ärger Haus"_s, u"émile"_s}),
         {u"ÄRGER→Ärger"_s, u"ärger→Ärger"_s, u"ÉMILE→émile"_s}},
        // Metacharacters are literal: "a.b*" matches only itself.
        {u"axbb a.b* (x|y)"_s, liste({u"a.b*"_s, u"(x|y)"_s}), {u"a.b*→a.b*"_s, u"(x|y)→(x|y)"_s}},
        // Leading blanks stay part of the variant.
        {u"Anna Berg und  Anna Berg"_s, liste({u" Anna Berg"_s}), {u"Anna→Anna"_s, u" Anna Berg→ Anna Berg"_s}},
        // Markup is text like any other.
        {u"<b>Eva</b> <a href=\"file:///etc/passwd\">Eva Lindner</a>"_s, evaLindner,
         {u"Eva→Eva"_s, u"Eva Lindner→Eva Lindner"_s}},
        // A combining mark after the name ends no grapheme: no link; a right-to-left run around it does not matter.
        {u"Eva\u0301 und \u05e9\u05dc\u05d5\u05dd Eva \u05e9\u05dc\u05d5\u05dd"_s, evaLindner, {u"Eva→Eva"_s}},
        {QString(), evaLindner, {}},
        {u"Eva"_s, {}, {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(links(f.text, f.kandidaten), f.erwartet) << f.text.toStdString();
}

TEST(PersonLinkerTest, LinkNumbersArePositionsInTheListAndTheFirstOfEqualNamesWins)
{
    const Beteiligter eins = beteiligter(u"Eva Lindner"_s), zwei = beteiligter(u"Eva Lindner"_s);
    const std::vector<Kandidat> liste = PersonLinker::kandidaten({eins, zwei}, {poolPerson(u"Timo Berg"_s)});
    const auto verweise = PersonLinker::attributed(u"Timo Berg schreibt eva lindner"_s, liste);
    ASSERT_EQ(verweise.size(), 2u);
    EXPECT_EQ(verweise[0], (PersonLinker::Verweis{0, 9, 2})) << "Timo Berg stands third, after both Eva Lindner";
    EXPECT_EQ(verweise[1], (PersonLinker::Verweis{19, 11, 0}));
    EXPECT_EQ(liste[0].beteiligterId, eins.id);

    // Shared compiled patterns give what a fresh build gives.
    const PersonLinker::Muster muster(liste);
    for (const QString& text : {u"Timo Berg schreibt eva lindner"_s, u"Timo und Eva"_s, u"niemand"_s})
        EXPECT_EQ(muster.verweise(text), PersonLinker::attributed(text, liste)) << text.toStdString();
    EXPECT_EQ(muster.kandidat(2), liste[2]);
    EXPECT_FALSE(muster.kandidat(4));
    EXPECT_FALSE(muster.kandidat(-1));
}

TEST(PersonLinkerTest, HardNamesAndTextsLinkOnGraphemeBoundariesOnly)
{
    // Emoji sequences and flags: a name made of them is matched whole, never split.
    const QString familie = u"\U0001F468\u200D\U0001F469\u200D\U0001F467 Team"_s;
    const QString flagge = u"\U0001F1E9\U0001F1EA\U0001F1E9\U0001F1EA"_s; // two German flags
    const auto liste = PersonLinker::kandidaten({beteiligter(familie), beteiligter(u"\U0001F1E9\U0001F1EA Berlin"_s)}, {});
    const QString text = u"Gruß an "_s + familie + u" und "_s + flagge + u" Berlin"_s;
    for (const PersonLinker::Verweis& v : PersonLinker::attributed(text, liste)) {
        QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
        grenzen.setPosition(v.start);
        EXPECT_TRUE(grenzen.isAtBoundary());
        grenzen.setPosition(v.start + v.laenge);
        EXPECT_TRUE(grenzen.isAtBoundary());
    }
    EXPECT_EQ(links(text, liste).first(), familie + u"→"_s + familie);

    // A 10 000-character name and 1 000 participants: linked without trouble.
    const QString lang = QString(10000, u'x');
    std::vector<Beteiligter> viele;
    for (int i = 0; i < 1000; ++i)
        viele.push_back(beteiligter(u"Person%1 Nachname"_s.arg(i)));
    viele.push_back(beteiligter(lang));
    const auto grosseListe = PersonLinker::kandidaten(viele, {});
    EXPECT_EQ(links(u"Person17 Nachname trifft "_s + lang, grosseListe),
              (QStringList{u"Person17 Nachname→Person17 Nachname"_s, lang + u"→"_s + lang}));
}

TEST(PersonLinkerTest, SharedPatternsFindWhatAPlainCaseInsensitiveSearchFinds)
{
    // Letters whose cases meet in unusual ways; the quick pre-check of the shared patterns must not lose them.
    const std::vector<std::pair<QString, QString>> paare{
        {u"Işıl Demir"_s, u"IŞIL DEMİR kommt"_s}, {u"İlker Yıldız"_s, u"ilker yildiz"_s},
        {u"Sebaſtian Groß"_s, u"SEBASTIAN GROẞ"_s}, {u"Kelvin Ås"_s, u"\u212Aelvin \u212Bs"_s},
        {u"Σοφία Λάσκαρη"_s, u"σοφία λάσκαρη"_s}, {u"Ǆemal Ǉubić"_s, u"ǅemal ǈubić"_s},
        {u"Éric Ärger"_s, u"ÉRIC ÄRGER"_s}, {u"\U00010400\U00010401 Test"_s, u"\U00010428\U00010429 test"_s},
    };
    for (const auto& [name, text] : paare) {
        const auto liste = PersonLinker::kandidaten({beteiligter(name)}, {});
        const PersonLinker::Muster muster(liste);
        for (const Kandidat& k : liste) {
            const QRegularExpression frisch(u"(?<!\\p{L})"_s + QRegularExpression::escape(k.variante) + u"(?!\\p{L})"_s,
                                            QRegularExpression::CaseInsensitiveOption);
            const bool erwartet = frisch.match(text).hasMatch();
            const bool gefunden = std::ranges::any_of(muster.verweise(text), [&](const PersonLinker::Verweis& v) {
                return liste[std::size_t(v.nummer)] == k;
            });
            // A shorter variant inside a linked longer one is rightly dropped; otherwise both agree.
            if (!(erwartet && !gefunden && !muster.verweise(text).empty()))
                EXPECT_EQ(gefunden, erwartet) << k.variante.toStdString() << " in " << text.toStdString();
            EXPECT_EQ(PersonLinker::Muster({k}).erster(text).has_value(), erwartet) << k.variante.toStdString();
        }
    }
}

TEST(PersonLinkerTest, OneCandidateListIsCompiledOnceAndLinksTheSamePersonsAsAFreshCompilation)
{
    // Umlauts and ß, first names that begin longer names, and names full of pattern characters.
    const std::vector<Kandidat> liste = PersonLinker::kandidaten(
        {beteiligter(u"Jürgen Weiß"_s), beteiligter(u"Jana Berg"_s), beteiligter(u"Jan Berger"_s), beteiligter(u"Müller (QS)"_s),
         beteiligter(u"A.B. Meier"_s), beteiligter(u"Ö+Ä Team"_s), beteiligter(u"[Tim] $Koch^"_s)},
        {poolPerson(u"Özlem Şahin"_s)});
    const std::vector<std::pair<QString, QStringList>> faelle{
        {u"jürgen weiß und JANA BERG"_s, {u"jürgen weiß→Jürgen Weiß"_s, u"JANA BERG→Jana Berg"_s}},
        {u"Jan Berger trifft Jana und Jan"_s, {u"Jan Berger→Jan Berger"_s, u"Jana→Jana"_s, u"Jan→Jan"_s}},
        {u"Jürgens Weißbier, Janas Bergfest"_s, {}},
        {u"Müller (QS) fragt Müller QS"_s, {u"Müller (QS)→Müller (QS)"_s, u"Müller→Müller"_s}},
        {u"AxB. Meier, A.B. Meier"_s, {u"A.B. Meier→A.B. Meier"_s}},
        {u"Ö+Ä Team und ö+ä, ÖÄ Team"_s, {u"Ö+Ä Team→Ö+Ä Team"_s, u"ö+ä→Ö+Ä"_s}},
        {u"an [tim] $koch^, [Tim]. und [Tim]x"_s, {u"[tim] $koch^→[Tim] $Koch^"_s, u"[Tim]→[Tim]"_s}},
        {u"ÖZLEM ŞAHIN schreibt"_s, {u"ÖZLEM ŞAHIN→Özlem Şahin"_s}},
    };
    const auto links = [&](const PersonLinker::Muster& muster, const QString& text) {
        QStringList out;
        for (const PersonLinker::Verweis& v : muster.verweise(text))
            out << text.mid(v.start, v.laenge) + u"→"_s + liste[std::size_t(v.nummer)].variante;
        return out;
    };
    const qint64 anfang = PersonLinker::kompilierungen();
    const std::shared_ptr<const PersonLinker::Muster> geteilt = PersonLinker::Muster::geteilt(liste);
    for (const auto& [text, erwartet] : faelle) {
        EXPECT_EQ(links(*geteilt, text), erwartet) << text.toStdString();
        EXPECT_EQ(links(PersonLinker::Muster(liste), text), erwartet) << "fresh: " << text.toStdString();
    }
    const qint64 ersteRunde = PersonLinker::kompilierungen() - anfang;
    EXPECT_GT(ersteRunde, 0);

    // Every later text, screen, hint or first mention of the same list compiles nothing.
    const qint64 danach = PersonLinker::kompilierungen();
    for (const auto& [text, erwartet] : faelle) {
        EXPECT_EQ(PersonLinker::Muster::geteilt(liste).get(), geteilt.get());
        EXPECT_EQ(PersonLinker::attributed(text, liste), geteilt->verweise(text));
        EXPECT_EQ(PersonLinker::erwaehnt(text, liste).has_value(), !erwartet.isEmpty()) << text.toStdString();
    }
    EXPECT_EQ(PersonLinker::kompilierungen(), danach);

    // Another list is compiled for itself, once.
    std::vector<Kandidat> andere = liste;
    andere.pop_back();
    const auto zweite = PersonLinker::Muster::geteilt(andere);
    EXPECT_NE(zweite.get(), geteilt.get());
    for (int runde = 0; runde < 2; ++runde)
        for (const auto& [text, erwartet] : faelle)
            zweite->verweise(text);
    EXPECT_LE(PersonLinker::kompilierungen() - danach, ersteRunde);
    EXPECT_LE(PersonLinker::kompilierungen() - danach, qint64(andere.size()));
}

} // namespace
} // namespace kx
