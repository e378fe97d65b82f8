// Reads and writes a 75 MB store-like document with our JSON layer and with
// QJsonDocument on the same bytes, and prints both times and their ratio.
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
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times one run; out gets the size of what the run wrote.
double timedMs(const std::function<qsizetype()>& work, qsizetype& outBytes)
{
    QElapsedTimer t;
    t.start();
    outBytes = work();
    return double(t.nsecsElapsed()) / 1e6;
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

    const auto ownRun = [&] {
        auto doc = kx::JsonDocument::parse(input);
        kx::JsonWriter w;
        kx::writeJsonValue(w, doc->root());
        return w.text().size();
    };
    const auto qtRun = [&] {
        const QJsonDocument doc = QJsonDocument::fromJson(input);
        return doc.toJson(QJsonDocument::Compact).size();
    };
    // Taken in turns, so that both see the same load of the machine.
    qsizetype ownBytes = 0, qtBytes = 0;
    std::vector<double> ownTimes, qtTimes;
    for (int i = 0; i < runs; ++i) {
        ownTimes.push_back(timedMs(ownRun, ownBytes));
        qtTimes.push_back(timedMs(qtRun, qtBytes));
    }
    const double own = median(ownTimes), qt = median(qtTimes);

    std::printf("kontorix lesen+schreiben: %8s ms (%lld Bytes)\n", kx::bench::zahl(own, 1).constData(), static_cast<long long>(ownBytes));
    std::printf("QJsonDocument lesen+schreiben: %8s ms (%lld Bytes)\n", kx::bench::zahl(qt, 1).constData(), static_cast<long long>(qtBytes));
    std::printf("Verhältnis kontorix/Qt: %s (Ziel <= 0.35; Median aus %d Läufen im Wechsel)\n", kx::bench::zahl(own / qt, 3).constData(), runs);
    return 0;
}
