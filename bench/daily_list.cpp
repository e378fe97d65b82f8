// The daily list over the 75 MB projects.json of the benchmarks (200
// projects) and 500 loose to-dos: the sidebar counts of the four time
// filters plus one rendering of "Alle offenen", and one keystroke in the
// to-do editor's title (write-through, the row and the counts updated), all
// on the UI thread. A plain pass counting the open tasks of the same
// projects is the baseline.
//
//   daily_list
#include "base/Ortszeit.h"
#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "model/SidebarOrdnung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "sync/SyncEngine.h"
#include "ui/main/AufgabenModell.h"
#include "ui/workspace/DailyTodoView.h"
#include "ui/workspace/LoseAufgabeEditor.h"

#include <QApplication>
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

// QSaveFile writes to a temporary file and only commit() puts it in place of the target. The &&
// chain stops at a failed open or a short write, so commit() is then never reached and no
// half-written file is left under `pfad`.
bool schreiben(const QString& pfad, const QByteArray& bytes)
{
    QSaveFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Most of the volume comes from the size-driven generator call; the loop then only raises the
// number of projects to 200. If the generator already delivers 200 or more, the loop does not run
// and the count stays as it is.
std::vector<Project> projekteErzeugen()
{
    bench::ProjectGenerator generator;
    auto projekte = generator.projects(68 * 1024 * 1024);
    for (int i = int(projekte.size()); i < 200; ++i) {
        Project p = generator.project(i);
        // The filler projects lose their documents and keep at most ten tasks, so they raise the
        // project count while adding little to the file size.
        p.dokumente.clear();
        p.aufgaben.resize(std::min<std::size_t>(p.aufgaben.size(), 10));
        projekte.push_back(std::move(p));
    }
    return projekte;
}

// Everything but the ids and today's date follows from the index, so the mix is the same in each
// run. For example, i = 7 gives the context `intern`, not done, due in 7 % 20 - 5 = 2 days; i = 6
// is a multiple of 3 and gets no due date.
std::vector<LoseAufgabe> todosErzeugen()
{
    static const AufgabenKontext kontexte[] = {AufgabenKontext::lead, AufgabenKontext::intern, AufgabenKontext::akquise,
                                               AufgabenKontext::admin, AufgabenKontext::privat, AufgabenKontext::sonstiges};
    const QDateTime heute = QDate::currentDate().startOfDay();
    std::vector<LoseAufgabe> out;
    for (int i = 0; i < 500; ++i) {
        LoseAufgabe a = LoseAufgabe::neu();
        a.titel = QStringLiteral("Thema %1 nachfassen").arg(i);
        a.notiz = QStringLiteral("Beschreibung von Thema %1").arg(i);
        a.kontext = kontexte[i % 6];
        a.erledigt = i % 5 == 0;
        // The offsets run from -5 to +14 days around today, so the time filters meet overdue,
        // current and later entries as well as undated ones.
        if (i % 3 != 0)
            a.faellig = Date::fromDateTime(heute.addDays(i % 20 - 5));
        a.nummer = i + 1;
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Declared before the application and the stores, so it is destroyed after them and the
    // directory outlives its users. The variables have to be set before QApplication is
    // constructed, which picks the platform plugin from QT_QPA_PLATFORM.
    QTemporaryDir ordner;
    qputenv("XDG_DATA_HOME", ordner.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", ordner.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString daten = ordner.path() + QStringLiteral("/kontorix");
    QDir().mkpath(daten);
    PersonStore::Datei pool;
    pool.loseAufgaben = todosErzeugen();
    // Both files have to be in place before the stores below are constructed, as nothing else
    // hands them this data.
    if (!schreiben(daten + QStringLiteral("/projects.json"), *encodeJson(projekteErzeugen()))
        || !schreiben(daten + QStringLiteral("/personen.json"), *encodeJson(pool))) {
        std::fprintf(stderr, "Daten nicht geschrieben\n");
        return 1;
    }
    ProjectStore projects;
    PersonStore personen;
    SyncEngine sync;
    UserDefaults& defaults = UserDefaults::shared();
    std::size_t aufgaben = 0;
    for (const Project& p : projects.projects())
        aufgaben += p.aufgaben.size();

    // Baseline: one plain pass counting the open tasks.
    volatile int senke = 0;
    const double schlicht = bench::medianMs(21, [&] {
        int n = 0;
        for (const Project& p : projects.projects())
            for (const ProjektAufgabe& a : p.aufgaben)
                n += a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen;
        // Storing into a volatile keeps the optimizer from dropping the counting loop, whose
        // result is not used otherwise.
        senke = n;
    });

    const TodoFilter zeitFilter[] = {TodoFilter::zeit(TodoFilter::Art::heute), TodoFilter::zeit(TodoFilter::Art::woche),
                                     TodoFilter::zeit(TodoFilter::Art::offen),
                                     TodoFilter::zeit(TodoFilter::Art::erledigt)};
    const double zaehlen = bench::medianMs(11, [&] {
        // The model is built inside the measured work, so its construction counts and no state
        // kept in it carries over from one run to the next.
        AufgabenModell modell(personen, projects, sync, defaults);
        int n = 0;
        for (const TodoFilter& f : zeitFilter)
            n += modell.anzahl(f);
        senke = n;
    });

    std::unique_ptr<DailyTodoView> liste;
    const DailyTodoView::Umgebung u{personen, projects, sync, defaults};
    // The UI thread's own processor time beside the wall time: on a busy
    // machine it tells the list's work from waiting for a processor.
    std::vector<double> zeichnenCpu;
    const double zeichnen = bench::medianMs(
        11,
        [&] {
            const double cpu = bench::threadCpuMs();
            liste = std::make_unique<DailyTodoView>(u, TodoFilter::zeit(TodoFilter::Art::offen),
                                                    DailyTodoView::Aktionen{});
            liste->resize(1200, 900);
            liste->show();
            // show() leaves painting to the event loop; handling the pending events here brings it
            // into the measured time.
            QCoreApplication::processEvents();
            zeichnenCpu.push_back(bench::threadCpuMs() - cpu);
        },
        [&] { liste.reset(); });
    std::ranges::sort(zeichnenCpu);

    // One keystroke in the editor's title, with the list and the sidebar counts listening.
    AufgabenModell modell(personen, projects, sync, defaults);
    liste = std::make_unique<DailyTodoView>(u, TodoFilter::zeit(TodoFilter::Art::offen), DailyTodoView::Aktionen{});
    liste->resize(1200, 900);
    liste->show();
    QCoreApplication::processEvents();
    // Entry 1 as generated is open, since 1 % 5 is not 0, and was due four days ago; entry 0 would
    // be a finished one.
    LoseAufgabeEditor* editor = liste->bearbeiten(personen.loseAufgaben()[1].id);
    QCoreApplication::processEvents();
    QLineEdit* titel = editor->findChild<QLineEdit*>(QStringLiteral("titelFeld"));
    titel->setFocus();
    // Moves the cursor to the end without selecting, so each key press appends an "a" instead of
    // replacing the title.
    titel->end(false);
    const double taste = bench::medianMs(41, [&] {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // sendEvent returns only after the field has handled the key, so the counts below already
        // follow the edit. Unlike the sidebar measurement above, they use one model that lives
        // across all runs.
        QApplication::sendEvent(titel, &druck);
        int n = 0;
        for (const TodoFilter& f : zeitFilter)
            n += modell.anzahl(f);
        for (AufgabenKontext k : alleAufgabenKontexte)
            n += modell.anzahl(TodoFilter::fuer(k));
        senke = n;
        // Work the key press has posted to the event loop, such as repaints, is handled here and
        // so belongs to the measured keystroke.
        QCoreApplication::processEvents();
    });
    personen.flush();

    std::printf("%zu Projekte, %zu Aufgaben, %zu lose To-dos\n", projects.projects().size(), aufgaben,
                personen.loseAufgaben().size());
    std::printf("schlichter Durchlauf (offene Aufgaben zählen): %s ms\n", bench::zahl(schlicht, 2).constData());
    std::printf("Seitenleiste, vier Zeitfilter:                  %s ms\n", bench::zahl(zaehlen, 2).constData());
    std::printf("Tagesliste \"Alle offenen\" zeichnen:            %s ms (UI-Thread-CPU, Median: %s ms)\n",
                bench::zahl(zeichnen, 2).constData(), bench::zahl(zeichnenCpu[zeichnenCpu.size() / 2], 2).constData());
    // This is the sum of two separately taken medians, not the median of a combined run.
    std::printf("zusammen (Grenze 20 ms):                        %s ms\n", bench::zahl(zaehlen + zeichnen, 2).constData());
    std::printf("ein Tastendruck im Titel (Grenze 16 ms):        %s ms\n", bench::zahl(taste, 2).constData());
    return 0;
}
