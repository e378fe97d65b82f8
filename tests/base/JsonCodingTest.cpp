#include "base/Clock.h"
#include "base/JsonCoding.h"


#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>

#include <cmath>
#include <limits>

namespace kx {
namespace {

enum class Farbe { rot, gruen };

struct Teil {
    QUuid id;
    QString text;
    bool operator==(const Teil&) const = default;
};

// A record with one field of every value form.
struct Probe {
    QString name;
    qint64 anzahl = 0;
    int klein = 0;
    double anteil = 0.0;
    bool aktiv = false;
    QUuid id;
    Date erstellt;
    std::optional<Date> faellig;
    Farbe farbe = Farbe::gruen;
    std::vector<Teil> teile;
    std::map<QString, int> zaehler;
    std::optional<QString> notiz;
    std::optional<QUrl> link;
    bool operator==(const Probe&) const = default;
};

} // namespace

template<> struct EnumCoding<Farbe> {
    static constexpr std::array values{std::pair{Farbe::rot, std::string_view("rot")},
                                       std::pair{Farbe::gruen, std::string_view("gruen")}};
};

namespace {

bool fromJson(const JsonValue& v, Teil& t)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", t.id);
    r.read("text", t.text);
    return true;
}

void toJson(JsonWriter& w, const Teil& t)
{
    JsonObjectWriter o(w);
    o.write("id", t.id);
    o.write("text", t.text);
}

bool fromJson(const JsonValue& v, Probe& p)
{
    JsonRecord r(v);
    if (!r.isObject() || !r.require("name", p.name))
        return false;
    r.read("anzahl", p.anzahl);
    r.read("klein", p.klein);
    r.read("anteil", p.anteil);
    r.read("aktiv", p.aktiv);
    r.readId("id", p.id);
    r.readDateOrNow("erstellt", p.erstellt);
    r.read("faellig", p.faellig);
    r.read("farbe", p.farbe);
    r.read("teile", p.teile);
    r.read("zaehler", p.zaehler);
    r.read("notiz", p.notiz);
    r.read("link", p.link);
    return true;
}

void toJson(JsonWriter& w, const Probe& p)
{
    JsonObjectWriter o(w);
    o.write("name", p.name);
    o.write("anzahl", p.anzahl);
    o.write("klein", p.klein);
    o.write("anteil", p.anteil);
    o.write("aktiv", p.aktiv);
    o.write("id", p.id);
    o.write("erstellt", p.erstellt);
    o.writeIfPresent("faellig", p.faellig);
    o.write("farbe", p.farbe);
    o.write("teile", p.teile);
    o.write("zaehler", p.zaehler);
    o.writeIfPresent("notiz", p.notiz);
    o.writeIfPresent("link", p.link);
}

Probe decodeProbe(const char* json)
{
    auto p = decodeJson<Probe>(QByteArrayView(json));
    EXPECT_TRUE(p.has_value()) << json;
    return p.value_or(Probe{});
}

QByteArray encode(const Probe& p)
{
    auto bytes = encodeJson(p);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

class JsonCodingTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC)); }
    void TearDown() override { Clock::reset(); }
};

// A text made ready for the parser is read in place, up to its own end:
// what stands in the room after it (a longer text cut back) never counts.
TEST_F(JsonCodingTest, TextReadyForTheParserIsReadUpToItsEnd)
{
    const auto cutBack = [](std::string_view text, std::string_view after) {
        QByteArray bytes = jsonTextToParse(text);
        const qsizetype size = bytes.size();
        bytes.append(after.data(), qsizetype(after.size())); // stays inside the room
        bytes.truncate(size);
        return bytes;
    };
    const QByteArray whole = cutBack(R"({"name":"ganz","anzahl":3})", R"(,"klein":[})");
    EXPECT_EQ(whole, R"({"name":"ganz","anzahl":3})");
    const auto probe = decodeJson<Probe>(whole);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(probe->name, "ganz");
    EXPECT_EQ(probe->anzahl, 3);
    QString reason;
    EXPECT_FALSE(decodeJson<Probe>(cutBack(R"({"name":"halb)", R"("})"), &reason).has_value());
    EXPECT_EQ(reason, "Eine Zeichenkette ist nicht geschlossen.") << reason.toStdString();
    EXPECT_FALSE(decodeJson<std::vector<Probe>>(cutBack(R"([{"name":"a"})", "]"), &reason).has_value());
    EXPECT_EQ(reason, "Das Dokument hat keinen gültigen JSON-Aufbau.") << reason.toStdString();
}

