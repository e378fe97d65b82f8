#pragma once

#include "base/Date.h"
#include "base/Wirkungszeile.h"
#include "model/Project.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace kx {

// The input of closing one stage gate: which criteria are ticked, what is
// decided, and the protocol text. Nothing here is stored until anwenden()
// changes a copy of the project.
struct GateAbschluss {
    enum class Entscheidung { freigeben, bedingt, verschieben };

    Entscheidung entscheidung = Entscheidung::freigeben;
    QString auflage;       // condition of a conditional release
    Date neuesZieldatum;   // target date of a postponement
    QString protokoll;
    QSet<QString> abgehakt; // ticked criteria texts; only their count is stored

    // The gate of the project with that id; none when the project or gate is gone.
    static const ProjektGate* gate(const Project* projekt, const QUuid& gateId);
    // Whether the finish button may be pressed; a plain project user never may.
    bool abschlussMoeglich(const Project* projekt, const QUuid& gateId, const Date& heute) const;
    // What finishing will change, as shown and recorded; empty without the gate.
    QStringList wirkung(const ProjektGate* gate, Fassung fassung = Fassung::anzeige) const;
    // A text of the history entry anwenden() writes (name, trigger, one
    // line) in the interface language; none for any other text.
    static std::optional<QString> verlaufAnzeige(const QString& gespeichert);
    // The one protocol entry appended to the gate's purpose text.
    QString protokollEintrag(const ProjektGate& gate, const Date& jetzt) const;
    // Changes the project: gate, possibly one condition task, protocol and
    // one history entry. False, and nothing changed, for a plain project
    // user or a missing gate.
    bool anwenden(Project& projekt, const QUuid& gateId, const Date& jetzt) const;
};

} // namespace kx
