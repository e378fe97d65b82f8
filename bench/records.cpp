// Loads and writes about 75 MB of projects as records (the whole path of the
// project store) and compares both with QJsonDocument reading and writing the
// same bytes in the same run. Medians of five runs; freeing the results is
// not timed.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "support/BenchUmgebung.h"
#include "base/JsonCoding.h"
#include "model/Project.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using kx::bench::medianMs;

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);
    // An optional size in MB, e.g. a small one for a profiler run.
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 75.0;
    const int runs = std::max(1, argc > 2 ? kx::bench::anzahlLesen(argv[2], "Läufe") : 5);

    const std::vector<kx::Project> projects = kx::bench::ProjectGenerator().projects(qsizetype(megabytes * 1048576));
    const QByteArray bytes = kx::encodeJson(projects).value_or(QByteArray());
    std::printf("Eingabe: %zu Projekte, %s MB\n", projects.size(), kx::bench::zahl(double(bytes.size()) / 1048576.0, 1).constData());

    // The records must really come back, or the times say nothing.
    const auto check = kx::decodeJson<std::vector<kx::Project>>(bytes);
    if (!check || kx::encodeJson(*check) != bytes) {
        std::fprintf(stderr, "Rundreise der Datensätze fehlgeschlagen\n");
        return 1;
    }

    std::optional<std::vector<kx::Project>> loaded;
    std::optional<QByteArray> saved;
    QJsonDocument qtDoc;
    QByteArray qtSaved;
    const double load = medianMs(runs, [&] { loaded = kx::decodeJson<std::vector<kx::Project>>(bytes); }, [&] { loaded.reset(); });
    std::optional<kx::JsonDocument> dom;
    const double parse = medianMs(runs, [&] { dom = kx::JsonDocument::parse(bytes); }, [&] { dom.reset(); });
    // As the store saves: the text in the writer's pieces, each handed to the file as it is.
    kx::JsonPieces pieces;
    const double save = medianMs(runs, [&] {
        kx::JsonWriter w;
        kx::JsonCodec<std::vector<kx::Project>>::write(w, projects);
        pieces = w.takePieces();
    }, [&] { pieces.clear(); });
    // As encodeJson hands a text on: in one piece.
    const double saveOnePiece = medianMs(runs, [&] { saved = kx::encodeJson(projects); }, [&] { saved.reset(); });
    const double qtRead = medianMs(runs, [&] { qtDoc = QJsonDocument::fromJson(bytes); }, [&] { qtDoc = QJsonDocument(); });
    qtDoc = QJsonDocument::fromJson(bytes);
    const double qtWrite = medianMs(runs, [&] { qtSaved = qtDoc.toJson(QJsonDocument::Compact); }, [&] { qtSaved.clear(); });

    std::printf("Datensätze laden:      %8s ms (Ziel <= 300 ms)\n", kx::bench::zahl(load, 1).constData());
    std::printf("  ganzes Dokument zerlegen (zum Vergleich): %8s ms\n", kx::bench::zahl(parse, 1).constData());
    std::printf("Datensätze schreiben:  %8s ms (Ziel <= 250 ms)\n", kx::bench::zahl(save, 1).constData());
    std::printf("  in einem Stück (encodeJson): %8s ms\n", kx::bench::zahl(saveOnePiece, 1).constData());
    std::printf("QJsonDocument lesen:   %8s ms\n", kx::bench::zahl(qtRead, 1).constData());
    std::printf("QJsonDocument schreiben: %6s ms\n", kx::bench::zahl(qtWrite, 1).constData());
    std::printf("Verhältnis laden/Qt-lesen:         %s\n", kx::bench::zahl(load / qtRead, 3).constData());
    std::printf("Verhältnis schreiben/Qt-schreiben: %s\n", kx::bench::zahl(save / qtWrite, 3).constData());
    std::printf("Verhältnis gesamt/Qt gesamt:       %s\n", kx::bench::zahl((load + save) / (qtRead + qtWrite), 3).constData());
    return 0;
}