TEST_F(JsonCodingTest, NullReadsLikeMissing)
{
    EXPECT_FALSE(decodeJson<Probe>(QByteArrayView(R"({"name":null})")).has_value());
    EXPECT_FALSE(decodeJson<Probe>(QByteArrayView(R"({})")).has_value());

    const Probe p = decodeProbe(R"({"name":"x","anzahl":null,"faellig":null,"notiz":null,"erstellt":null})");
    EXPECT_EQ(p.anzahl, 0);
    EXPECT_FALSE(p.faellig.has_value());
    EXPECT_FALSE(p.notiz.has_value());
    EXPECT_EQ(p.erstellt, Date::now()) << "a missing time stamp becomes now";
    EXPECT_FALSE(p.id.isNull()) << "a missing id becomes a new UUID";
}

TEST_F(JsonCodingTest, NumbersAcceptOnlyTheirOwnForms)
{
    struct Case {
        const char* json;
        qint64 anzahl;
        int klein;
        double anteil;
        bool aktiv;
    };
    const Case cases[] = {
        {R"({"name":"a","anzahl":2,"klein":2,"anteil":2,"aktiv":true})", 2, 2, 2.0, true},
        {R"({"name":"a","anzahl":2.0,"klein":3e0,"anteil":2.5,"aktiv":false})", 2, 3, 2.5, false},
        {R"({"name":"a","anzahl":1.5,"klein":"2","anteil":"2","aktiv":1})", 0, 0, 0.0, false},
        {R"({"name":"a","anzahl":9223372036854775807,"klein":4294967296,"anteil":-1e-3,"aktiv":"true"})",
         std::numeric_limits<qint64>::max(), 0, -0.001, false},
        {R"({"name":"a","anzahl":18446744073709551615,"klein":-7,"anteil":1e308,"aktiv":0})", 0, -7, 1e308, false},
    };
    for (const auto& c : cases) {
        const Probe p = decodeProbe(c.json);
        EXPECT_EQ(p.anzahl, c.anzahl) << c.json;
        EXPECT_EQ(p.klein, c.klein) << c.json;
        EXPECT_EQ(p.anteil, c.anteil) << c.json;
        EXPECT_EQ(p.aktiv, c.aktiv) << c.json;
    }
}

