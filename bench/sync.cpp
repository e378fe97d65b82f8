// The first sync of a workstation with 200 projects and 500 meetings against
// the loopback sync test server (all uploaded), the first sync of a second,
// empty workstation (all taken in), and a run with nothing changed, which
// must make only the five list requests. Limit: 5 s per first sync. The
// baseline is the bare transfer of the same documents, one request each,
// through the server client alone, against a second server in the same run.
// The servers run on threads of their own, so that the main thread does
// only what the program's UI thread would do; each run also reports the
// longest stretch the main thread was busy without coming back to its
// event loop (limit: 50 ms during the first syncs).
#include "base/Ortszeit.h"
#include "base/Clock.h"
#include "base/HugePageHeap.h"
#include "base/JsonCoding.h"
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
constexpr qint64 grenzeMs = 5000;
constexpr qint64 streckeGrenzeMs = 50;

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

    // Wall time of one run; cpuMs gets the main thread's own CPU time, which
    // tells the run's work from waiting for a busy machine, and stretchMs
    // the longest time the main thread was busy in one piece.
    qint64 sync(qint64* cpuMs = nullptr, qint64* stretchMs = nullptr)
    {
        Stretchmessung stretch;
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        stretch.start();
        kx::test::warte(engine->syncNow(*projekte, *personen, *sessions, *entwuerfe), 120000);
        const qint64 laengste = stretch.stopMs();
        if (cpuMs)
            *cpuMs = (threadCpuNs() - cpu) / 1000000;
        if (stretchMs)
            *stretchMs = laengste;
        return t.elapsed();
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
};

QCoro::Task<> rohUebertragen(kx::ServerClient client, Dokumente projekte, Dokumente sessions, Rohzeiten* zeiten)
{
    QElapsedTimer t;
    t.start();
    for (const auto& [id, json] : projekte)
        co_await client.projektAnlegen(id, json);
    for (const auto& [id, json] : sessions)
        co_await client.sessionAnlegen(id, json);
    zeiten->hoch = t.restart();
    for (const auto& [id, json] : projekte)
        co_await client.projektLesen(id);
    for (const auto& [id, json] : sessions)
        co_await client.sessionLesen(id);
    zeiten->runter = t.elapsed();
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

double verhaeltnis(qint64 wert, qint64 basis)
{
    return basis > 0 ? double(wert) / double(basis) : 0.0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::HugePageHeap::restartWithHugePages(argv);
    QTemporaryDir wurzel;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (wurzel.path() + u'/' + QLatin1String(name)).toUtf8());
    QCoreApplication app(argc, argv);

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

    qint64 hochCpu = 0, hochStrecke = 0;
    const qint64 hoch = a.sync(&hochCpu, &hochStrecke);
    std::printf("Erster Sync, alles hochladen: %lld ms (Hauptthread %lld ms CPU, längste Strecke %lld ms) — %s\n",
                static_cast<long long>(hoch), static_cast<long long>(hochCpu), static_cast<long long>(hochStrecke),
                a.engine->status().left(200).toUtf8().constData());

    Arbeitsplatz b(wurzel.path() + QStringLiteral("/b"));
    b.engine->setKonto(konto);
    qint64 runterCpu = 0, runterStrecke = 0;
    const qint64 runter = b.sync(&runterCpu, &runterStrecke);
    const bool vollstaendig = b.projekte->projects().size() == projektAnzahl && b.sessions->sessions().size() == sessionAnzahl;
    std::printf("Erster Sync, alles übernehmen: %lld ms (Hauptthread %lld ms CPU, längste Strecke %lld ms) — %lld Projekte, "
                "%lld Besprechungen\n",
                static_cast<long long>(runter), static_cast<long long>(runterCpu), static_cast<long long>(runterStrecke),
                static_cast<long long>(b.projekte->projects().size()), static_cast<long long>(b.sessions->sessions().size()));

    const Rohzeiten roh = rohMessen(*a.projekte, *a.sessions);
    std::printf("Basis, nur Übertragung (ein Aufruf je Dokument): hoch %lld ms, runter %lld ms — Sync/Basis: hoch %s, runter %s\n",
                static_cast<long long>(roh.hoch), static_cast<long long>(roh.runter), kx::bench::zahl(verhaeltnis(hoch, roh.hoch), 2).constData(),
                kx::bench::zahl(verhaeltnis(runter, roh.runter), 2).constData());

    server.mitServer([](SyncTestServer& s) { s.anfragenLoeschen(); });
    const qint64 ruhig = b.sync();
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
    const bool gut = hoch <= grenzeMs && runter <= grenzeMs && hochStrecke <= streckeGrenzeMs
        && runterStrecke <= streckeGrenzeMs && vollstaendig && anfragen == nurListen
        && a.engine->status() == QLatin1String("Synchron") && b.engine->status() != QString();
    std::printf("%s\n", gut ? "In Ordnung." : "NICHT in Ordnung.");
    a.projekte->flush();
    a.sessions->flush();
    b.projekte->flush();
    b.sessions->flush();
    return gut ? 0 : 1;
}
