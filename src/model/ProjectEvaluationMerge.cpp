/*
 * Folds the answer of an AI evaluation into a project. merge() is the entry point and runs the
 * helpers in a fixed order: analysis, governance, participants, RACI rows and existing tasks are
 * changed in place, new risks are appended, and topics, next steps and milestones become open
 * suggestions through kiVorschlagAnlegen. Task and meeting numbers in the answer are resolved
 * through two maps that the caller passes in. The one for tasks comes from arbeitsstandNummern,
 * which has to be called while the task list is still the one sent out.
 */
#include "model/Project.h"

#include "base/Graphemes.h"
#include "model/PLVorschlagText.h"
#include "model/TextMatch.h"
#include "model/Todo.h"

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// A RACI row of the answer replaces a user row only when they are about the
// same deliverable; a short key inside a longer one is too weak a sign.
constexpr qsizetype kurzerRaciSchluessel = 15;

bool istLeer(const QString& text)
{
    return TextMatch::horizontalGetrimmt(text).isEmpty();
}

// Works on a copy of the old analysis, or a blank one, so a part the answer leaves empty keeps its
// earlier content. Afterwards the project has an analysis even if the answer brought nothing.
void analyseUebernehmen(Project& p, const ProjectAIResult& ai)
{
    ProjectAnalysis a = p.analysis.value_or(ProjectAnalysis{});
    if (!ai.status.isEmpty())
        a.status = ai.status;
    if (!ai.summary.isEmpty())
        a.summary = ai.summary;
    if (!ai.offeneTopics.empty())
        a.offeneTopics = ai.offeneTopics;
    if (!ai.naechsteSchritte.empty()) {
        // Replaced as a whole, not appended; only the titles are kept here, while description and
        // quote reach the suggestions in schritteVorschlagen.
        a.naechsteSchritte.clear();
        for (const AISchritt& s : ai.naechsteSchritte)
            a.naechsteSchritte.push_back(s.titel);
    }
    if (!ai.struktur.empty())
        a.struktur = ai.struktur;
    p.analysis = std::move(a);
}

// Participants are completed or added, never removed or overwritten.
void beteiligteErgaenzen(Project& p, const std::vector<Beteiligter>& erhalten)
{
    for (const Beteiligter& neu : erhalten) {
        if (istLeer(neu.name))
            continue;
        const auto it =
            std::ranges::find_if(p.beteiligte, [&](const Beteiligter& b) { return TextMatch::gleich(neu.name, b.name); });
        if (it == p.beteiligte.end()) {
            p.beteiligte.push_back(neu);
            continue;
        }
        if (it->funktion.isEmpty())
            it->funktion = neu.funktion;
        if (it->organisation.isEmpty())
            it->organisation = neu.organisation;
    }
}

bool enthaeltLangenSchluessel(const QString& text, const QString& teil)
{
    // The contained key needs at least 16 graphemes, since 15 fails the strict comparison.
    return Graphemes::count(teil) > kurzerRaciSchluessel && text.contains(teil);
}

bool gleicheRaciZeile(const QString& a, const QString& b)
{
    // Equal keys match at any length; the length limit applies to containment, which is tried in
    // both directions because either key may be the longer one.
    return a == b || enthaeltLangenSchluessel(a, b) || enthaeltLangenSchluessel(b, a);
}

// The answer's rows first, then the user's rows that no answer row covers.
void raciNeuAufbauen(Project& p, const std::vector<RACIEintrag>& erhalten)
{
    if (erhalten.empty())
        return;
    std::vector<RACIEintrag> neu;
    std::vector<QString> schluessel;
    // Accepts a row only if no row accepted earlier has a matching key, so the first one wins.
    // This also thins out duplicates within the answer and within the user's own rows.
    const auto aufnehmen = [&](const RACIEintrag& zeile) {
        const QString key = TextMatch::kern(zeile.aufgabe);
        if (std::ranges::any_of(schluessel, [&](const QString& k) { return gleicheRaciZeile(k, key); }))
            return;
        neu.push_back(zeile);
        schluessel.push_back(key);
    };
    for (const RACIEintrag& zeile : erhalten)
        if (!istLeer(zeile.aufgabe))
            aufnehmen(zeile);
    for (const RACIEintrag& zeile : p.raci)
        aufnehmen(zeile);
    p.raci = std::move(neu);
}

