// Linking 2 000 texts of about 300 characters against 30 participants and
// 200 pool persons with one shared set of compiled patterns, beside a
// case-insensitive QString::indexOf search of the same variants in the
// same texts (the baseline), and beside compiling the patterns per text.
//
//   person_links
#include "base/Ortszeit.h"
#include "model/PersonLinker.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"

#include <QRandomGenerator>

#include <cstdio>

namespace {

using namespace kx;

// Draws names and texts from a seeded generator, derives one candidate list from them, and hands
// that same list to three timed lambdas, so the figures differ only in how the texts are searched.
// The two counts are reset at the start of each run, so the printed values belong to a single
// pass. The data must be complete before the candidates are derived, and the candidates before
// timing starts.
const QStringList vornamen{"Eva", "Timo", "Jan", "Olaf", "Anna", "Bernd", "Carla", "Dieter", "Elif", "Frank",
                           "Gül", "Hanna", "Ivo", "Jörg", "Katrin", "Lars", "Mira", "Nils", "Oksana", "Paul"};
const QStringList nachnamen{"Lindner", "Roth", "Meyer", "Kühn", "Berg", "Schmidt", "Özdemir", "Wagner", "Becker",
                            "Hoffmann", "Schäfer", "Koch", "Richter", "Klein", "Wolf", "Neumann", "Schwarz"};
const QStringList woerter{"Abnahme", "Budget", "Zeitplan", "Risiko", "Kunde", "Schnittstelle", "Lieferant", "Freigabe",
                          "Prüfung", "Meilenstein", "mit", "und", "klärt", "bis", "Freitag", "Statik", "Termin"};

QString name(QRandomGenerator& rng)
{
    return vornamen[int(rng.bounded(vornamen.size()))] + u' ' + nachnamen[int(rng.bounded(nachnamen.size()))];
}

} // namespace

int main()
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    QRandomGenerator rng(20261214);
    std::vector<Beteiligter> beteiligte;
    for (int i = 0; i < 30; ++i)
        beteiligte.push_back({.id = QUuid::createUuid(), .name = name(rng)});
    std::vector<Person> pool;
    for (int i = 0; i < 200; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        // The number makes each pool name unique, since 20 first and 17 last names give just 340
        // pairs. A full pool name such as "Eva Roth 17" does not occur in the texts, which take
        // their names from the participants.
        p.name = name(rng) + QStringLiteral(" %1").arg(i);
        pool.push_back(p);
    }
    QStringList texte;
    for (int i = 0; i < 2000; ++i) {
        QString t;
        // Whole pieces are appended until the length reaches 300, so a text ends between 300 and
        // 315 characters: the longest piece is a 15-letter name plus a space, added at 299 at the
        // latest. About one piece in eight is a name.
        while (t.size() < 300)
            t += (rng.bounded(8) == 0 ? beteiligte[rng.bounded(int(beteiligte.size()))].name
                                      : woerter[int(rng.bounded(woerter.size()))])
                + u' ';
        texte << t;
    }

    const std::vector<PersonLinker::Kandidat> kandidaten = PersonLinker::kandidaten(beteiligte, pool);
    std::size_t links = 0;
    const double geteilt = bench::medianMs(5, [&] {
        // Built inside the timed lambda, so the shared figure covers one compilation plus all 2
        // 000 texts.
        const PersonLinker::Muster muster(kandidaten);
        links = 0;
        for (const QString& t : texte)
            links += muster.verweise(t).size();
    });
    std::size_t treffer = 0;
    const double indexOf = bench::medianMs(5, [&] {
        treffer = 0;
        for (const QString& t : texte)
            for (const PersonLinker::Kandidat& k : kandidaten)
                for (qsizetype at = t.indexOf(k.variante, 0, Qt::CaseInsensitive); at >= 0;
                     at = t.indexOf(k.variante, at + 1, Qt::CaseInsensitive))
                    ++treffer;
    });
    // A single run over 200 texts, scaled by ten: 40 ms measured is reported as 400 ms.
    const double jeText = bench::medianMs(1, [&] {
        for (const QString& t : texte.mid(0, 200))
            PersonLinker::Muster(kandidaten).verweise(t);
    }) * 10.0;

    std::printf("person_links: %lld texts, %zu candidates, %zu links, %zu indexOf hits\n", qlonglong(texte.size()),
                kandidaten.size(), links, treffer);
    std::printf("  shared compiled patterns        %8s ms (limit 150)\n", kx::bench::zahl(geteilt, 2).constData());
    std::printf("  QString::indexOf, same variants %8s ms (baseline)\n", kx::bench::zahl(indexOf, 2).constData());
    std::printf("  ratio                           %8s\n", kx::bench::zahl(indexOf > 0 ? geteilt / indexOf : 0.0, 2).constData());
    std::printf("  patterns compiled per text      %8s ms (200 texts, times 10)\n", kx::bench::zahl(jeText, 2).constData());
    const bool gut = geteilt <= 150;
    std::printf("  %s\n", gut ? "within the limit" : "OVER THE LIMIT");
    // Over the limit is a figure too: the exit code says only whether the bench measured.
    return 0;
}
