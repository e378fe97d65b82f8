// The rules area evaluates on the UI thread every time it appears: the five
// standard rules plus a ratio rule on a large project, with the debounce
// against a full history. Baseline in the same run: the gate criticality of
// the same project, which the ratio rule computes once itself.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "base/HugePageHeap.h"
#include "planning/Arbeitspool.h"
#include "rules/Flows.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using kx::bench::medianMs;

using namespace kx;

constexpr int aufgabenAnzahl = 2000;
constexpr int beteiligteAnzahl = 200; // every second one external
constexpr int rueckmeldungenAnzahl = 10000;
constexpr int gateAnzahl = 40;
constexpr int historie = 200;

Date am(const QDate& tag, int stunde)
{
    return Date::fromDateTime(QDateTime(tag, QTime(stunde, 0)));
}

struct Daten {
    Project projekt;
    std::vector<Person> personen;
    Date heute;
};

Daten erzeuge()
{
    std::mt19937 zufall(20251112);
    const auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    const QDate heute(2025, 11, 12);
    Daten d;
    d.heute = am(heute, 10);
    Project& p = d.projekt;
    p.id = QStringLiteral("gross");
    p.name = QStringLiteral("Großprojekt");
    p.planungAktiv = true;
    for (int i = 0; i < beteiligteAnzahl; ++i) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = QStringLiteral("Vorname%1 Nachname%2").arg(i).arg(i * 7 % 13);
        if (i % 2 == 0) {
            Person person;
            person.id = QUuid::createUuid();
            person.name = b.name;
            person.kapazitaetPT = wuerfel(2, 5);
            d.personen.push_back(person);
            b.personId = person.id;
        }
        p.beteiligte.push_back(b);
    }
    for (int g = 0; g < gateAnzahl; ++g) {
        ProjektGate gate;
        gate.id = QUuid::createUuid();
        gate.name = QStringLiteral("G%1").arg(g);
        gate.reihenfolge = g;
        gate.freigegeben = g < 5;
        gate.zieldatum = am(heute.addDays(7 * g - 30), 12);
        p.gates.push_back(gate);
    }
    for (int k = 0; k < aufgabenAnzahl; ++k) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Aufgabe %1").arg(k);
        a.art = k % 10 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.status = ProjektAufgabe::Status(wuerfel(0, 5));
        a.gateId = p.gates[std::size_t(wuerfel(0, gateAnzahl - 1))].id;
        a.restaufwandPT = wuerfel(0, 20) / 2.0;
        if (wuerfel(0, 2) > 0)
            a.faellig = am(heute.addDays(wuerfel(-60, 60)), 17);
        const Beteiligter& b = p.beteiligte[std::size_t(wuerfel(0, beteiligteAnzahl - 1))];
        switch (wuerfel(0, 4)) {
        case 0: a.verantwortlichId = b.id; break;
        case 1: a.zugewiesenId = b.id; break;
        case 2: a.verantwortlich = b.name + QStringLiteral(" / ") + p.beteiligte[std::size_t(wuerfel(0, beteiligteAnzahl - 1))].name; break;
        case 3: a.verantwortlich = b.name; break;
        default: break; // nobody
        }
        if (k > 0 && wuerfel(0, 9) == 0)
            a.prueftFuerId = p.aufgaben[std::size_t(wuerfel(0, k - 1))].id;
        p.aufgaben.push_back(a);
    }
    for (int r = 0; r < rueckmeldungenAnzahl; ++r) {
        Rueckmeldung m;
        m.id = QUuid::createUuid();
        m.aufgabeId = p.aufgaben[std::size_t(wuerfel(0, aufgabenAnzahl - 1))].id;
        m.datum = am(heute.addDays(wuerfel(-90, 0)), wuerfel(8, 18));
        p.rueckmeldungen.push_back(m);
    }
    p.flows = Flows::standardFlows();
    Flow ratio = p.flows.back();
    ratio.id = QUuid::createUuid();
    ratio.name = QStringLiteral("Ratio unter 1,2");
    ratio.trigger = Flow::Trigger::ratioUnterSchwelle;
    ratio.aktion = Flow::Aktion::kiAnalyse;
    ratio.schwelle = 1.2;
    p.flows.push_back(ratio);

    // A history as the rules area keeps it: the newest 200 entries.
    std::vector<FlowLauf> laeufe = Flows::laeufe(Flows::auswerten(p, d.personen, d.heute));
    laeufe.resize(std::min<std::size_t>(laeufe.size(), historie));
    p.flowLaeufe = laeufe;
    return d;
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    kx::HugePageHeap::restartWithHugePages(argv);
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    const Daten d = erzeuge();
    std::printf("Eingabe: %d Aufgaben, %d Beteiligte (%d extern), %d Rückmeldungen, %d Gates, %zu gespeicherte Einträge, %zu Regeln\n",
                aufgabenAnzahl, beteiligteAnzahl, beteiligteAnzahl / 2, rueckmeldungenAnzahl, gateAnzahl,
                d.projekt.flowLaeufe.size(), d.projekt.flows.size());

    std::size_t treffer = 0;
    std::size_t neu = 0;
    const double regeln = medianMs(21, [&] {
        const auto t = Flows::auswerten(d.projekt, d.personen, d.heute);
        treffer = t.size();
        neu = Flows::neueLaeufe(t, d.projekt.flowLaeufe).size();
    });
    std::size_t gates = 0;
    const double basis = medianMs(21, [&] { gates = Arbeitspool::kritikalitaet(d.projekt, d.personen, d.heute).size(); });

    std::printf("auswerten + neueLaeufe: %8s ms (Ziel <= 20 ms), %zu Treffer, %zu neu\n", bench::zahl(regeln, 2).constData(), treffer, neu);
    std::printf("Arbeitspool::kritikalitaet: %8s ms (%zu Gates)\n", bench::zahl(basis, 2).constData(), gates);
    std::printf("Verhältnis Regeln/Kritikalität: %s\n", bench::zahl(regeln / basis, 2).constData());
    return regeln <= 20.0 ? 0 : 1;
}
