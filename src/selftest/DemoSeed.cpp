/*
 * Builds a linked set of demo data in memory, writes it as two JSON files and prints a utilisation
 * preview computed from the same objects. Skills and teams come first, then people who refer to
 * them by id, then projects whose participants refer to people, and then the checklist, which
 * needs a template and a project. The tables name their targets by 1-based position and the
 * builders turn these into freshly made ids, so the order of rows is part of the data. Existing
 * target files are looked for before anything is built.
 */
#include "selftest/DemoSeed.h"

#include "base/AtomicFile.h"
#include "base/Graphemes.h"
#include "base/JsonCoding.h"
#include "base/ZahlText.h"
#include "model/Abrechnungsart.h"
#include "model/ProzessInstanz.h"
#include "model/Prozessvorlage.h"
#include "planning/Auslastung.h"
#include "planning/Kalendertag.h"
#include "selftest/SelbsttestBericht.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>

namespace kx::DemoSeed {

namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabe::Status;

// Number of weeks in the preview. vorschau passes it both to the load calculation and to the team
// roll-up, so that the person block and the team block cover the same span.
constexpr int wochen = 6;

// Made-up names: no real person, firm, place or product.
const QString eigeneFirma = u"Quellwerk Digital GmbH"_s;
// The top-level domain .example is reserved, so no address built from it can belong to a real
// mailbox.
const QString maildomain = u"quellwerk-digital.example"_s;
const QString dmsProdukt = u"Dokulon"_s;
const QString stadt = u"Sonnwiesen"_s;

// Day n: the reference day plus n calendar days, from the start of that
// day in the local time zone, so month ends and clock changes hold.
struct Tage {
    QDate bezugstag;
    Date tag(int n) const { return Kalendertag::beginn(bezugstag.addDays(n)); }
};

// ---- People pool ----

QString mailTeil(const QString& name)
{
    // Lower-casing comes first, so the replacements below need only the lower-case umlauts.
    // "Möllering" becomes "moellering".
    QString teil = name.toLower();
    teil.replace(u"ä"_s, u"ae"_s).replace(u"ö"_s, u"oe"_s).replace(u"ü"_s, u"ue"_s).replace(u"ß"_s, u"ss"_s);
    return teil;
}

std::vector<Skill> skillsBauen()
{
    // The order fixes the skill numbers 1 to 8 that the people table and the task tables use. A
    // new name belongs at the end: put in the middle, it would silently shift the meaning of the
    // numbers after it.
    const QStringList namen{u"Mobile / App-Frontend"_s, u"Backend / Java"_s,      dmsProdukt + u"-Konfiguration"_s,
                            u"Projektleitung"_s,        u"Testautomatisierung"_s, u"DevOps / Infrastruktur"_s,
                            u"Anforderungsanalyse"_s,   u"UX / Design"_s};
    std::vector<Skill> skills;
    for (const QString& name : namen)
        skills.push_back({.id = QUuid::createUuid(), .name = name});
    return skills;
}

std::vector<Team> teamsBauen()
{
    // A team's position here is the number used in the people table. The stored nummer equals it,
    // because the size is read before the new team is appended: the first team gets 0 + 1.
    const QStringList namen{u"Softwareentwicklung"_s, u"Beratung & PMO"_s, u"Infrastruktur"_s};
    std::vector<Team> teams;
    for (const QString& name : namen)
        teams.push_back({.id = QUuid::createUuid(), .name = name, .nummer = qint64(teams.size()) + 1});
    return teams;
}

struct Mitarbeiter {
    QString vorname;
    QString nachname;
    int team;                                // 1-based
    double kapazitaetPT;
    std::vector<std::pair<int, int>> skills; // skill number (1-based), level
};

// Row order gives the pool numbers that intern() takes: the first row is person 1, the ninth is
// person 9. Team and skill numbers are lowered by one and looked up with at(), so a number that is
// too high, or a 0 that wraps round to a huge value, throws instead of reading past the list.
std::vector<Person> personenBauen(const std::vector<Skill>& skills, const std::vector<Team>& teams)
{
    const std::vector<Mitarbeiter> tabelle{
        {u"Lena"_s, u"Hartwig"_s, 1, 5, {{1, 5}, {5, 4}}},
        {u"Jonas"_s, u"Brenner"_s, 1, 5, {{2, 5}, {6, 4}, {1, 3}}},
        {u"Mira"_s, u"Sandkamp"_s, 1, 4, {{2, 4}, {1, 4}}},
        {u"Tobias"_s, u"Wendel"_s, 1, 5, {{1, 3}, {8, 3}}},
        {u"Clara"_s, u"Feldmann"_s, 2, 5, {{4, 5}, {7, 4}}},
        {u"Emil"_s, u"Rautenberg"_s, 2, 3, {{7, 4}, {3, 3}}},
        {u"Sophie"_s, u"Marquardt"_s, 2, 5, {{4, 4}, {3, 4}}},
        {u"Henrik"_s, u"Möllering"_s, 3, 5, {{6, 5}, {2, 3}}},
        {u"Paul"_s, u"Kessler"_s, 3, 5, {{6, 4}}},
    };
    std::vector<Person> personen;
    for (const Mitarbeiter& m : tabelle) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = m.vorname + u' ' + m.nachname;
        p.typ = Person::Typ::intern;
        p.email = mailTeil(m.vorname) + u'.' + mailTeil(m.nachname) + u'@' + maildomain;
        for (const auto& [skill, level] : m.skills)
            p.skills.push_back({.skillId = skills.at(size_t(skill - 1)).id, .level = level});
        p.kapazitaetPT = m.kapazitaetPT;
        p.tagessatz = 850;
        p.teamId = teams.at(size_t(m.team - 1)).id;
        personen.push_back(std::move(p));
    }
    // Appended after the table so that the numbers 1 to 9 stay with the employees. The agent has a
    // weekly budget but is given no capacity, team, skills or mail address, and its type keeps it
    // out of the person lines of the preview.
    Person agent;
    agent.id = QUuid::createUuid();
    agent.name = u"KI-Assistent Doku"_s;
    agent.typ = Person::Typ::kiAgent;
    agent.budgetProWoche = 3;
    personen.push_back(std::move(agent));
    return personen;
}

