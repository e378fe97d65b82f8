// Budget roll-ups and the cross-project evaluation on large data:
// - one project of 2 000 tasks, 40 gates, 200 milestones with ten dependants
//   each and 8 000 bookings: the project, every gate and every milestone
//   roll-up, as the budget tab draws them (target 5 ms);
// - the benchmark and the resource table over the generated 75 MB store of
//   the store benchmark (target 60 ms).
// The yardstick of each is one pass summing the hours of all bookings of the
// same data, measured in the same run; the ratios are printed.
#include "base/Ortszeit.h"
#include "support/BenchUmgebung.h"
#include "planning/Bewertung.h"
#include "planning/Budget.h"
#include "support/GrossProjekt.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

namespace {

using namespace kx;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Median wall time; the median CPU time of this thread goes to `cpu`, since
// on a busy machine the wall time also holds the waits for a core.
double medianMs(int runs, const std::function<void()>& work, double* cpu = nullptr)
{
    std::vector<double> times, cpuTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double cpuStart = threadCpuMs();
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        cpuTimes.push_back(threadCpuMs() - cpuStart);
    }
    std::ranges::sort(times);
    std::ranges::sort(cpuTimes);
    if (cpu)
        *cpu = cpuTimes[cpuTimes.size() / 2];
    return times[times.size() / 2];
}

double buchungsStunden(const std::vector<Project>& projekte)
{
    double summe = 0.0;
    for (const Project& p : projekte)
        for (const ProjektAufgabe& a : p.aufgaben)
            for (const Taetigkeit& t : a.taetigkeiten)
                summe += t.stunden;
    return summe;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);

    const bench::GrossProjekt g = bench::grossProjekt();
    const Project& p = g.projekt;
    double pruefsumme = 0.0;
    double rollupsCpu = 0.0;
    const double rollups = medianMs(21, [&] {
        pruefsumme = Budget::projekt(p, g.personen).planKosten;
        for (const ProjektGate& gate : p.gates)
            pruefsumme += Budget::gate(gate, p, g.personen).restPT;
        for (const ProjektAufgabe& a : p.aufgaben)
            if (a.art == ProjektAufgabe::Art::milestone)
                pruefsumme += Budget::meilenstein(a, p, g.personen).planPT;
    }, &rollupsCpu);
    double basisSumme = 0.0;
    const std::vector<Project> einzeln{p};
    const double basis = medianMs(21, [&] { basisSumme = buchungsStunden(einzeln); });
    std::printf("Roll-ups (Projekt, 40 Gates, 200 Meilensteine; 2000 Aufgaben, 8000 Buchungen): %8s ms (CPU %s ms; Ziel <= 5 ms)\n", bench::zahl(rollups, 3).constData(),
                bench::zahl(rollupsCpu, 3).constData());
    std::printf("Basis: ein Durchlauf über alle Buchungsstunden:                               %8s ms\n", bench::zahl(basis, 3).constData());
    std::printf("Verhältnis Roll-ups/Basis: %s   (Prüfsummen %s / %s)\n", bench::zahl(rollups / basis, 1).constData(), bench::zahl(pruefsumme, 1).constData(), bench::zahl(basisSumme, 1).constData());

    const std::vector<Project> bestand = bench::ProjectGenerator().projects(75 * 1024 * 1024);
    std::size_t aufgaben = 0;
    for (const Project& q : bestand)
        aufgaben += q.aufgaben.size();
    std::size_t zeilen = 0;
    double bewertungCpu = 0.0;
    const double bewertung = medianMs(9, [&] {
        zeilen = Bewertung::benchmark(bestand, {}).size() + Bewertung::ressource(bestand).size();
    }, &bewertungCpu);
    const double bestandBasis = medianMs(9, [&] { basisSumme = buchungsStunden(bestand); });
    std::printf("\nBestand: %zu Projekte, %zu Aufgaben (75 MB)\n", bestand.size(), aufgaben);
    std::printf("Benchmark + Ressourcen (%zu Zeilen): %8s ms (CPU %s ms; Ziel <= 60 ms)\n", zeilen, bench::zahl(bewertung, 3).constData(),
                bench::zahl(bewertungCpu, 3).constData());
    std::printf("Basis: ein Durchlauf über alle Buchungsstunden: %8s ms\n", bench::zahl(bestandBasis, 3).constData());
    std::printf("Verhältnis Bewertung/Basis: %s   (Prüfsumme %s)\n", bench::zahl(bewertung / bestandBasis, 1).constData(), bench::zahl(basisSumme, 1).constData());
    return 0;
}
