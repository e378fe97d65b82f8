// The first sync of a workstation with 200 projects and 500 meetings against
// the loopback sync test server (all uploaded), the first sync of a second,
// empty workstation (all taken in), and a run with nothing changed, which
// must make only the five list requests. The baseline is the bare transfer
// of the same documents, one request each, through the server client alone,
// against a second server in the same run; each first sync may take at most
// 1.2 times its direction's baseline. The servers run on threads of their
// own, so that the main thread does only what the program's UI thread
// would do; each run also reports the main thread's CPU time and the longest
// stretch it was busy without coming back to its event loop (limit: 16 ms
// during the first syncs), the whole process's CPU time beside the
// baseline's (which tells the run's work from a busy machine's delays), the
// main thread's CPU time of the bare reads beside the taking in, each
// thread's processor time and time spent waiting for a processor, and how
// often each store file was written.
#include "base/Ortszeit.h"
#include "base/Clock.h"
#include "base/HeapArenen.h"
#include "base/HugePageHeap.h"
#include "base/JsonCoding.h"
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
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using kx::test::SyncTestServer;

constexpr int projektAnzahl = 200;
constexpr int sessionAnzahl = 500;
constexpr double grenzeFaktor = 1.2;
constexpr qint64 streckeGrenzeMs = 16;

