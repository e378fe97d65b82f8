// The time sheet over 200 projects holding 100 000 bookings, week view:
// time from creating the sheet to its first paint, and from one edit of a
// booking's note until the sheet is repainted, beside Zeitbuchung::imZeitraum
// alone for the same week in the same run.
//
//   time_sheet [runs]
//   time_sheet --zeigen PREFIX
//                shows a small demo (time sheet by day and by week, the time
//                inbox empty and filled) at 1600x1000 and 1024x700 and saves
//                each as PREFIX<name>-<width>.png
#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "base/Ortszeit.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/Kind.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "time/Zeitbuchung.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/ZeitEingangView.h"
#include "ui/time/ZeitnachweisView.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kx;

// 200 projects times 500 bookings make the 100 000 that the output reports. The printed total is
// computed from these two constants.
constexpr int projektAnzahl = 200;
constexpr int buchungenJeProjekt = 500;

// 200 projects of 20 tasks; each holds 500 bookings over the last year, a
// fifth of them in its inbox, some billed by type.
std::vector<Project> projekteErzeugen(Date heute)
{
    std::vector<Project> projekte;
    for (int i = 0; i < projektAnzahl; ++i) {
        Project p;
        // Project 0 is 400 days old and project 199 is 201 days old. The step of one day keeps the
        // ids apart, as they are formed from the creation time on the next line.
        p.createdAt = Date::fromSeconds(heute.secondsSince2001 - 86400.0 * (400 - i));
        p.id = p.createdAt.toDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.name = QStringLiteral("Projekt %1").arg(i);
        for (int a = 0; a < 20; ++a) {
            ProjektAufgabe aufgabe;
            aufgabe.id = QUuid::createUuid();
            aufgabe.titel = QStringLiteral("Aufgabe %1").arg(a);
            aufgabe.nummer = a + 1;
            p.aufgaben.push_back(aufgabe);
        }
        for (int b = 0; b < buchungenJeProjekt; ++b) {
            Taetigkeit t;
            t.id = QUuid::createUuid();
            // 7 and 365 share no factor, so b walks through all 365 days before one repeats. The
            // second term takes off at most 49 times 10 minutes, 8 h 10 min, which from 14:00
            // stays on the same day. For i = 3 and b = 10 that is 73 days back and 1 h 40 min
            // earlier.
            t.datum = Date::fromSeconds(heute.secondsSince2001 - 86400.0 * ((b * 7 + i) % 365) - 600.0 * (b % 50));
            t.erstelltAm = t.datum;
            // Gives quarter hours from 0.25 (b = 0) to 4.0 (b = 15), then starts again.
            t.stunden = 0.25 * (1 + (b % 16));
            t.notiz = QStringLiteral("Arbeit %1").arg(b);
            t.fakturierbar = b % 3 != 0;
            // Every seventh booking names a billing type that agrees with its flag: b = 7 is
            // billable, b = 21 is divisible by 3 and so internal. The others leave the type unset
            // and carry the flag alone.
            if (b % 7 == 0)
                t.abrechnungsartId = t.fakturierbar ? Abrechnungsart::idFakturierbar : Abrechnungsart::idIntern;
            // 100 of the 500 go to the inbox. The other 400 have no b divisible by 5, so tasks 0,
            // 5, 10 and 15 stay empty and the remaining 16 hold 25 bookings each.
            if (b % 5 == 0)
                p.zeitEingang.push_back(t);
            else
                p.aufgaben[std::size_t(b % 20)].taetigkeiten.push_back(t);
        }
        projekte.push_back(std::move(p));
    }
    return projekte;
}

// True only if encoding, opening, the full write and the commit all succeeded; the chain stops at
// the first failure. It has to run before the ProjectStore that is to load the file is created.
bool projekteSchreiben(const std::vector<Project>& projekte)
{
    QDir().mkpath(Paths::dataFolder());
    QSaveFile datei(QDir(Paths::dataFolder()).filePath(QStringLiteral("projects.json")));
    const auto bytes = encodeJson(projekte);
    return bytes && datei.open(QIODevice::WriteOnly) && datei.write(*bytes) == bytes->size() && datei.commit();
}

// The entry counts as recorded at the moment it was worked. Person and billing type stay unset;
// callers that want them fill them in before booking.
Taetigkeit demoEintrag(const QDateTime& wann, double stunden, const QString& notiz, bool fakturierbar = true)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::fromDateTime(wann);
    t.erstelltAm = t.datum;
    t.stunden = stunden;
    t.notiz = notiz;
    t.fakturierbar = fakturierbar;
    return t;
}

