// The Status tab of a project with 2 000 tasks, 30 gates, a pool of 200
// persons and 300 analysed meetings: the roll-up, the analysis and the
// decision log built, laid out and painted, beside the bare criticality and
// escalation computations on the same data in the same run; and one
// keystroke in a cell of a RACI matrix of 300 rows until it is saved and
// painted. The analysis (status, summary, 24 work packages) and every
// decision name participants, as linked texts; the same tab with texts that
// name nobody is measured beside it.
//
// The first build of the process is timed on its own (cold: no text shaped,
// no pattern compiled yet), then the tab again at 1600x1000, 1024x700 and
// 760x520 (warm). Beside each: how often the linked texts laid out their
// text for a height, and how many name patterns were compiled.
//
//   status_tab [runs] [BREITExHOEHE]   the size of the cold build, 1600x1000 unless given
//   status_tab --zeigen PREFIX         saves the tab at 1600x1000 and 1024x700, top
//                                      and scrolled to the decision log, as PREFIX-*.png
//   status_tab --fenster [runs]        the tab opened in the real main window, as a user
//                                      opens it: the window painted, the project shown on
//                                      its overview, then its first switch to Status (what
//                                      the start already loaded is warm) and the switches after
#include "app/KontorixApp.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "base/Ortszeit.h"
#include "planning/Arbeitspool.h"
#include "planning/SkillEngpass.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/Nachgefuehrt.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "model/PersonLinker.h"
#include "sync/SyncEngine.h"
#include "ui/overview/EntscheidungsLog.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/overview/ProjektStatusView.h"
#include "ui/overview/RaciKarte.h"
#include "ui/overview/RaciSection.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace kx;

void statusPool(PersonStore& personen)
{
    std::vector<Skill> skills;
    for (int i = 0; i < 20; ++i)
        skills.push_back({QUuid::createUuid(), QStringLiteral("Skill %1").arg(i)});
    std::vector<Person> pool;
    for (int i = 0; i < 200; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.kapazitaetPT = 4;
        p.skills.push_back({skills[std::size_t(i) % skills.size()].id, 1 + i % 5});
        pool.push_back(p);
    }
    personen.setSkills(skills);
    personen.setPersonen(pool);
}

// A text of the analysis naming two participants, or nobody.
QString genannt(bool mitNamen, int i, const QString& rest)
{
    return mitNamen ? QStringLiteral("Person %1 und Person %2 ").arg(i % 40).arg((i + 7) % 40) + rest
                    : QStringLiteral("Das Team ") + rest;
}

