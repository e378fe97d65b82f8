/*
 * Runs time tracking through fixed scenarios and reports each result that differs from the value
 * worked out by hand. The scenarios cover gaps, midnight, the cap, pauses, booking, billing,
 * corrections and the matching of persons. Times are given in seconds relative to one reference
 * moment at 22:00 local time, two hours before midnight. The order of the steps matters: several
 * share one project, whose entry is first booked into the inbox, then moved to a task and later
 * counted, and the end correction reads the result of the start correction. A step that cannot
 * deliver what later ones need ends the run early.
 */
#include "selftest/ZeitDiagnostic.h"

#include "base/ZahlText.h"
#include "model/Project.h"
#include "selftest/SelbsttestBericht.h"
#include "time/ZeitLauf.h"
#include "time/Zeitbuchung.h"
#include "time/Zeitlogik.h"
#include "time/Zuordnung.h"

#include <QTimeZone>

#include <cmath>

namespace kx {

namespace {

using namespace Qt::StringLiterals;
using Zeitlogik::Abschnitt;
using Zeitlogik::Tagesanteil;

const QString vorname = u"Jana"_s;
const QString nachname = u"Becker"_s;

// Offsets count from 22:00: um(-3600) is 21:00, um(7200) is midnight and um(12600) is 01:30 on the
// next day.
Date um(double sekunden)
{
    return ZeitDiagnostic::stichtag().addSeconds(sekunden);
}

// The tolerance is absolute and in the unit of the values. The default suits hours and
// person-days; comparisons in seconds pass 1.0.
bool weicht(double ist, double soll, double toleranz = 0.001)
{
    return std::abs(ist - soll) > toleranz;
}

QString f1(double wert)
{
    return ZahlText::datei(wert, 1);
}

QString f2(double wert)
{
    return ZahlText::datei(wert, 2);
}

// Prints in UTC, so east of Greenwich a local midnight appears with the date of the day before.
QString isoUtc(Date d)
{
    return d.toDateTime().toUTC().toString(Qt::ISODate);
}

ProjektAufgabe aufgabe(const QString& titel, double aufwandPT)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.quelle = u"manuell"_s;
    a.aufwandPT = aufwandPT;
    a.createdAt = Date::now();
    return a;
}

// The task is moved in and becomes the first one, which rest() and the booking steps rely on.
Project projekt(const QString& id, const QString& name, bool planungAktiv, ProjektAufgabe aufgabe)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = ZeitDiagnostic::stichtag();
    p.stundenProTag = 8.0;
    p.planungAktiv = planungAktiv;
    p.aufgaben.push_back(std::move(aufgabe));
    return p;
}

ZeitLauf lauf(const QString& projektId, const QString& projektName, Abschnitt abschnitt, const QString& notiz,
              bool fakturierbar)
{
    // aufgabeId keeps its default, and eingang() expects the time of such a run to land in the
    // project's inbox.
    ZeitLauf l;
    l.projektId = projektId;
    l.projektName = projektName;
    l.abschnitte = {abschnitt};
    l.notiz = notiz;
    l.fakturierbar = fakturierbar;
    return l;
}

// Books the run's day list into the project, as a stop does.
void buche(const ZeitLauf& l, double stunden, const std::optional<QUuid>& personId, Project& p)
{
    // The hours come from the caller and are not split. A run from 22:00 to 02:00 is therefore
    // booked here as 4 h on one day; splitting at midnight has its own checks.
    const std::vector<Tagesanteil> tage{{ZeitDiagnostic::stichtag(), stunden}};
    for (const auto& t : l.eintraege(tage, personId, Date::now()))
        Zeitbuchung::lege(t, l.aufgabeId, p);
}

// Remaining effort of the first task at a fixed 8 hours per person-day.
std::optional<double> rest(const Project& p)
{
    if (p.aufgaben.empty())
        return std::nullopt;
    const ProjektAufgabe& a = p.aufgaben.front();
    // Without activities or a planned effort nothing can be worked out, so the stored value is
    // passed on, which may be empty.
    if (a.taetigkeiten.empty() || !a.aufwandPT)
        return a.restaufwandPT;
    // With 2.0 person-days planned and 4 h booked at 8 h a day this gives 2.0 - 0.5 = 1.5. More
    // work than planned gives 0, not a negative rest.
    return std::max(0.0, *a.aufwandPT - a.geleistetePT(8.0));
}

QString restText(const std::optional<double>& wert)
{
    return wert ? f2(*wert) + u" PT"_s : u"—"_s;
}