// The callers pass 0 for leave and training and 60 for part time, so prozent reads as the share
// that remains available, not the share that is lost.
void abwesenheit(Person& p, Verfuegbarkeit::Art art, qint64 prozent, const Date& von, const Date& bis)
{
    p.verfuegbarkeit.push_back({.id = QUuid::createUuid(), .von = von, .bis = bis, .prozent = prozent, .art = art});
}

std::vector<LoseAufgabe> loseAufgabenBauen(const Tage& t)
{
    struct Zeile {
        QString titel;
        QString notiz;
        AufgabenKontext kontext;
        // Day offset from the reference day. The -1 in the second row makes that task one day
        // overdue on the reference day itself.
        int faellig;
        double aufwandPT;
    };
    const std::vector<Zeile> tabelle{
        {u"Umsetzbarkeit prüfen: Portal "_s + stadt, u"Machbarkeit + grobe Aufwandsschätzung für das Angebot."_s,
         AufgabenKontext::lead, 2, 1.0},
        {u"Angebot Cloud-Beratung nachfassen"_s, {}, AufgabenKontext::akquise, -1, 0.25},
        {u"Website-Struktur überarbeiten (Leistungen/Referenzen)"_s, {}, AufgabenKontext::intern, 7, 2.0},
        {u"Onboarding-Vorlage fürs Team dokumentieren"_s, {}, AufgabenKontext::intern, 10, 1.0},
        {u"Reisekostenabrechnung Q2"_s, {}, AufgabenKontext::admin, 5, 0.5},
    };
    std::vector<LoseAufgabe> aufgaben;
    for (const Zeile& z : tabelle) {
        LoseAufgabe a = LoseAufgabe::neu();
        a.titel = z.titel;
        a.notiz = z.notiz;
        a.kontext = z.kontext;
        a.faellig = t.tag(z.faellig);
        a.aufwandPT = z.aufwandPT;
        aufgaben.push_back(std::move(a));
    }
    return aufgaben;
}

std::vector<Abrechnungsart> abrechnungsartenBauen()
{
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    // The flag says whether hours of this kind can be billed. These three are added to the basic
    // set, so that set's own entries stay as they are.
    const std::pair<QString, bool> weitere[]{
        {u"Festpreis"_s, true}, {u"Gewährleistung"_s, false}, {u"Presales"_s, false}};
    for (const auto& [name, fakturierbar] : weitere)
        arten.push_back({.id = QUuid::createUuid(), .name = name, .fakturierbar = fakturierbar});
    return arten;
}

// ---- Projects ----

Project projektGrund(const QString& id, const QString& name, const QString& kuerzel, const QString& gruppe,
                     Projektmethode methode, const Tage& t)
{
    // Holds what the five projects have in common. Day -40 for the creation lies before every
    // other offset used in the tables, of which the earliest is -28, the start of the first
    // sprint.
    Project p;
    p.id = id;
    p.name = name;
    p.kuerzel = kuerzel;
    p.gruppe = gruppe;
    p.methode = methode;
    p.createdAt = t.tag(-40);
    p.planungAktiv = true;
    p.standardTagessatz = 850;
    return p;
}

void firma(Project& p, const QString& name, ProjektFirma::Rolle rolle)
{
    p.firmen.push_back({.id = QUuid::createUuid(), .name = name, .rolle = rolle});
}

std::optional<QUuid> eigeneFirmaId(const Project& p)
{
    // Takes the first company with the internal role. The project's own company must therefore be
    // added with firma() before the first call of intern(); otherwise the participants are made
    // without a company id.
    for (const ProjektFirma& f : p.firmen)
        if (f.rolle == ProjektFirma::Rolle::intern)
            return f.id;
    return std::nullopt;
}

