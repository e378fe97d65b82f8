// The Team tab over one project with 200 participants in 20 firms, 2 000
// tasks and 300 RACI rows: the duplicate search now and as it was before
// (same project, same run), the tab from creation to its first paint, and
// one keystroke in an open card's name field until it is repainted, which
// includes the save, the duplicate hint and the lists.
//
//   team_tab [runs]
//   team_tab --zeigen PREFIX   shows a small team with several firms and an
//                              open card, then the duplicates sheet, and saves
//                              the screen as PREFIX-tab.png and PREFIX-blatt.png
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/DublettenVorher.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/PersonKarte.h"
#include "ui/team/ProjectTeamView.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace kx;
using namespace Qt::StringLiterals;

// teamProjekt() picks from this list with a literal 40 and from the next with a literal 50.
// Shortening either list would index past its end, and changing either length also affects which
// name pairs repeat.
const QStringList vornamen{
    u"Anna"_s,   u"Bernd"_s,  u"Clara"_s,   u"Dirk"_s,    u"Elena"_s,  u"Felix"_s,  u"Greta"_s,  u"Hannes"_s,
    u"Ines"_s,   u"Jonas"_s,  u"Katrin"_s,  u"Lars"_s,    u"Marie"_s,  u"Niklas"_s, u"Olga"_s,   u"Paul"_s,
    u"Quirin"_s, u"Rita"_s,   u"Sven"_s,    u"Tanja"_s,   u"Ulrich"_s, u"Vera"_s,   u"Walter"_s, u"Xenia"_s,
    u"Yannick"_s, u"Zoe"_s,   u"Armin"_s,   u"Birgit"_s,  u"Conrad"_s, u"Doris"_s,  u"Emil"_s,   u"Frieda"_s,
    u"Gustav"_s, u"Heike"_s,  u"Ingo"_s,    u"Jutta"_s,   u"Kurt"_s,   u"Lena"_s,   u"Moritz"_s, u"Nora"_s};
const QStringList nachnamen{
    u"Albers"_s,   u"Brandt"_s,  u"Claussen"_s, u"Dietrich"_s, u"Ebert"_s,   u"Fuchs"_s,   u"Gerlach"_s,
    u"Hartmann"_s, u"Iwanow"_s,  u"Jansen"_s,   u"Kessler"_s,  u"Lindner"_s, u"Morgenroth"_s, u"Neumann"_s,
    u"Oswald"_s,   u"Petersen"_s, u"Quandt"_s,  u"Rademacher"_s, u"Seidel"_s, u"Thiele"_s,  u"Ulbrich"_s,
    u"Vogt"_s,     u"Winkler"_s, u"Xander"_s,   u"Yilmaz"_s,   u"Zimmermann"_s, u"Arndt"_s, u"Bauer"_s,
    u"Conrads"_s,  u"Dahl"_s,    u"Engel"_s,    u"Franke"_s,   u"Graf"_s,    u"Hesse"_s,   u"Jacobs"_s,
    u"Kuhn"_s,     u"Lorenz"_s,  u"Martens"_s,  u"Noack"_s,    u"Otto"_s,    u"Pohl"_s,    u"Roth"_s,
    u"Sauer"_s,    u"Timm"_s,    u"Voss"_s,     u"Wagner"_s,  u"Wolff"_s,   u"Ziegler"_s, u"Adler"_s,  u"Busch"_s};

// Indexed through its own size(), so entries can be added or removed here without touching
// teamProjekt().
const QStringList funktionen{u"Projektleitung"_s, u"Statik"_s, u"Elektroplanung"_s, u"Einkauf"_s,
                              u"Qualitätssicherung und Dokumentation"_s, u"Bauüberwachung"_s, u"IT-Sicherheit"_s};