// Numbers lead to the tasks of the state that was sent, never to whatever
// stands at that place in the list now.
ProjektAufgabe* aufgabeZuNummer(Project& p, qint64 nummer, const std::map<qint64, QUuid>& aufgabenNummern)
{
    const auto it = aufgabenNummern.find(nummer);
    return it == aufgabenNummern.end() ? nullptr : p.aufgabeMitId(it->second);
}

// Title, due date and notes only: the status belongs to the user.
void aufgabeAktualisieren(ProjektAufgabe& a, const AIAufgabenUpdate& u)
{
    if (u.titel) {
        if (const QString titel = TextMatch::horizontalGetrimmt(*u.titel); !titel.isEmpty())
            a.titel = titel;
    }
    if (u.datum) {
        // A date that does not parse leaves the old due date standing, as a blank title leaves the
        // old title.
        if (const auto tag = Todo::isoDay.parse(*u.datum))
            a.faellig = tag;
    }
    if (u.notizErgaenzung) {
        if (const QString notiz = u.notizErgaenzung->trimmed(); !notiz.isEmpty()) {
            // Notes are appended, so merging the same answer twice writes them twice. An existing
            // note "Call" becomes "Call", a line break, then "Update", today's date, a colon and
            // the new text.
            if (!a.notizen.isEmpty())
                a.notizen += u'\n';
            a.notizen += u"Update "_s + Todo::isoDay.format(Date::now()) + u": "_s + notiz;
        }
    }
}

void aufgabenAktualisieren(Project& p, const ProjectAIResult& ai, const std::map<qint64, QUuid>& aufgabenNummern)
{
    for (const AIAufgabenUpdate& u : ai.aufgabenUpdates) {
        if (!u.nummer)
            continue;
        if (ProjektAufgabe* a = aufgabeZuNummer(p, *u.nummer, aufgabenNummern))
            aufgabeAktualisieren(*a, u);
    }
}

// An empty title counts as known, so blank proposals fall out here too.
void offeneTopicsVorschlagen(Project& p, const std::vector<QString>& topics)
{
    for (const QString& topic : topics)
        if (!p.kenntAufgabe(topic))
            p.kiVorschlagAnlegen(topic, QString(), QString(), std::nullopt, u"topic"_s, std::nullopt);
}

// An unknown meeting number counts like a missing one: the suggestion is still made, only without
// a session.
std::optional<QString> sitzungZu(const std::optional<qint64>& meeting, const std::map<qint64, QString>& meetingNummern)
{
    if (!meeting)
        return std::nullopt;
    const auto it = meetingNummern.find(*meeting);
    return it == meetingNummern.end() ? std::nullopt : std::optional(it->second);
}

void schritteVorschlagen(Project& p, const std::vector<AISchritt>& schritte,
                         const std::map<qint64, QString>& meetingNummern)
{
    for (const AISchritt& s : schritte) {
        const QString titel = TextMatch::horizontalGetrimmt(s.titel);
        if (p.kenntAufgabe(titel))
            continue;
        p.kiVorschlagAnlegen(titel, s.beschreibung, s.zitat, sitzungZu(s.meeting, meetingNummern), u"task"_s,
                             std::nullopt);
    }
}

void milestonesVorschlagen(Project& p, const std::vector<AIMilestone>& milestones)
{
    for (const AIMilestone& m : milestones) {
        if (!m.titel)
            continue;
        const QString titel = TextMatch::horizontalGetrimmt(*m.titel);
        if (p.kenntAufgabe(titel))
            continue;
        // An unreadable date does not drop the milestone; it is suggested without a due date.
        const std::optional<Date> faellig = m.datum ? Todo::isoDay.parse(*m.datum) : std::nullopt;
        p.kiVorschlagAnlegen(titel, QString(), QString(), std::nullopt, u"milestone"_s, faellig);
    }
}

