// The first sync of a workstation with 200 projects and 500 meetings against
// the loopback sync test server (all uploaded), the first sync of a second,
// empty workstation (all taken in), and a run with nothing changed, which
// must make only the five list requests. The baseline is the bare transfer
// of the same documents, one request each, through the server client alone,
// against a second server in the same run; each first sync may take at most
// 1.2 times its direction's baseline. The baseline of the sync down does what
// the sync does with each document: four reads in flight, each decoded into
// its record as the sync decodes it, the records kept; the same reads one
// after another are printed beside, and four at a time with no record made
// (the transfer alone), with the page faults of the sync and its yardstick.
// The servers run in processes of their own, as a real server does, so
// that the main thread does only what the program's UI thread would do and
// the servers' work is not the program's;
// each run also reports the main thread's CPU time and the longest
// an event posted to it (a paint, a keystroke) waited, as wall time (limit:
// 16 ms during the first syncs on a quiet machine) and as the main thread's
// own processor time in that wait, the whole process's CPU time beside the
// baseline's (which tells the run's work from a busy machine's delays), the
// main thread's CPU time of the bare reads beside the taking in, each
// thread's processor time and time spent waiting for a processor, and how
// often each store file was written. With --mal N it takes N times the
// documents (the bound holds at 1 and 4 times the data alike).
//
// The sync down and the bare reads it is measured against take turns,
// three times each, and the middle figures are held against each other;
// each runs in a fresh process of its own (this program, started with --runter or
// --roh-lesen): in the process that made and uploaded the first
// workstation's records, the main heap held some hundred thousand free
// pieces of them, and every allocation of the UI thread paid for sorting
// them, more the more data had gone before.
#include "base/Ortszeit.h"
#include "base/Clock.h"
#include "support/BenchUmgebung.h"
#include "base/JsonCoding.h"
#include "base/HeapWachstum.h"
#include "base/Nebenbei.h"
#include "base/ParallelFor.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/ProjectGenerator.h"
#include "support/SyncTestServer.h"
#include "support/Warten.h"
#include "sync/ServerClient.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncEngine.h"
#include "support/Faeden.h"
#include "support/Kindprozess.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QThreadPool>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using kx::test::SyncTestServer;
using kx::bench::frischerProzess;
using kx::bench::kindZeile;

// The documents of one run, times the factor given with --mal.
int projektAnzahl = 200;
int sessionAnzahl = 500;
constexpr double grenzeFaktor = 1.2;
constexpr qint64 streckeGrenzeMs = 16;

