/*
 * Covers the inspector's lists and references: booked time, feedback, links, and transcript
 * passages suggested for a task. Each test builds its own small project or meeting list through
 * the helpers below, with fixed timestamps so that the order is predictable. Most rules here
 * filter, sort or limit, and the data is laid out so that doing these steps in another order would
 * change the result. The clock is not pinned in this file.
 */
#include "model/InspektorRegeln.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

#include <cmath>
#include <limits>

using namespace kx;
using namespace Qt::StringLiterals;
using namespace kx::testing_records;
namespace R = kx::InspektorRegeln;

namespace {

// The default date is fixed, so bookings that differ only in hours do not depend on the time of
// the run.
Taetigkeit irzBuchung(double stunden, Date datum = Date::fromSeconds(0))
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.stunden = stunden;
    t.datum = datum;
    return t;
}

// A single segment is enough to count as a transcript; with transkript false the meeting has none.
Session irzMeeting(const QString& id, double createdAt, const QString& projectId, bool transkript = true)
{
    Session s;
    s.id = id;
    s.createdAt = Date::fromSeconds(createdAt);
    s.projectId = projectId;
    if (transkript)
        s.segments.push_back(Segment{.start = 0, .end = 1, .text = QStringLiteral("x")});
    return s;
}

// An empty zeitmarke stands for a passage without a time mark, which the duplicate check treats
// specially.
KontextRef irzSnippet(const QString& sessionId, std::optional<double> zeitmarke)
{
    KontextRef k;
    k.art = KontextRef::Art::snippet;
    k.sessionId = sessionId;
    k.zeitmarke = zeitmarke;
    return k;
}

TEST(InspektorRegelnZweiTest, TimeTotalsTurnHoursIntoPersonDaysAgainstPlan)
{
    struct Fall {
        const char* name;
        std::optional<double> stundenProTag;
        std::vector<double> stunden;
        std::optional<double> aufwand;
        std::optional<double> rest;
        R::TaetigkeitsSumme erwartet;
    };
    // The expected values are hours, person-days, plan and rest. For example 5 + 7 = 12 hours make
    // 1.5 days at 8 hours and 2.0 at 6. Against a plan of 3, 8 booked hours leave 2.0 and hide the
    // stored 0.5, but without a plan the stored 2.5 is kept. A rest nobody can derive stays absent
    // and does not become 0.
    const Fall faelle[] = {
        {"8 h default", std::nullopt, {5, 7}, std::nullopt, std::nullopt, {12, 1.5, std::nullopt, std::nullopt}},
        {"project day", 6.0, {5, 7}, std::nullopt, std::nullopt, {12, 2.0, std::nullopt, std::nullopt}},
        {"0 means 8", 0.0, {5, 7}, std::nullopt, std::nullopt, {12, 1.5, std::nullopt, std::nullopt}},
        {"rest never negative", std::nullopt, {12}, 1.0, std::nullopt, {12, 1.5, 1.0, 0.0}},
        {"no entries keep stored rest", std::nullopt, {}, 3.0, 2.5, {0, 0, 3.0, 2.5}},
        {"no entries no rest", std::nullopt, {}, 3.0, std::nullopt, {0, 0, 3.0, std::nullopt}},
        {"booked hide stored rest", std::nullopt, {8}, 3.0, 0.5, {8, 1.0, 3.0, 2.0}},
        {"no plan", std::nullopt, {4}, std::nullopt, 2.5, {4, 0.5, std::nullopt, 2.5}},
        {"8 and 4 against 2", std::nullopt, {8, 4}, 2.0, std::nullopt, {12, 1.5, 2.0, 0.5}},
    };
    for (const Fall& f : faelle) {
        // A new project and task per row, so no bookings carry over.
        Project p;
        p.stundenProTag = f.stundenProTag;
        ProjektAufgabe a = aufgabe(QStringLiteral("A"));
        for (double h : f.stunden)
            a.taetigkeiten.push_back(irzBuchung(h));
        a.aufwandPT = f.aufwand;
        a.restaufwandPT = f.rest;
        EXPECT_EQ(R::taetigkeitsSumme(&p, a), f.erwartet) << f.name;
    }
}

