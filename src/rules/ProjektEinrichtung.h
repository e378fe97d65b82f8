#pragma once

#include "base/Date.h"
#include "base/Wirkungszeile.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

// The input of setting up a project: code, method, governance, gates, team,
// a first system and filing place, and the planning module. Prefilled once
// from the project; anwenden() writes it into a copy of the project.
namespace kx {

struct ProjektEinrichtung {
    QString kuerzel;
    Projektmethode methode = Projektmethode::wasserfall;
    QString governance;
    QStringList gateNamen; // the project's gates in running order, then the added names
    QSet<QUuid> gewaehltePersonen;
    QString systemName;
    QString systemURL;
    QString systemZugang;
    QString ablageName;
    QString ablageURL;
    bool planungAktivieren = true;

    // The state a sheet starts with for this project.
    static ProjektEinrichtung aus(const Project& projekt);
    // Pool persons already standing behind a participant of the project.
    static QSet<QUuid> bereitsVerknuepft(const Project* projekt);

    // Appends the trimmed name; false for a blank one.
    bool gateHinzufuegen(const QString& name);
    // What applying will change against the project as stored; empty without it.
    QStringList wirkung(const Project* projekt, Fassung fassung = Fassung::anzeige) const;
    // A text of the history entry anwenden() writes (its name or one line)
    // in the interface language; none for any other text.
    static std::optional<QString> verlaufAnzeige(const QString& gespeichert);
    // Writes every field into the project and inserts one history entry.
    // False, and nothing changed, for a plain project user.
    bool anwenden(Project& projekt, const std::vector<Person>& pool, const Date& jetzt) const;
};

} // namespace kx
