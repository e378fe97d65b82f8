/*
 * Produces projects filled with random but repeatable content from one seeded generator. project()
 * builds the lists in an order that lets later ones point into earlier ones: participants, gates
 * and sprints before tasks, tasks before feedback and suggestions, flows before their runs.
 * projects() strings such projects together up to a JSON size, and grossesProjekt() enlarges one
 * by copying. All helpers draw from the same m_rng, so an added, removed or reordered draw changes
 * everything generated after it.
 */
#include "support/ProjectGenerator.h"

#include "support/BenchUmgebung.h"

#include "base/JsonCoding.h"

namespace kx::bench {

namespace {

// Several words carry umlauts or ß, so the generated text is not plain ASCII. words() decodes the
// entries with fromUtf8, which needs this source to be compiled as UTF-8.
const char* const wordList[] = {"Abnahme", "Prüfung", "Schnittstelle", "Übergabe", "Lastenheft", "Größe",
                                "Termin", "Risiko", "Meilenstein", "Straße", "Änderung", "Dokumentation",
                                "Migration", "Schulung", "Freigabe", "Budget", "Lieferant", "Konzept"};

// Picks one enumerator of E with equal chance. bounded() excludes its upper limit, so the index
// stays inside the array that allCases gives.
template<class E> E pick(QRandomGenerator& rng)
{
    constexpr auto cases = allCases<E>();
    return cases[rng.bounded(int(cases.size()))];
}

} // namespace

// Joins random entries of wordList with single spaces; words may repeat, and a count of zero gives
// an empty string.
QString ProjectGenerator::words(int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QString::fromUtf8(wordList[below(int(std::size(wordList)))]);
    }
    return s;
}

// Takes the 16 bytes from m_rng instead of calling QUuid::createUuid(), so that the ids repeat
// with the seed. No version or variant bits are set. fromRfc4122 needs exactly 16 bytes, which the
// two 64-bit values supply.
QUuid ProjectGenerator::uuid()
{
    quint64 raw[2] = {m_rng.generate64(), m_rng.generate64()};
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(raw), 16));
}

// Adds up to 39 999 999 whole units and a fraction in thousandths to a fixed base, so nearly all
// dates have decimals when written as a number.
Date ProjectGenerator::date()
{
    return Date{780000000.0 + below(40000000) + below(1000) / 1000.0};
}

// A miss costs one draw, a hit costs the draws of date() as well, so the outcome also shifts what
// is generated next.
std::optional<Date> ProjectGenerator::maybeDate()
{
    return chance(50) ? std::optional(date()) : std::nullopt;
}

std::optional<QUuid> ProjectGenerator::maybeUuid()
{
    return chance(50) ? std::optional(uuid()) : std::nullopt;
}

// Fills the buffer with random bytes and stores them as Base64, which grows them by a third: 2 KB
// are 2048 bytes and become 2732 characters. groesse keeps the raw 2048.
ProjektDokument ProjectGenerator::dokument(int kiloBytes)
{
    QByteArray bytes(kiloBytes * 1024, Qt::Uninitialized);
    // fillRange writes whole 32-bit words. A multiple of 1024 bytes divides by four without rest,
    // so no uninitialised byte is left over.
    m_rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    ProjektDokument d;
    d.name = words(2) + QStringLiteral(".pdf");
    d.originalPath = QStringLiteral("/home/eva/Projekte/") + d.name;
    d.text = words(120);
    d.addedAt = date();
    d.dateiBase64 = bytes.toBase64();
    d.mimeTyp = QStringLiteral("application/pdf");
    d.groesse = bytes.size();
    d.art = pick<DokumentArt>(m_rng);
    d.ordnerId = maybeUuid();
    d.fassung = 1 + below(4);
    return d;
}

Beteiligter ProjectGenerator::beteiligter(int nummer)
{
    // Initialisers in braces are evaluated from left to right, which fixes the order of the draws.
    // As arguments of an ordinary function call they would have no such order.
    return Beteiligter{.id = uuid(), .name = words(2), .funktion = words(1), .organisation = words(2),
                       .email = QStringLiteral("person%1@example.org").arg(nummer), .telefon = QStringLiteral("+49 40 1234-%1").arg(nummer),
                       .notizen = words(8), .personId = maybeUuid(), .firmaId = maybeUuid(), .nummer = nummer};
}

Taetigkeit ProjectGenerator::taetigkeit()
{
    // Hours run from 0 to 9.75 in quarters, so a booking of zero hours can occur.
    Taetigkeit t{.id = uuid(), .datum = date(), .stunden = below(40) / 4.0, .notiz = words(6), .personId = maybeUuid(),
                 .fakturierbar = chance(80), .abrechnungsartId = maybeUuid(), .erstelltAm = date()};
    // About three bookings in a hundred carry a document, which keeps the Base64 share of a
    // project small beside its many bookings.
    if (chance(3))
        t.dokumente.push_back(dokument(2));
    return t;
}

