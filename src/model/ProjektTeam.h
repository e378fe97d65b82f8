#pragma once

#include "model/Project.h"
#include "model/ProjektTeil.h"

#include <QCollator>
#include <QStringList>

#include <optional>
#include <vector>

namespace kx {

// What the Team tab shows of a project, computed from the project as it is
// stored now: the firms in display order, the participants per firm, the
// pool persons that may still be taken over, a participant's open
// responsibilities and the references of a duplicate candidate.
namespace ProjektTeam {

// The user's locale, case ignored: the order of names and firm names.
QCollator namensOrdnung();

// Place of a role among the firm sections: client, general contractor, own
// firm, partner, subcontractor, other.
int firmenRang(ProjektFirma::Rolle rolle);

// The project's firms by role, then by name; stable.
std::vector<ProjektFirma> firmenSortiert(const Project* projekt, const QCollator& ordnung = namensOrdnung());

// The participants of one firm, in project order.
std::vector<Beteiligter> personenVon(const Project& projekt, const QUuid& firmaId);
// The participants without a firm, or whose firm is gone, in project order.
std::vector<Beteiligter> ohneFirma(const Project& projekt);

// Pool persons with a name not yet linked to a participant, by name.
std::vector<Person> poolKandidaten(const Project* projekt, const std::vector<Person>& pool,
                                   const QCollator& ordnung = namensOrdnung());

// The participant label "ABC-P3", empty without number.
QString kennung(const Project& projekt, const Beteiligter& b);

// Open tasks the participant is responsible for ("🏁 " or "☑︎ " and the
// title), then RACI rows naming it ("R/A: " and the deliverable).
QStringList verantwortlichkeiten(const Project& projekt, const Beteiligter& b);

// "2 verantwortet · 1 zugewiesen"; "keine Aufgaben-Verweise" when nothing
// points to the participant; empty without project.
QString verweise(const Project* projekt, const Beteiligter& b);

// The two sides of a duplicate pair as shown: `a` goes into `b` unless reversed.
struct Richtung {
    Beteiligter quelle;
    Beteiligter ziel;
};
Richtung richtung(const Project::BeteiligtenDublette& paar, bool umgekehrt);

// A name for a sentence: more than 22 characters become 20 and "…".
QString kurzName(const QString& name);

// Removes the participant and releases what points to it: assignments (a
// task waiting in the pool goes back to planned), responsibility links and
// risk ownership. Free-text names, RACI cells and name fixes stay. The
// views that offer it consult Project::darfStrukturAendern() first.
void beteiligtenEntfernen(Project& projekt, const QUuid& id);

// Renames a firm and gives its participants the name as organisation.
void firmaUmbenennen(Firmendaten& firma, const QString& name);
// Removes a firm; its participants keep their organisation text.
void firmaEntfernen(Project& projekt, const QUuid& firmaId);
// Puts a participant into a firm (its name becomes the organisation), or
// into none (organisation emptied).
void firmaWaehlen(Project& projekt, const QUuid& beteiligterId, const std::optional<QUuid>& firmaId);

// Gives a firm another role; false when the firm is gone or has it already.
bool firmaRolleSetzen(Project& projekt, const QUuid& firmaId, ProjektFirma::Rolle rolle);
// Adds a firm of the role "sonstige" under that id.
void firmaAnlegen(Project& projekt, const QUuid& firmaId, const QString& name);
// Takes a pool person into the team under that id, linked to the person and
// with its contact data; the firms are brought in step. False when a
// participant is linked to that person already.
bool poolPersonAufnehmen(Project& projekt, const Person& person, const QUuid& beteiligterId);
// Adds an external participant without name under that id.
void externAnlegen(Project& projekt, const QUuid& beteiligterId);
// Writes one text field of a participant (name, function, contact, notes);
// false when the field holds that text already.
bool beteiligterSetzen(Beteiligter& beteiligter, QString Beteiligter::*feld, const QString& text);
// Links a participant to a pool person; false when the participant is gone.
bool poolVerknuepfen(Project& projekt, const QUuid& beteiligterId, const QUuid& personId);
// Removes a misheard spelling; false when it is gone.
bool aliasEntfernen(Project& projekt, const QUuid& korrekturId);


// RACI rows, found by id: false when the row is gone.
// Writes one cell; false when it holds that text already.
bool raciZelleSetzen(RACIEintrag& zeile, QString RACIEintrag::*feld, const QString& text);
// Adds a name to a cell, after ", " when the cell names someone already.
bool raciNameAnhaengen(Project& projekt, const QUuid& zeile, QString RACIEintrag::*feld, const QString& name);
bool raciZeileEntfernen(Project& projekt, const QUuid& zeile);
// Adds each template row whose deliverable the matrix lacks (case ignored), under a fresh id.
void raciVorlageAnwenden(Project& projekt);
// Keeps a duplicate pair apart; false when it is kept apart already.
bool keinDuplikatMerken(Project& projekt, const QString& paarKey);
} // namespace ProjektTeam
} // namespace kx
