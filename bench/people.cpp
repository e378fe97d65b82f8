// The people editors over a pool of 200 persons and 200 projects with 2 000
// tasks and 20 000 bookings: the person editor's first paint, one keystroke
// in its name field, and the billing type manager's first paint (it counts
// the bookings of every row). The load of the same pool and project files in
// the same run is the baseline.
//
//   people
//   people --zeigen PREFIX   renders a person's page with skills and
//                            absences at 1600x1000 and 1024x700 as
//                            PREFIX-1600.png and PREFIX-1024.png
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/Kind.h"
#include "support/Nachgefuehrt.h"
#include "support/Zeitmessung.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/people/PersonDetail.h"

#include "support/Zahlen.h"
#include "support/BenchUmgebung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kx;

constexpr int personenAnzahl = 200;
constexpr int projekteAnzahl = 200;
constexpr int aufgabenJeProjekt = 10;
constexpr int buchungenJeAufgabe = 10;

void poolAnlegen()
{
    PersonStore personen;
    ProjectStore projekte;
    std::vector<Skill> skills;
    for (int i = 0; i < 30; ++i)
        skills.push_back({QUuid::createUuid(), QStringLiteral("Skill %1").arg(i)});
    std::vector<Person> pool;
    for (int i = 0; i < personenAnzahl; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QStringLiteral("Person %1").arg(i);
        p.email = QStringLiteral("p%1@firma.example").arg(i);
        p.kapazitaetPT = 4.5;
        for (int s = 0; s < 4; ++s)
            p.skills.push_back({skills[(i + s * 7) % skills.size()].id, 1 + (i + s) % 5});
        pool.push_back(p);
    }
    personen.setSkills(skills);
    personen.setPersonen(pool);
    personen.save();

    const auto arten = Abrechnungsart::basisSet();
    personen.setAbrechnungsarten(arten);
    personen.save();
    std::vector<Project> alle;
    for (int i = 0; i < projekteAnzahl; ++i) {
        Project p = projekte.create(QStringLiteral("Projekt %1").arg(i));
        for (int b = 0; b < 5; ++b)
            p.beteiligte.push_back({.id = QUuid::createUuid(),
                                    .name = pool[(i * 5 + b) % pool.size()].name,
                                    .funktion = QStringLiteral("Rolle"),
                                    .personId = pool[(i * 5 + b) % pool.size()].id});
        for (int a = 0; a < aufgabenJeProjekt; ++a) {
            ProjektAufgabe aufgabe{.id = QUuid::createUuid(), .titel = QStringLiteral("Aufgabe %1").arg(a)};
            for (int t = 0; t < buchungenJeAufgabe; ++t)
                aufgabe.taetigkeiten.push_back({.id = QUuid::createUuid(),
                                                .stunden = 1.5,
                                                .personId = pool[(i + t) % pool.size()].id,
                                                .abrechnungsartId = arten[t % arten.size()].id});
            p.aufgaben.push_back(std::move(aufgabe));
        }
        projekte.update(p);
    }
    projekte.flush();
    personen.flush();
}

void zeichnen(QWidget& w)
{
    w.resize(1200, 900);
    w.show();
    QPixmap bild(w.size());
    w.render(&bild);
}

// A person with four skills and two absences, as a lead would see the page.
int zeigen(PersonStore& personen, ProjectStore& projekte, const QUuid& id, const QString& praefix)
{
    kx::bench::genommen(personen.aendern(id, [](Person& p) {
        p.verfuegbarkeit = {{.id = QUuid::createUuid(), .von = Date::fromDateTime(QDateTime(QDate(2026, 7, 6), QTime())),
                             .bis = Date::fromDateTime(QDateTime(QDate(2026, 7, 17), QTime())), .prozent = 0},
                            {.id = QUuid::createUuid(), .von = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime())),
                             .bis = Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime())), .prozent = 50,
                             .art = Verfuegbarkeit::Art::fortbildung}};
    }), "people");
    PersonDetail detail(personen, projekte, id, [](const QString&) {});
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
        detail.resize(groesse);
        detail.show();
        QApplication::processEvents();
        if (!detail.grab().save(praefix + u'-' + QString::number(groesse.width()) + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ordner;
    qputenv("XDG_DATA_HOME", ordner.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (ordner.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);
    poolAnlegen();

    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<ProjectStore> projekte;
    const double laden = bench::medianMs(5, [&] {
        personen = std::make_unique<PersonStore>();
        projekte = std::make_unique<ProjectStore>();
    });
    const QUuid id = personen->personen()[personenAnzahl / 2].id;
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(*personen, *projekte, id, QString::fromLocal8Bit(argv[2]));

    const double editor = bench::medianMs(7, [&] {
        PersonDetail detail(*personen, *projekte, id, [](const QString&) {});
        zeichnen(detail);
    });

    PersonDetail detail(*personen, *projekte, id, [](const QString&) {});
    zeichnen(detail);
    int n = 0;
    int nichtGefolgt = 0;
    // Typed as a user types: into the focused field, after the name. An
    // unfocused field shows its start, so keys sent to it land in front.
    auto* name = test::kind<QLineEdit>(detail, "name");
    QApplication::setActiveWindow(&detail);
    name->setFocus();
    name->end(false);
    // The key, its save, and the editor following its person in the next turn.
    const double taste = bench::medianMs(21, [&] {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(name, &druck);
        QCoreApplication::sendPostedEvents();
        if (!bench::nachgefuehrt(detail))
            ++nichtGefolgt;
        ++n;
    });
    personen->flush();
    // The keystrokes must have reached the store, or the figure measures nothing.
    if (!personen->person(id)->name.endsWith(QString(n, u'a')) || nichtGefolgt > 0) {
        std::fprintf(stderr, "people: die Tastendrücke kamen nicht im Speicher an oder der Editor folgte %d von %d nicht, "
                             "die Messung misst nichts\n", nichtGefolgt, n);
        return 1;
    }

    const double manager = bench::medianMs(7, [&] {
        AbrechnungsartenManagerView blatt(*personen, *projekte);
        zeichnen(blatt);
    });

    std::printf("people: %d persons, %d projects, %d tasks, %d bookings\n", personenAnzahl, projekteAnzahl,
                projekteAnzahl * aufgabenJeProjekt, projekteAnzahl * aufgabenJeProjekt * buchungenJeAufgabe);
    std::printf("  load personen.json + projects.json   %8s ms (baseline)\n", bench::zahl(laden, 2).constData());
    std::printf("  person editor, first paint           %8s ms (limit 100)\n", bench::zahl(editor, 2).constData());
    std::printf("  keystroke in the name field          %8s ms (limit 5)\n", bench::zahl(taste, 2).constData());
    std::printf("  billing type manager, first paint    %8s ms (limit 150)\n", bench::zahl(manager, 2).constData());
    const bool gut = editor <= 100 && taste <= 5 && manager <= 150;
    std::printf("  %s\n", gut ? "within limits" : "OVER A LIMIT");
    // Over a limit is a figure too: the exit code says only whether the bench measured.
    return 0;
}
