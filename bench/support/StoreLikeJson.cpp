/*
 * Streams a JSON array of made-up projects straight through a JsonWriter, without building model
 * objects first. storeLikeJson() repeats writeProject() until the text is long enough, and that in
 * turn calls writeTask() for each task. One seeded generator is passed down through all of them,
 * so the order of the writes also decides the values.
 */
#include "support/StoreLikeJson.h"

#include "base/JsonWriter.h"

#include <QRandomGenerator>
#include <QUuid>

namespace kx::bench {

namespace {

const char* const words[] = {"Abnahme", "Prüfung", "Schnittstelle", "Übergabe", "Lastenheft", "Größe",
                             "Termin", "Risiko", "Meilenstein", "Straße", "Änderung", "Dokumentation"};

// Joins count random words with single spaces. The words include umlauts, so the writer also gets
// text beyond ASCII.
QString sentence(QRandomGenerator& rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QString::fromUtf8(words[rng.bounded(int(std::size(words)))]);
    }
    return s;
}

// Joins two random 64-bit values into the 16 bytes an RFC 4122 id needs and writes it in upper
// case without braces. Drawing from rng instead of createUuid() ties the ids to the seed.
void writeUuid(JsonWriter& w, QRandomGenerator& rng)
{
    const quint64 a = rng.generate64(), b = rng.generate64();
    w.string(QStringView(QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(&a), 8)
                                              + QByteArray(reinterpret_cast<const char*>(&b), 8))
                             .toString(QUuid::WithoutBraces)
                             .toUpper()));
}

// Writes one task as an object. Each key must be followed by exactly one value, and each begin
// needs its end, or the nesting breaks.
void writeTask(JsonWriter& w, QRandomGenerator& rng, int nummer)
{
    static const char* const states[] = {"offen", "imPool", "inArbeit", "inTest", "zurAbnahme", "erledigt"};
    w.beginObject();
    w.key("id"); writeUuid(w, rng);
    w.key("nummer"); w.integer(nummer);
    // The view points into a temporary string, which lives until the end of this statement and so
    // outlasts the call.
    w.key("titel"); w.string(QStringView(sentence(rng, 5)));
    w.key("beschreibung"); w.string(QStringView(sentence(rng, 30)));
    w.key("status"); w.string(std::string_view(states[rng.bounded(6)]));
    w.key("verantwortlich"); w.string(QStringView(sentence(rng, 2)));
    // Eighths from 0 to 49.875 are exact in binary, whereas the thousandths in frist mostly are
    // not, so short and long decimals both occur.
    w.key("aufwandPT"); w.number(rng.bounded(400) / 8.0);
    w.key("fortschritt"); w.integer(rng.bounded(101));
    w.key("frist"); w.number(790000000.0 + rng.bounded(30000000) + rng.bounded(1000) / 1000.0);
    w.key("erstellt"); w.number(780000000.0 + rng.bounded(10000000));
    w.key("kritisch"); w.boolean(rng.bounded(4) == 0);
    w.key("taetigkeiten");
    w.beginArray();
    // Drawn once at the start: 0 to 3 bookings, and an empty array when it is 0.
    for (int i = rng.bounded(4); i > 0; --i) {
        w.beginObject();
        w.key("id"); writeUuid(w, rng);
        w.key("stunden"); w.number(rng.bounded(80) / 4.0);
        w.key("datum"); w.number(790000000.0 + rng.bounded(30000000));
        w.key("notiz"); w.string(QStringView(sentence(rng, 6)));
        w.endObject();
    }
    w.endArray();
    w.key("checkliste");
    w.beginArray();
    for (int i = rng.bounded(3); i > 0; --i) {
        w.beginObject();
        w.key("id"); writeUuid(w, rng);
        w.key("text"); w.string(QStringView(sentence(rng, 4)));
        w.key("erledigt"); w.boolean(rng.bounded(2) == 0);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

void writeProject(JsonWriter& w, QRandomGenerator& rng, int index)
{
    w.beginObject();
    // The index is padded to six digits, so project 7 gets "20260101-000007".
    w.key("id"); w.string(QStringView(QStringLiteral("20260101-%1").arg(index, 6, 10, QLatin1Char('0'))));
    w.key("name"); w.string(QStringView(sentence(rng, 3)));
    w.key("createdAt"); w.number(780000000.0 + index);
    w.key("notes"); w.string(QStringView(sentence(rng, 200)));
    w.key("nummernZaehler");
    w.beginObject();
    // Matches the 120 tasks written below, whose numbers run from 1 to 120.
    w.key("aufgabe"); w.integer(120);
    w.key("gate"); w.integer(4);
    w.endObject();
    w.key("beteiligte");
    w.beginArray();
    for (int i = 0; i < 12; ++i) {
        w.beginObject();
        w.key("id"); writeUuid(w, rng);
        w.key("name"); w.string(QStringView(sentence(rng, 2)));
        w.key("rolle"); w.string(QStringView(sentence(rng, 1)));
        w.key("extern"); w.boolean(i % 3 == 0);
        w.endObject();
    }
    w.endArray();
    w.key("aufgaben");
    w.beginArray();
    for (int i = 1; i <= 120; ++i)
        writeTask(w, rng, i);
    w.endArray();
    w.endObject();
}

} // namespace

QByteArray storeLikeJson(qsizetype targetBytes)
{
    QRandomGenerator rng(20260313);
    JsonWriter w;
    w.beginArray();
    // The size is checked only between projects, so the text ends complete and usually somewhat
    // above the target. A larger target repeats the same projects and appends more; zero or less
    // gives an empty array.
    for (int index = 0; w.size() < targetBytes; ++index)
        writeProject(w, rng, index);
    w.endArray();
    return w.takeBytes();
}

} // namespace kx::bench
