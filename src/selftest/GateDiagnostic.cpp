/*
 * Tests the gate check against a small built-in project and, when a name is given, prints the gate
 * states of the matching stored projects. The sample is one gate with three entries; pruefeMuster
 * varies those entries and the ticked criteria and collects a text for each rule that does not
 * hold. run computes these texts first but hands them to the report last, after both listings, and
 * the report turns them into the exit code.
 */
#include "selftest/GateDiagnostic.h"

#include "base/SprachEinstellung.h"
#include "planning/Arbeitspool.h"
#include "rules/GateCheck.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace kx {

namespace {

using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

ProjektAufgabe sampleAufgabe(const QString& titel, Art art, Status status, const QUuid& gateId, const Date& jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    a.quelle = QStringLiteral("manuell");
    a.gateId = gateId;
    a.createdAt = jetzt;
    return a;
}

QChar symbol(GateCheck::Art art)
{
    switch (art) {
    case GateCheck::Art::erfuellt: return u'✓';
    case GateCheck::Art::hinweis: return u'·';
    case GateCheck::Art::blocker: return u'✗';
    }
    // Reached only by a value outside the three enumerators. Without a default label the compiler
    // can still warn when Art gains a case.
    return u'?';
}

bool hatHinweis(const std::vector<GateCheck::Befund>& befunde)
{
    return std::ranges::any_of(befunde, [](const GateCheck::Befund& b) { return b.art == GateCheck::Art::hinweis; });
}

// Takes the project by value, so each check works on its own copy with other entries and the
// sample stays as it was.
Project mitAufgaben(Project p, std::vector<ProjektAufgabe> aufgaben)
{
    p.aufgaben = std::move(aufgaben);
    return p;
}

// Each check sets entries and ticks so that one rule decides the result. An empty list means that
// every rule held.
QStringList pruefeMuster(const GateDiagnostic::Sample& s)
{
    const QSet<QString> alle(s.gate.kriterien.begin(), s.gate.kriterien.end());
    const auto pruefe = [&](const Project& p, const QSet<QString>& abgehakt) {
        return GateCheck::pruefen(s.gate, p, abgehakt, Date::now());
    };
    QStringList fehler;
    // All criteria are ticked, so the blocker has to come from the task in zurAbnahme.
    if (!GateCheck::hatBlocker(pruefe(s.projekt, alle)))
        fehler.append(QStringLiteral("offene Aufgabe blockiert nicht"));

    std::vector<ProjektAufgabe> topics;
    std::vector<ProjektAufgabe> arbeit;
    for (ProjektAufgabe a : s.projekt.aufgaben) {
        if (a.art == Art::topic) {
            topics.push_back(a);
        } else {
            // The loop variable is a copy, so the project keeps its states. Of the sample's three
            // entries one lands in topics and two in arbeit, both now accepted.
            a.status = Status::abgenommen;
            arbeit.push_back(a);
        }
    }
    if (GateCheck::hatBlocker(pruefe(mitAufgaben(s.projekt, topics), alle)))
        fehler.append(QStringLiteral("offenes Topic blockiert faelschlich"));
    const Project sauber = mitAufgaben(s.projekt, arbeit);
    // With both tasks accepted and the topic gone, only the two unticked criteria can still block.
    // The next check ticks them and expects no blocker.
    if (!GateCheck::hatBlocker(pruefe(sauber, {})))
        fehler.append(QStringLiteral("unbestaetigte Kriterien blockieren nicht"));
    if (GateCheck::hatBlocker(pruefe(sauber, alle)))
        fehler.append(QStringLiteral("sauberes Gate meldet trotzdem einen Blocker"));

    // A gate without entries must pass but must not pass silently: no blocker, yet at least one
    // finding of the kind hinweis.
    const auto leer = pruefe(mitAufgaben(s.projekt, {}), alle);
    if (GateCheck::hatBlocker(leer))
        fehler.append(QStringLiteral("leeres Gate blockiert"));
    if (!hatHinweis(leer))
        fehler.append(QStringLiteral("leeres Gate ohne Hinweis"));
    return fehler;
}

void musterListe(const GateDiagnostic::Sample& s, SelbsttestBericht& out)
{
    // arg applies to the last literal alone, so a percent sign in the gate name is not taken for a
    // placeholder. The sample gives 2 Kriterien and 3 Eintraege.
    out.zeile(QStringLiteral("gatetest: Muster „") + s.gate.name + QStringLiteral("“ — %1 Kriterien, %2 Eintraege")
                                                                       .arg(s.gate.kriterien.size())
                                                                       .arg(s.projekt.aufgaben.size()));
    const QSet<QString> alle(s.gate.kriterien.begin(), s.gate.kriterien.end());
    for (const GateCheck::Befund& b : GateCheck::pruefen(s.gate, s.projekt, alle, Date::now()))
        out.zeile(QStringLiteral("  ") + symbol(b.art) + u' ' + b.text);
}

// The stored listing ticks no criteria, so a gate with criteria shows as blocked.
void projektListe(const Project& p, SelbsttestBericht& out)
{
    out.zeile(u'\n' + p.name + QStringLiteral(" — %1 Gate(s)").arg(p.gates.size()));
    for (const ProjektGate& gate : Arbeitspool::gateFolge(p)) {
        const auto befunde = GateCheck::pruefen(gate, p, {}, Date::now());
        // The release wins over the findings: a released gate shows as freigegeben even if the
        // check reports blockers today. Those still appear in the lines below it.
        const QString zustand = gate.freigegeben          ? QStringLiteral("freigegeben")
                              : GateCheck::hatBlocker(befunde) ? QStringLiteral("blockiert")
                                                              : QStringLiteral("abschliessbar");
        out.zeile(QStringLiteral("  ") + gate.name + QStringLiteral(": ") + zustand);
        for (const GateCheck::Befund& b : befunde)
            if (b.art != GateCheck::Art::erfuellt)
                out.zeile(QStringLiteral("      · ") + b.text);
    }
}

} // namespace

