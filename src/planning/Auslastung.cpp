/*
 * Spreads the remaining effort of open tasks over the coming weeks and sets it against what each
 * person can work. auslastung() creates one Planung, lets ordneZu and planeAufgabe add effort to
 * its week lists project by project, and then has zeileFuer copy those lists into rows. The
 * projects must therefore be planned before the first row is built, or its effort would be too
 * low. teamRollup needs nothing but finished rows and shares no state with that run.
 */
#include "planning/Auslastung.h"

#include "planning/Arbeitskalender.h"
#include "planning/Aufwand.h"
#include "planning/Feiertage.h"
#include "planning/Kalendertag.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <map>

namespace kx::Arbeitspool {

namespace {

// Milestones and topics carry no effort here. A task stays open in whatever status it has until it
// is accepted.
bool istOffen(const ProjektAufgabe& a)
{
    return a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen;
}

// Names that differ only in case compare as equal, so the stable sorts below leave them in input
// order.
QCollator namensVergleich()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Everything one utilisation run shares: the horizon, the persons by id,
// the holiday sets per region code and a working calendar per person.
class Planung {
public:
    // Negative horizons become 0, so the later casts of m_wochen to size_t cannot wrap. The
    // initialisers build on one another and run in the order the members are declared:
    // m_ersteWoche needs m_heute, m_ende needs m_ersteWoche and m_wochen. On a Wednesday with 4
    // weeks, week 0 begins two days earlier and m_ende lies 28 days after that Monday.
    Planung(const std::vector<Person>& personen, const QString& region, int wochen, const Date& heute)
        : m_region(region)
        , m_wochen(std::max(wochen, 0))
        , m_heute(Kalendertag::von(heute))
        , m_ersteWoche(Kalendertag::wochenbeginn(m_heute))
        , m_ende(m_ersteWoche.addDays(7 * m_wochen))
    {
        // The first person with an id wins. The map holds pointers into the caller's vector, which
        // must stay unchanged as long as this object lives.
        for (const Person& p : personen) {
            if (!m_personen.contains(p.id))
                m_personen.insert(p.id, &p);
        }
    }

    const QDate& heute() const { return m_heute; }
    int wochen() const { return m_wochen; }
    QDate wochenbeginn(int woche) const { return m_ersteWoche.addDays(7 * woche); }
    const Person* person(const QUuid& id) const { return m_personen.value(id, nullptr); }

    // Built at the first request and kept under the person's id, so holidays are gathered once per
    // region and calendars once per person. The person's own region goes before the pool's.
    const Arbeitskalender& kalender(const Person& p)
    {
        auto it = m_kalender.find(p.id);
        if (it == m_kalender.end())
            it = m_kalender.try_emplace(p.id, p, feiertage(p.regionCode.isEmpty() ? m_region : p.regionCode)).first;
        return it->second;
    }

    // Creates a list of zeros at the first request. The reference stays valid while other persons
    // are added, since std::map does not move its nodes.
    std::vector<double>& geplant(const QUuid& personId)
    {
        auto it = m_geplant.find(personId);
        if (it == m_geplant.end())
            it = m_geplant.try_emplace(personId, std::vector<double>(size_t(m_wochen), 0.0)).first;
        return it->second;
    }

    // For reading: a person without planned work gets zeros by value, and no entry is created.
    std::vector<double> geplantFuer(const QUuid& personId) const
    {
        const auto it = m_geplant.find(personId);
        return it == m_geplant.end() ? std::vector<double>(size_t(m_wochen), 0.0) : it->second;
    }

private:
    // The union over the years from today's to the end of the horizon.
    const std::set<QDate>& feiertage(const QString& code)
    {
        auto it = m_feiertage.find(code);
        if (it == m_feiertage.end()) {
            std::set<QDate> tage;
            // A horizon that crosses New Year needs more than one year's set: 8 weeks begun in
            // December take in the holidays of the next year too.
            for (int jahr = m_heute.year(); jahr <= m_ende.year(); ++jahr)
                tage.merge(Feiertage::feiertage(jahr, code));
            it = m_feiertage.emplace(code, std::move(tage)).first;
        }
        return it->second;
    }

