// The meetings list of the main window over 2 000, 4 000 and 8 000 stored
// meetings with transcripts (60 segments each) under 200 projects: a word
// typed into the search key by key, as a user types it, and the field
// emptied again, each key with the list's view laid out and painted. One
// word is in every transcript, the other is one meeting's title. Each key is
// timed whole, as a user waits for it: the texts matched, the list changed,
// the view laid out and painted. It is reported with those three phases and
// with the growth of the whole key, and of its matching, from the smallest to
// the largest list. The baseline of each size, in the same run:
// the list filled once over the loaded meetings. The first key is reported
// apart: it comes after the search texts and their word index were made in
// the background (how long that took, and the memory then, is reported too,
// with the index's own making time and bytes).
//
// Every counted word starts from caches emptied the same way at every size:
// a buffer a few times the last-level cache is read through on the cores
// the bench runs on, between words, outside the timed keys. A word typed
// again right after itself finds what its keys read still in the caches:
// at 2 000 meetings that is nearly all of it, at 8 000 it is not, so the
// growth compared warm memory against cold. Rounds that type the word
// again without emptying the caches still run between them; their matching
// is reported beside, for what a user typing the same word again sees.
//
//   meetings_search
#include "base/JsonCoding.h"
#include "base/Ortszeit.h"
#include "base/ParallelFor.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/SuchIndex.h"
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
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using namespace kx;

// Reads a buffer of four times the last-level cache through, on the pool's
// threads too, so that no byte a key reads is left in a cache. A virtual
// machine may report its host's whole cache; a core reaches its own
// complex's, at most 64 MB on current processors.
class CachesLeeren {
public:
    CachesLeeren()
    {
        const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
        const std::size_t mb = std::size_t(1) << 20;
        const std::size_t cache = l3 > 0 ? std::min(std::size_t(l3), 64 * mb) : 32 * mb;
        // Written once: pages never written all read the one zero page.
        m_puffer.assign(bench::kurzOder(4 * cache, mb), 1);
    }
    double mb() const { return double(m_puffer.size()) / double(1 << 20); }
    void operator()()
    {
        constexpr std::size_t stueck = std::size_t(1) << 20;
        const std::size_t stuecke = (m_puffer.size() + stueck - 1) / stueck;
        parallelFor(stuecke, [&](std::size_t i) {
            unsigned summe = 0;
            for (std::size_t b = i * stueck; b < std::min(m_puffer.size(), (i + 1) * stueck); b += 64)
                summe += m_puffer[b];
            m_summe.fetch_add(summe, std::memory_order_relaxed);
        });
    }

private:
    std::vector<unsigned char> m_puffer;
    std::atomic<unsigned> m_summe{0};
};

// Counts the paints of the list's viewport.
class MalZaehler : public QObject {
public:
    explicit MalZaehler(int& gemalt) : m_gemalt(gemalt) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_gemalt;
        return false;
    }

private:
    int& m_gemalt;
};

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

constexpr int kalteRunden = 9;

struct Ergebnis {
    std::size_t meetings = 0;
    double fuellen = 0;
    double vorbereiten = 0;
    double speicher = 0;
    double indexMs = 0;
    double indexMb = 0;
    double erstesZeichen = 0;
    double erstesZeichenUi = 0;
    int erstesZeichenTexte = 0;
    std::vector<double> leeren;
    std::vector<QString> woerter;
    // One key's wall time until painted, and its phases: matching the texts
    // and comparing the result with the list, the list's change, the view
    // laid out and painted.
    struct Phasen {
        std::vector<double> taste, pruefen, liste, malen;
    };
    // By word and key count.
    struct Reihe {
        std::vector<std::vector<Phasen>> tasten;
        double median(std::size_t w, std::size_t n, std::vector<double> Phasen::*phase) const
        {
            return ::median(tasten[w][n].*phase);
        }
    };
    int tastenOhneMalen = 0; // keys that changed the list and were not painted
    Reihe kalt;  // each word from emptied caches
    Reihe warm;  // each word right after itself
};

