#include "model/Project.h"

#include "base/EindeutigStabil.h"
#include "model/TextMatch.h"
#include "model/Todo.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kx {

namespace {

using Status = ProjektAufgabe::Status;

template<class T, class Feld> std::optional<T> ersteGesetzte(const std::vector<ProjektAufgabe>& quellen, Feld feld)
{
    for (const ProjektAufgabe& q : quellen)
        if (q.*feld)
            return q.*feld;
    return std::nullopt;
}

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

QString zusammengefassteNotizen(const std::vector<ProjektAufgabe>& quellen)
{
    QStringList zeilen;
    QStringList titel;
    for (const ProjektAufgabe& q : quellen) {
        if (!q.notizen.isEmpty())
            zeilen.append(q.notizen);
        titel.append(q.titel);
    }
    zeilen.append(QStringLiteral("Zusammengefasst aus: ") + titel.join(QStringLiteral(" · ")));
    return zeilen.join(u'\n');
}

ProjektAufgabe zusammengefuehrt(const QString& titel, ProjektAufgabe::Art art, const ConsolidateEntry& eintrag,
                               const std::vector<ProjektAufgabe>& quellen)
{
    ProjektAufgabe neu;
    neu.id = QUuid::createUuid();
    neu.titel = titel;
    neu.art = art;
    statusUebernehmen(neu, quellen);
    neu.faellig = eintrag.datum ? Todo::isoDay.parse(*eintrag.datum) : std::nullopt;
    if (!neu.faellig)
        neu.faellig = frueheste(quellen);
    neu.verantwortlich = verantwortlicherText(eintrag, quellen);
    neu.verantwortlichId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::verantwortlichId);
    neu.gateId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::gateId);
    neu.zugewiesenId = ersteGesetzte<QUuid>(quellen, &ProjektAufgabe::zugewiesenId);
    neu.notizen = zusammengefassteNotizen(quellen);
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
    return neu;
}

// One call's working state: which sources are used and what replaced them.
class Konsolidierung {
public:
    explicit Konsolidierung(const std::map<qint64, ProjektAufgabe>& quellen)
        : m_quellen(quellen)
    {
    }

    void bauen(const std::vector<ConsolidateEntry>& eintraege, ProjektAufgabe::Art art, std::vector<ProjektAufgabe>& out)
    {
        for (const ConsolidateEntry& e : eintraege)
            if (auto aufgabe = eintragBauen(e, art))
                out.push_back(std::move(*aufgabe));
    }

    bool genommen(const QUuid& id) const { return m_genommen.contains(id); }
    QUuid ersetzt(const QUuid& id) const { return m_ersetzt.value(id, id); }

private:
    std::optional<ProjektAufgabe> eintragBauen(const ConsolidateEntry& eintrag, ProjektAufgabe::Art art)
    {
        const QString titel = TextMatch::horizontalGetrimmt(eintrag.titel.value_or(QString()));
        if (titel.isEmpty())
            return std::nullopt;
        std::vector<ProjektAufgabe> quellen;
        // A number repeated within one entry counts once.
        for (qint64 nummer : eindeutigStabil(eintrag.quellen.value_or(std::vector<qint64>{})))
            if (const auto it = m_quellen.find(nummer); it != m_quellen.end() && !m_genommen.contains(it->second.id))
                quellen.push_back(it->second);
        if (quellen.empty())
            return std::nullopt;
        for (const ProjektAufgabe& q : quellen)
            m_genommen.insert(q.id);
        if (quellen.size() == 1)
            return quellen.front();
        ProjektAufgabe neu = zusammengefuehrt(titel, art, eintrag, quellen);
        for (const ProjektAufgabe& q : quellen)
            m_ersetzt.insert(q.id, neu.id);
        return neu;
    }

    const std::map<qint64, ProjektAufgabe>& m_quellen;
    QSet<QUuid> m_genommen;
    QHash<QUuid, QUuid> m_ersetzt;
};

// The sources as they are now: a task changed while the answer was pending
// keeps its changes (bookings, documents); one accepted meanwhile stays
// among the accepted tasks; one deleted meanwhile counts as sent.
std::map<qint64, ProjektAufgabe> aktuelleQuellen(const std::map<qint64, ProjektAufgabe>& gesendet, const Project& p)
{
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

void verweiseReparieren(std::vector<ProjektAufgabe>& liste, const Konsolidierung& k)
{
    QSet<QUuid> ids;
    for (const ProjektAufgabe& a : liste)
        ids.insert(a.id);
    for (ProjektAufgabe& a : liste) {
        std::vector<QUuid> abhaengigkeiten;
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

void Project::applyConsolidation(const ConsolidateResult& result, const std::map<qint64, ProjektAufgabe>& gesendet)
{
    const std::map<qint64, ProjektAufgabe> quellen = aktuelleQuellen(gesendet, *this);
    std::vector<ProjektAufgabe> liste;
    std::ranges::copy_if(aufgaben, std::back_inserter(liste),
                         [](const ProjektAufgabe& a) { return a.status == Status::abgenommen; });

    Konsolidierung k(quellen);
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
    std::ranges::stable_sort(unberuehrt, {}, &ProjektAufgabe::createdAt);
    liste.insert(liste.end(), unberuehrt.begin(), unberuehrt.end());

    verweiseReparieren(liste, k);
    aufgaben = std::move(liste);
    vorschlaegeUmhaengen(*this, k);
}

} // namespace kx
