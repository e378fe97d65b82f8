#pragma once

#include "model/Abrechnungsart.h"
#include "model/Aktenordner.h"
#include "model/ProjectAnalysis.h"
#include "model/Beteiligter.h"
#include "model/ConsolidateResult.h"
#include "model/Flow.h"
#include "model/FlowLauf.h"
#include "model/GateAnalyseResult.h"
#include "model/NamensKorrektur.h"
#include "model/Notiz.h"
#include "model/PLVorschlag.h"
#include "model/ProjectAIResult.h"
#include "model/Person.h"
#include "model/ProjektAufgabe.h"
#include "model/ProjektDokument.h"
#include "model/ProjektFirma.h"
#include "model/ProjektGate.h"
#include "model/ProjektRisiko.h"
#include "model/ProzessInstanz.h"
#include "model/RACIEintrag.h"
#include "model/Rueckmeldung.h"
#include "model/Sprint.h"
#include "model/Taetigkeit.h"
#include "model/WissensEintrag.h"

#include "base/JsonCoding.h"

#include <QSet>

namespace kx {

enum class Projektmethode { wasserfall, scrum, kanban, hybrid };
enum class Schaetzeinheit { pt, storyPoints };

template<> struct EnumCoding<Projektmethode> {
    static constexpr std::array values{
        std::pair{Projektmethode::wasserfall, std::string_view("wasserfall")},
        std::pair{Projektmethode::scrum, std::string_view("scrum")},
        std::pair{Projektmethode::kanban, std::string_view("kanban")},
        std::pair{Projektmethode::hybrid, std::string_view("hybrid")},
    };
};

template<> struct EnumCoding<Schaetzeinheit> {
    static constexpr std::array values{
        std::pair{Schaetzeinheit::pt, std::string_view("pt")},
        std::pair{Schaetzeinheit::storyPoints, std::string_view("storyPoints")},
    };
};

// Localised labels; the German text is the lookup key.
QString uiLabel(Projektmethode methode);
QString label(Schaetzeinheit einheit);

// One project with everything it embeds: the element of projects.json and
// the document the sync server keeps for it.
struct Project {
    QString id;
    QString name;
    Date createdAt;
    QString notes;
    QString systemwissen;
    std::vector<ProjektDokument> dokumente;
    std::vector<Beteiligter> beteiligte;
    std::vector<ProjektFirma> firmen;
    QString governance;
    std::vector<RACIEintrag> raci;
    std::vector<ProjektAufgabe> aufgaben;
    std::vector<ProjektGate> gates;
    std::vector<ProjektRisiko> risiken;
    std::vector<NamensKorrektur> korrekturen;
    std::vector<Rueckmeldung> rueckmeldungen;
    std::vector<WissensEintrag> wissen;
    std::vector<PLVorschlag> vorschlaege;
    std::vector<Notiz> notizen;
    std::vector<QString> keinDuplikatPaare;
    bool planungAktiv = false;
    Projektmethode methode = Projektmethode::wasserfall;
    Schaetzeinheit schaetzEinheit = Schaetzeinheit::pt;
    std::optional<double> ptProStoryPoint;
    std::vector<Sprint> sprints;
    std::map<QString, qint64> wipLimits;
    std::optional<double> budgetPT;
    std::optional<double> standardTagessatz;
    std::optional<double> stundenProTag;
    double eskalationsSchwelle = 1.0;
    std::vector<QUuid> abrechnungsartIds;
    std::optional<qint64> serverVersion;
    bool syncDirty = false;
    std::optional<QString> serverRolle;
    std::optional<ProjectAnalysis> analysis;
    std::optional<Date> lastAnalyzedAt;
    std::vector<QString> analyzedMeetingIds;
    QString wissensFingerprint;
    QString lastTriage;
    QString kuerzel;
    std::map<QString, qint64> nummernZaehler;
    QString gruppe;
    std::vector<ProzessInstanz> prozesse;
    std::vector<Flow> flows;
    std::vector<FlowLauf> flowLaeufe;
    std::vector<Taetigkeit> zeitEingang;
    std::vector<Aktenordner> aktenplan;
    // Notes this machine moved to or from another of its projects while the
    // server may not have seen the move: each note given away as it left,
    // and the ids of notes taken in. A sync conflict that takes the server's
    // state redoes them there (notizUmzuegeNachholen); a write of the
    // project that reaches the server ends them. Kept here, never sent.
    std::vector<Notiz> notizenWeg;
    std::vector<QUuid> notizenHer;

