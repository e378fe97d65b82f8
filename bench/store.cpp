// The project store on a generated 75 MB projects.json: loading into records,
// one change saved in the background (end to end), and how long each change
// holds the main thread. QJsonDocument reading and writing the same file in
// the same run gives the yardstick for the ratios. Then one project of 2 000
// tasks and 200 participants and one of 8 000 tasks in front of the same
// store: a keystroke in the notes, in a task's title, in a risk, a gate and
// a RACI cell, each through aendernTeil(), the check each key passes, and a
// whole-record update(), beside a plain copy of the project in the same run.
//
//   store              everything
//   store --gross      only the projects of 2 000 and 8 000 tasks: keys, and
//                      the check every change passes, whole and narrowed
//   store --wachstum   the load at 1× and 4× the data, each in fresh processes
//                      by turns: its growth against the data's, and the first
//                      load right after the file is written
#include "base/Ortszeit.h"
#include "base/HugePageHeap.h"
#include "support/BenchUmgebung.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "stores/ProjectStore.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <ranges>
#include <cstdio>
#include <functional>
#include <vector>

#include <time.h>

namespace {

using namespace kx;

QByteArray generatedProjects(qsizetype targetBytes)
{
    return *encodeJson(bench::ProjectGenerator().projects(targetBytes));
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits in the event loop until the store's writer reports the next finished write.
void waitForWrite(const ProjectStore& store)
{
    QEventLoop loop;
    QObject::connect(&store.writer(), &StoreWriter::written, &loop, &QEventLoop::quit);
    loop.exec();
}

// A project of the generator grown to 2 000 tasks and 200 participants.
Project grossesProjekt(bench::ProjectGenerator& generator, int index)
{
    Project gross = generator.grossesProjekt(index);
    gross.id = QStringLiteral("20260101-000000");
    gross.name = QStringLiteral("Großprojekt");
    return gross;
}

// The list grown to `n` entries, each a copy with an id of its own.
template<class T> void auffuellen(std::vector<T>& liste, std::size_t n)
{
    const std::size_t einfach = liste.size();
    for (std::size_t i = 0; liste.size() < n; ++i) {
        T e = liste[i % einfach];
        e.id = QUuid::createUuid();
        liste.push_back(std::move(e));
    }
}

// The large project grown to four times its tasks, risks, gates and RACI
// rows, each a copy with an id of its own.
Project vierfach(const Project& gross)
{
    Project p = gross;
    p.id = QStringLiteral("20260101-000001");
    p.name = QStringLiteral("Großprojekt ×4");
    const std::size_t einfach = gross.aufgaben.size();
    for (std::size_t i = 0; p.aufgaben.size() < 4 * einfach; ++i) {
        ProjektAufgabe a = gross.aufgaben[i % einfach];
        a.id = QUuid::createUuid();
        a.nummer = 0;
        p.aufgaben.push_back(std::move(a));
    }
    auffuellen(p.risiken, 4 * gross.risiken.size());
    auffuellen(p.gates, 4 * gross.gates.size());
    auffuellen(p.raci, 4 * gross.raci.size());
    // The copies are numbered anew, as the store would.
    for (ProjektRisiko& r : p.risiken | std::views::drop(gross.risiken.size()))
        r.nummer = 0;
    for (ProjektGate& gate : p.gates | std::views::drop(gross.gates.size()))
        gate.nummer = 0;
    p.nummerierungAbgleichen();
    return p;
}

// One edit of the large project as the notes editor makes it, one of a task's
// title as the inspector makes it, and a whole-record update, each with the
// events that follow it; the plain copy of the project is the yardstick. Then
// the check every change passes before the store takes it, alone: read whole
// as before, and narrowed to what the change touched, at 1× and 4× the tasks.
int grossMessen()
{
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    const Project gross = grossesProjekt(generator, int(projekte.size()));
    const Project gross4 = vierfach(gross);
    projekte.insert(projekte.begin(), gross4);
    projekte.insert(projekte.begin(), gross);
    if (!writeFile(Paths::projectsFile(), *encodeJson(projekte))) {
        std::fprintf(stderr, "projects.json nicht geschrieben\n");
        return 1;
    }
    projekte.clear();
    ProjectStore store;
    if (!store.project(gross.id) || !store.project(gross4.id)) {
        std::fprintf(stderr, "Großprojekt nicht geladen\n");
        return 1;
    }
    store.flush();
    const int runs = 41;
    int n = 0;
    // Each measure runs its edits back to back, as fast typing does: the
    // writes coalesce, and the UI thread's processor time is taken over all.
    const auto messen = [&](const std::function<void()>& schritt, double* cpu) {
        const double vorher = bench::threadCpuMs();
        const double ms = bench::medianMs(runs, [&] {
            schritt();
            QCoreApplication::processEvents();
        });
        *cpu = (bench::threadCpuMs() - vorher) / runs;
        return ms;
    };
    const auto zeichen = [&] { return QChar(u'a' + (n++ % 26)); };
    struct Groesse {
        QString id;
        double notizen = 0, notizenCpu = 0, notizenGanz = 0, notizenGanzCpu = 0, titel = 0, titelCpu = 0;
        double ganz = 0, ganzCpu = 0, aufgabe = 0, aufgabeCpu = 0, kopf = 0, kopfCpu = 0;
        // A key in the last risk, gate and RACI row, and the check of each alone.
        double risiko = 0, risikoCpu = 0, gate = 0, gateCpu = 0, raci = 0, raciCpu = 0;
        double risikoPruefung = 0, risikoPruefungCpu = 0, gatePruefung = 0, gatePruefungCpu = 0;
        double raciPruefung = 0, raciPruefungCpu = 0;
    };
    Groesse g[2] = {{.id = gross.id}, {.id = gross4.id}};
    bool pruefungHaelt = true;
    for (Groesse& m : g) {
        const QUuid aufgabeId = store.project(m.id)->aufgaben[1000].id;
        m.notizen = messen([&] {
            kx::bench::genommen(store.aendernTeil(m.id, ProjektTeil::Kopf{}, [&](Kopfdaten& k) { k.notes += zeichen(); }), "store");
        }, &m.notizenCpu);
        // The same key through the change path of the whole project, checked whole as before.
        m.notizenGanz = messen([&] {
            kx::bench::genommen(store.aendern(m.id, [&](Project& p) { p.notes += zeichen(); }), "store");
        }, &m.notizenGanzCpu);
        m.titel = messen([&] {
            kx::bench::genommen(store.aendernTeil(m.id, ProjektTeil::Aufgabe{aufgabeId}, [&](ProjektAufgabe& a) { a.titel += zeichen(); }), "store");
        }, &m.titelCpu);
        const ProjektTeil::Risiko risiko{store.project(m.id)->risiken.back().id};
        const ProjektTeil::Gate gate{store.project(m.id)->gates.back().id};
        const ProjektTeil::RaciZeile raci{store.project(m.id)->raci.back().id};
        m.risiko = messen([&] {
            kx::bench::genommen(store.aendernTeil(m.id, risiko, [&](ProjektRisiko& r) { r.titel += zeichen(); }), "store");
        }, &m.risikoCpu);
        m.gate = messen([&] {
            kx::bench::genommen(store.aendernTeil(m.id, gate, [&](ProjektGate& g) { g.name += zeichen(); }), "store");
        }, &m.gateCpu);
        m.raci = messen([&] {
            kx::bench::genommen(store.aendernTeil(m.id, raci, [&](RACIEintrag& r) { r.responsible += zeichen(); }), "store");
        }, &m.raciCpu);
        // The check alone: whole, as every change had it before, and as the
        // store makes it for these two keys, the project's own fields for
        // the notes and the one task for the title.
        Project geaendert = *store.project(m.id);
        geaendert.aufgabeMitId(aufgabeId)->titel += QLatin1Char('x');
        geaendert.notes += QLatin1Char('x');
        risiko.in(geaendert)->titel += QLatin1Char('x');
        gate.in(geaendert)->name += QLatin1Char('x');
        raci.in(geaendert)->responsible += QLatin1Char('x');
        const auto haelt = [&](const std::optional<QString>& fehler) { pruefungHaelt = !fehler && pruefungHaelt; };
        m.ganz = messen([&] { haelt(schreibFehler(geaendert)); }, &m.ganzCpu);
        m.aufgabe = messen([&] { haelt(ProjektTeil::Aufgabe{aufgabeId}.schreibFehler(geaendert)); }, &m.aufgabeCpu);
        m.kopf = messen([&] { haelt(ProjektTeil::Kopf{}.schreibFehler(geaendert)); }, &m.kopfCpu);
        m.risikoPruefung = messen([&] { haelt(risiko.schreibFehler(geaendert)); }, &m.risikoPruefungCpu);
        m.gatePruefung = messen([&] { haelt(gate.schreibFehler(geaendert)); }, &m.gatePruefungCpu);
        m.raciPruefung = messen([&] { haelt(raci.schreibFehler(geaendert)); }, &m.raciPruefungCpu);
    }
    double kopieCpu = 0, updateCpu = 0;
    const double kopie = messen([&] { Project p = *store.project(gross.id); p.notes += QLatin1Char('x'); }, &kopieCpu);
    Project ganz = *store.project(gross.id);
    const double update = messen([&] {
        ganz.notes += zeichen();
        store.update(ganz);
    }, &updateCpu);
    store.flush();
    const auto gelesen = decodeJson<std::vector<Project>>(readFile(Paths::projectsFile()));
    const bool angekommen = gelesen && std::ranges::any_of(*gelesen, [&](const Project& p) {
        return p.id == gross.id && p.notes == ganz.notes;
    });
    if (!pruefungHaelt)
        return bench::nichtGemessen("store", "die Prüfung lehnte ein schreibbares Projekt ab");
    if (store.speicherFehler() || !angekommen) {
        std::fprintf(stderr, "Speichern fehlgeschlagen: %s\n", qPrintable(store.speicherFehlerText()));
        return 1;
    }
    const auto zeile = [](const char* was, double ms, double cpu, int stellen, const char* ziel) {
        std::printf("  %-44s %7s ms, UI-Thread-Prozessor %s ms%s\n", was, bench::zahl(ms, stellen).constData(),
                    bench::zahl(cpu, stellen).constData(), ziel);
    };
    std::printf("Projekt mit %zu Aufgaben und %zu Beteiligten, Median aus %d Änderungen am Stück:\n", gross.aufgaben.size(),
                gross.beteiligte.size(), runs);
    zeile("Kopie des Projekts (Basis):", kopie, kopieCpu, 2, "");
    zeile("update() des ganzen Projekts:", update, updateCpu, 2, " (Ziel <= 16)");
    for (const Groesse& m : g) {
        const Project& p = *store.project(m.id);
        std::printf("%zu Aufgaben, %zu Risiken, %zu Gates, %zu RACI-Zeilen:\n", p.aufgaben.size(), p.risiken.size(),
                    p.gates.size(), p.raci.size());
        zeile("Tastendruck in den Notizen:", m.notizen, m.notizenCpu, 2, " (Ziel <= 16)");
        zeile("derselbe über aendern(), ganz geprüft:", m.notizenGanz, m.notizenGanzCpu, 2, " (vorher)");
        zeile("Tastendruck im Titel einer Aufgabe:", m.titel, m.titelCpu, 2, " (Ziel <= 16)");
        zeile("Prüfung einer Änderung am Projekt (ganz):", m.ganz, m.ganzCpu, 3, " (vorher je Taste)");
        zeile("Prüfung einer Änderung an einer Aufgabe:", m.aufgabe, m.aufgabeCpu, 4, " (Ziel <= 0.05)");
        zeile("Prüfung einer Änderung der Notizen (Kopf):", m.kopf, m.kopfCpu, 4, " (Ziel <= 0.05)");
        zeile("Tastendruck in einem Risiko:", m.risiko, m.risikoCpu, 2, " (Ziel <= 16)");
        zeile("Tastendruck in einem Gate:", m.gate, m.gateCpu, 2, " (Ziel <= 16)");
        zeile("Tastendruck in einer RACI-Zelle:", m.raci, m.raciCpu, 2, " (Ziel <= 16)");
        zeile("Prüfung einer Änderung an einem Risiko:", m.risikoPruefung, m.risikoPruefungCpu, 4, " (Ziel <= 0.05)");
        zeile("Prüfung einer Änderung an einem Gate:", m.gatePruefung, m.gatePruefungCpu, 4, " (Ziel <= 0.05)");
        zeile("Prüfung einer Änderung an einer RACI-Zeile:", m.raciPruefung, m.raciPruefungCpu, 4, " (Ziel <= 0.05)");
    }
    const auto wachstum = [&](const char* was, double Groesse::*feld, const char* ziel) {
        std::printf("  %-44s %5s×%s\n", was, bench::zahl(g[1].*feld / g[0].*feld, 2).constData(), ziel);
    };
    std::printf("Wachstum bei 4× Aufgaben:\n");
    wachstum("Prüfung einer Änderung am Projekt (ganz):", &Groesse::ganz, "");
    wachstum("Prüfung einer Änderung an einer Aufgabe:", &Groesse::aufgabe, " (Ziel <= 1.5)");
    wachstum("Prüfung einer Änderung der Notizen (Kopf):", &Groesse::kopf, " (Ziel <= 1.5)");
    wachstum("Prüfung einer Änderung an einem Risiko:", &Groesse::risikoPruefung, " (Ziel <= 1.5)");
    wachstum("Prüfung einer Änderung an einem Gate:", &Groesse::gatePruefung, " (Ziel <= 1.5)");
    wachstum("Prüfung einer Änderung an einer RACI-Zeile:", &Groesse::raciPruefung, " (Ziel <= 1.5)");
    wachstum("Tastendruck in den Notizen:", &Groesse::notizen, "");
    wachstum("Tastendruck im Titel einer Aufgabe:", &Groesse::titel, "");
    wachstum("Tastendruck in einem Risiko:", &Groesse::risiko, "");
    wachstum("Tastendruck in einem Gate:", &Groesse::gate, "");
    wachstum("Tastendruck in einer RACI-Zelle:", &Groesse::raci, "");
    std::printf("Prüfung einer Aufgabe gegen die ganze (1×): %s\n", bench::zahl(g[0].aufgabe / g[0].ganz, 4).constData());
    return 0;
}

double prozessCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// In a fresh process: writes `mb` MB of projects, then loads them five
// times; prints the first load and the median of the other four, in wall
// time and in the processor time of all the process's threads (which a
// busy machine disturbs less).
int ladenMessen(qsizetype mb)
{
    if (!writeFile(Paths::projectsFile(), generatedProjects(mb * 1024 * 1024)))
        return 1;
    std::vector<double> zeiten, cpu;
    for (int i = 0; i < 5; ++i) {
        const double cpuVorher = prozessCpuMs();
        QElapsedTimer t;
        t.start();
        const ProjectStore geladen;
        zeiten.push_back(msSince(t));
        cpu.push_back(prozessCpuMs() - cpuVorher);
        if (geladen.projects().empty() || geladen.ladeFehler())
            return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f\n", zeiten.front(), medianOf({zeiten.begin() + 1, zeiten.end()}), cpu.front(),
                medianOf({cpu.begin() + 1, cpu.end()}));
    return 0;
}

int wachstumMessen()
{
    constexpr qsizetype einfach = 75;
    constexpr int runden = 3;
    // [data 1× / 4×][first wall, later wall, first cpu, later cpu]
    std::vector<double> werte[2][4];
    for (int r = 0; r < runden; ++r)
        for (const int mal : {0, 1}) {
            QProcess kind;
            kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--laden"), QString::number(einfach << (2 * mal))});
            double w[4] = {};
            if (!kind.waitForFinished(300000) || kind.exitCode() != 0
                || std::sscanf(kind.readAllStandardOutput().constData(), "%lf %lf %lf %lf", &w[0], &w[1], &w[2], &w[3]) != 4) {
                std::fprintf(stderr, "Laden fehlgeschlagen\n");
                return 1;
            }
            for (int i = 0; i < 4; ++i)
                werte[mal][i].push_back(w[i]);
        }
    const auto spanne = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return bench::zahl(medianOf(v), 1) + " (" + bench::zahl(v.front(), 1) + "–" + bench::zahl(v.back(), 1) + ")";
    };
    // The generator makes a thirty-second of it in the short mode.
    const double mb = bench::kurzOder(double(einfach), double(einfach) / 32);
    const char* namen[4] = {"erstes Laden nach dem Schreiben", "Median der weiteren", "erstes, Prozessor", "weitere, Prozessor"};
    std::printf("Laden, je %d frische Prozesse im Wechsel (ms, Median und Spanne):\n", runden);
    for (int i = 0; i < 4; ++i)
        std::printf("  %-32s %s MB %-24s %s MB %-24s %s×\n", namen[i], bench::zahl(mb, 0).constData(), spanne(werte[0][i]).constData(),
                    bench::zahl(4 * mb, 0).constData(), spanne(werte[1][i]).constData(),
                    bench::zahl(medianOf(werte[1][i]) / medianOf(werte[0][i]), 2).constData());
    std::printf("Wachstum bei 4× Daten (Ziel <= 5×, erstes Laden <= 220 ms): siehe letzte Spalte\n");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QDir().mkpath(Paths::dataFolder());
    const bool nurGross = argc > 1 && qstrcmp(argv[1], "--gross") == 0;
    if (nurGross)
        return grossMessen();
    if (argc > 1 && qstrcmp(argv[1], "--wachstum") == 0)
        return wachstumMessen();
    if (argc > 2 && qstrcmp(argv[1], "--laden") == 0)
        return ladenMessen(QByteArray(argv[2]).toLongLong());

    const QByteArray input = generatedProjects(75 * 1024 * 1024);
    if (!writeFile(Paths::projectsFile(), input)) {
        std::fprintf(stderr, "projects.json nicht geschrieben\n");
        return 1;
    }
    std::printf("projects.json: %s MB, Heap mit großen Seiten: %s\n", bench::zahl(double(input.size()) / 1048576.0, 1).constData(),
                HugePageHeap::active() ? "ja" : "nein");
    const int runs = 7;

    // QJsonDocument reading and writing the same file is the yardstick; it
    // takes turns with the loads, so that both see the same load of the machine.
    std::vector<double> qtTimes, loadTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        {
            const QJsonDocument doc = QJsonDocument::fromJson(readFile(Paths::projectsFile()));
            writeFile(QDir(Paths::dataFolder()).filePath(QStringLiteral("qt.json")), doc.toJson(QJsonDocument::Compact));
        }
        qtTimes.push_back(msSince(t));

        t.restart();
        ProjectStore loaded;
        loadTimes.push_back(msSince(t));
        if (loaded.projects().empty() || loaded.ladeFehler()) {
            std::fprintf(stderr, "Laden fehlgeschlagen: %s\n", qPrintable(loaded.ladeFehlerText()));
            return 1;
        }
    }
    const double qt = medianOf(qtTimes);
    const double load = medianOf(loadTimes);

