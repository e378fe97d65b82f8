/*
 * Turns the wizard's typed input for a new resource into stored data. wirkung() previews the
 * effect as lines, poolPerson() builds the pool entry for internal persons and AI agents, and
 * inProjekt() writes a participant, onboarding tasks and a history entry into one project. The
 * lines from wirkung() are handed back to inProjekt(), which stores them as the entry's result,
 * and verlaufAnzeige() later finds such lines again by their patterns. The checks work on the
 * trimmed name, so abschlussMoeglich() belongs before the building steps, which do not reject a
 * blank name themselves.
 */
#include "rules/RessourcenAufnahme.h"

#include "base/GespeicherteZeilen.h"
#include "base/ZahlText.h"
#include "base/Wirkungszeile.h"
#include "model/TextMatch.h"

#include <QCoreApplication>

namespace kx {

namespace {

// Has to equal the literal in the macros below: Qt's extraction tool reads the literals, while the
// lookup at run time uses this constant.
constexpr const char* ressourcenKontext = "RessourcenWizard";

const char* const internZeile = QT_TRANSLATE_NOOP("RessourcenWizard", "„%1“ wird als interne Ressource im Mitarbeiter-Pool angelegt");
const char* const externZeile =
    QT_TRANSLATE_NOOP("RessourcenWizard", "„%1“ wird als externer Beteiligter geführt — kein Pool-Eintrag, keine Kapazität");
const char* const agentZeile = QT_TRANSLATE_NOOP("RessourcenWizard", "„%1“ wird als KI-Agent im Mitarbeiter-Pool angelegt");
const char* const zugeordnetZeile = QT_TRANSLATE_NOOP("RessourcenWizard", "Als Beteiligte(r) zugeordnet: %1");
const char* const aufgabenZeile = QT_TRANSLATE_N_NOOP("RessourcenWizard", "%n Onboarding-Aufgabe(n) je Projekt");
const char* const ressourcenName = QT_TRANSLATE_NOOP("RessourcenWizard", "Ressourcen-Onboarding");

} // namespace

std::optional<double> RessourcenAufnahme::zahl(const QString& text, const QLocale& locale)
{
    return ZahlText::lesen(text, locale).wert;
}

QString RessourcenAufnahme::getrimmterName() const
{
    return TextMatch::horizontalGetrimmt(name);
}

// Step 1 needs a name, step 2 needs a target project for externals, who get no pool entry and
// would otherwise leave no trace. Other steps never block.
bool RessourcenAufnahme::weiterMoeglich(int schritt) const
{
    switch (schritt) {
    case 1: return !getrimmterName().isEmpty();
    case 2: return typ != Typ::extern_ || !zielProjekte.isEmpty();
    default: return true;
    }
}

bool RessourcenAufnahme::abschlussMoeglich() const
{
    return !getrimmterName().isEmpty() && (typ != Typ::extern_ || !zielProjekte.isEmpty());
}

// Meaningful only while abschlussMoeglich() is false: once a name is present, the answer is the
// project sentence without a further check.
QString RessourcenAufnahme::fehlendText() const
{
    if (getrimmterName().isEmpty())
        return QCoreApplication::translate("RessourcenWizard", "Ohne Namen lässt sich nichts anlegen.");
    return QCoreApplication::translate("RessourcenWizard", "Externe brauchen mindestens ein Projekt.");
}

// Gives either no title or exactly two. An internal " Ada " yields "Zugänge einrichten: Ada" and
// "Einarbeitung planen: Ada". wirkung() counts this list and inProjekt() creates tasks from it, so
// preview and result agree.
QStringList RessourcenAufnahme::aufgabenTitel() const
{
    const QString n = getrimmterName();
    if (!tasksErzeugen || n.isEmpty())
        return {};
    QString zweite;
    switch (typ) {
    case Typ::intern: zweite = QStringLiteral("Einarbeitung planen: "); break;
    case Typ::extern_: zweite = QStringLiteral("Rahmen klären (Vertrag, Ansprechpartner): "); break;
    case Typ::kiAgent: zweite = QStringLiteral("Rechte und Budgetgrenze festlegen: "); break;
    }
    return {QStringLiteral("Zugänge einrichten: ") + n, zweite + n};
}

std::optional<QString> RessourcenAufnahme::verlaufAnzeige(const QString& gespeichert)
{
    // Built once, on the first call. A pattern newly used in wirkung() or as the entry name must
    // be added here, or its stored text is no longer recognised.
    static const GespeicherteZeilen zeilen(ressourcenKontext, {internZeile, externZeile, agentZeile, zugeordnetZeile, aufgabenZeile, ressourcenName});
    return zeilen.uebersetzt(gespeichert);
}

QStringList RessourcenAufnahme::wirkung(const std::vector<const Project*>& projekte, Fassung fassung) const
{
    const QString n = getrimmterName();
    if (n.isEmpty())
        return {};
    // The default of -1 means no count, so only the task line has its "%n" filled.
    const auto text = [fassung](const char* muster, int zahl = -1) { return wirkungszeile(fassung, ressourcenKontext, muster, zahl); };
    const char* art = "";
    switch (typ) {
    case Typ::intern: art = internZeile; break;
    case Typ::extern_: art = externZeile; break;
    case Typ::kiAgent: art = agentZeile; break;
    }
    QStringList zeilen{text(art).arg(n)};
    QStringList namen;
    // Walks the passed projects rather than the id set, because a QSet has no dependable order.
    // Chosen ids that are not among these projects drop out, and without a match the participant
    // and task lines are both left out.
    for (const Project* p : projekte)
        if (zielProjekte.contains(p->id))
            namen.append(p->name);
    if (!namen.isEmpty()) {
        zeilen.append(text(zugeordnetZeile).arg(namen.join(QStringLiteral(", "))));
        if (tasksErzeugen)
            zeilen.append(text(aufgabenZeile, int(aufgabenTitel().size())));
    }
    return zeilen;
}

std::optional<Person> RessourcenAufnahme::poolPerson() const
{
    if (typ == Typ::extern_)
        return std::nullopt;
    Person p;
    p.id = QUuid::createUuid();
    p.name = getrimmterName();
    p.email = email;
    p.telefon = telefon;
    // Agents return early with a weekly budget only; capacity, day rate, team and skills stay at
    // their defaults even if they were typed before the kind was changed.
    if (typ == Typ::kiAgent) {
        p.typ = Person::Typ::kiAgent;
        p.budgetProWoche = zahl(budgetProWoche);
        return p;
    }
    p.typ = Person::Typ::intern;
    p.kapazitaetPT = zahl(kapazitaetPT);
    p.tagessatz = zahl(tagessatz);
    p.teamId = teamId;
    // Each chosen skill starts at level 3, since the input holds no level of its own.
    for (const QUuid& skill : gewaehlteSkills)
        p.skills.push_back(SkillLevel{.skillId = skill, .level = 3});
    return p;
}

QUuid RessourcenAufnahme::inProjekt(Project& projekt, const std::optional<QUuid>& personId, const QStringList& wirkung,
                                    const Date& jetzt) const
{
    const QString n = getrimmterName();
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = n;
    if (typ == Typ::extern_) {
        b.funktion = funktion;
        b.organisation = organisation;
    }
    b.email = email;
    b.telefon = telefon;
    b.personId = personId;
    // Stored as a copy, so b.id stays usable for the tasks, the history entry and the return
    // value.
    projekt.beteiligte.push_back(b);

    // Trimmed so that a blank hint leaves the notes empty instead of a bare "Zugang: ".
    const QString hinweis = TextMatch::horizontalGetrimmt(zugangHinweis);
    for (const QString& titel : aufgabenTitel()) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.verantwortlich = n;
        // Tasks name their responsible participant, never the pool person:
        // owner lists, the silence rule and workload all read it that way.
        a.verantwortlichId = b.id;
        a.quelle = QStringLiteral("Ressourcen-Onboarding");
        a.createdAt = jetzt;
        a.notizen = hinweis.isEmpty() ? QString() : QStringLiteral("Zugang: ") + hinweis;
        projekt.aufgaben.push_back(std::move(a));
    }

    FlowLauf lauf;
    lauf.id = QUuid::createUuid();
    // Ties the history entry to the participant just added.
    lauf.flowId = b.id;
    lauf.flowName = wirkungszeile(Fassung::verlauf, ressourcenKontext, ressourcenName);
    lauf.zeit = jetzt;
    lauf.ausloeser = n;
    // Joins the lines as passed in. They should come from wirkung() with Fassung::verlauf, so that
    // the history stays German.
    lauf.ergebnis = wirkung.join(QStringLiteral(" · "));
    lauf.alsVorschlag = false;
    // New entries go to the front of the history.
    projekt.flowLaeufe.insert(projekt.flowLaeufe.begin(), std::move(lauf));
    return b.id;
}

} // namespace kx
