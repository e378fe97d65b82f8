// Child process of the tests of a first sync down where threads or memory
// run short: workstation A fills the loopback server with projects and
// meetings; then the limit is set and workstation B, new, syncs down; then
// the limit is lifted and B syncs again. Prints B's status and what B holds
// after each run, and what its files hold when read anew.
//
//   sync_ab_helper server <folder> <projects> <meetings> <lines>
//   sync_ab_helper ab <folder> <url> <tenant> <lines> [as=<MB> | nproc=<n>]
//   sync_ab_helper anmelden <url> <tenant>
// The last logs in while the system refuses threads, as the sync's network
// needs one, then once they are given again.
// The server lives in a process of its own, so that the limit is B's alone.
#include "../SyncArbeitsplatz.h"

#include "base/Speichermangel.h"
#include "support/Adressraum.h"
#include "support/EigenerNutzer.h"
#include "sync/ServerFehler.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include <sys/resource.h>

namespace kx::test {
namespace {

// A status line names every project taken in: its start and its end tell enough.
QString kurz(const QString& status)
{
    return status.size() <= 120 ? status : status.left(60) + QStringLiteral(" … ") + status.right(60);
}

// What B holds: each meeting must carry all its lines, or it was stored half.
void berichten(const char* wann, const Arbeitsplatz& b, int segmente)
{
    int halb = 0;
    for (const auto& s : b.sessions->sessions())
        if (int(s.segments.size()) != segmente)
            ++halb;
    std::printf("%s: status=%s lastSync=%s projekte=%zu besprechungen=%zu halb=%d\n", wann,
                qUtf8Printable(kurz(b.engine->status())), b.engine->lastSync() ? "ja" : "nein",
                b.projekte->projects().size(), b.sessions->sessions().size(), halb);
    std::fflush(stdout);
}

void syncen(const char* wann, Arbeitsplatz& b, int segmente)
{
    try {
        b.sync();
    } catch (...) {
        std::printf("%s: ausnahme=%s\n", wann, qUtf8Printable(kx::fehlerMeldung(std::current_exception())));
    }
    berichten(wann, b, segmente);
}

// The server with A's projects and meetings; prints its address and serves
// until it is ended.
int server(const QStringList& args)
{
    const QString ordner = args.value(2);
    const int projekte = args.value(3).toInt();
    const int besprechungen = args.value(4).toInt();
    const int segmente = args.value(5).toInt();
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::LocalTime));
    SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("anna"));
    Arbeitsplatz a(ordner + QStringLiteral("/a"));
    a.anmelden(server, QStringLiteral("anna"));
    for (int i = 0; i < projekte; ++i)
        a.neuesProjekt(QStringLiteral("Projekt %1").arg(i));
    for (int i = 0; i < besprechungen; ++i) {
        Session s;
        s.id = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(i).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        s.title = QStringLiteral("Jour fixe %1").arg(i);
        for (int k = 0; k < segmente; ++k)
            s.segments.push_back({double(k), double(k + 1), QStringLiteral("Satz %1 der Besprechung %2, gesprochen.").arg(k).arg(i)});
        a.sessions->add(s);
    }
    a.sync();
    std::printf("url=%s tenant=%s status=%s\n", qUtf8Printable(server.url()), qUtf8Printable(server.tenant()),
                qUtf8Printable(a.engine->status()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// B, new, syncs down under the limit, then again without it; then its files are read anew.
int ab(const QStringList& args)
{
    const QString ordner = args.value(2);
    const QString url = args.value(3);
    const QString tenant = args.value(4);
    const int segmente = args.value(5).toInt();
    const QString grenze = args.value(6);
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::LocalTime));
    auto b = std::make_unique<Arbeitsplatz>(ordner + QStringLiteral("/b"));
    b->engine->setKonto(warte(ServerClient::login(url, tenant, QStringLiteral("anna"), QStringLiteral("geheim"))));

    int art = -1;
    if (grenze.startsWith(QStringLiteral("as="))) {
        art = RLIMIT_AS;
        if (!adressraumBegrenzen(grenze.mid(3).toLongLong()))
            return 3;
    } else if (grenze.startsWith(QStringLiteral("nproc="))) {
        // Root's limit binds nothing: B then runs as a user of its own.
        art = RLIMIT_NPROC;
        if (!alsEigenerNutzer({ordner}) || !prozesseBegrenzen(rlim_t(grenze.mid(6).toLongLong())))
            return 3;
    }
    syncen("knapp", *b, segmente);
    if (art >= 0 && !grenzeFrei(art))
        return 3;
    syncen("danach", *b, segmente);
    b.reset();
    const Arbeitsplatz gelesen(ordner + QStringLiteral("/b"));
    berichten("gelesen", gelesen, segmente);
    return 0;
}

int anmelden(const QStringList& args)
{
    const auto versuch = [&](const char* wann) {
        try {
            // Far below the forever a transfer on a thread that never ran waited.
            warte(ServerClient::login(args.value(2), args.value(3), QStringLiteral("anna"), QStringLiteral("geheim")), 20000);
            std::printf("%s: angemeldet\n", wann);
        } catch (...) {
            std::printf("%s: fehler=%s\n", wann, qUtf8Printable(kx::fehlerMeldung(std::current_exception())));
        }
        std::fflush(stdout);
    };
    return ohneFadenUndDanach(versuch) ? 0 : 3;
}

int lauf(const QStringList& args)
{
    if (args.value(1) == QStringLiteral("anmelden"))
        return anmelden(args);
    if (args.value(1) == QStringLiteral("server"))
        return server(args);
    if (args.value(1) == QStringLiteral("ab"))
        return ab(args);
    return 2;
}

} // namespace
} // namespace kx::test

int main(int argc, char* argv[])
{
    kx::Speichermangel::einrichten();
    QCoreApplication app(argc, argv);
    return kx::test::lauf(app.arguments());
}