TEST_F(JsonCodingTest, UuidReadsAnyCaseAndWritesUpperCase)
{
    const Probe p = decodeProbe(R"({"name":"a","id":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
    EXPECT_EQ(p.id, QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")));
    EXPECT_TRUE(encode(p).contains(R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E")"));

    for (const char* bad : {R"({"name":"a","id":"{0f8fad5b-d9cb-469f-a165-70867728950e}"})",
                            R"({"name":"a","id":"0f8fad5bd9cb469fa16570867728950e"})",
                            R"({"name":"a","id":"0f8fad5b-d9cb-469f-a165-70867728950g"})",
                            // Longer than 36 characters, even where the first 36 are a UUID.
                            R"({"name":"a","id":"0f8fad5b-d9cb-469f-a165-70867728950e0"})",
                            R"({"name":"a","id":"0f8fad5b-d9cb-469f-a165-70867728950e "})",
                            R"({"name":"a","id":42})"}) {
        const Probe q = decodeProbe(bad);
        EXPECT_FALSE(q.id.isNull()) << bad;
        EXPECT_NE(q.id, p.id) << bad;
    }
}

TEST_F(JsonCodingTest, DatesCountSecondsFrom2001)
{
    const auto utc = [](const Probe& p) { return p.erstellt.toDateTime().toUTC(); };
    EXPECT_EQ(utc(decodeProbe(R"({"name":"a","erstellt":0})")), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(utc(decodeProbe(R"({"name":"a","erstellt":86400})")), QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(utc(decodeProbe(R"({"name":"a","erstellt":-86400})")), QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC));

    // A fraction survives to the last digit, and a text date is not a date.
    const Probe fine = decodeProbe(R"({"name":"a","erstellt":794409600.123456,"faellig":"2026-03-05"})");
    EXPECT_TRUE(encode(fine).contains(R"("erstellt":794409600.123456)"));
    EXPECT_FALSE(fine.faellig.has_value());
}

TEST_F(JsonCodingTest, EnumNeedsExactRawValue)
{
    EXPECT_EQ(decodeProbe(R"({"name":"a","farbe":"rot"})").farbe, Farbe::rot);
    EXPECT_EQ(decodeProbe(R"({"name":"a","farbe":"Rot"})").farbe, Farbe::gruen);
    EXPECT_EQ(decodeProbe(R"({"name":"a","farbe":"ROT"})").farbe, Farbe::gruen);
}

TEST_F(JsonCodingTest, LenientArrayKeepsReadableElements)
{
    // One unreadable element must not take its neighbours with it.
    const Probe p = decodeProbe(R"({"name":"a","teile":[
        {"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"eins"},
        null, 7, "drei",
        {"unbekannt":true},
        {"text":"fuenf"}]})");
    ASSERT_EQ(p.teile.size(), 3u);
    EXPECT_EQ(p.teile[0].text, "eins");
    EXPECT_EQ(p.teile[1].text, "");
    EXPECT_FALSE(p.teile[1].id.isNull());
    EXPECT_EQ(p.teile[2].text, "fuenf");

    EXPECT_TRUE(decodeProbe(R"({"name":"a","teile":{"text":"x"}})").teile.empty());
}

TEST_F(JsonCodingTest, TopLevelArrayFailsAsAWhole)
{
    // A store file with one unreadable record must fail to load rather than lose it on save.
    QString reason;
    EXPECT_FALSE(decodeJson<std::vector<Probe>>(QByteArrayView(R"([{"name":"a"},{"anzahl":1}])"), &reason).has_value());
    EXPECT_TRUE(reason.contains("name")) << reason.toStdString();
    EXPECT_EQ(decodeJson<std::vector<Probe>>(QByteArrayView(R"([{"name":"a"},{"name":"b"}])"))->size(), 2u);
    EXPECT_FALSE(decodeJson<std::vector<Probe>>(QByteArrayView(R"([{"name":"a"})"), &reason).has_value());
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(JsonCodingTest, ArrayDocumentReadsElementByElementButAsAWhole)
{
    const QByteArray good = R"( [ {"name":"a","anzahl":1} , {"name":"b,]\"}"} ] )";
    const auto both = decodeJson<std::vector<Probe>>(good);
    ASSERT_TRUE(both.has_value());
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ((*both)[1].name, "b,]\"}");
    // Whatever is wrong between or inside the elements fails the whole document.
    for (const char* bad : {R"([{"name":"a"} {"name":"b"}])", R"([{"name":"a"},])", R"([{"name":"a"}]])",
                            R"([{"name":"a"},{"name":"b"}] x)", R"([{"name":"a",}])", "[{\"name\":\"\xC3\"}]"}) {
        QString reason;
        EXPECT_FALSE(decodeJson<std::vector<Probe>>(QByteArrayView(bad), &reason).has_value()) << bad;
        EXPECT_FALSE(reason.isEmpty()) << bad;
    }
}