qint64 prozessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Minor page faults of the process so far: fresh memory, which the kernel
// clears page by page before its first use.
qint64 seitenfehler()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return qint64(r.ru_minflt);
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A sync test server in a process of its own (this program, started with
// --server), as a real server is: its work and its heap are not counted with
// the program's, and its allocations do not queue at the program's one heap.
// It holds the user anna; commands on its input, one per line, answer lines
// ending with "ende".
class ServerProzess {
public:
    ServerProzess()
    {
        m_prozess.setProgram(QCoreApplication::applicationFilePath());
        m_prozess.setArguments({QStringLiteral("--server")});
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.start();
        const QList<QByteArray> teile = zeile().split('\t');
        if (teile.size() != 3)
            qFatal("Der Testserver hat sich nicht gemeldet.");
        url = QString::fromUtf8(teile[0]);
        tenant = QString::fromUtf8(teile[1]);
        token = QString::fromUtf8(teile[2]);
    }
    ~ServerProzess()
    {
        m_prozess.closeWriteChannel();
        if (!m_prozess.waitForFinished(10000))
            m_prozess.kill();
    }

    // The answer lines of one command.
    QStringList befehl(const char* befehl)
    {
        m_prozess.write(QByteArray(befehl) + '\n');
        QStringList zeilen;
        for (QByteArray z = zeile(); z != "ende"; z = zeile())
            zeilen.append(QString::fromUtf8(z));
        return zeilen;
    }

    QString url, tenant, token;

private:
    QByteArray zeile()
    {
        while (!m_prozess.canReadLine())
            if (!m_prozess.waitForReadyRead(60000))
                qFatal("Der Testserver antwortet nicht.");
        return m_prozess.readLine().chopped(1);
    }

    QProcess m_prozess;
};

// The server side of ServerProzess: "anfragen" lists the requests seen so
// far (method and path), "loeschen" forgets them; the end of the input ends it.
int serverDienen(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("anna"));
    std::printf("%s\t%s\t%s\n", qPrintable(server.url()), qPrintable(server.tenant()),
                qPrintable(server.tokenFuer(QStringLiteral("anna"))));
    std::fflush(stdout);
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray gelesen;
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&] {
        char puffer[256];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0) {
            eingabe.setEnabled(false);
            app.quit();
            return;
        }
        gelesen.append(puffer, n);
        for (qsizetype ende = gelesen.indexOf('\n'); ende >= 0; ende = gelesen.indexOf('\n')) {
            const QByteArray befehl = gelesen.left(ende);
            gelesen.remove(0, ende + 1);
            if (befehl == "anfragen")
                for (const auto& r : server.anfragen())
                    std::printf("%s %s\n", qPrintable(r.methode), qPrintable(r.pfad));
            else if (befehl == "loeschen")
                server.anfragenLoeschen();
            std::printf("ende\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}

// How long the main thread kept the screens waiting: a pulse thread posts an
// event to it every millisecond, as a paint or a keystroke arrives, and the
// main thread notes how long the event waited (wall time) and how much of
// that wait it spent working itself (its own processor time). Where the
// processor time is far below the wall time, the machine took the core away;
// the bound is the wall time on a quiet machine. Beside it, the longest
// processor time between two turns of a timer that fires as often as it can:
// larger than the posted events' wait when timers starve behind posted work.
class Stretchmessung {
public:
    struct Ergebnis {
        qint64 wandMs = 0;      // the longest wait of a posted event
        qint64 cpuMs = 0;       // the main thread's processor time during that wait
        qint64 zeitgeberMs = 0; // the longest processor time between two timer turns
        double endeS = 0;       // CLOCK_MONOTONIC at the end of the longest wait, to find it in a profile
    };

    Stretchmessung()
    {
        m_takt.setTimerType(Qt::PreciseTimer);
        m_takt.setInterval(1);
        QObject::connect(&m_takt, &QTimer::timeout, [this] { zeitgeberRunde(); });
        pthread_getcpuclockid(pthread_self(), &m_uiUhr);
    }
    ~Stretchmessung() { anhalten(); }

    void start()
    {
        m_ergebnis = {};
        m_letzteRundeNs = threadCpuNs();
        m_takt.start();
        m_laeuft = true;
        m_puls = std::thread([this] { pulsen(); });
    }
    Ergebnis stop()
    {
        zeitgeberRunde();
        m_takt.stop();
        anhalten();
        // A pulse still waiting counts with its wait so far.
        QCoreApplication::sendPostedEvents(&m_empfaenger);
        return m_ergebnis;
    }

private:
    static qint64 wandNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 uiCpuNs() const
    {
        timespec ts{};
        clock_gettime(m_uiUhr, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    void anhalten()
    {
        m_laeuft = false;
        if (m_puls.joinable())
            m_puls.join();
    }

    // One pulse at a time: the next is posted once the last has been taken.
    void pulsen()
    {
        while (m_laeuft) {
            if (!m_unterwegs.exchange(true)) {
                const qint64 wand = wandNs();
                const qint64 cpu = uiCpuNs();
                QMetaObject::invokeMethod(&m_empfaenger, [this, wand, cpu] { angekommen(wand, cpu); }, Qt::QueuedConnection);
            }
            const timespec schritt{0, 1000000};
            nanosleep(&schritt, nullptr);
        }
    }
    void angekommen(qint64 gesendetWandNs, qint64 gesendetCpuNs)
    {
        const qint64 wand = wandNs() - gesendetWandNs;
        if (wand / 1000000 > m_ergebnis.wandMs) {
            m_ergebnis.wandMs = wand / 1000000;
            m_ergebnis.cpuMs = (threadCpuNs() - gesendetCpuNs) / 1000000;
            m_ergebnis.endeS = double(gesendetWandNs + wand) / 1e9;
        }
        m_unterwegs = false;
    }
    void zeitgeberRunde()
    {
        const qint64 jetzt = threadCpuNs();
        m_ergebnis.zeitgeberMs = std::max(m_ergebnis.zeitgeberMs, (jetzt - m_letzteRundeNs) / 1000000);
        m_letzteRundeNs = jetzt;
    }

    QObject m_empfaenger;
    QTimer m_takt;
    clockid_t m_uiUhr{};
    std::thread m_puls;
    std::atomic<bool> m_laeuft = false;
    std::atomic<bool> m_unterwegs = false;
    qint64 m_letzteRundeNs = 0;
    Ergebnis m_ergebnis;
};

// One workstation: its stores and engine, made while XDG_DATA_HOME names its folder.
struct Arbeitsplatz {
    explicit Arbeitsplatz(const QString& ordner)
    {
        qputenv("XDG_DATA_HOME", ordner.toUtf8());
        projekte = std::make_unique<kx::ProjectStore>();
        personen = std::make_unique<kx::PersonStore>();
        sessions = std::make_unique<kx::SessionStore>();
        entwuerfe = std::make_unique<kx::BenutzerStore>();
        engine = std::make_unique<kx::SyncEngine>();
    }

    // One run: its wall time; the main thread's own CPU time, which tells
    // the run's work from waiting for a busy machine; the longest time the
    // main thread was busy in one piece; and, once the stores are flushed,
    // the time until everything is on the disk and the writes of each file.
    struct Lauf {
        qint64 ms = 0;
        qint64 cpuMs = 0;
        qint64 prozessCpuMs = 0;
        qint64 seitenfehler = 0;
        Stretchmessung::Ergebnis strecke;
        qint64 gespeichertMs = 0;
        qint64 projekteGeschrieben = 0;
        qint64 sessionsGeschrieben = 0;
        QByteArray faeden; // each thread's processor time and wait for a processor
        double vonS = 0, bisS = 0; // CLOCK_MONOTONIC, to cut a profile (perf record -k CLOCK_MONOTONIC)
    };
    Lauf sync()
    {
        projekte->flush();
        sessions->flush();
        const qint64 projekteVorher = projekte->writer().finishedCount();
        const qint64 sessionsVorher = sessions->writer().finishedCount();
        Lauf lauf;
        Stretchmessung stretch;
        // Read from /proc outside the timed window: it is the bench's work.
        const auto faedenVorher = kx::bench::Faeden::jetzt();
        QElapsedTimer t;
        t.start();
        lauf.vonS = double(t.msecsSinceReference()) / 1000.0;
        const qint64 cpu = threadCpuNs();
        const qint64 prozess = prozessCpuMs();
        const qint64 fehler = seitenfehler();
        stretch.start();
        kx::test::warte(engine->syncNow(*projekte, *personen, *sessions, *entwuerfe), 120000);
        lauf.strecke = stretch.stop();
        lauf.seitenfehler = seitenfehler() - fehler;
        lauf.prozessCpuMs = prozessCpuMs() - prozess;
        lauf.cpuMs = (threadCpuNs() - cpu) / 1000000;
        lauf.ms = t.elapsed();
        lauf.bisS = lauf.vonS + double(lauf.ms) / 1000.0;
        lauf.faeden = kx::bench::Faeden::jetzt().zeile(faedenVorher);
        projekte->flush();
        sessions->flush();
        lauf.gespeichertMs = t.elapsed();
        lauf.projekteGeschrieben = projekte->writer().finishedCount() - projekteVorher;
        lauf.sessionsGeschrieben = sessions->writer().finishedCount() - sessionsVorher;
        return lauf;
    }

    std::unique_ptr<kx::ProjectStore> projekte;
    std::unique_ptr<kx::PersonStore> personen;
    std::unique_ptr<kx::SessionStore> sessions;
    std::unique_ptr<kx::BenutzerStore> entwuerfe;
    std::unique_ptr<kx::SyncEngine> engine;
};

// A transcribed meeting of about an hour: 300 segments.
kx::Session sitzung(int index)
{
    kx::Session s;
    s.id = QStringLiteral("202601%1-%2").arg(1 + index % 28, 2, 10, QLatin1Char('0')).arg(100000 + index, 6, 10, QLatin1Char('0'));
    s.title = QStringLiteral("Besprechung %1").arg(index);
    s.createdAt = kx::Date::now();
    s.status = kx::SessionStatus::transcribed;
    s.duration = 3600;
    for (int i = 0; i < 300; ++i)
        s.segments.push_back({i * 12.0, i * 12.0 + 11.5,
                              QStringLiteral("Wir prüfen die Übergabe der Unterlagen bis Freitag, Punkt %1.").arg(i)});
    return s;
}

using Dokumente = std::vector<std::pair<QString, QByteArray>>;

// The bare transfer: every document created, then every document read back.
struct Rohzeiten {
    qint64 hoch = 0;
    qint64 runter = 0;
    qint64 hochCpu = 0; // of the whole process, servers included
    qint64 runterCpu = 0;
    qint64 runterHauptCpu = 0; // of the main thread alone
    qint64 runterNacheinander = 0; // the same reads one after another
    qint64 runterSeitenfehler = 0;
    qint64 runterOhneRecords = 0; // the same reads four at a time, no record made
    std::vector<qint64> runterLaeufe; // each read of the yardstick, in turn with the sync down
};

QCoro::Task<> rohHochladen(kx::ServerClient client, Dokumente projekte, Dokumente sessions, Rohzeiten* zeiten)
{
    QElapsedTimer t;
    t.start();
    const qint64 cpu = prozessCpuMs();
    for (const auto& [id, json] : projekte)
        co_await client.projektAnlegen(id, json);
    for (const auto& [id, json] : sessions)
        co_await client.sessionAnlegen(id, json);
    zeiten->hoch = t.elapsed();
    zeiten->hochCpu = prozessCpuMs() - cpu;
}

// Documents the sync keeps in flight (SyncLauf's own count).
constexpr int syncGleichzeitig = 4;

// What a yardstick's reads keep, as the sync keeps what it took in; without
// records, only the sizes of the documents read.
struct Behalten {
    bool records = true;
    std::vector<kx::Project> projekte;
    std::vector<kx::Session> sessions;
    qsizetype bytes = 0;
};

// The documents from the n-th on, every `schritt`-th, read one after
// another and decoded into records as the sync decodes them (on its decoding
// threads, straight from the job that read the answer); the lists outlive
// the strand.
QCoro::Task<> rohStrang(kx::ServerClient client, const QStringList* projekte, const QStringList* sessions, qsizetype n,
                        qsizetype schritt, Behalten* behalten)
{
    if (!behalten->records) {
        for (qsizetype i = n; i < projekte->size(); i += schritt) {
            const QString id = (*projekte)[i];
            auto groesse = [](const kx::ServerClient::ProjektStand& stand) { return stand.json.size(); };
            behalten->bytes += co_await client.projektLesen(id, std::move(groesse));
        }
        for (qsizetype i = n; i < sessions->size(); i += schritt) {
            const QString id = (*sessions)[i];
            auto groesse = [](const kx::ServerClient::DokumentStand& stand) { return stand.json.size(); };
            behalten->bytes += co_await client.sessionLesen(id, std::move(groesse));
        }
        co_return;
    }
    for (qsizetype i = n; i < projekte->size(); i += schritt) {
        const QString id = (*projekte)[i];
        auto dekodieren = [id](const kx::ServerClient::ProjektStand& stand) { return kx::SyncDokumente::projektVomServer(stand, id); };
        behalten->projekte.push_back(co_await client.projektLesen(id, std::move(dekodieren)));
    }
    for (qsizetype i = n; i < sessions->size(); i += schritt) {
        const QString id = (*sessions)[i];
        auto dekodieren = [id](const kx::ServerClient::DokumentStand& stand) {
            return kx::SyncDokumente::sessionVomServer(stand.json, stand.version, id);
        };
        behalten->sessions.push_back(co_await client.sessionLesen(id, std::move(dekodieren)));
    }
}

// Every listed document read back and decoded, as a sync down does: one
// after another, or `gleichzeitig` at a time as the sync reads them; the
// lists are asked for before the clock starts. Without records, each answer
// is unwrapped and its document dropped: the transfer alone.
QCoro::Task<> rohLesen(kx::ServerClient client, int gleichzeitig, bool records, Rohzeiten* zeiten)
{
    // Named, not temporaries inside the awaited expressions.
    const std::vector<kx::ServerClient::ProjektInfo> projektListe = co_await client.projekteListe();
    const std::vector<kx::ServerClient::SessionInfo> sessionListe = co_await client.sessionsListe();
    QStringList projekte, sessions;
    for (const auto& info : projektListe)
        projekte.append(info.id);
    for (const auto& info : sessionListe)
        sessions.append(info.id);
    QElapsedTimer t;
    t.start();
    const qint64 cpu = prozessCpuMs();
    const qint64 hauptCpu = threadCpuNs();
    const qint64 fehler = seitenfehler();
    // The heap grows as in a sync down, which reads under the same mark and
    // ends it before it is done.
    std::optional<kx::HeapWachstum::Laden> laden;
    laden.emplace();
    std::vector<QCoro::Task<>> straenge; // each starts at once
    std::vector<Behalten> behalten(static_cast<std::size_t>(gleichzeitig));
    for (int n = 0; n < gleichzeitig; ++n) {
        behalten[std::size_t(n)].records = records;
        straenge.push_back(rohStrang(client, &projekte, &sessions, n, gleichzeitig, &behalten[std::size_t(n)]));
    }
    for (auto& strang : straenge)
        co_await strang;
    laden.reset();
    zeiten->runter = t.elapsed();
    zeiten->runterSeitenfehler = seitenfehler() - fehler;
    zeiten->runterCpu = prozessCpuMs() - cpu;
    zeiten->runterHauptCpu = (threadCpuNs() - hauptCpu) / 1000000;
}

// The bare transfer against a second server: the uploads from here, the
// reads from a fresh process (--roh-lesen).
// The middle of three or more figures.
qint64 mitte(std::vector<qint64> werte)
{
    std::ranges::sort(werte);
    return werte.empty() ? 0 : werte[werte.size() / 2];
}

// The sync down and its yardstick take turns, each in a fresh process: one
// run of each, one after the other, was a figure the memory the process
// before had left moved by a fifth either way.
const int wechsel = kx::bench::kurzOder(3, 1);

// imWechsel runs the sync down after each read of the yardstick.
Rohzeiten rohMessen(const kx::ProjectStore& projekte, const kx::SessionStore& sessions, const std::function<void()>& imWechsel)
{
    ServerProzess server;
    Dokumente p;
    for (const auto& projekt : projekte.projects())
        p.emplace_back(projekt.id, kx::SyncDokumente::projektJSON(projekt));
    Dokumente s;
    for (const auto& sitzung : sessions.sessions())
        s.emplace_back(sitzung.id, kx::SyncDokumente::sessionJSON(sitzung));
    Rohzeiten zeiten;
    {
        const auto client = kx::ServerClient::erstellen(server.url, server.token);
        kx::test::warte(rohHochladen(*client, std::move(p), std::move(s), &zeiten), 120000);
    }
    const auto lesen = [&](int gleichzeitig, bool records) {
        QStringList argumente = {QStringLiteral("--roh-lesen"), server.url, server.token, QString::number(gleichzeitig)};
        if (!records)
            argumente.append(QStringLiteral("--ohne-records"));
        return kindZeile(frischerProzess(argumente), "roh").split(' ');
    };
    // The yardstick of the sync down keeps as many reads in flight as the sync.
    std::vector<qint64> werte[4];
    for (int i = 0; i < wechsel; ++i) {
        const QList<QByteArray> w = lesen(syncGleichzeitig, true);
        for (int k = 0; k < 4; ++k)
            werte[k].push_back(w.value(k).toLongLong());
        imWechsel();
    }
    zeiten.runterLaeufe = werte[0];
    zeiten.runter = mitte(werte[0]);
    zeiten.runterCpu = mitte(werte[1]);
    zeiten.runterHauptCpu = mitte(werte[2]);
    zeiten.runterSeitenfehler = mitte(werte[3]);
    zeiten.runterNacheinander = lesen(1, true).value(0).toLongLong();
    zeiten.runterOhneRecords = lesen(syncGleichzeitig, false).value(0).toLongLong();
    return zeiten;
}

// The child of rohMessen: argumente are the server's address and token, the
// reads in flight and, for the transfer alone, --ohne-records.
int rohLesenKind(const QStringList& argumente)
{
    Rohzeiten zeiten;
    const auto client = kx::ServerClient::erstellen(argumente.value(0), argumente.value(1));
    const bool records = argumente.value(3) != QLatin1String("--ohne-records");
    kx::test::warte(rohLesen(*client, std::max(1, argumente.value(2).toInt()), records, &zeiten), 120000);
    std::printf("roh %lld %lld %lld %lld\n", static_cast<long long>(zeiten.runter), static_cast<long long>(zeiten.runterCpu),
                static_cast<long long>(zeiten.runterHauptCpu), static_cast<long long>(zeiten.runterSeitenfehler));
    return 0;
}

kx::ServerKonto kontoFuer(const QString& url, const QString& tenant, const QString& token)
{
    return {url, tenant, QStringLiteral("anna"), token, QStringLiteral("Anna"), QStringLiteral("u1"), true, true};
}

// What the second workstation's first sync down gave, measured in a fresh process.
struct Runter {
    Arbeitsplatz::Lauf lauf;
    std::size_t projekte = 0;
    std::size_t sessions = 0;
    double behaltenMb = 0;
    double spitzeMb = 0;
};

// The child that syncs the second workstation down: argumente are its
// folder and the server's address, tenant and token.
int runterKind(const QStringList& argumente)
{
    Arbeitsplatz b(argumente.value(0));
    b.engine->setKonto(kontoFuer(argumente.value(1), argumente.value(2), argumente.value(3)));
    const Arbeitsplatz::Lauf l = b.sync();
    // What the process keeps once the sync down is over (the heaps'
    // give-back runs on the Nebenbei pool).
    kx::nebenbeiPool().warten();
    // Figures with decimals go through the helper that always writes a point:
    // printf's %f follows the locale, which a German run sets to a comma.
    std::printf("lauf %lld %lld %lld %lld %lld %lld %s %lld %lld %lld %s %s %lld\n", static_cast<long long>(l.ms),
                static_cast<long long>(l.cpuMs), static_cast<long long>(l.prozessCpuMs), static_cast<long long>(l.strecke.wandMs),
                static_cast<long long>(l.strecke.cpuMs), static_cast<long long>(l.strecke.zeitgeberMs), kx::bench::zahl(l.strecke.endeS, 6).constData(),
                static_cast<long long>(l.gespeichertMs), static_cast<long long>(l.projekteGeschrieben),
                static_cast<long long>(l.sessionsGeschrieben), kx::bench::zahl(l.vonS, 6).constData(),
                kx::bench::zahl(l.bisS, 6).constData(), static_cast<long long>(l.seitenfehler));
    std::printf("faeden %s\n", l.faeden.constData());
    std::printf("bestand %zu %zu %s %s\n", b.projekte->projects().size(), b.sessions->sessions().size(),
                kx::bench::zahl(kx::bench::residentMemoryMb(), 3).constData(), kx::bench::zahl(kx::bench::peakMemoryMb(), 3).constData());
    return 0;
}

Runter runterMessen(const QString& ordner, const ServerProzess& server)
{
    const QList<QByteArray> zeilen =
        frischerProzess({QStringLiteral("--runter"), ordner, server.url, server.tenant, server.token});
    const QList<QByteArray> w = kindZeile(zeilen, "lauf").split(' ');
    const QList<QByteArray> bestand = kindZeile(zeilen, "bestand").split(' ');
    Runter r;
    r.lauf.ms = w.value(0).toLongLong();
    r.lauf.cpuMs = w.value(1).toLongLong();
    r.lauf.prozessCpuMs = w.value(2).toLongLong();
    r.lauf.strecke.wandMs = w.value(3).toLongLong();
    r.lauf.strecke.cpuMs = w.value(4).toLongLong();
    r.lauf.strecke.zeitgeberMs = w.value(5).toLongLong();
    r.lauf.strecke.endeS = kx::bench::zahlLesen(w.value(6), "Ende der längsten Strecke");
    r.lauf.gespeichertMs = w.value(7).toLongLong();
    r.lauf.projekteGeschrieben = w.value(8).toLongLong();
    r.lauf.sessionsGeschrieben = w.value(9).toLongLong();
    r.lauf.vonS = kx::bench::zahlLesen(w.value(10), "Beginn des Zeitfensters");
    r.lauf.bisS = kx::bench::zahlLesen(w.value(11), "Ende des Zeitfensters");
    r.lauf.seitenfehler = w.value(12).toLongLong();
    r.lauf.faeden = kindZeile(zeilen, "faeden");
    r.projekte = std::size_t(bestand.value(0).toULongLong());
    r.sessions = std::size_t(bestand.value(1).toULongLong());
    r.behaltenMb = kx::bench::zahlLesen(bestand.value(2), "behaltener Speicher");
    r.spitzeMb = kx::bench::zahlLesen(bestand.value(3), "Spitze des Speichers");
    return r;
}

// The decoding share of taking in the projects: each server answer read and
// its project decoded, the projects kept as the store keeps them; on one
// thread, as the sync decodes, and on four, as many as it has documents in
// flight. Process CPU time beside the wall time, since the machine is shared.
int dekodierenMessen()
{
    kx::bench::ProjectGenerator generator;
    std::vector<QByteArray> antworten;
    qsizetype bytes = 0;
    for (int i = 0; i < projektAnzahl; ++i) {
        const QByteArray json = kx::SyncDokumente::projektJSON(generator.project(i));
        antworten.push_back(kx::ServerClient::koerper([&](kx::JsonWriter& w) {
            kx::JsonObjectWriter o(w);
            o.write("version", qint64(1));
            w.key("json");
            w.string(std::string_view(json.constData(), std::size_t(json.size())));
            o.write("rolle", QStringLiteral("projekt_admin"));
        }));
        bytes += antworten.back().size();
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return kx::bench::zahl(v[v.size() / 2], 0) + " (" + kx::bench::zahl(v.front(), 0) + "–" + kx::bench::zahl(v.back(), 0) + ")";
    };
    for (const std::size_t faeden : {std::size_t(1), std::size_t(4)}) {
        std::vector<double> wand, cpu;
        for (int runde = 0; runde < 7; ++runde) {
            std::vector<std::optional<kx::Project>> projekte(antworten.size());
            QElapsedTimer t;
            t.start();
            const qint64 cpuVorher = prozessCpuMs();
            kx::onPoolThreads(faeden, antworten.size(), [&](const kx::NextIndex& next) {
                while (const auto i = next()) {
                    const auto stand = kx::ServerClient::projektStand(antworten[*i]);
                    projekte[*i] = kx::SyncDokumente::projektVomServer(stand, QString::number(*i));
                }
            });
            wand.push_back(double(t.nsecsElapsed()) / 1e6);
            cpu.push_back(double(prozessCpuMs() - cpuVorher));
        }
        std::printf("Dekodieren von %d Projekten (%s MB Antworten) auf %zu Thread(s), Median aus 7 (Spanne): %s ms, Prozess-CPU %s ms\n",
                    projektAnzahl, kx::bench::zahl(double(bytes) / 1048576.0, 1).constData(), faeden, median(wand).constData(),
                    median(cpu).constData());
    }
    return 0;
}

double verhaeltnis(qint64 wert, qint64 basis)
{
    return basis > 0 ? double(wert) / double(basis) : 0.0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--server") == 0)
        return serverDienen(argc, argv);
    // Measured in the configuration the program runs with: its time zone
    // named once at start, and huge pages, as for the large stores of the
    // first workstation.
    kx::Ortszeit::festlegen();
    kx::bench::heapWieFuerGrosseDaten();
    const bool kind = argc > 1 && (qstrcmp(argv[1], "--runter") == 0 || qstrcmp(argv[1], "--roh-lesen") == 0);
    // A child keeps its parent's folders.
    QTemporaryDir wurzel;
    if (!kind)
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, (wurzel.path() + u'/' + QLatin1String(name)).toUtf8());
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.value(1) == QLatin1String("--runter"))
        return runterKind(argumente.mid(2));
    if (argumente.value(1) == QLatin1String("--roh-lesen"))
        return rohLesenKind(argumente.mid(2));
    if (const qsizetype i = argumente.indexOf(QStringLiteral("--mal")); i >= 0) {
        const int mal = i + 1 < argumente.size() ? kx::bench::anzahlLesen(argumente[i + 1].toUtf8(), "--mal") : 0;
        if (mal < 1) {
            std::fprintf(stderr, "--mal braucht eine ganze Zahl ab 1.\n");
            return 1;
        }
        projektAnzahl *= mal;
        sessionAnzahl *= mal;
    }
    if (argumente.contains(QStringLiteral("--dekodieren")))
        return dekodierenMessen();
    projektAnzahl = kx::bench::kurzOder(projektAnzahl, 10);
    sessionAnzahl = kx::bench::kurzOder(sessionAnzahl, 20);

    ServerProzess server;
    const kx::ServerKonto konto = kontoFuer(server.url, server.tenant, server.token);

    Arbeitsplatz a(wurzel.path() + QStringLiteral("/a"));
    a.engine->setKonto(konto);
    kx::bench::ProjectGenerator generator;
    qsizetype bytes = 0;
    for (int i = 0; i < projektAnzahl; ++i) {
        kx::Project p = generator.project(i);
        p.serverVersion.reset(); // never on the server
        p.serverRolle.reset();
        p.syncDirty = true;
        bytes += kx::encodeJson(p).value_or(QByteArray()).size();
        a.projekte->applyFromSync(p);
    }
    for (int i = 0; i < sessionAnzahl; ++i)
        a.sessions->add(sitzung(i));
    std::printf("Lokal: %d Projekte (%s MB), %d Besprechungen\n", projektAnzahl, kx::bench::zahl(double(bytes) / 1048576.0, 1).constData(), sessionAnzahl);

    const Arbeitsplatz::Lauf hoch = a.sync();
    const QString hochStatus = a.engine->status();

    // The bare reads and the sync down by turns, each in a fresh process and
    // each sync down into a workstation of its own; the run of the middle
    // time stands for them.
    std::vector<std::pair<QString, Runter>> downs;
    const Rohzeiten roh = rohMessen(*a.projekte, *a.sessions, [&] {
        const QString ordner = wurzel.path() + QStringLiteral("/b%1").arg(downs.size());
        downs.emplace_back(ordner, runterMessen(ordner, server));
    });
    std::vector<qint64> downLaeufe;
    for (const auto& d : downs)
        downLaeufe.push_back(d.second.lauf.ms);
    const auto mittlerer = std::ranges::find_if(downs, [&](const auto& d) { return d.second.lauf.ms == mitte(downLaeufe); });
    const QString ordnerB = mittlerer->first;
    const Runter down = mittlerer->second;
    const Arbeitsplatz::Lauf& runter = down.lauf;
    const bool vollstaendig = down.projekte == std::size_t(projektAnzahl) && down.sessions == std::size_t(sessionAnzahl);
    // The second workstation again, here, as the child left it on the disk.
    Arbeitsplatz b(ordnerB);
    b.engine->setKonto(konto);
    // The yardstick named as what it does: the uploads alone, or the reads
    // decoded into records as the sync decodes them.
    const auto zeile = [](const char* was, const Arbeitsplatz::Lauf& lauf, const char* basisName, qint64 basis, qint64 basisCpu) {
        std::printf("%s: %lld ms, Basis (%s) %lld ms — Sync/Basis %s (Grenze %s); "
                    "Prozess %lld ms CPU (Basis %lld ms); "
                    "Hauptthread %lld ms CPU, längste Strecke %lld ms (Grenze %lld ms), darin %lld ms CPU des Hauptthreads, "
                    "zwischen zwei Zeitgeber-Runden höchstens %lld ms CPU; "
                    "auf der Platte nach %lld ms, projects.json %lld-mal, sessions.json %lld-mal geschrieben\n",
                    was, static_cast<long long>(lauf.ms), basisName, static_cast<long long>(basis),
                    kx::bench::zahl(verhaeltnis(lauf.ms, basis), 2).constData(), kx::bench::zahl(grenzeFaktor, 2).constData(),
                    static_cast<long long>(lauf.prozessCpuMs), static_cast<long long>(basisCpu),
                    static_cast<long long>(lauf.cpuMs), static_cast<long long>(lauf.strecke.wandMs),
                    static_cast<long long>(streckeGrenzeMs), static_cast<long long>(lauf.strecke.cpuMs),
                    static_cast<long long>(lauf.strecke.zeitgeberMs), static_cast<long long>(lauf.gespeichertMs),
                    static_cast<long long>(lauf.projekteGeschrieben), static_cast<long long>(lauf.sessionsGeschrieben));
        std::printf("  Threads: %s\n  Zeitfenster (monoton): %s–%s s, längste Strecke endete %s s\n", lauf.faeden.constData(),
                    kx::bench::zahl(lauf.vonS, 3).constData(), kx::bench::zahl(lauf.bisS, 3).constData(),
                    kx::bench::zahl(lauf.strecke.endeS, 3).constData());
    };
    zeile("Erster Sync, alles hochladen", hoch, "nur Übertragung", roh.hoch, roh.hochCpu);
    std::printf("  Status: %s\n", hochStatus.left(200).toUtf8().constData());
    zeile("Erster Sync, alles übernehmen", runter, "Übertragung, dekodiert wie im Sync", roh.runter, roh.runterCpu);
    std::printf("  nur Übertragung (%d gleichzeitig, ausgepackt, ohne Records): %lld ms — Sync/diese %s\n", syncGleichzeitig,
                static_cast<long long>(roh.runterOhneRecords),
                kx::bench::zahl(verhaeltnis(runter.ms, roh.runterOhneRecords), 2).constData());
    const auto laeufe = [](const std::vector<qint64>& v) {
        QStringList t;
        for (const qint64 ms : v)
            t.append(QString::number(ms));
        return t.join(QStringLiteral(" / ")).toUtf8();
    };
    std::printf("  im Wechsel, je %d frische Prozesse (oben die mittleren): Sync %s ms, Basis %s ms\n", wechsel,
                laeufe(downLaeufe).constData(), laeufe(roh.runterLaeufe).constData());
    std::printf("  Basis: dieselben Lesungen, %d gleichzeitig und dekodiert wie im Sync; ihr Hauptthread %lld ms CPU;"
                " nacheinander %lld ms (Sync/diese %s)\n",
                syncGleichzeitig, static_cast<long long>(roh.runterHauptCpu), static_cast<long long>(roh.runterNacheinander),
                kx::bench::zahl(verhaeltnis(runter.ms, roh.runterNacheinander), 2).constData());
    // What making the records costs beside the transfer: their fresh memory shows as page faults.
    std::printf("  Seitenfehler im Sync %lld, in der Basis %lld\n", static_cast<long long>(runter.seitenfehler),
                static_cast<long long>(roh.runterSeitenfehler));
    std::printf("  übernommen: %lld Projekte, %lld Besprechungen\n", static_cast<long long>(down.projekte),
                static_cast<long long>(down.sessions));
    std::printf("  danach behalten (VmRSS, eigener Prozess): %s MB, Spitze %s MB\n", kx::bench::zahl(down.behaltenMb, 1).constData(),
                kx::bench::zahl(down.spitzeMb, 1).constData());

    server.befehl("loeschen");
    const qint64 ruhig = b.sync().ms;
    const QStringList anfragen = server.befehl("anfragen");
    std::printf("Sync ohne Änderung: %lld ms, %lld Anfragen: %s — %s\n", static_cast<long long>(ruhig),
                static_cast<long long>(anfragen.size()), anfragen.join(QStringLiteral(", ")).toUtf8().constData(),
                b.engine->status().toUtf8().constData());

    const QStringList nurListen = {QStringLiteral("GET personen"), QStringLiteral("GET benutzer-doc"), QStringLiteral("GET projekte"),
                                   QStringLiteral("GET sessions"), QStringLiteral("GET extern-rueckmeldungen")};
    // Why the run is not in order; a run that measured nothing says so.
    QStringList gruende;
    const auto rahmen = [&](const char* was, const Arbeitsplatz::Lauf& lauf, qint64 basis) {
        if (basis <= 0)
            gruende.append(QStringLiteral("%1: keine Basis gemessen").arg(QString::fromUtf8(was)));
        else if (double(lauf.ms) > grenzeFaktor * double(basis))
            gruende.append(QStringLiteral("%1: %2 ms über %3 × Basis (%4 ms)")
                               .arg(QString::fromUtf8(was)).arg(lauf.ms).arg(QLatin1String(kx::bench::zahl(grenzeFaktor, 2))).arg(basis));
        if (lauf.strecke.wandMs > streckeGrenzeMs)
            gruende.append(QStringLiteral("%1: längste Strecke %2 ms über %3 ms (darin %4 ms CPU)")
                               .arg(QString::fromUtf8(was)).arg(lauf.strecke.wandMs).arg(streckeGrenzeMs).arg(lauf.strecke.cpuMs));
    };
    rahmen("hochladen", hoch, roh.hoch);
    rahmen("übernehmen", runter, roh.runter);
    if (!vollstaendig)
        gruende.append(QStringLiteral("nur %1 von %2 Projekten und %3 von %4 Besprechungen übernommen")
                           .arg(down.projekte).arg(projektAnzahl).arg(down.sessions).arg(sessionAnzahl));
    if (anfragen != nurListen)
        gruende.append(QStringLiteral("Sync ohne Änderung stellte andere Anfragen als die fünf Listen"));
    if (hochStatus != QLatin1String("Synchron"))
        gruende.append(QStringLiteral("Status nach dem Hochladen: %1").arg(hochStatus.left(200)));
    if (b.engine->status().isEmpty())
        gruende.append(QStringLiteral("kein Status nach dem Sync ohne Änderung"));
    const bool gut = gruende.isEmpty();
    // A sync that did not finish, or asked for more than it should, measured
    // nothing; over a bound is a figure like any other.
    const bool gemessen = vollstaendig && anfragen == nurListen && hochStatus == QLatin1String("Synchron")
        && !b.engine->status().isEmpty() && roh.hoch > 0 && roh.runter > 0;
    if (gut)
        std::printf("In Ordnung.\n");
    else
        std::printf("NICHT in Ordnung: %s\n", gruende.join(QStringLiteral("; ")).toUtf8().constData());
    a.projekte->flush();
    a.sessions->flush();
    b.projekte->flush();
    b.sessions->flush();
    return gemessen ? 0 : 1;
}