// One object is one run: it carries the report and the project the steps share, so ausfuehren() is
// meant to be called once per object.
class ZeitProbeLauf {
public:
    explicit ZeitProbeLauf(std::ostream& out)
        : bericht(u"Zeiterfassung"_s, out)
        , zone(QTimeZone::systemTimeZone())
        , buchung(projekt(u"sample-zeit"_s, u"Sample Zeit"_s, true, aufgabe(u"Konzept schreiben"_s, 2.0)))
    {
    }

    int ausfuehren()
    {
        luecke();
        mitternacht();
        deckel();
        pause();
        pauseUeberMitternacht();
        deckelNachWanduhr();
        // zuordnung() takes the first inbox entry without checking for one, so it may only run
        // after this step has succeeded.
        if (!eingang())
            return abbruch();
        zuordnung();
        felderBleiben();
        abrechnungsart();
        fakturierbarkeit();
        // The order and the short circuit are both needed: endekorrektur() dereferences the result
        // that startkorrektur() stores only on success.
        if (!startkorrektur() || !endekorrektur())
            return abbruch();
        personen();
        return bericht.abschluss(u"Teilung, Pause, Deckel, Eingang, Verschieben, Fakturierbarkeit."_s);
    }

private:
    // `fehlt` is the failure, so callers pass the condition that must not hold. It is evaluated
    // before the call, so access to a possibly empty list needs a guard around the call itself.
    void wenn(bool fehlt, const QString& text)
    {
        if (fehlt)
            bericht.vermerke(text);
    }

    // Passes no summary text, because the step that gave up has already noted its reason.
    int abbruch() { return bericht.abschluss({}); }

    void luecke()
    {
        // The run has been open for three hours and the gap begins one hour after its start, so
        // closing it must leave 10800 - 7200 = 3600 seconds.
        const std::vector<Abschnitt> offen{{um(-10800), std::nullopt}};
        const auto r = Zeitlogik::schliesseLuecke(offen, um(-7200), um(0), 90);
        wenn(!r.gekappt, u"Luecke nicht erkannt"_s);
        const double gekappt = Zeitlogik::gearbeitet(r.abschnitte, um(0));
        wenn(weicht(gekappt, 3600, 1.0),
             u"Luecke falsch gekappt: "_s + ZahlText::dateiGenau(gekappt / 3600) + u" h statt 1 h"_s);
        // Checks the sample itself: uncapped it must give three hours, otherwise the result above
        // would prove nothing.
        wenn(weicht(Zeitlogik::gearbeitet(offen, um(0)), 10800, 1.0),
             u"Muster taugt nicht — ungekappt sind es keine 3 h"_s);
        // A gap of 30 seconds is below the limit of 90 and must leave the run alone.
        wenn(Zeitlogik::schliesseLuecke(offen, um(-30), um(0), 90).gekappt,
             u"Neustart innerhalb der Toleranz gekappt"_s);
    }

    void mitternacht()
    {
        // 22:00 to 01:30 is 12600 seconds: 2.0 h before midnight and 1.5 h after it.
        const auto teile = Zeitlogik::teileAnTagesgrenzen(um(0), um(12600), zone);
        bericht.zeile(u"Lauf 22:00 -> 01:30 ergibt "_s + QString::number(teile.size()) + u" Abschnitt(e):"_s);
        for (const auto& t : teile)
            bericht.zeile(u"   "_s + isoUtc(t.tag) + u"  "_s + f2(t.stunden) + u" h"_s);
        wenn(teile.size() != 2, u"Mitternacht nicht geteilt"_s);
        // Guards front() and back(). With a single part both would be the same element, and the
        // size check above has already reported that.
        if (!teile.empty()) {
            wenn(weicht(teile.front().stunden, 2.0), u"erster Abschnitt falsch"_s);
            wenn(weicht(teile.back().stunden, 1.5), u"zweiter Abschnitt falsch"_s);
        }
        // The size is tested first, so the second element is read only if it exists.
        wenn(teile.size() == 2 && lokalerTag(teile[0].tag) == lokalerTag(teile[1].tag),
             u"beide Abschnitte am selben Tag"_s);
        wenn(Zeitlogik::teileAnTagesgrenzen(um(0), um(3600), zone).size() != 1,
             u"Lauf innerhalb eines Tages wurde geteilt"_s);
    }

    // The cap of one interval, worked out here without the timer's operations.
    static double gekappteStunden(double dauer)
    {
        // 144000 seconds are 40 h, and the expected 10 h come out only while deckelSekunden is
        // 36000. A negative duration gives 0.
        const double ende = std::min(dauer, Zeitlogik::deckelSekunden);
        return std::max(0.0, ende) / 3600;
    }

