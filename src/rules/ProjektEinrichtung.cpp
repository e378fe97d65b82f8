/*
 * Carries the input of a project setup from prefilled form to changed project. aus() fills the
 * input from the stored project, wirkung() compares the two and describes the differences, and
 * anwenden() writes the input back and logs that description. Gates and participants are only ever
 * added: names beyond the stored gate count become new gates, and chosen people who are not yet
 * linked become participants. verlaufAnzeige() translates the logged German lines for display.
 */
#include "rules/ProjektEinrichtung.h"

#include "base/GespeicherteZeilen.h"
#include "base/Wirkungszeile.h"
#include "model/TextMatch.h"

#include <algorithm>

namespace kx {

namespace {

using TextMatch::horizontalGetrimmt;

// The method's name as a marked pattern, for the preview and the history.
const char* methodenText(Projektmethode methode)
{
    switch (methode) {
    case Projektmethode::wasserfall: return QT_TRANSLATE_NOOP("ProjektEinrichtung", "Wasserfall / Stage-Gate");
    case Projektmethode::scrum: return QT_TRANSLATE_NOOP("ProjektEinrichtung", "Scrum / Agil");
    case Projektmethode::kanban: return QT_TRANSLATE_NOOP("ProjektEinrichtung", "Kanban");
    case Projektmethode::hybrid: return QT_TRANSLATE_NOOP("ProjektEinrichtung", "Hybrid");
    }
    return "";
}

// Must equal the literal context in the macros below, which the translation tools read from the
// source text and cannot take from a constant.
constexpr const char* einrichtungKontext = "ProjektEinrichtung";

const char* const kuerzelZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Kürzel wird auf „%1“ gesetzt");
const char* const methodeZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Methode: %1");
const char* const governanceZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Governance-Text wird übernommen");
// The N variant marks a text with a count: wirkungszeile() receives the number for %n, and the
// translation can supply plural forms.
const char* const gatesZeile = QT_TRANSLATE_N_NOOP("ProjektEinrichtung", "%n neue(s) Gate(s)");
const char* const personenZeile = QT_TRANSLATE_N_NOOP("ProjektEinrichtung", "%n Person(en) als Beteiligte");
const char* const systemZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "System „%1“ in der Wissensbasis");
const char* const ablageZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Ablage „%1“ in der Wissensbasis");
const char* const planungAnZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Planungs-Modul wird aktiviert");
const char* const planungAusZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Planungs-Modul wird deaktiviert");
const char* const keineAenderungZeile = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Keine Änderung — es bleibt alles, wie es ist");
const char* const einrichtungName = QT_TRANSLATE_NOOP("ProjektEinrichtung", "Projekt-Onboarding");

} // namespace

// Expects a single line, while anwenden() stores several joined by " · ". Each pattern wirkung()
// can produce has to appear in one of these lists.
std::optional<QString> ProjektEinrichtung::verlaufAnzeige(const QString& gespeichert)
{
    static const GespeicherteZeilen zeilen(einrichtungKontext, {kuerzelZeile, governanceZeile, gatesZeile, personenZeile, systemZeile, ablageZeile,
                                                     planungAnZeile, planungAusZeile, keineAenderungZeile, einrichtungName});
    static const GespeicherteZeilen methode(einrichtungKontext, {methodeZeile});
    static const GespeicherteZeilen methoden(einrichtungKontext, {methodenText(Projektmethode::wasserfall), methodenText(Projektmethode::scrum),
                                                       methodenText(Projektmethode::kanban), methodenText(Projektmethode::hybrid)});
    if (std::optional<QString> text = zeilen.uebersetzt(gespeichert))
        return text;
    // The method line is kept out of the first list because its inserted value is itself
    // translatable. For "Methode: Wasserfall / Stage-Gate" the callback translates the name, and
    // the pattern supplies the rest.
    return methode.uebersetzt(gespeichert, [](int, const QString& name) { return methoden.anzeige(name); });
}

ProjektEinrichtung ProjektEinrichtung::aus(const Project& p)
{
    ProjektEinrichtung e;
    e.kuerzel = p.kuerzel;
    e.methode = p.methode;
    e.governance = p.governance;
    std::vector<const ProjektGate*> gates;
    for (const ProjektGate& g : p.gates)
        gates.push_back(&g);
    // Sorts pointers, so the project's own gate order stays untouched. Gates with equal
    // reihenfolge keep their stored order.
    std::ranges::stable_sort(gates, {}, &ProjektGate::reihenfolge);
    for (const ProjektGate* g : gates)
        e.gateNamen.append(g->name);
    // gateNamen now has one entry per stored gate. wirkung() and anwenden() rely on this and treat
    // only the names after that count as new.
    e.planungAktivieren = p.planungAktiv;
    e.gewaehltePersonen = bereitsVerknuepft(&p);
    return e;
}

// Participants without a personId are left out, as they cannot be matched to a person in the pool.
QSet<QUuid> ProjektEinrichtung::bereitsVerknuepft(const Project* p)
{
    QSet<QUuid> ids;
    if (p)
        for (const Beteiligter& b : p->beteiligte)
            if (b.personId)
                ids.insert(*b.personId);
    return ids;
}

// Adds the name at the end, where it counts as new. A name that is empty after trimming is refused
// with false; duplicates are accepted.
bool ProjektEinrichtung::gateHinzufuegen(const QString& name)
{
    const QString n = horizontalGetrimmt(name);
    if (n.isEmpty())
        return false;
    gateNamen.append(n);
    return true;
}

