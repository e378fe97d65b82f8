// The notes screen over a generated 75 MB projects.json holding 1 200
// released notes, and 200 private drafts: time to open the screen (built and
// painted), and time for one released note's change to reach the screen on
// the UI thread. Filling a plain QListWidget with the same titles in the same
// run is the baseline.
//
//   notes               generates the data into a temporary folder and measures
//   notes --daten DIR   only writes the data into DIR/kontorix
//   notes --zeigen [--lauf]  shows the screen over a few sample notes in a
//                       window (for screenshots); --lauf starts an evaluation
//                       against the configured LLM first
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/Kind.h"
#include "support/NichtGemessen.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/workspace/NotizenView.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kx;
using namespace Qt::StringLiterals;

// Released notes take the numbers 0 to 1199 and drafts go on from 1200. Since notiz() turns the
// number into a creation time, each draft is newer than each released note.
constexpr int freigegeben = 1200;
constexpr int entwuerfe = 200;

// QSaveFile writes to a temporary file and puts it in place of the target only on commit(). A
// failed open or a short write ends the chain before that, so an older file at pfad stays as it
// was.
bool schreiben(const QString& pfad, const QByteArray& bytes)
{
    QSaveFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Everything but the id follows from i, so runs differ only in their ids. Number 5, for example,
// gets origin 5 % 4 = 1, the second text, a creation time of 10:30 on 5 January (5 half hours
// after 8:00) and, as a multiple of five, a second version.
Notiz notiz(const QString& projektId, int i, Notiz::Zustand zustand)
{
    static const QStringList texte{u"Anruf Brandt: Gerüst kommt zwei Wochen später, Statik klärt Eva."_s,
                                   u"Chat mit dem Kunden: Abnahme der Fassade am Freitag, Protokoll folgt."_s,
                                   u"Gespräch Bauleitung: Nachtrag für die Schnittstelle prüfen & Angebot einholen."_s,
                                   u"Kurz notiert: Lieferant meldet Verzug beim Stahl, neuer Termin KW 14."_s};
    Notiz n;
    n.id = QUuid::createUuid();
    n.projektId = projektId;
    n.herkunft = Notiz::Herkunft(i % 4);
    n.zustand = zustand;
    // Half an hour per number keeps the creation times distinct and rising, which gives the notes
    // a clear order by age. The product is taken in 64 bits.
    n.erstelltAm = Date::fromDateTime(QDateTime(QDate(2026, 1, 5), QTime(8, 0)).addSecs(qint64(i) * 1800));
    n.fassungen.push_back(NotizFassung::neu(1, texte[i % texte.size()] + u" ("_s + QString::number(i) + u")"_s, std::nullopt));
    // One note in five carries a history: version 2 repeats the text of version 1 with a word
    // added, so version 1 has to be in the list already.
    if (i % 5 == 0)
        n.fassungen.push_back(NotizFassung::neu(2, n.fassungen[0].text + u" Korrigiert."_s, std::nullopt));
    return n;
}

bool datenErzeugen(const QString& ordner)
{
    QDir().mkpath(ordner);
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    // Notes the generator may have made are dropped, so that the projects hold exactly the number
    // of released notes that is printed below.
    for (Project& p : projekte)
        p.notizen.clear();
    const std::array zustaende{Notiz::Zustand::offen, Notiz::Zustand::ausgewertet, Notiz::Zustand::offen,
                               Notiz::Zustand::abgelegt};
    // Notes are dealt out in turn: with 500 projects, project 3 would get notes 3, 503 and 1003.
    // The states repeat every four numbers, which makes 600 open, 300 evaluated and 300 filed
    // notes. The modulo needs at least one project.
    for (int i = 0; i < freigegeben; ++i) {
        Project& p = projekte[std::size_t(i) % projekte.size()];
        p.notizen.push_back(notiz(p.id, i, zustaende[std::size_t(i) % zustaende.size()]));
    }
    BenutzerStore::Datei datei;
    for (int i = 0; i < entwuerfe; ++i)
        datei.entwuerfe.push_back(notiz(projekte[std::size_t(i) % projekte.size()].id, freigegeben + i, Notiz::Zustand::entwurf));
    // The drafts are written only if the projects file succeeded; either failure makes the whole
    // result false.
    const bool ok = schreiben(ordner + u"/projects.json"_s, *encodeJson(projekte))
        && schreiben(ordner + u"/benutzer.json"_s, *encodeJson(datei));
    std::printf("Daten: %zu Projekte (%s MB), %d Notizen, %d Entwürfe\n", projekte.size(),
                bench::zahl(double(QFileInfo(ordner + u"/projects.json"_s).size()) / 1048576.0, 1).constData(),
                freigegeben, entwuerfe);
    return ok;
}

// Expects the generated files in the data folder and a running QApplication, because the stores
// are built without a path and the widgets need the application. Returns 1 when a figure would be
// meaningless, else 0.
int messen()
{
    ProjectStore projects;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    NotizLauf lauf(projects, personen, benutzer, {});

    std::unique_ptr<NotizenView> view;
    // Pending show and layout events are handled first, then grab() forces a full paint into a
    // pixmap, so the time covers building and drawing. Dropping the view lets the next run build a
    // new one.
    const double oeffnen = bench::medianMs(
        5,
        [&] {
            view = std::make_unique<NotizenView>(NotizenView::Umgebung{projects, personen, sync, benutzer, lauf, {}});
            view->resize(1200, 900);
            view->show();
            QApplication::processEvents();
            view->grab();
        },
        [&] { view.reset(); });

    // Collected before the baseline is timed, so that reading the stores doesn't count towards
    // filling the list.
    QStringList titel;
    for (const Project& p : projects.projects())
        for (const Notiz& n : p.notizen)
            titel << n.anzeigeTitel();
    for (const Notiz& n : benutzer.entwuerfe())
        titel << n.anzeigeTitel();
    std::unique_ptr<QListWidget> liste;
    const double listWidget = bench::medianMs(
        5,
        [&] {
            liste = std::make_unique<QListWidget>();
            liste->addItems(titel);
            liste->resize(1200, 900);
            liste->show();
            QApplication::processEvents();
            liste->grab();
        },
        [&] { liste.reset(); });

    // One released note among the newest gets a new version: the store's
    // change and the screen's update, events included. The baseline is the
    // same change with no screen listening, in turns with the screen.
    QString karteSchluessel;
    // Captures karteSchluessel by reference: the first call finds it empty and doesn't scroll, as
    // the note is still to be chosen. Later calls bring that note's card into view.
    const auto oeffnenFuerAenderung = [&] {
        view = std::make_unique<NotizenView>(NotizenView::Umgebung{projects, personen, sync, benutzer, lauf, {}});
        view->resize(1200, 900);
        view->show();
        QApplication::processEvents();
        // The drafts are newer and stand above it: the card is reached as the user reaches it, by scrolling there.
        if (!karteSchluessel.isEmpty())
            test::kind<ZeilenListe>(*view, "notizen")->zeigen(karteSchluessel);
        // The scroll's own events are worked off here, so they don't fall into the first timed
        // change.
        QApplication::processEvents();
    };
    oeffnenFuerAenderung();
    // Takes the first match, which relies on alle() listing the newest entries first. Without a
    // match the default entry comes back, and its empty projekt is what the check below tests.
    const NotizenView::Eintrag neueste = [&] {
        std::vector<const Project*> alle;
        for (const Project& p : projects.projects())
            alle.push_back(&p);
        // Drafts are listed with their project too: the newest note a project holds.
        for (const auto& e : NotizenView::alle(alle, benutzer.entwuerfe(), false))
            if (e.projekt && e.notiz->zustand != Notiz::Zustand::entwurf)
                return e;
        return NotizenView::Eintrag{};
    }();
    if (!neueste.projekt) {
        std::fprintf(stderr, "Keine freigegebene Notiz gefunden: die Änderung misst nichts\n");
        return 1;
    }
    // The ids are copied out because the entry points to data that the changes below modify; from
    // here on only the ids are used.
    const QString projektId = neueste.projekt->id;
    const QUuid notizId = neueste.notiz->id;
    karteSchluessel = notizId.toString(QUuid::WithoutBraces);
    const QString karteName = QStringLiteral("notiz-") + karteSchluessel;
    // Counts on through all passes, with and without the view, so each change writes a text not
    // used before and the card can be checked against the latest number.
    int runde = 0;
    const auto aendern = [&] {
        kx::bench::genommen(projects.aendern(projektId, [&](Project& p) {
            for (Notiz& n : p.notizen)
                if (n.id == notizId)
                    n.neueFassung(u"Fassung "_s + QString::number(++runde), std::nullopt);
        }), "notes");
        // Inside the timed step on purpose: updates the view has put off to the event loop count
        // as part of the change.
        QApplication::processEvents();
    };
    std::vector<double> mitAnsicht, ohneAnsicht;
    // Each pass measures with a fresh view and then without one, so drift in machine load or
    // growth of the note's history affects both series alike. Opening the view is not timed.
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        oeffnenFuerAenderung();
        mitAnsicht.push_back(bench::medianMs(9, aendern));
        // A missing card or an older text means the change never reached the screen. The run then
        // stops instead of printing a time that looks good because nothing was updated.
        auto* karte = view->findChild<NotizKarte*>(karteName);
        if (!karte || karte->daten().notiz.aktuelleFassung().text != u"Fassung "_s + QString::number(runde)) {
            std::fprintf(stderr, "Die Karte der geänderten Notiz zeigt \"%s\" statt \"Fassung %d\": die Messung misst nichts\n",
                        karte ? qPrintable(karte->daten().notiz.aktuelleFassung().text) : "keine Karte", runde);
            return 1;
        }
        view.reset();
        ohneAnsicht.push_back(bench::medianMs(9, aendern));
    }
    // Sorts its own copy. With an even count the two middle values are averaged: 3, 1, 4, 2 gives
    // (3 + 2) / 2 = 2.5. With an odd count both indexes meet on the same element. Needs at least
    // one value.
    const auto median = [](std::vector<double> v) {
        std::ranges::sort(v);
        return (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
    };
    const double mit = median(mitAnsicht);
    const double ohne = median(ohneAnsicht);

    std::printf("Notizen-Ansicht öffnen (gebaut und gezeichnet): %s ms (Ziel 300 ms)\n", bench::zahl(oeffnen, 1).constData());
    std::printf("QListWidget mit %lld Titeln füllen:            %s ms\n", qint64(titel.size()), bench::zahl(listWidget, 1).constData());
    std::printf("Eine freigegebene Notiz geändert (UI-Thread):  %s ms (Ziel 16 ms)\n", bench::zahl(mit, 2).constData());
    // The view's share is given as a ratio and as a difference: 6 ms with it and 4 ms without
    // would print 1.50 × and 2.00 ms.
    std::printf("  dieselbe Änderung ohne Ansicht (Basis):      %s ms; mit Ansicht %s × Basis, Ansicht allein %s ms\n",
                bench::zahl(ohne, 2).constData(), bench::zahl(mit / ohne, 2).constData(),
                bench::zahl(mit - ohne, 2).constData());
    // Runs while the temporary folder still exists, since main() removes it only after this
    // function has returned.
    projects.flush();
    return 0;
}

// minuten counts from 9:00 on 11 March 2026, so 50 means 9:50; the callers use it to set the order
// of the samples by age.
Notiz beispiel(const QString& projektId, const QString& text, Notiz::Zustand zustand, Notiz::Herkunft herkunft, int minuten)
{
    Notiz n;
    n.id = QUuid::createUuid();
    n.projektId = projektId;
    n.herkunft = herkunft;
    n.zustand = zustand;
    n.erstelltAm = Date::fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(9, 0)).addSecs(qint64(minuten) * 60));
    n.fassungen.push_back(NotizFassung::neu(1, text, std::nullopt));
    return n;
}

