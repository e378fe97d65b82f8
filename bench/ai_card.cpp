// The project's AI card over a store of 300 generated projects and 3 000
// meetings: a change to another project until the card has followed it,
// beside the same change without a card, in the same run.
//
//   ai_card [runs]           prints the figures and the ratio with / without card
//   ai_card --zeigen PREFIX  shows the project screen in each state of the card
//                            (off, no provider, idle, busy, failed, report sheet)
//                            at 1600x1000 and 1024x700 and saves PREFIX<state>-<width>.png
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/LLMTestServer.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/evaluation/KIKarte.h"
#include "ui/evaluation/ReportPreview.h"
#include "ui/project/ProjectDetail.h"

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace kx;

// `tag` numbers the title and picks the day: it wraps after 60, so meetings fall between 1 March
// and 29 April 2026, and `tag` 61 lands on 2 March again. The time is fixed at nine, so meetings
// with the same remainder share one timestamp.
Session karteMeeting(const QString& id, const QString& projectId, int tag, bool analysiert)
{
    Session s;
    s.id = id;
    s.title = QStringLiteral("Jour fixe %1").arg(tag);
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 1).addDays(tag % 60), QTime(9, 0)));
    s.status = analysiert ? SessionStatus::analyzed : SessionStatus::transcribed;
    s.projectId = projectId;
    return s;
}

// The stores of one run.
struct KartenStores {
    // Users of these stores are declared after the struct in both modes, so they are destroyed
    // before it. Keep that order when adding another widget.
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;

    KIKarte::Umgebung karte(const QString& id)
    {
        return {.projectId = id, .projects = projects, .sessions = sessions, .personen = personen, .sync = sync,
                .defaults = UserDefaults::shared(), .onErrorText = {}, .onOpenVorschlaege = {}, .ordnerZeigen = {}};
    }
};

// Times one change twice on the same store, first with no card, then with a shown one. The order
// matters: the card must not exist yet while the first median is taken, or the ratio would compare
// the card with itself.
int messen(int laeufe)
{
    KartenStores s;
    bench::ProjectGenerator generator;
    std::vector<QString> ids;
    for (int i = 0; i < 300; ++i) {
        Project p = generator.project(i);
        p.id = QStringLiteral("p%1").arg(i);
        s.projects.applyFromSync(p);
        ids.push_back(p.id);
    }
    // Meetings go round the projects, so each of the 300 gets ten. The card's project p0 receives
    // s0, s300 up to s2700; as 300 is a multiple of 3 and of 60, all ten are analysed and dated 1
    // March.
    for (int i = 0; i < 3000; ++i)
        s.sessions.add(karteMeeting(QStringLiteral("s%1").arg(i), ids[std::size_t(i % 300)], i, i % 3 == 0));
    std::printf("Daten: %zu Projekte, %zu Meetings\n", s.projects.projects().size(), s.sessions.sessions().size());

    int zaehler = 0;
    const auto aendern = [&] {
        // The counter runs on through both medians, so every run writes a text the project did not
        // have before. The edited project is p1 while the card shows p0; the figure is therefore
        // the cost of following a foreign change.
        kx::bench::genommen(s.projects.aendern(ids[1], [&](Project& p) { p.notes = QString::number(++zaehler); }), "ai_card");
    };
    const double ohne = bench::medianMs(laeufe, aendern);
    KIKarte karte(s.karte(ids[0]));
    karte.resize(1200, 200);
    karte.show();
    // The pause lies before the second median, so that the card's first appearance is not counted
    // as part of a change.
    bench::warten(100);
    const double mit = bench::medianMs(laeufe, aendern);
    std::printf("Änderung an einem anderen Projekt ohne Karte: %s ms (Median)\n", bench::zahl(ohne, 3).constData());
    std::printf("dieselbe Änderung, die Karte folgt:          %s ms (Median)\n", bench::zahl(mit, 3).constData());
    // A median of zero without the card prints 0.00 instead of dividing by zero. With 0.200 ms
    // without and 0.500 ms with the card the line shows 2.50.
    std::printf("Verhältnis mit / ohne Karte: %s\n", bench::zahl(ohne > 0 ? mit / ohne : 0.0, 2).constData());
    return 0;
}