    void deckel()
    {
        const double lang = gekappteStunden(144000);
        bericht.zeile(u"\n40-Stunden-Lauf wird gekappt auf "_s + f1(lang) + u" h"_s);
        wenn(weicht(lang, 10), u"Deckel greift nicht"_s);
        wenn(weicht(gekappteStunden(3600), 1), u"normaler Lauf wurde gekappt"_s);
    }

    void pause()
    {
        // Two closed segments of one hour each with two hours between them: 2 h must come out, not
        // the 4 h from first start to last end.
        const std::vector<Abschnitt> abschnitte{{um(0), um(3600)}, {um(10800), um(14400)}};
        const double stunden = Zeitlogik::gearbeitet(abschnitte, Date::now()) / 3600;
        bericht.zeile(u"\n1 h arbeiten, 2 h Pause, 1 h arbeiten -> "_s + f1(stunden) + u" h gearbeitet"_s);
        wenn(weicht(stunden, 2), u"Pause wird mitgezaehlt"_s);
    }

    void pauseUeberMitternacht()
    {
        // 22:00 to 23:30 and 00:30 to 02:00, each 1.5 h. Midnight falls into the pause, so the
        // days must come from the segments' own times and not from cutting one of them.
        const std::vector<Abschnitt> abschnitte{{um(0), um(5400)}, {um(9000), um(14400)}};
        const auto tage = Zeitlogik::tagesSummen(abschnitte, Date::now(), zone);
        QStringList teile;
        double summe = 0;
        for (const auto& t : tage) {
            teile.append(f2(t.stunden) + u" h"_s);
            summe += t.stunden;
        }
        bericht.zeile(u"mit Pause ueber Mitternacht -> "_s + QString::number(tage.size()) + u" Tag(e): "_s
                      + teile.join(u" + "_s));
        wenn(tage.size() != 2, u"Pause ueber Mitternacht nicht auf zwei Tage verteilt"_s);
        wenn(weicht(summe, 3), u"Summe mit Pause falsch"_s);
    }

    void deckelNachWanduhr()
    {
        // The second segment starts 30 h after the first, so 31 h pass on the clock but only 2 h
        // are worked. The cap must go by the worked time and leave both segments whole.
        const std::vector<Abschnitt> abschnitte{{um(0), um(3600)}, {um(108000), um(111600)}};
        // Taken once, so that capping and summing use the same moment.
        const Date jetzt = Date::now();
        const double stunden = Zeitlogik::gearbeitet(Zeitlogik::gekappt(abschnitte, jetzt), jetzt) / 3600;
        bericht.zeile(u"2 h Arbeit ueber 31 h Wanduhr -> "_s + f1(stunden) + u" h nach Deckel"_s);
        wenn(weicht(stunden, 2), u"Deckel kappt trotz kurzer Arbeitszeit"_s);
    }

    bool eingang()
    {
        const ZeitLauf eingangsLauf =
            lauf(u"sample-zeit"_s, u"Sample Zeit"_s, {um(0), um(14400)}, u"ohne Aufgabe"_s, true);
        buche(eingangsLauf, 4.0, std::nullopt, buchung);
        const double offen = Zeitbuchung::offeneStunden(buchung);
        const auto r = rest(buchung);
        bericht.zeile(u"\nEingang: "_s + f1(offen) + u" h | Rest der Aufgabe: "_s + restText(r));
        // Compared exactly, which works because 4.0 is booked as one entry and has an exact binary
        // form.
        wenn(offen != 4.0, u"Eingang nicht gefuellt"_s);
        // The time lies in the inbox and the task has no activity yet, so rest() passes on the
        // task's stored value, which was never set.
        wenn(r.has_value(), u"Eingang beeinflusst den Rest — darf er nicht"_s);
        if (buchung.zeitEingang.empty()) {
            bericht.vermerke(u"Eingang leer — Zuordnung nicht pruefbar"_s);
            return false;
        }
        return true;
    }

    void zuordnung()
    {
        Zeitbuchung::ordneZu(buchung.zeitEingang.front().id, buchung.aufgaben.front().id, buchung);
        const auto r = rest(buchung);
        bericht.zeile(u"nach Zuordnung: Eingang "_s + f1(Zeitbuchung::offeneStunden(buchung)) + u" h | Rest "_s
                      + restText(r));
        wenn(!buchung.zeitEingang.empty(), u"Eintrag blieb im Eingang liegen"_s);
        wenn(buchung.aufgaben.empty() || buchung.aufgaben.front().taetigkeiten.size() != 1,
             u"Eintrag nicht an der Aufgabe"_s);
        // The task was planned with 2.0 person-days and has now received 4 h, that is 0.5, which
        // leaves 1.5.
        if (!r)
            bericht.vermerke(u"Rest nach Zuordnung nicht berechnet"_s);
        else
            wenn(weicht(*r, 1.5), u"Rest nach Zuordnung falsch"_s);
    }

