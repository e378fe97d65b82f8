/*
 * Reads a sample project with its people, skills and reference day from a JSON file and prints
 * what the planning functions compute from it, one labelled line per result. run() decodes the
 * sample and parses the day, then druckeZahlen() sends it through the sections in a fixed order.
 * The base values come from the untouched sample. The later sections work on two separate copies:
 * one in which a task has been reported done, and one on which the two merges are carried out. The
 * reference day from the file is handed to the date-dependent computations, so the printout does
 * not hang on the day it is run.
 */
#include "selftest/RechenprobeDiagnostic.h"

#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/Auslastung.h"
#include "planning/ExternStatus.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "selftest/SelbsttestBericht.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace kx {

namespace {

using RechenprobeDiagnostic::Hygiene;
using RechenprobeDiagnostic::Muster;

// An absent value is printed as "nil", which keeps it apart from a computed 0.
QString zahl(const std::optional<double>& wert, int stellen)
{
    return wert ? ZahlText::datei(*wert, stellen) : QStringLiteral("nil");
}

QString ganz(const std::optional<int>& wert)
{
    return wert ? QString::number(*wert) : QStringLiteral("nil");
}

QString wahr(bool wert)
{
    return wert ? QStringLiteral("true") : QStringLiteral("false");
}

// Notes may span several lines, but each result has to stay on one line of the printout: "a\nb"
// becomes "a / b".
QString einzeilig(QString text)
{
    return text.replace(u'\n', QStringLiteral(" / "));
}

// The reference day: the text as an internet date-time in UTC, seconds
// given, no fraction and no zone of its own.
std::optional<Date> stichtag(const QString& iso)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto treffer = form.match(iso);
    if (!treffer.hasMatch())
        return std::nullopt;
    const auto teil = [&](int i) { return treffer.captured(i).toInt(); };
    // The pattern only checks the shape; the calendar is checked here. "2025-02-30T10:00:00"
    // matches it but is refused as a date, "2025-03-05T24:00:00" as a time.
    const QDate tag(teil(1), teil(2), teil(3));
    const QTime zeit(teil(4), teil(5), teil(6));
    if (!tag.isValid() || !zeit.isValid())
        return std::nullopt;
    // Fixed to UTC so that the same file means the same moment whatever time zone the machine is
    // set to.
    return Date::fromDateTime(QDateTime(tag, zeit, QTimeZone::utc()));
}

// The state a second implementation starts from: both copies of the sample
// and the reference day.
struct Probe {
    // A reference, not a copy: the sample must outlive the Probe. The two projects below are real
    // copies, so the merges do not see the status change and the planning lines do not see the
    // merges.
    const Muster& muster;
    Project pruefKopie;
    Project mergeKopie;
    Date heute;
};

// Works on the sample itself, so these lines show the state before any task is reported done or
// merged.
void grundwerte(const Muster& m, const Date& heute, SelbsttestBericht& out)
{
    out.zeile(QStringLiteral("kapProAT: ") + ZahlText::datei(Arbeitspool::kapazitaetProAT(m.projekt, m.personen), 3));
    for (const ProjektAufgabe& a : m.projekt.aufgaben)
        out.zeile(QStringLiteral("effRest ") + a.titel + QStringLiteral(": ") + zahl(Aufwand::restaufwandPT(a, m.projekt), 2));
    for (const auto& k : Arbeitspool::kritikalitaet(m.projekt, m.personen, heute)) {
        // The arg() calls bind to their own literal before the parts are joined, so a "%1" in a
        // gate's name is printed as it stands.
        out.zeile(QStringLiteral("gate ") + k.gate.name + QStringLiteral(": rest=") + ZahlText::datei(k.restPT, 2)
                  + QStringLiteral(" gepflegt=%1/%2").arg(k.gepflegt).arg(k.gesamt) + QStringLiteral(" puffer=") + ganz(k.pufferAT)
                  + QStringLiteral(" ratio=") + zahl(k.ratio, 3) + QStringLiteral(" ampel=") + Arbeitspool::name(k.ampel));
    }
}