TEST_F(JsonCodingTest, LargeArrayDocumentReadsInOrderOnSeveralThreadsAndFailsAsAWhole)
{
    std::vector<Probe> probes(20000);
    for (int i = 0; i < int(probes.size()); ++i) {
        probes[i].name = QStringLiteral("Probe %1 mit etwas längerem Text").arg(i);
        probes[i].anzahl = i;
        probes[i].id = QUuid::createUuid();
    }
    QByteArray bytes = *encodeJson(probes);
    ASSERT_GT(bytes.size(), parallelDecodeBytes);
    EXPECT_EQ(decodeJson<std::vector<Probe>>(bytes), probes);

    // The bad element may be on any thread; the reason comes from the whole document.
    for (const int bad : {0, 12345, 19999}) {
        QByteArray broken = bytes;
        const QByteArray name = QStringLiteral("\"name\":\"Probe %1 ").arg(bad).toUtf8();
        ASSERT_TRUE(broken.contains(name));
        broken.replace(name, QStringLiteral("\"nom\":\"Probe %1 ").arg(bad).toUtf8());
        QString reason;
        EXPECT_FALSE(decodeJson<std::vector<Probe>>(broken, &reason).has_value()) << bad;
        EXPECT_TRUE(reason.contains("name")) << reason.toStdString();
    }
}

// The parsers of a large array's threads go with the load: each is sized for
// the largest element, and kept for later documents they would hold that
// memory for good.
TEST_F(JsonCodingTest, ParsersOfALargeArrayAreNotKeptAfterItsLoad)
{
    std::vector<Probe> probes(16);
    for (int i = 0; i < int(probes.size()); ++i)
        probes[i].name = QString(256 * 1024, QChar(u'a' + i));
    const QByteArray bytes = *encodeJson(probes);
    ASSERT_GT(bytes.size(), parallelDecodeBytes);
    EXPECT_EQ(decodeJson<std::vector<Probe>>(bytes), probes);
    EXPECT_LT(JsonDocument::keptParserCapacity(), std::size_t(256 * 1024));
}

// Each thread of a large array's load sizes its parser once, for the longest
// element: grown element by element, each longer one took new memory and left
// the parser before it behind in the thread's heap. And no more than two
// threads read: every further one kept its parser's pages to the end.
TEST_F(JsonCodingTest, ALargeArraySizesEachThreadsParserOnceOnTwoThreadsAtMost)
{
    const int vorher = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(8);
    // Elements that grow one after the other: the worst order for a parser
    // that grows with them.
    std::vector<Probe> probes(48);
    for (int i = 0; i < int(probes.size()); ++i)
        probes[i].name = QString(16 * 1024 + i * 1024, QChar(u'a' + i % 26));
    const QByteArray bytes = *encodeJson(probes);
    ASSERT_GT(bytes.size(), parallelDecodeBytes);
    const std::size_t before = JsonDocument::parserAllocations();
    EXPECT_EQ(decodeJson<std::vector<Probe>>(bytes), probes);
    QThreadPool::globalInstance()->setMaxThreadCount(vorher);
    EXPECT_LE(JsonDocument::parserAllocations() - before, 2u);
}

// An element that is read only once the watch has heard of the text after
// it, or after five seconds.
struct Zaeh {
    int n = 0;
};
QSemaphore* restGelesen = nullptr;
std::atomic<bool> ohneWarten = false;

} // namespace

template<> struct JsonCodec<Zaeh> {
    static std::optional<Zaeh> read(const JsonValue& v)
    {
        const auto n = JsonCodec<int>::read(v);
        if (n && *n == 0)
            ohneWarten = restGelesen->tryAcquire(1, 5000);
        return n ? std::optional(Zaeh{*n}) : std::nullopt;
    }
    static void write(JsonWriter& w, const Zaeh& z) { w.integer(z.n); }
};

