/*
 * Rewrites a project's task list from a consolidation answer whose entries name their source tasks
 * by number. The sources are first refreshed from the project; then an entry with a title and at
 * least one free source yields a task, either the sole source as it is or a new one merged from
 * several. Accepted tasks and those no entry took are kept. One Konsolidierung object records
 * taken ids and their replacements for the whole run, and once the new list is complete,
 * dependencies, suggestions and feedback are moved to the new ids.
 */
#include "model/Project.h"

#include "base/EindeutigStabil.h"
#include "base/ZahlText.h"
#include "model/TextMatch.h"
#include "model/Todo.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kx {

namespace {

using Status = ProjektAufgabe::Status;

// Source order decides: the first one holding a value wins, and later differing values are dropped
// without a note, unlike in einzelwert.
template<class T, class Feld> std::optional<T> ersteGesetzte(const std::vector<ProjektAufgabe>& quellen, Feld feld)
{
    for (const ProjektAufgabe& q : quellen)
        if (q.*feld)
            return q.*feld;
    return std::nullopt;
}

// Unset is kept apart from zero: sources of 2, none and 3.5 give 5.5, while sources that all lack
// the value give none rather than 0.
std::optional<double> summe(const std::vector<ProjektAufgabe>& quellen, std::optional<double> ProjektAufgabe::*feld)
{
    std::optional<double> result;
    for (const ProjektAufgabe& q : quellen)
        if (q.*feld)
            result = result.value_or(0.0) + *(q.*feld);
    return result;
}

template<class T> std::vector<T> aneinander(const std::vector<ProjektAufgabe>& quellen, std::vector<T> ProjektAufgabe::*feld)
{
    std::vector<T> result;
    for (const ProjektAufgabe& q : quellen)
        result.insert(result.end(), (q.*feld).begin(), (q.*feld).end());
    return result;
}

// The most advanced status carries over only while work is under way.
void statusUebernehmen(ProjektAufgabe& neu, const std::vector<ProjektAufgabe>& quellen)
{
    // The order of the Status enumerators decides what is highest, so reordering them changes
    // merges. quellen must not be empty, as max needs at least one element; eintragBauen merges
    // only two or more.
    const Status hoechster = std::ranges::max(quellen, {}, &ProjektAufgabe::status).status;
    if (hoechster == Status::geplant || hoechster == Status::abgenommen)
        return;
    neu.status = hoechster;
    neu.fortschritt = std::ranges::max(quellen, {}, &ProjektAufgabe::fortschritt).fortschritt;
}

std::optional<Date> frueheste(const std::vector<ProjektAufgabe>& quellen)
{
    std::optional<Date> result;
    for (const ProjektAufgabe& q : quellen)
        if (q.faellig && (!result || *q.faellig < *result))
            result = q.faellig;
    return result;
}

QString verantwortlicherText(const ConsolidateEntry& eintrag, const std::vector<ProjektAufgabe>& quellen)
{
    if (eintrag.verantwortlich && !eintrag.verantwortlich->isEmpty())
        return *eintrag.verantwortlich;
    for (const ProjektAufgabe& q : quellen)
        if (!q.verantwortlich.isEmpty())
            return q.verantwortlich;
    return {};
}

// A single value: the first source that holds one gives it; a differing
// value of another source is kept as a line of the notes, so none is lost.
template<class Lesen, class Text>
auto einzelwert(const std::vector<ProjektAufgabe>& quellen, Lesen lesen, const QString& name, Text text,
                QStringList& weitere)
{
    decltype(lesen(quellen.front())) erster;
    for (const ProjektAufgabe& q : quellen) {
        const auto wert = lesen(q);
        if (!wert)
            continue;
        // Story points of 3, 5 and 3 give 3, and only the 5 becomes a line. Values are compared
        // with the first alone, so two sources with the same differing value give two lines.
        if (!erster)
            erster = wert;
        else if (*wert != *erster)
            weitere.append(name + QStringLiteral(" aus „") + q.titel + QStringLiteral("“: ") + text(*wert));
    }
    return erster;
}

// The entries of one list of every source, joined: entries with the same
// key are one (`verbinde` folds a double into the first; an empty key has
// no doubles), and an id met twice is renewed so ids stay unique within the task.
template<class T, class Schluessel, class Verbinde>
std::vector<T> vereint(const std::vector<ProjektAufgabe>& quellen, std::vector<T> ProjektAufgabe::*liste,
                       Schluessel schluessel, Verbinde verbinde)
{
    std::vector<T> result;
    // Holds positions in result rather than pointers, because push_back may move the entries while
    // the lists are still being joined.
    QHash<QString, std::size_t> nachSchluessel;
    QSet<QUuid> ids;
    for (const ProjektAufgabe& q : quellen)
        for (T eintrag : q.*liste) {
            const QString s = schluessel(eintrag);
            if (const auto it = nachSchluessel.constFind(s); !s.isEmpty() && it != nachSchluessel.cend()) {
                verbinde(result[*it], eintrag);
                continue;
            }
            if (ids.contains(eintrag.id))
                eintrag.id = QUuid::createUuid();
            ids.insert(eintrag.id);
            if (!s.isEmpty())
                nachSchluessel.insert(s, result.size());
            result.push_back(std::move(eintrag));
        }
    return result;
}

// Checklist items with the same words are one item, done only when every copy was.
std::vector<ChecklistenPunkt> checklisteVereint(const std::vector<ProjektAufgabe>& quellen)
{
    return vereint(quellen, &ProjektAufgabe::checkliste, [](const ChecklistenPunkt& p) { return TextMatch::kern(p.text); },
                   [](ChecklistenPunkt& erster, const ChecklistenPunkt& p) { erster.erledigt = erster.erledigt && p.erledigt; });
}

// What a work-context entry points at; entries pointing at the same thing are doubles.
QString kontextZiel(const KontextRef& k)
{
    const auto id = [](const std::optional<QUuid>& u) { return u ? u->toString() : QString(); };
    QString ziel;
    switch (k.art) {
    case KontextRef::Art::wissen: ziel = id(k.wissenId); break;
    case KontextRef::Art::person: ziel = id(k.personId); break;
    case KontextRef::Art::link: ziel = k.url.trimmed(); break;
    case KontextRef::Art::snippet:
        // The separators keep a snippet's target from ever being empty. A missing time mark counts
        // as -1, and 17 significant digits tell any two differing doubles apart.
        ziel = k.sessionId.value_or(QString()) + u'|' + QString::number(k.zeitmarke.value_or(-1), 'g', 17) + u'|' + k.text;
        break;
    }
    // An entry without a target gets its own id as key, so two such entries aren't folded unless
    // they share that id. The kind in front keeps equal targets of different kinds apart.
    return ziel.isEmpty() ? k.id.toString() : QString::number(int(k.art)) + u':' + ziel;
}

// A double keeps the first entry, confirmed when any copy was.
std::vector<KontextRef> kontextVereint(const std::vector<ProjektAufgabe>& quellen)
{
    return vereint(quellen, &ProjektAufgabe::kontext, kontextZiel,
                   [](KontextRef& erster, const KontextRef& k) { erster.bestaetigt = erster.bestaetigt || k.bestaetigt; });
}

struct Herkunft {
    std::optional<QString> sessionId;
    std::optional<QUuid> todoId;
    bool operator==(const Herkunft&) const = default;
};

// Category, story points, sprint, budget and origin: one value each.
void einzelwerteUebernehmen(ProjektAufgabe& neu, const std::vector<ProjektAufgabe>& quellen, const Project& p,
                            QStringList& weitere)
{
    const auto zahl = [](double v) { return ZahlText::dateiAllgemein(v); };
    neu.kategorie = einzelwert(
                        quellen,
                        [](const ProjektAufgabe& q) { return q.kategorie.isEmpty() ? std::nullopt : std::optional(q.kategorie); },
                        QStringLiteral("Kategorie"), [](const QString& k) { return k; }, weitere)
                        .value_or(QString());
    neu.storyPoints = einzelwert(
        quellen, [](const ProjektAufgabe& q) { return q.storyPoints; }, QStringLiteral("Story Points"), zahl, weitere);
    neu.budgetPT = einzelwert(
        quellen, [](const ProjektAufgabe& q) { return q.budgetPT; }, QStringLiteral("Budget"),
        [&](double v) { return zahl(v) + QStringLiteral(" PT"); }, weitere);
    // The notes line shows the sprint's name; an id the project doesn't list is written out as
    // upper-case text instead.
    neu.sprintId = einzelwert(
        quellen, [](const ProjektAufgabe& q) { return q.sprintId; }, QStringLiteral("Sprint"),
        [&p](const QUuid& id) {
            for (const Sprint& s : p.sprints)
                if (s.id == id)
                    return s.name;
            return id.toString(QUuid::WithoutBraces).toUpper();
        },
        weitere);
    const auto herkunft = einzelwert(
        quellen,
        [](const ProjektAufgabe& q) {
            return q.herkunftSessionId || q.herkunftTodoId
                       ? std::optional(Herkunft{q.herkunftSessionId, q.herkunftTodoId})
                       : std::nullopt;
        },
        QStringLiteral("Herkunft"),
        [](const Herkunft& h) { return QStringLiteral("Meeting ") + h.sessionId.value_or(QStringLiteral("?")); }, weitere);
    if (herkunft) {
        neu.herkunftSessionId = herkunft->sessionId;
        neu.herkunftTodoId = herkunft->todoId;
    }
}

// Joins the sources' own notes in order, then the differing values, then a closing line such as
// "Zusammengefasst aus: A · B". An empty note adds no blank line, but its task is still named at
// the end.
QString zusammengefassteNotizen(const std::vector<ProjektAufgabe>& quellen, const QStringList& weitere)
{
    QStringList zeilen;
    QStringList titel;
    for (const ProjektAufgabe& q : quellen) {
        if (!q.notizen.isEmpty())
            zeilen.append(q.notizen);
        titel.append(q.titel);
    }
    zeilen.append(weitere);
    zeilen.append(QStringLiteral("Zusammengefasst aus: ") + titel.join(QStringLiteral(" · ")));
    return zeilen.join(u'\n');
}

// Builds a task with a fresh id from two or more sources. Efforts are summed and lists joined; a
// field not assigned here keeps the default of ProjektAufgabe.
ProjektAufgabe zusammengefuehrt(const QString& titel, ProjektAufgabe::Art art, const ConsolidateEntry& eintrag,
                               const std::vector<ProjektAufgabe>& quellen, const Project& p)
{
    ProjektAufgabe neu;
    neu.id = QUuid::createUuid();
    neu.titel = titel;
    neu.art = art;
    statusUebernehmen(neu, quellen);
    // A missing date and one that doesn't parse as a day are treated alike: the earliest due date
    // of the sources takes over.
    neu.faellig = eintrag.datum ? Todo::isoDay.parse(*eintrag.datum) : std::nullopt;
    if (!neu.faellig)
        neu.faellig = frueheste(quellen);
    neu.verantwortlich = verantwortlicherText(eintrag, quellen);
    neu.verantwortlichId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::verantwortlichId);
    neu.gateId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::gateId);
    neu.zugewiesenId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::zugewiesenId);
    QStringList weitere;
    // Has to run before the notes are built, since it fills weitere with the values that would
    // otherwise be lost.
    einzelwerteUebernehmen(neu, quellen, p, weitere);
    neu.notizen = zusammengefassteNotizen(quellen, weitere);
    neu.quelle = QStringLiteral("KI (konsolidiert)");
    neu.createdAt = Date::now();
    neu.aufwandPT = summe(quellen, &ProjektAufgabe::aufwandPT);
    neu.restaufwandPT = summe(quellen, &ProjektAufgabe::restaufwandPT);
    neu.skillIds = eindeutigStabil(aneinander(quellen, &ProjektAufgabe::skillIds));
    neu.abhaengigkeiten = eindeutigStabil(aneinander(quellen, &ProjektAufgabe::abhaengigkeiten));
    neu.subtasks = aneinander(quellen, &ProjektAufgabe::subtasks);
    // Hours booked and files attached stay with the work they belong to.
    neu.taetigkeiten = aneinander(quellen, &ProjektAufgabe::taetigkeiten);
    neu.dokumente = aneinander(quellen, &ProjektAufgabe::dokumente);
    neu.checkliste = checklisteVereint(quellen);
    neu.kontext = kontextVereint(quellen);
    return neu;
}

