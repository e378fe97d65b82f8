#pragma once

// Small builders for the planning tests: instants on local days, tasks,
// gates, pool persons and participants with fresh ids.

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "support/Datensaetze.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kx::planung_test {

// An instant on a local day, at noon unless told otherwise.
inline Date am(const QDate& tag, int stunde = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(tag, QTime(stunde, minute)));
}

// The Monday the pool tests start from (no holidays in March 2025) and its morning.
inline const QDate montag(2025, 3, 3);
inline const Date montagMorgen = am(montag, 10);

// A date the given number of working days after `montag`.
inline Date nachArbeitstagen(int n, int stunde = 12)
{
    QDate d = montag;
    while (n > 0) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5)
            --n;
    }
    return am(d, stunde);
}

inline ProjektAufgabe aufgabe(const QString& titel, std::optional<double> restPT = std::nullopt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.restaufwandPT = restPT;
    a.createdAt = am(QDate(2025, 1, 2));
    return a;
}

inline ProjektAufgabe aufgabeIn(const ProjektGate& gate, const QString& titel, std::optional<double> restPT = std::nullopt)
{
    ProjektAufgabe a = aufgabe(titel, restPT);
    a.gateId = gate.id;
    return a;
}

inline ProjektGate gate(const QString& name, std::optional<Date> ziel = std::nullopt, int reihenfolge = 0, bool freigegeben = false)
{
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = name;
    g.zieldatum = ziel;
    g.reihenfolge = reihenfolge;
    g.freigegeben = freigegeben;
    return g;
}

inline Person person(const QString& name, std::optional<double> kapazitaetPT = std::nullopt, Person::Typ typ = Person::Typ::intern)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.kapazitaetPT = kapazitaetPT;
    p.typ = typ;
    return p;
}

using test::beteiligter;

inline Skill skill(const QString& name)
{
    return Skill{QUuid::createUuid(), name};
}

// A planning project whose participants stand for the given pool persons.
inline Project projektMit(const std::vector<Person>& team)
{
    Project p;
    p.id = QStringLiteral("p");
    p.name = QStringLiteral("Projekt");
    p.planungAktiv = true;
    for (const Person& person : team)
        p.beteiligte.push_back(beteiligter(person.name, person.id));
    return p;
}

} // namespace kx::planung_test