namespace {

// A thread that waits for a processor in the middle of one element holds
// back the giving back of that element's text only: when every text after
// it waited with it, a busy machine held the whole file beside the records.
TEST_F(JsonCodingTest, ASlowElementHoldsBackOnlyItsOwnText)
{
    const int vorher = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    QByteArray bytes = "[";
    for (int i = 0; i < 64; ++i)
        bytes += (i ? "," : "") + QByteArray::number(i) + QByteArray(32 * 1024, ' ');
    bytes += "]";
    ASSERT_GT(bytes.size(), parallelDecodeBytes);

    QSemaphore semaphore;
    restGelesen = &semaphore;
    ohneWarten = false;
    std::atomic<qsizetype> gelesen = 0;
    std::atomic<int> ausserhalb = 0;
    JsonElementWatch watch;
    watch.readThrough = [&](qsizetype from, qsizetype to) {
        if (from < 0 || to > bytes.size() || from >= to)
            ++ausserhalb;
        const qsizetype bisher = gelesen.fetch_add(to - from) + (to - from);
        if (bisher >= bytes.size() - 33 * 1024 && bisher - (to - from) < bytes.size() - 33 * 1024)
            semaphore.release();
    };
    const auto zahlen = decodeElements<Zaeh>(bytes, &watch);
    QThreadPool::globalInstance()->setMaxThreadCount(vorher);
    restGelesen = nullptr;
    ASSERT_TRUE(zahlen);
    EXPECT_EQ(zahlen->size(), 64u);
    EXPECT_TRUE(ohneWarten) << "the text after the slow element waited for it";
    EXPECT_EQ(gelesen.load(), bytes.size()) << "every byte told once";
    EXPECT_EQ(ausserhalb.load(), 0);
    EXPECT_TRUE(watch.told);
}

// Elements are read in place, with the rest of the array after them: each
// still ends where its own text ends, up to the last one near the end.
TEST_F(JsonCodingTest, ArrayElementsReadInPlaceEndWithTheirOwnText)
{
    QByteArray numbers = "[";
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        numbers += QByteArray::number(i * 7) + (i % 3 ? "," : " ,\n");
        expected.push_back(i * 7);
    }
    numbers += "12345]";
    expected.push_back(12345);
    EXPECT_EQ(decodeJson<std::vector<int>>(numbers), expected);

    const auto words = decodeJson<std::vector<QString>>(QByteArrayView(R"(["a","b\"c","", "d","ef"])" + QByteArray(100, ' ')));
    EXPECT_EQ(words, (std::vector<QString>{"a", "b\"c", "", "d", "ef"}));
}

// A valid number past the parser's types is unreadable for its own member
// only; the record and every record beside it still load.
TEST_F(JsonCodingTest, HugeNumbersAreUnreadableOnlyForTheirMember)
{
    struct Case {
        const char* members;
        qint64 anzahl;
        double anteil;
        std::optional<Date> faellig;
        std::map<QString, int> zaehler;
    };
    const std::map<QString, int> eins{{"a", 1}};
    const Case cases[] = {
        {R"("anzahl":18446744073709551616,"anteil":18446744073709551616)", 0, 18446744073709551616.0, {}, {}},
        // Just below the range: the next double below it, so it stays no 64-bit whole number.
        {R"("anzahl":-9223372036854775809,"anteil":-9223372036854775809,"zaehler":{"a":1})", 0,
         -9223372036854777856.0, {}, eins},
        {R"("anzahl":5,"anteil":1e400,"faellig":-1e400,"zaehler":{"a":1,"b":1e400})", 5, 0.0, {}, {}},
        {R"("fremd":1e400,"anzahl":5,"faellig":1e-400,"zaehler":{"a":1})", 5, 0.0, Date{0.0}, eins},
    };
    for (const auto& c : cases) {
        const QByteArray record = QByteArray(R"({"name":"1e400",)") + c.members + R"(,"teile":[{"text":"t"}]})";
        const auto both = decodeJson<std::vector<Probe>>(QByteArray("[" + record + R"(,{"name":"b"}])"));
        ASSERT_TRUE(both.has_value()) << c.members;
        ASSERT_EQ(both->size(), 2u);
        const Probe& p = both->front();
        EXPECT_EQ(p.name, "1e400") << c.members;
        EXPECT_EQ(p.anzahl, c.anzahl) << c.members;
        EXPECT_EQ(p.anteil, c.anteil) << c.members;
        EXPECT_EQ(p.faellig, c.faellig) << c.members;
        EXPECT_EQ(p.zaehler, c.zaehler) << c.members;
        EXPECT_EQ(p.teile.size(), 1u) << c.members;
        EXPECT_EQ(both->back().name, "b");
        EXPECT_TRUE(encodeJson(*both).has_value()) << "nothing unwritable is kept";
    }
}

