// The meetings list of the main window over 2 000, 4 000 and 8 000 stored
// meetings with transcripts (60 segments each) under 200 projects: one
// keystroke into the search (a single letter from an empty field, as the
// main window bench types them), and emptying the field again, each with the
// list's view laid out. The baseline of each size, in the same run: the list
// filled once over the loaded meetings. The first key is reported apart:
// it comes after the search texts were made in the background (how long
// that took is reported too) and must cost what the other keys cost.
//
//   meetings_search
#include "base/JsonCoding.h"
#include "base/Ortszeit.h"
#include "model/Project.h"
#include "model/Session.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/BesprechungsDaten.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/SidebarListe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace kx;

// The meetings as the main window bench makes them, the projects small.
bool datenErzeugen(const QString& ordner, int anzahl)
{
    QDir().mkpath(ordner);
    std::vector<Project> projekte;
    for (int i = 0; i < 200; ++i) {
        Project p;
        p.id = QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 60).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        p.name = QStringLiteral("Projekt %1").arg(i);
        p.createdAt = Date{double(i)};
        projekte.push_back(std::move(p));
    }
    const std::vector<Session> sessions = bench::besprechungen(anzahl, projekte);
    return bench::speichern(ordner + QStringLiteral("/projects.json"), *encodeJson(projekte))
        && bench::speichern(ordner + QStringLiteral("/sessions.json"), *encodeJson(sessions));
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v[v.size() / 2];
}

struct Ergebnis {
    std::size_t meetings = 0;
    double fuellen = 0;
    double vorbereiten = 0;
    double erstesZeichen = 0;
    double erstesZeichenUi = 0;
    int erstesZeichenTexte = 0;
    double zeichen = 0;
    double zeichenUi = 0;
    double leeren = 0;
    // A key's phases (medians): matching the texts and comparing the result
    // with the list shown, the model's row signals with what the view does
    // on them, the view's layout and paint.
    double filtern = 0;
    double signale = 0;
    double layout = 0;
    double malen = 0;
};