// Builds one task that refers to what p holds so far. p must already have participants, because
// one is picked without a check; gates, sprints and earlier tasks may be empty and are then
// skipped.
ProjektAufgabe ProjectGenerator::aufgabe(int nummer, const Project& p)
{
    ProjektAufgabe a;
    a.id = uuid();
    a.titel = words(5);
    a.art = pick<ProjektAufgabe::Art>(m_rng);
    a.status = pick<ProjektAufgabeStatus>(m_rng);
    a.fortschritt = below(101);
    a.faellig = maybeDate();
    a.verantwortlich = p.beteiligte[below(int(p.beteiligte.size()))].name;
    // Drawn independently of the name above, so this id does not lead to the participant who is
    // named.
    a.verantwortlichId = maybeUuid();
    if (!p.gates.empty() && chance(60))
        a.gateId = p.gates[below(int(p.gates.size()))].id;
    a.notizen = words(25);
    a.quelle = QStringLiteral("manuell");
    a.createdAt = date();
    a.aufwandPT = below(80) / 4.0;
    a.restaufwandPT = below(40) / 4.0;
    // The count is drawn once, when the loop starts, giving 0 to 2 entries. Counting down avoids a
    // draw in the loop condition, which would be repeated on each pass. The loops below work the
    // same way.
    for (int i = below(3); i > 0; --i)
        a.skillIds.push_back(uuid());
    // p.aufgaben holds only the tasks finished before this one, so a dependency always points
    // backwards and no cycle can form. The first task never has one.
    if (!p.aufgaben.empty() && chance(30))
        a.abhaengigkeiten.push_back(p.aufgaben[below(int(p.aufgaben.size()))].id);
    for (int i = below(4); i > 0; --i)
        a.subtasks.push_back({uuid(), words(4), pick<ProjektAufgabeStatus>(m_rng), chance(50) ? std::optional(below(8) / 2.0) : std::nullopt});
    for (int i = below(3); i > 0; --i)
        a.kontext.push_back({.id = uuid(), .art = KontextRef::Art::link, .titel = words(3),
                             .url = QStringLiteral("https://wiki.example.org/seite/%1").arg(below(100000)), .text = words(10)});
    for (int i = below(4); i > 0; --i)
        a.checkliste.push_back({uuid(), words(4), chance(50)});
    a.nummer = nummer;
    a.budgetPT = chance(30) ? std::optional(below(100) / 2.0) : std::nullopt;
    for (int i = below(8); i > 0; --i)
        a.taetigkeiten.push_back(taetigkeit());
    if (chance(8))
        a.dokumente.push_back(dokument(3));
    a.kategorie = words(1);
    if (!p.sprints.empty() && chance(40))
        a.sprintId = p.sprints[below(int(p.sprints.size()))].id;
    return a;
}

ProjektRisiko ProjectGenerator::risiko(int nummer)
{
    return ProjektRisiko{.id = uuid(), .titel = words(5), .wahrscheinlichkeit = 1 + below(3), .auswirkung = 1 + below(3),
                         .gegenmassnahme = words(15), .status = pick<ProjektRisiko::RisikoStatus>(m_rng),
                         .ownerId = maybeUuid(), .quelle = QStringLiteral("manuell"), .nummer = nummer};
}

// Needs at least one task in p, since the suggestion refers to a random one without checking for
// an empty list.
PLVorschlag ProjectGenerator::vorschlag(const Project& p)
{
    PLVorschlag v;
    v.id = uuid();
    v.quelle = QStringLiteral("ki");
    v.quelleLabel = QStringLiteral("Projektauswertung");
    v.typ = pick<PLVorschlag::Typ>(m_rng);
    v.beschreibung = words(20);
    v.belegText = words(15);
    v.belegSessionId = QStringLiteral("20260115-090000");
    v.belegZeitmarke = below(36000) / 10.0;
    v.aufgabeId = p.aufgaben[below(int(p.aufgaben.size()))].id;
    v.zielStatus = pick<ProjektAufgabeStatus>(m_rng);
    v.neuerTitel = words(4);
    v.neueArt = QStringLiteral("task");
    v.ownerName = words(2);
    v.zustand = pick<PLVorschlag::Zustand>(m_rng);
    v.erstelltAm = date();
    v.entschiedenAm = maybeDate();
    return v;
}