    // Gates are shown for stage-gate methods, and always once a project has some.
    bool zeigtGates() const;
    // Working hours per person-day: stundenProTag when above 0, else 8.
    // Every figure that turns booked hours into person-days reads it here.
    static constexpr double standardStundenProTag = 8.0;
    double effektiveStundenProTag() const;
    // Person-days per story point: ptProStoryPoint when above 0, else 1.
    static constexpr double standardPtProStoryPoint = 1.0;
    double effektivePtProStoryPoint() const;

    // Gives an empty short code one from the name and every unnumbered task,
    // gate, participant and risk the next number of its list. Numbers once
    // given never change, and a counter only grows, so a deleted item's
    // number is not handed out again. Answers whether anything changed.
    bool nummerierungAbgleichen();
    // True when nummerierungAbgleichen() would change nothing: a short code
    // and a number on every task, gate, participant and risk.
    bool nummeriert() const;
    // The short code for a project name: the first four letters of a single
    // word, else the initials of the first four words, upper-cased; "PRJ"
    // for a name without letters or digits.
    static QString kuerzelVorschlag(const QString& name);
    // What a typed short code becomes: upper-cased (full mapping, ß → SS),
    // only letters and digits kept, cut to six user-perceived characters.
    static QString kuerzelAusEingabe(const QString& eingabe);
    // The right to change the project's structure (gates, participants,
    // file-plan folders): everyone but a plain project user on the server.
    bool darfStrukturAendern() const;
    // A task's label, "NSN-7"; empty for a task without a number.
    QString kennung(const ProjektAufgabe& aufgabe) const;
    // Order-independent key of two ids, as kept in keinDuplikatPaare.
    static QString duplikatPaarKey(const QUuid& x, const QUuid& y);

    // Responsibility and membership: id links decide, names only where no
    // link is set.
    std::vector<Beteiligter> zustaendige(const ProjektAufgabe& aufgabe) const;
    // The participants that stand for a pool person, in participant order.
    std::vector<Beteiligter> beteiligteFuer(const Person& person) const;
    bool gehoert(const ProjektAufgabe& aufgabe, const Person& zu) const;
    // The pool's billing types this project offers, in the order of its selection.
    std::vector<Abrechnungsart> abrechnungsarten(const std::vector<Abrechnungsart>& aus) const;

    // Knowledge: what the project already holds, so that LLM answers add
    // nothing twice. An empty title counts as known.
    bool kenntAufgabe(const QString& titel) const;
    bool kenntRisiko(const QString& titel) const;
    bool hatOffenenVorschlag(const QString& titel) const;
    // The participants a name list names, in participant order.
    std::vector<Beteiligter> beteiligteGenanntIn(const QString& text) const;
    // SHA-256 over system knowledge, notes and document names with text lengths.
    QString currentWissensFingerprint() const;
    // --- Duplicate participants and their merge (ProjectParticipants.cpp) ---

    // A candidate pair: `a` merges into `b` by default. Lives in memory only.
    struct BeteiligtenDublette {
        Beteiligter a;
        Beteiligter b;
        QString grund;
        qint64 score = 0;

        // The same whichever way round the pair is shown.
        QString id() const;
        bool operator==(const BeteiligtenDublette&) const = default;
    };

    // Candidate pairs, highest score first, then by key.
    std::vector<BeteiligtenDublette> beteiligteDubletten() const;
    // "ABC-P7"; empty for a participant without number.
    QString beteiligtenKennung(const Beteiligter& b) const;
    // Moves every reference of `quelle` to `ziel` and removes `quelle`.
    void beteiligteZusammenfuehren(const QUuid& quelle, const QUuid& ziel);

    // --- Firms (ProjectFirms.cpp) ---

    // Lets the firm list follow the participants' organisations; true on any change.
    bool firmenAbgleichen();
    void firmenZusammenfuehren(const QUuid& quelle, const QUuid& ziel);

    // --- Document check-out (ProjectCheckout.cpp) ---

    struct AuscheckErgebnis {
        // keineKopie: the working copy could not be written, or its folder is a link.
        // kopieBleibt: a copy left there with other content could not be set aside; nothing was written.
        enum class Art { ok, belegt, nichtMoeglich, keineKopie, kopieBleibt };
        Art art = Art::nichtMoeglich;
        QString pfad;             // ok: the working copy; keineKopie, kopieBleibt: what could not be written
        QString von;              // belegt: who holds the lock
        std::optional<Date> seit; // belegt: since when
        QString beiseite;         // ok: where a copy left with other content went; kopieBleibt: why it could not

