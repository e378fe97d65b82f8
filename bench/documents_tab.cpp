// The Dokumente tab of a project with 2 000 documents (500 embedded) in 60
// folders: the tab shown, one folder opened or closed, pre-sorting of 300
// unsorted documents, each as the median wall time and the UI thread's
// processor time, beside ProjectStore::update of the same project in the same
// run (the baseline that moves with the machine's load).
//
//   documents_tab [runs]
//   documents_tab --zeigen PREFIX
//             shows the plan proposal, the filled tree with a locked row and
//             the Wissen tab with its warning at 1600x1000 and 1024x700 and
//             saves each as PREFIX<name>-<width>.png
#include "base/Clock.h"
#include "base/Ortszeit.h"
#include "base/UserDefaults.h"
#include "model/Aktenbaum.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/AktenplanSection.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/OrdnerZweig.h"
#include "ui/project/ProjectDetail.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace kx;

constexpr int dokumentAnzahl = 2000;
constexpr int eingebettet = 500;
constexpr int ordnerAnzahl = 60;
// Smaller than `eingebettet`, so the unsorted documents are also embedded ones. Documents 300 to
// 499 are embedded and filed, those from 500 on carry only text.
constexpr int unsortiert = 300;

// Builds the project that all timings share: the start plan is filled up to 60 folders, then the
// documents are added. The unsorted documents come first in the list, and main relies on that when
// it takes them out of their folders again.
QString registerProjekt(ProjectStore& projects, const QString& name)
{
    Project p = projects.create(name);
    p.startplanAnlegen();
    // Kept as a copied id, which stays valid while the plan grows below. The start plan must have
    // at least five folders for this index, and seven for the loop.
    const QUuid unterlagen = p.aktenplan[4].id;
    std::vector<QUuid> ordner;
    for (const Aktenordner& o : p.aktenplan)
        ordner.push_back(o.id);
    // Two of three new folders go under `unterlagen`, the third under another folder: i = 0 uses
    // ordner[6], 1 and 2 use `unterlagen`, 3 uses ordner[7]. The loop ends by the size of the
    // plan, so the number of new folders follows from what the start plan brings.
    for (int i = 0; int(p.aktenplan.size()) < ordnerAnzahl; ++i)
        ordner.push_back(p.ordnerAnlegen(QStringLiteral("Los %1 & Nachträge").arg(i + 1), i % 3 ? unterlagen : ordner[std::size_t(6 + i / 3)],
                                         std::nullopt));
    const QDateTime jetzt = Clock::now();
    const QByteArray bytes(2048, 'x');
    const DokumentArt arten[] = {DokumentArt::protokoll, DokumentArt::aktionsplan, DokumentArt::statusbericht, DokumentArt::anhang};
    for (int i = 0; i < dokumentAnzahl; ++i) {
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = QStringLiteral("Dokument %1 – Schnittstelle.docx").arg(i);
        d.art = arten[i % 4];
        // Each document is one minute older than the one before; the last lies 33 hours and 19
        // minutes back.
        d.addedAt = Date::fromDateTime(jetzt.addSecs(-60 * i));
        d.text = QStringLiteral("Inhalt %1").arg(i);
        if (i < eingebettet) {
            // The size is that of the raw 2048 bytes, not of the Base64 text, which has 2732
            // characters.
            d.dateiBase64 = bytes.toBase64();
            d.groesse = bytes.size();
            // Ten of the embedded documents are checked out: 0, 50 and so on to 450. The first six
            // of them are also unsorted.
            if (i % 50 == 0) {
                d.ausgechecktVon = QStringLiteral("Berta Brandt");
                d.ausgechecktAm = Date::fromDateTime(jetzt.addSecs(-3600));
            }
        }
        // The first 300 keep an empty ordnerId. The other 1700 go round the 60 folders, which
        // gives each 28 or 29.
        if (i >= unsortiert)
            d.ordnerId = ordner[std::size_t(i) % ordner.size()];
        p.dokumente.push_back(std::move(d));
    }
    projects.update(p);
    return p.id;
}

// Both times are in milliseconds. A wall time well above the processor time means the thread was
// waiting or had to share the machine.
struct Messung {
    double wand = 0;
    double cpu = 0;
};

// Takes its argument by value so that sorting leaves the caller's list alone. With an even count
// the upper of the two middle values is returned: 1, 2, 3, 4 gives 3. An empty list gives 0.
double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte.empty() ? 0 : werte[werte.size() / 2];
}

// Median wall and UI-thread processor time of `laeufe` runs; `vorher` is not timed.
Messung messen(int laeufe, const std::function<void()>& arbeit, const std::function<void()>& vorher = [] {})
{
    std::vector<double> wand;
    std::vector<double> cpu;
    for (int i = 0; i < laeufe; ++i) {
        vorher();
        // The processor time is read outside the wall clock, so the cost of reading it does not
        // add to the wall time.
        const double cpu0 = bench::threadCpuMs();
        QElapsedTimer uhr;
        uhr.start();
        arbeit();
        wand.push_back(double(uhr.nsecsElapsed()) / 1e6);
        cpu.push_back(bench::threadCpuMs() - cpu0);
    }
    // The two medians are taken separately and may come from different runs.
    return {median(wand), median(cpu)};
}