// The first task whose title begins with A1 is reported done twice.
void zurAbnahme(Project& projekt)
{
    const auto it = std::ranges::find_if(projekt.aufgaben, [](const ProjektAufgabe& a) { return a.titel.startsWith(QLatin1String("A1")); });
    if (it == projekt.aufgaben.end())
        return;
    // The id is copied out first, so the second call does not rely on the iterator, which would
    // dangle if the task list were reallocated in between.
    const QUuid id = it->id;
    projekt.setStatus(id, ProjektAufgabe::Status::zurAbnahme, QStringLiteral("fertig gemeldet"), QStringLiteral("manuell"));
    // The same status again with another note: the list and the count printed by pruefAufgaben()
    // then show what a repeated report leads to.
    projekt.setStatus(id, ProjektAufgabe::Status::zurAbnahme, QStringLiteral("nochmal"), QStringLiteral("manuell"));
}

// Lists the tasks that check another task, recognised by a set prueftFuerId. If the checked task
// cannot be found in the project, its title is printed as "?".
void pruefAufgaben(const Project& p, SelbsttestBericht& out)
{
    int anzahl = 0;
    for (const ProjektAufgabe& a : p.aufgaben) {
        if (!a.prueftFuerId)
            continue;
        ++anzahl;
        const ProjektAufgabe* geprueft = p.aufgabeMitId(*a.prueftFuerId);
        out.zeile(QStringLiteral("prueftask \"") + a.titel + QStringLiteral("\" fuer \"") + (geprueft ? geprueft->titel : QStringLiteral("?"))
                  + QStringLiteral("\" rest=") + (a.restaufwandPT ? ZahlText::dateiAllgemein(*a.restaufwandPT) : QStringLiteral("nil"))
                  + QStringLiteral(" quelle=") + a.quelle + QStringLiteral(" gate=") + (a.gateId ? QStringLiteral("ja") : QStringLiteral("nein"))
                  + QStringLiteral(" status=") + enumQString(a.status));
    }
    // Printed for a count of 0 as well, so that an empty list still leaves a line to compare.
    out.zeile(QStringLiteral("prueftasks gesamt: ") + QString::number(anzahl));
}

// Needs zurAbnahme() to have run on pruefKopie: the traffic light, bottlenecks, pool and
// escalations printed here are those of the project after the report, not of the sample.
void planung(const Probe& probe, SelbsttestBericht& out)
{
    const Project& p = probe.pruefKopie;
    const auto& personen = probe.muster.personen;
    const auto& skills = probe.muster.skills;
    const auto ampel = Arbeitspool::projektAmpel(p, personen, probe.heute);
    out.zeile(QStringLiteral("projektAmpel: ") + (ampel ? Arbeitspool::name(*ampel) : QStringLiteral("nil")));
    for (const auto& e : Arbeitspool::engpaesse(p, personen, skills, probe.heute)) {
        // Demand divided by capacity, printed only where there is capacity to divide by: 6 over 4
        // gives 1.5, while 6 over 0 gives "nil" instead of an infinite number.
        const auto faktor = e.kapazitaetPT > 0 ? std::optional(e.nachfragePT / e.kapazitaetPT) : std::nullopt;
        out.zeile(QStringLiteral("engpass ") + e.name + QStringLiteral(": nachfrage=") + ZahlText::datei(e.nachfragePT, 2)
                  + QStringLiteral(" kapazitaet=") + ZahlText::datei(e.kapazitaetPT, 2) + QStringLiteral(" traeger=") + QString::number(e.traeger)
                  + QStringLiteral(" faktor=") + zahl(faktor, 3));
    }
    for (const auto& e : Arbeitspool::pool(p, personen, skills, probe.heute)) {
        out.zeile(QStringLiteral("pool ") + e.aufgabe.titel + QStringLiteral(": prio=") + ZahlText::datei(e.prioritaet, 2)
                  + QStringLiteral(" gruende=[") + e.gruende.join(QStringLiteral(" | ")) + u']');
    }
    for (const QString& satz : Arbeitspool::eskalationen(p, personen, skills, probe.heute))
        out.zeile(QStringLiteral("eskalation ") + satz);
    const auto paare = p.beteiligteDubletten();
    for (const auto& paar : paare) {
        out.zeile(QStringLiteral("dublette ") + paar.a.name + QStringLiteral(" -> ") + paar.b.name + QStringLiteral(": ") + paar.grund
                  + QStringLiteral(" (") + QString::number(paar.score) + u')');
    }
    out.zeile(QStringLiteral("dubletten gesamt: ") + QString::number(paare.size()));
}