// One call's working state: which sources are used and what replaced them.
class Konsolidierung {
public:
    // Only references are kept, so both arguments must outlive the object.
    Konsolidierung(const std::map<qint64, ProjektAufgabe>& quellen, const Project& projekt)
        : m_quellen(quellen)
        , m_projekt(projekt)
    {
    }

    // Calls share m_genommen, so their order matters: a source named by entries of two lists goes
    // to the list built first.
    void bauen(const std::vector<ConsolidateEntry>& eintraege, ProjektAufgabe::Art art, std::vector<ProjektAufgabe>& out)
    {
        for (const ConsolidateEntry& e : eintraege)
            if (auto aufgabe = eintragBauen(e, art))
                out.push_back(std::move(*aufgabe));
    }

    bool genommen(const QUuid& id) const { return m_genommen.contains(id); }
    // An id that was never merged away comes back unchanged. One lookup is enough: a merged task
    // isn't a source itself, so replacements form no chain.
    QUuid ersetzt(const QUuid& id) const { return m_ersetzt.value(id, id); }

private:
    std::optional<ProjektAufgabe> eintragBauen(const ConsolidateEntry& eintrag, ProjektAufgabe::Art art)
    {
        // A blank title ends the entry before a source is marked, so its sources stay free for
        // later entries.
        const QString titel = TextMatch::horizontalGetrimmt(eintrag.titel.value_or(QString()));
        if (titel.isEmpty())
            return std::nullopt;
        std::vector<ProjektAufgabe> quellen;
        // A number repeated within one entry counts once.
        for (qint64 nummer : eindeutigStabil(eintrag.quellen.value_or(std::vector<qint64>{})))
            if (const auto it = m_quellen.find(nummer); it != m_quellen.end() && !m_genommen.contains(it->second.id))
                quellen.push_back(it->second);
        // Reached when each number is unknown or already taken: once an entry has merged 1 and 2,
        // a later one naming only 2 produces nothing.
        if (quellen.empty())
            return std::nullopt;
        for (const ProjektAufgabe& q : quellen)
            m_genommen.insert(q.id);
        // A lone source passes through as it is, id included; the entry's title, date and kind
        // aren't applied, and no replacement needs recording.
        if (quellen.size() == 1)
            return quellen.front();
        ProjektAufgabe neu = zusammengefuehrt(titel, art, eintrag, quellen, m_projekt);
        for (const ProjektAufgabe& q : quellen)
            m_ersetzt.insert(q.id, neu.id);
        return neu;
    }