// An internal participant made from pool person `nummer` (1-based).
void intern(Project& p, const std::vector<Person>& personen, int nummer, const QString& funktion)
{
    // Name and mail address are copied, while personId keeps the link to the pool. The order of
    // these calls decides the participant number that the task tables use, which need not be the
    // pool number. checklisteStarten later finds a participant again by the copied name.
    const Person& person = personen.at(size_t(nummer - 1));
    p.beteiligte.push_back({.id = QUuid::createUuid(),
                            .name = person.name,
                            .funktion = funktion,
                            .organisation = eigeneFirma,
                            .email = person.email,
                            .personId = person.id,
                            .firmaId = eigeneFirmaId(p)});
}

void gate(Project& p, const QString& name, const Date& ziel, bool freigegeben, std::optional<double> budgetPT = {})
{
    // Read before the append, so the first gate gets reihenfolge 0 and nummer 1. The gate column
    // of the task tables counts like nummer, from 1.
    const qint64 position = qint64(p.gates.size());
    p.gates.push_back({.id = QUuid::createUuid(),
                       .name = name,
                       .zieldatum = ziel,
                       .freigegeben = freigegeben,
                       .reihenfolge = position,
                       .nummer = position + 1,
                       .budgetPT = budgetPT});
}

// The task builder for the tasks of projects 1, 2, 3 and 5.
ProjektAufgabe task(const Tage& t, const QString& titel, const Beteiligter& verantwortlich, std::optional<QUuid> gateId,
                    double rest, std::optional<int> faelligTage, Status status, const std::vector<Skill>& skills,
                    const QString& kategorie, std::optional<double> istStunden)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = ProjektAufgabe::Art::task;
    a.status = status;
    if (faelligTage)
        a.faellig = t.tag(*faelligTage);
    a.verantwortlich = verantwortlich.name;
    a.verantwortlichId = verantwortlich.id;
    a.gateId = gateId;
    a.quelle = u"Demo"_s;
    a.createdAt = Date::now();
    // The table has a single figure per task, which serves as both the estimate and the remaining
    // effort. Only the accepted case further down makes the two differ.
    a.aufwandPT = rest;
    a.restaufwandPT = rest;
    for (const Skill& s : skills)
        a.skillIds.push_back(s.id);
    a.kategorie = kategorie;
    // Booked hours become one entry three days before the reference day. Without hours the task
    // has no time entries.
    if (istStunden) {
        a.taetigkeiten.push_back({.id = QUuid::createUuid(),
                                  .datum = t.tag(-3),
                                  .stunden = *istStunden,
                                  .notiz = u"Umsetzung"_s,
                                  .fakturierbar = true,
                                  .erstelltAm = Date::now()});
        // Clears the remainder but keeps the estimate: an accepted task of 6 person days ends with
        // aufwandPT 6 and restaufwandPT 0. The test sits inside the hours branch, so it takes
        // effect only for rows with booked hours; the accepted rows in the tables all have them.
        if (status == Status::abgenommen)
            a.restaufwandPT = 0;
    }
    return a;
}

// One row of a task table; numbers are 1-based places in the project's
// gate and participant lists and in the skill catalogue, 0 for no gate.
struct TaskZeile {
    QString titel;
    QString kategorie;
    Status status;
    // Person days, taken as the estimate and as the remaining effort alike.
    double rest;
    // Day offset from the reference day; a negative value makes the task overdue.
    std::optional<int> faellig;
    int gate;
    int verantwortlich;
    std::vector<int> skills;
    std::optional<double> stunden;
};

// Gates and participants must already be in the project, because the rows are resolved to their
// ids here. Rows are checked one at a time with at(), so a wrong number throws while building and
// does not end up as a dangling id in the files.
void tasks(Project& p, const Tage& t, const std::vector<Skill>& katalog, const std::vector<TaskZeile>& tabelle)
{
    for (const TaskZeile& z : tabelle) {
        std::vector<Skill> skills;
        for (int s : z.skills)
            skills.push_back(katalog.at(size_t(s - 1)));
        // Gate 2 picks the entry at index 1, and 0 means no gate. The participant and skill
        // numbers have no such zero form: a 0 there throws.
        const std::optional<QUuid> gateId = z.gate > 0 ? std::optional(p.gates.at(size_t(z.gate - 1)).id) : std::nullopt;
        p.aufgaben.push_back(task(t, z.titel, p.beteiligte.at(size_t(z.verantwortlich - 1)), gateId, z.rest, z.faellig,
                                  z.status, skills, z.kategorie, z.stunden));
    }
}