TEST_F(JsonCodingTest, MapWithOneBadValueTakesDefault)
{
    EXPECT_EQ(decodeProbe(R"({"name":"a","zaehler":{"aufgabe":3,"gate":2}})").zaehler,
              (std::map<QString, int>{{"aufgabe", 3}, {"gate", 2}}));
    EXPECT_TRUE(decodeProbe(R"({"name":"a","zaehler":{"aufgabe":3,"gate":"2"}})").zaehler.empty());
}

TEST_F(JsonCodingTest, RoundTripDropsUnknownAndNeverWritesNull)
{
    const char* json = R"({"name":"Ä \"q\" \\ \n\t\u0001 😀","anzahl":-3,"klein":1,"anteil":0.1,)"
                       R"("aktiv":true,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","erstellt":12.5,)"
                       R"("farbe":"rot","teile":[],"zaehler":{},"fremd":{"x":[1,2]},"link":"file:///tmp/a%20b.pdf"})";
    const Probe p = decodeProbe(json);
    const QByteArray out = encode(p);
    EXPECT_FALSE(out.contains("fremd"));
    EXPECT_FALSE(out.contains("null"));
    EXPECT_FALSE(out.contains("faellig"));
    EXPECT_EQ(p.name, QString::fromUtf8("Ä \"q\" \\ \n\t\x01 😀"));
    EXPECT_EQ(p.link->toLocalFile(), "/tmp/a b.pdf");

    const Probe again = decodeProbe(out.constData());
    EXPECT_EQ(again, p);
    EXPECT_EQ(encode(again), out) << "writing is deterministic";
}

TEST_F(JsonCodingTest, NonFiniteNumberFailsTheWholeWrite)
{
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Probe p;
        p.name = "a";
        p.anteil = bad;
        QString reason;
        EXPECT_FALSE(encodeJson(std::vector<Probe>{Probe{.name = "ok"}, p}, &reason).has_value());
        EXPECT_FALSE(reason.isEmpty());
    }
}

TEST_F(JsonCodingTest, EqualityCoversEveryField)
{
    Probe a = decodeProbe(R"({"name":"a"})");
    Probe b = a;
    EXPECT_EQ(a, b);
    b.faellig = Date{1.0};
    EXPECT_NE(a, b);
    b = a;
    b.teile.push_back(Teil{});
    EXPECT_NE(a, b);
}

// Checked optional reads tell a value of the wrong type from a missing one.
TEST_F(JsonCodingTest, CheckedOptionalRejectsOnlyAPresentUnreadableValue)
{
    const auto doc = JsonDocument::parse(QByteArrayView(R"({"n":3,"leer":null,"text":"3"})"));
    ASSERT_TRUE(doc);
    const JsonRecord r(doc->root());
    std::optional<int> n = 9;
    EXPECT_TRUE(r.readChecked("n", n));
    EXPECT_EQ(n, 3);
    for (const char* key : {"leer", "fehlt"}) {
        n = 9;
        EXPECT_TRUE(r.readChecked(key, n)) << key;
        EXPECT_EQ(n, std::nullopt) << key;
    }
    n = 9;
    EXPECT_FALSE(r.readChecked("text", n));
    EXPECT_EQ(n, std::nullopt);
}

} // namespace
} // namespace kx
