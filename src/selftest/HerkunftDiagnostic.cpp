/*
 * Follows the evidence of a suggestion, its quote and its session id, through acceptance, JSON
 * encoding, decoding of AI answers and merging. HerkunftLauf runs the sections in a fixed order,
 * because two members carry results onward: the project filled while accepting is the one encoded
 * later, and the answer decoded in the schema section is the one merged afterwards. The small
 * helpers above the class answer with null, false or an empty text when a task, suggestion or step
 * is absent, so a broken step shows up in the report instead of ending in a bad access.
 */
#include "selftest/HerkunftDiagnostic.h"

#include "model/Project.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// Serves both as the session of the hand-built suggestion and as the target of meeting number 2 in
// the merges, so the checks compare against one value.
const QString referenzSitzung = u"20260804-090506"_s;
// The first name the detail form's description mentions and three checks look for.
const QString markerName = u"Jana"_s;

// The old form lists plain strings, the new one objects with title, quote and meeting number. Both
// begin with the same title, but only the new one carries evidence.
const QByteArray alteForm = R"({"naechste_schritte":["Angebot schreiben","Termin planen"]})";
const QByteArray neueForm =
    R"({"naechste_schritte":[{"titel":"Angebot schreiben","zitat":"Das Angebot muss bis Freitag raus.","meeting":2}]})";
// Has a meeting number but an empty quote. The number alone could be resolved to a session, so
// this shows that the missing quote prevents it.
const QByteArray ohneZitatForm = R"({"naechste_schritte":[{"titel":"Etwas tun","zitat":"","meeting":2}]})";
// Neither quote nor meeting, but a description much longer than the title, to show that the two
// stay apart up to the task.
const QByteArray detailForm =
    R"({"naechste_schritte":[{"titel":"Kanal einrichten",)"
    R"("beschreibung":"Den Chat-Kanal mit der Nordlicht GmbH bestätigen und mit Jana die Vorlage abstimmen.",)"
    R"("zitat":"","meeting":null}]})";

Project projekt(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

// Builds an open suggestion for a new task by hand, without decoding or merging, so the acceptance
// section depends on neither. The title also serves as the description.
PLVorschlag vorschlag(const QString& quelle, const QString& label, const QString& titel, const QString& beleg,
                      const std::optional<QString>& sitzung)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = quelle;
    v.quelleLabel = label;
    v.typ = PLVorschlag::Typ::neuerTask;
    v.beschreibung = titel;
    v.neuerTitel = titel;
    v.belegText = beleg;
    v.belegSessionId = sitzung;
    v.zustand = PLVorschlag::Zustand::offen;
    v.erstelltAm = Date::now();
    return v;
}

// By value: the id may live in the list that accepting changes.
void uebernehmen(Project& p, QUuid vorschlagId)
{
    p.vorschlagUebernehmen(vorschlagId, false, Project::DuplikatAktion::zusammenfuehren);
}

// Returns the first match as a pointer into p.aufgaben. It is valid only until that list changes,
// so look the task up after accepting, not before.
const ProjektAufgabe* aufgabeMitTitel(const Project& p, const QString& titel)
{
    const auto it = std::ranges::find(p.aufgaben, titel, &ProjektAufgabe::titel);
    return it == p.aufgaben.end() ? nullptr : &*it;
}

// False when the task is missing as well as when it has no session or another one.
bool herkunftIst(const Project& p, const QString& titel, const QString& sitzung)
{
    const ProjektAufgabe* a = aufgabeMitTitel(p, titel);
    return a && a->herkunftSessionId == sitzung;
}

const PLVorschlag* ersterVorschlag(const Project& p)
{
    return p.vorschlaege.empty() ? nullptr : &p.vorschlaege.front();
}

// Also true for an empty list: the question is whether a session is claimed, not whether a
// suggestion exists.
bool ersterOhneSitzung(const Project& p)
{
    const PLVorschlag* v = ersterVorschlag(p);
    return !v || !v->belegSessionId;
}

// Without a suggestion the text is empty, so the checks that search it for a phrase fail.
QString ersterBeleg(const Project& p)
{
    const PLVorschlag* v = ersterVorschlag(p);
    return v ? v->belegText : QString();
}

// The pointer leads into the argument. Callers must keep the decoded result in a variable, since a
// temporary would be gone after the call.
const AISchritt* ersterSchritt(const std::optional<ProjectAIResult>& ergebnis)
{
    return ergebnis && !ergebnis->naechsteSchritte.empty() ? &ergebnis->naechsteSchritte.front() : nullptr;
}

bool schrittzahl(const std::optional<ProjectAIResult>& ergebnis, std::size_t n)
{
    return ergebnis && ergebnis->naechsteSchritte.size() == n;
}

class HerkunftLauf {
public:
    explicit HerkunftLauf(std::ostream& out)
        : bericht(u"Herkunft"_s, out)
    {
    }