std::optional<Ergebnis> messen(int anzahl, CachesLeeren& cachesLeeren)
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
    if (const SuchIndex* index = modell->suchIndex()) {
        e.indexMs = index->aufbauMs();
        e.indexMb = double(index->bytes()) / double(1 << 20);
    }
    // The buffer that empties the caches is written whole, so resident whole.
    e.speicher = bench::residentMemoryMb() - cachesLeeren.mb();
    if (modell->anzahlZeilen() != anzahl) {
        std::printf("%d Besprechungen, aber %d Zeilen in der Liste\n", anzahl, modell->anzahlZeilen());
        return std::nullopt;
    }

    // The first row signal of a key ends its matching.
    QElapsedTimer uhr;
    qint64 ersterSignal = -1;
    const auto signal = [&] {
        if (ersterSignal < 0)
            ersterSignal = uhr.nsecsElapsed();
    };
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeRemoved, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeInserted, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::rowsAboutToBeMoved, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::modelAboutToBeReset, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::layoutAboutToBeChanged, liste.get(), signal);
    QObject::connect(modell.get(), &QAbstractItemModel::dataChanged, liste.get(), signal);
    // A key that changed the list is done when it is painted. The view lays
    // itself out on a zero timer, and asks for its paint from there: one
    // pass of the event loop leaves that paint to the next key.
    int gemalt = 0;
    MalZaehler malZaehler(gemalt);
    liste->viewport()->installEventFilter(&malZaehler);
    Ergebnis::Phasen* phasen = nullptr;
    const auto suchen = [&](const QString& text) {
        ersterSignal = -1;
        const int vorher = modell->anzahlZeilen();
        const int gemaltVorher = gemalt;
        uhr.start();
        modell->setSuche(text);
        const qint64 gefiltert = ersterSignal < 0 ? uhr.nsecsElapsed() : ersterSignal;
        liste->offenAnwenden();
        const qint64 geaendert = uhr.nsecsElapsed();
        const bool listeGeaendert = ersterSignal >= 0 || modell->anzahlZeilen() != vorher;
        QCoreApplication::processEvents();
        for (int durchlauf = 0; listeGeaendert && gemalt == gemaltVorher && durchlauf < 3; ++durchlauf)
            QCoreApplication::processEvents();
        const qint64 fertig = uhr.nsecsElapsed();
        if (listeGeaendert && gemalt == gemaltVorher)
            ++e.tastenOhneMalen;
        if (!phasen)
            return;
        phasen->taste.push_back(double(fertig) / 1e6);
        phasen->pruefen.push_back(double(gefiltert) / 1e6);
        phasen->liste.push_back(double(geaendert - gefiltert) / 1e6);
        phasen->malen.push_back(double(fertig - geaendert) / 1e6);
    };
    // What a user types: a word key by key from an empty field, each key
    // narrowing what the one before found. One word is in every meeting's
    // transcript, the other names one meeting by its title.
    QString selten;
    for (const Session& s : sessions.sessions())
        if (s.title.endsWith(QStringLiteral(" %1").arg(bench::kurzOder(2000, 100) / 4 + 1)))
            selten = s.title.toLower();
    // Transcripts hold no digits: only titles that begin so hold the word.
    const int mitTitel = int(std::ranges::count_if(sessions.sessions(), [&](const Session& s) {
        return s.title.toLower().contains(selten);
    }));
    e.woerter = {QStringLiteral("budget"), selten};
    for (Ergebnis::Reihe* reihe : {&e.kalt, &e.warm})
        for (const QString& wort : e.woerter)
            reihe->tasten.emplace_back(std::size_t(wort.size()));
    // The first round warms up; then rounds from emptied caches and rounds
    // of the word again by turns, nine each: a key of a tenth of a
    // millisecond at 2 000 meetings is a figure a scheduler's tick moves.
    constexpr int runden = 2 * kalteRunden + 1;
    for (int runde = 0; runde < runden; ++runde) {
        const bool zaehlen = runde > 0;
        Ergebnis::Reihe& reihe = runde % 2 ? e.kalt : e.warm;
        for (std::size_t w = 0; w < e.woerter.size(); ++w) {
            const QString& wort = e.woerter[w];
            if (zaehlen && &reihe == &e.kalt)
                cachesLeeren();
            for (qsizetype n = 1; n <= wort.size(); ++n) {
                // The warm-up's first key is the first after the load.
                phasen = zaehlen ? &reihe.tasten[w][std::size_t(n - 1)] : nullptr;
                QElapsedTimer t;
                const double cpu = bench::threadCpuMs();
                t.start();
                suchen(wort.left(n));
                if (runde == 0 && w == 0 && n == 1) {
                    e.erstesZeichen = double(t.nsecsElapsed()) / 1e6;
                    e.erstesZeichenUi = bench::threadCpuMs() - cpu;
                    e.erstesZeichenTexte = modell->suchtexteBeimSuchen();
                }
            }
            phasen = nullptr;
            // A search that finds other rows than it should measures other work.
            const int erwartet = w == 0 ? anzahl : mitTitel;
            if (modell->anzahlZeilen() != erwartet) {
                std::printf("Die Suche nach \"%s\" zeigt %d Zeilen statt %d: sie misst nichts\n", qPrintable(wort),
                            modell->anzahlZeilen(), erwartet);
                return std::nullopt;
            }
            QElapsedTimer t;
            t.start();
            suchen(QString());
            if (runde > 0)
                e.leeren.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    return e;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    // Measured in the configuration the program runs with.
    kx::bench::heapWieFuerGrosseDaten();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    CachesLeeren cachesLeeren;
    std::vector<Ergebnis> ergebnisse;
    const int basis = bench::kurzOder(2000, 100);
    for (int anzahl : {basis, 2 * basis, 4 * basis}) {
        const auto e = messen(anzahl, cachesLeeren);
        if (!e) {
            std::fprintf(stderr, "Messung mit %d Besprechungen fehlgeschlagen\n", anzahl);
            return 1;
        }
        ergebnisse.push_back(*e);
    }
    const Ergebnis& klein = ergebnisse.front();
    const Ergebnis& gross = ergebnisse.back();
    std::printf("Besprechungssuche, ein Wort Taste für Taste aus leerem Feld, Median aus %d Runden; vor jedem Wort werden die"
                " Caches geleert (%s MB gelesen), bei jeder Größe gleich:\n",
                kalteRunden, bench::zahl(cachesLeeren.mb(), 0).constData());
    for (const Ergebnis& e : ergebnisse)
        std::printf("  %5zu Besprechungen: Liste füllen (Basis) %s ms; Suchtexte und Wortindex im Hintergrund fertig nach %s ms"
                    " (Index gebaut in %s ms, %s MB), Speicher danach %s MB (ohne den Puffer);"
                    " erstes Zeichen %s ms (UI-Thread %s ms, %d Suchtexte im UI-Thread gemacht); Suche leeren %s ms\n",
                    e.meetings, bench::zahl(e.fuellen, 2).constData(), bench::zahl(e.vorbereiten, 1).constData(),
                    bench::zahl(e.indexMs, 1).constData(), bench::zahl(e.indexMb, 2).constData(),
                    bench::zahl(e.speicher, 1).constData(), bench::zahl(e.erstesZeichen, 2).constData(),
                    bench::zahl(e.erstesZeichenUi, 2).constData(), e.erstesZeichenTexte, bench::zahl(median(e.leeren), 2).constData());
    using P = Ergebnis::Phasen;
    double langsamste = 0, staerkstesWachstum = 0, staerkstesPruefen = 0, staerkstesWarm = 0;
    for (std::size_t w = 0; w < gross.woerter.size(); ++w) {
        std::printf("  \"%s\": ganze Taste bei %zu / %zu / %zu Besprechungen (darin Texte prüfen + Liste ändern + Malen);"
                    " Wachstum der ganzen Taste, des Prüfens; beim selben Wort gleich wieder: Prüfen, Wachstum\n",
                    qPrintable(gross.woerter[w]), ergebnisse[0].meetings, ergebnisse[1].meetings, gross.meetings);
        for (std::size_t n = 0; n < gross.kalt.tasten[w].size(); ++n) {
            QByteArray zeile, warm;
            for (const Ergebnis& e : ergebnisse) {
                zeile += bench::zahl(e.kalt.median(w, n, &P::taste), 2) + " (" + bench::zahl(e.kalt.median(w, n, &P::pruefen), 2)
                    + " + " + bench::zahl(e.kalt.median(w, n, &P::liste), 2) + " + " + bench::zahl(e.kalt.median(w, n, &P::malen), 2)
                    + ") / ";
                warm += bench::zahl(e.warm.median(w, n, &P::pruefen), 2) + " / ";
            }
            const double wachstum = gross.kalt.median(w, n, &P::taste) / klein.kalt.median(w, n, &P::taste);
            const double wachstumPruefen = gross.kalt.median(w, n, &P::pruefen) / klein.kalt.median(w, n, &P::pruefen);
            const double wachstumWarm = gross.warm.median(w, n, &P::pruefen) / klein.warm.median(w, n, &P::pruefen);
            langsamste = std::max(langsamste, gross.kalt.median(w, n, &P::taste));
            staerkstesWachstum = std::max(staerkstesWachstum, wachstum);
            staerkstesPruefen = std::max(staerkstesPruefen, wachstumPruefen);
            staerkstesWarm = std::max(staerkstesWarm, wachstumWarm);
            zeile.chop(3);
            warm.chop(3);
            std::printf("    %-16s %s ms; %s ×, %s ×; warm %s ms; %s ×\n",
                        qPrintable(QStringLiteral("\"%1\"").arg(gross.woerter[w].left(qsizetype(n + 1)))), zeile.constData(),
                        bench::zahl(wachstum, 2).constData(), bench::zahl(wachstumPruefen, 2).constData(), warm.constData(),
                        bench::zahl(wachstumWarm, 2).constData());
        }
    }
    int ohneMalen = 0;
    for (const Ergebnis& e : ergebnisse)
        ohneMalen += e.tastenOhneMalen;
    std::printf("Langsamste ganze Taste bei %zu Besprechungen: %s ms (Ziel ≤ 8); stärkstes Wachstum einer ganzen Taste %zu → %zu:"
                " %s × (Ziel ≤ 4.5); des Prüfens %s ×, warm %s ×\n",
                gross.meetings, bench::zahl(langsamste, 2).constData(), klein.meetings, gross.meetings,
                bench::zahl(staerkstesWachstum, 2).constData(), bench::zahl(staerkstesPruefen, 2).constData(),
                bench::zahl(staerkstesWarm, 2).constData());
    if (ohneMalen > 0) {
        std::printf("%d Tasten änderten die Liste ohne zu malen: die Messung misst das Malen nicht\n", ohneMalen);
        return 1;
    }
    return 0;
}
