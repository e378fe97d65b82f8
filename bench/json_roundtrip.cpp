// Reads and writes a 75 MB store-like document with our JSON layer and with
// QJsonDocument on the same bytes, and prints both times and their ratio.
#include "base/HugePageHeap.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "support/StoreLikeJson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<qsizetype()>& work, qsizetype& outBytes)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        outBytes = work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    // Measured in the configuration the program runs with.
    kx::HugePageHeap::restartWithHugePages(argv);
    QCoreApplication app(argc, argv);
    const QByteArray input = kx::bench::storeLikeJson(75 * 1024 * 1024);
    std::printf("Eingabe: %.1f MB, Heap mit großen Seiten: %s\n", double(input.size()) / 1048576.0,
                kx::HugePageHeap::active() ? "ja" : "nein");
    const int runs = 5;

    qsizetype ownBytes = 0, qtBytes = 0;
    const double own = medianMs(runs, [&] {
        auto doc = kx::JsonDocument::parse(input);
        kx::JsonWriter w;
        kx::writeJsonValue(w, doc->root());
        return w.text().size();
    }, ownBytes);
    const double qt = medianMs(runs, [&] {
        const QJsonDocument doc = QJsonDocument::fromJson(input);
        return doc.toJson(QJsonDocument::Compact).size();
    }, qtBytes);

    std::printf("kontorix lesen+schreiben: %8.1f ms (%lld Bytes)\n", own, static_cast<long long>(ownBytes));
    std::printf("QJsonDocument lesen+schreiben: %8.1f ms (%lld Bytes)\n", qt, static_cast<long long>(qtBytes));
    std::printf("Verhältnis kontorix/Qt: %.3f (Ziel <= 0.35)\n", own / qt);
    return 0;
}