Project kundenportal(const Tage& t, const std::vector<Person>& pool, const std::vector<Skill>& skills)
{
    Project p = projektGrund(u"demo-kpr"_s, u"Kundenportal Relaunch"_s, u"KPR"_s, u"Kundenprojekte"_s,
                             Projektmethode::wasserfall, t);
    p.budgetPT = 45;
    const QString agentur = u"Faltwerk Designstudio"_s;
    firma(p, u"Stadtwerke Lindenhall"_s, ProjektFirma::Rolle::auftraggeber);
    firma(p, eigeneFirma, ProjektFirma::Rolle::intern);
    firma(p, agentur, ProjektFirma::Rolle::partner);
    intern(p, pool, 1, u"Frontend-Lead"_s);
    intern(p, pool, 2, u"Backend"_s);
    intern(p, pool, 3, u"Fullstack"_s);
    intern(p, pool, 4, u"Frontend"_s);
    intern(p, pool, 5, u"Projektleitung"_s);
    // An outside participant has no pool person, so personId stays empty, and the company is set
    // directly: index 2 is the agency, added third. She comes after the five internal people,
    // whose participant numbers 1 to 5 here happen to equal their pool numbers.
    p.beteiligte.push_back({.id = QUuid::createUuid(),
                            .name = u"Nora Silberstein"_s,
                            .funktion = u"UI-Design"_s,
                            .organisation = agentur,
                            .firmaId = p.firmen.at(2).id});
    gate(p, u"Konzept freigegeben"_s, t.tag(-5), true);
    // The two gate budgets, 24 and 15, add up to 39 person days and stay within the project's 45.
    // The first gate has no budget.
    gate(p, u"MVP live"_s, t.tag(20), false, 24);
    gate(p, u"Rollout abgeschlossen"_s, t.tag(55), false, 15);
    // Read the first row as: accepted, 6 person days, due on day 12, gate 2, participant 2, skill
    // 2, 40 hours booked. The fifth row is due on day -2 and still in progress, so it is overdue.
    tasks(p, t, skills,
          {
              {u"Login-Flow (OAuth) umsetzen"_s, u"Umsetzung"_s, Status::abgenommen, 6, 12, 2, 2, {2}, 40},
              {u"REST-API Kundendaten"_s, u"Umsetzung"_s, Status::abgenommen, 5, 14, 2, 3, {2}, 48},
              {u"Design-Umsetzung Startseite"_s, u"Design"_s, Status::abgenommen, 5, 10, 2, 4, {1, 8}, 56},
              {u"Dashboard-Frontend bauen"_s, u"Umsetzung"_s, Status::inBearbeitung, 8, 15, 2, 1, {1}, {}},
              {u"Altdaten-Migration prüfen"_s, u"Migration"_s, Status::inBearbeitung, 3, -2, 2, 2, {2}, {}},
              {u"Testautomatisierung E2E"_s, u"Test"_s, Status::inBearbeitung, 6, 35, 3, 1, {5}, {}},
              {u"Barrierefreiheit prüfen"_s, u"Test"_s, Status::geplant, 4, 40, 3, 4, {}, {}},
              {u"Lastschätzung Rollout"_s, u"Analyse"_s, Status::inBearbeitung, 2, 30, 3, 5, {4}, {}},
          });
    return p;
}

Project dmsEinfuehrung(const Tage& t, const std::vector<Person>& pool, const std::vector<Skill>& skills)
{
    Project p = projektGrund(u"demo-dms"_s, dmsProdukt + u" DMS Einführung"_s, u"DMS"_s, u"Kundenprojekte"_s,
                             Projektmethode::wasserfall, t);
    firma(p, u"Kreisverwaltung Hagenwald"_s, ProjektFirma::Rolle::auftraggeber);
    firma(p, eigeneFirma, ProjektFirma::Rolle::intern);
    // From here on participant numbers differ from pool numbers: participant 1 is pool person 5
    // and participant 4 is pool person 2. The rows below use the participant numbers, so swapping
    // these calls would hand the tasks to other people.
    intern(p, pool, 5, u"Projektleitung"_s);
    intern(p, pool, 6, u"Consultant"_s);
    intern(p, pool, 7, u"DMS-Beraterin"_s);
    intern(p, pool, 2, u"Integration"_s);
    gate(p, u"Fachkonzept abgenommen"_s, t.tag(10), false);
    gate(p, u"Pilotbetrieb gestartet"_s, t.tag(38), false);
    tasks(p, t, skills,
          {
              {u"Aktenplan analysieren"_s, {}, Status::inBearbeitung, 4, 8, 1, 2, {7}, {}},
              {u"Rollen- & Rechtekonzept"_s, {}, Status::inBearbeitung, 5, 9, 1, 3, {3}, {}},
              {u"Workflow Rechnungseingang konfigurieren"_s, {}, Status::inBearbeitung, 6, 25, 2, 3, {3}, {}},
              {u"Schnittstelle Fachverfahren"_s, {}, Status::inBearbeitung, 5, 22, 2, 4, {2}, {}},
              {u"Schulungsunterlagen erstellen"_s, {}, Status::geplant, 3, 30, 2, 2, {}, {}},
              {u"Steuerungsgruppe vorbereiten"_s, {}, Status::inBearbeitung, 2, 5, 1, 1, {4}, {}},
          });
    return p;
}