    const std::map<qint64, ProjektAufgabe>& m_quellen;
    const Project& m_projekt;
    QSet<QUuid> m_genommen;
    QHash<QUuid, QUuid> m_ersetzt;
};

// The sources as they are now: a task changed while the answer was pending
// keeps its changes (bookings, documents); one accepted meanwhile stays
// among the accepted tasks; one deleted meanwhile counts as sent.
std::map<qint64, ProjektAufgabe> aktuelleQuellen(const std::map<qint64, ProjektAufgabe>& gesendet, const Project& p)
{
    // The answer's numbers stay the keys; an accepted task leaves a gap, so an entry naming it
    // finds no source there.
    std::map<qint64, ProjektAufgabe> result;
    for (const auto& [nummer, q] : gesendet) {
        const ProjektAufgabe* jetzt = p.aufgabeMitId(q.id);
        if (!jetzt)
            result.emplace(nummer, q);
        else if (jetzt->status != Status::abgenommen)
            result.emplace(nummer, *jetzt);
    }
    return result;
}

// Suggestions and feedback of a merged-away task follow it to the merged
// task, so that accepting a suggestion still acts on something.
void vorschlaegeUmhaengen(Project& p, const Konsolidierung& k)
{
    for (PLVorschlag& v : p.vorschlaege) {
        if (v.aufgabeId)
            v.aufgabeId = k.ersetzt(*v.aufgabeId);
        if (v.duplikatVonId)
            v.duplikatVonId = k.ersetzt(*v.duplikatVonId);
    }
    for (Rueckmeldung& r : p.rueckmeldungen)
        r.aufgabeId = k.ersetzt(r.aufgabeId);
}