    int ausfuehren()
    {
        uebernahme();
        belegOderHerleitung();
        speicherweg();
        schema();
        nummerZurKennung();
        // Without a suggestion the last section has nothing to examine, so the run ends as a
        // failed preparation instead of with the usual closing line.
        if (!titelUndEinzelheiten())
            return bericht.vorbereitungFehlgeschlagen(u"kein Vorschlag"_s);
        return bericht.abschluss(u"Beleg überlebt Übernahme und Speicherweg."_s);
    }

private:
    void uebernahme()
    {
        bericht.zeile(u"Herkunft beim Übernehmen:"_s);
        const PLVorschlag ausMeeting = vorschlag(u"meeting:"_s + referenzSitzung, u"Meeting"_s, u"Angebot prüfen"_s,
                                                 u"Zitat aus dem Transkript."_s, referenzSitzung);
        // The list receives a copy. ausMeeting keeps the id at hand whatever accepting does to the
        // list.
        herkunft.vorschlaege = {ausMeeting};
        uebernehmen(herkunft, ausMeeting.id);
        bericht.pruefe(u"Aufgabe entsteht"_s, aufgabeMitTitel(herkunft, u"Angebot prüfen"_s) != nullptr, true);
        bericht.pruefe(u"und behält die Herkunfts-Sitzung"_s, herkunftIst(herkunft, u"Angebot prüfen"_s, referenzSitzung),
                       true);

        // The counterpart: a suggestion without a session must not gain one on the way to the
        // task.
        const PLVorschlag ausAuswertung = vorschlag(u"ki"_s, u"Projektauswertung"_s, u"Etwas tun"_s,
                                                    u"Ohne Zitat — abgeleitet."_s, std::nullopt);
        herkunft.vorschlaege.push_back(ausAuswertung);
        uebernehmen(herkunft, ausAuswertung.id);
        const ProjektAufgabe* ohneBeleg = aufgabeMitTitel(herkunft, u"Etwas tun"_s);
        bericht.pruefe(u"ohne Beleg bleibt die Herkunft leer"_s, !ohneBeleg || !ohneBeleg->herkunftSessionId, true);
    }

    void belegOderHerleitung()
    {
        bericht.abschnitt(u"Beleg oder Herleitung:"_s);
        Project beleg = projekt(u"b"_s, u"Beleg"_s);
        nurTitelVorschlagen(beleg, u"Neuer Punkt"_s);
        const QString text = ersterBeleg(beleg);
        // Lower-casing both sides lets the phrase match at the start of a sentence too.
        bericht.pruefe(u"Projektauswertung nennt sich „ohne Zitat“"_s, text.toLower().contains(u"ohne zitat"_s), true);
        bericht.pruefe(u"und behauptet keine einzelne Aussage"_s, text.contains(u"nicht aus einer einzelnen Aussage"_s),
                       true);
    }

    void speicherweg()
    {
        bericht.abschnitt(u"Über den Speicherweg:"_s);
        const auto bytes = encodeJson(herkunft);
        // A failed encoding leaves geladen empty, and then both checks below fail.
        const auto geladen = bytes ? decodeJson<Project>(*bytes) : std::nullopt;
        bericht.pruefe(u"Projekt lädt wieder"_s, geladen.has_value(), true);
        bericht.pruefe(u"Herkunft ist noch da"_s, geladen && herkunftIst(*geladen, u"Angebot prüfen"_s, referenzSitzung),
                       true);
    }

    void schema()
    {
        bericht.abschnitt(u"Schema der Auswertung:"_s);
        const auto alt = decodeJson<ProjectAIResult>(alteForm);
        const AISchritt* altSchritt = ersterSchritt(alt);
        bericht.pruefe(u"alte Form (Zeichenketten) lädt"_s, schrittzahl(alt, 2), true);
        bericht.pruefe(u"Titel kommt an"_s, altSchritt && altSchritt->titel == u"Angebot schreiben"_s, true);
        // Plain strings hold no quote, so the field has to stay empty and must not be filled from
        // the title.
        bericht.pruefe(u"und trägt kein erfundenes Zitat"_s, altSchritt && altSchritt->zitat.isEmpty(), true);

        neu = decodeJson<ProjectAIResult>(neueForm);
        const AISchritt* neuSchritt = ersterSchritt(neu);
        bericht.pruefe(u"neue Form (Objekte) lädt"_s, schrittzahl(neu, 1), true);
        bericht.pruefe(u"mit Zitat"_s, neuSchritt && neuSchritt->zitat == u"Das Angebot muss bis Freitag raus."_s, true);
        bericht.pruefe(u"und mit Meeting-Nummer"_s, neuSchritt && neuSchritt->meeting == 2, true);
    }