QString statusProjekt(ProjectStore& projects, SessionStore& sessions, const PersonStore& personen, bool mitNamen)
{
    Project p = projects.create(mitNamen ? QStringLiteral("Werk Nord") : QStringLiteral("Werk Süd"));
    p.planungAktiv = true;
    for (int i = 0; i < 40; ++i)
        p.beteiligte.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("Person %1").arg(i),
                                .personId = personen.personen()[std::size_t(i)].id});
    const QDateTime jetzt = Clock::now();
    for (int g = 0; g < 30; ++g)
        p.gates.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("G%1").arg(g + 1),
                           .zieldatum = Date::fromDateTime(jetzt.addDays(7 * (g + 1))), .freigegeben = g < 3, .reihenfolge = g});
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Arbeitspaket %1").arg(i);
        a.art = i % 25 == 0 ? ProjektAufgabe::Art::topic : ProjektAufgabe::Art::task;
        a.status = i % 7 == 0 ? ProjektAufgabeStatus::abgenommen : i % 11 == 0 ? ProjektAufgabeStatus::zurAbnahme : ProjektAufgabeStatus::geplant;
        a.gateId = p.gates[std::size_t(i) % p.gates.size()].id;
        if (i % 4 != 0)
            a.restaufwandPT = 0.5 + i % 6;
        a.zugewiesenId = p.beteiligte[std::size_t(i) % p.beteiligte.size()].id;
        p.aufgaben.push_back(std::move(a));
    }
    p.zeitEingang = {Taetigkeit{.stunden = 2.5}};
    const QString lang = QStringLiteral("halten den Termin der Abnahme, solange die Schnittstellen zum Altsystem bis zum "
                                        "Ende des Monats geprüft und die offenen Punkte aus dem Lenkungskreis geklärt sind. ");
    p.analysis = ProjectAnalysis{.status = genannt(mitNamen, 1, lang + genannt(mitNamen, 3, lang)),
                                 .summary = genannt(mitNamen, 5, lang + lang + genannt(mitNamen, 9, lang))};
    for (int i = 0; i < 24; ++i)
        p.analysis->struktur.push_back(QStringLiteral("AP %1: ").arg(i + 1) + genannt(mitNamen, i, QStringLiteral("liefern die Schnittstelle")));
    for (int i = 0; i < 300; ++i)
        p.raci.push_back({.id = QUuid::createUuid(), .aufgabe = QStringLiteral("Deliverable %1").arg(i),
                          .responsible = QStringLiteral("Person %1").arg(i % 40), .accountable = QStringLiteral("Person 3, Person 4")});
    projects.update(p);
    for (int i = 0; i < 300; ++i) {
        Session s;
        s.id = QStringLiteral("%1-m%2").arg(p.id).arg(i);
        s.title = QStringLiteral("Jour fixe %1").arg(i);
        s.createdAt = Date::fromDateTime(jetzt.addDays(-i));
        s.projectId = p.id;
        s.analysis.emplace();
        s.analysis->entscheidungen = {genannt(mitNamen, i, QStringLiteral("übernehmen die Abnahme.")), QStringLiteral("Termin bleibt.")};
        sessions.add(s);
    }
    return p.id;
}

// The tab as the project screen stacks it.
QWidget* statusTab(const UebersichtUmgebung& u)
{
    auto* tab = new QWidget;
    auto* stapel = new QVBoxLayout(tab);
    stapel->addWidget(new ProjektRollup(u));
    stapel->addWidget(new ProjektStatusView(u));
    stapel->addWidget(new EntscheidungsLog(u));
    return tab;
}

int zeigen(const UebersichtUmgebung& u, const QString& praefix)
{
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.setWidget(statusTab(u));
    rahmen.show();
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
        rahmen.resize(groesse);
        for (const bool unten : {false, true}) {
            QApplication::processEvents();
            const QWidget* log = rahmen.widget()->findChild<EntscheidungsLog*>();
            rahmen.verticalScrollBar()->setValue(unten ? log->mapTo(rahmen.widget(), QPoint(0, 0)).y() - 200 : 0);
            QApplication::processEvents();
            rahmen.grab().save(praefix + QStringLiteral("-%1%2.png").arg(groesse.width()).arg(unten ? QStringLiteral("-log") : QString()));
        }
    }
    return 0;
}

// The size of the cold build: "BREITExHOEHE"; none, with the reason on stderr, for other text.
std::optional<QSize> groesseLesen(const char* text)
{
    const QList<QByteArray> teile = QByteArray(text).split('x');
    bool ok1 = false, ok2 = false;
    const QSize g = teile.size() == 2 ? QSize(teile[0].toInt(&ok1), teile[1].toInt(&ok2)) : QSize();
    if (!ok1 || !ok2 || g.width() < 200 || g.height() < 200) {
        std::fprintf(stderr, "status_tab: Größe »%s« ist nicht BREITExHOEHE\n", text);
        return std::nullopt;
    }
    return g;
}

struct Messung {
    double wand = 0;
    double cpu = 0;
    double layouts = 0; // text layouts for a height per linked text, per build
    double muster = 0; // name patterns compiled per build
};

// Paint events that reached `wurzel` or a widget below it.
class Malzaehler : public QObject {
public:
    explicit Malzaehler(const QWidget& wurzel) : m_wurzel(wurzel) {}
    int anzahl = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()
            && (o == &m_wurzel || m_wurzel.isAncestorOf(static_cast<QWidget*>(o))))
            ++anzahl;
        return QObject::eventFilter(o, e);
    }

private:
    const QWidget& m_wurzel;
};