    QString m_region;
    int m_wochen;
    QDate m_heute;
    QDate m_ersteWoche;
    QDate m_ende; // Monday after the last week
    QHash<QUuid, const Person*> m_personen;
    std::map<QString, std::set<QDate>> m_feiertage; // node-based: calendars keep references
    // Declared after m_feiertage and so destroyed before it, while the sets that the calendars
    // refer to still exist.
    std::map<QUuid, Arbeitskalender> m_kalender;
    std::map<QUuid, std::vector<double>> m_geplant;
};

// The last day of a task's spreading, and whether that day was set by a
// due date or a gate's target date rather than the two-week default.
struct Ende {
    QDate tag;
    bool gesetzt;
};

// The task's own due date goes before its gate's target date. A gate id that matches no gate, or a
// gate without a target date, leads to the default of today plus 14 days.
Ende endeVon(const ProjektAufgabe& a, const Project& projekt, const QDate& heute)
{
    if (a.faellig)
        return {Kalendertag::von(*a.faellig), true};
    if (a.gateId) {
        const auto it = std::ranges::find(projekt.gates, *a.gateId, &ProjektGate::id);
        if (it != projekt.gates.end() && it->zieldatum)
            return {Kalendertag::von(*it->zieldatum), true};
    }
    return {heute.addDays(14), false};
}

// Spreads the task's remaining effort evenly over the person's working days
// from tomorrow to its end day; days beyond the horizon take their share
// with them. Overdue work, and work with no day left, lands in week 0.
void planeAufgabe(const ProjektAufgabe& a, const Project& projekt, const Person& person, Planung& planung)
{
    const std::optional<double> rest = Aufwand::restaufwandPT(a, projekt);
    // Nothing left to do plans nothing, yet ordneZu has already counted the task as
    // beruecksichtigt. An unknown rest is different: it is planned as 1 person-day.
    if (rest && *rest <= 0)
        return;
    const double pt = rest.value_or(1.0);
    std::vector<double>& geplant = planung.geplant(person.id);
    // With a horizon of 0 weeks the list is empty and the effort is dropped.
    const auto inWocheNull = [&] {
        if (!geplant.empty())
            geplant[0] += pt;
    };

    const Ende ende = endeVon(a, projekt, planung.heute());
    // A task due today counts as overdue, because spreading starts tomorrow. The default end lies
    // 14 days ahead and needs no such test.
    if (ende.gesetzt && ende.tag <= planung.heute())
        return inWocheNull();
    const Arbeitskalender& kalender = planung.kalender(person);
    const QDate morgen = planung.heute().addDays(1);
    // Counted up to the end day even when that lies beyond the horizon, so the daily share is not
    // inflated.
    const int tage = kalender.einsatztage(morgen, ende.tag);
    // Also keeps the division below from dividing by zero, for instance when the person is away
    // until the due date.
    if (tage == 0)
        return inWocheNull();

    // With 6 person-days over 12 working days each day takes 0.5. If 7 of those days fall within
    // the horizon, the weeks add up to 3.5 and the other 2.5 do not appear.
    const double anteil = pt / tage;
    for (int w = 0; w < planung.wochen(); ++w) {
        // Cuts the week to the span from tomorrow to the end day. For weeks after the end day, and
        // for week 0 on a Sunday, beginn lies after schluss; the loop below then relies on a day
        // count of 0 or less.
        const QDate beginn = std::max(planung.wochenbeginn(w), morgen);
        const QDate schluss = std::min(planung.wochenbeginn(w).addDays(6), ende.tag);
        // Day by day, so the sums come out as when each day adds its share.
        for (int n = kalender.einsatztage(beginn, schluss); n > 0; --n)
            geplant[size_t(w)] += anteil;
    }
}

// Raises exactly one counter per open task and plans the task only when a single linked person is
// found.
void ordneZu(const Project& projekt, Planung& planung, AuslastungLuecke& luecke)
{
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (!istOffen(a))
            continue;
        const std::vector<Beteiligter> zustaendige = projekt.zustaendige(a);
        // A link to a person no longer in the pool is no link.
        std::vector<const Person*> verknuepft;
        for (const Beteiligter& b : zustaendige)
            if (const Person* p = b.personId ? planung.person(*b.personId) : nullptr)
                verknuepft.push_back(p);
        // Participants without a link do not make a task ambiguous: of three responsible
        // participants with one linked, that one person gets the whole effort.
        if (verknuepft.size() == 1) {
            ++luecke.beruecksichtigt;
            planeAufgabe(a, projekt, *verknuepft.front(), planung);
        } else if (zustaendige.empty()) {
            ++luecke.ohneZuordnung;
        } else if (verknuepft.empty()) {
            ++luecke.ohnePoolLink;
        } else {
            ++luecke.mehrdeutig;
        }
    }
}

AuslastungsZeile zeileFuer(const Person& person, Planung& planung)
{
    AuslastungsZeile z{.person = person, .geplantPT = planung.geplantFuer(person.id)};
    for (int w = 0; w < planung.wochen(); ++w) {
        // An agent's capacity is its weekly budget, 0 without one, with no deduction for holidays
        // or absences.
        if (person.typ == Person::Typ::kiAgent) {
            z.kapazitaetProWoche.push_back(person.budgetProWoche.value_or(0.0));
            z.verfuegbarAnteil.push_back(1.0);
            continue;
        }
        const Arbeitskalender& kalender = planung.kalender(person);
        // Sums availability shares, so a half-available day adds 0.5. Week 0 is counted from its
        // Monday, including days already past, although work is spread from tomorrow.
        double verfuegbareTage = 0;
        for (int d = 0; d < 7; ++d) {
            const QDate tag = planung.wochenbeginn(w).addDays(d);
            if (Kalendertag::istArbeitstag(tag) && !kalender.istFeiertag(tag))
                verfuegbareTage += kalender.verfuegbarkeit(tag);
        }
        // kapazitaetPT is spread over five days. A value of 4 gives 0.8 per day; in a week with
        // one holiday and no absence that makes 4 days, a capacity of 3.2 and a share of 0.8.
        // Without a value a day counts as 1.
        const double proTag = person.kapazitaetPT ? *person.kapazitaetPT / 5.0 : 1.0;
        z.kapazitaetProWoche.push_back(proTag * verfuegbareTage);
        z.verfuegbarAnteil.push_back(verfuegbareTage / 5.0);
    }
    return z;
}

// Takes the list by value, so the caller's order stays as it is.
std::vector<Person> inZeilenfolge(std::vector<Person> personen)
{
    const QCollator collator = namensVergleich();
    std::ranges::stable_sort(personen, [&](const Person& x, const Person& y) {
        if (x.typ != y.typ)
            return x.typ == Person::Typ::intern;
        return collator.compare(x.name, y.name) < 0;
    });
    return personen;
}

TeamAuslastungsZeile summe(const std::vector<const AuslastungsZeile*>& gruppe, std::optional<Team> team, int wochen)
{
    TeamAuslastungsZeile t{.team = std::move(team),
                           .geplantPT = std::vector<double>(size_t(wochen), 0.0),
                           .kapazitaetProWoche = std::vector<double>(size_t(wochen), 0.0),
                           .mitglieder = int(gruppe.size())};
    // Rows may hold fewer weeks than asked for. Missing weeks count as 0 and surplus ones are
    // ignored: rows of 4 weeks summed over 6 end in two zeros.
    for (const AuslastungsZeile* z : gruppe) {
        for (size_t w = 0; w < size_t(wochen); ++w) {
            t.geplantPT[w] += w < z->geplantPT.size() ? z->geplantPT[w] : 0.0;
            t.kapazitaetProWoche[w] += w < z->kapazitaetProWoche.size() ? z->kapazitaetProWoche[w] : 0.0;
        }
    }
    return t;
}

} // namespace