GateDiagnostic::Sample GateDiagnostic::sample()
{
    const Date jetzt = Date::now();
    Sample s;
    s.gate.id = QUuid::createUuid();
    s.gate.name = QStringLiteral("G1 Konzeptfreigabe");
    s.gate.kriterien = {QStringLiteral("Konzept liegt vor"), QStringLiteral("Review protokolliert")};

    Project& p = s.projekt;
    p.id = QStringLiteral("sample-gate");
    p.name = QStringLiteral("Sample Gate");
    p.createdAt = jetzt;
    // This copies the gate, so its id and criteria must be set before. The entries below refer to
    // the same id.
    p.gates = {s.gate};
    p.aufgaben = {
        sampleAufgabe(QStringLiteral("Konzept schreiben"), Art::task, Status::abgenommen, s.gate.id, jetzt),
        sampleAufgabe(QStringLiteral("Review einholen"), Art::task, Status::zurAbnahme, s.gate.id, jetzt),
        sampleAufgabe(QStringLiteral("Lizenzfrage klaeren"), Art::topic, Status::geplant, s.gate.id, jetzt),
    };
    return s;
}

int GateDiagnostic::run(const std::optional<QString>& projektName, std::ostream& stream)
{
    SelbsttestBericht out(QStringLiteral("Gate-Check"), stream);
    const Sample s = sample();
    const QStringList fehler = pruefeMuster(s);
    musterListe(s, out);

    if (projektName) {
        const std::vector<Project> treffer = DiagnoseDaten::projekteMit(*projektName);
        for (const Project& p : treffer)
            projektListe(p, out);
        // A name without a match is printed but not noted as a fault, so it leaves the exit code
        // alone.
        if (treffer.empty())
            out.zeile(QStringLiteral("\ngatetest: kein Projekt zu „") + *projektName + u'“');
    }

    for (const QString& f : fehler)
        out.vermerke(f);
    return out.abschluss(QStringLiteral("Blocker-Regeln greifen."));
}

void GateDiagnostic::runAndExit(const std::optional<QString>& projektName)
{
    // The findings are counted texts, and the mode runs before the program
    // installs its tables: "1 offenes Topic" needs the German table.
    static int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so both must outlive it; static storage
    // ensures that.
    static char name[] = "kontorix";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    // Qt allows one application object per process, so an existing one is used.
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    SprachEinstellung::einrichten(*QCoreApplication::instance(), QStringLiteral("de"), QStringLiteral(":/i18n"));
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