Project cloudMigration(const Tage& t, const std::vector<Person>& pool, const std::vector<Skill>& skills)
{
    Project p = projektGrund(u"demo-clm"_s, u"Cloud-Migration Rechenzentrum"_s, u"CLM"_s, u"Interne Projekte"_s,
                             Projektmethode::wasserfall, t);
    firma(p, eigeneFirma, ProjektFirma::Rolle::intern);
    // Participants 1, 2 and 3 are pool persons 8, 9 and 2. Person 2 also works in three other
    // projects, and the preview adds up the load across the projects it is given.
    intern(p, pool, 8, u"Cloud-Architekt"_s);
    intern(p, pool, 9, u"DevOps"_s);
    intern(p, pool, 2, u"Backend-Support"_s);
    gate(p, u"Zielarchitektur freigegeben"_s, t.tag(14), false);
    gate(p, u"Produktivmigration abgeschlossen"_s, t.tag(45), false);
    tasks(p, t, skills,
          {
              {u"Zielarchitektur entwerfen"_s, {}, Status::inBearbeitung, 5, 12, 1, 1, {6}, {}},
              {u"Terraform-Module aufbauen"_s, {}, Status::inBearbeitung, 8, 28, 2, 2, {6}, {}},
              {u"DB-Migration testen"_s, {}, Status::inBearbeitung, 4, 30, 2, 3, {2}, {}},
              {u"Monitoring & Alerting"_s, {}, Status::inBearbeitung, 4, 35, 2, 1, {6}, {}},
              {u"Notfall-Rollback-Plan"_s, {}, Status::geplant, 3, 40, 2, 2, {}, {}},
          });
    return p;
}

Project mobileApp(const Tage& t, const std::vector<Person>& pool)
{
    Project p = projektGrund(u"demo-app"_s, u"Mobile App Relaunch"_s, u"APP"_s, u"Kundenprojekte"_s,
                             Projektmethode::scrum, t);
    p.schaetzEinheit = Schaetzeinheit::storyPoints;
    // Half a person day per point: a story of 8 points stands for 4 person days. The eight stories
    // have 65 points together, which makes 32.5 person days against the budget of 40.
    p.ptProStoryPoint = 0.5;
    p.budgetPT = 40;
    firma(p, eigeneFirma, ProjektFirma::Rolle::intern);
    intern(p, pool, 1, u"Frontend-Lead"_s);
    intern(p, pool, 3, u"Fullstack"_s);
    intern(p, pool, 4, u"Frontend"_s);

    struct SprintZeile {
        QString name;
        QString ziel;
        // Start and end are day offsets, and neighbouring sprints share a day: day 0 closes the
        // second sprint and opens the third.
        int start;
        int ende;
        bool abgeschlossen;
    };
    const std::vector<SprintZeile> sprints{
        {u"Sprint 1"_s, u"Login & Navigation stehen"_s, -28, -14, true},
        {u"Sprint 2"_s, u"Produktliste & Suche"_s, -14, 0, true},
        {u"Sprint 3"_s, u"Checkout-Strecke"_s, 0, 14, false},
    };
    for (const SprintZeile& s : sprints)
        p.sprints.push_back({.id = QUuid::createUuid(),
                             .name = s.name,
                             .ziel = s.ziel,
                             .start = t.tag(s.start),
                             .ende = t.tag(s.ende),
                             .abgeschlossen = s.abgeschlossen,
                             .nummer = qint64(p.sprints.size()) + 1});

    // Stories: made directly, estimated in points, without due date or effort.
    struct StoryZeile {
        QString titel;
        Status status;
        double punkte;
        int sprint; // 0: backlog
        // 1-based place in this project's participant list, so 2 is pool person 3 and 3 is pool
        // person 4.
        int verantwortlich;
        // Day offset of completion, given for the accepted stories only; the others leave
        // erledigtAm unset.
        std::optional<int> erledigt;
    };
    const std::vector<StoryZeile> stories{
        {u"Login mit Apple/Google"_s, Status::abgenommen, 8, 1, 1, -10},
        {u"Navigation & Tab-Struktur"_s, Status::abgenommen, 5, 1, 3, -10},
        {u"Produktliste mit Paging"_s, Status::abgenommen, 8, 2, 2, -10},
        {u"Suche & Filter"_s, Status::abgenommen, 5, 2, 1, -10},
        {u"Warenkorb"_s, Status::inBearbeitung, 8, 3, 2, {}},
        {u"Bezahlvorgang"_s, Status::geplant, 13, 3, 1, {}},
        {u"Push-Benachrichtigungen"_s, Status::geplant, 5, 0, 3, {}},
        {u"Offline-Modus"_s, Status::geplant, 13, 0, 2, {}},
    };
    for (const StoryZeile& s : stories) {
        // The reference stays valid through the loop body, because only p.aufgaben grows here, not
        // the participant list.
        const Beteiligter& verantwortlich = p.beteiligte.at(size_t(s.verantwortlich - 1));
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = s.titel;
        a.art = ProjektAufgabe::Art::task;
        a.status = s.status;
        a.verantwortlich = verantwortlich.name;
        a.verantwortlichId = verantwortlich.id;
        a.quelle = u"Demo"_s;
        a.createdAt = Date::now();
        if (s.erledigt)
            a.erledigtAm = t.tag(*s.erledigt);
        a.kategorie = u"Umsetzung"_s;
        a.storyPoints = s.punkte;
        // The sprints must be in the project by now, since their ids were made on insertion. A
        // story with 0 keeps an empty sprintId and so stays outside the sprints.
        if (s.sprint > 0)
            a.sprintId = p.sprints.at(size_t(s.sprint - 1)).id;
        p.aufgaben.push_back(std::move(a));
    }
    return p;
}