QUuid TeamAuslastungsZeile::id() const
{
    return team ? team->id : QUuid();
}

Auslastung auslastung(const std::vector<Project>& projekte, const std::vector<Person>& personen,
                      const QString& region, int wochen, const Date& heute)
{
    Planung planung(personen, region, wochen, heute);
    Auslastung ergebnis;
    for (int w = 0; w < planung.wochen(); ++w)
        ergebnis.wochenStart.push_back(Kalendertag::beginn(planung.wochenbeginn(w)));

    for (const Project& projekt : projekte) {
        // Projects without planning add their open tasks to ohnePlanung and put no effort on
        // anybody.
        if (projekt.planungAktiv)
            ordneZu(projekt, planung, ergebnis.luecke);
        else
            ergebnis.luecke.ohnePlanung += int(std::ranges::count_if(projekt.aufgaben, istOffen));
    }
    for (const Person& p : inZeilenfolge(personen))
        ergebnis.zeilen.push_back(zeileFuer(p, planung));
    return ergebnis;
}

std::vector<TeamAuslastungsZeile> teamRollup(const std::vector<AuslastungsZeile>& zeilen,
                                             const std::vector<Team>& teams, int wochen)
{
    wochen = std::max(wochen, 0);
    // QHash has no fixed order. The ids are kept in order of first appearance, so that rows with
    // equal names come out the same way on each run.
    std::vector<QUuid> reihenfolge;
    QHash<QUuid, std::vector<const AuslastungsZeile*>> gruppen;
    std::vector<const AuslastungsZeile*> ohneTeam;
    for (const AuslastungsZeile& z : zeilen) {
        if (z.person.typ != Person::Typ::intern)
            continue;
        if (!z.person.teamId) {
            ohneTeam.push_back(&z);
            continue;
        }
        if (!gruppen.contains(*z.person.teamId))
            reihenfolge.push_back(*z.person.teamId);
        gruppen[*z.person.teamId].push_back(&z);
    }

    std::vector<TeamAuslastungsZeile> out;
    for (const QUuid& id : reihenfolge) {
        // A team id missing from the list still gets its own row with its members' sums, but
        // without a team.
        const auto team = std::ranges::find(teams, id, &Team::id);
        out.push_back(summe(gruppen.value(id), team == teams.end() ? std::nullopt : std::optional<Team>(*team), wochen));
    }
    const QCollator collator = namensVergleich();
    std::ranges::stable_sort(out, [&](const TeamAuslastungsZeile& x, const TeamAuslastungsZeile& y) {
        // Unknown teams compare as an empty name. The row for persons without a team is added
        // after sorting, which keeps it last.
        return collator.compare(x.team ? x.team->name : QString(), y.team ? y.team->name : QString()) < 0;
    });
    if (!ohneTeam.empty())
        out.push_back(summe(ohneTeam, std::nullopt, wochen));
    return out;
}

} // namespace kx::Arbeitspool
