/*
 * Exercises the JSON form of a Session, the showing and changing of its title, and the entering of
 * deadlines into its to-dos. The JSON tests build their input by adding members to one minimal
 * object, decode it, then compare fields or the exact bytes written back. A missing or wrongly
 * typed required key fails the whole record, while an unreadable optional one falls back to its
 * default. The title tests check the German text first and then construct a test::Englisch, so the
 * place where that object is declared decides which language an expectation runs in.
 */
#include "model/Session.h"

#include "RecordTesting.h"
#include "support/Sprache.h"

#include <cmath>
#include <limits>

using namespace kx;
using namespace kx::testing_records;

namespace {

// The five required keys; tests add or replace members around them.
constexpr char minimal[] =
    R"({"id":"20250314-093000","title":"Aufnahme 20250314-093000","createdAt":763634600.25,"status":"recorded","duration":1834.5)";

// The constant leaves its object open, so the closing brace comes from here, and a comma goes in
// only when members follow: an empty text gives ...1834.5}. The added members stand after the
// required keys, an order the byte comparison in the minimal session test depends on. The pointer
// is read at once and must not be null.
QByteArray withMembers(const char* more)
{
    return QByteArray(minimal) + (*more ? "," : "") + more + "}";
}

} // namespace

TEST(SessionTest, RoundTripOfARealisticMeeting)
{
    // The optional fields hold something other than their defaults, so one that is lost on writing
    // or on reading makes the comparison fail. The texts carry umlauts, quotes and a line break
    // through the escaping. 4.2 has no exact binary form, so it must be written with enough digits
    // to read back as the same double.
    const Session session{
        .id = "20250314-093000",
        .title = "Baubesprechung Lager Nord",
        .createdAt = Date{763634600.25},
        .status = SessionStatus::analyzed,
        .duration = 1834.5,
        .audioURL = QUrl::fromLocalFile("/home/ina/.local/share/kontorix/recordings/20250314-093000/audio.wav"),
        .segments = {{0.0, 4.2, "Guten Morgen zusammen."}, {4.2, 9.75, "Zuerst der Zeitplan: \"Rohbau\" bis Mai."}},
        .analysis = Analysis{.titel = "Baubesprechung", .summary = "Zeitplan bestätigt.", .teilnehmer = {"Ina", "Tom"},
                             .entscheidungen = {"Jour fixe dienstags"}},
        .notes = "Nachfassen bei Tom\nwegen Gerüst",
        .projectId = "20250101-080000",
        .protokoll = ProtokollDoc{.titel = "Baubesprechung", .kontext = {"### Zeitplan", "- Rohbau bis Mai"}},
        .serverVersion = 7,
        .syncDirty = true,
    };
    EXPECT_EQ(roundTrip(session), session);
}

TEST(SessionTest, MinimalSessionReadsDefaultsAndWritesTheAlwaysWrittenKeys)
{
    const Session session = decodeObject<Session>(withMembers(""));
    EXPECT_EQ(session.id, QString("20250314-093000"));
    EXPECT_EQ(session.createdAt, Date{763634600.25});
    EXPECT_EQ(session.status, SessionStatus::recorded);
    EXPECT_EQ(session.duration, 1834.5);
    EXPECT_FALSE(session.audioURL);
    EXPECT_TRUE(session.segments.empty());
    EXPECT_FALSE(session.analysis);
    EXPECT_EQ(session.notes, QString(""));
    EXPECT_FALSE(session.projectId);
    EXPECT_FALSE(session.protokoll);
    EXPECT_FALSE(session.serverVersion);
    EXPECT_FALSE(session.syncDirty);
    // The comparison is byte for byte: it fixes the key order and the number format. The absent
    // optionals leave no key, while segments, notes and syncDirty are written even at their
    // defaults.
    EXPECT_EQ(encode(session), withMembers(R"("segments":[],"notes":"","syncDirty":false)"));
}