// Prints one result line. The goal is only shown, not tested. The last figure sets the wall time
// against the baseline: 12 ms with an update of 4 ms gives 3.00. A baseline of 0 gives 0 instead
// of a division by zero.
void zeile(const char* was, const Messung& m, double grenze, double update)
{
    std::printf("%s: %s ms (Ziel ≤ %s) · UI-Thread %s ms · %s × update\n", was, bench::zahl(m.wand, 2).constData(),
                bench::zahl(grenze, 0).constData(), bench::zahl(m.cpu, 2).constData(),
                bench::zahl(update > 0 ? m.wand / update : 0, 2).constData());
}

// Takes three views at two sizes each. The project `leer` gets no filing plan, so its tab shows
// the proposal; `voll` gets the plan, a very long folder name and five documents.
int zeigen(int argc, char* argv[])
{
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    const QString praefix = QString::fromLocal8Bit(argv[2]);
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    BenutzerStore benutzer;
    SyncEngine sync;
    const QString leer = projects.create(QStringLiteral("Neubau Halle 3")).id;
    const QString voll = projects.create(QStringLiteral("Werk Nord & Süd")).id;
    kx::bench::genommen(projects.aendern(voll, [](Project& p) {
        p.startplanAnlegen();
        // Long names show where a row wraps or cuts.
        p.ordnerAnlegen(QStringLiteral("Vertragsunterlagen, Nachträge und Änderungsvereinbarungen der Generalunternehmer Los 1 bis 12"),
                        p.aktenplan[4].id, std::nullopt);
        p.systemwissen = QStringLiteral("SAP S/4 im Werk Nord, Schnittstelle zu MES.\nTestzugang: passwort: Sommer2026!");
        const QDateTime jetzt = Clock::now();
        const char* namen[] = {"Protokoll Jour fixe KW 10 – gemeinsame Abstimmung der Schnittstellen zwischen Werk Nord, Werk Süd und allen Gewerken der Haustechnik.docx",
                               "Protokoll Lenkungsausschuss.docx", "Statusbericht März.pdf",
                               "Angebot Lager & Logistik.pdf", "Notiz.txt"};
        // Matches `namen` entry by entry. Both lists and the loop count of 5 have to change
        // together.
        const DokumentArt arten[] = {DokumentArt::protokoll, DokumentArt::protokoll, DokumentArt::statusbericht, DokumentArt::anhang,
                                     DokumentArt::anhang};
        for (int i = 0; i < 5; ++i) {
            ProjektDokument d;
            d.id = QUuid::createUuid();
            d.name = QString::fromUtf8(namen[i]);
            d.art = arten[i];
            d.addedAt = Date::fromDateTime(jetzt.addSecs(-7200 * i));
            d.dateiBase64 = QByteArrayLiteral("eHh4");
            // The size is set by hand, from 3 to 160003 bytes, and does not follow from the
            // content, which is the same in all five. The rows thus show different sizes.
            d.groesse = 3 + 40000 * i;
            if (i == 1) {
                d.ausgechecktVon = QStringLiteral("Berta Brandt");
                d.ausgechecktAm = Date::fromDateTime(jetzt.addSecs(-3600));
            }
            // The last document gets no folder and stays unsorted; the others go where the plan
            // files their kind.
            if (i < 4)
                d.ordnerId = p.ablageZiel(d.art);
            p.dokumente.push_back(d);
        }
    }), "documents_tab");
    const ProjektUmgebung u{sessions, projects, sync, benutzer, personen, UserDefaults::shared(), {}, {}};
    // Builds a new screen for each size, so that folders opened for one picture are not toggled
    // shut in the next.
    const auto foto = [&](const QString& id, const QString& name, const std::function<void(ProjectDetail&)>& vorher) {
        for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700)}) {
            ProjectDetail screen(*projects.project(id), u);
            screen.resize(groesse);
            screen.show();
            vorher(screen);
            bench::warten(400);
            screen.grab().save(praefix + name + u'-' + QString::number(groesse.width()) + QStringLiteral(".png"));
        }
    };
    foto(leer, QStringLiteral("vorschlag"), [](ProjectDetail& s) { s.setTab(ProjectTab::akten); });
    foto(voll, QStringLiteral("baum"), [](ProjectDetail& s) {
        s.setTab(ProjectTab::akten);
        QApplication::processEvents();
        // umschalten() toggles. These calls open the folders because a fresh screen starts with
        // them closed.
        if (auto* r = s.tabInhalt()->findChild<AktenRegister*>()) {
            r->umschalten(r->projekt()->aktenplan[0].id);
            r->umschalten(r->projekt()->aktenplan[1].id);
            r->umschalten(r->projekt()->aktenplan[4].id);
        }
        // The opened rows need their layout before the scroll position can be worked out.
        QApplication::processEvents();
        s.hauptScroll()->ensureWidgetVisible(s.tabInhalt()->findChild<AktenRegister*>(), 0, 0);
    });
    foto(voll, QStringLiteral("wissen"), [](ProjectDetail& s) { s.setTab(ProjectTab::wissen); });
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    if (argc == 3 && qstrcmp(argv[1], "--zeigen") == 0)
        return zeigen(argc, argv);
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const int laeufe = argc > 1 ? bench::anzahlLesen(argv[1], "Anzahl der Läufe") : bench::kurzOder(15, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    ProjectStore projects;
    SessionStore sessions;
    PersonStore personen;
    SyncEngine sync;
    const QString id = registerProjekt(projects, QStringLiteral("Register"));
    const UebersichtUmgebung u{.projects = projects, .personen = personen, .sessions = sessions, .sync = sync, .projectId = id};
    DokumentEingang eingang(projects, id, nullptr);

    // The same-run baseline: storing the whole project once.
    const Project kopie = *projects.project(id);
    const double update = bench::medianMs(laeufe, [&] { projects.update(kopie); });
    projects.flush();

    // The tab built, laid out and painted.
    const Messung gezeigt = messen(laeufe, [&] {
        QScrollArea rahmen;
        rahmen.setWidgetResizable(true);
        rahmen.setWidget(new AktenplanSection(u, eingang));
        rahmen.resize(1600, 1000);
        rahmen.show();
        rahmen.repaint();
    });

    // A second, lasting tab for the remaining timings, which work on a tab that is already shown.
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    auto* section = new AktenplanSection(u, eingang);
    rahmen.setWidget(section);
    rahmen.resize(1600, 1000);
    rahmen.show();
    QApplication::processEvents();
    // Belongs to the section, as does `baum` further down. Neither may be used once the section is
    // deleted.
    AktenRegister& reg = *section->findChild<AktenRegister*>();
    // "Unterlagen": 40 subfolders and its documents.
    const QUuid unterlagen = projects.project(id)->aktenplan[4].id;
    // Opening and closing apart: opening builds the rows, closing only hides them.
    const auto aufZu = [&](bool offen) {
        return messen(laeufe, [&] {
            reg.umschalten(unterlagen);
            rahmen.repaint();
        }, [&] {
            if (reg.offen().contains(unterlagen) == offen)
                reg.umschalten(unterlagen);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    };
    const Messung aufklappen = aufZu(true);
    const Messung zuklappen = aufZu(false);

    // How many rows an opened "Unterlagen" builds (those in view) and makes ahead in the idle turns after.
    if (!reg.offen().contains(unterlagen))
        reg.umschalten(unterlagen);
    const ZeilenListe& baum = *reg.findChild<QWidget*>(QStringLiteral("ordnerBaum"))->findChild<ZeilenListe*>();
    // Read directly after the toggle, before the event loop turns, so rows prepared in idle time
    // are not in this number.
    const int gebaut = baum.zeilenGebaut();
    bench::warten(100);
    const int vorrat = baum.zeilenVorrat();
    // Closes the folder again, so the pre-sorting below runs with it shut.
    reg.umschalten(unterlagen);

    // Pre-sorting of the 300 unsorted documents; they are unsorted again before each run.
    const Messung vorsortieren = messen(laeufe, [&] {
        reg.vorsortieren();
        rahmen.repaint();
    }, [&] {
        kx::bench::genommen(projects.aendern(id, [](Project& p) {
            for (int k = 0; k < unsortiert; ++k)
                p.dokumente[std::size_t(k)].ordnerId.reset();
        }), "documents_tab");
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    // Both counts show the tree after the last run and have to be read before the section is
    // deleted.
    const int nachSortierenGebaut = baum.zeilenGebaut();
    const int nachSortierenGesamt = baum.zeilenGesamt();
    rahmen.hide();
    delete rahmen.takeWidget();
    projects.flush();

    std::printf("ProjectStore::update desselben Projekts (Basis): %s ms\n", bench::zahl(update, 2).constData());
    zeile("Dokumente-Tab gezeigt (2000 Dokumente, 500 eingebettet, 60 Ordner)", gezeigt, 150, update);
    zeile("Ordner aufklappen", aufklappen, 16, update);
    zeile("Ordner zuklappen", zuklappen, 16, update);
    std::printf("Zeilen des Baums nach dem Aufklappen gebaut: %d, danach im Leerlauf vorbereitet: %d\n", gebaut, vorrat);
    zeile("Nach Art vorsortieren (300 Dokumente)", vorsortieren, 50, update);
    std::printf("Zeilen des Baums nach dem Vorsortieren gebaut: %d von %d\n", nachSortierenGebaut, nachSortierenGesamt);
    // Exceeding a goal does not change the exit code; the figures are there to be read.
    return 0;
}
