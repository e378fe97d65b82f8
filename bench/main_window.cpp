// The main window over a generated 75 MB projects.json and 2 000 stored
// meetings with transcripts: time from process start to the first painted
// window, to the window painted with the loaded stores, one keystroke in the
// meetings search, and one changed task reaching its projects row. The
// baseline is the load of the same stores in a process of the same program,
// the files read as the program reads them and timed from the process's
// start as the window is; the two take turns. Beside the wall times: the
// processor time of the UI thread and of the process until the window is
// filled, and the window's peak memory against the size of the files.
//
//   main_window                 generates the data, then measures three fresh processes
//   main_window --daten DIR [N] only writes the data (N times as much) into DIR/kontorix
//   main_window --wachstum      the bare load at 1× and 4× the data, fresh processes by turns, cold and warm
//
// With KX_BENCH_SPUR set, the measuring processes (--messen, --laden) trace
// their steps on stderr, with resident memory, its peak, its huge pages and
// what the heaps hand out and hold free.
#include "base/Ortszeit.h"
#include "app/KontorixApp.h"
#include "support/BenchUmgebung.h"
#include "support/BesprechungsDaten.h"
#include "support/NichtGemessen.h"
#include "base/JsonCoding.h"
#include "base/Nebenbei.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/ProjectGenerator.h"
#include "support/Zeitmessung.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/SidebarListe.h"
#include "support/Zahlen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kx;

// projects.json of about 75 MB in a few groups, and 2 000 meetings with
// transcripts; `mal` times as much of each.
bool datenErzeugen(const QString& ordner, int mal = 1)
{
    QDir().mkpath(ordner);
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(qsizetype(mal) * 68 * 1024 * 1024);
    // 200 projects in all: the rest small, without documents and with few tasks.
    for (int i = int(projekte.size()); i < 200 * mal; ++i) {
        Project p = generator.project(i);
        p.dokumente.clear();
        p.aufgaben.resize(std::min<std::size_t>(p.aufgaben.size(), 10));
        projekte.push_back(std::move(p));
    }
    const QStringList gruppen{"Kunden", "Intern", "Forschung", ""};
    for (std::size_t i = 0; i < projekte.size(); ++i)
        projekte[i].gruppe = gruppen[int(i % 4)];
    const std::vector<Session> sessions = bench::besprechungen(2000 * mal, projekte);
    const bool ok = bench::speichern(ordner + QStringLiteral("/projects.json"), *encodeJson(projekte))
        && bench::speichern(ordner + QStringLiteral("/sessions.json"), *encodeJson(sessions));
    std::printf("Daten: %zu Projekte (%s MB), %zu Besprechungen (%s MB)\n", projekte.size(),
                bench::zahl(double(QFileInfo(ordner + QStringLiteral("/projects.json")).size()) / 1048576.0, 1).constData(), sessions.size(),
                bench::zahl(double(QFileInfo(ordner + QStringLiteral("/sessions.json")).size()) / 1048576.0, 1).constData());
    return ok;
}

qint64 monotonNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Milliseconds since this process was started: by the measuring parent's
// clock when it named the moment it started the process (to the
// microsecond), else by the kernel's (to 10 ms).
double msSeitProzessstart()
{
    static const qint64 gestartet = qgetenv("KX_BENCH_GESTARTET").toLongLong();
    if (gestartet > 0)
        return double(monotonNs() - gestartet) / 1e6;
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> felder = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double start = bench::zahlLesen(felder.value(19), "Startzeit in /proc/self/stat")
        / double(sysconf(_SC_CLK_TCK)); // field 22 of the line
    const double jetzt = bench::zahlLesen(uptime.readAll().split(' ').value(0), "/proc/uptime");
    return (jetzt - start) * 1000.0;
}