    void nummerZurKennung()
    {
        bericht.abschnitt(u"Nummer wird zur Kennung:"_s);
        Project merge = projekt(u"m"_s, u"Merge"_s);
        // The map resolves meeting numbers: the step names meeting 2, so its suggestion must end
        // up with referenzSitzung.
        if (neu)
            merge.merge(*neu, {}, {{2, referenzSitzung}});
        const auto v = std::ranges::find(merge.vorschlaege, u"Angebot schreiben"_s, &PLVorschlag::neuerTitel);
        // Guards the two checks below, which may look into v only if the search found something.
        const bool gefunden = v != merge.vorschlaege.end();
        bericht.pruefe(u"Vorschlag entsteht"_s, gefunden, true);
        bericht.pruefe(u"mit dem Zitat als Beleg"_s, gefunden && v->belegText == u"Das Angebot muss bis Freitag raus."_s,
                       true);
        bericht.pruefe(u"und aufgelöster Sitzung"_s, gefunden && v->belegSessionId == referenzSitzung, true);

        Project merge2 = projekt(u"m2"_s, u"Merge2"_s);
        // The step still names meeting 2, but the map knows only 9. The number must be dropped,
        // not matched to the one session on offer.
        if (neu)
            merge2.merge(*neu, {}, {{9, u"andere"_s}});
        bericht.pruefe(u"unbekannte Nummer ergibt keine Kennung"_s, ersterOhneSitzung(merge2), true);

        Project merge3 = projekt(u"m3"_s, u"Merge3"_s);
        if (const auto ohneZitat = decodeJson<ProjectAIResult>(ohneZitatForm))
            merge3.merge(*ohneZitat, {}, {{2, referenzSitzung}});
        bericht.pruefe(u"ohne Zitat kein Sitzungs-Zeiger"_s, ersterOhneSitzung(merge3), true);
        bericht.pruefe(u"und der Beleg-Text sagt es"_s, ersterBeleg(merge3).toLower().contains(u"ohne zitat"_s), true);
    }

    // False when the detail form made no suggestion at all: the run stops there.
    bool titelUndEinzelheiten()
    {
        bericht.abschnitt(u"Titel und Einzelheiten:"_s);
        Project titel = projekt(u"t"_s, u"Titel"_s);
        if (const auto detail = decodeJson<ProjectAIResult>(detailForm)) {
            const AISchritt* s = ersterSchritt(detail);
            bericht.pruefe(u"Beschreibung wird gelesen"_s, s && s->beschreibung.contains(markerName), true);
            titel.merge(*detail, {}, {});
        }
        if (titel.vorschlaege.empty())
            return false;

        // A copy, because accepting may change the list while f is still needed.
        const PLVorschlag f = titel.vorschlaege.front();
        bericht.pruefe(u"Kurztitel bleibt kurz"_s, f.neuerTitel == u"Kanal einrichten"_s, true);
        bericht.pruefe(u"Einzelheiten stehen im Vorschlagstext"_s, f.beschreibung.contains(markerName), true);
        uebernehmen(titel, f.id);
        const ProjektAufgabe* a = aufgabeMitTitel(titel, u"Kanal einrichten"_s);
        bericht.pruefe(u"Aufgabe trägt den kurzen Titel"_s, a != nullptr, true);
        bericht.pruefe(u"und die Einzelheiten in den Notizen"_s, a && a->notizen.contains(markerName), true);

        Project titel2 = projekt(u"t2"_s, u"Titel2"_s);
        nurTitelVorschlagen(titel2, u"Nur ein Titel"_s);
        if (const PLVorschlag* v = ersterVorschlag(titel2))
            uebernehmen(titel2, v->id);
        // The task's notes may come only from details; a bare title must not be repeated there.
        bericht.pruefe(u"ohne Einzelheiten bleibt die Notiz leer"_s,
                       titel2.aufgaben.empty() || titel2.aufgaben.front().notizen.isEmpty(), true);
        return true;
    }

    static void nurTitelVorschlagen(Project& p, const QString& titel)
    {
        p.kiVorschlagAnlegen(titel, QString(), QString(), std::nullopt, u"task"_s, std::nullopt);
    }

    SelbsttestBericht bericht;
    // Filled by uebernahme and encoded by speicherweg. In the reverse order the reload would find
    // no task to check.
    Project herkunft = projekt(u"h"_s, u"Herkunft"_s);
    // Set by schema. If decoding fails it stays empty, the merges that need it are skipped and the
    // check for a new suggestion fails.
    std::optional<ProjectAIResult> neu;
};

} // namespace

int HerkunftDiagnostic::run(std::ostream& out)
{
    return HerkunftLauf(out).ausfuehren();
}

void HerkunftDiagnostic::runAndExit()
{
    // run takes nothing but the stream, so it can be passed directly without a lambda.
    SelbsttestBericht::runAndExit(&HerkunftDiagnostic::run);
}

} // namespace kx
