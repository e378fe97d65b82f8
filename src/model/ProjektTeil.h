#pragma once

#include "model/Project.h"

#include <optional>

namespace kx {

// The project's own typed fields and nothing else of it: what a change of
// the project's head can reach. Holds references into one project.
struct Kopfdaten {
    QString& name;
    QString& notes;
    QString& systemwissen;
    QString& governance;
    QString& kuerzel;
    QString& gruppe;
    bool& planungAktiv;
    Projektmethode& methode;
    Schaetzeinheit& schaetzEinheit;
    std::optional<double>& ptProStoryPoint;
    std::optional<double>& budgetPT;
    std::optional<double>& standardTagessatz;
    std::optional<double>& stundenProTag;
    double& eskalationsSchwelle;

    static Kopfdaten von(Project& p);
};

// Every field of the view, as the project writes it.
void toJson(JsonWriter& w, const Kopfdaten& k);

// The parts of a project a change can reach alone (ProjectStore::aendernTeil).
// in() gives the part of a project to change, none when it is gone;
// schreibFehler() reads that part alone and tells why it could not be written.
namespace ProjektTeil {

// One task, by id.
struct Aufgabe {
    QUuid id;
    ProjektAufgabe* in(Project& p) const { return p.aufgabeMitId(id); }
    std::optional<QString> schreibFehler(const Project& p) const;
};

// The project's own fields (Kopfdaten).
struct Kopf {
    std::optional<Kopfdaten> in(Project& p) const { return Kopfdaten::von(p); }
    std::optional<QString> schreibFehler(const Project& p) const;
};

} // namespace ProjektTeil

} // namespace kx
