// Reads and writes a 75 MB store-like document with our JSON layer and with
// QJsonDocument, two comparisons:
//
//   store path      ours as the program reads and saves a store (element by
//                   element with one parser; the text in the writer's
//                   pieces) against QJsonDocument doing the same: each
//                   element read and written on its own, the texts kept as
//                   they come, not joined
//   whole document  ours parsing the whole text with one fresh parser and
//                   writing it in one piece, against QJsonDocument doing the
//                   same
//
// Every side of every round runs in a fresh process of its own, so that each
// starts from the same cold memory state (none runs on memory another just
// freed or faulted in), and the sides take turns, the order changing every
// round. The input is made once and read into memory before the clock runs.
//
//   json_roundtrip [runs]
//   json_roundtrip --seite eigen-store|qt-store|eigen-ganz|qt-ganz FILE   one side, one round
#include "base/Ortszeit.h"
#include "base/HugePageHeap.h"
#include "support/BenchUmgebung.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "support/Kindprozess.h"
#include "support/StoreLikeJson.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<class F> double timedMs(F&& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Runde {
    double lesen = 0;
    double schreiben = 0;
    qsizetype bytes = 0;
};

// As the program reads a store: the array's elements one at a time, with one
// parser sized once for the longest (decodeElements on one thread); as a save
// writes its file: in the writer's pieces.
Runde eigenerStore(const QByteArray& input)
{
    Runde r;
    const auto elemente = kx::jsonArrayElements(input);
    if (!elemente)
        return r;
    std::size_t laengstes = 0;
    for (const QByteArrayView text : *elemente)
        laengstes = std::max(laengstes, std::size_t(text.size()));
    kx::JsonDocument doc;
    doc.dropParserWhenDone(); // as a large load's parser
    r.lesen = timedMs([&] { doc.reserve(laengstes); });
    kx::JsonWriter w;
    r.schreiben += timedMs([&] { w.beginArray(); });
    for (const QByteArrayView text : *elemente) {
        const bool gefolgt = input.constData() + input.size() - (text.data() + text.size()) >= qsizetype(kx::JsonDocument::parsePadding);
        bool gelesen = false;
        r.lesen += timedMs([&] { gelesen = gefolgt ? doc.parseFollowed(text) : doc.parseAgain(text); });
        if (!gelesen)
            return {}; // an element that does not parse ends the run as one that read nothing
        r.schreiben += timedMs([&] { kx::writeJsonValue(w, doc.root()); });
    }
    kx::JsonPieces pieces;
    r.schreiben += timedMs([&] {
        w.endArray();
        r.bytes = w.size();
        pieces = w.takePieces();
    });
    return r;
}

// The store path's work with QJsonDocument: each element parsed and written
// on its own, the array's brackets and commas between the written texts.
Runde qtStore(const QByteArray& input)
{
    Runde r;
    const auto elemente = kx::jsonArrayElements(input);
    if (!elemente)
        return r;
    std::vector<QByteArray> texte;
    r.schreiben += timedMs([&] { texte.reserve(2 * elemente->size() + 1); });
    for (const QByteArrayView text : *elemente) {
        QJsonDocument doc;
        r.lesen += timedMs([&] { doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size())); });
        r.schreiben += timedMs([&] {
            texte.push_back(QByteArrayLiteral(","));
            texte.push_back(doc.toJson(QJsonDocument::Compact));
        });
    }
    r.schreiben += timedMs([&] {
        if (texte.empty())
            texte.push_back(QByteArrayLiteral("["));
        else
            texte.front() = QByteArrayLiteral("[");
        texte.push_back(QByteArrayLiteral("]"));
    });
    for (const QByteArray& t : texte)
        r.bytes += t.size();
    return r;
}

// The whole text with one fresh parser, written in one piece.
Runde eigenesGanzes(const QByteArray& input)
{
    Runde r;
    std::optional<kx::JsonDocument> doc;
    r.lesen = timedMs([&] { doc = kx::JsonDocument::parse(input); });
    if (!doc)
        return r;
    QByteArray text;
    r.schreiben = timedMs([&] {
        kx::JsonWriter w;
        kx::writeJsonValue(w, doc->root());
        text = w.takeBytes();
    });
    r.bytes = text.size();
    return r;
}

Runde qtGanzes(const QByteArray& input)
{
    Runde r;
    QJsonDocument doc;
    r.lesen = timedMs([&] { doc = QJsonDocument::fromJson(input); });
    QByteArray text;
    r.schreiben = timedMs([&] { text = doc.toJson(QJsonDocument::Compact); });
    r.bytes = text.size();
    return r;
}