// Turns of the event loop until `fertig` holds; false after five seconds.
bool warteBis(const std::function<bool()>& fertig)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > 5000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The Status tab opened in the main window: the window shown and painted,
// the project on its overview, then the switch to Status until painted.
int imHauptfenster(int laeufe)
{
    KontorixApp kontorix(UserDefaults::shared());
    statusPool(kontorix.personen());
    const QString id = statusProjekt(kontorix.projects(), kontorix.store(), kontorix.personen(), true);
    MainWindow& fenster = kontorix.openMainWindow();
    fenster.resize(1600, 1000);
    fenster.show();
    Malzaehler fensterGemalt(fenster);
    qApp->installEventFilter(&fensterGemalt);
    if (!warteBis([&] { return fensterGemalt.anzahl > 0 && !kontorix.laedt(); })) {
        std::fprintf(stderr, "status_tab: das Hauptfenster wurde nicht gezeichnet\n");
        return 1;
    }
    fenster.showArea(SidebarMode::projects);
    fenster.selectProject(id);
    warteBis([&] { return fenster.projectDetail() && fenster.projectDetail()->isVisible(); });
    ProjectDetail* detail = fenster.projectDetail();
    if (!detail) {
        std::fprintf(stderr, "status_tab: kein Projektbildschirm\n");
        return 1;
    }
    Malzaehler gemalt(*detail);
    qApp->installEventFilter(&gemalt);
    // Switches to a tab until it is painted, as the user waits for it.
    int nichtGefolgt = 0;
    const auto wechseln = [&](ProjectTab tab) {
        gemalt.anzahl = 0;
        QElapsedTimer uhr;
        uhr.start();
        const double vorher = bench::threadCpuMs();
        detail->setTab(tab);
        QApplication::processEvents();
        if (gemalt.anzahl == 0)
            detail->repaint();
        const Messung m{double(uhr.nsecsElapsed()) / 1e6, bench::threadCpuMs() - vorher};
        if (!bench::nachgefuehrt(*detail))
            ++nichtGefolgt;
        return m;
    };
    wechseln(ProjectTab::uebersicht);
    if (!warteBis([&] { return detail->isVisible() && gemalt.anzahl > 0; })) {
        std::fprintf(stderr, "status_tab: der Projektbildschirm wurde nicht gezeichnet\n");
        return 1;
    }
    const qint64 layoutsVorher = VerlinkterText::textLayouts();
    Messung erstes = wechseln(ProjectTab::status);
    erstes.layouts = double(detail->findChildren<VerlinkterText*>().size());
    const qint64 layoutsErstes = VerlinkterText::textLayouts() - layoutsVorher;
    std::vector<Messung> danach;
    for (int i = 0; i < laeufe; ++i) {
        wechseln(ProjectTab::uebersicht);
        danach.push_back(wechseln(ProjectTab::status));
    }
    if (nichtGefolgt > 0) {
        std::fprintf(stderr, "status_tab: %d Wechsel nicht nachgeführt, die Messung misst nichts\n", nichtGefolgt);
        return 1;
    }
    std::ranges::sort(danach, {}, &Messung::wand);
    const Messung& mitte = danach[danach.size() / 2];
    std::printf("Plattform %s, Schriften: %s\n", qPrintable(QGuiApplication::platformName()), qPrintable(QApplication::font().family()));
    std::printf("Status-Tab im Hauptfenster, erstes Öffnen nach dem Start, 1600x1000: %s ms (Ziel ≤ 50), UI-Prozessorzeit %s ms; "
                "%s verlinkte Texte, %lld Textlayouts\n",
                bench::zahl(erstes.wand, 1).constData(), bench::zahl(erstes.cpu, 1).constData(), bench::zahl(erstes.layouts, 0).constData(),
                static_cast<long long>(layoutsErstes));
    std::printf("Status-Tab im Hauptfenster, wieder geöffnet (Median von %d): %s ms (Ziel ≤ 50), UI-Prozessorzeit %s ms\n", laeufe,
                bench::zahl(mitte.wand, 1).constData(), bench::zahl(mitte.cpu, 1).constData());
    return 0;
}



} // namespace

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const bool zeigeModus = argc == 3 && qstrcmp(argv[1], "--zeigen") == 0;
    const bool fensterModus = argc > 1 && qstrcmp(argv[1], "--fenster") == 0;
    if (fensterModus) {
        const int laeufe = argc > 2 ? bench::anzahlLesen(argv[2], "Anzahl der Läufe") : bench::kurzOder(15, 1);
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("kontorix"));
        return imHauptfenster(laeufe);
    }
    const int laeufe = argc > 1 && !zeigeModus ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    const std::optional<QSize> kaltGroesse = argc > 2 && !zeigeModus ? groesseLesen(argv[2]) : QSize(1600, 1000);
    if (!kaltGroesse)
        return 2; // the temporary folder goes with the return
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    SyncEngine sync;
    statusPool(personen);
    const QString id = statusProjekt(projects, sessions, personen, true);
    const QString ohneNamenId = statusProjekt(projects, sessions, personen, false);
    const UebersichtUmgebung u{.projects = projects, .personen = personen, .sessions = sessions, .sync = sync, .projectId = id};
    UebersichtUmgebung ohneNamen = u;
    ohneNamen.projectId = ohneNamenId;
    if (zeigeModus)
        return zeigen(u, QString::fromLocal8Bit(argv[2]));

    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    rahmen.resize(*kaltGroesse);
    rahmen.show();
    QApplication::processEvents();
    int nichtGefolgt = 0;
    // One build until laid out and painted, as a user waits for it: the
    // layout requests and deferred steps it posts run before the paint.
    const auto einmal = [&](const std::function<QWidget*()>& bauen, std::vector<Messung>& mess) {
        const qint64 layoutsVorher = VerlinkterText::textLayouts();
        const qint64 musterVorher = PersonLinker::kompilierungen();
        QElapsedTimer uhr;
        uhr.start();
        const double vorher = bench::threadCpuMs();
        rahmen.setWidget(bauen());
        QApplication::processEvents();
        rahmen.repaint();
        const double cpu = bench::threadCpuMs() - vorher;
        const double wand = double(uhr.nsecsElapsed()) / 1e6;
        if (!bench::nachgefuehrt(rahmen))
            ++nichtGefolgt;
        const auto texte = rahmen.widget()->findChildren<VerlinkterText*>().size();
        mess.push_back({wand, cpu, texte > 0 ? double(VerlinkterText::textLayouts() - layoutsVorher) / double(texte) : 0,
                        double(PersonLinker::kompilierungen() - musterVorher)});
        delete rahmen.takeWidget();
    };
    const auto median = [](std::vector<Messung> mess) {
        Messung m;
        const auto mitte = [&](auto feld) {
            std::ranges::sort(mess, {}, feld);
            return mess[mess.size() / 2].*feld;
        };
        m.wand = mitte(&Messung::wand);
        m.cpu = mitte(&Messung::cpu);
        m.layouts = mitte(&Messung::layouts);
        m.muster = mitte(&Messung::muster);
        return m;
    };
    const auto bauenUndMalen = [&](const std::function<QWidget*()>& bauen) {
        std::vector<Messung> mess;
        for (int i = 0; i < laeufe; ++i)
            einmal(bauen, mess);
        return median(std::move(mess));
    };
    const auto zeile = [](const char* was, const Messung& m, const char* ziel) {
        std::printf("%s: %s ms%s, UI-Prozessorzeit %s ms; Textlayouts je verlinktem Text %s, Namensmuster kompiliert %s\n", was,
                    bench::zahl(m.wand, 1).constData(), ziel, bench::zahl(m.cpu, 1).constData(), bench::zahl(m.layouts, 1).constData(),
                    bench::zahl(m.muster, 0).constData());
    };

    std::vector<Messung> kalt;
    einmal([&] { return statusTab(u); }, kalt);
    rahmen.resize(1600, 1000);
    QApplication::processEvents();
    const Messung warm = bauenUndMalen([&] { return statusTab(u); });
    const Messung warmOhneNamen = bauenUndMalen([&] { return statusTab(ohneNamen); });
    std::vector<std::pair<QSize, Messung>> breiten;
    for (const QSize g : {QSize(1024, 700), QSize(760, 520)}) {
        rahmen.resize(g);
        QApplication::processEvents();
        breiten.emplace_back(g, bauenUndMalen([&] { return statusTab(u); }));
    }
    rahmen.resize(1600, 1000);
    QApplication::processEvents();
    const Messung rollup = bauenUndMalen([&] { return new ProjektRollup(u); });
    const Messung auswertung = bauenUndMalen([&] { return new ProjektStatusView(u); });
    const Messung log = bauenUndMalen([&] { return new EntscheidungsLog(u); });

    const Project& p = *projects.project(id);
    const Date heute = Date::now();
    const double rechnen = bench::medianMs(laeufe, [&] {
        const auto k = Arbeitspool::kritikalitaet(p, personen.personen(), heute);
        const auto e = Arbeitspool::eskalationen(p, personen.personen(), personen.skills(), heute);
        if (k.size() + std::size_t(e.size()) == 0)
            std::printf(" ");
    });

    auto* raci = new RaciSection(u, {});
    rahmen.setWidget(raci);
    QApplication::processEvents();
    // The rows are built as far as the view shows: a cell of the last one built.
    const QList<RaciKarte*> karten = raci->karten();
    if (karten.isEmpty()) {
        std::fprintf(stderr, "status_tab: keine RACI-Zeile gebaut, der Tastendruck misst nichts\n");
        return 1;
    }
    QLineEdit* zelle = karten.back()->zelle(2);
    zelle->setFocus();
    const qint64 zaehlerVorher = projects.changeCounter();
    int tasteNichtGefolgt = 0;
    // The key, its save, the section following its project in the next turn, the paint.
    const double taste = bench::medianMs(laeufe, [&] {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(zelle, &druck);
        QCoreApplication::sendPostedEvents();
        rahmen.repaint();
        if (!bench::nachgefuehrt(rahmen))
            ++tasteNichtGefolgt;
    });
    if (projects.changeCounter() != zaehlerVorher + laeufe || tasteNichtGefolgt > 0 || nichtGefolgt > 0) {
        std::fprintf(stderr, "status_tab: %lld von %d Tastendrücken gespeichert, %d nicht nachgeführt, %d Aufbauten nicht nachgeführt, die Messung misst nichts\n",
                     static_cast<long long>(projects.changeCounter() - zaehlerVorher), laeufe, tasteNichtGefolgt, nichtGefolgt);
        return 1;
    }

    std::printf("Plattform %s, Schriften: %s\n", qPrintable(QGuiApplication::platformName()), qPrintable(QApplication::font().family()));
    const QByteArray kaltName = QStringLiteral("Status-Tab kalt (erster Aufbau), %1x%2").arg(kaltGroesse->width()).arg(kaltGroesse->height()).toUtf8();
    zeile(kaltName.constData(), kalt.front(), " (Ziel ≤ 50)");
    zeile("Status-Tab warm, 1600x1000", warm, " (Ziel ≤ 50)");
    for (const auto& [g, m] : breiten) {
        const QByteArray name = QStringLiteral("Status-Tab warm, %1x%2").arg(g.width()).arg(g.height()).toUtf8();
        zeile(name.constData(), m, " (Ziel ≤ 50)");
    }
    zeile("Status-Tab warm, Texte ohne Namen, 1600x1000", warmOhneNamen, "");
    std::printf("  davon nackt kritikalitaet + eskalationen: %s ms (Verhältnis %s)\n", bench::zahl(rechnen, 1).constData(),
                bench::zahl(rechnen > 0 ? warm.wand / rechnen : 0, 1).constData());
    for (const auto& [name, m] : {std::pair{"  Rollup allein", rollup}, std::pair{"  Auswertung allein", auswertung},
                                  std::pair{"  Entscheidungs-Log allein", log}})
        zeile(name, m, "");
    std::printf("Ein Tastendruck in einer Zelle von 300 RACI-Zeilen: %s ms (Ziel ≤ 16)\n", bench::zahl(taste, 2).constData());
    return 0;
}