int zeigen(bool lauf)
{
    using H = Notiz::Herkunft;
    using Z = Notiz::Zustand;
    ProjectStore projects;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    // nord is a local copy. Notes and suggestions added to it reach the store only with the
    // update() further down.
    Project nord = projects.create(u"Neubau Nord"_s);
    Notiz offen = beispiel(nord.id, u"Anruf Brandt: Gerüst kommt zwei Wochen später.\nEva klärt bis Freitag die Statik mit dem Prüfingenieur."_s, Z::offen, H::telefonat, 50);
    Notiz ausgewertet = beispiel(nord.id, u"Chat mit dem Bauherrn: Abnahme der Fassade am 20. März, Protokoll folgt."_s, Z::ausgewertet, H::chat, 40);
    // A second version with another date gives the sample a history. This and the protocol must be
    // set before the note is copied into nord.notizen.
    ausgewertet.neueFassung(u"Chat mit dem Bauherrn: Abnahme der Fassade am 27. März, Protokoll folgt."_s, std::nullopt);
    ausgewertet.protokoll = ProtokollDoc{.titel = u"Abstimmung Abnahme"_s};
    Notiz abgelegt = beispiel(nord.id, u"Alte Telefonnotiz zum Baustrom."_s, Z::abgelegt, H::sonstiges, 10);
    nord.notizen = {offen, ausgewertet, abgelegt};
    // Both suggestions name the evaluated note as their source through its id.
    for (const char* titel : {"Abnahme Fassade vorbereiten", "Protokoll an Bauherrn"})
        nord.vorschlaege.push_back(PLVorschlag{.id = QUuid::createUuid(), .typ = PLVorschlag::Typ::neuerTask,
                                               .belegNotizId = ausgewertet.id, .neuerTitel = QString::fromUtf8(titel)});
    projects.update(nord);
    // The project id belongs to no project in the store, which puts a draft without its project on
    // screen.
    benutzer.anlegen(beispiel(u"20250101-000000"_s, u"Entwurf zu einem gelöschten Projekt."_s, Z::entwurf, H::chat, 20));
    benutzer.anlegen(beispiel(nord.id, u"Gespräch mit der Bauleitung: Nachtrag für die Schnittstelle prüfen & Angebot einholen."_s, Z::entwurf, H::gespraech, 60));

    // Declared after the stores and before the view, so it is destroyed after the view that uses
    // it and before the stores it uses.
    NotizLauf notizLauf(projects, personen, benutzer, {});
    NotizenView view({projects, personen, sync, benutzer, notizLauf, {}});
    // Every state on screen: the filed note too.
    test::kind<QCheckBox>(view, "abgelegteSchalter")->setChecked(true);
    view.setGeometry(QApplication::primaryScreen()->availableGeometry());
    view.show();
    // Started once the window is shown, with the project as the store holds it, not the local
    // copy.
    if (lauf)
        notizLauf.auswerten(*projects.project(nord.id), offen);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Only writes files, so it ends before any QApplication is created and needs no display.
    if (argc == 3 && QByteArray(argv[1]) == "--daten")
        return datenErzeugen(QDir(QString::fromLocal8Bit(argv[2])).filePath(u"kontorix"_s)) ? 0 : 1;
    if (argc >= 2 && QByteArray(argv[1]) == "--zeigen") {
        // The sample notes are saved: into a folder of the run, never the user's data.
        QTemporaryDir heim;
        bench::privateDaten(heim.path());
        QApplication app(argc, argv);
        return zeigen(argc == 3 && QByteArray(argv[2]) == "--lauf");
    }
    // Declared before the application, so the folder is deleted last, after the stores and widgets
    // are gone.
    QTemporaryDir tmp;
    // All three variables must be set before the data folder is asked for and QApplication is
    // built; otherwise the generated data could land in the user's own folder, or a real window
    // could open.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + u"/config"_s));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!datenErzeugen(Paths::dataFolder()))
        return bench::nichtGemessen("notes", "Daten nicht geschrieben");
    QApplication app(argc, argv);
    return messen();
}