qint64 prozessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A sync test server made, used and destroyed on a thread of its own.
class ServerThread {
public:
    ServerThread()
    {
        m_thread.setObjectName(QStringLiteral("Server"));
        m_thread.start();
        m_kontext.moveToThread(&m_thread);
        dort([this] { m_server = std::make_unique<SyncTestServer>(); });
    }
    ~ServerThread()
    {
        dort([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    // Runs f with the server on the server's thread and waits for it.
    template<class F> void dort(F f)
    {
        QMetaObject::invokeMethod(&m_kontext, std::move(f), Qt::BlockingQueuedConnection);
    }
    template<class F> void mitServer(F f)
    {
        dort([&] { f(*m_server); });
    }

private:
    QThread m_thread;
    QObject m_kontext;
    std::unique_ptr<SyncTestServer> m_server;
};

// The longest stretch of CPU time the main thread spent between two turns
// of its event loop: a timer that fires as often as it can notes the CPU
// time at each turn.
class Stretchmessung {
public:
    Stretchmessung()
    {
        m_takt.setTimerType(Qt::PreciseTimer);
        m_takt.setInterval(1);
        QObject::connect(&m_takt, &QTimer::timeout, [this] { turn(); });
    }
    void start()
    {
        m_laengsteNs = 0;
        m_letzteNs = threadCpuNs();
        m_takt.start();
    }
    qint64 stopMs()
    {
        turn();
        m_takt.stop();
        return m_laengsteNs / 1000000;
    }

private:
    void turn()
    {
        const qint64 jetzt = threadCpuNs();
        m_laengsteNs = std::max(m_laengsteNs, jetzt - m_letzteNs);
        m_letzteNs = jetzt;
    }

    QTimer m_takt;
    qint64 m_letzteNs = 0;
    qint64 m_laengsteNs = 0;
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
        qint64 streckeMs = 0;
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
        QElapsedTimer t;
        t.start();
        lauf.vonS = double(t.msecsSinceReference()) / 1000.0;
        const qint64 cpu = threadCpuNs();
        const qint64 prozess = prozessCpuMs();
        const auto faedenVorher = kx::bench::Faeden::jetzt();
        stretch.start();
        kx::test::warte(engine->syncNow(*projekte, *personen, *sessions, *entwuerfe), 120000);
        lauf.streckeMs = stretch.stopMs();
        lauf.faeden = kx::bench::Faeden::jetzt().zeile(faedenVorher);
        lauf.prozessCpuMs = prozessCpuMs() - prozess;
        lauf.cpuMs = (threadCpuNs() - cpu) / 1000000;
        lauf.ms = t.elapsed();
        lauf.bisS = lauf.vonS + double(lauf.ms) / 1000.0;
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
};

QCoro::Task<> rohUebertragen(kx::ServerClient client, Dokumente projekte, Dokumente sessions, Rohzeiten* zeiten)
{
    QElapsedTimer t;
    t.start();
    qint64 cpu = prozessCpuMs();
    for (const auto& [id, json] : projekte)
        co_await client.projektAnlegen(id, json);
    for (const auto& [id, json] : sessions)
        co_await client.sessionAnlegen(id, json);
    zeiten->hoch = t.restart();
    zeiten->hochCpu = prozessCpuMs() - cpu;
    cpu = prozessCpuMs();
    const qint64 hauptCpu = threadCpuNs();
    for (const auto& [id, json] : projekte)
        co_await client.projektLesen(id);
    for (const auto& [id, json] : sessions)
        co_await client.sessionLesen(id);
    zeiten->runter = t.elapsed();
    zeiten->runterCpu = prozessCpuMs() - cpu;
    zeiten->runterHauptCpu = (threadCpuNs() - hauptCpu) / 1000000;
}

Rohzeiten rohMessen(const kx::ProjectStore& projekte, const kx::SessionStore& sessions)
{
    ServerThread server;
    QString url, token;
    server.mitServer([&](SyncTestServer& s) {
        s.benutzerAnlegen(QStringLiteral("anna"));
        url = s.url();
        token = s.tokenFuer(QStringLiteral("anna"));
    });
    Dokumente p;
    for (const auto& projekt : projekte.projects())
        p.emplace_back(projekt.id, kx::SyncDokumente::projektJSON(projekt));
    Dokumente s;
    for (const auto& sitzung : sessions.sessions())
        s.emplace_back(sitzung.id, kx::SyncDokumente::sessionJSON(sitzung));
    Rohzeiten zeiten;
    const auto client = kx::ServerClient::erstellen(url, token);
    kx::test::warte(rohUebertragen(*client, std::move(p), std::move(s), &zeiten), 120000);
    return zeiten;
}

// The pool's share of taking in the projects: each server answer read and
// its project decoded, on four threads as the sync has four documents in
// flight, the projects kept as the store keeps them. Process CPU time beside
// the wall time, since the machine is shared.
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
    std::vector<double> wand, cpu;
    for (int runde = 0; runde < 7; ++runde) {
        std::vector<std::optional<kx::Project>> projekte(antworten.size());
        QElapsedTimer t;
        t.start();
        const qint64 cpuVorher = prozessCpuMs();
        kx::onPoolThreads(4, antworten.size(), [&](const kx::NextIndex& next) {
            while (const auto i = next()) {
                const auto stand = kx::ServerClient::projektStand(antworten[*i]);
                projekte[*i] = kx::SyncDokumente::projektVomServer(stand, QString::number(*i));
            }
        });
        wand.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(double(prozessCpuMs() - cpuVorher));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return kx::bench::zahl(v[v.size() / 2], 0) + " (" + kx::bench::zahl(v.front(), 0) + "–" + kx::bench::zahl(v.back(), 0) + ")";
    };
    std::printf("Dekodieren von %d Projekten (%s MB Antworten) auf 4 Threads, Median aus 7 (Spanne): %s ms, Prozess-CPU %s ms\n",
                projektAnzahl, kx::bench::zahl(double(bytes) / 1048576.0, 1).constData(), median(wand).constData(),
                median(cpu).constData());
    return 0;
}

double verhaeltnis(qint64 wert, qint64 basis)
{
    return basis > 0 ? double(wert) / double(basis) : 0.0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Measured in the configuration the program runs with: one heap for all
    // threads, its time zone named once at start, and huge pages, as for the
    // large stores of the first workstation.
    kx::HeapArenen::festlegen();
    kx::Ortszeit::festlegen();
    kx::HugePageHeap::restartWithHugePages(argv);
    QTemporaryDir wurzel;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (wurzel.path() + u'/' + QLatin1String(name)).toUtf8());
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--dekodieren")))
        return dekodierenMessen();

    ServerThread server;
    kx::ServerKonto konto;
    server.mitServer([&](SyncTestServer& s) {
        s.benutzerAnlegen(QStringLiteral("anna"));
        konto = {s.url(), s.tenant(), QStringLiteral("anna"), s.tokenFuer(QStringLiteral("anna")),
                 QStringLiteral("Anna"), QStringLiteral("u1"), true, true};
    });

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

    Arbeitsplatz b(wurzel.path() + QStringLiteral("/b"));
    b.engine->setKonto(konto);
    const Arbeitsplatz::Lauf runter = b.sync();
    const bool vollstaendig = b.projekte->projects().size() == projektAnzahl && b.sessions->sessions().size() == sessionAnzahl;

    const Rohzeiten roh = rohMessen(*a.projekte, *a.sessions);
    const auto zeile = [](const char* was, const Arbeitsplatz::Lauf& lauf, qint64 basis, qint64 basisCpu) {
        std::printf("%s: %lld ms, Basis (nur Übertragung) %lld ms — Sync/Basis %s (Grenze %s); "
                    "Prozess %lld ms CPU (Basis %lld ms); "
                    "Hauptthread %lld ms CPU, längste Strecke %lld ms (Grenze %lld ms); "
                    "auf der Platte nach %lld ms, projects.json %lld-mal, sessions.json %lld-mal geschrieben\n",
                    was, static_cast<long long>(lauf.ms), static_cast<long long>(basis),
                    kx::bench::zahl(verhaeltnis(lauf.ms, basis), 2).constData(), kx::bench::zahl(grenzeFaktor, 2).constData(),
                    static_cast<long long>(lauf.prozessCpuMs), static_cast<long long>(basisCpu),
                    static_cast<long long>(lauf.cpuMs), static_cast<long long>(lauf.streckeMs),
                    static_cast<long long>(streckeGrenzeMs), static_cast<long long>(lauf.gespeichertMs),
                    static_cast<long long>(lauf.projekteGeschrieben), static_cast<long long>(lauf.sessionsGeschrieben));
        std::printf("  Threads: %s\n  Zeitfenster (monoton): %.3f–%.3f s\n", lauf.faeden.constData(), lauf.vonS, lauf.bisS);
    };
    zeile("Erster Sync, alles hochladen", hoch, roh.hoch, roh.hochCpu);
    std::printf("  Status: %s\n", hochStatus.left(200).toUtf8().constData());
    zeile("Erster Sync, alles übernehmen", runter, roh.runter, roh.runterCpu);
    std::printf("  Basis: Hauptthread %lld ms CPU\n", static_cast<long long>(roh.runterHauptCpu));
    std::printf("  übernommen: %lld Projekte, %lld Besprechungen\n", static_cast<long long>(b.projekte->projects().size()),
                static_cast<long long>(b.sessions->sessions().size()));
    const auto imRahmen = [](const Arbeitsplatz::Lauf& lauf, qint64 basis) {
        return double(lauf.ms) <= grenzeFaktor * double(basis) && lauf.streckeMs <= streckeGrenzeMs;
    };

    server.mitServer([](SyncTestServer& s) { s.anfragenLoeschen(); });
    const qint64 ruhig = b.sync().ms;
    QStringList anfragen;
    server.mitServer([&](SyncTestServer& s) {
        for (const auto& r : s.anfragen())
            anfragen.append(r.methode + u' ' + r.pfad);
    });
    std::printf("Sync ohne Änderung: %lld ms, %lld Anfragen: %s — %s\n", static_cast<long long>(ruhig),
                static_cast<long long>(anfragen.size()), anfragen.join(QStringLiteral(", ")).toUtf8().constData(),
                b.engine->status().toUtf8().constData());

    const QStringList nurListen = {QStringLiteral("GET personen"), QStringLiteral("GET benutzer-doc"), QStringLiteral("GET projekte"),
                                   QStringLiteral("GET sessions"), QStringLiteral("GET extern-rueckmeldungen")};
    const bool gut = imRahmen(hoch, roh.hoch) && imRahmen(runter, roh.runter) && vollstaendig && anfragen == nurListen
        && hochStatus == QLatin1String("Synchron") && b.engine->status() != QString();
    std::printf("%s\n", gut ? "In Ordnung." : "NICHT in Ordnung.");
    a.projekte->flush();
    a.sessions->flush();
    b.projekte->flush();
    b.sessions->flush();
    return gut ? 0 : 1;
}