// Builds the same names, roles and references on every start; just the ids are random. People
// point into the firms and tasks into the people, so the lists must be filled in this order.
Project teamProjekt()
{
    Project p;
    p.id = QStringLiteral("20260101-000000");
    p.name = QStringLiteral("Teamprojekt");
    p.kuerzel = QStringLiteral("TEAM");
    // The role is cast from f % 6, so the 20 firms run through the values 0 to 5: the first two
    // values get four firms, the other four get three.
    for (int f = 0; f < 20; ++f)
        p.firmen.push_back({.id = QUuid::createUuid(), .name = QStringLiteral("Firma %1 GmbH").arg(f),
                            .rolle = ProjektFirma::Rolle(f % 6), .notizen = {}});
    // 200 distinct names: (i mod 40, 7 i mod 50) never repeats below 200.
    for (int i = 0; i < 200; ++i) {
        // With i = 40 the name is Anna plus entry 280 % 50 = 30, so Anna Engel in firm 4, while i
        // = 0 gives Anna Albers in firm 0. Each firm ends up with ten consecutive people, and each
        // first name occurs five times.
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = vornamen[i % 40] + u' ' + nachnamen[(7 * i) % 50];
        b.funktion = funktionen[i % funktionen.size()];
        // People of one first name work for different firms.
        const auto& firma = p.firmen[size_t((i / 10) % 20)];
        b.firmaId = firma.id;
        // The firm is stored twice, as an id and as plain text; both come from the same entry so
        // that they agree.
        b.organisation = firma.name;
        b.email = QStringLiteral("person%1@firma.example").arg(i);
        p.beteiligte.push_back(b);
    }
    for (int i = 0; i < 2000; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Arbeitspaket %1").arg(i);
        // Every tenth entry is a milestone, which makes 200 milestones and 1 800 tasks.
        a.art = i % 10 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.verantwortlichId = p.beteiligte[size_t(i % 200)].id;
        // Stepping by 3 still reaches all 200 people, because 3 and 200 share no factor. Everyone
        // is thus responsible for ten entries and assigned to ten; the two are the same person
        // just where i is a multiple of 100.
        a.zugewiesenId = p.beteiligte[size_t((i * 3) % 200)].id;
        p.aufgaben.push_back(a);
    }
    // RACI rows name people by text, not by id. With 300 rows the first 100 people are responsible
    // twice, and the accountable person is the next in the list, wrapping from 199 to 0.
    for (int i = 0; i < 300; ++i)
        p.raci.push_back({.id = QUuid::createUuid(), .aufgabe = QStringLiteral("Lieferung %1").arg(i),
                          .responsible = p.beteiligte[size_t(i % 200)].name,
                          .accountable = p.beteiligte[size_t((i + 1) % 200)].name, .consulted = {}, .informed = {}});
    p.nummerierungAbgleichen();
    return p;
}

// Takes the values by copy, so sorting leaves the caller's order alone. An even count yields the
// upper of the two middle values: of four values it returns the third smallest. An empty list
// gives 0.
double median(std::vector<double> werte)
{
    if (werte.empty())
        return 0;
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// Writes a list holding this one project. A folder that could not be created shows up as a failed
// open(), and the target file appears under its name just when commit() succeeds, so its result
// counts as well.
bool speichern(const QString& ordner, const Project& p)
{
    QDir().mkpath(ordner);
    QSaveFile f(ordner + QStringLiteral("/projects.json"));
    return f.open(QIODevice::WriteOnly) && f.write(*encodeJson(std::vector<Project>{p})) >= 0 && f.commit();
}

// A small team as a lead would see it: four firms, people with and
// without pool link, one duplicate pair, responsibilities and a misheard name.
Project zeigeProjekt(PersonStore& personen)
{
    Project p;
    p.id = QStringLiteral("20260101-000001");
    p.name = QStringLiteral("Neubau Leitstelle");
    p.kuerzel = QStringLiteral("NBL");
    const ProjektFirma kunde{.id = QUuid::createUuid(), .name = u"Stadtwerke Nord"_s, .rolle = ProjektFirma::Rolle::auftraggeber, .notizen = {}};
    const ProjektFirma eigen{.id = QUuid::createUuid(), .name = u"Kontor & Partner"_s, .rolle = ProjektFirma::Rolle::intern, .notizen = {}};
    const ProjektFirma sub{.id = QUuid::createUuid(), .name = u"Elektro Hesse"_s, .rolle = ProjektFirma::Rolle::subunternehmer, .notizen = {}};
    // Nobody below is assigned to this firm, so the tab is also shown with a firm that has no
    // people.
    const ProjektFirma leer{.id = QUuid::createUuid(), .name = u"Statik Büro Lang"_s, .rolle = ProjektFirma::Rolle::partner, .notizen = {}};
    p.firmen = {sub, eigen, kunde, leer};
    // The skill has to be added first, because its id goes into Jana's skill entry below.
    const Skill sql = personen.addSkill(u"Netzplanung"_s);
    Person jana{.id = QUuid::createUuid(), .name = u"Jana Oberholz"_s, .email = u"jana.oberholz@kontor.example"_s,
                .telefon = u"+49 30 1234 567"_s};
    jana.skills = {{.skillId = sql.id, .level = 4}};
    personen.update(jana);
    // Appends a participant and returns the new id for later references. A null firm leaves both
    // the firm id and the organisation text unset.
    const auto neu = [&](const QString& name, const QString& funktion, const ProjektFirma* f) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = name;
        b.funktion = funktion;
        if (f) {
            b.firmaId = f->id;
            b.organisation = f->name;
        }
        p.beteiligte.push_back(b);
        return b.id;
    };
    neu(u"Dr. Karl Winkler"_s, u"Auftraggeber-Vertreter"_s, &kunde);
    neu(u"Petra Sauer"_s, u"Fachbereich Netze"_s, &kunde);
    const QUuid janaId = neu(u"Jana Oberholz"_s, u"Projektleitung"_s, &eigen);
    // back() is Jana Oberholz just as long as this line directly follows her neu() call; another
    // person added in between would receive the pool link instead.
    p.beteiligte.back().personId = jana.id;
    // Same firm as Jana Oberholz but with the first name alone, no function and no pool link.
    neu(u"Jana"_s, QString(), &eigen);
    neu(u"Tim Hesse"_s, u"Bauleitung Elektro"_s, &sub);
    neu(u"Olga Iwanow"_s, QString(), nullptr);
    ProjektAufgabe ms;
    ms.id = QUuid::createUuid();
    ms.titel = u"Abnahme Leitstelle"_s;
    ms.art = ProjektAufgabe::Art::milestone;
    ms.verantwortlichId = janaId;
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = u"Netzkonzept abstimmen"_s;
    t.verantwortlichId = janaId;
    p.aufgaben = {ms, t};
    // The names here are text and must be spelled exactly as the participant above, whereas the
    // tasks and the correction refer to her by id.
    p.raci = {{.id = {}, .aufgabe = u"Projektsteuerung & Statusbericht"_s, .responsible = u"Jana Oberholz"_s,
               .accountable = u"Jana Oberholz"_s, .consulted = {}, .informed = {}}};
    p.korrekturen = {{.id = QUuid::createUuid(), .falsch = u"Yana Oberholz"_s, .richtig = u"Jana Oberholz"_s, .personId = janaId}};
    p.nummerierungAbgleichen();
    return p;
}

