/*
 * Stores process templates as JSON and builds the built-in ones from tables in the code. Reader
 * and writer leave the steps to the overloads for ProzessSchritt. For the built-ins,
 * standardvorlagen writes each template as a call of vorlage with rows of Step, and vorlage turns
 * the rows into ProzessSchritt values with new ids. The result is an ordinary template:
 * ProzessInstanz::aus can start a run from it, and it takes the same way through JSON as any
 * other.
 */
#include "model/Prozessvorlage.h"

#include <initializer_list>

namespace kx {

bool fromJson(const JsonValue& v, Prozessvorlage& p)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", p.id);
    r.read("name", p.name);
    r.read("kategorie", p.kategorie);
    r.read("beschreibung", p.beschreibung);
    r.read("schritte", p.schritte);
    r.read("nummer", p.nummer);
    return true;
}

void toJson(JsonWriter& w, const Prozessvorlage& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("name", p.name);
    o.write("kategorie", p.kategorie);
    o.write("beschreibung", p.beschreibung);
    o.write("schritte", p.schritte);
    o.write("nummer", p.nummer);
}

namespace {

// The built-in templates are library content the user owns once added, not
// interface texts, so they are not translated.
struct Step {
    // The tables below fill these fields by position. Title, hint and role share one type, so
    // swapping two of them still compiles and only shows as a text in the wrong field.
    const char* titel;
    const char* hinweis;
    const char* rolle;
    bool optional;
    std::optional<qint64> fristTage;
};

// Builds one template and keeps the steps in the order of the table. The texts are copied into
// QString, so nothing of the passed list is needed after the call. `nummer` is not set and stays
// 0, which means not numbered yet.
Prozessvorlage vorlage(const char* name, ProzessKategorie kategorie, const char* beschreibung,
                       std::initializer_list<Step> steps)
{
    Prozessvorlage p;
    p.id = QUuid::createUuid();
    // The literals hold umlauts and dashes, as in "Zugänge". fromUtf8 reads the two bytes of such
    // an umlaut as one character, where a Latin-1 reading would give two.
    p.name = QString::fromUtf8(name);
    p.kategorie = kategorie;
    p.beschreibung = QString::fromUtf8(beschreibung);
    // The designated initialisers have to keep the order in which ProzessSchritt declares its
    // members, or the code does not compile.
    for (const Step& step : steps)
        p.schritte.push_back({.id = QUuid::createUuid(),
                              .titel = QString::fromUtf8(step.titel),
                              .hinweis = QString::fromUtf8(step.hinweis),
                              .rolle = QString::fromUtf8(step.rolle),
                              .optional = step.optional,
                              .fristTage = step.fristTage});
    return p;
}

// Stands in the tables for a step without a due date. It is not the same as 0, which
// ProzessInstanz::aus would turn into a due date at the start of the run.
constexpr std::optional<qint64> keine = std::nullopt;

} // namespace

// Two calls give lists that compare unequal although the texts agree, since operator== includes
// the ids of the templates and their steps.
std::vector<Prozessvorlage> Prozessvorlage::standardvorlagen()
{
    // The last value of a row is the offset in days from the start of a run, the one before it
    // says whether the step is optional. "Kickoff terminieren" ends in `false, 5`: it is
    // mandatory, and in a run started on the 3rd it is due on the 8th.
    return {
        vorlage("Projekt-Onboarding", ProzessKategorie::onboarding,
                "Sauberer Start eines neuen Projekts: Auftrag, Team, Zugänge, Ablagen, Kommunikation.",
                {
                    {"Projektauftrag & Ziele klären", "Auftrag schriftlich, Ziele/Scope und Nicht-Ziele abgestimmt.",
                     "Projektleitung", false, keine},
                    {"Kernteam & Rollen festlegen", "Verantwortliche je Workstream, Vertretungen geklärt.",
                     "Projektleitung", false, keine},
                    {"Zugänge & Systeme beantragen", "Accounts, Berechtigungen, Tools für alle Beteiligten.",
                     "IT / Technik", false, keine},
                    {"Ablagestruktur & Projektlaufwerk anlegen", "Ordnerstruktur, Namenskonvention, Zugriffsrechte.",
                     "PMO", false, keine},
                    {"Kommunikationswege festlegen", "Jour fixe, Kanäle, Berichtswesen, Eskalationsweg.",
                     "Projektleitung", false, keine},
                    {"Stakeholder identifizieren", "Auftraggeber, Gremien, betroffene Bereiche.", "Projektleitung",
                     false, keine},
                    {"Systemwissen/Kontext erfassen", "Systeme, Ablagen, Glossar in die Wissensbasis.", "Team", false,
                     keine},
                    {"Kickoff terminieren", "Termin mit allen Kernbeteiligten.", "Projektleitung", false, 5},
                }),
        vorlage("Kickoff-Vorbereitung", ProzessKategorie::vorbereitung,
                "Vorbereitung eines Kickoff-Meetings — damit der Termin sitzt.",
                {
                    {"Agenda erstellen", "", "Projektleitung", false, keine},
                    {"Teilnehmerliste & Einladung", "", "Projektleitung", false, 2},
                    {"Ziele / Scope / Nicht-Ziele aufbereiten", "Klar abgrenzen, was NICHT Teil ist.",
                     "Projektleitung", false, keine},
                    {"Rahmenbedingungen zusammenstellen", "Budget, Termine, bekannte Risiken/Annahmen.", "", false,
                     keine},
                    {"Rollen & Vorstellungsrunde vorbereiten", "", "", false, keine},
                    {"Unterlagen vorab versenden", "", "", true, 1},
                }),
        vorlage("Gate-/Phasen-Review", ProzessKategorie::review,
                "Wiederkehrende Qualitätsprüfung an einem Quality Gate.",
                {
                    {"Gate-Kriterien gegen Ist prüfen", "Jedes Freigabekriterium des Gates einzeln.",
                     "Projektleitung", false, keine},
                    {"Offene Punkte & Risiken sichten", "", "", false, keine},
                    {"Budget / Termin / Qualität bewerten", "", "", false, keine},
                    {"Entscheidung dokumentieren", "Freigabe / Freigabe mit Auflagen / Stop — mit Begründung.",
                     "Lenkungsausschuss", false, keine},
                    {"Nächste Phase planen", "", "", true, keine},
                }),
        vorlage("Projektabschluss", ProzessKategorie::abschluss,
                "Sauberer Abschluss: Abnahme, Übergabe, Lessons Learned, Ressourcen frei.",
                {
                    {"Formale Abnahme einholen", "", "Projektleitung", false, keine},
                    {"Restleistungen / offene Punkte schließen", "", "", false, keine},
                    {"Dokumentation & Übergabe", "Betrieb/Support einweisen.", "", true, keine},
                    {"Lessons Learned durchführen", "Was lief gut, was nächstes Mal anders?", "", false, keine},
                    {"Ressourcen freigeben", "Team-Zuordnung und Kapazitäten in der Steuerung lösen.",
                     "Projektleitung", false, keine},
                    {"Ablagen archivieren", "", "", false, keine},
                    {"Projektabschlussbericht", "", "", true, keine},
                }),
    };
}

} // namespace kx
