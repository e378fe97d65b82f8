#pragma once

#include "model/Project.h"

#include <QHash>

#include <optional>
#include <vector>

namespace kx {

// The operations on booked time. An entry lies either on one task of a
// project or in the project's time inbox (zeitEingang); inbox entries count
// for no task until ordneZu moves them. Everything works on project values
// handed in: saving the changed copy through ProjectStore::update is the
// caller's step.
namespace Zeitbuchung {

// Where one entry lies; no task means the project's time inbox.
struct Zeitort {
    QString projektId;
    std::optional<QUuid> aufgabeId;
    QUuid taetigkeitId;

    bool operator==(const Zeitort&) const = default;
};

// One line of a period listing: a snapshot of the entry as it was found.
struct Buchung {
    Zeitort ort;
    Taetigkeit taetigkeit;
    QString projektName;
    std::optional<QString> aufgabeTitel; // none for inbox entries

    bool operator==(const Buchung&) const = default;
};

struct Fakturierbarkeit {
    double ja = 0.0;
    double nein = 0.0;
};

// Appends the entry to the task, or to the inbox when there is no such task.
void lege(const Taetigkeit& eintrag, const std::optional<QUuid>& aufgabeId, Project& projekt);

// The entry at the place; a place whose task is gone finds nothing, not even in the inbox.
std::optional<Taetigkeit> lies(const Zeitort& ort, const Project& projekt);
template<class Projekte> std::optional<Taetigkeit> lies(const Zeitort& ort, const Projekte& projekte)
{
    for (const Project& p : projekte)
        if (p.id == ort.projektId)
            return lies(ort, p);
    return std::nullopt;
}

// Replaces the whole entry (its id included) on the task, else in the inbox.
void schreibe(const Taetigkeit& eintrag, const Zeitort& an, Project& projekt);
// Removes every entry with the id from the task when it exists, else from the inbox.
void loesche(const Zeitort& ort, Project& projekt);
// Moves an inbox entry, unchanged, to the end of the task's bookings.
bool ordneZu(const QUuid& taetigkeitId, const QUuid& aufgabeId, Project& projekt);

double offeneStunden(const Project& projekt);
Fakturierbarkeit fakturierbarkeit(const Project& projekt);

// The entries of one project as listing lines: task entries first, then the inbox.
void sammle(const Project& projekt, std::vector<Buchung>& zeilen);
// Only the entries with start <= datum < bis (and, given a person, that
// person's and those without one): a period of a large store copies little.
void sammle(const Project& projekt, std::vector<Buchung>& zeilen, Date start, Date bis,
            const std::optional<QUuid>& personId);
// Keeps the lines with start <= datum < bis (and, given a person, that
// person's lines and those without one), newest first.
std::vector<Buchung> auswaehlen(std::vector<Buchung> zeilen, Date start, Date bis, const std::optional<QUuid>& personId);

template<class Projekte>
std::vector<Buchung> imZeitraum(Date start, Date bis, const Projekte& projekte, const std::optional<QUuid>& personId)
{
    std::vector<Buchung> zeilen;
    for (const Project& p : projekte)
        sammle(p, zeilen, start, bis, personId);
    return auswaehlen(std::move(zeilen), start, bis, personId);
}

size_t qHash(const Zeitort& ort, size_t seed = 0);

} // namespace Zeitbuchung
} // namespace kx
