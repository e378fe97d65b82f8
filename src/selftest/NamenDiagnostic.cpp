/*
 * Checks how a project reads names out of free text and when it regards a task title as already
 * known. One object holds the report and a project with three participants, and its check groups
 * run in a fixed order against that project. Each check writes its line to the shared report,
 * which also collects the failures; these decide the ending once all groups have run. Names and
 * titles follow different rules: a name has to appear in full, while a title is also recognised in
 * a longer wording.
 */
#include "selftest/NamenDiagnostic.h"

#include "base/Clock.h"
#include "model/Project.h"
#include "model/TextMatch.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// A and B share the first name; B's surname has an umlaut.
const QString vorname = u"Anna"_s;
const QString nameA = u"Anna Weber"_s;
const QString nameB = u"Anna Müller"_s;
const QString nameC = u"Jonas Schmidt"_s;
// Built from the constants above it; within one source file such objects are initialised in the
// order they are written, so this line must stay below nameA and nameC.
const QString mehrfach = nameC + u" / "_s + nameA;
const QString workshopTitel = u"Workshop-Teilnehmer festlegen und Vertretung benennen"_s;
// Begins with the whole of workshopTitel and adds to it, which makes it the lengthened wording for
// the title checks.
const QString workshopLaenger = workshopTitel + u" sowie Termine abstimmen"_s;

Project projekt(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date::now();
    return p;
}

ProjektAufgabe aufgabe(const QString& titel)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.quelle = u"manuell"_s;
    a.createdAt = Date::now();
    return a;
}

Project projektMitAufgabe(const QString& id, const QString& name, const QString& titel)
{
    Project p = projekt(id, name);
    p.aufgaben.push_back(aufgabe(titel));
    return p;
}

// The suggestion's state is not set here, so it keeps the default of PLVorschlag. The check for an
// open suggestion relies on that default being open.
Project vorschlagsProjekt()
{
    Project p = projekt(u"vor"_s, u"Vorschlaege"_s);
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = u"notiz"_s;
    v.quelleLabel = u"Notiz"_s;
    v.typ = PLVorschlag::Typ::neuerTask;
    v.beschreibung = workshopTitel;
    v.neuerTitel = workshopTitel;
    v.belegText = u"…"_s;
    v.erstelltAm = Date::now();
    p.vorschlaege.push_back(v);
    return p;
}

QString anzeige(const std::optional<QString>& name)
{
    return name.value_or(u"—"_s);
}

// Holds the report and the sample project for one run. Members are initialised in the order of
// their declaration, the report first.
class NamenLauf {
public:
    explicit NamenLauf(std::ostream& out)
        : bericht(u"Namen"_s, out)
        , namen(NamenDiagnostic::projektMit({nameA, nameB, nameC}))
    {
    }

    // Runs every group even after a failure, so one run shows all deviations. The closing success
    // line is written only when the report has collected no failure.
    int ausfuehren()
    {
        aufloesung();
        mehrfachnennung();
        keineTeiltreffer();
        leereWerte();
        gleichUndNennt();
        aufgaben();
        titelDubletten();
        if (!bericht.fehler().isEmpty())
            return bericht.abschluss({});
        bericht.zeile(u"\n✓ Namens- und Titelauflösung: je eine Auslegung, beide Richtungen."_s);
        return 0;
    }

private:
    // The name of the one participant the text names; none for none or several.
    std::optional<QString> einziger(const QString& text) const
    {
        // Two hits are treated like none: for "Jonas Schmidt / Anna Weber" the result is empty,
        // because picking one of them would be a guess.
        const auto gefunden = namen.beteiligteGenanntIn(text);
        if (gefunden.size() != 1)
            return std::nullopt;
        return gefunden.front().name;
    }

    void pruefeName(const QString& label, const std::optional<QString>& gefunden, const std::optional<QString>& erwartet)
    {
        // The failure entry carries both the found and the expected name, with a dash for none, so
        // the list of failures can be understood without the full report.
        bericht.pruefeMitEintrag(label + u": "_s + anzeige(gefunden), gefunden == erwartet,
                                 label + u": "_s + anzeige(gefunden) + u" statt "_s + anzeige(erwartet));
    }