// Joins the source participant into the target and then prints the places that can refer to a
// participant: the target's own fields, tasks, RACI rows and name corrections. The project passed
// in is changed for good, and aufgabenMerge() continues from that state.
void beteiligtenMerge(Project& p, const Hygiene& h, SelbsttestBericht& out)
{
    p.beteiligteZusammenfuehren(h.beteiligterQuelle, h.beteiligterZiel);
    const auto ziel = std::ranges::find(p.beteiligte, h.beteiligterZiel, &Beteiligter::id);
    // Without a target after the merge its two lines are left out; the remaining lines are printed
    // all the same.
    if (ziel != p.beteiligte.end()) {
        out.zeile(QStringLiteral("merge-bet name=") + ziel->name + QStringLiteral(" funktion=") + ziel->funktion + QStringLiteral(" org=")
                  + ziel->organisation + QStringLiteral(" mail=") + ziel->email + QStringLiteral(" tel=") + ziel->telefon);
        out.zeile(QStringLiteral("merge-bet notizen=") + einzeilig(ziel->notizen));
    }
    // Also true if the sample never held the source, so the line tells only that no participant
    // has this id now.
    const bool quelleWeg = std::ranges::none_of(p.beteiligte, [&](const Beteiligter& b) { return b.id == h.beteiligterQuelle; });
    out.zeile(QStringLiteral("merge-bet quelle-weg=") + wahr(quelleWeg));
    for (const ProjektAufgabe& a : p.aufgaben) {
        if (!a.titel.startsWith(QLatin1String("H1")))
            continue;
        // The id and the name are stored separately in a task. Both are printed, so a merge that
        // moves one and leaves the other shows up.
        out.zeile(QStringLiteral("merge-bet verweis titel=") + a.titel + QStringLiteral(" vid=")
                  + (a.verantwortlichId == h.beteiligterZiel ? QStringLiteral("ziel") : QStringLiteral("anders"))
                  + QStringLiteral(" vname=") + a.verantwortlich);
    }
    for (const RACIEintrag& r : p.raci) {
        out.zeile(QStringLiteral("merge-raci thema=") + r.aufgabe + QStringLiteral(" R=") + r.responsible + QStringLiteral(" A=")
                  + r.accountable + QStringLiteral(" I=") + r.informed);
    }
    const auto korrekturen = std::ranges::count_if(p.korrekturen, [&](const NamensKorrektur& k) { return k.personId == h.beteiligterZiel; });
    out.zeile(QStringLiteral("merge-bet korrekturen-am-ziel=") + QString::number(korrekturen));
}

// Keeps the order of the list and cuts each id to its first eight hex digits in upper case, so
// 1a2b3c4d-… appears as 1A2B3C4D.
QString skillFolge(const std::vector<QUuid>& ids)
{
    QStringList teile;
    for (const QUuid& id : ids)
        teile.append(id.toString(QUuid::WithoutBraces).toUpper().left(8));
    return teile.join(u',');
}

// Runs on the project that beteiligtenMerge() has already changed, so the responsible name printed
// here reflects both merges.
void aufgabenMerge(Project& p, const Hygiene& h, SelbsttestBericht& out)
{
    p.aufgabenZusammenfuehren(h.aufgabeQuelle, h.aufgabeZiel);
    if (const ProjektAufgabe* ziel = p.aufgabeMitId(h.aufgabeZiel)) {
        out.zeile(QStringLiteral("merge-auf titel=") + ziel->titel + QStringLiteral(" rest=") + zahl(ziel->restaufwandPT, 2)
                  + QStringLiteral(" skills=") + QString::number(ziel->skillIds.size()) + QStringLiteral(" subtasks=")
                  + QString::number(ziel->subtasks.size()) + QStringLiteral(" quelle=") + ziel->quelle);
        // The line above gives only the number of skills; this one also shows in which order the
        // merged list holds them.
        out.zeile(QStringLiteral("merge-auf skillfolge=") + skillFolge(ziel->skillIds));
        out.zeile(QStringLiteral("merge-auf notizen=") + einzeilig(ziel->notizen));
        out.zeile(QStringLiteral("merge-auf verantwortlich=") + ziel->verantwortlich);
    }
    out.zeile(QStringLiteral("merge-auf quelle-weg=") + wahr(p.aufgabeMitId(h.aufgabeQuelle) == nullptr));
    const auto rueckmeldungen = std::ranges::count_if(p.rueckmeldungen, [&](const Rueckmeldung& r) { return r.aufgabeId == h.aufgabeZiel; });
    out.zeile(QStringLiteral("merge-auf rueckmeldungen-am-ziel=") + QString::number(rueckmeldungen));
}