// Points the ids inside tasks at the merged tasks and drops those whose target isn't in liste. It
// needs the finished list, or links to tasks added later would be lost.
void verweiseReparieren(std::vector<ProjektAufgabe>& liste, const Konsolidierung& k)
{
    QSet<QUuid> ids;
    for (const ProjektAufgabe& a : liste)
        ids.insert(a.id);
    for (ProjektAufgabe& a : liste) {
        std::vector<QUuid> abhaengigkeiten;
        // If A depends on B and both were merged into N, the link would run from N to itself and
        // is dropped.
        for (const QUuid& id : a.abhaengigkeiten)
            if (const QUuid neu = k.ersetzt(id); ids.contains(neu) && neu != a.id)
                abhaengigkeiten.push_back(neu);
        a.abhaengigkeiten = eindeutigStabil(abhaengigkeiten);
        if (a.prueftFuerId) {
            a.prueftFuerId = k.ersetzt(*a.prueftFuerId);
            if (!ids.contains(*a.prueftFuerId))
                a.prueftFuerId.reset();
        }
    }
}

} // namespace

// Builds the new list apart and replaces aufgaben only near the end, so lookups in the project see
// the old tasks during the merge. The keys of gesendet are the numbers the answer uses.
void Project::applyConsolidation(const ConsolidateResult& result, const std::map<qint64, ProjektAufgabe>& gesendet)
{
    const std::map<qint64, ProjektAufgabe> quellen = aktuelleQuellen(gesendet, *this);
    std::vector<ProjektAufgabe> liste;
    std::ranges::copy_if(aufgaben, std::back_inserter(liste),
                         [](const ProjektAufgabe& a) { return a.status == Status::abgenommen; });

    Konsolidierung k(quellen, *this);
    // Milestones, then tasks, then topics: this is both their order in the list and their priority
    // when entries name the same source.
    k.bauen(result.milestones, ProjektAufgabe::Art::milestone, liste);
    k.bauen(result.aufgaben, ProjektAufgabe::Art::task, liste);
    k.bauen(result.topics, ProjektAufgabe::Art::topic, liste);

    // What no entry took stays: the untaken sources, and also open tasks that
    // were never sent (blank titles, tasks added while the answer was pending).
    QSet<QUuid> vorhanden;
    for (const ProjektAufgabe& a : liste)
        vorhanden.insert(a.id);
    std::vector<ProjektAufgabe> unberuehrt;
    const auto behalten = [&](const ProjektAufgabe& a) {
        if (!k.genommen(a.id) && !vorhanden.contains(a.id)) {
            vorhanden.insert(a.id);
            unberuehrt.push_back(a);
        }
    };
    QSet<QUuid> quellIds;
    for (const auto& [nummer, q] : quellen) {
        quellIds.insert(q.id);
        behalten(q);
    }
    for (const ProjektAufgabe& a : aufgaben)
        if (a.status != Status::abgenommen && !quellIds.contains(a.id))
            behalten(a);
    // Only the kept tasks are sorted by creation time; accepted and consolidated ones hold their
    // places in front.
    std::ranges::stable_sort(unberuehrt, {}, &ProjektAufgabe::createdAt);
    liste.insert(liste.end(), unberuehrt.begin(), unberuehrt.end());

    // Covers the accepted tasks too, whose dependencies may point at a task that was merged away.
    verweiseReparieren(liste, k);
    aufgaben = std::move(liste);
    vorschlaegeUmhaengen(*this, k);
}

} // namespace kx
