// The local search over 2 000 meetings of 300 transcript segments each and
// 200 projects, against a plain case-insensitive substring scan of the same
// texts in the same run (target: at most 1.5 times the scan). Then the same
// search on the thread pool while the UI thread's event loop keeps ticking:
// the longest pause between two ticks shows that typing never waits for it.
// Medians of five runs.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "ai/SearchService.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using kx::bench::medianMs;

const char* const woerter[] = {
    "Angebot", "Termin", "Kunde", "Lieferung", "Planung", "Freigabe", "Schnittstelle", "Prüfung", "Budget",
    "Änderung", "Abnahme", "Risiko", "Entscheidung", "Server", "Anforderung", "Gespräch", "Rückmeldung", "Woche",
    "Vertrag", "Konzept", "Übergabe", "Team", "Datenbank", "Bericht", "Qualität", "Ressourcen", "Zeitplan",
    "und", "die", "der", "wir", "noch", "bis", "für", "mit", "nicht", "dann", "sollten", "machen", "klären",
};

QString satz(std::mt19937& zufall, int woerterProSatz)
{
    std::uniform_int_distribution<int> wahl(0, int(std::size(woerter)) - 1);
    QString s;
    for (int i = 0; i < woerterProSatz; ++i) {
        if (i > 0)
            s += u' ';
        s += QString::fromUtf8(woerter[wahl(zufall)]);
    }
    // Now and then the word searched for, in changing spelling.
    if (std::uniform_int_distribution<int>(0, 199)(zufall) == 0)
        s += QStringLiteral(" MIGRATION der Gebühren");
    return s + u'.';
}

struct Daten {
    std::vector<kx::Session> sessions;
    std::vector<kx::Project> projects;
};

Daten erzeugen(int meetings, int segmente, int projekte)
{
    std::mt19937 zufall(20260305);
    Daten d;
    d.sessions.reserve(std::size_t(meetings));
    for (int m = 0; m < meetings; ++m) {
        kx::Session s;
        s.id = QStringLiteral("20260101-%1").arg(m, 6, 10, QLatin1Char('0'));
        s.title = QStringLiteral("Jour fixe %1").arg(m);
        s.notes = satz(zufall, 12);
        s.projectId = QStringLiteral("p%1").arg(m % projekte);
        for (int i = 0; i < segmente; ++i)
            s.segments.push_back(kx::Segment{.text = satz(zufall, 14)});
        d.sessions.push_back(std::move(s));
    }
    for (int p = 0; p < projekte; ++p) {
        kx::Project pr;
        pr.id = QStringLiteral("p%1").arg(p);
        pr.name = QStringLiteral("Projekt %1").arg(p);
        pr.systemwissen = satz(zufall, 60);
        pr.notes = satz(zufall, 40);
        for (int a = 0; a < 40; ++a)
            pr.aufgaben.push_back({.titel = satz(zufall, 5), .notizen = satz(zufall, 20)});
        for (int r = 0; r < 10; ++r)
            pr.risiken.push_back({.titel = satz(zufall, 5), .gegenmassnahme = satz(zufall, 15)});
        for (int k = 0; k < 3; ++k)
            pr.dokumente.push_back({.name = QStringLiteral("Dokument %1.pdf").arg(k), .text = satz(zufall, 800)});
        d.projects.push_back(std::move(pr));
    }
    return d;
}

template<class T> std::vector<const T*> zeiger(const std::vector<T>& v)
{
    std::vector<const T*> out;
    out.reserve(v.size());
    for (const T& r : v)
        out.push_back(&r);
    return out;
}

// The baseline: every term counted in every text with Qt's case-insensitive search.
qint64 substringScan(const std::vector<QString>& texte, const QStringList& terme)
{
    qint64 treffer = 0;
    for (const QString& text : texte)
        for (const QString& term : terme)
            for (qsizetype pos = text.indexOf(term, 0, Qt::CaseInsensitive); pos >= 0;
                 pos = text.indexOf(term, pos + term.size(), Qt::CaseInsensitive))
                ++treffer;
    return treffer;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    QCoreApplication app(argc, argv);
    const int meetings = argc > 1 ? kx::bench::anzahlLesen(argv[1], "Meetings") : 2000;
    const int runs = std::max(1, argc > 2 ? kx::bench::anzahlLesen(argv[2], "Läufe") : 5);
    const QString query = argc > 3 ? QString::fromUtf8(argv[3]) : QStringLiteral("Migration Gebühren");

    const Daten daten = erzeugen(meetings, 300, 200);
    const auto sessions = zeiger(daten.sessions);
    const auto projects = zeiger(daten.projects);
    std::vector<QString> texte;
    qsizetype zeichen = 0;
    for (const kx::Session& s : daten.sessions)
        texte.push_back(kx::SearchService::searchableText(s));
    for (const kx::Project& p : daten.projects)
        texte.push_back(kx::SearchService::searchableText(p));
    for (const QString& t : texte)
        zeichen += t.size();
    const QStringList terme = kx::SearchService::terms(query);
    std::printf("Eingabe: %d Meetings à 300 Segmente, 200 Projekte, %s Mio. Zeichen; Anfrage \"%s\"\n", meetings,
                kx::bench::zahl(double(zeichen) / 1e6, 1).constData(), query.toUtf8().constData());

    std::vector<kx::SearchHit> hits;
    qint64 scanTreffer = 0;
    const double suche = medianMs(runs, [&] {
        hits = kx::SearchService::search(query, kx::SearchScope::global(), sessions, projects);
    });
    const double scan = medianMs(runs, [&] { scanTreffer = substringScan(texte, terme); });
    qint64 summe = 0;
    for (const kx::SearchHit& h : hits)
        summe += h.score;
    // Both count the same matches here (the query has no diacritics the scan would miss), or the times say nothing.
    if (summe != scanTreffer) {
        std::fprintf(stderr, "Treffer weichen ab: Suche %lld, Scan %lld\n", static_cast<long long>(summe),
                     static_cast<long long>(scanTreffer));
        return 1;
    }

    // The search off the UI thread: how long does the event loop stand still?
    QElapsedTimer uhr;
    qint64 laengstePause = 0;
    qint64 letzterTick = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 jetzt = uhr.elapsed();
        laengstePause = std::max(laengstePause, jetzt - letzterTick);
        letzterTick = jetzt;
    });
    QFutureWatcher<std::vector<kx::SearchHit>> beobachter;
    QObject::connect(&beobachter, &QFutureWatcher<std::vector<kx::SearchHit>>::finished, &app, &QCoreApplication::quit);
    uhr.start();
    tick.start();
    beobachter.setFuture(QtConcurrent::run([&] {
        return kx::SearchService::search(query, kx::SearchScope::global(), sessions, projects);
    }));
    app.exec();
    const qint64 imHintergrund = uhr.elapsed();

    std::printf("Suche (SearchService::search):      %8s ms, %zu Treffer, %lld Fundstellen\n", kx::bench::zahl(suche, 1).constData(), hits.size(),
                static_cast<long long>(summe));
    std::printf("Substring-Scan (Qt::CaseInsensitive): %6s ms\n", kx::bench::zahl(scan, 1).constData());
    std::printf("Verhältnis Suche/Scan:                 %s (Ziel <= 1.5)\n", kx::bench::zahl(suche / scan, 3).constData());
    std::printf("Suche im Thread-Pool: %lld ms, längste Pause des UI-Threads dabei: %lld ms\n",
                static_cast<long long>(imHintergrund), static_cast<long long>(laengstePause));
    // Over the target is a figure too: the exit code says only whether the bench measured.
    return 0;
}