// Expects argv[2] to hold the prefix and the private environment to be in place; main sees to both
// before calling.
int zeigen(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(15, 0)));
    PersonStore personen;
    ProjectStore projects;
    SyncEngine sync;
    // The own type is added to a copy of the basic set and the list is handed over whole, so the
    // basic types remain beside it.
    auto arten = Abrechnungsart::basisSet();
    const Abrechnungsart wartung{QUuid::createUuid(), QStringLiteral("Wartung & Support"), true, false};
    arten.push_back(wartung);
    personen.setAbrechnungsarten(arten);
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = QStringLiteral("Eva Berg");
    personen.setPersonen({eva});
    personen.save();

    Project web = projects.create(QStringLiteral("Website-Relaunch"));
    // The clock is fixed, so without these steps of one second the three projects would share one
    // creation time.
    Clock::advance(1000);
    Project messe = projects.create(QStringLiteral("Messe & Events 2026"));
    Clock::advance(1000);
    Project leer = projects.create(QStringLiteral("Intranet"));
    // Adds a task to the local project copy and returns its id, which the bookings below need. The
    // store learns of the tasks with the update calls further down.
    const auto aufgabe = [](Project& p, const QString& titel, ProjektAufgabe::Art art = ProjektAufgabe::Art::task) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.art = art;
        p.aufgaben.push_back(a);
        return a.id;
    };
    const QUuid konzept = aufgabe(web, QStringLiteral("Konzept Startseite"));
    aufgabe(web, QStringLiteral("Go-live"), ProjektAufgabe::Art::milestone);
    aufgabe(web, QStringLiteral("Inhalte migrieren"));
    const QUuid stand = aufgabe(messe, QStringLiteral("Standbau planen"));
    const QDate heute = Clock::now().date();
    // Days count from the fixed today, a Wednesday: um(-2, 8) is Monday 27 July at 8:00. The demo
    // entries thus fall into one week when weeks start on Monday.
    const auto um = [&](int tage, int stunde) { return QDateTime(heute.addDays(tage), QTime(stunde, 0)); };
    Taetigkeit t1 = demoEintrag(um(0, 9), 2.5, QStringLiteral("Wireframes mit dem Kunden abgestimmt"));
    t1.personId = eva.id;
    Zeitbuchung::lege(t1, konzept, web);
    Taetigkeit t2 = demoEintrag(um(0, 13), 1.0, QStringLiteral("Abstimmung Messebauer"));
    t2.abrechnungsartId = wartung.id;
    Zeitbuchung::lege(t2, stand, messe);
    // std::nullopt stands where a task id would be: this booking belongs to the project but to no
    // task. The project web gets two such entries, which fill the inbox picture.
    Zeitbuchung::lege(demoEintrag(um(-1, 10), 0.75, QStringLiteral("Interne Runde"), false), std::nullopt, web);
    Zeitbuchung::lege(demoEintrag(um(-2, 8), 3.0, QStringLiteral("Texte überarbeitet")), konzept, web);
    Zeitbuchung::lege(demoEintrag(um(-1, 15), 1.5, QStringLiteral("Telefonat ohne Aufgabe")), std::nullopt, web);
    // Bookings and tasks were put into local copies, so the views created below would miss them
    // without these calls.
    projects.update(web);
    projects.update(messe);
    projects.update(leer);

    // Renders the widget itself with grab(), not the screen, so other windows cannot cover it. The
    // width becomes part of the name: PREFIXwoche-1600.png and PREFIXwoche-1024.png.
    const auto foto = [&](QWidget& w, const QString& name) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            w.resize(groesse);
            w.show();
            bench::warten(300);
            w.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    {
        // The span has to be in the settings before the sheet is constructed, so that it opens on
        // the week. The day view is then reached by its button, as a user would.
        UserDefaults::shared().setString(ZeitnachweisView::spanneSchluessel, QStringLiteral("woche"));
        ZeitnachweisView woche({projects, personen, sync, UserDefaults::shared()}, {});
        foto(woche, QStringLiteral("woche"));
        woche.spannenKnopf(ZeitnachweisView::Spanne::tag)->click();
        foto(woche, QStringLiteral("tag"));
    }
    // Uses show() rather than exec(), which would block until somebody closed the dialog. The
    // dialog keeps its own size, so the name carries no width.
    const auto blattFoto = [&](QDialog& d, const QString& name) {
        d.show();
        bench::warten(300);
        d.grab().save(praefix + name + QStringLiteral(".png"));
        d.close();
    };
    {
        ZeitEingangView gefuellt({projects, personen, sync}, web.id);
        blattFoto(gefuellt, QStringLiteral("eingang"));
        ZeitEingangView leerBlatt({projects, personen, sync}, leer.id);
        blattFoto(leerBlatt, QStringLiteral("eingang-leer"));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Created first and so removed last, after the stores and the application. The environment
    // must point into it before any of them is built.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    // Checked before the number of runs is read, because the option stands in the same argument.
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    // Must come before the data are made: their dates count back from Date::now(), and the sheet's
    // week is taken from the same clock.
    Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(14, 0)));
    // The file is written directly, not booking by booking through a store, and the stores are
    // created only once it is complete.
    if (!projekteSchreiben(projekteErzeugen(Date::now())))
        return bench::nichtGemessen("time_sheet", "Daten nicht geschrieben");
    UserDefaults::shared().setString(ZeitnachweisView::spanneSchluessel, QStringLiteral("woche"));
    ProjectStore projects;
    PersonStore personen;
    SyncEngine sync;

    // The week's bookings alone, as the sheet asks for them.
    const auto woche = ZeitnachweisView::zeitraum(ZeitnachweisView::Spanne::woche, 0, Clock::now(), Qt::Monday);
    // Taken out of the timed step so that the number of hits can be reported with the figures.
    std::size_t anzahl = 0;
    const double rechnen = bench::medianMs(laeufe, [&] {
        anzahl = Zeitbuchung::imZeitraum(Date::fromDateTime(woche.von), Date::fromDateTime(woche.bis), projects.projects(),
                                         std::nullopt)
                     .size();
    });

    // Held by pointer because the sheet is built and destroyed again for repeated runs.
    std::unique_ptr<ZeitnachweisView> blatt;
    const auto anlegen = [&] {
        blatt = std::make_unique<ZeitnachweisView>(ZeitnachweisView::Quellen{projects, personen, sync, UserDefaults::shared()},
                                                   [](const QString&) {});
        blatt->resize(1600, 1000);
        blatt->show();
    };
    // Creating and painting are the timed step; dropping the sheet is passed separately, as it
    // does not belong to the time until the first paint.
    const double malen = bench::medianMs(
        laeufe,
        [&] {
            anlegen();
            // repaint() paints before it returns. update() would merely queue the painting, and
            // the time would end too early.
            blatt->repaint();
        },
        [&] { blatt.reset(); });

    // The runs above drop their sheets, so the edits need a fresh one. Handling the pending events
    // first keeps the work of showing it out of the first edit.
    anlegen();
    QApplication::processEvents();
    int nummer = 0;
    // The counter makes each text differ from the one before, so that each call is a real change.
    // The first row is looked up anew each time instead of being kept, and the week must hold at
    // least one.
    const auto bearbeiten = [&] {
        TaetigkeitZeile* zeile = blatt->zeilen().front();
        test::kind<QPlainTextEdit>(zeile, "notizFeld")->setPlainText(QStringLiteral("Bearbeitet %1").arg(++nummer));
    };
    // Read before both series of edits. With 15 runs they make 30 edits, and the check below
    // expects the counter to have grown by exactly that.
    const qint64 zaehlerVorher = projects.changeCounter();
    const double bearbeitet = bench::medianMs(laeufe, [&] {
        bearbeiten();
        blatt->repaint();
    });
    // The same edit without the repaint; the difference to the figure before is what painting
    // adds.
    const double ohneMalen = bench::medianMs(laeufe, bearbeiten);
    // Each edit must be a change of the store, or the figures time a text field alone.
    if (projects.changeCounter() != zaehlerVorher + 2 * laeufe) {
        std::fprintf(stderr, "time_sheet: %lld von %d Notizen gespeichert, die Messung misst nichts\n",
                     static_cast<long long>(projects.changeCounter() - zaehlerVorher), 2 * laeufe);
        return 1;
    }
    // The number of rows built has to be read while the sheet still exists.
    const int gebaut = test::kind<ZeilenListe>(blatt, "liste")->zeilenGebaut();
    blatt.reset();
    // Lets the store write out the edited notes while the temporary folder is still there.
    projects.flush();

    std::printf("Daten: %d Buchungen in %d Projekten, %zu in der Woche, davon %d Zeilen gebaut\n",
                projektAnzahl * buchungenJeProjekt, projektAnzahl, anzahl, gebaut);
    std::printf("Zeitnachweis (Woche) anlegen und malen: %s ms (Ziel ≤ 100)\n", bench::zahl(malen, 1).constData());
    std::printf("Eine Notiz bearbeitet bis neu gemalt:   %s ms (Ziel ≤ 50; ohne Malen %s ms)\n",
                bench::zahl(bearbeitet, 1).constData(), bench::zahl(ohneMalen, 1).constData());
    std::printf("Zeitbuchung::imZeitraum allein:         %s ms\n", bench::zahl(rechnen, 2).constData());
    // A median of 0 would make the division meaningless, so the ratio is then printed as 0.
    std::printf("Verhältnis malen / imZeitraum: %s, bearbeiten / imZeitraum: %s\n",
                bench::zahl(rechnen > 0 ? malen / rechnen : 0, 2).constData(),
                bench::zahl(rechnen > 0 ? bearbeitet / rechnen : 0, 2).constData());
    return 0;
}