std::optional<Ergebnis> messen(int anzahl)
{
    QTemporaryDir ordner;
    qputenv("XDG_DATA_HOME", ordner.path().toUtf8());
    if (!datenErzeugen(ordner.filePath(QStringLiteral("kontorix")), anzahl))
        return std::nullopt;
    ProjectStore projects;
    SessionStore sessions;
    if (int(sessions.sessions().size()) != anzahl || projects.projects().empty())
        return std::nullopt;

    std::unique_ptr<MeetingsModell> modell;
    std::unique_ptr<SidebarListe> liste;
    const auto neu = [&] {
        liste = std::make_unique<SidebarListe>();
        modell = std::make_unique<MeetingsModell>(sessions, projects);
        liste->setSidebarModell(modell.get());
        liste->resize(320, 800);
        liste->show();
        QCoreApplication::processEvents();
    };
    Ergebnis e;
    e.meetings = sessions.sessions().size();
    e.fuellen = bench::medianMs(5, neu, [&] {
        liste.reset();
        modell.reset();
    });
    QElapsedTimer vorbereitet;
    vorbereitet.start();
    neu();
    if (modell->bereitetVor()) {
        // The search texts are made in the background after the load.
        QEventLoop warten;
        QObject::connect(modell.get(), &MeetingsModell::suchtexteVorbereitet, &warten, &QEventLoop::quit);
        QTimer::singleShot(60000, &warten, [&] { warten.exit(1); });
        if (warten.exec() != 0) {
            std::printf("Die Suchtexte von %d Besprechungen wurden nicht fertig\n", anzahl);
            return std::nullopt;
        }
    }
    e.vorbereiten = double(vorbereitet.nsecsElapsed()) / 1e6;
    if (modell->anzahlZeilen() != anzahl) {
        std::printf("%d Besprechungen, aber %d Zeilen in der Liste\n", anzahl, modell->anzahlZeilen());
        return std::nullopt;
    }

    // The first row signal of a key ends its matching; the first paint of
    // the viewport ends the view's layout.
    QElapsedTimer uhr;
    qint64 ersterSignal = -1, erstesMalen = -1;
    const auto signal = [&] {
        if (ersterSignal < 0)
            ersterSignal = uhr.nsecsElapsed();
    };
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeRemoved, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeInserted, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeMoved, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::modelAboutToBeReset, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::dataChanged, liste.get(), signal);
    struct MalUhr : QObject {
        std::function<void()> gemalt;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                gemalt();
            return false;
        }
    } malUhr;
    malUhr.gemalt = [&] {
        if (erstesMalen < 0)
            erstesMalen = uhr.nsecsElapsed();
    };
    liste->viewport()->installEventFilter(&malUhr);
    std::vector<double> filtern, signale, layout, malen;
    bool phasenZaehlen = false;
    const auto suchen = [&](const QString& text) {
        ersterSignal = erstesMalen = -1;
        uhr.start();
        modell->setSuche(text);
        const qint64 gefiltert = ersterSignal < 0 ? uhr.nsecsElapsed() : ersterSignal;
        liste->offenAnwenden();
        const qint64 signaleFertig = uhr.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 ende = uhr.nsecsElapsed();
        const qint64 gemalt = erstesMalen < 0 ? ende : erstesMalen;
        if (!phasenZaehlen)
            return;
        filtern.push_back(double(gefiltert) / 1e6);
        signale.push_back(double(signaleFertig - gefiltert) / 1e6);
        layout.push_back(double(gemalt - signaleFertig) / 1e6);
        malen.push_back(double(ende - gemalt) / 1e6);
    };
    const QStringList zeichen{"a", "q", "m", "z", "x", "b"};
    std::vector<double> wand, ui, leeren;
    for (int n = 0; n < 13; ++n) {
        QElapsedTimer t;
        const double cpu = bench::threadCpuMs();
        t.start();
        phasenZaehlen = n > 0;
        suchen(zeichen[n % zeichen.size()]);
        phasenZaehlen = false;
        wand.push_back(double(t.nsecsElapsed()) / 1e6);
        ui.push_back(bench::threadCpuMs() - cpu);
        if (n == 0)
            e.erstesZeichenTexte = modell->suchtexteBeimSuchen();
        // No word of the meetings holds an x: that search must empty the list.
        if (zeichen[n % zeichen.size()] == QStringLiteral("x") && modell->anzahlZeilen() != 0) {
            std::printf("Die Suche nach \"x\" zeigt %d Zeilen statt keiner: sie misst nichts\n", modell->anzahlZeilen());
            return std::nullopt;
        }
        t.restart();
        suchen(QString());
        leeren.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    e.erstesZeichen = wand.front();
    e.erstesZeichenUi = ui.front();
    wand.erase(wand.begin());
    ui.erase(ui.begin());
    e.zeichen = median(wand);
    e.zeichenUi = median(ui);
    e.leeren = median(leeren);
    e.filtern = median(filtern);
    e.signale = median(signale);
    e.layout = median(layout);
    e.malen = median(malen);
    return e;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<Ergebnis> ergebnisse;
    const int basis = bench::kurzOder(2000, 100);
    for (int anzahl : {basis, 2 * basis, 4 * basis}) {
        const auto e = messen(anzahl);
        if (!e) {
            std::fprintf(stderr, "Messung mit %d Besprechungen fehlgeschlagen\n", anzahl);
            return 1;
        }
        ergebnisse.push_back(*e);
    }
    std::printf("Besprechungssuche, Median aus 12 Zeichen (ein Buchstabe aus leerem Feld):\n");
    for (const Ergebnis& e : ergebnisse) {
        std::printf("  %5zu Besprechungen: Liste füllen (Basis) %7s ms; ein Zeichen %7s ms (UI-Thread %s ms) = %s × Füllen;"
                    " Suche leeren %s ms\n",
                    e.meetings, bench::zahl(e.fuellen, 2).constData(), bench::zahl(e.zeichen, 2).constData(),
                    bench::zahl(e.zeichenUi, 2).constData(), bench::zahl(e.zeichen / e.fuellen, 2).constData(),
                    bench::zahl(e.leeren, 2).constData());
        std::printf("         erstes Zeichen %7s ms (UI-Thread %s ms, dabei %d Suchtexte im UI-Thread gemacht) = %s × ein Zeichen;"
                    " Suchtexte im Hintergrund fertig nach %s ms\n",
                    bench::zahl(e.erstesZeichen, 2).constData(), bench::zahl(e.erstesZeichenUi, 2).constData(),
                    e.erstesZeichenTexte, bench::zahl(e.erstesZeichen / e.zeichen, 2).constData(),
                    bench::zahl(e.vorbereiten, 2).constData());
        std::printf("         ein Zeichen in Phasen: Texte prüfen und mit der Liste abgleichen %s ms, Zeilensignale mit der Liste %s ms, Layout %s ms, Malen %s ms\n",
                    bench::zahl(e.filtern, 2).constData(), bench::zahl(e.signale, 2).constData(),
                    bench::zahl(e.layout, 2).constData(), bench::zahl(e.malen, 2).constData());
    }
    const Ergebnis& gross = ergebnisse.back();
    std::printf("Ein Zeichen bei %zu Besprechungen: %s ms (Ziel ≤ 16); Wachstum 2 000 → 8 000: %s ×\n", gross.meetings,
                bench::zahl(gross.zeichen, 2).constData(), bench::zahl(gross.zeichen / ergebnisse.front().zeichen, 2).constData());
    return 0;
}