// Titles in the order of their Unicode scalar values after canonical
// composition: upper case before lower case, independent of any locale.
std::vector<const ProjektAufgabe*> nachTitel(const Project& p)
{
    std::vector<std::pair<QList<uint>, const ProjektAufgabe*>> schluessel;
    // Composing first makes an A with a combining diaeresis sort like the single character Ä. The
    // code points are needed because QString compares UTF-16 units, where U+1F600, stored as D83D
    // DE00, would come before U+FF01.
    for (const ProjektAufgabe& a : p.aufgaben)
        schluessel.emplace_back(a.titel.normalized(QString::NormalizationForm_C).toUcs4(), &a);
    // Stable, so tasks with equal titles keep their order in the project and the printout stays
    // the same from run to run.
    std::ranges::stable_sort(schluessel, [](const auto& x, const auto& y) {
        return std::ranges::lexicographical_compare(x.first, y.first);
    });
    std::vector<const ProjektAufgabe*> out;
    for (const auto& [_, a] : schluessel)
        out.push_back(a);
    // The pointers lead into p.aufgaben and hold only as long as that list is neither changed nor
    // destroyed.
    return out;
}

// Reads pruefKopie like planung(), so the rules and the workload also see the task reported done;
// the merges have been made on the other copy and do not show here.
void regelnUndAuslastung(const Probe& probe, SelbsttestBericht& out)
{
    const Project& p = probe.pruefKopie;
    for (const ProjektAufgabe* a : nachTitel(p)) {
        out.zeile(QStringLiteral("regel ") + a->titel + QStringLiteral(": abh=") + wahr(Arbeitspool::abhaengigkeitenErfuellt(*a, p))
                  + QStringLiteral(" phase=") + wahr(Arbeitspool::phaseFreigegeben(*a, p)));
    }
    const auto auslastung = Arbeitspool::auslastung({p}, probe.muster.personen, QString(), 6, probe.heute);
    for (const auto& z : auslastung.zeilen) {
        QStringList geplant;
        for (double v : z.geplantPT)
            geplant.append(ZahlText::datei(v, 2));
        // Only the first capacity value is printed, while the planned values above are printed in
        // full. The list may be empty, and front() on an empty vector is undefined, hence the
        // "nil".
        const auto kap = z.kapazitaetProWoche.empty() ? std::nullopt : std::optional(z.kapazitaetProWoche.front());
        out.zeile(QStringLiteral("auslastung ") + z.person.name + QStringLiteral(": geplant=") + geplant.join(u',')
                  + QStringLiteral(" kap=") + zahl(kap, 2));
    }
    const auto externe = Arbeitspool::externe(p, probe.heute);
    for (const auto& e : externe) {
        out.zeile(QStringLiteral("extern ") + e.beteiligter.name + QStringLiteral(": tasks=") + QString::number(e.gebuchteTasks.size())
                  + QStringLiteral(" ueberfaellig=") + QString::number(e.ueberfaellig) + QStringLiteral(" still=") + ganz(e.stillSeitAT));
    }
    out.zeile(QStringLiteral("externe gesamt: ") + QString::number(externe.size()));
}

