/*
 * Scans a source tree as text and demands that each unit taking a structure decision also mentions
 * the required right. One table of regular expressions names the decisions. The model's own units
 * are searched with it first, and the operations found there become further things to look for.
 * run() then goes through the units: findings are gathered, exempt units are set aside with a
 * reason, and the others are counted and must contain the right's name. The table follows the
 * spelling in the sources, so a rename there calls for a change here.
 */
#include "selftest/RechteDiagnostic.h"

#include "selftest/QuellEinheiten.h"
#include "selftest/SelbsttestBericht.h"
#include "selftest/StrukturOperationen.h"

#include <QRegularExpression>

#include <algorithm>
#include <ostream>

using namespace Qt::StringLiterals;

namespace kx::RechteDiagnostic {

namespace {

// `muster` is matched against a unit's text, so a decision is recognised by its spelling and not
// by its meaning.
struct Entscheidung {
    QString text; // the short source form the report prints
    QRegularExpression muster;
    bool handlung = true; // false for a type's name: using it decides nothing in the model itself
};

const std::vector<Entscheidung>& entscheidungen()
{
    // Built on the first call and kept, because the table is gone through for each unit and again
    // for each operation found in the model.
    static const std::vector<Entscheidung> liste = [] {
        const auto e = [](const char* text, const char* muster, bool handlung = true) {
            return Entscheidung{QString::fromUtf8(text), QRegularExpression(QString::fromUtf8(muster)), handlung};
        };
        // In the first pattern `gate.freigegeben = true` matches, as a word character stands
        // before the dot; `{.freigegeben = true}` has a brace there, and `gate.freigegeben ==
        // true` fails on `(?!=)`. In the second, `projekt.gates.insert(` and a bare
        // `gates.push_back(g)` match, while a bare `gates.insert(id)` and `gates.push_back(&g)` do
        // not.
        return std::vector<Entscheidung>{
            // A member assignment, through "." or "->"; not a designated initialiser.
            e(".freigegeben =", R"((?:[\w)\]]\s*\.|->)\s*freigegeben\s*=(?!=))"),
            // A project's list, also from the project's own functions; not a
            // local set of gate ids nor a local list of pointers to gates.
            e("gates.push_back(", R"((?:\.|->)\s*gates\s*\.\s*(push_back|emplace_back|insert)\s*\(|(?<![\w.>])gates\s*\.\s*(push_back|emplace_back)\s*\((?!\s*&))"),
            e("erase_if(gates", R"(erase_if\s*\(\s*[\w.>-]*\bgates\b|\bgates\s*\.\s*erase\s*\()"),
            e("onGateAbschluss", R"(\bonGateAbschluss\b|\bgateAbschluss\s*\()"),
            e("gateWizardId =", R"(\bgateWizardId\s*=(?!=))"),
            e("erase_if(beteiligte", R"(erase_if\s*\(\s*[\w.>-]*\bbeteiligte\b|\bbeteiligte\s*\.\s*erase\s*\()"),
            e("beteiligteZusammenfuehren(", R"(beteiligteZusammenfuehren\s*\()"),
            e("ordnerAnlegen(", R"(ordnerAnlegen\s*\()"),
            e("ordnerLoeschen(", R"(ordnerLoeschen\s*\()"),
            e("ordnerVerschieben(", R"(ordnerVerschieben\s*\()"),
            // The same decisions made through the core's operations.
            e("GateAbschluss", R"(\bGateAbschluss\b)", false),
            e("ProjektEinrichtung", R"(\bProjektEinrichtung\b)", false),
            e("beteiligtenEntfernen(", R"(\bbeteiligtenEntfernen\s*\()"),
            e("applyGateAnalyse(", R"(\bapplyGateAnalyse\s*\()"),
        };
    }();
    return liste;
}

// Searched for as a plain substring. If the right is renamed in the sources but not here, units
// that do ask are reported as failures.
const QString recht = QStringLiteral("darfStrukturAendern");

bool modell(const QString& einheit)
{
    // The first path component decides: "model/Gate" belongs to the model, a unit without a folder
    // does not. Units of a core folder missing from this list are judged like views and have to
    // ask for the right themselves.
    static const QStringList kern = {u"base"_s, u"model"_s, u"stores"_s, u"sync"_s, u"planning"_s,
                                     u"ai"_s, u"documents"_s, u"rules"_s, u"time"_s, u"meetings"_s};
    return einheit.contains(u'/') && kern.contains(einheit.section(u'/', 0, 0));
}

// The reason a unit is not counted, or empty when it is.
QString ausnahme(const QString& einheit)
{
    const QString ordner = einheit.section(u'/', 0, 0);
    if (modell(einheit))
        return QStringLiteral("Modell; geprüft wird die aufrufende Ansicht");
    // The two named units come before the folder rule below, which would otherwise catch them and
    // give its general reason.
    if (einheit == u"selftest/DemoSeed")
        return QStringLiteral("erzeugt Testdaten ohne Server-Rolle");
    if (einheit == u"selftest/RechteDiagnostic")
        return QStringLiteral("diese Prüfung selbst");
    if (ordner == u"selftest" && einheit.contains(u'/'))
        return QStringLiteral("kopflose Diagnose auf eigener Kopie");
    return {};
}

// The model's operations that decide, however many layers deep; those a
// decision's own pattern already finds by name are left to it.
std::vector<StrukturOperationen::Operation> operationen(const std::vector<QuellEinheit>& einheiten)
{
    // Pointers into `einheiten`, which stays unchanged while they are in use.
    std::vector<const QuellEinheit*> kern;
    for (const QuellEinheit& e : einheiten)
        if (modell(e.name))
            kern.push_back(&e);
    // Type names stay out of this search. Otherwise a model unit that merely mentions
    // `GateAbschluss` would pass for one that decides.
    std::vector<QRegularExpression> muster;
    for (const Entscheidung& e : entscheidungen())
        if (e.handlung)
            muster.push_back(e.muster);
    auto liste = StrukturOperationen::finden(kern, muster);
    // Here the patterns for type names count as well. Without this step one call could be listed
    // twice for a unit, once from the table and once as a model operation.
    std::erase_if(liste, [](const StrukturOperationen::Operation& o) {
        return std::ranges::any_of(entscheidungen(), [&](const Entscheidung& e) { return e.muster.match(o.text).hasMatch(); });
    });
    return liste;
}

} // namespace

int run(std::ostream& out, const QStringList& args)
{
    const QString ordner = args.value(0, QStringLiteral("src"));
    const auto einheiten = QuellEinheiten::lesen(ordner);
    if (!einheiten) {
        SelbsttestBericht::zeile(out, QStringLiteral("rechtetest: Verzeichnis nicht lesbar: ") + ordner);
        return 1;
    }
    SelbsttestBericht::zeile(out, QStringLiteral("Struktur-Entscheidungen und ihre Rechteprüfung:"));
    // Worked out over the whole tree before the loop, since a unit may call an operation defined
    // in a unit that is read later.
    const auto ops = operationen(*einheiten);
    QStringList ausgenommen, fehler;
    int gezaehlt = 0;
    for (const QuellEinheit& einheit : *einheiten) {
        const QString text = einheit.text();
        QStringList gefunden;
        for (const Entscheidung& e : entscheidungen())
            if (e.muster.match(text).hasMatch())
                gefunden.append(e.text);
        gefunden += StrukturOperationen::aufgerufen(text, ops);
        if (gefunden.isEmpty())
            continue;
        // Asked only after something was found, so the exemptions list just those units that would
        // have been judged. They do not raise `gezaehlt`.
        if (const QString grund = ausnahme(einheit.name); !grund.isEmpty()) {
            ausgenommen.append(einheit.name + QStringLiteral(" (") + grund + u')');
            continue;
        }
        ++gezaehlt;
        // A mention in the same unit is what counts. A unit with `p.gates.push_back(g)` and no
        // mention gets a ✗ and an entry in `fehler`, but still counts as covered.
        const bool fragt = text.contains(recht);
        SelbsttestBericht::zeile(out, QStringLiteral("  ") + (fragt ? u"·"_s : u"✗"_s) + u' '
                                          + QuellEinheiten::spalte(einheit.name)
                                          + (einheit.name.size() <= 26 ? u" "_s : QString()) + gefunden.join(QStringLiteral(", ")));
        if (!fragt)
            fehler.append(einheit.name + QStringLiteral(" entscheidet über Struktur, fragt aber nie ") + recht);
    }
    if (!ausgenommen.isEmpty())
        SelbsttestBericht::zeile(out, QStringLiteral("\nAusgenommen: ") + ausgenommen.join(QStringLiteral(", ")));
    // Prevents a pass for lack of input: with patterns that match nothing, `fehler` would stay
    // empty and the check would succeed. Three counted units still fail, four are enough.
    if (gezaehlt <= 3)
        fehler.append(QStringLiteral("nur %1 Datei(en) erfasst — Muster oder Pfad stimmen nicht").arg(gezaehlt));
    if (fehler.isEmpty()) {
        SelbsttestBericht::zeile(
            out, QStringLiteral("\n✓ %1 Dateien entscheiden über Struktur, alle fragen nach Rechten.").arg(gezaehlt));
        return 0;
    }
    SelbsttestBericht::zeile(out, QStringLiteral("\n✗ Rechte:"));
    for (const QString& f : fehler)
        SelbsttestBericht::zeile(out, QStringLiteral("   ") + f);
    return 1;
}

void runAndExit(const QStringList& args)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(out, args); });
}

} // namespace kx::RechteDiagnostic