    ProjectStore store;
    // The first change right after loading waits for the records' first
    // encoding, which starts with the load.
    double firstChange = 0;
    {
        QElapsedTimer t;
        t.start();
        Project edited = store.projects()[1];
        edited.name += QLatin1Char('!');
        store.update(edited);
        waitForWrite(store);
        firstChange = msSince(t);
    }
    std::vector<double> blocked, endToEnd;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        Project edited = store.projects()[std::size_t(i * 37) % store.projects().size()];
        edited.aufgaben[0].titel = QStringLiteral("Änderung %1").arg(i);
        store.update(edited);
        blocked.push_back(msSince(t));
        waitForWrite(store);
        endToEnd.push_back(msSince(t));
    }
    // A burst of keystrokes: each holds the main thread, the writes coalesce.
    std::vector<double> burst;
    QElapsedTimer burstTimer;
    burstTimer.start();
    const qint64 writesBefore = store.writer().finishedCount();
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        Project edited = store.projects()[0];
        edited.notes += QLatin1Char('x');
        store.update(edited);
        burst.push_back(msSince(t));
        QCoreApplication::processEvents();
    }
    store.flush();
    const double burstTotal = msSince(burstTimer);
    const qint64 burstWrites = store.writer().finishedCount() - writesBefore;
    if (store.speicherFehler() || !decodeJson<std::vector<Project>>(readFile(Paths::projectsFile()))) {
        std::fprintf(stderr, "Speichern fehlgeschlagen: %s\n", qPrintable(store.speicherFehlerText()));
        return 1;
    }

    const double change = medianOf(endToEnd);
    const double worstBlocked = std::max(*std::max_element(blocked.begin(), blocked.end()),
                                         *std::max_element(burst.begin(), burst.end()));
    std::printf("QJsonDocument lesen+schreiben: %8s ms\n", bench::zahl(qt, 1).constData());
    std::printf("Laden in Datensätze:           %8s ms (Ziel <= 300)  Verhältnis zu Qt: %s  (Median, erstes %s, max %s)\n",
                bench::zahl(load, 1).constData(), bench::zahl(load / qt, 3).constData(), bench::zahl(loadTimes.front(), 1).constData(), bench::zahl(*std::max_element(loadTimes.begin(), loadTimes.end()), 1).constData());
    std::printf("Eine Änderung gespeichert:     %8s ms (Ziel <= 400)  Verhältnis zu Qt: %s  (Median, max %s)\n",
                bench::zahl(change, 1).constData(), bench::zahl(change / qt, 3).constData(), bench::zahl(*std::max_element(endToEnd.begin(), endToEnd.end()), 1).constData());
    std::printf("Erste Änderung gleich nach dem Laden: %s ms\n", bench::zahl(firstChange, 1).constData());
    std::printf("Hauptthread je Änderung:       %8s ms (Ziel <= 16, Höchstwert aus %zu Änderungen)\n", bench::zahl(worstBlocked, 2).constData(),
                blocked.size() + burst.size());
    std::printf("50 Änderungen am Stück:        %8s ms bis alles auf der Platte ist, %lld Schreibvorgänge\n",
                bench::zahl(burstTotal, 1).constData(), static_cast<long long>(burstWrites));
    return grossMessen();
}
