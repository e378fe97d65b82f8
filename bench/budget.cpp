// Budget roll-ups and the cross-project evaluation on large data:
// - one project of 2 000 tasks, 40 gates, 200 milestones with ten dependants
//   each and 8 000 bookings: the project, every gate and every milestone
//   roll-up, as the budget tab draws them (target 5 ms);
// - the benchmark and the resource table over the generated 75 MB store of
//   the store benchmark (target 60 ms).
// The yardstick of each is one pass summing the hours of all bookings of the
// same data, measured in the same run; the ratios are printed.
#include "base/Ortszeit.h"
#include "base/HugePageHeap.h"
#include "planning/Bewertung.h"
#include "planning/Budget.h"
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

struct GrossProjekt {
    Project projekt;
    std::vector<Person> personen;
};

GrossProjekt grossProjekt()
{
    std::mt19937 zufall(20260314);
    const auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    GrossProjekt g;
    Project& p = g.projekt;
    p.id = QStringLiteral("gross");
    p.name = QStringLiteral("Großprojekt");
    p.budgetPT = 4000.0;
    p.standardTagessatz = 950.0;
    p.stundenProTag = 7.5;
    for (int i = 0; i < 60; ++i) {
        Person person;
        person.id = QUuid::createUuid();
        person.name = QStringLiteral("Person %1").arg(i);
        if (i % 3 != 0)
            person.tagessatz = 600.0 + 10 * i;
        g.personen.push_back(person);
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = person.name;
        if (i % 5 != 0)
            b.personId = person.id;
        p.beteiligte.push_back(b);
    }
    for (int i = 0; i < 40; ++i) {
        ProjektGate gate;
        gate.id = QUuid::createUuid();
        gate.name = QStringLiteral("G%1").arg(i + 1);
        gate.reihenfolge = i;
        gate.budgetPT = 100.0;
        p.gates.push_back(gate);
    }
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Aufgabe %1").arg(i);
        a.art = i < 200 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status(wuerfel(0, 5));
        a.gateId = p.gates[std::size_t(i % 40)].id;
        if (i % 7 != 0)
            a.aufwandPT = wuerfel(1, 40) / 2.0;
        if (i % 4 == 0)
            a.restaufwandPT = wuerfel(0, 20) / 2.0;
        if (a.art == ProjektAufgabe::Art::milestone)
            a.budgetPT = 30.0;
        const Beteiligter& b = p.beteiligte[std::size_t(wuerfel(0, 59))];
        (i % 2 == 0 ? a.zugewiesenId : a.verantwortlichId) = b.id;
        p.aufgaben.push_back(a);
    }
    // Every milestone gets ten dependants among the ordinary tasks.
    for (int m = 0; m < 200; ++m)
        for (int k = 0; k < 10; ++k)
            p.aufgaben[std::size_t(200 + (m * 9 + k) % 1800)].abhaengigkeiten.push_back(p.aufgaben[std::size_t(m)].id);
    for (int i = 0; i < 8000; ++i) {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.stunden = wuerfel(1, 32) / 4.0;
        p.aufgaben[std::size_t(wuerfel(0, 1999))].taetigkeiten.push_back(t);
    }
    return g;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::HugePageHeap::restartWithHugePages(argv);
    QCoreApplication app(argc, argv);

    const GrossProjekt g = grossProjekt();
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