Project supportWartung(const Tage& t, const std::vector<Person>& pool)
{
    Project p = projektGrund(u"demo-sup"_s, u"Support & Wartung"_s, u"SUP"_s, u"Interne Projekte"_s,
                             Projektmethode::kanban, t);
    // The limits are keyed by the text form of the status. Three rows below are in progress
    // against a limit of 2, so the board starts above that limit, while the test column holds one
    // task of two.
    p.wipLimits = {{enumQString(Status::inBearbeitung), 2}, {enumQString(Status::inTest), 2}};
    firma(p, eigeneFirma, ProjektFirma::Rolle::intern);
    intern(p, pool, 9, u"DevOps"_s);
    intern(p, pool, 2, u"Backend"_s);
    // The empty skill catalogue works because no row names a skill; a row with one would throw in
    // at(). The gate column is 0 throughout, as this project has no gates.
    tasks(p, t, {},
          {
              {u"Zertifikat erneuern"_s, u"Betrieb"_s, Status::inBearbeitung, 0.5, 3, 0, 1, {}, {}},
              {u"Fehler im Rechnungsexport"_s, u"Fehler"_s, Status::inBearbeitung, 1, 2, 0, 2, {}, {}},
              {u"Backup-Job hängt"_s, u"Betrieb"_s, Status::inBearbeitung, 1, 1, 0, 1, {}, {}},
              {u"Log-Rotation einrichten"_s, u"Betrieb"_s, Status::geplant, 1, 10, 0, 1, {}, {}},
              {u"Monitoring-Schwellen justieren"_s, u"Betrieb"_s, Status::imPool, 1, 12, 0, 2, {}, {}},
              {u"Update Abhängigkeiten"_s, u"Wartung"_s, Status::inTest, 2, 6, 0, 2, {}, {}},
              {u"Altlasten aufräumen"_s, u"Wartung"_s, Status::zurAbnahme, 1, -2, 0, 1, {}, {}},
          });
    return p;
}

// The onboarding checklist of the customer portal, started twelve days
// back and half done, every point with the project lead.
void checklisteStarten(std::vector<Project>& projekte, const std::vector<Prozessvorlage>& vorlagen,
                       const Person& projektleitung, const Tage& t)
{
    const auto vorlage = std::find_if(vorlagen.begin(), vorlagen.end(),
                                      [](const Prozessvorlage& v) { return v.kategorie == ProzessKategorie::onboarding; });
    const auto projekt = std::find_if(projekte.begin(), projekte.end(), [](const Project& p) { return p.id == u"demo-kpr"_s; });
    // Without an onboarding template or the customer portal the workspace simply goes without a
    // checklist; this is not reported as an error.
    if (vorlage == vorlagen.end() || projekt == projekte.end())
        return;
    ProzessInstanz checkliste = ProzessInstanz::aus(*vorlage, t.tag(-12));
    std::optional<QUuid> verantwortlich;
    // The points need the id of the participant within the project, not the pool id, hence the
    // search by name. If nobody matches, the points are left without a responsible person.
    for (const Beteiligter& b : projekt->beteiligte) {
        if (b.name == projektleitung.name) {
            verantwortlich = b.id;
            break;
        }
    }
    for (size_t i = 0; i < checkliste.punkte.size(); ++i) {
        ProzessPunkt& punkt = checkliste.punkte[i];
        // The first four points were done on days -10, -9, -8 and -7, one a day and all after the
        // start on day -12. A shorter list would be completely done.
        if (i < 4) {
            punkt.erledigt = true;
            punkt.erledigtAm = t.tag(int(i) - 10);
        }
        punkt.verantwortlichId = verantwortlich;
    }
    projekt->prozesse = {std::move(checkliste)};
}

// ---- Preview ----

// Filled with blanks to the width, or cut to it, in user-perceived characters.
QString spalte(const QString& text, int breite)
{
    // Cutting first keeps the number of blanks from going negative. "Person" at width 20 gets 14
    // blanks. A text that fills its width has no gap to the next column.
    const QString teil = Graphemes::prefix(text, breite);
    return teil + QString(breite - Graphemes::count(teil), u' ');
}