    void felderBleiben()
    {
        // Uses a project of its own, so the totals that fakturierbarkeit() expects in the shared
        // one stay unchanged.
        Project move = projekt(u"sample-move"_s, u"Move"_s, false, aufgabe(u"Ziel"_s, 1.0));
        const QUuid person = QUuid::createUuid();
        // Person and note are set and the billable flag is off, so that a field lost during the
        // move shows up below.
        buche(lauf(u"sample-move"_s, u"Move"_s, {um(0), um(7200)}, u"Kickoff"_s, false), 2.0, person, move);
        if (!move.zeitEingang.empty())
            Zeitbuchung::ordneZu(move.zeitEingang.front().id, move.aufgaben.front().id, move);
        if (move.aufgaben.empty() || move.aufgaben.front().taetigkeiten.empty()) {
            bericht.vermerke(u"Zuordnung hat den Eintrag nicht abgelegt"_s);
            return;
        }
        const Taetigkeit& t = move.aufgaben.front().taetigkeiten.front();
        wenn(t.fakturierbar, u"Abrechenbarkeit ging beim Zuordnen verloren"_s);
        wenn(t.personId != person, u"Person ging beim Zuordnen verloren"_s);
        wenn(t.notiz != u"Kickoff"_s, u"Notiz ging beim Zuordnen verloren"_s);
    }

    void abrechnungsart()
    {
        ZeitLauf l = lauf(u"p"_s, u"P"_s, {um(0), std::nullopt}, {}, true);
        Abrechnungsart art;
        art.id = QUuid::createUuid();
        art.name = u"Gewaehrleistung"_s;
        art.fakturierbar = false;
        // Choosing a type ties the run to one that is not billable. Switching the flag by hand to
        // the opposite must then drop the type, or its name would contradict the flag.
        l.waehleAbrechnungsart(art);
        bericht.zeile({});
        bericht.zeile(u"Art gesetzt: "_s + (l.abrechnungsartId ? u"Art da"_s : u"keine Art"_s)
                      + u" · fakturierbar false"_s);
        wenn(l.abrechnungsartId != art.id, u"Art nicht uebernommen"_s);
        l.setzeFakturierbar(true);
        bericht.zeile(u"nach Umschalten: "_s + (l.abrechnungsartId ? u"ART BLIEB STEHEN"_s : u"Art geloescht"_s)
                      + u" · fakturierbar true"_s);
        wenn(l.abrechnungsartId.has_value(),
             u"Umschalten liess die Abrechnungsart stehen — Name und Zahl widersprechen sich"_s);
    }

    void fakturierbarkeit()
    {
        // Adds 1.5 h that are not billable to the 4 h booked by eingang(), which by now belong to
        // the task. The totals must therefore cover tasks and inbox alike.
        buche(lauf(buchung.id, buchung.name, {um(0), um(5400)}, u"intern"_s, false), 1.5, std::nullopt, buchung);
        const auto f = Zeitbuchung::fakturierbarkeit(buchung);
        bericht.zeile(u"\nFakturierbar "_s + f1(f.ja) + u" h · nicht fakturierbar "_s + f1(f.nein) + u" h"_s);
        wenn(weicht(f.ja, 4) || weicht(f.nein, 1.5), u"Fakturierbarkeit falsch"_s);
        bericht.zeile({});
    }

    bool startkorrektur()
    {
        // The segment runs from 20:00 to 21:00; moving its start to 19:00 makes 2 h of it.
        startKorrigiert = Zeitlogik::verschiebeStart(korrektur, um(-10800), um(0), zone);
        if (!startKorrigiert) {
            bericht.vermerke(u"Startkorrektur abgelehnt, obwohl im erlaubten Bereich"_s);
            return false;
        }
        const double stunden = Zeitlogik::gearbeitet(*startKorrigiert, um(0)) / 3600;
        bericht.zeile(u"Start 1 h vorgezogen -> "_s + f1(stunden) + u" h statt 1.0 h"_s);
        wenn(weicht(stunden, 2), u"Startkorrektur rechnet falsch"_s);
        // The new start would be 22:00, after the segment's end at 21:00.
        wenn(Zeitlogik::verschiebeStart(korrektur, um(0), um(0), zone).has_value(),
             u"Start durfte hinter das Abschnittsende wandern"_s);
        // 108000 seconds are 30 h, which puts the start at 16:00 on the day before.
        wenn(Zeitlogik::verschiebeStart(korrektur, um(-108000), um(0), zone).has_value(),
             u"Start durfte auf den Vortag wandern"_s);
        return true;
    }