// Notes the first paint of the window, and the first paint of its meetings
// list once the stores have arrived.
class Paints : public QObject {
public:
    explicit Paints(KontorixApp& app) : m_app(app) {}
    double erster = -1;
    double mitDaten = -1;
    double uiCpu = -1;      // processor time of the UI thread until the filled paint
    double prozessCpu = -1; // of all threads
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            if (erster < 0)
                erster = msSeitProzessstart();
            if (mitDaten < 0 && !m_app.laedt() && !m_app.store().sessions().empty()) {
                mitDaten = msSeitProzessstart();
                if (qEnvironmentVariableIsSet("KX_BENCH_SPUR"))
                    std::fprintf(stderr, "gefuellt %s\n", bench::speicherZeile().constData());
                uiCpu = bench::threadCpuMs();
                prozessCpu = bench::processCpuMs();
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    KontorixApp& m_app;
};

int messen(int argc, char* argv[])
{
    const bool spur = qEnvironmentVariableIsSet("KX_BENCH_SPUR");
    if (spur)
        std::fprintf(stderr, "main %s\n", bench::zahl(msSeitProzessstart(), 1).constData());
    kx::bench::heapWieFuerGrosseDaten();
    if (spur)
        std::fprintf(stderr, "neu %s\n", bench::zahl(msSeitProzessstart(), 1).constData());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    if (spur)
        std::fprintf(stderr, "qapp %s\n", bench::zahl(msSeitProzessstart(), 1).constData());
    // As the program starts: the window first, the stores read in the background.
    KontorixApp kontorix(UserDefaults::shared(), Store::Laden::spaeter);
    if (spur) {
        std::fprintf(stderr, "app %s\n", bench::zahl(msSeitProzessstart(), 1).constData());
        for (Store* s : std::initializer_list<Store*>{&kontorix.projects(), &kontorix.store(), &kontorix.personen()})
            QObject::connect(s, &Store::geladen, [s] {
                std::fprintf(stderr, "geladen %s %s %s\n", qPrintable(s->filePath()), bench::zahl(msSeitProzessstart(), 1).constData(),
                             bench::speicherZeile().constData());
            });
    }
    // What the window does with each store it is handed: the time between a
    // slot connected before the window's own and one connected after them.
    struct Reaktion {
        Store* store;
        double vorher = -1;
        double ms = 0;
        double geladen = -1; // ms after process start
    };
    std::vector<Reaktion> reaktionen;
    for (Store* s : std::initializer_list<Store*>{&kontorix.projects(), &kontorix.store(), &kontorix.personen()})
        reaktionen.push_back({s});
    for (Reaktion& r : reaktionen)
        QObject::connect(r.store, &Store::geladen, [&r] {
            r.geladen = msSeitProzessstart();
            r.vorher = bench::threadCpuMs();
        });
    MainWindow& fenster = kontorix.openMainWindow();
    for (Reaktion& r : reaktionen)
        QObject::connect(r.store, &Store::geladen, [&r] { r.ms += bench::threadCpuMs() - r.vorher; });
    double suchtexteFertig = -1;
    QObject::connect(fenster.meetingsModell(), &MeetingsModell::suchtexteVorbereitet, [&] {
        if (suchtexteFertig < 0)
            suchtexteFertig = msSeitProzessstart();
    });
    if (spur)
        std::fprintf(stderr, "fenster %s\n", bench::zahl(msSeitProzessstart(), 1).constData());
    // The trace follows the memory through the stages after the load: the
    // search texts, the records known for a copying save, the writes.
    QTimer verlauf;
    if (spur) {
        QObject::connect(&verlauf, &QTimer::timeout, [&] {
            std::fprintf(stderr, "  %s laedt %d suchtexte %d kopierbar %zu/%zu geschrieben %lld/%lld %s\n",
                         bench::zahl(msSeitProzessstart(), 1).constData(), int(kontorix.laedt()),
                         int(fenster.meetingsModell()->bereitetVor()), kontorix.projects().kopierbareDatensaetze(),
                         kontorix.store().kopierbareDatensaetze(), kontorix.projects().writer().finishedCount(),
                         kontorix.store().writer().finishedCount(), bench::speicherZeile().constData());
        });
        verlauf.start(25);
    }
    Paints paints(kontorix);
    fenster.installEventFilter(&paints);
    fenster.meetingsListe()->viewport()->installEventFilter(&paints);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    app.exec();
    if (paints.erster < 0 || paints.mitDaten < 0 || kontorix.projects().projects().empty()) {
        std::fprintf(stderr, "Fenster nicht gezeichnet oder Daten fehlen\n");
        return 1;
    }

    // One keystroke into the meetings search: filter and relayout on the UI
    // thread. Beside the wall time the processor time of the UI thread and of
    // the process (the filter runs on the pool too), the first keystroke
    // (which prepares the texts) and the keystroke that empties the field.
    if (spur)
        std::fprintf(stderr, "suche %s\n", bench::speicherZeile().constData());
    QLineEdit* suche = fenster.suchfeld();
    const QStringList zeichen{"a", "q", "m", "z", "x", "b"};
    std::vector<double> tippenWand, tippenUi, tippenProzess, leerenWand;
    for (int n = 0; n < 11; ++n) {
        QElapsedTimer t;
        const double ui = bench::threadCpuMs();
        const double prozess = bench::processCpuMs();
        t.start();
        suche->insert(zeichen[n % zeichen.size()]);
        QCoreApplication::processEvents();
        tippenWand.push_back(double(t.nsecsElapsed()) / 1e6);
        tippenUi.push_back(bench::threadCpuMs() - ui);
        tippenProzess.push_back(bench::processCpuMs() - prozess);
        t.restart();
        suche->clear();
        QCoreApplication::processEvents();
        leerenWand.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double erstesZeichen = tippenWand.front();
    const auto mitte = [](std::vector<double> v) {
        std::ranges::sort(v);
        return v[v.size() / 2];
    };
    const double tippen = mitte(tippenWand);

    if (spur)
        std::fprintf(stderr, "aufgabe %s\n", bench::speicherZeile().constData());
    // One changed task: the store's change path and the row it updates.
    ProjectStore& projekte = kontorix.projects();
    int runde = 0;
    const double aufgabe = bench::medianMs(21, [&] {
        Project p = projekte.projects()[std::size_t(runde * 7) % projekte.projects().size()];
        p.aufgaben[0].titel = QStringLiteral("Geändert %1").arg(runde++);
        projekte.update(p);
    });
    if (spur)
        std::fprintf(stderr, "speichern %s\n", bench::speicherZeile().constData());
    // The peak covers the first encodings after the load as well.
    for (Store* s : std::initializer_list<Store*>{&kontorix.projects(), &kontorix.store(), &kontorix.personen()})
        s->flush();
    nebenbeiPool().warten();
    if (spur)
        std::fprintf(stderr, "ende %s\n", bench::speicherZeile().constData());

    double zuletztGeladen = 0;
    for (const Reaktion& r : reaktionen)
        zuletztGeladen = std::max(zuletztGeladen, r.geladen);
    std::printf("RESULT %s %s %s %s %zu %s %s %s %s %s %s %s %s %s %s %s %s %s %s\n", bench::zahl(paints.erster, 1).constData(), bench::zahl(tippen, 2).constData(), bench::zahl(aufgabe, 2).constData(), bench::zahl(paints.mitDaten, 1).constData(),
                kontorix.store().sessions().size(), bench::zahl(paints.uiCpu, 1).constData(),
                bench::zahl(paints.prozessCpu, 1).constData(), bench::zahl(bench::peakMemoryMb(), 1).constData(),
                bench::zahl(mitte(tippenUi), 2).constData(), bench::zahl(mitte(tippenProzess), 2).constData(),
                bench::zahl(erstesZeichen, 2).constData(), bench::zahl(mitte(leerenWand), 2).constData(),
                bench::zahl(zuletztGeladen, 1).constData(), bench::zahl(reaktionen[0].ms, 2).constData(),
                bench::zahl(reaktionen[1].ms, 2).constData(), bench::zahl(reaktionen[2].ms, 2).constData(),
                bench::zahl(paints.mitDaten - zuletztGeladen, 1).constData(),
                bench::zahl(suchtexteFertig < 0 ? -1 : suchtexteFertig - reaktionen[1].geladen, 1).constData(),
                bench::zahl(bench::residentMemoryMb(), 1).constData());
    return 0;
}

// The baseline: the three stores loaded in a fresh process of the same
// program, as the program loads them (each file on a thread of its own, all
// at once, taken over on the main thread), timed from the process's start
// as the window is: what the window takes beyond this is the UI's own cost.
int laden(int argc, char* argv[])
{
    kx::bench::heapWieFuerGrosseDaten();
    QCoreApplication app(argc, argv);
    const double beginn = msSeitProzessstart();
    ProjectStore projekte(Store::Laden::spaeter);
    SessionStore sessions(Store::Laden::spaeter);
    PersonStore personen(Store::Laden::spaeter);
    const std::initializer_list<Store*> alle{&projekte, &sessions, &personen};
    for (Store* s : alle)
        QObject::connect(s, &Store::geladen, [alle, s] {
            if (qEnvironmentVariableIsSet("KX_BENCH_SPUR"))
                std::fprintf(stderr, "geladen %s %s ms, Prozessor %s ms, %s\n", qPrintable(QFileInfo(s->filePath()).fileName()),
                             bench::zahl(msSeitProzessstart(), 1).constData(), bench::zahl(bench::processCpuMs(), 1).constData(),
                             bench::speicherZeile().constData());
            if (std::ranges::none_of(alle, &Store::laedt))
                QCoreApplication::quit();
        });
    for (Store* s : alle)
        s->ladenImHintergrund();
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    app.exec();
    const double fertig = msSeitProzessstart();
    if (qEnvironmentVariableIsSet("KX_BENCH_SPUR"))
        std::fprintf(stderr, "geladen %s\n", bench::speicherZeile().constData());
    // What the process keeps once the load is over (the heaps' give-back
    // runs on the Nebenbei pool).
    const double cpu = bench::processCpuMs();
    nebenbeiPool().warten();
    if (qEnvironmentVariableIsSet("KX_BENCH_SPUR"))
        std::fprintf(stderr, "danach %s\n", bench::speicherZeile().constData());
    std::printf("RESULT %s %s %s %s %s\n", bench::zahl(fertig, 1).constData(), bench::zahl(cpu, 1).constData(),
                bench::zahl(bench::peakMemoryMb(), 1).constData(), bench::zahl(bench::residentMemoryMb(), 1).constData(),
                bench::zahl(fertig - beginn, 1).constData());
    return projekte.laedt() || projekte.projects().empty() ? 1 : 0;
}

// The figures of one child process after "RESULT ".
std::optional<QList<QByteArray>> kind(const QProcessEnvironment& env, const QString& modus)
{
    QProcess p;
    QProcessEnvironment mitStart = env;
    mitStart.insert(QStringLiteral("KX_BENCH_GESTARTET"), QString::number(monotonNs()));
    p.setProcessEnvironment(mitStart);
    p.start(QCoreApplication::applicationFilePath(), {modus});
    p.waitForFinished(120000);
    const QByteArray aus = p.readAllStandardOutput();
    const int at = aus.indexOf("RESULT ");
    if (at < 0) {
        std::fprintf(stderr, "Messlauf fehlgeschlagen: %s %s\n", aus.constData(), p.readAllStandardError().constData());
        return std::nullopt;
    }
    return aus.mid(at + 7).trimmed().split(' ');
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v[v.size() / 2];
}

// The memory a child freed is taken back by a virtual machine's host a few
// seconds later, and the next child pays for every page of it again on
// first touch. Run 1× and 4× by turns with no pause, and the 1× child found
// its memory freed a moment before while the 4× child's was half taken
// back: warm against half cold. So each size is measured both ways, each
// child from the same state as the other size's: cold after a pause (as at
// a program start) and warm right after this process touched and freed more
// memory than the larger child takes (the system still clears every page
// the child faults in; only the host's share is gone).
constexpr int pauseFuerKalt = 8000;
constexpr std::size_t vorwaermenMb = 1024;

void vorwaermen()
{
    const std::size_t laenge = vorwaermenMb << 20;
    void* p = ::mmap(nullptr, laenge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p != MAP_FAILED)
        ::munmap(p, laenge);
}

struct Laeufe
{
    std::vector<double> ab, cpu;
};

[[nodiscard]] bool einLauf(const QProcessEnvironment& env, Laeufe& in)
{
    const auto basis = kind(env, QStringLiteral("--laden"));
    if (!basis)
        return false;
    in.ab.push_back(bench::zahlLesen(basis->value(4), "Laden ab den Stores"));
    in.cpu.push_back(bench::zahlLesen(basis->value(1), "Prozessorzeit des Ladens"));
    return true;
}

// The bare load of the stores (as the baseline above) at 1× and 4× the
// data, three fresh processes each by turns: its growth against the data's.
int wachstumMessen(const QTemporaryDir& home)
{
    double mb[2] = {};
    QProcessEnvironment env[2];
    for (const int i : {0, 1}) {
        const QString daten = home.filePath(QStringLiteral("daten%1").arg(i));
        if (!datenErzeugen(daten + QStringLiteral("/kontorix"), 1 << (2 * i)))
            return bench::nichtGemessen("main_window", "Daten nicht geschrieben");
        for (const QFileInfo& datei : QDir(daten + QStringLiteral("/kontorix")).entryInfoList(QDir::Files))
            mb[i] += double(datei.size()) / 1048576.0;
        env[i] = QProcessEnvironment::systemEnvironment();
        env[i].insert(QStringLiteral("XDG_DATA_HOME"), daten);
        env[i].insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env[i].insert(QStringLiteral("HOME"), home.path());
    }
    Laeufe kalt[2], warm[2];
    for (int lauf = 0; lauf < bench::kurzOder(3, 1); ++lauf)
        for (const int i : {0, 1}) {
            QThread::msleep(bench::kurzOder(pauseFuerKalt, 0));
            if (!einLauf(env[i], kalt[i]))
                return 1;
            vorwaermen();
            if (!einLauf(env[i], warm[i]))
                return 1;
        }
    const auto spanne = [](const std::vector<double>& v) {
        return bench::zahl(median(v), 1) + " ms (" + bench::zahl(std::ranges::min(v), 1) + "–" + bench::zahl(std::ranges::max(v), 1) + ")";
    };
    const auto zeilen = [&](const char* wie, const Laeufe (&l)[2], const char* ziel) {
        std::printf("  %s\n", wie);
        for (const int i : {0, 1})
            std::printf("    %s MB: %s, Prozessor %s\n", bench::zahl(mb[i], 1).constData(), spanne(l[i].ab).constData(),
                        spanne(l[i].cpu).constData());
        std::printf("    Wachstum bei %s× Daten: %s× (%s), Prozessor %s×\n", bench::zahl(mb[1] / mb[0], 2).constData(),
                    bench::zahl(median(l[1].ab) / median(l[0].ab), 2).constData(), ziel,
                    bench::zahl(median(l[1].cpu) / median(l[0].cpu), 2).constData());
    };
    std::printf("Laden der Stores allein, je %zu frische Prozesse im Wechsel (Median und Spanne):\n", kalt[0].ab.size());
    // The bound holds for the start a user sees; how warm the warm runs are
    // depends on what the host takes back meanwhile, which no run controls.
    zeilen("kalt, nach 8 s Pause (wie beim Programmstart):", kalt, "Ziel <= 5");
    zeilen("warm, gleich nachdem der Bench 1 GB berührt und freigegeben hat:", warm, "zum Vergleich");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (argc > 1 && qstrcmp(argv[1], "--messen") == 0)
        return messen(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--laden") == 0)
        return laden(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--daten") == 0)
        return datenErzeugen(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("kontorix")),
                             argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 1) ? 0 : 1;

    QTemporaryDir home;
    if (argc > 1 && qstrcmp(argv[1], "--wachstum") == 0)
        return wachstumMessen(home);
    const QString datenOrdner = home.filePath(QStringLiteral("data/kontorix"));
    if (!datenErzeugen(datenOrdner))
        return bench::nichtGemessen("main_window", "Daten nicht geschrieben");
    double dateienMb = 0;
    for (const QFileInfo& datei : QDir(datenOrdner).entryInfoList(QDir::Files))
        dateienMb += double(datei.size()) / 1048576.0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), home.path());
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> ladezeiten, ladenSpitze, ladenCpu, fenster, gefuellt, tippen, aufgabe, uiCpu, prozessCpu, spitze, verhaeltnis;
    std::vector<double> tippenUi, tippenProzess, erstesZeichen, leeren, ladenBehalten, fensterBehalten, ladenAbStores;
    std::vector<double> geladen, fuerProjekte, fuerBesprechungen, fuerPersonen, bisBild, suchtexte;
    // Baseline and window take turns, so both see the same load of the machine.
    for (int lauf = 0; lauf < 5; ++lauf) {
        const auto basis = kind(env, QStringLiteral("--laden"));
        const auto w = kind(env, QStringLiteral("--messen"));
        if (!basis || !w)
            return 1;
        ladezeiten.push_back(bench::zahlLesen(basis->value(0), "Laden der Stores"));
        fenster.push_back(bench::zahlLesen(w->value(0), "Fenster gezeichnet"));
        tippen.push_back(bench::zahlLesen(w->value(1), "Zeichen in der Suche"));
        aufgabe.push_back(bench::zahlLesen(w->value(2), "geänderte Aufgabe"));
        gefuellt.push_back(bench::zahlLesen(w->value(3), "Fenster mit Daten"));
        ladenCpu.push_back(bench::zahlLesen(basis->value(1), "Prozessorzeit des Ladens"));
        ladenAbStores.push_back(bench::zahlLesen(basis->value(4), "Laden ab den Stores"));
        ladenSpitze.push_back(bench::zahlLesen(basis->value(2), "Spitzenspeicher des Ladens"));
        uiCpu.push_back(bench::zahlLesen(w->value(5), "Prozessorzeit des UI-Threads"));
        prozessCpu.push_back(bench::zahlLesen(w->value(6), "Prozessorzeit des Fensters"));
        spitze.push_back(bench::zahlLesen(w->value(7), "Spitzenspeicher des Fensters"));
        verhaeltnis.push_back(gefuellt.back() / ladezeiten.back());
        tippenUi.push_back(bench::zahlLesen(w->value(8), "Prozessorzeit des UI-Threads je Zeichen"));
        tippenProzess.push_back(bench::zahlLesen(w->value(9), "Prozessorzeit des Prozesses je Zeichen"));
        erstesZeichen.push_back(bench::zahlLesen(w->value(10), "erstes Zeichen"));
        leeren.push_back(bench::zahlLesen(w->value(11), "Suche leeren"));
        geladen.push_back(bench::zahlLesen(w->value(12), "Stores im Fenster geladen"));
        fuerProjekte.push_back(bench::zahlLesen(w->value(13), "Fenster nimmt die Projekte"));
        fuerBesprechungen.push_back(bench::zahlLesen(w->value(14), "Fenster nimmt die Besprechungen"));
        fuerPersonen.push_back(bench::zahlLesen(w->value(15), "Fenster nimmt die Personen"));
        bisBild.push_back(bench::zahlLesen(w->value(16), "vom Laden bis zum Bild"));
        suchtexte.push_back(bench::zahlLesen(w->value(17), "Suchtexte"));
        ladenBehalten.push_back(bench::zahlLesen(basis->value(3), "nach dem Laden behalten"));
        fensterBehalten.push_back(bench::zahlLesen(w->value(18), "am Ende des Fensters behalten"));
    }
    const auto [wenigsteZeichen, meisteZeichen] = std::ranges::minmax(tippen);
    const auto [wenigste, meiste] = std::ranges::minmax(verhaeltnis);
    const double l = median(ladezeiten);
    std::printf("Median aus %zu Prozessen je Messung:\n", ladezeiten.size());
    std::printf("  Laden der Stores (Basis):            %8s ms nach Prozessstart (je Lauf %s–%s), Prozessor %s ms\n",
                bench::zahl(l, 1).constData(), bench::zahl(std::ranges::min(ladezeiten), 1).constData(),
                bench::zahl(std::ranges::max(ladezeiten), 1).constData(), bench::zahl(median(ladenCpu), 1).constData());
    std::printf("    davon ab dem Anlegen der Stores    %8s ms\n", bench::zahl(median(ladenAbStores), 1).constData());
    std::printf("  Fenster gezeigt und gezeichnet:      %8s ms nach Prozessstart (Ziel ≤ 1000)  %s × Laden\n",
                bench::zahl(median(fenster), 1).constData(), bench::zahl(median(fenster) / l, 2).constData());
    std::printf("  Fenster mit geladenen Daten:         %8s ms nach Prozessstart  %s × Laden (Ziel ≤ 1.25; je Lauf %s–%s)\n",
                bench::zahl(median(gefuellt), 1).constData(), bench::zahl(median(gefuellt) / l, 2).constData(),
                bench::zahl(wenigste, 2).constData(), bench::zahl(meiste, 2).constData());
    std::printf("    bis dahin Prozessor: UI-Thread %s ms, Prozess %s ms\n", bench::zahl(median(uiCpu), 1).constData(),
                bench::zahl(median(prozessCpu), 1).constData());
    std::printf("    was das Fenster nach dem Laden tut:\n");
    std::printf("      letzter Store im Fenster geladen %8s ms nach Prozessstart\n", bench::zahl(median(geladen), 1).constData());
    std::printf("      Projekte übernehmen (UI-Thread)  %8s ms\n", bench::zahl(median(fuerProjekte), 2).constData());
    std::printf("      Besprechungen übernehmen         %8s ms\n", bench::zahl(median(fuerBesprechungen), 2).constData());
    std::printf("      Personen übernehmen              %8s ms\n", bench::zahl(median(fuerPersonen), 2).constData());
    std::printf("      vom letzten Store bis zum Bild   %8s ms (Zeilen gelegt und gezeichnet)\n", bench::zahl(median(bisBild), 1).constData());
    std::printf("      Suchtexte im Hintergrund fertig  %8s ms nach den Besprechungen\n", bench::zahl(median(suchtexte), 1).constData());
    std::printf("  Spitzenspeicher des Fensters (VmHWM):%8s MB = %s × Dateien (%s MB; Ziel ≤ 2.5)\n",
                bench::zahl(median(spitze), 1).constData(), bench::zahl(median(spitze) / dateienMb, 2).constData(),
                bench::zahl(dateienMb, 1).constData());
    std::printf("    zum Vergleich das Laden allein:    %8s MB = %s × Dateien\n", bench::zahl(median(ladenSpitze), 1).constData(),
                bench::zahl(median(ladenSpitze) / dateienMb, 2).constData());
    std::printf("  Danach behalten (VmRSS): Laden allein %s MB (je Lauf %s–%s), Fenster am Ende %s MB\n",
                bench::zahl(median(ladenBehalten), 1).constData(), bench::zahl(std::ranges::min(ladenBehalten), 1).constData(),
                bench::zahl(std::ranges::max(ladenBehalten), 1).constData(), bench::zahl(median(fensterBehalten), 1).constData());
    std::printf("  Ein Zeichen in der Suche:            %8s ms (Ziel ≤ 16)  %s × Laden (je Lauf %s–%s)\n", bench::zahl(median(tippen), 2).constData(),
                bench::zahl(median(tippen) / l, 4).constData(), bench::zahl(wenigsteZeichen, 2).constData(),
                bench::zahl(meisteZeichen, 2).constData());
    std::printf("    Prozessor je Zeichen: UI-Thread %s ms, Prozess %s ms; erstes Zeichen %s ms; Suche leeren %s ms\n",
                bench::zahl(median(tippenUi), 2).constData(), bench::zahl(median(tippenProzess), 2).constData(),
                bench::zahl(median(erstesZeichen), 2).constData(), bench::zahl(median(leeren), 2).constData());
    std::printf("  Eine geänderte Aufgabe bis zur Zeile:%8s ms (Ziel ≤ 5)  %s × Laden\n", bench::zahl(median(aufgabe), 2).constData(),
                bench::zahl(median(aufgabe) / l, 4).constData());
    return 0;
}