        bool operator==(const AuscheckErgebnis&) const = default;
    };
    struct EincheckErgebnis {
        bool ok = false;
        bool geaendert = false;
        // Refused: this many left-over working copies could be the one meant.
        int mehrereKopien = 0;
        // Refused: this path holds a link, a FIFO or another special file, not a copy.
        QString keineDatei;
        // Taken: the working copy read, to go once the project holding it is stored;
        // verwaist: it lay under an earlier id, whose folder goes with it.
        QString arbeitskopie;
        bool verwaist = false;
        // Taken: SHA-256 of the bytes read, so that only that copy goes.
        QByteArray inhalt;

        bool operator==(const EincheckErgebnis&) const = default;
    };

    // Bytes that travel inline with every sync: the sizes of the project's own
    // documents that carry their bytes (tasks' and bookings' documents not counted).
    qint64 eingebetteteBytes() const;
    // The working copy auscheck/<id>/<last component of name> in the data
    // folder; creates its folder on every call. Empty when that folder, or
    // auscheck itself, is a link or no folder.
    static QString arbeitsPfad(const QUuid& dokumentId, const QString& name);
    AuscheckErgebnis dokumentAuschecken(const QUuid& dokumentId, const QString& von);
    // No name skips the holder check. Ids are new on every read of the
    // project, so a locked document whose copy is not under its id takes the
    // one copy of its name left in a folder of no current document; the
    // ids of other projects' documents in memory are given too.
    EincheckErgebnis dokumentEinchecken(const QUuid& dokumentId, const std::optional<QString>& von, const QSet<QUuid>& geladeneIds = {});
    // The same without removing the working copy: for a change the store may
    // still refuse, after which the copy is the only place of the edit.
    EincheckErgebnis dokumentUebernehmen(const QUuid& dokumentId, const std::optional<QString>& von, const QSet<QUuid>& geladeneIds = {});
    // Removes the working copy a taken check-in read, unless it holds other
    // bytes by now (edited again, or written by a later check-out).
    static void arbeitskopieEntfernen(const EincheckErgebnis& ergebnis);
    // Frees the lock; the working copy's path when it still exists.
    std::optional<QString> dokumentAuscheckenAufheben(const QUuid& dokumentId);
    // Whether a generated document of this kind still has to be filed for the meeting.
    bool nachtragNoetig(const QString& sessionId, DokumentArt art) const;

    // --- File plan (ProjectFilePlan.cpp) ---

    QUuid ordnerAnlegen(const QString& name, const std::optional<QUuid>& unter, std::optional<DokumentArt> zielFuer);
    bool ordnerVerschieben(const QUuid& ordnerId, const std::optional<QUuid>& unter);
    void ordnerLoeschen(const QUuid& ordnerId);
    void dokumentEinsortieren(const QUuid& dokumentId, const std::optional<QUuid>& ordnerId);
    std::optional<QUuid> ablageZiel(DokumentArt art) const;
    void startplanAnlegen();

    // The first task with this id, or none.
    ProjektAufgabe* aufgabeMitId(const QUuid& id);
    const ProjektAufgabe* aufgabeMitId(const QUuid& id) const;

    // Status workflow: every status change of a task goes through here. It
    // keeps progress, completion date and remaining effort in step, writes
    // the history entry and, in planning projects, opens the review task.
    void setStatus(const QUuid& aufgabeId, ProjektAufgabe::Status neu, const QString& kommentar, const QString& quelle);
    // Accepting closes the reviewed task and the review task; rejecting sends
    // the reviewed task back to work and deletes the review task.
    void pruefTaskEntscheiden(const QUuid& pruefAufgabeId, bool angenommen);

    // Suggestions: each is decided at most once.
    enum class DuplikatAktion { zusammenfuehren, verknuepfen, keinDuplikat };
    void vorschlagUebernehmen(const QUuid& vorschlagId, bool angepasst, DuplikatAktion duplikatAktion);
    void vorschlagAblehnen(const QUuid& vorschlagId);

    // --- Notes and the suggestions that quote them (ProjectNotizen.cpp) ---

    // How many suggestions drawn from a note wait (offen) and how many were
    // taken over (uebernommen or angepasst); rejected and withdrawn count in neither.
    struct NotizWirkung {
        qint64 offen = 0;
        qint64 uebernommen = 0;

        bool operator==(const NotizWirkung&) const = default;
    };
    NotizWirkung notizWirkung(const QUuid& notizId) const;
    // A released note goes back to draft and takes its open suggestions with
    // it (quelleZurueckgezogen, decided now); decided ones stay. Answers how
    // many were withdrawn; 0 and no change at all for a note not in the project.
    qint64 notizZurueckziehen(const QUuid& notizId);

