/*
 * Checks which features each project method switches on by building throw-away projects and
 * reading the model's answers into table rows. The first pass uses projects without gates and
 * compares the rows with fixed expectations. The second gives each project one gate and checks
 * that it stays visible while the right to create gates still depends on the method. Labels and
 * icons follow. Deviations are collected instead of ending the run, so one report shows them all.
 */
#include "selftest/MethodeDiagnostic.h"

#include "model/MethodenMerkmale.h"
#include "model/Project.h"
#include "selftest/SelbsttestBericht.h"

#include <QSet>

#include <algorithm>

namespace kx {

namespace {

// zeile() fills these fields by position, so their order must match its return statement; swapped
// bools would still compile.
struct Zeile {
    Projektmethode methode = Projektmethode::wasserfall;
    bool sprints = false;
    bool gatesNeu = false;
    bool gatesZeigen = false;
    bool wip = false;
};

// The row of a throw-away project of the method, with or without one gate.
Zeile zeile(Projektmethode methode, bool mitGates)
{
    Project p;
    p.id = QStringLiteral("m-") + enumQString(methode);
    p.name = QStringLiteral("Test");
    p.createdAt = Date::now();
    p.methode = methode;
    if (mitGates) {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = QStringLiteral("G1");
        p.gates = {g};
    }
    // Only zeigtGates() sees the project; the other three answers take the method alone, so
    // mitGates can change nothing but gatesZeigen.
    return {methode, mitSprints(methode), gatesAnlegbar(methode), p.zeigtGates(), mitWipLimits(methode)};
}

QString flag(bool wert)
{
    // Both texts are four characters wide, which keeps the table columns aligned.
    return wert ? QStringLiteral("ja  ") : QStringLiteral("—   ");
}

QString wahr(bool wert)
{
    return wert ? QStringLiteral("true") : QStringLiteral("false");
}

QString nameSpalte(Projektmethode methode)
{
    // Pads to twelve characters and cuts longer names: a name of ten letters gets two blanks.
    return QStringLiteral("  ") + enumQString(methode).leftJustified(12, u' ', true);
}

} // namespace

int MethodeDiagnostic::run(std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("Methoden"), out);
    QStringList fehler;
    constexpr auto methoden = allCases<Projektmethode>();

    bericht.zeile(QStringLiteral("Ohne vorhandene Gates:"));
    bericht.zeile(QStringLiteral("  Methode      Sprints  Gate neu  Gate zeigen  WIP"));
    std::vector<Zeile> zeilen;
    for (Projektmethode m : methoden)
        zeilen.push_back(zeile(m, false));
    for (const Zeile& z : zeilen)
        bericht.zeile(nameSpalte(z.methode) + flag(z.sprints) + QStringLiteral("    ") + flag(z.gatesNeu)
                      + QStringLiteral("     ") + flag(z.gatesZeigen) + QStringLiteral("       ") + flag(z.wip));

    // Compares a method's row from the gateless pass with the expected values. A missing row ends
    // the check early, because there is nothing to dereference.
    const auto pruefe = [&](Projektmethode methode, bool sprints, bool gates, bool wip) {
        const QString name = enumQString(methode);
        const auto z = std::ranges::find(zeilen, methode, &Zeile::methode);
        if (z == zeilen.end()) {
            fehler.append(name + QStringLiteral(" fehlt in allCases"));
            return;
        }
        if (z->sprints != sprints)
            fehler.append(name + QStringLiteral(": Sprints ") + wahr(z->sprints) + QStringLiteral(", erwartet ") + wahr(sprints));
        if (z->gatesNeu != gates)
            fehler.append(name + QStringLiteral(": Gates ") + wahr(z->gatesNeu) + QStringLiteral(", erwartet ") + wahr(gates));
        if (z->wip != wip)
            fehler.append(name + QStringLiteral(": WIP ") + wahr(z->wip) + QStringLiteral(", erwartet ") + wahr(wip));
        // Without gates, showing them must follow the right to create them.
        if (z->gatesZeigen != gates)
            fehler.append(name + QStringLiteral(": zeigtGates ") + wahr(z->gatesZeigen) + QStringLiteral(" trotz leerer Gate-Liste"));
    };
    // The flags are sprints, gates and WIP limits, so hybrid expects the first two without the
    // third. A method without a line here is covered only by the general checks below.
    pruefe(Projektmethode::wasserfall, false, true, false);
    pruefe(Projektmethode::scrum, true, false, false);
    pruefe(Projektmethode::kanban, false, false, true);
    pruefe(Projektmethode::hybrid, true, true, false);
    // These two loops need no expected values, so they also cover a method that has no pruefe()
    // line.
    for (const Zeile& z : zeilen)
        if (!z.sprints && !z.gatesNeu && !z.wip)
            fehler.append(enumQString(z.methode) + QStringLiteral(" schaltet gar nichts"));
    for (const Zeile& z : zeilen)
        if (z.sprints && z.gatesNeu && z.wip)
            fehler.append(enumQString(z.methode) + QStringLiteral(" schaltet alles gleichzeitig"));

    bericht.zeile(QStringLiteral("\nMit vorhandenen Gates (Methode nachträglich gewechselt):"));
    for (Projektmethode m : methoden) {
        const Zeile z = zeile(m, true);
        bericht.zeile(nameSpalte(m) + QStringLiteral(" zeigen ") + flag(z.gatesZeigen) + QStringLiteral(" neu anlegen ")
                      + flag(z.gatesNeu));
        if (!z.gatesZeigen)
            fehler.append(enumQString(m) + QStringLiteral(": vorhandene Gates würden versteckt"));
        // The expected right is the same as in the gateless pass: one existing gate must not
        // change it.
        if (z.gatesNeu != (m == Projektmethode::wasserfall || m == Projektmethode::hybrid))
            fehler.append(enumQString(m) + QStringLiteral(": Anlegen-Recht hängt an vorhandenen Gates"));
    }
    // Scrum is the case where the two answers differ: its existing gate is shown, yet no new one
    // may be created. The loop above tests the same values, so a failure here adds a second
    // message.
    if (const Zeile scrum = zeile(Projektmethode::scrum, true); !(scrum.gatesZeigen && !scrum.gatesNeu))
        fehler.append(QStringLiteral("Trennung zeigen/anlegen greift bei Scrum nicht"));

    // A label already in the set is reported at its second method. Empty labels are inserted too,
    // so a second empty one counts as both empty and duplicate.
    QSet<QString> labels;
    for (Projektmethode m : methoden) {
        const QString label = uiLabel(m);
        if (label.isEmpty() || icon(m).isEmpty())
            fehler.append(enumQString(m) + QStringLiteral(": Label/Icon leer"));
        if (labels.contains(label))
            fehler.append(QStringLiteral("Label doppelt: ") + label);
        labels.insert(label);
    }

    if (fehler.isEmpty()) {
        bericht.zeile(QStringLiteral("\n✓ Methodenmatrix in Ordnung."));
        return 0;
    }
    bericht.zeile(QStringLiteral("\n✗ Methoden:"));
    for (const QString& f : fehler)
        bericht.zeile(QStringLiteral("   ") + f);
    return 1;
}

void MethodeDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) { return run(out); });
}

} // namespace kx