Notiz ProjectGenerator::notiz(const QString& projektId)
{
    Notiz n{.id = uuid(), .projektId = projektId, .herkunft = pick<Notiz::Herkunft>(m_rng),
            .zustand = pick<Notiz::Zustand>(m_rng), .erstelltAm = date(), .autorId = maybeUuid()};
    // One to three versions, numbered from 1 without gaps in the order they are stored.
    const int fassungen = 1 + below(3);
    for (int i = 1; i <= fassungen; ++i)
        n.fassungen.push_back({uuid(), i, words(60), date(), maybeUuid()});
    if (chance(30)) {
        ProtokollDoc doc{.projekt = words(3), .titel = words(4), .anlass = words(5), .teilnehmende = words(6), .hinweis = words(4)};
        doc.kontext = {words(10), words(12)};
        doc.verantwortlichkeiten = {{words(2), words(1), words(5)}};
        doc.festlegungen = {words(8), words(8)};
        doc.todos = {{words(5), words(2), words(2)}};
        doc.termine = {{words(2), words(4)}};
        doc.naechsterMeilenstein = words(3);
        n.protokoll = doc;
    }
    return n;
}

// Builds a process with six steps. Whether a step is done and whether it has a completion date are
// separate draws, so either can occur without the other.
ProzessInstanz ProjectGenerator::prozess()
{
    ProzessInstanz p{.id = uuid(), .vorlageId = maybeUuid(), .name = words(3), .kategorie = pick<ProzessKategorie>(m_rng),
                     .gestartetAm = date()};
    for (int i = 0; i < 6; ++i)
        p.punkte.push_back({.id = uuid(), .titel = words(4), .hinweis = words(8), .rolle = words(1), .optional = chance(20),
                            .erledigt = chance(50), .erledigtAm = maybeDate(), .verantwortlichId = maybeUuid(),
                            .faellig = maybeDate(), .notiz = words(5)});
    return p;
}

// The index shapes only the id and the short name. All other random content depends on how far
// m_rng has advanced, so a second call with the same index gives a different project.
Project ProjectGenerator::project(int index)
{
    Project p;
    // The index is turned into a two-digit part from 01 to 12 and a running number: index 13 gives
    // "202502-100013". The running number keeps ids apart when the first part repeats after twelve
    // projects.
    p.id = QStringLiteral("2025%1-%2").arg(1 + index % 12, 2, 10, QLatin1Char('0')).arg(100000 + index, 6, 10, QLatin1Char('0'));
    p.name = words(3);
    p.createdAt = date();
    p.notes = words(80);
    p.systemwissen = words(40);
    for (int i = 0; i < 6; ++i)
        p.dokumente.push_back(dokument(2 + below(5)));
    for (int i = 1; i <= 12; ++i)
        p.beteiligte.push_back(beteiligter(i));
    for (int i = 0; i < 4; ++i)
        p.firmen.push_back({uuid(), words(2), pick<ProjektFirma::Rolle>(m_rng), words(6)});
    p.governance = words(30);
    for (int i = 0; i < 8; ++i)
        p.raci.push_back({uuid(), words(3), words(2), words(2), words(4), words(4)});
    for (int i = 1; i <= 5; ++i)
        p.gates.push_back({.id = uuid(), .name = words(2), .zweck = words(8), .kriterien = {words(4), words(4), words(4)},
                           .zieldatum = maybeDate(), .freigegeben = chance(40), .reihenfolge = i, .nummer = i, .budgetPT = below(50) * 1.0});
    for (int i = 1; i <= 6; ++i)
        p.sprints.push_back({uuid(), QStringLiteral("Sprint %1").arg(i), words(6), date(), date(), chance(50), i});
    // aufgabe() returns a finished value before push_back changes the list it has been reading, so
    // handing over p itself works.
    for (int i = 1; i <= 150; ++i)
        p.aufgaben.push_back(aufgabe(i, p));
    for (int i = 1; i <= 10; ++i)
        p.risiken.push_back(risiko(i));
    for (int i = 0; i < 5; ++i)
        p.korrekturen.push_back({uuid(), words(2), words(2), maybeUuid()});
    // The limit of 150 repeats the number of tasks built above; with fewer tasks the index could
    // leave the vector.
    for (int i = 0; i < 40; ++i)
        p.rueckmeldungen.push_back({.id = uuid(), .aufgabeId = p.aufgaben[below(150)].id, .typ = pick<Rueckmeldung::Typ>(m_rng),
                                    .text = words(12), .statusAlt = pick<ProjektAufgabeStatus>(m_rng),
                                    .statusNeu = pick<ProjektAufgabeStatus>(m_rng), .datum = date()});
    for (int i = 0; i < 8; ++i)
        p.wissen.push_back({uuid(), pick<WissensEintrag::Art>(m_rng), words(2), QStringLiteral("https://intranet.example.org/%1").arg(i),
                            QStringLiteral("PROD"), words(5), words(10)});
    for (int i = 0; i < 20; ++i)
        p.vorschlaege.push_back(vorschlag(p));
    for (int i = 0; i < 6; ++i)
        p.notizen.push_back(notiz(p.id));
    p.planungAktiv = true;
    p.methode = pick<Projektmethode>(m_rng);
    p.wipLimits = {{QStringLiteral("inArbeit"), 5}, {QStringLiteral("inTest"), 3}};
    p.budgetPT = 400;
    p.standardTagessatz = 980.5;
    p.stundenProTag = 8;
    p.eskalationsSchwelle = 0.9;
    p.abrechnungsartIds = {uuid(), uuid()};
    p.serverVersion = below(200);
    p.analysis = ProjectAnalysis{words(6), words(60), {words(4), words(4)}, {words(5), words(5)}, {words(2), words(2), words(2)}};
    p.lastAnalyzedAt = date();
    p.analyzedMeetingIds = {QStringLiteral("20260115-090000"), QStringLiteral("20260203-100000")};
    p.wissensFingerprint = QStringLiteral("5d41402abc4b2a76b9719d911017c592ae2f4b8e0c4d8a1f2e3b7c6d9a0f1e2b");
    p.kuerzel = QStringLiteral("P%1").arg(index);
    // The counters equal the highest numbers given out above: 150 tasks, 5 gates, 12 participants
    // and 10 risks. They have to change together with those loops.
    p.nummernZaehler = {{QStringLiteral("aufgabe"), 150}, {QStringLiteral("gate"), 5}, {QStringLiteral("beteiligter"), 12}, {QStringLiteral("risiko"), 10}};
    p.gruppe = words(1);
    for (int i = 0; i < 2; ++i)
        p.prozesse.push_back(prozess());
    for (int i = 0; i < 4; ++i)
        p.flows.push_back({uuid(), words(3), chance(80), pick<Flow::Trigger>(m_rng), pick<Flow::Aktion>(m_rng), Flow::Modus::viaPLDialog, std::nullopt});
    for (int i = 0; i < 20; ++i)
        p.flowLaeufe.push_back({uuid(), p.flows[below(4)].id, words(3), date(), words(10), words(10), chance(50)});
    for (int i = 0; i < 10; ++i)
        p.zeitEingang.push_back(taetigkeit());
    // The first four entries are roots and the other eight hang below a random one of them. The
    // conditional reads a parent only from i = 4 on, when all four exist.
    for (int i = 0; i < 12; ++i)
        p.aktenplan.push_back({uuid(), words(2), i < 4 ? std::nullopt : std::optional(p.aktenplan[below(4)].id), i % 4, QString(),
                               std::nullopt});
    return p;
}

