// Reads and writes a 75 MB store-like document with our JSON layer, as the
// program reads and saves a store (element by element with one parser; the
// text in the writer's pieces), and with QJsonDocument on the same bytes,
// and prints each phase, both totals and their ratio. The two take turns and change places every round, so that
// neither always runs on the memory the other just freed. Freeing what a
// phase made is not timed. Beside them, the limits: the same parse on a
// parser that kept its memory, and one copy of the written bytes into
// memory already touched.
#include "base/Ortszeit.h"
#include "base/HugePageHeap.h"
#include "support/BenchUmgebung.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "support/StoreLikeJson.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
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

// The medians of one side's phases over all rounds.
struct Phasen {
    std::vector<double> lesen, schreiben, schreibenEinStueck;
    qsizetype bytes = 0;
};

void zeile(const char* name, const std::vector<double>& ms)
{
    std::printf("  %-44s %8s ms\n", name, kx::bench::zahl(median(ms), 1).constData());
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);
    const QByteArray input = kx::bench::storeLikeJson(75 * 1024 * 1024);
    std::printf("Eingabe: %s MB, Heap mit großen Seiten: %s\n", kx::bench::zahl(double(input.size()) / 1048576.0, 1).constData(),
                kx::HugePageHeap::active() ? "ja" : "nein");
    const int runs = 7;

    // As the program reads a store: the array's elements one at a time, with
    // one parser sized once for the longest (decodeElements on one thread).
    const auto elemente = kx::jsonArrayElements(input);
    if (!elemente)
        return 1;
    std::size_t laengstes = 0;
    for (const QByteArrayView text : *elemente)
        laengstes = std::max(laengstes, std::size_t(text.size()));

    Phasen own, qt;
    const auto ownRound = [&] {
        kx::JsonDocument doc;
        doc.dropParserWhenDone(); // as a large load's parser: not kept for the next round
        double lesen = timedMs([&] { doc.reserve(laengstes); });
        double schreiben = 0;
        kx::JsonPieces pieces;
        {
            kx::JsonWriter w;
            schreiben += timedMs([&] { w.beginArray(); });
            for (const QByteArrayView text : *elemente) {
                const bool gefolgt = input.constData() + input.size() - (text.data() + text.size())
                    >= qsizetype(kx::JsonDocument::parsePadding);
                lesen += timedMs([&] { gefolgt ? doc.parseFollowed(text) : doc.parseAgain(text); });
                // As a save writes its file: in the writer's pieces.
                schreiben += timedMs([&] { kx::writeJsonValue(w, doc.root()); });
            }
            schreiben += timedMs([&] {
                w.endArray();
                own.bytes = w.size();
                pieces = w.takePieces();
            });
        }
        own.lesen.push_back(lesen);
        own.schreiben.push_back(schreiben);
        pieces.clear();
        // As encodeJson hands a whole document on: in one piece.
        auto ganz = kx::JsonDocument::parse(input);
        QByteArray einStueck;
        own.schreibenEinStueck.push_back(timedMs([&] {
            kx::JsonWriter w;
            kx::writeJsonValue(w, ganz->root());
            einStueck = w.takeBytes();
        }));
    };
    const auto qtRound = [&] {
        QJsonDocument doc;
        qt.lesen.push_back(timedMs([&] { doc = QJsonDocument::fromJson(input); }));
        QByteArray text;
        qt.schreiben.push_back(timedMs([&] { text = doc.toJson(QJsonDocument::Compact); }));
        qt.bytes = text.size();
    };
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            ownRound();
            qtRound();
        } else {
            qtRound();
            ownRound();
        }
    }

    // The limits: a parser that kept its memory, and a copy into touched memory.
    std::vector<double> wiederLesen, kopie;
    {
        auto doc = kx::JsonDocument::parse(input);
        QByteArray ziel(input.size(), '\0');
        for (int i = 0; i < runs; ++i) {
            wiederLesen.push_back(timedMs([&] { doc->parseAgain(input); }));
            kopie.push_back(timedMs([&] { std::memcpy(ziel.data(), input.constData(), std::size_t(input.size())); }));
        }
    }

    const double ownTotal = median(own.lesen) + median(own.schreiben);
    const double ownTotalEinStueck = median(own.lesen) + median(own.schreibenEinStueck);
    const double qtTotal = median(qt.lesen) + median(qt.schreiben);
    std::printf("Medianes je Phase aus %d Runden, die Reihenfolge wechselt jede Runde:\n", runs);
    zeile("kontorix lesen (Element für Element)", own.lesen);
    zeile("kontorix schreiben (in Stücken, wie beim Speichern)", own.schreiben);
    zeile("kontorix schreiben (in einem Stück)", own.schreibenEinStueck);
    zeile("QJsonDocument lesen", qt.lesen);
    zeile("QJsonDocument schreiben", qt.schreiben);
    std::printf("Grenzen:\n");
    zeile("lesen mit einem Parser, der sein Gedächtnis behielt", wiederLesen);
    zeile("die Bytes einmal kopieren, in berührten Speicher", kopie);
    std::printf("kontorix lesen+schreiben:      %8s ms (%lld Bytes)\n", kx::bench::zahl(ownTotal, 1).constData(),
                static_cast<long long>(own.bytes));
    std::printf("QJsonDocument lesen+schreiben: %8s ms (%lld Bytes)\n", kx::bench::zahl(qtTotal, 1).constData(),
                static_cast<long long>(qt.bytes));
    std::printf("Verhältnis kontorix/Qt: %s (Ziel <= 0.35); in einem Stück geschrieben %s\n",
                kx::bench::zahl(ownTotal / qtTotal, 3).constData(), kx::bench::zahl(ownTotalEinStueck / qtTotal, 3).constData());
    return 0;
}