    // Unlike einziger, this tells no hit from several hits, which the checks on lists need.
    qsizetype anzahl(const QString& text) const { return qsizetype(namen.beteiligteGenanntIn(text).size()); }

    void aufloesung()
    {
        bericht.zeile(u"Auflösung eines Namensfeldes:"_s);
        pruefeName(u"genau ein Name"_s, einziger(nameC), nameC);
        // "Muller" has to find "Müller", since the umlaut is folded to its base letter. The next
        // check fixes the limit: the spelling "Mueller" is a different name and finds nobody.
        pruefeName(u"Umlaut gefaltet"_s, einziger(u"Anna Muller"_s), nameB);
        pruefeName(u"Umschrift NICHT gefaltet"_s, einziger(u"Anna Mueller"_s), std::nullopt);
        pruefeName(u"Groß/Klein egal"_s, einziger(nameC.toLower()), nameC);
        pruefeName(u"doppelte Leerzeichen"_s, einziger(u"Jonas  Schmidt"_s), nameC);
    }

    void mehrfachnennung()
    {
        bericht.abschnitt(u"Mehrfachnennung „"_s + mehrfach + u"\":"_s);
        QStringList gefunden;
        // Lists the names actually found, so that a failed count below can be traced to the name
        // that is missing or superfluous.
        for (const Beteiligter& b : namen.beteiligteGenanntIn(mehrfach))
            gefunden.append(b.name);
        bericht.zeile(u"   gefunden: "_s + gefunden.join(u", "_s));
        bericht.pruefe(u"beide erkannt"_s, anzahl(mehrfach) == 2, true);
        // Both names are recognised, yet no single person may come out of the field.
        pruefeName(u"keine geratene Zuweisung"_s, einziger(mehrfach), std::nullopt);
        bericht.pruefe(u"auch mit „und\""_s, anzahl(nameC + u" und "_s + nameA) == 2, true);
    }

    void keineTeiltreffer()
    {
        bericht.abschnitt(u"Keine Teiltreffer:"_s);
        // Two participants are called Anna, but the rule is stricter than ambiguity: the next
        // check demands that the first name alone gives an empty list, not a list of two.
        pruefeName(u"„"_s + vorname + u"\" allein trifft niemanden"_s, einziger(vorname), std::nullopt);
        bericht.pruefe(u"„"_s + vorname + u"\" liefert auch keine Liste"_s, anzahl(vorname) == 0, true);
        // Takes the first letter of the first name and everything after the first space of the
        // full name, which gives "A. Weber".
        const QString initiale = vorname.left(1) + u". "_s + nameA.section(u' ', 1);
        pruefeName(u"„"_s + initiale + u"\" trifft nicht"_s, einziger(initiale), std::nullopt);
        pruefeName(u"voller Name trifft sehr wohl"_s, einziger(nameA), nameA);
    }

    void leereWerte()
    {
        bericht.abschnitt(u"Leere Werte:"_s);
        pruefeName(u"leerer Text"_s, einziger(QString()), std::nullopt);
        // Two empty values do not count as equal; otherwise an empty name field would match every
        // other empty one. The second check extends this to text made only of spaces.
        bericht.pruefe(u"TextMatch.gleich(\"\", \"\")"_s, TextMatch::gleich(QString(), QString()), false);
        bericht.pruefe(u"TextMatch.gleich(\"  \", \"\")"_s, TextMatch::gleich(u"  "_s, QString()), false);
    }

    void gleichUndNennt()
    {
        bericht.abschnitt(u"Abgrenzung gleich / nennt:"_s);
        // The same pair of values gives opposite answers: gleich compares the whole field, while
        // nennt asks whether the name occurs in it.
        bericht.pruefe(u"gleich: Mehrfachfeld ≠ Einzelname"_s, TextMatch::gleich(mehrfach, nameC), false);
        bericht.pruefe(u"nennt: Mehrfachfeld nennt den Einzelnamen"_s, TextMatch::nennt(mehrfach, nameC), true);
    }