// Adds whole projects until their separately encoded sizes reach the limit, so the result
// overshoots by part of the last project. A limit of zero or less gives an empty list.
std::vector<Project> ProjectGenerator::projects(qsizetype targetBytes)
{
    std::vector<Project> out;
    qsizetype bytes = 0;
    targetBytes = kurzOder(targetBytes, targetBytes / 32);
    for (int index = 0; bytes < targetBytes; ++index) {
        out.push_back(project(index));
        // The encoding serves only to measure and is thrown away. A project that fails to encode
        // counts as zero bytes but stays in the list.
        bytes += encodeJson(out.back()).value_or(QByteArray()).size();
    }
    return out;
}

Project ProjectGenerator::grossesProjekt(int index)
{
    Project gross = project(index);
    // Copies of the original lists are the source, because push_back may move the elements of the
    // growing ones and the modulus has to stay fixed. With 150 tasks, 1850 copies are added, and
    // 12 participants get 188.
    const auto aufgaben = gross.aufgaben;
    const auto beteiligte = gross.beteiligte;
    for (std::size_t i = 0; gross.aufgaben.size() < 2000; ++i) {
        ProjektAufgabe a = aufgaben[i % aufgaben.size()];
        // Only the task's own id is renewed, and it differs from run to run. Bookings, sub-tasks
        // and dependencies keep the ids of the source task.
        a.id = QUuid::createUuid();
        a.nummer = 0;
        gross.aufgaben.push_back(std::move(a));
    }
    for (std::size_t i = 0; gross.beteiligte.size() < 200; ++i) {
        Beteiligter b = beteiligte[i % beteiligte.size()];
        b.id = QUuid::createUuid();
        b.nummer = 0;
        gross.beteiligte.push_back(std::move(b));
    }
    // Runs after both loops, once every copy is in place with its number reset to 0, so that no
    // copy brings along the number of its source.
    gross.nummerierungAbgleichen();
    return gross;
}

} // namespace kx::bench