    // One action the LLM found in a note, as it wrote it.
    struct NotizAktion {
        QString titel;
        QString art;   // "milestone" and "topic" are kept, anything else is a task
        QString owner; // stored as written
        QString frist; // "yyyy-MM-dd", else no due date
        QString beleg; // empty: the whole text of the note's version is quoted

        bool operator==(const NotizAktion&) const = default;
    };
    // Appends an open new-task suggestion quoting the note's current version,
    // unless the trimmed title is empty, already a task or already an open
    // suggestion. Answers whether one was appended.
    bool notizVorschlagAnlegen(const Notiz& notiz, const NotizAktion& aktion);
    // The result of evaluating the note as it was sent: suggestions for the
    // new actions, quoting that version, and the note marked ausgewertet.
    // None, and nothing changed, when the note is no longer released here
    // (withdrawn, deleted or filed meanwhile); else the number appended.
    std::optional<qint64> notizAuswertungUebernehmen(const Notiz& gesendet, const std::vector<NotizAktion>& aktionen);

    // Removing and merging tasks keep the links between the remaining tasks
    // sound. A merge carries the source's content, bookings and documents
    // into the target and re-points the source's history.
    void removeAufgabe(const QUuid& id);
    void aufgabenZusammenfuehren(const QUuid& quelle, const QUuid& ziel);

    // Sprints: the tasks of one sprint (none: the backlog), appointments never.
    std::vector<ProjektAufgabe> aufgabenImSprint(const std::optional<QUuid>& sprintId) const;
    // Estimates of the sprint's accepted tasks in the project's current unit.
    double velocity(const Sprint& sprint) const;
    // Mean velocity of the last closed sprints by end date; none without any.
    std::optional<double> mittlereVelocity(int letzte) const;

    // Board consolidation: rebuilds the open board from the LLM's answer.
    // `quellen` maps the numbers sent to the tasks they stood for. Entries
    // with one source keep it, entries with several merge them (with their
    // bookings and documents); no open task the answer does not take is lost.
    // Sources count as they are now, and suggestions and feedback of a
    // merged task follow it to the merged one.
    void applyConsolidation(const ConsolidateResult& result, const std::map<qint64, ProjektAufgabe>& quellen);

    // --- Applying a project evaluation (ProjectEvaluationMerge.cpp) ---

    // Applies the LLM's evaluation. Nothing the user entered is deleted, no
    // task status changes, new work becomes open suggestions with their
    // evidence, and nothing already known is added twice. `aufgabenNummern`
    // maps the work-state numbers sent to task ids (see arbeitsstandNummern);
    // an update whose number it lacks is skipped, so it never lands on a task
    // that merely stands at that place now. `meetingNummern` maps the meeting
    // numbers of the minutes' headings to meeting ids.
    // The work-state numbers of the evaluation prompt: each task's place in
    // `aufgaben` mapped to its id. Taken from the project as it is sent.
    std::map<qint64, QUuid> arbeitsstandNummern() const;
    void merge(const ProjectAIResult& ai, const std::map<qint64, QUuid>& aufgabenNummern,
               const std::map<qint64, QString>& meetingNummern);
    // Adds an open new-task suggestion of the evaluation unless an open one
    // with an equivalent title exists. Without a quote the suggestion says
    // so, and then names no meeting either.
    void kiVorschlagAnlegen(const QString& titel, const QString& beschreibung, const QString& zitat,
                            const std::optional<QString>& sitzung, const QString& art, const std::optional<Date>& faellig);

    // --- Applying a gate analysis (ProjectGateAnalyse.cpp) ---

    // The gates by `reihenfolge`, equal values in stored order.
    std::vector<ProjektGate> gateFolge() const;
    // What a gate analysis sends: every entry not accepted whose title is not
    // blank, numbered from 0 in stored order, and the gate order.
    GateAnalyseStand gateAnalyseStand() const;
    // Merges the LLM's gate structure: gates the answer names keep their id,
    // release, number and budget; gates it leaves out stay behind the others;
    // entries are linked to their gates and missing items become open
    // suggestions. No task, booking or document is removed. Numbers of the
    // answer are read against `gesendet`; an entry naming a gate of it that
    // no longer exists is skipped.
    void applyGateAnalyse(const GateAnalyseResult& result, const GateAnalyseStand& gesendet);

    bool operator==(const Project&) const = default;
};

bool fromJson(const JsonValue& v, Project& p);
void toJson(JsonWriter& w, const Project& p);

} // namespace kx