TEST(SessionTest, RequiredKeysAndStatusAreStrict)
{
    // The objects each have one fault: a missing key, a value of the wrong type, or a status that
    // is not spelled exactly, so "Recorded" fails for its capital alone. The last text is valid
    // JSON but an array where an object is needed.
    const char* broken[] = {
        R"({"id":"a","title":"t","createdAt":0,"status":"recorded"})",                       // no duration
        R"({"id":"a","title":"t","createdAt":0,"status":"recorded","duration":"12.5"})",     // duration as text
        R"({"id":"a","createdAt":0,"status":"recorded","duration":1})",                      // no title
        R"({"id":null,"title":"t","createdAt":0,"status":"recorded","duration":1})",         // null id
        R"({"id":"a","title":"t","createdAt":"2025-03-14","status":"recorded","duration":1})",
        R"({"id":"a","title":"t","createdAt":0,"status":"Recorded","duration":1})",
        R"({"id":"a","title":"t","createdAt":0,"status":"done","duration":1})",
        R"({"id":"a","title":"t","createdAt":0,"status":1,"duration":1})",
        R"({"id":"a","title":"t","createdAt":0,"duration":1})",
        R"(["20250314-093000"])",
    };
    for (const char* json : broken) {
        // Declared anew in each pass, so a reason left by an earlier text cannot satisfy the check
        // for this one.
        QString reason;
        EXPECT_FALSE(decodeJson<Session>(QByteArray(json), &reason)) << json;
        EXPECT_FALSE(reason.isEmpty()) << json;
    }
    // The meetings file is read as one value: one bad session fails it.
    const QByteArray file = "[" + withMembers("") + R"(,{"id":"b","title":"t","createdAt":0,"status":"Error","duration":1}])";
    EXPECT_FALSE(decodeJson<std::vector<Session>>(file));
    // The same first session alone is read, which shows that the second one failed the list above.
    // If decoding failed here, the empty vector put in its place would give size 0 instead of an
    // access to an empty optional.
    EXPECT_EQ(decodeJson<std::vector<Session>>("[" + withMembers("") + "]").value_or(std::vector<Session>()).size(), 1u);
}

TEST(SessionTest, BadSegmentDropsOnlyItself)
{
    // Of the six entries three fall out: the second has no text, the third gives its start as
    // text, and the fifth is null. The last one stays although it has the unknown key "speaker",
    // which is ignored.
    const Session session = decodeObject<Session>(withMembers(
        R"("segments":[{"start":0,"end":2.5,"text":"Hallo"},{"start":2.5,"end":4},{"start":"4","end":6,"text":"x"},)"
        R"({"start":4,"end":6,"text":"Zweitens"},null,{"start":6,"end":7.25,"text":"Ende","speaker":"Ina"}],"notes":"N")"));
    const std::vector<Segment> expected{{0.0, 2.5, "Hallo"}, {4.0, 6.0, "Zweitens"}, {6.0, 7.25, "Ende"}};
    EXPECT_EQ(session.segments, expected);
    // The notes follow the damaged array in the input, so the dropped entries must not end the
    // reading of the session.
    EXPECT_EQ(session.notes, QString("N"));
    EXPECT_EQ(encode(session.segments[0]), QByteArray(R"({"start":0,"end":2.5,"text":"Hallo"})"));
}