QString kopfZeile(const std::vector<Date>& wochenStart)
{
    // The widths 20 and 7 must match those in personenZeile and teamZeile, or the week columns no
    // longer stand below their headings. weekNumber() counts ISO weeks.
    QString zeile = spalte(u"Person"_s, 20);
    for (const Date& start : wochenStart)
        zeile += spalte(u"KW"_s + QString::number(Kalendertag::von(start).weekNumber()), 7);
    return zeile;
}

QString personenZeile(const Arbeitspool::AuslastungsZeile& z, size_t wochenAnzahl)
{
    QString zeile = spalte(z.person.name, 20);
    for (size_t w = 0; w < wochenAnzahl; ++w) {
        const double geplant = z.geplantPT.at(w);
        const double kapazitaet = z.kapazitaetProWoche.at(w);
        QString zelle = ZahlText::datei(geplant, 1);
        // The capacity test guards the division and also sends weeks without capacity on to the
        // next branch. 6 planned days against 5 give 1.2 and an exclamation mark; exactly 5 of 5
        // gives none.
        if (kapazitaet > 0 && geplant / kapazitaet > 1.0)
            zelle += u'!';
        else if (z.verfuegbarAnteil.at(w) <= 0.001)
            zelle = u"Url"_s;
        zeile += spalte(zelle, 7);
    }
    return zeile;
}

QString teamZeile(const Arbeitspool::TeamAuslastungsZeile& z, size_t wochenAnzahl)
{
    QString zeile = spalte(z.team ? z.team->name : u"Ohne Team"_s, 20);
    for (size_t w = 0; w < wochenAnzahl; ++w) {
        const double kapazitaet = z.kapazitaetProWoche.at(w);
        // Planned days over capacity in percent: 12 of 16 gives 75. A week without capacity shows
        // a dash, since there is nothing to divide by.
        zeile += spalte(kapazitaet > 0 ? ZahlText::datei(z.geplantPT.at(w) / kapazitaet * 100, 0) + u'%' : u"—"_s, 7);
    }
    return zeile;
}

// ---- Writing ----

// Why a file could not be written, in German: the folder's state explains
// most failures better than the system's message.
QString schreibGrund(const QString& ordner, const QString& datei, const QString& systemGrund)
{
    // The tests build on each other. A file in place of the folder also exists, so it is ruled out
    // first, and a missing folder would also count as not writable, so existence is tested before
    // permission. The system's own message appears only when none of these cases fits.
    const QFileInfo info(ordner);
    if (info.exists() && !info.isDir())
        return u"„"_s + ordner + u"“ ist eine Datei, kein Ordner."_s;
    if (!info.exists())
        return u"Der Ordner „"_s + ordner + u"“ lässt sich nicht anlegen."_s;
    if (!info.isWritable())
        return u"Keine Schreibberechtigung im Ordner „"_s + ordner + u"“."_s;
    const QString pfad = QDir(ordner).filePath(datei);
    if (QFileInfo(pfad).isDir())
        return u"„"_s + pfad + u"“ ist ein Ordner, keine Datei."_s;
    return u"„"_s + pfad + u"“ lässt sich nicht schreiben ("_s + systemGrund + u")."_s;
}

const QString personenDatei = u"personen.json"_s;
const QString projekteDatei = u"projects.json"_s;

// The folder may be a real data folder: a file of either name is the user's
// data and is never replaced. Checked for both before anything is written.
std::optional<QString> schonVorhanden(const QString& ordner)
{
    for (const QString& datei : {personenDatei, projekteDatei}) {
        const QString pfad = QDir(ordner).filePath(datei);
        const QFileInfo info(pfad);
        // exists() follows links and is false for a link whose target is gone, so isSymLink() is
        // needed to count such a link as present as well.
        if (info.exists() || info.isSymLink())
            return u"„"_s + pfad + u"“ ist schon vorhanden und wird nicht überschrieben."_s;
    }
    return std::nullopt;
}

// Encodes and writes one file as a whole; a file of that name that turned
// up meanwhile stays. The failure reason, or nothing.
template<class T> std::optional<QString> schreiben(const QString& ordner, const QString& datei, const T& inhalt)
{
    // Shared by both steps: the encoder fills it when the content cannot be turned into JSON, and
    // the writer when the file cannot be created.
    QString grund;
    const auto bytes = encodeJson(inhalt, &grund, JsonLayout::prettySorted);
    if (!bytes)
        return u"„"_s + datei + u"“ lässt sich nicht kodieren: "_s + grund;
    if (!AtomicFile::write(QDir(ordner).filePath(datei), *bytes, AtomicFile::Access::standard, &grund,
                           AtomicFile::Target::mustBeNew))
        return schreibGrund(ordner, datei, grund);
    return std::nullopt;
}

} // namespace

