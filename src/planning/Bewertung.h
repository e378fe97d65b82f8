#pragma once

#include "base/JsonCoding.h"
#include "model/Project.h"
#include "model/Skill.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// Estimate against actual for finished work: how the estimated effort of
// accepted tasks compares with the hours booked on them, per task, per set
// of tasks, per gate, and across projects by category and skill or by
// person and category. Pure functions; nothing is cached.
//
// A task is evaluable when it is accepted and its estimate (aufwandPT) is
// above 0; its actual is its booked hours in person-days, 0 without bookings.
namespace kx::Bewertung {

// Light of a task or of a set of figures.
enum class Ampel { positiv, knapp, negativ, offen };

// The case name, the light's identity ("positiv", "knapp", "negativ", "offen").
QString name(Ampel ampel);
std::optional<Ampel> ampelAus(const QString& name);
// Symbol name of the light.
QString icon(Ampel ampel);

struct Kennzahlen {
    int n = 0;        // evaluable tasks
    int imRahmen = 0; // of those, actual at most the estimate
    double geschaetztPT = 0.0;
    double geleistetPT = 0.0;
    std::vector<double> istWerte; // actual of each evaluable task, in input order

    std::optional<double> medianIstPT() const;
    // imRahmen / n; only for n of at least 1.
    std::optional<double> trefferquote() const;
    // geleistetPT / geschaetztPT - 1 (0.25: a quarter over); only for an estimate above 0.
    std::optional<double> abweichung() const;
    // Actual over estimate: at most 1 positiv, at most 1.1 knapp, as a task's
    // verdict; offen without an estimate.
    Ampel ampel() const;

    bool operator==(const Kennzahlen&) const = default;
};

// The verdict of one task, in any status.
struct Urteil {
    std::optional<double> geschaetztPT; // aufwandPT as stored
    double geleistetPT = 0.0;
    bool erfuellt = false; // accepted
    bool hatIst = false;   // at least one booking
    std::optional<double> abweichungPT; // actual - estimate; only for an estimate above 0
    std::optional<double> quote;        // actual / estimate; likewise
    Ampel ampel = Ampel::offen;

    bool operator==(const Urteil&) const = default;
};

// One benchmark row: all evaluable tasks of a category and a main skill.
struct Gruppe {
    QString kategorie;
    QString skill;
    Kennzahlen kennzahlen;

    QString id() const; // kategorie + "|" + skill
    bool operator==(const Gruppe&) const = default;
};

// One resource row: all evaluable tasks of a person in a category.
struct RessourcenZeile {
    QUuid personId;
    QString kategorie;
    Kennzahlen kennzahlen;

    QString id() const; // upper-case UUID text + "|" + kategorie
    bool operator==(const RessourcenZeile&) const = default;
};

// Category of the rows: the task's own text unchanged, "(ohne Kategorie)" when empty.
QString kategorie(const ProjektAufgabe& aufgabe);

Kennzahlen kennzahlen(const std::vector<ProjektAufgabe>& aufgaben, double stundenProTag);
Urteil urteil(const ProjektAufgabe& aufgabe, double stundenProTag);
// The figures of the project's tasks of this gate, at the project's hours per day.
Kennzahlen gate(const ProjektGate& gate, const Project& projekt);

// Rows by category and main skill (the first skill id only; "—" when it is
// missing or unknown), largest n first, then by category and skill in code
// point order. Each task converts its hours with its own project's hours
// per day.
std::vector<Gruppe> benchmark(const std::vector<Project>& projekte, const std::vector<Skill>& skills);
// Rows by person (Aufwand::personId) and category; tasks without a person
// are left out. Largest n first, then by id.
std::vector<RessourcenZeile> ressource(const std::vector<Project>& projekte);
// The same over the records of a store, without copying them.
std::vector<Gruppe> benchmarkUeber(const std::vector<const Project*>& projekte, const std::vector<Skill>& skills);
std::vector<RessourcenZeile> ressourceUeber(const std::vector<const Project*>& projekte);

} // namespace kx::Bewertung

namespace kx {
template<> struct EnumCoding<Bewertung::Ampel> {
    static constexpr std::array values{
        std::pair{Bewertung::Ampel::positiv, std::string_view("positiv")},
        std::pair{Bewertung::Ampel::knapp, std::string_view("knapp")},
        std::pair{Bewertung::Ampel::negativ, std::string_view("negativ")},
        std::pair{Bewertung::Ampel::offen, std::string_view("offen")},
    };
};
} // namespace kx