int zeigen(int argc, char* argv[])
{
    // Declared first and therefore destroyed last, after the stores and the window. The two
    // variables must be set before any store is created, so that the stores work in this folder
    // and not in the user's own data.
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", tmp.path().toUtf8() + "/data");
    qputenv("XDG_CONFIG_HOME", tmp.path().toUtf8() + "/config");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    PersonStore personen;
    const Project projekt = zeigeProjekt(personen);
    personen.flush();
    // The folder name repeats the application name set above. The file has to be in place before
    // the ProjectStore below is constructed.
    if (!speichern(tmp.path() + QStringLiteral("/data/kontorix"), projekt))
        return bench::nichtGemessen("team_tab", "Daten nicht geschrieben");
    ProjectStore projects;
    SyncEngine sync;
    QScrollArea fenster;
    auto* tab = new ProjectTeamView({projects, personen, sync, projekt.id});
    tab->setContentsMargins(24, 24, 24, 24);
    // The scroll area takes ownership of the tab. As it is declared after the stores, it deletes
    // the tab while they still exist.
    fenster.setWidget(tab);
    fenster.setWidgetResizable(true);
    fenster.setGeometry(QApplication::primaryScreen()->availableGeometry());
    fenster.show();
    // Index 2 is Jana Oberholz, the third person added, who has a pool link, tasks, a RACI row and
    // a correction to show.
    tab->umschalten(projekt.beteiligte[2].id);
    // The timers fire once exec() runs, and the pause leaves time for painting before the screen
    // is grabbed. The second one is started after the sheet is requested, so the sheet gets its
    // own pause, and quitting waits for the second picture.
    QTimer::singleShot(1500, &app, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(praefix + QStringLiteral("-tab.png"));
        tab->dublettenZeigen();
        QTimer::singleShot(1500, &app, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(praefix + QStringLiteral("-blatt.png"));
            app.quit();
        });
    });
    return app.exec();
}

} // namespace