QStringList ProjektEinrichtung::wirkung(const Project* p, Fassung fassung) const
{
    if (!p)
        return {};
    const auto text = [fassung](const char* muster, int n = -1) { return wirkungszeile(fassung, einrichtungKontext, muster, n); };
    QStringList zeilen;
    const QString k = horizontalGetrimmt(kuerzel);
    // The trimmed value is compared because anwenden() stores the trimmed value.
    if (k != p->kuerzel)
        zeilen.append(text(kuerzelZeile).arg(k));
    if (methode != p->methode)
        zeilen.append(text(methodeZeile).arg(text(methodenText(methode))));
    if (governance != p->governance)
        zeilen.append(text(governanceZeile));
    // Signed on purpose of the subtraction: fewer names than gates gives a negative number and no
    // line, and anwenden() removes no gate in that case either.
    const auto neueGates = gateNamen.size() - qsizetype(p->gates.size());
    if (neueGates >= 1)
        zeilen.append(text(gatesZeile, int(neueGates)));
    const QSet<QUuid> verknuepft = bereitsVerknuepft(p);
    const auto neuePersonen = std::ranges::count_if(gewaehltePersonen, [&](const QUuid& id) { return !verknuepft.contains(id); });
    if (neuePersonen >= 1)
        zeilen.append(text(personenZeile, int(neuePersonen)));
    if (const QString s = horizontalGetrimmt(systemName); !s.isEmpty())
        zeilen.append(text(systemZeile).arg(s));
    if (const QString a = horizontalGetrimmt(ablageName); !a.isEmpty())
        zeilen.append(text(ablageZeile).arg(a));
    // The no-change line is reached only when the planning switch is unchanged too, so an empty
    // list at that point means no difference was found. For an existing project the result
    // therefore has at least one line.
    if (planungAktivieren != p->planungAktiv)
        zeilen.append(text(planungAktivieren ? planungAnZeile : planungAusZeile));
    else if (zeilen.isEmpty())
        zeilen.append(text(keineAenderungZeile));
    return zeilen;
}

bool ProjektEinrichtung::anwenden(Project& p, const std::vector<Person>& pool, const Date& jetzt) const
{
    // Gates and participants are structure: a plain project user changes none.
    if (!p.darfStrukturAendern())
        return false;
    // Must run before the first assignment, because wirkung() compares the input with the project
    // as it was. If kuerzel were written first, both sides would be equal and its line would be
    // missing from the history.
    const QStringList zeilen = wirkung(&p, Fassung::verlauf);
    const QSet<QUuid> verknuepft = bereitsVerknuepft(&p);

    p.kuerzel = horizontalGetrimmt(kuerzel);
    p.methode = methode;
    p.governance = governance;
    // The start index is the old gate count, and each pass adds one gate, so i and the new
    // reihenfolge stay equal. With two stored gates and three names, only gateNamen[2] is created,
    // with reihenfolge 2. Changed names at earlier positions are not written back.
    for (qsizetype i = qsizetype(p.gates.size()); i < gateNamen.size(); ++i) {
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = gateNamen[i];
        g.reihenfolge = qint64(p.gates.size());
        p.gates.push_back(std::move(g));
    }
    // Only adds: a linked person who is no longer chosen stays a participant. An id that is not in
    // the pool is skipped without failing the whole call.
    for (const QUuid& id : gewaehltePersonen) {
        if (verknuepft.contains(id))
            continue;
        const auto person = std::ranges::find(pool, id, &Person::id);
        if (person == pool.end())
            continue;
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = person->name;
        b.email = person->email;
        b.telefon = person->telefon;
        // This link is what bereitsVerknuepft() reads, so applying the setup again does not add
        // the same person twice.
        b.personId = person->id;
        p.beteiligte.push_back(std::move(b));
    }
    // The name decides whether an entry is created; a URL or access note without a name is
    // dropped. Each run with a name appends a new entry, with no search for an existing one.
    if (const QString s = horizontalGetrimmt(systemName); !s.isEmpty()) {
        WissensEintrag e;
        e.id = QUuid::createUuid();
        e.art = WissensEintrag::Art::system;
        e.name = s;
        e.url = horizontalGetrimmt(systemURL);
        e.zugangshinweis = horizontalGetrimmt(systemZugang);
        p.wissen.push_back(std::move(e));
    }
    if (const QString a = horizontalGetrimmt(ablageName); !a.isEmpty()) {
        WissensEintrag e;
        e.id = QUuid::createUuid();
        e.art = WissensEintrag::Art::ablage;
        e.name = a;
        e.url = horizontalGetrimmt(ablageURL);
        p.wissen.push_back(std::move(e));
    }
    p.planungAktiv = planungAktivieren;

    FlowLauf lauf;
    lauf.id = QUuid::createUuid();
    // No rule or gate stands behind a setup, so each run gets an id of its own.
    lauf.flowId = QUuid::createUuid();
    lauf.flowName = wirkungszeile(Fassung::verlauf, einrichtungKontext, einrichtungName);
    lauf.zeit = jetzt;
    lauf.ausloeser = p.name;
    // An entry is written even if nothing changed; it then holds the no-change line.
    lauf.ergebnis = zeilen.join(QStringLiteral(" · "));
    lauf.alsVorschlag = false;
    p.flowLaeufe.insert(p.flowLaeufe.begin(), std::move(lauf));
    return true;
}

} // namespace kx