int seite(const QByteArray& art, const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray input = f.readAll();
    const Runde r = art == "eigen-store" ? eigenerStore(input)
        : art == "qt-store"              ? qtStore(input)
        : art == "eigen-ganz"            ? eigenesGanzes(input)
                                         : qtGanzes(input);
    if (r.bytes == 0) {
        std::fprintf(stderr, "json_roundtrip: %s las oder schrieb nichts\n", art.constData());
        return 1;
    }
    std::printf("runde %s %s %lld\n", kx::bench::zahl(r.lesen, 3).constData(), kx::bench::zahl(r.schreiben, 3).constData(),
                static_cast<long long>(r.bytes));
    return 0;
}

struct Seite {
    const char* name;
    std::vector<double> lesen, schreiben;
    qsizetype bytes = 0;
    double gesamt() const { return median(lesen) + median(schreiben); }
};

void zeile(const Seite& s)
{
    std::printf("  %-14s lesen %8s ms, schreiben %8s ms, zusammen %8s ms (%lld Bytes; Spannen %s–%s, %s–%s)\n", s.name,
                kx::bench::zahl(median(s.lesen), 1).constData(), kx::bench::zahl(median(s.schreiben), 1).constData(),
                kx::bench::zahl(s.gesamt(), 1).constData(), static_cast<long long>(s.bytes),
                kx::bench::zahl(*std::min_element(s.lesen.begin(), s.lesen.end()), 1).constData(),
                kx::bench::zahl(*std::max_element(s.lesen.begin(), s.lesen.end()), 1).constData(),
                kx::bench::zahl(*std::min_element(s.schreiben.begin(), s.schreiben.end()), 1).constData(),
                kx::bench::zahl(*std::max_element(s.schreiben.begin(), s.schreiben.end()), 1).constData());
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--seite") == 0)
        return seite(argv[2], QString::fromLocal8Bit(argv[3]));

    const int runs = argc > 1 ? kx::bench::anzahlLesen(argv[1], "Anzahl der Runden") : kx::bench::kurzOder(7, 1);
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("eingabe.json"));
    qsizetype eingabe = 0;
    {
        const QByteArray input = kx::bench::storeLikeJson(kx::bench::kurzOder(75, 2) * 1024 * 1024);
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            return 1;
        eingabe = input.size();
    }
    std::printf("Eingabe: %s MB, Heap mit großen Seiten: %s\n", kx::bench::zahl(double(eingabe) / 1048576.0, 1).constData(),
                kx::HugePageHeap::active() ? "ja" : "nein");

    std::vector<Seite> seiten{{"eigen-store"}, {"qt-store"}, {"eigen-ganz"}, {"qt-ganz"}};
    for (int i = 0; i < runs; ++i) {
        // Each round starts with another side.
        for (std::size_t k = 0; k < seiten.size(); ++k) {
            Seite& s = seiten[(k + std::size_t(i)) % seiten.size()];
            const QList<QByteArray> w =
                kx::bench::kindZeile(kx::bench::frischerProzess({QStringLiteral("--seite"), QString::fromLatin1(s.name), datei}), "runde")
                    .split(' ');
            s.lesen.push_back(kx::bench::zahlLesen(w.value(0), "lesen"));
            s.schreiben.push_back(kx::bench::zahlLesen(w.value(1), "schreiben"));
            s.bytes = w.value(2).toLongLong();
        }
    }
    const Seite& store = seiten[0];
    const Seite& qtStoreSeite = seiten[1];
    const Seite& ganz = seiten[2];
    const Seite& qt = seiten[3];
    std::printf("Mediane aus %d Runden, jede Seite in einem frischen Prozess, die Reihenfolge wechselt jede Runde:\n", runs);
    for (const Seite& s : seiten)
        zeile(s);
    const auto vergleich = [](const char* was, const Seite& eigen, const Seite& yardstick, const char* ziel) {
        std::printf("%s, eigene JSON-Schicht / Qt: %s (Ziel <= %s); lesen %s, schreiben %s\n", was,
                    kx::bench::zahl(eigen.gesamt() / yardstick.gesamt(), 3).constData(), ziel,
                    kx::bench::zahl(median(eigen.lesen) / median(yardstick.lesen), 3).constData(),
                    kx::bench::zahl(median(eigen.schreiben) / median(yardstick.schreiben), 3).constData());
    };
    vergleich("Speicherweg (Element für Element, in Stücken)", store, qtStoreSeite, "0.35");
    vergleich("Ganzes Dokument (in einem Stück)", ganz, qt, "0.5");
    // Qt writes numbers and escapes in its own way; both of ours write the same text.
    if (store.bytes != ganz.bytes) {
        std::fprintf(stderr, "json_roundtrip: die eigenen Wege schrieben verschieden viel (%lld, %lld Bytes)\n",
                     static_cast<long long>(store.bytes), static_cast<long long>(ganz.bytes));
        return 1;
    }
    return 0;
}