TEST(InspektorRegelnZweiTest, EntriesNewestFirstEqualDaysStable)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("A"));
    const Taetigkeit gestern = irzBuchung(1, Date::fromSeconds(1000));
    // heute1 and heute2 have the same date; heute1 is stored first and must stay first.
    const Taetigkeit heute1 = irzBuchung(2, Date::fromSeconds(90000));
    const Taetigkeit heute2 = irzBuchung(3, Date::fromSeconds(90000));
    a.taetigkeiten = {gestern, heute1, heute2};
    const auto geordnet = R::taetigkeitenGeordnet(a);
    // Stops here on a wrong size, because the index accesses below would run past the end.
    ASSERT_EQ(geordnet.size(), 3u);
    EXPECT_EQ(geordnet[0].id, heute1.id);
    EXPECT_EQ(geordnet[1].id, heute2.id);
    EXPECT_EQ(geordnet[2].id, gestern.id);

    const Taetigkeit neu = R::neueTaetigkeit();
    EXPECT_EQ(neu.stunden, 0);
    EXPECT_TRUE(neu.fakturierbar);
    EXPECT_FALSE(neu.personId || neu.abrechnungsartId);
    // Holds without a pinned clock only if both fields come from one reading of the time; two
    // readings could differ.
    EXPECT_EQ(neu.datum, neu.erstelltAm);
}

TEST(InspektorRegelnZweiTest, FeedbackOfTheTaskNewestEightStable)
{
    Project p;
    const QUuid id = QUuid::createUuid();
    for (int i = 0; i < 11; ++i)
        p.rueckmeldungen.push_back(Rueckmeldung::neu(id, Rueckmeldung::Typ::thema, QString::number(i), u"manuell"_s));
    // Dates are spread afterwards, since neu is not given one: entry i gets 100 * i seconds.
    for (int i = 0; i < 11; ++i)
        p.rueckmeldungen[std::size_t(i)].datum = Date::fromSeconds(100.0 * i);
    // Entries 9 and 10 now both lie at 900, so 9 comes before 10. Counting down from there, the
    // eighth and last is 3.
    p.rueckmeldungen[10].datum = p.rueckmeldungen[9].datum; // same day as 9, stored after it
    Rueckmeldung fremd = Rueckmeldung::neu(QUuid::createUuid(), Rueckmeldung::Typ::thema, u"fremd"_s, u"manuell"_s);
    // The newest of all, but it belongs to another task. It must be filtered out before the limit
    // of eight is applied, or it would take up a place.
    fremd.datum = Date::fromSeconds(5000);
    p.rueckmeldungen.push_back(fremd);

    QStringList texte;
    for (const Rueckmeldung& r : R::rueckmeldungen(&p, id))
        texte << r.text;
    EXPECT_EQ(texte, (QStringList{"9", "10", "8", "7", "6", "5", "4", "3"}));
    EXPECT_TRUE(R::rueckmeldungen(nullptr, id).empty());
}