Arbeitsplatz bauen(const QDate& bezugstag)
{
    const Tage t{bezugstag};
    Arbeitsplatz a;
    PersonStore::Datei& pool = a.pool;
    pool.skills = skillsBauen();
    pool.teams = teamsBauen();
    pool.personen = personenBauen(pool.skills, pool.teams);
    // A reference into the pool, not a copy, so absences added through it end up in the written
    // file. It stays valid because no person is added after this point.
    std::vector<Person>& p = pool.personen;
    // Indexes count from 0 here, unlike in the tables: p[0], p[4] and p[7] are persons 1, 5 and 8,
    // who belong to the teams 1, 2 and 3 that they lead.
    pool.teams[0].leadPersonId = p[0].id;
    pool.teams[1].leadPersonId = p[4].id;
    pool.teams[2].leadPersonId = p[7].id;
    abwesenheit(p[3], Verfuegbarkeit::Art::urlaub, 0, t.tag(3), t.tag(9));
    abwesenheit(p[6], Verfuegbarkeit::Art::fortbildung, 0, t.tag(12), t.tag(13));
    abwesenheit(p[8], Verfuegbarkeit::Art::urlaub, 0, t.tag(21), t.tag(30));
    abwesenheit(p[1], Verfuegbarkeit::Art::teilzeit, 60, t.tag(-2), t.tag(14));

    a.projekte.push_back(kundenportal(t, p, pool.skills));
    a.projekte.push_back(dmsEinfuehrung(t, p, pool.skills));
    a.projekte.push_back(cloudMigration(t, p, pool.skills));
    a.projekte.push_back(mobileApp(t, p));
    a.projekte.push_back(supportWartung(t, p));

    pool.prozessvorlagen = Prozessvorlage::standardvorlagen();
    for (size_t i = 0; i < pool.prozessvorlagen.size(); ++i)
        pool.prozessvorlagen[i].nummer = qint64(i) + 1;
    // Must follow the projects and the numbering of the templates, as it reads both lists. p[4] is
    // pool person 5, who takes part in the customer portal as project lead.
    checklisteStarten(a.projekte, pool.prozessvorlagen, p[4], t);

    pool.loseAufgaben = loseAufgabenBauen(t);
    pool.abrechnungsarten = abrechnungsartenBauen();
    pool.region = u"NW"_s;
    pool.serverVersion = 0;
    pool.syncDirty = false;
    return a;
}

QStringList vorschau(const Arbeitsplatz& arbeitsplatz, const Date& jetzt)
{
    const PersonStore::Datei& pool = arbeitsplatz.pool;
    const auto a = Arbeitspool::auslastung(arbeitsplatz.projekte, pool.personen, pool.region, wochen, jetzt);
    // The column count comes from the calculated weeks, so header, person lines and team lines
    // agree on it.
    const size_t anzahl = a.wochenStart.size();
    QStringList zeilen{QString(), u"Auslastung (geplante PT / Woche):"_s, kopfZeile(a.wochenStart)};
    for (const auto& z : a.zeilen)
        if (z.person.typ == Person::Typ::intern)
            zeilen.append(personenZeile(z, anzahl));
    zeilen.append(QString());
    zeilen.append(u"Team-Auslastung (%):"_s);
    for (const auto& z : Arbeitspool::teamRollup(a.zeilen, pool.teams, wochen))
        zeilen.append(teamZeile(z, anzahl));
    return zeilen;
}

int run(const QString& dir, std::ostream& out)
{
    // Made absolute and cleaned up, so that messages name the full folder even when a relative
    // path was given.
    const QString ordner = QDir::cleanPath(QDir(dir).absolutePath());
    SelbsttestBericht bericht(u"demoexport"_s, out);
    // Comes before the folder is created and the data is built, so a refused run leaves the disk
    // as it was.
    if (const auto vorhanden = schonVorhanden(ordner)) {
        bericht.zeile(u"demoexport: Nichts geschrieben: "_s + *vorhanden);
        return 1;
    }
    QDir().mkpath(ordner); // a failure shows when the files are written
    const Arbeitsplatz a = bauen(Kalendertag::von(Date::now()));

    // The projects file is tried only once the people file has been written, so fehler holds the
    // first failure.
    std::optional<QString> fehler = schreiben(ordner, personenDatei, a.pool);
    if (!fehler)
        fehler = schreiben(ordner, projekteDatei, a.projekte);
    if (fehler) {
        bericht.zeile(u"demoexport: Schreiben fehlgeschlagen: "_s + *fehler);
        return 1;
    }
    // Passing the values in one arg() call fills the places in a single pass, so a folder name
    // that itself contains "%1" is printed unchanged.
    bericht.zeile(u"demoexport: %1 Personen, %2 Teams, %3 Skills, %4 Projekte -> %5"_s.arg(
        QString::number(a.pool.personen.size()), QString::number(a.pool.teams.size()),
        QString::number(a.pool.skills.size()), QString::number(a.projekte.size()), ordner));
    for (const QString& zeile : vorschau(a, Date::now()))
        bericht.zeile(zeile);
    return 0;
}

void runAndExit(const QString& dir)
{
    // Capturing dir by reference works because the call does not return, so the parameter lives as
    // long as the lambda.
    SelbsttestBericht::runAndExit([&dir](std::ostream& out) { return run(dir, out); });
}

} // namespace kx::DemoSeed
