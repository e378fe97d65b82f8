// The rules area evaluates on the UI thread every time it appears: the five
// standard rules plus a ratio rule on a large project, with the debounce
// against a full history. Baseline in the same run: the gate criticality of
// the same project, which the ratio rule computes once itself.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "support/BenchUmgebung.h"
#include "planning/Arbeitspool.h"
#include "rules/Flows.h"
#include "support/RegelProjekt.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using kx::bench::medianMs;
using kx::bench::RegelProjekt;

using namespace kx;

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    kx::bench::heapWieFuerGrosseDaten();
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    const RegelProjekt d = bench::regelProjekt();
    std::printf("Eingabe: %d Aufgaben, %d Beteiligte (%d extern), %d Rückmeldungen, %d Gates, %zu gespeicherte Einträge, %zu Regeln\n",
                RegelProjekt::aufgabenAnzahl, RegelProjekt::beteiligteAnzahl, RegelProjekt::beteiligteAnzahl / 2,
                RegelProjekt::rueckmeldungenAnzahl, RegelProjekt::gateAnzahl,
                d.projekt.flowLaeufe.size(), d.projekt.flows.size());

    std::size_t treffer = 0;
    std::size_t neu = 0;
    const double regeln = medianMs(21, [&] {
        const auto t = Flows::auswerten(d.projekt, d.personen, d.heute);
        treffer = t.size();
        neu = Flows::neueLaeufe(t, d.projekt.flowLaeufe).size();
    });
    std::size_t gates = 0;
    const double basis = medianMs(21, [&] { gates = Arbeitspool::kritikalitaet(d.projekt, d.personen, d.heute).size(); });

    std::printf("auswerten + neueLaeufe: %8s ms (Ziel <= 20 ms), %zu Treffer, %zu neu\n", bench::zahl(regeln, 2).constData(), treffer, neu);
    std::printf("Arbeitspool::kritikalitaet: %8s ms (%zu Gates)\n", bench::zahl(basis, 2).constData(), gates);
    std::printf("Verhältnis Regeln/Kritikalität: %s\n", bench::zahl(regeln / basis, 2).constData());
    // Over the target is a figure too: the exit code says only whether the bench measured.
    return 0;
}
