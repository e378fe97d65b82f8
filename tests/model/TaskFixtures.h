/*
 * Builds tasks, bookings, documents and local days for tests, and finds tasks and their titles in
 * a project again. Each record gets a fresh id and the values passed in; its other members keep
 * their defaults.
 */
#pragma once

// Small builders for tests of the project operations on tasks.

#include "model/Project.h"

#include <algorithm>

namespace kx::testing_records {

// Midnight of a local day.
inline Date tag(int jahr, int monat, int t)
{
    return Date::fromDateTime(QDateTime(QDate(jahr, monat, t), QTime(0, 0)));
}

inline ProjektAufgabe aufgabe(const QString& titel, ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    return a;
}

// The reference leads into p, so fetch it again after an operation that may change the task list.
inline const ProjektAufgabe& aufgabeIn(const Project& p, const QUuid& id)
{
    // Static, so that the reference returned for an unknown id stays valid after the test has been
    // marked as failed.
    static const ProjektAufgabe keine;
    const auto it = std::ranges::find(p.aufgaben, id, &ProjektAufgabe::id);
    EXPECT_NE(it, p.aufgaben.end());
    return it == p.aufgaben.end() ? keine : *it;
}

inline std::vector<QString> titel(const Project& p)
{
    std::vector<QString> result;
    for (const auto& a : p.aufgaben)
        result.push_back(a.titel);
    return result;
}

inline Taetigkeit buchung(double stunden)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.stunden = stunden;
    return t;
}

inline ProjektDokument dokument(const QString& name)
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = name;
    return d;
}

} // namespace kx::testing_records