// Brings one project screen into each state of the card in turn, through the settings, the store
// and the loopback server, and photographs it after each step. The steps build on one another, so
// their order has to stay. `main` calls this with exactly three arguments, which is why `argv[2]`
// can be read unchecked.
int zeigen(int argc, char* argv[])
{
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    test::LLMTestServer server;
    KartenStores s;
    // `p` is a local copy of the created project. The fields set below reach the store only with
    // `update`, which must come before the screen is built from the stored project.
    Project p = s.projects.create(QStringLiteral("Neubau Halle 7"));
    bench::ProjectGenerator generator;
    p.aufgaben = generator.project(3).aufgaben;
    p.lastTriage = QStringLiteral("Aktualisiert: Status, Risiken · Übersprungen: Zusammenfassung, Struktur, Governance, "
                                  "Beteiligte, RACI, Milestones, Topics/Schritte — Neues Protokoll vom Jour fixe");
    p.lastAnalyzedAt = Date::fromDateTime(Clock::now().addSecs(-3600));
    s.projects.update(p);
    for (int i = 0; i < 3; ++i)
        s.sessions.add(karteMeeting(QStringLiteral("m%1").arg(i), p.id, i, i == 0));

    ProjectDetail screen(*s.projects.project(p.id),
                         {.sessions = s.sessions, .projects = s.projects, .sync = s.sync, .benutzer = s.benutzer,
                          .personen = s.personen, .defaults = UserDefaults::shared(), .onOpenMeeting = {},
                          .onOpenAdresse = {}, .ordnerZeigen = {}});
    auto* karte = qobject_cast<KIKarte*>(screen.findChild<QWidget*>(QStringLiteral("kiKarte")));
    // Takes both window sizes of one state and leaves the window at the smaller one. The wait
    // between showing and grabbing gives the screen time to settle. With the prefix `out/` the
    // state `aus` gives `out/aus-1600.png` and `out/aus-1024.png`.
    const auto foto = [&](const QString& name) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            screen.resize(groesse);
            screen.show();
            bench::warten(300);
            screen.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    const auto einstellen = [&](bool aktiv, const QString& schluessel) {
        KI::aktivDefault.write(UserDefaults::shared(), aktiv);
        QString fehler;
        if (!LLMEinstellungen::shared().speichern({ProviderPreset::openai, server.baseURL(), QStringLiteral("m"), schluessel}, &fehler)) {
            std::fprintf(stderr, "LLM-Einstellungen nicht gespeichert: %s\n", qPrintable(fehler));
            // The loopback server's thread is running: end without destructors.
            ::_exit(1);
        }
    };

    einstellen(false, QStringLiteral("k"));
    foto(QStringLiteral("aus"));
    einstellen(true, QString());
    foto(QStringLiteral("ohne-zugang"));
    einstellen(true, QStringLiteral("k"));
    foto(QStringLiteral("bereit"));
    // The busy mark is set by hand, so this picture does not depend on how fast a server answers.
    // It has to be cleared again before the click below, whose loop waits for the same mark to
    // disappear.
    s.projects.setBusy(p.id, true);
    foto(QStringLiteral("laeuft"));
    s.projects.setBusy(p.id, false);

    // The answer is laid ready before the click, because the click starts the request. The loop
    // ends once the project is out of the busy set, so the click must have entered it there before
    // it returns.
    server.antworten({test::LLMTestServer::fehler(500)});
    karte->auswertenKnopf()->click();
    while (s.projects.busy().contains(p.id))
        bench::warten(50);
    foto(QStringLiteral("fehler"));

    server.antworten({test::LLMTestServer::openAI(
        QStringLiteral("# Statusbericht Neubau Halle 7 — KW 10\n\n## Ampel\nGelb: Statik verzögert.\n\n## Erreicht\n- Kran "
                       "bestellt\n- Fundament gegossen\n\n## Nächste Schritte\n- Statik freigeben\n- Dachdecker beauftragen"))});
    karte->berichtAktion(true)->trigger();
    // `berichtBlatt()` stays null until the sheet exists, so the loop waits for that; the pause
    // after it lets the sheet be drawn before it is grabbed. Only the sheet is saved, in one size
    // and without a width in the name.
    while (!karte->berichtBlatt())
        bench::warten(50);
    bench::warten(300);
    karte->berichtBlatt()->grab().save(praefix + QStringLiteral("bericht.png"));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // This branch comes before the setup below because `zeigen` creates its own directory and its
    // own QApplication, and a process may have only one. Any other arguments fall through, and the
    // first is read as the number of runs.
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(25, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    // On Unix, QApplication takes the C locale from the environment, so this line must follow it.
    // Otherwise a German environment would give the C library a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return messen(laeufe);
}