// One row of the table: members to add to the minimal object and what must come of them. For
// analysis and protokoll a row states just whether a value is present, since the test expects
// default content for each one that is.
struct OptionalCase {
    const char* name;
    const char* members;
    bool analysis;
    bool protokoll;
    std::optional<int> serverVersion;
    bool syncDirty;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show a
// parameter in messages. It has to stay in the namespace of OptionalCase.
void PrintTo(const OptionalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionOptionals : public testing::TestWithParam<OptionalCase> {};

TEST_P(SessionOptionals, ReadLeniently)
{
    const Session session = decodeObject<Session>(withMembers(GetParam().members));
    EXPECT_EQ(session.analysis.has_value(), GetParam().analysis) << GetParam().members;
    EXPECT_EQ(session.protokoll.has_value(), GetParam().protokoll) << GetParam().members;
    EXPECT_EQ(session.serverVersion, GetParam().serverVersion) << GetParam().members;
    EXPECT_EQ(session.syncDirty, GetParam().syncDirty) << GetParam().members;
    // An absent value passes through value_or. A present one, as from "analysis":{}, must equal a
    // default-constructed object, so missing inner keys are filled with defaults and do not fail
    // the read.
    EXPECT_EQ(session.analysis.value_or(Analysis{}), Analysis{});
    EXPECT_EQ(session.protokoll.value_or(ProtokollDoc{}), ProtokollDoc{});
}

// Wrong types count as absent: 3.5 is no integer and gives no serverVersion, and 1 is not taken
// for true in syncDirty. An empty object does count as present. The lambda turns the row name into
// the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionOptionals,
    testing::Values(OptionalCase{"Texts", R"("analysis":"keine","protokoll":"keins")", false, false, std::nullopt, false},
                    OptionalCase{"Numbers", R"("analysis":1,"protokoll":2,"serverVersion":3.5)", false, false, std::nullopt, false},
                    OptionalCase{"EmptyObjects", R"("analysis":{},"protokoll":{},"serverVersion":3)", true, true, 3, false},
                    OptionalCase{"Nulls", R"("analysis":null,"protokoll":null,"serverVersion":null,"syncDirty":null)", false, false,
                                 std::nullopt, false},
                    OptionalCase{"SyncDirty", R"("syncDirty":true)", false, false, std::nullopt, true},
                    OptionalCase{"SyncDirtyAsNumber", R"("syncDirty":1)", false, false, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionTest, AudioLocationIsWrittenAsFileUrlOnlyWhenPresent)
{
    // An empty text is read as no location, and the key then disappears on writing instead of
    // coming back as an empty text.
    Session session = decodeObject<Session>(withMembers(R"("audioURL":"")"));
    EXPECT_FALSE(session.audioURL);
    EXPECT_FALSE(encode(session).contains("audioURL"));

    session.audioURL = QUrl::fromLocalFile("/home/ina/Kontorix Daten/Aufnahme ä.wav");
    const QByteArray json = encode(session);
    // The blank becomes %20, and ä becomes %C3%A4, its two UTF-8 bytes. Reading must undo this, as
    // the local path is compared further down.
    EXPECT_TRUE(json.contains(R"("audioURL":"file:///home/ina/Kontorix%20Daten/Aufnahme%20%C3%A4.wav")")) << json.constData();
    const Session read = decodeObject<Session>(json);
    // ASSERT ends the test here, because the next line dereferences the optional.
    ASSERT_TRUE(read.audioURL);
    EXPECT_EQ(read.audioURL->toLocalFile(), QString("/home/ina/Kontorix Daten/Aufnahme ä.wav"));
    EXPECT_EQ(read, session);
}

TEST(SessionTest, NonFiniteNumberWritesNothing)
{
    // JSON has no form for infinity or NaN, so encodeJson must return nothing at all, even when
    // the bad number sits deep in a segment.
    Session session = decodeObject<Session>(withMembers(""));
    session.segments = {{0.0, std::numeric_limits<double>::infinity(), "x"}};
    EXPECT_FALSE(encodeJson(session));
    // The infinite segment has to go first, or the second check would pass on its account and say
    // nothing about the duration.
    session.segments.clear();
    session.duration = std::nan("");
    EXPECT_FALSE(encodeJson(session));
}

TEST(SessionTest, HasDefaultTitle)
{
    // The default is an empty title or exactly "Aufnahme ", then the session's own id. A missing
    // or trailing blank, a small first letter or an id one second off makes it a title of its own.
    const struct {
        const char* title;
        bool expected;
    } cases[] = {
        {"", true},
        {"Aufnahme 20250314-093000", true},
        {"Aufnahme20250314-093000", false},
        {"Aufnahme 20250314-093000 ", false},
        {"aufnahme 20250314-093000", false},
        {"Aufnahme 20250314-093001", false},
        {" ", false},
        {"Baubesprechung", false},
    };
    for (const auto& c : cases) {
        const Session session{.id = "20250314-093000", .title = c.title};
        EXPECT_EQ(session.hasDefaultTitle(), c.expected) << '"' << c.title << '"';
    }
}

// The default title is stored German and shown in the interface language;
// every other title, however close to it, shows as stored.
TEST(SessionTest, OnlyTheDefaultTitleShowsInTheInterfaceLanguage)
{
    const struct {
        const char* title;
        const char* deutsch;
        const char* englisch;
    } cases[] = {
        {"Aufnahme 20250314-093000", "Aufnahme 20250314-093000", "Recording 20250314-093000"},
        {"Baubesprechung", "Baubesprechung", "Baubesprechung"},
        {"Aufnahme Kickoff", "Aufnahme Kickoff", "Aufnahme Kickoff"},
        {"Aufnahme 20250314-093001", "Aufnahme 20250314-093001", "Aufnahme 20250314-093001"},
        {"Recording 20250314-093000", "Recording 20250314-093000", "Recording 20250314-093000"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const Session s{.id = "20250314-093000", .title = c.title};
        EXPECT_EQ(s.titelAnzeige(), QString(c.deutsch)) << c.title;
        // The expectation above needs the German interface, so this must not move up. The object
        // lives until the end of the pass, and the next row relies on German being back by then.
        const test::Englisch englisch;
        EXPECT_EQ(s.titelAnzeige(), QString(c.englisch)) << c.title;
        // Showing a title must leave the stored one untouched.
        EXPECT_EQ(s.title, QString(c.title));
    }
    // The title made for storing stays German even while the interface is English.
    const test::Englisch englisch;
    EXPECT_EQ(Session::standardTitel("20250314-093000"), QString("Aufnahme 20250314-093000"));
}

// A title field is filled with the shown title: left as shown, nothing is
// stored, so an English default never becomes the stored title.
TEST(SessionTest, RenamingFromAFieldStoresOnlyWhatWasTyped)
{
    const QString id = "20250314-093000";
    // alt is the stored title, gezeigt what the field was filled with, eingabe what it holds at
    // the end, danach the title stored afterwards and geaendert the return value. An emptied field
    // asks for the default title: with "Alt" stored that is a change, with the default already
    // stored it is none.
    const struct {
        const char* alt;
        const char* gezeigt;
        const char* eingabe;
        const char* danach;
        bool geaendert;
    } cases[] = {
        {"Aufnahme 20250314-093000", "Recording 20250314-093000", "Recording 20250314-093000", "Aufnahme 20250314-093000", false},
        {"Aufnahme 20250314-093000", "Recording 20250314-093000", "Recording 20250314-093000 B", "Recording 20250314-093000 B", true},
        {"Aufnahme 20250314-093000", "Recording 20250314-093000", "", "Aufnahme 20250314-093000", false},
        {"Aufnahme 20250314-093000", "Recording 20250314-093000", "Aufnahme 20250314-093000", "Aufnahme 20250314-093000", false},
        {"Alt", "Alt", "Baubesprechung", "Baubesprechung", true},
        {"Alt", "Alt", "", "Aufnahme 20250314-093000", true},
        {"Alt", "Alt", "Alt", "Alt", false},
        // Renamed elsewhere while the field still showed the old title: kept.
        {"Vom Sync", "Alt", "Alt", "Vom Sync", false},
    };
    for (const auto& c : cases) {
        Session s{.id = id, .title = c.alt};
        EXPECT_EQ(titelSetzen(s, c.eingabe, c.gezeigt), c.geaendert) << c.alt << " / " << c.eingabe;
        EXPECT_EQ(s.title, QString(c.danach)) << c.alt << " / " << c.eingabe;
    }
}

// The positions of an answer name the to-dos as they stood when asked: each is
// found by its id, and a date set meanwhile stays.
TEST(SessionTest, DeadlinesReachOnlyUndatedToDosStillThere)
{
    Session s{.id = "m"};
    const Date tag{763599600.0};
    // Without an analysis the answer is nullopt, not a count.
    EXPECT_EQ(fristenEintragen(s, {{0, QUuid::createUuid()}}, {{0, tag}}), std::nullopt) << "no analysis";

    const Date frueher{763000000.0};
    Analysis a;
    // Gives three to-dos: without a date, with the earlier date, without a date.
    for (const auto& datum : {std::optional<Date>(), std::optional<Date>(frueher), std::optional<Date>()}) {
        Todo t;
        t.id = QUuid::createUuid();
        t.fristDatum = datum;
        a.todos.push_back(t);
    }
    s.analysis = a;
    // The positions are deliberately out of step with the list: 0 leads to the dated to-do 1, 1 to
    // an id no to-do has, 2 to to-do 0 and 3 to to-do 2. The dates below come for 0, 1, 2 and 4.
    // Position 0 is already dated, 1 finds nothing, 3 gets no date and 4 has no id, which leaves
    // position 2 and a count of 1.
    const std::map<int, QUuid> ids{{0, a.todos[1].id}, {1, QUuid::createUuid()}, {2, a.todos[0].id}, {3, a.todos[2].id}};

    EXPECT_EQ(fristenEintragen(s, ids, {{0, tag}, {1, tag}, {2, tag}, {4, tag}}), std::optional(1));
    EXPECT_EQ(s.analysis->todos[0].fristDatum, std::optional(tag));
    EXPECT_EQ(s.analysis->todos[1].fristDatum, std::optional(frueher)) << "dated meanwhile";
    EXPECT_EQ(s.analysis->todos[2].fristDatum, std::nullopt) << "its position got no date";
}