    void aufgaben()
    {
        bericht.abschnitt(u"Gleiche Auslegung bei Aufgaben:"_s);
        // Works on a copy, so the shared sample project stays without tasks.
        Project mitAufgabe = namen;
        ProjektAufgabe workshops = aufgabe(u"Workshops planen"_s);
        workshops.verantwortlich = mehrfach;
        mitAufgabe.aufgaben.push_back(workshops);

        const auto zustaendige = mitAufgabe.zustaendige(workshops);
        const auto genannt = mitAufgabe.beteiligteGenanntIn(mehrfach);
        // Reduces participants to their ids. The vectors are compared element by element, so both
        // ways of asking must return the same persons in the same order.
        const auto ids = [](const std::vector<Beteiligter>& list) {
            std::vector<QUuid> result;
            for (const Beteiligter& b : list)
                result.push_back(b.id);
            return result;
        };
        bericht.pruefe(u"zustaendige findet beide"_s, zustaendige.size() == 2, true);
        bericht.pruefe(u"und dieselben wie beteiligte(genanntIn:)"_s, ids(zustaendige) == ids(genannt), true);
    }

    void titelDubletten()
    {
        bericht.abschnitt(u"Titel-Dubletten (andere Regel als bei Namen):"_s);
        // Two separate projects with one task each, so a hit can only come from the one title
        // under test.
        const Project dub = projektMitAufgabe(u"dub"_s, u"Dublette"_s, workshopTitel);
        const Project kurz = projektMitAufgabe(u"kurz"_s, u"Kurz"_s, u"Testkonzept"_s);
        Project vor = vorschlagsProjekt();

        bericht.pruefe(u"wortgleich erkannt"_s, dub.kenntAufgabe(workshopTitel), true);
        bericht.pruefe(u"Groß/Klein und Leerraum egal"_s,
                       dub.kenntAufgabe(u"workshop-teilnehmer  festlegen und vertretung benennen"_s), true);
        bericht.pruefe(u"umformuliert/verlängert erkannt"_s, dub.kenntAufgabe(workshopLaenger), true);
        bericht.pruefe(u"anderer Titel bleibt neu"_s, dub.kenntAufgabe(u"Angebot kalkulieren"_s), false);
        // "Test" is the beginning of "Testkonzept", but so short a part must not make a new task
        // look known.
        bericht.pruefe(u"kurzer Teiltitel ist NICHT dieselbe Aufgabe"_s, kurz.kenntAufgabe(u"Test"_s), false);
        // A blank title is reported as known, so a caller that adds only unknown titles does not
        // create a task without a name.
        bericht.pruefe(u"leerer Titel gilt als bekannt"_s, dub.kenntAufgabe(u"   "_s), true);
        bericht.pruefe(u"offener Vorschlag blockiert Dublette"_s, vor.hatOffenenVorschlag(workshopLaenger), true);
        // Only the state changes, the title stays. The false result below therefore comes from the
        // rejection and not from a different wording.
        vor.vorschlaege.front().zustand = PLVorschlag::Zustand::abgelehnt;
        bericht.pruefe(u"abgelehnter Vorschlag blockiert nicht"_s, vor.hatOffenenVorschlag(workshopTitel), false);
    }

    SelbsttestBericht bericht;
    Project namen;
};

} // namespace

// Every participant gets a fresh random id, so ids differ between two calls even for the same
// names; comparisons have to stay within one project.
Project NamenDiagnostic::projektMit(const QStringList& namen)
{
    Project p = projekt(u"namen"_s, u"Namensprobe"_s);
    for (const QString& name : namen) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = name;
        p.beteiligte.push_back(b);
    }
    return p;
}

int NamenDiagnostic::run(std::ostream& out)
{
    return NamenLauf(out).ausfuehren();
}

void NamenDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(&NamenDiagnostic::run);
}

} // namespace kx