TEST(InspektorRegelnZweiTest, LinksKeepWhatWasTypedAndOpenOnlySafeSchemes)
{
    const KontextRef ohneTitel = R::linkEintrag(QString(), u" https://a.example/x "_s);
    // With an empty title the address serves as title, and neither is trimmed; the surrounding
    // blanks are stored as typed.
    EXPECT_EQ(ohneTitel.titel, u" https://a.example/x "_s);
    EXPECT_EQ(ohneTitel.url, u" https://a.example/x "_s);
    EXPECT_EQ(ohneTitel.quelle, KontextRef::Quelle::manuell);
    EXPECT_TRUE(ohneTitel.bestaetigt);
    // Validity here just means that something other than blanks and tabs was typed; the scheme is
    // judged later, on opening.
    EXPECT_FALSE(R::linkAdresseGueltig(u" \t "_s));
    EXPECT_TRUE(R::linkAdresseGueltig(u"\tx "_s));

    struct Fall {
        QString url;
        std::optional<R::Ziel> ziel;
    };
    // The scheme decides the target, regardless of upper or lower case. Web and mailto addresses
    // open directly, mid goes to the mail target, file to the file manager. Any scheme in the
    // table beyond these, text without a scheme and an empty address give no target.
    const Fall faelle[] = {
        {u"https://a.example/x"_s, R::Ziel::direkt},
        {u"HTTP://a.example"_s, R::Ziel::direkt},
        {u"mailto:anna@a.example"_s, R::Ziel::direkt},
        {u"mid:abc%40host.example"_s, R::Ziel::mail},
        {u"file:///home/anna/plan.pdf"_s, R::Ziel::dateimanager},
        {u"javascript:alert(1)"_s, std::nullopt},
        {u"smb://server/share"_s, std::nullopt},
        {u"keine adresse"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Fall& f : faelle) {
        KontextRef k = R::linkEintrag(u"t"_s, f.url);
        const auto ziel = R::kontextZiel(nullptr, k);
        // Reduced to the kind of target, so that "no target" can be compared as an empty optional.
        EXPECT_EQ(ziel ? std::optional(ziel->art) : std::nullopt, f.ziel) << f.url.toStdString();
    }

    // A knowledge reference follows its entry's address; a deleted entry leaves its own.
    Project p;
    WissensEintrag w;
    w.id = QUuid::createUuid();
    w.name = u"Wiki"_s;
    w.url = u"https://wiki.example"_s;
    p.wissen.push_back(w);
    KontextRef wissen = R::wissenEintrag(w);
    EXPECT_EQ(wissen.titel, u"Wiki"_s);
    // The address comes from the entry in the project, found through the reference.
    EXPECT_EQ(R::kontextZiel(&p, wissen)->url, QUrl(u"https://wiki.example"_s));
    p.wissen.clear();
    // With the entry gone the reference has no address of its own to fall back on, so there is no
    // target until one is set.
    EXPECT_FALSE(R::kontextZiel(&p, wissen));
    wissen.url = u"https://eigen.example"_s;
    EXPECT_EQ(R::kontextZiel(&p, wissen)->url, QUrl(u"https://eigen.example"_s));
}

TEST(InspektorRegelnZweiTest, SnippetMeetingsAreTheSixNewestWithTranscript)
{
    std::vector<Session> sessions;
    for (int i = 0; i < 8; ++i)
        sessions.push_back(irzMeeting(u"m"_s + QString::number(i), 100.0 * i, u"P"_s));
    // Newer than all the others but without transcript. Limiting to six before filtering would let
    // these two and the foreign meeting push out m4, m3 and m2.
    sessions.push_back(irzMeeting(u"leer1"_s, 5000, u"P"_s, false));
    sessions.push_back(irzMeeting(u"leer2"_s, 6000, u"P"_s, false));
    sessions.push_back(irzMeeting(u"fremd"_s, 7000, u"Q"_s));
    QStringList ids;
    for (const Session& s : R::snippetMeetings(sessions, u"P"_s))
        ids << s.id;
    EXPECT_EQ(ids, (QStringList{"m7", "m6", "m5", "m4", "m3", "m2"}));
}

TEST(InspektorRegelnZweiTest, SnippetAnswersAreCheckedAndKnownPassagesSkipped)
{
    // An answer names its meeting by position in this list: 0 is a, 1 is b, and 2 is already out
    // of range.
    const std::vector<Session> meetings{irzMeeting(u"a"_s, 2, u"P"_s), irzMeeting(u"b"_s, 1, u"P"_s)};
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    struct Fall {
        const char* name;
        std::optional<double> vorhanden; // an existing passage of meeting 0; absent mark: -1
        bool mitVorhanden;
        R::SnippetAntwort snippet;
        bool hinzu;
    };
    const QString z = u"Zitat"_s;
    // An answer needs a valid meeting index, a non-empty quote and, if it has a mark, a finite
    // one. It is then skipped if the same meeting has a passage less than 5 seconds away: 4.9 is
    // skipped, 5 is kept. An existing passage without a mark counts as -1, so a new mark at 3 is 4
    // away and skipped, while 4 is 5 away and kept. For a new passage without a mark the cut lies
    // one second lower, between 2 and 3.
    const Fall faelle[] = {
        {"no meeting", {}, false, {std::nullopt, 1.0, u"t"_s, z}, false},
        {"negative meeting", {}, false, {-1, 1.0, u"t"_s, z}, false},
        {"meeting out of range", {}, false, {2, 1.0, u"t"_s, z}, false},
        {"no quote", {}, false, {0, 1.0, u"t"_s, std::nullopt}, false},
        {"empty quote", {}, false, {0, 1.0, u"t"_s, QString()}, false},
        {"NaN mark", {}, false, {0, nan, u"t"_s, z}, false},
        {"infinite mark", {}, false, {0, inf, u"t"_s, z}, false},
        {"4.9 s from 120", 120.0, true, {0, 124.9, u"t"_s, z}, false},
        {"5 s from 120", 120.0, true, {0, 125.0, u"t"_s, z}, true},
        {"both unmarked", std::nullopt, true, {0, std::nullopt, u"t"_s, z}, false},
        {"unmarked against 3", std::nullopt, true, {0, 3.0, u"t"_s, z}, false},
        {"unmarked against 4", std::nullopt, true, {0, 4.0, u"t"_s, z}, true},
        {"2 against unmarked", 2.0, true, {0, std::nullopt, u"t"_s, z}, false},
        {"3 against unmarked", 3.0, true, {0, std::nullopt, u"t"_s, z}, true},
        {"other meeting", 120.0, true, {1, 120.0, u"t"_s, z}, true},
    };
    for (const Fall& f : faelle) {
        std::vector<KontextRef> vorhanden;
        // A separate flag is needed because an empty vorhanden value already means an existing
        // passage without a mark.
        if (f.mitVorhanden)
            vorhanden.push_back(irzSnippet(u"a"_s, f.vorhanden));
        const auto neu = R::snippetEintraege(vorhanden, meetings, {f.snippet});
        EXPECT_EQ(neu.size(), f.hinzu ? 1u : 0u) << f.name;
    }

    // Two equal passages of one answer both come; titles stay as given.
    const auto neu = R::snippetEintraege({}, meetings,
                                         {{1, 7.5, std::nullopt, z}, {1, 7.5, std::nullopt, z}, {0, std::nullopt, QString(), z}});
    ASSERT_EQ(neu.size(), 3u);
    // An absent title gets the standard text, whereas a title given as an empty string is kept
    // empty.
    EXPECT_EQ(neu[0].titel, u"Transkript-Stelle"_s);
    EXPECT_EQ(neu[2].titel, QString());
    // Index 1 is turned into the id of the second meeting; the position itself would lose its
    // meaning once the list changes.
    EXPECT_EQ(neu[0].sessionId, u"b"_s);
    EXPECT_EQ(neu[0].zeitmarke, 7.5);
    EXPECT_FALSE(neu[2].zeitmarke);
    EXPECT_EQ(neu[0].text, z);
    EXPECT_EQ(neu[0].art, KontextRef::Art::snippet);
    EXPECT_EQ(neu[0].quelle, KontextRef::Quelle::ki);
    // Suggestions from the AI start unconfirmed, unlike links typed by hand, which are confirmed
    // at once.
    EXPECT_FALSE(neu[0].bestaetigt);
    // Equal passages still need ids of their own so that each can be handled separately.
    EXPECT_NE(neu[0].id, neu[1].id);
}

} // namespace