// The exit code is 1 when the two duplicate searches disagree. A time above its target does not
// change it; the targets are just printed beside the results.
int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    // This copy stays unchanged. The edits further down go to the store's project, so the ids, the
    // comparison and the printed counts all refer to the original data.
    const Project projekt = teamProjekt();
    if (!speichern(tmp.path() + QStringLiteral("/data/kontorix"), projekt))
        return bench::nichtGemessen("team_tab", "Daten nicht geschrieben");

    // Storing the size makes use of each search result. The later search overwrites the earlier
    // one, so the printed number is that of beteiligteDublettenVorher().
    std::size_t paare = 0;
    const double jetzt = bench::medianMs(laeufe, [&] { paare = projekt.beteiligteDubletten().size(); });
    const double vorher = bench::medianMs(laeufe, [&] { paare = bench::beteiligteDublettenVorher(projekt).size(); });
    const bool gleich = projekt.beteiligteDubletten() == bench::beteiligteDublettenVorher(projekt);

    ProjectStore projects;
    PersonStore personen;
    SyncEngine sync;
    // Confirms that the store has read the file written above; otherwise the tab would be timed
    // without its project.
    if (!projects.project(projekt.id))
        return bench::nichtGemessen("team_tab", "Projekt nicht geladen");
    const TeamZugriff z{projects, personen, sync, projekt.id};
    std::unique_ptr<ProjectTeamView> tab;
    std::vector<double> zeigenCpu;
    const double zeigen = bench::medianMs(
        laeufe,
        [&] {
            // The processor time is taken inside the first callback, so destroying the tab in the
            // second is not part of it.
            const double cpu = bench::threadCpuMs();
            tab = std::make_unique<ProjectTeamView>(z);
            tab->resize(1200, 900);
            tab->show();
            // repaint() paints at once, where update() would merely queue the painting for the
            // event loop. It needs the tab to be visible, hence show() before it.
            tab->repaint();
            zeigenCpu.push_back(bench::threadCpuMs() - cpu);
        },
        [&] { tab.reset(); });

    // The measurement above reset the pointer, so the keystrokes need a fresh tab.
    tab = std::make_unique<ProjectTeamView>(z);
    tab->resize(1200, 900);
    tab->show();
    const QUuid offen = projekt.beteiligte[5].id;
    tab->umschalten(offen);
    // Two rounds give the work posted by opening the card, and whatever that work posts in turn, a
    // chance to run before the field is looked up and timed.
    QApplication::processEvents();
    QApplication::processEvents();
    QLineEdit* name = nullptr;
    // The lookup relies on the object names "karte" and "name". If either is renamed in the
    // interface, the pointer stays null and the bench reports that it could not measure.
    for (PersonEintrag* e : tab->findChildren<PersonEintrag*>())
        if (auto* karte = e->findChild<PersonKarte*>(QStringLiteral("karte")); e->beteiligterId() == offen && karte)
            name = karte->findChild<QLineEdit*>(QStringLiteral("name"));
    if (!name)
        return bench::nichtGemessen("team_tab", "kein Namensfeld in der aufgeklappten Karte");
    name->setFocus();
    // Moves the cursor to the end without selecting, so the typed letters extend the name instead
    // of replacing it.
    name->end(false);
    int n = 0;
    std::vector<double> tasteCpu;
    const double taste = bench::medianMs(laeufe, [&] {
        const double cpu = bench::threadCpuMs();
        // Runs through a to z and starts again at a on the 27th call. The text grows by one letter
        // each time, so every keystroke is a real change.
        const QString zeichen(QChar(u'a' + (n++ % 26)));
        // The line edit inserts the text carried by the event, so the key code does not matter.
        // sendEvent() delivers it before returning, which is why the event may live on the stack.
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen);
        QApplication::sendEvent(name, &druck);
        QApplication::processEvents();
        name->repaint();
        tasteCpu.push_back(bench::threadCpuMs() - cpu);
    });
    // The same keystroke's share that is the store's own: the bare change of the project.
    const double aendern = bench::medianMs(laeufe, [&] {
        // Changes the same person whose card is open. No events are processed inside the measured
        // call, so anything the change merely posts is left out of this time.
        kx::bench::genommen(projects.aendern(projekt.id, [&](Project& p) { p.beteiligte[5].name += u'x'; }), "team_tab");
    });
    projects.flush();

    std::printf("Beteiligte: %zu in %zu Firmen, %zu Aufgaben, %zu RACI-Zeilen, %zu Dubletten-Paare\n",
                projekt.beteiligte.size(), projekt.firmen.size(), projekt.aufgaben.size(), projekt.raci.size(), paare);
    // A search too fast to register gives a time of 0; the ratio is then printed as 0 instead of
    // dividing by it.
    std::printf("beteiligteDubletten(): %s ms (Ziel ≤ 10), vorher %s ms, Verhältnis vorher / jetzt %s, Ergebnis %s\n",
                bench::zahl(jetzt, 2).constData(), bench::zahl(vorher, 2).constData(),
                bench::zahl(jetzt > 0 ? vorher / jetzt : 0, 1).constData(), gleich ? "gleich" : "VERSCHIEDEN");
    // The two medians are formed separately, so the elapsed time and the processor time may stem
    // from different runs.
    std::printf("Team-Tab erzeugen und malen: %s ms (Ziel ≤ 100), UI-Thread-Prozessorzeit %s ms\n",
                bench::zahl(zeigen, 1).constData(), bench::zahl(median(zeigenCpu), 1).constData());
    std::printf("Tastendruck im Namensfeld einer Karte bis gemalt: %s ms (Ziel ≤ 16), UI-Thread-Prozessorzeit %s ms; "
                "dieselbe Änderung nur im Store (ohne Tab): %s ms\n",
                bench::zahl(taste, 2).constData(), bench::zahl(median(tasteCpu), 2).constData(),
                bench::zahl(aendern, 2).constData());
    return gleich ? 0 : 1;
}