// The order of the calls is the order of the lines, so a section moved here shifts the whole
// comparison. zurAbnahme() has to come before the sections that read pruefKopie, and the
// participant merge before the task merge, since both change mergeKopie.
void druckeZahlen(const Muster& m, const Date& heute, SelbsttestBericht& out)
{
    out.zeile(QStringLiteral("rechenprobe (kontorix-qt)"));
    grundwerte(m, heute, out);
    Probe probe{m, m.projekt, m.projekt, heute};
    zurAbnahme(probe.pruefKopie);
    pruefAufgaben(probe.pruefKopie, out);
    planung(probe, out);
    beteiligtenMerge(probe.mergeKopie, m.hygiene, out);
    aufgabenMerge(probe.mergeKopie, m.hygiene, out);
    regelnUndAuslastung(probe, out);
}

} // namespace

// Each of the three ways to fail prints its own message and returns 2 before any result line, so a
// printout is either a single message or goes through all sections.
int RechenprobeDiagnostic::run(const QStringList& args, std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("rechenprobe"), out);
    // The default path is relative and therefore resolved against the working directory. It steps
    // in only when there is no argument at all; an empty argument stays empty and is refused
    // below.
    const QString pfad = args.isEmpty() ? standardDatei : args.front();
    QFile datei(pfad);
    if (pfad.isEmpty() || !datei.open(QIODevice::ReadOnly)) {
        bericht.zeile(QStringLiteral("rechenprobe: ") + pfad + QStringLiteral(" nicht lesbar"));
        return 2;
    }
    const auto muster = decodeJson<Muster>(datei.readAll());
    if (!muster) {
        bericht.zeile(QStringLiteral("rechenprobe: ") + pfad + QStringLiteral(" nicht dekodierbar"));
        return 2;
    }
    // Decoding accepts any text for the day, so its form is first checked here, before the
    // computations that depend on it.
    const auto heute = stichtag(muster->stichtagISO);
    if (!heute) {
        bericht.zeile(QStringLiteral("rechenprobe: Stichtag ") + muster->stichtagISO + QStringLiteral(" nicht lesbar"));
        return 2;
    }
    druckeZahlen(*muster, *heute, bericht);
    return 0;
}

void RechenprobeDiagnostic::runAndExit(const QStringList& args)
{
    // Capturing `args` by reference is enough because this function is declared as not returning,
    // so the caller's list stays alive.
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(args, out); });
}

// The chain stops at the first key that is missing or cannot be read. Fields before it may already
// be filled by then, so `h` is usable only when the result is true.
bool fromJson(const JsonValue& v, RechenprobeDiagnostic::Hygiene& h)
{
    JsonRecord r(v);
    return r.isObject() && r.require("beteiligterQuelle", h.beteiligterQuelle) && r.require("beteiligterZiel", h.beteiligterZiel)
        && r.require("aufgabeQuelle", h.aufgabeQuelle) && r.require("aufgabeZiel", h.aufgabeZiel);
}

// The keys must stay the same as in fromJson() above, which requires each of them; a key renamed
// on one side only makes written files undecodable.
void toJson(JsonWriter& w, const RechenprobeDiagnostic::Hygiene& h)
{
    JsonObjectWriter o(w);
    o.write("beteiligterQuelle", h.beteiligterQuelle);
    o.write("beteiligterZiel", h.beteiligterZiel);
    o.write("aufgabeQuelle", h.aufgabeQuelle);
    o.write("aufgabeZiel", h.aufgabeZiel);
}

// One bad part fails the whole sample, including a missing id in the nested hygiene object, which
// goes through the overload above. The day is taken over as plain text; run() parses it.
bool fromJson(const JsonValue& v, RechenprobeDiagnostic::Muster& m)
{
    JsonRecord r(v);
    return r.isObject() && r.require("projekt", m.projekt) && r.require("personen", m.personen) && r.require("skills", m.skills)
        && r.require("stichtagISO", m.stichtagISO) && r.require("hygiene", m.hygiene);
}

// Writes the five keys that the reader above requires, with the day as its original text, so a
// sample read in and written out keeps it unchanged.
void toJson(JsonWriter& w, const RechenprobeDiagnostic::Muster& m)
{
    JsonObjectWriter o(w);
    o.write("projekt", m.projekt);
    o.write("personen", m.personen);
    o.write("skills", m.skills);
    o.write("stichtagISO", m.stichtagISO);
    o.write("hygiene", m.hygiene);
}

} // namespace kx
