// The user administration with 200 server users and 200 pool persons (each
// user linked to one person), against the loopback sync test server: the
// time from the server's answer to the painted user list, and one re-link
// (unlink, link, every person line updated, painted) on the UI thread.
// Limits: 250 ms for the list, 50 ms for a re-link. The baseline, in the same
// run: filling 200 plain QComboBoxes with 200 names each.
#include "base/Ortszeit.h"
#include "stores/PersonStore.h"
#include "support/SyncTestServer.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/admin/BenutzerVerwaltungView.h"
#include "ui/admin/BenutzerZeile.h"
#include "ui/admin/SeitenLeiste.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kx;

constexpr int anzahl = 200;
constexpr double listeGrenzeMs = 250;
constexpr double umhaengenGrenzeMs = 50;

// Runs the event loop until the condition holds, checking at every turn.
template<class F> void bis(F bedingung)
{
    QEventLoop loop;
    QTimer takt;
    takt.setInterval(0);
    QObject::connect(&takt, &QTimer::timeout, &loop, [&] {
        if (bedingung())
            loop.quit();
    });
    takt.start();
    loop.exec();
}

double comboBaseline()
{
    QStringList namen;
    for (int i = 0; i < anzahl; ++i)
        namen.append(QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')));
    std::vector<std::unique_ptr<QComboBox>> boxen;
    return bench::medianMs(
        5,
        [&] {
            for (int i = 0; i < anzahl; ++i) {
                auto box = std::make_unique<QComboBox>();
                box->addItems(namen);
                boxen.push_back(std::move(box));
            }
        },
        [&] { boxen.clear(); });
}

} // namespace

int main(int argc, char** argv)
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    QTemporaryDir heim;
    qputenv("HOME", heim.path().toUtf8());
    qputenv("XDG_DATA_HOME", (heim.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (heim.path() + QStringLiteral("/config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    test::SyncTestServer server;
    std::vector<QString> ids;
    for (int i = 0; i < anzahl; ++i) {
        test::SyncTestServer::Benutzer& b = server.benutzerAnlegen(QStringLiteral("user%1").arg(i));
        b.name = QStringLiteral("Benutzer %1").arg(i, 3, 10, QLatin1Char('0'));
        ids.push_back(b.id);
    }
    PersonStore personen;
    std::vector<Person> pool;
    for (int i = 0; i < anzahl; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0'));
        if (i + 1 < anzahl)
            p.benutzerId = ids[std::size_t(i)];
        pool.push_back(p);
    }
    personen.setPersonen(pool);
    SyncEngine sync;
    sync.setKonto(ServerKonto{.url = server.url(), .tenant = server.tenant(), .username = QStringLiteral("user0"),
                              .token = server.tokenFuer(QStringLiteral("user0")), .anzeigeName = QString(),
                              .benutzerId = ids.front(), .istTenantAdmin = true, .darfProjekteAnlegen = true});

    // The list: from the server's answer to the painted sheet.
    BenutzerVerwaltungView view(sync, personen);
    view.resize(900, 720);
    QElapsedTimer uhr;
    QObject::connect(&server, &test::SyncTestServer::angefragt, &server,
                     [&](const test::SyncTestServer::Anfrage& a) {
                         if (a.pfad == QLatin1String("users"))
                             uhr.start();
                     });
    view.show();
    bis([&] { return !view.laedt(); });
    const double gebautMs = double(uhr.nsecsElapsed()) / 1e6;
    view.grab();
    const double listeMs = double(uhr.nsecsElapsed()) / 1e6;
    // The list shows one page at a time; every user must be reachable
    // through the pages, as the user reaches them.
    const int seiten = view.seitenLeiste()->seiten();
    QSet<QString> erreicht;
    auto* scroll = view.findChild<QScrollArea*>();
    for (int seite = 0; seite < seiten; ++seite) {
        view.zeigeSeite(seite);
        // Down the page as far as it goes: a row comes when the view reaches it.
        for (int schritt = 0; schritt < 50; ++schritt) {
            QApplication::processEvents();
            for (const BenutzerZeile* zeile : view.zeilen())
                erreicht.insert(zeile->benutzer().id);
            if (!scroll || scroll->verticalScrollBar()->value() == scroll->verticalScrollBar()->maximum())
                break;
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
    }
    if (int(view.benutzer().size()) != anzahl || erreicht.size() != anzahl) {
        std::fprintf(stderr, "admin: %d Benutzer gelistet, %d über %d Seiten erreicht, statt %d\n",
                     int(view.benutzer().size()), int(erreicht.size()), seiten, anzahl);
        return 1;
    }

    // One re-link: the last user moves between the two free persons,
    // which changes what every other line may offer.
    const QString letzter = ids.back();
    int runde = 0;
    bool verfehlt = false;
    const double umhaengenMs = bench::medianMs(9, [&] {
        const Person& ziel = personen.personen()[std::size_t(anzahl - 1 - (runde++ % 2))];
        verfehlt |= !BenutzerVerwaltungView::setzeZuordnung(personen, letzter, ziel.id);
        view.grab();
    });
    if (verfehlt) {
        std::fprintf(stderr, "admin: eine Person zum Umhängen fehlte im Pool\n");
        return 1;
    }
    const double baselineMs = comboBaseline();

    std::printf("admin: %d users, %d pool persons\n", anzahl, anzahl);
    std::printf("  user list shown after the answer   %8s ms  (limit %s ms)\n", bench::zahl(listeMs, 1).constData(),
                bench::zahl(listeGrenzeMs, 0).constData());
    std::printf("    of which rows built               %8s ms\n", bench::zahl(gebautMs, 1).constData());
    std::printf("  one re-link, every line updated    %8s ms  (limit %s ms, median of 9)\n",
                bench::zahl(umhaengenMs, 1).constData(), bench::zahl(umhaengenGrenzeMs, 0).constData());
    std::printf("  baseline: 200 QComboBoxes x 200    %8s ms  (median of 5)\n", bench::zahl(baselineMs, 1).constData());
    const bool gut = listeMs <= listeGrenzeMs && umhaengenMs <= umhaengenGrenzeMs;
    std::printf("%s\n", gut ? "admin: within limits" : "admin: OVER LIMIT");
    // Over the limit is a figure too: the exit code says only whether the bench measured.
    return 0;
}