    bool endekorrektur()
    {
        // The end moves from 21:00 to 21:30, so 1.5 h must result. The original segment is used
        // again, not the one with the corrected start.
        const auto endeKorrigiert = Zeitlogik::verschiebeLetztesEnde(korrektur, um(-1800), um(0));
        if (!endeKorrigiert) {
            bericht.vermerke(u"Endekorrektur abgelehnt, obwohl im erlaubten Bereich"_s);
            return false;
        }
        const double stunden = Zeitlogik::gearbeitet(*endeKorrigiert, um(0)) / 3600;
        bericht.zeile(u"Pause verkuerzt -> "_s + f1(stunden) + u" h statt 1.0 h"_s);
        wenn(weicht(stunden, 1.5), u"Endekorrektur rechnet falsch"_s);
        // um(0) stands for the present here, so an end one hour later lies in the future and must
        // be refused.
        wenn(Zeitlogik::verschiebeLetztesEnde(korrektur, um(3600), um(0)).has_value(),
             u"Ende durfte in die Zukunft wandern"_s);
        // An open segment has no end yet, so no limits for moving one may be offered.
        const std::vector<Abschnitt> laufend{{um(-3600), std::nullopt}};
        wenn(Zeitlogik::endeGrenzen(laufend, um(0)).has_value(), u"Endekorrektur wird bei laufender Uhr angeboten"_s);
        // Moving one edge must neither add nor remove a segment.
        wenn(startKorrigiert->size() != korrektur.size() || endeKorrigiert->size() != startKorrigiert->size(),
             u"Korrektur hat die Abschnittsliste veraendert"_s);
        // An empty result has no first segment to compare; the size check above has spoken.
        if (!startKorrigiert->empty())
            wenn(startKorrigiert->front().bis != korrektur.front().bis, u"Startkorrektur hat auch das Ende bewegt"_s);
        if (!endeKorrigiert->empty())
            wenn(endeKorrigiert->front().von != korrektur.front().von, u"Endekorrektur hat auch den Start bewegt"_s);
        return true;
    }

    void personen()
    {
        Person person;
        person.id = QUuid::createUuid();
        person.name = vorname + u' ' + nachname;
        std::vector<Person> pool{person};
        // The name is passed in lower case, so the comparison must ignore case. The next check
        // shortens the first name to an initial, which must yield no suggestion.
        wenn(!Zuordnung::vorschlag(person.name.toLower(), pool), u"Vorschlag findet exakten Namen nicht"_s);
        wenn(Zuordnung::vorschlag(vorname.left(1) + u". "_s + nachname, pool).has_value(),
             u"Vorschlag raet bei abweichendem Namen — darf er nicht"_s);
        // The lookup by user id needs a person who carries one; the suggestions by name above ran
        // without it.
        pool.front().benutzerId = u"u-1"_s;
        wenn(!Zuordnung::person(u"u-1"_s, pool), u"Zuordnung findet Person nicht"_s);
        wenn(Zuordnung::person(std::nullopt, pool).has_value(), u"Zuordnung ohne Benutzer liefert Person"_s);
        bericht.zeile(u"\nPersonen-Zuordnung: exakter Name ja, abweichender Name nein"_s);
    }

    // Uses the same zone as the split at midnight; in another zone the two parts could fall on one
    // date.
    QDate lokalerTag(Date d) const { return d.toDateTime().toTimeZone(zone).date(); }

    SelbsttestBericht bericht;
    QTimeZone zone;
    Project buchung;
    // Constant, so both corrections start from the same hour and can be compared with it
    // afterwards.
    const std::vector<Abschnitt> korrektur{{um(-7200), um(-3600)}};
    // Set by startkorrektur() and read by endekorrektur(); empty until then.
    std::optional<std::vector<Abschnitt>> startKorrigiert;
};

} // namespace

Date ZeitDiagnostic::stichtag()
{
    // Built without a zone and therefore local time. The late hour lets short samples cross
    // midnight, so a change here alters the expected day splits.
    return Date::fromDateTime(QDateTime(QDate(2026, 7, 29), QTime(22, 0)));
}

int ZeitDiagnostic::run(std::ostream& out)
{
    // A new object for each call, so no bookings carry over from an earlier run.
    return ZeitProbeLauf(out).ausfuehren();
}

void ZeitDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx
