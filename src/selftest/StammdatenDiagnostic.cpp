/*
 * Checks how known people are written into the prompt block for the language model, and how the
 * topics of an analysis survive saving and appear in Markdown. The first groups build people and
 * participants, pass them to LLMClient::bekanntenBlock and search the returned text. The later
 * ones send an Analysis through JSON and through the Markdown export. All groups share one report;
 * only the JSON group can end the run early, when its analyses cannot be read back. Inputs are
 * built in, with fresh ids on each run, so no check relies on an id.
 */
#include "selftest/StammdatenDiagnostic.h"

#include "ai/LLMClient.h"
#include "base/Date.h"
#include "documents/Export.h"
#include "model/Analysis.h"
#include "model/Session.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// Inputs and expectations use the same constants, so a changed name cannot make them drift apart.
// The order matters for the next one, which is built from this one; within a source file such
// objects are initialised from top to bottom.
const QString vornameA = u"Markus"_s;
const QString nameA = vornameA + u" Feldmann"_s;
const QString nameB = u"Sabine Kessler"_s;
const QString firmaB = u"Kessler Bau GmbH"_s;
const QString mailB = u"s.kessler@kessler-bau.de"_s;
const QString nameP = u"Lena Hofmann"_s;
const QString ergebnisR = u"Ein gemeinsames Zielarchiv"_s;
const QString torbel = u"Torbel"_s;

// Leaves the mail address out; the one case that needs it sets it afterwards.
Beteiligter beteiligter(const QString& name, const QString& organisation, const QString& funktion)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.organisation = organisation;
    b.funktion = funktion;
    return b;
}

// Sets nothing beyond id and name, which pool() relies on when it checks that no detail is added.
Person person(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

// An empty `ergebnis` stands for a topic still open, and std::nullopt for one without a time mark.
Thema thema(const QString& titel, std::vector<QString> punkte, const QString& ergebnis,
            std::optional<QString> zeitmarke)
{
    return Thema{.id = QUuid::createUuid(),
                 .titel = titel,
                 .punkte = std::move(punkte),
                 .ergebnis = ergebnis,
                 .zeitmarke = std::move(zeitmarke)};
}

Session sitzung(const QString& id, const QString& titel, double dauer, Analysis analyse)
{
    Session s;
    s.id = id;
    s.title = titel;
    // The current time differs from run to run, so the checks on the export must not look at the
    // date.
    s.createdAt = Date::now();
    s.status = SessionStatus::analyzed;
    s.duration = dauer;
    s.analysis = std::move(analyse);
    return s;
}

class StammdatenLauf {
public:
    explicit StammdatenLauf(std::ostream& out)
        : bericht(u"Stammdaten"_s, out)
    {
    }

    // The groups do not depend on one another's results. If speicherZyklus() returns a reason, the
    // run ends with 1, markdown() is skipped and failures recorded earlier are not listed.
    int ausfuehren()
    {
        realerFall();
        ohneStammdaten();
        pool();
        doppelte();
        deckel();
        if (const auto fehlschlag = speicherZyklus())
            return bericht.vorbereitungFehlgeschlagen(*fehlschlag);
        markdown();
        return bericht.abschluss(u"reale Angaben im Prompt, nichts Erfundenes, gedeckelt."_s);
    }

private:
    void realerFall()
    {
        bericht.zeile(u"Der reale Fall:"_s);
        Beteiligter b = beteiligter(nameB, firmaB, u"Projektleiter"_s);
        // Given on purpose, so that the last check of this group has an address that could leak
        // into the prompt.
        b.email = mailB;
        // The first argument is the staff pool, empty here; the second holds the participants.
        const QString block = LLMClient::bekanntenBlock(
            {}, {beteiligter(nameA, torbel, u"DMS-Experte, temporäre Projektkoordination"_s), b});
        for (const QString& zeile : block.split(u'\n', Qt::SkipEmptyParts))
            bericht.zeile(u"     "_s + zeile);
        bericht.pruefe(vornameA + u" steht drin"_s, block.contains(nameA), true);
        bericht.pruefe(u"mit seiner ECHTEN Organisation"_s, block.contains(torbel), true);
        bericht.pruefe(u"und seiner Funktion"_s, block.contains(u"DMS-Experte"_s), true);
        bericht.pruefe(u"als verbindlich gekennzeichnet"_s, block.contains(u"verbindlich"_s), true);
        bericht.pruefe(u"KEINE Mailadresse im Prompt"_s, block.contains(mailB), false);
    }

    void ohneStammdaten()
    {
        bericht.abschnitt(u"Ohne Stammdaten:"_s);
        bericht.pruefe(u"leerer Block bei leerem Bestand"_s, LLMClient::bekanntenBlock({}, {}).isEmpty(), true);
        // A name of two spaces must count as no name at all. If only empty names were dropped, the
        // block would not be empty here.
        bericht.pruefe(u"Namenlose zählen nicht"_s,
                       LLMClient::bekanntenBlock({}, {beteiligter(u"  "_s, {}, {})}).isEmpty(), true);
    }

    void pool()
    {
        bericht.abschnitt(u"Mitarbeiter-Pool:"_s);
        const QString block = LLMClient::bekanntenBlock({person(nameP)}, {});
        bericht.pruefe(u"Name aus dem Pool ist dabei"_s, block.contains(nameP), true);
        // The dash after a name would introduce details. This person has none, so the name must
        // not be followed by one.
        bericht.pruefe(u"ohne erfundenen Zusatz"_s, block.contains(nameP + u" —"_s), false);
    }

    void doppelte()
    {
        bericht.abschnitt(u"Doppelte:"_s);
        // The two records share the name but have different ids, so they can only be recognised as
        // one by name. The participant must win, as only that record carries an organisation.
        const QString block =
            LLMClient::bekanntenBlock({person(nameP)}, {beteiligter(nameP, torbel, u"Architektin"_s)});
        bericht.pruefe(u"nur EIN Eintrag"_s, block.count(nameP) == 1, true);
        bericht.pruefe(u"und es ist der mit Organisation"_s, block.contains(torbel), true);
    }

    void deckel()
    {
        bericht.abschnitt(u"Deckel:"_s);
        std::vector<Person> pool200;
        // The names run from "Person 1" to "Person 200" and are all different, so merging
        // duplicates cannot shorten the list; only the cap can.
        for (int i = 1; i <= 200; ++i)
            pool200.push_back(person(u"Person "_s + QString::number(i)));
        const QString block = LLMClient::bekanntenBlock(pool200, {});
        // Counts entries by their line start, which a heading or the closing note does not have
        // unless it is written as a list item.
        const qsizetype eintraege = block.count(u"\n- "_s);
        bericht.zeile(u"   Zeilen im Block: "_s + QString::number(eintraege) + u" von 200"_s);
        // The limit is taken from LLMClient, so changing it needs no change here as long as it
        // stays below 200. From 200 on nothing would be left out, and the check for the note below
        // would fail.
        bericht.pruefe(u"gedeckelt"_s, eintraege <= LLMClient::maxBekannte, true);
        bericht.pruefe(u"Weglassen wird benannt"_s, block.contains(u"weitere nicht aufgeführt"_s), true);
    }

    // The reason of a fixture failure, or nothing when both analyses decoded.
    std::optional<QString> speicherZyklus()
    {
        bericht.abschnitt(u"Verlauf überlebt einen Speicher-Lade-Zyklus:"_s);
        Analysis w;
        w.titel = u"Workshop"_s;
        w.summary = u"Kurzfassung"_s;
        w.teilnehmer = {nameA};
        // One topic has everything filled in, the other has neither result nor time mark, so both
        // the present and the absent values go through the cycle.
        w.themen = {thema(u"Migrationsreihenfolge"_s, {u"Altbestände zuerst"_s, u"Laufende Akten zuletzt"_s},
                          u"Priorisierung bestätigt, Freigabe bei der PL"_s, u"12:34"_s),
                    thema(u"PDF/A-Konvertierung"_s, {u"Werkzeugfrage ungeklärt"_s}, {}, std::nullopt)};
        const auto bytes = encodeJson(w);
        // A failed encoding and a failed decoding both end in an empty `gelesen` and are reported
        // with the same reason.
        const auto gelesen = bytes ? decodeJson<Analysis>(*bytes) : std::nullopt;
        if (!gelesen)
            return u"Analyse nicht serialisierbar"_s;
        pruefeThemen(gelesen->themen);

        // Written out by hand because encoding an Analysis would not reliably give this shape: the
        // key for the topics is absent altogether. Such a text must still load, with an empty list
        // of topics.
        const auto alt = decodeJson<Analysis>(
            R"({"titel":"Alt","summary":"Text","teilnehmer":[],"entscheidungen":[],"todos":[],"offene_fragen":[],"empfehlungen":[]})");
        if (!alt)
            return u"alte Analyse nicht mehr lesbar"_s;
        bericht.pruefe(u"alte Auswertung lädt weiter"_s, alt->summary == u"Text"_s, true);
        bericht.pruefe(u"und hat einfach keine Themen"_s, alt->themen.empty(), true);
        return std::nullopt;
    }

    void pruefeThemen(const std::vector<Thema>& themen)
    {
        // front() on an empty vector is undefined, hence the pointer. If it is null, the checks
        // that use it fail one by one and the report still gets to its end.
        const Thema* erstes = themen.empty() ? nullptr : &themen.front();
        bericht.pruefe(u"beide Themen wieder da"_s, themen.size() == 2, true);
        bericht.pruefe(u"Titel erhalten"_s, erstes && erstes->titel == u"Migrationsreihenfolge"_s, true);
        bericht.pruefe(u"Punkte vollständig"_s, erstes && erstes->punkte.size() == 2, true);
        bericht.pruefe(u"Ergebnis erhalten"_s, erstes && erstes->ergebnis.contains(u"Priorisierung"_s), true);
        bericht.pruefe(u"Zeitmarke erhalten"_s, erstes && erstes->zeitmarke == u"12:34"_s, true);
        // The open topic was saved last, so this check and those on the first topic also depend on
        // the order being kept.
        bericht.pruefe(u"offenes Thema bleibt offen"_s, !themen.empty() && themen.back().ergebnis.isEmpty(), true);
    }

    void markdown()
    {
        bericht.abschnitt(u"Verlauf im Markdown:"_s);
        Analysis mitThemen;
        mitThemen.summary = u"Kurzfassung."_s;
        // Just one of the two topics has a result. That is why the count of result lines below
        // must be exactly 1: 0 would mean a lost result, 2 an invented one.
        mitThemen.themen = {thema(u"Zielarchitektur"_s, {u"Zwei Archive"_s, u"Migration offen"_s}, ergebnisR, u"01:12"_s),
                            thema(u"Offener Punkt"_s, {u"Kein Beschluss"_s}, {}, std::nullopt)};
        // An analysis without topics, to show that the section heading is left out and not printed
        // above nothing.
        Analysis ohneThemen;
        ohneThemen.summary = u"Nur eine Zusammenfassung."_s;
        const QString m1 = Export::markdown(sitzung(u"vm"_s, u"Workshop"_s, 3600, mitThemen));
        const QString m2 = Export::markdown(sitzung(u"vo"_s, u"Kurz"_s, 600, ohneThemen));

        bericht.pruefe(u"Abschnitt Verlauf vorhanden"_s, m1.contains(u"## Verlauf"_s), true);
        bericht.pruefe(u"Thementitel steht drin"_s, m1.contains(u"### Zielarchitektur"_s), true);
        bericht.pruefe(u"Zeitmarke steht drin"_s, m1.contains(u"(01:12)"_s), true);
        bericht.pruefe(u"Einzelpunkte stehen drin"_s, m1.contains(u"- Zwei Archive"_s), true);
        bericht.pruefe(u"Ergebnis steht drin"_s, m1.contains(u"**Ergebnis:** "_s + ergebnisR), true);
        bericht.pruefe(u"offenes Thema erfindet kein Ergebnis"_s, m1.contains(u"### Offener Punkt"_s), true);
        bericht.pruefe(u"und bekommt keine Ergebniszeile"_s, m1.count(u"**Ergebnis:**"_s) == 1, true);
        bericht.pruefe(u"ohne Themen keine leere Überschrift"_s, m2.contains(u"## Verlauf"_s), false);
    }

    SelbsttestBericht bericht;
};

} // namespace

int StammdatenDiagnostic::run(std::ostream& out)
{
    return StammdatenLauf(out).ausfuehren();
}

void StammdatenDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(&StammdatenDiagnostic::run);
}

} // namespace kx
