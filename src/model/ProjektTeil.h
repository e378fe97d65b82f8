#pragma once

#include "model/Project.h"

#include <algorithm>
#include <optional>
#include <vector>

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

// A firm and the participants who belong to it, whose organisation names
// the firm: what a rename of the firm reaches. Holds pointers into one project.
struct Firmendaten {
    ProjektFirma& firma;
    std::vector<Beteiligter*> leute;
};

// The parts of a project a change can reach alone (ProjectStore::aendernTeil).
// in() gives the part of a project to change, none when it is gone;
// schreibFehler() reads that part alone and tells why it could not be written.
namespace ProjektTeil {

// One task, by id.
struct Aufgabe {
    QUuid id;
    ProjektAufgabe* in(Project& p) const { return p.aufgabeMitId(id); }
    const ProjektAufgabe* in(const Project& p) const { return p.aufgabeMitId(id); }
    std::optional<QString> schreibFehler(const Project& p) const;
};

// One entry of a list of the project, found by its id, never by its place:
// an entry gone meanwhile is none, and no other takes its change.
template<class T, std::vector<T> Project::*liste>
struct Eintrag {
    QUuid id;
    T* in(Project& p) const { return finden(p.*liste); }
    const T* in(const Project& p) const { return finden(p.*liste); }
    std::optional<QString> schreibFehler(const Project& p) const
    {
        const T* e = in(p);
        return e ? kx::schreibFehler(*e) : std::nullopt;
    }

private:
    template<class Liste> auto finden(Liste& eintraege) const -> decltype(eintraege.data())
    {
        const auto it = std::ranges::find(eintraege, id, &T::id);
        return it == eintraege.end() ? nullptr : &*it;
    }
};

using Risiko = Eintrag<ProjektRisiko, &Project::risiken>;
using Gate = Eintrag<ProjektGate, &Project::gates>;
using RaciZeile = Eintrag<RACIEintrag, &Project::raci>;
using Beteiligter = Eintrag<kx::Beteiligter, &Project::beteiligte>;
using Regel = Eintrag<Flow, &Project::flows>;
using Sprint = Eintrag<kx::Sprint, &Project::sprints>;
using Wissen = Eintrag<WissensEintrag, &Project::wissen>;
using Eingang = Eintrag<Taetigkeit, &Project::zeitEingang>;

// One firm with its participants (Firmendaten), by the firm's id.
struct Firma {
    QUuid id;
    std::optional<Firmendaten> in(Project& p) const;
    const ProjektFirma* in(const Project& p) const;
    std::optional<QString> schreibFehler(const Project& p) const;
};

// The project's own fields (Kopfdaten).
struct Kopf {
    std::optional<Kopfdaten> in(Project& p) const { return Kopfdaten::von(p); }
    std::optional<QString> schreibFehler(const Project& p) const;
};

} // namespace ProjektTeil

} // namespace kx