qint64 stufe(const std::optional<qint64>& wert)
{
    // A missing rating becomes the middle level 2, and values outside the range move to its
    // nearest end: 0 becomes 1, 7 becomes 3.
    return std::clamp<qint64>(wert.value_or(2), 1, 3);
}

// Risks are the one kind of proposal the project takes directly.
void risikenAnlegen(Project& p, const std::vector<AIRisiko>& risiken)
{
    for (const AIRisiko& r : risiken) {
        if (!r.titel)
            continue;
        const QString titel = TextMatch::horizontalGetrimmt(*r.titel);
        if (p.kenntRisiko(titel))
            continue;
        ProjektRisiko neu;
        neu.id = QUuid::createUuid();
        neu.titel = titel;
        neu.wahrscheinlichkeit = stufe(r.wahrscheinlichkeit);
        neu.auswirkung = stufe(r.auswirkung);
        neu.gegenmassnahme = r.gegenmassnahme.value_or(QString());
        neu.status = ProjektRisiko::RisikoStatus::offen;
        neu.quelle = u"KI"_s;
        p.risiken.push_back(std::move(neu));
    }
}

} // namespace

std::map<qint64, QUuid> Project::arbeitsstandNummern() const
{
    std::map<qint64, QUuid> nummern;
    // The number is the position from 0, so the third task gets 2. Storing the id beside it lets
    // the number survive later sorting, inserting or deleting.
    for (std::size_t i = 0; i < aufgaben.size(); ++i)
        nummern.emplace(qint64(i), aufgaben[i].id);
    return nummern;
}

// Each step sees the changes of the steps before it: a retitled task is
// already known to the proposals, a new suggestion already open to the next.
void Project::merge(const ProjectAIResult& ai, const std::map<qint64, QUuid>& aufgabenNummern,
                    const std::map<qint64, QString>& meetingNummern)
{
    analyseUebernehmen(*this, ai);
    lastAnalyzedAt = Date::now();
    if (!istLeer(ai.governance))
        governance = ai.governance;
    beteiligteErgaenzen(*this, ai.beteiligte);
    raciNeuAufbauen(*this, ai.raci);
    aufgabenAktualisieren(*this, ai, aufgabenNummern);
    // Topics go first: when a topic and a next step share a title, the topic's suggestion is
    // already open and the step's is dropped.
    offeneTopicsVorschlagen(*this, ai.offeneTopics);
    schritteVorschlagen(*this, ai.naechsteSchritte, meetingNummern);
    milestonesVorschlagen(*this, ai.milestones);
    risikenAnlegen(*this, ai.risiken);
}

void Project::kiVorschlagAnlegen(const QString& titel, const QString& beschreibung, const QString& zitat,
                                 const std::optional<QString>& sitzung, const QString& art,
                                 const std::optional<Date>& faellig)
{
    // A title with an open suggestion is dropped silently. Whether a task already covers it is not
    // checked here; the callers ask kenntAufgabe first.
    if (hatOffenenVorschlag(titel))
        return;
    const QString details = beschreibung.trimmed();
    const QString beleg = zitat.trimmed();
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = u"ki"_s;
    v.quelleLabel = PLVorschlagText::projektauswertung();
    v.typ = PLVorschlag::Typ::neuerTask;
    v.beschreibung = details.isEmpty() ? titel : details;
    // Marks a suggestion that rests on no single statement, so that none
    // pretends to quote the minutes.
    v.belegText = beleg.isEmpty() ? PLVorschlagText::ohneZitatGesamtschau() : beleg;
    // The session is kept only together with a quote; without one the meeting is ignored.
    if (!beleg.isEmpty())
        v.belegSessionId = sitzung;
    v.neuerTitel = titel;
    v.neueArt = art;
    v.faellig = faellig;
    v.zustand = PLVorschlag::Zustand::offen;
    v.erstelltAm = Date::now();
    vorschlaege.push_back(std::move(v));
}

} // namespace kx
