/*
 * Evaluates a project's active rules against its tasks, participants and gates, and turns the hits
 * into log entries. auswerten passes each rule to the function for its trigger, laeufe makes
 * entries of the hits, and neueLaeufe keeps those whose situation or outcome the log does not hold
 * yet. Each hit carries its sentence twice: the German one is stored and compared, the other is
 * for display. anzeige goes the opposite way and translates stored German lines, including those
 * written by the wizards. The project is only read here; nothing in it is changed.
 */
#include "rules/Flows.h"

#include "base/GespeicherteZeilen.h"
#include "base/ZahlText.h"
#include "model/TextMatch.h"
#include "planning/Arbeitspool.h"
#include "planning/Kalendertag.h"
#include "rules/GateAbschluss.h"
#include "rules/ProjektEinrichtung.h"
#include "rules/RessourcenAufnahme.h"
#include "rules/StatusberichtAblage.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kx::Flows {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

// The trigger texts; the German one is stored and compared, so it never
// follows the interface language.
constexpr const char* wartetAufAbnahme = QT_TRANSLATE_NOOP("kx::Flows", "„%1“ wartet auf Abnahme");
constexpr const char* ueberfaellig = QT_TRANSLATE_N_NOOP("kx::Flows", "„%1“ seit %n Tag(en) überfällig");
constexpr const char* stillSeit = QT_TRANSLATE_N_NOOP("kx::Flows", "„%1“ still seit %n AT");
constexpr const char* ohneVerantwortlichen = QT_TRANSLATE_NOOP("kx::Flows", "„%1“ ohne Verantwortlichen");
constexpr const char* gateAbgenommen = QT_TRANSLATE_NOOP("kx::Flows", "Gate „%1“ vollständig abgenommen");
constexpr const char* gateRatio = QT_TRANSLATE_NOOP("kx::Flows", "Gate „%1“ Ratio %2 < %3");

constexpr const char* bereit = QT_TRANSLATE_NOOP("kx::Flows", "%1 → bereit, wartet auf Auslösung");
constexpr const char* vorschlag = QT_TRANSLATE_NOOP("kx::Flows", "%1 → Vorschlag im PL-Dialog");
constexpr const char* direkt = QT_TRANSLATE_NOOP("kx::Flows", "%1 → direkt ausgeführt");

struct Ausloeser {
    QString deutsch;
    QString text;
};

// All pieces go into one arg() call, so a "%2" inside a name is not replaced by a later piece. The
// pieces are expected to be strings; counts belong to the overload below.
template<class... Teile> Ausloeser ausloeser(const char* muster, const Teile&... teile)
{
    return {QString::fromUtf8(muster).arg(teile...), QCoreApplication::translate("kx::Flows", muster).arg(teile...)};
}

// A pattern with a count ("%n"), so that English can tell one day from many.
// The count goes in before the title, so a "%1" in a title stays as it is.
Ausloeser ausloeser(const char* muster, const QString& titel, qint64 zahl)
{
    // With 3 days the German text reads "seit 3 Tag(en)", unchanged by number, while the
    // translated one picks its plural form from the count.
    return {QString::fromUtf8(muster).replace(QStringLiteral("%n"), QString::number(zahl)).arg(titel),
            QCoreApplication::translate("kx::Flows", muster, nullptr, int(zahl)).arg(titel)};
}

Flow standardFlow(const QString& name, Flow::Trigger trigger, Flow::Aktion aktion, Flow::Modus modus,
                  std::optional<double> schwelle = std::nullopt)
{
    // Each call makes a new id, so two calls never yield the same rule even for equal names.
    return Flow{.id = QUuid::createUuid(), .name = name, .aktiv = true, .trigger = trigger, .aktion = aktion,
                .modus = modus, .schwelle = schwelle};
}

// What one evaluation of one rule sees.
struct Lage {
    // The references are borrowed from the caller of auswerten, so a Lage must not outlive that
    // call.
    const Project& projekt;
    const std::vector<Person>& personen;
    const Date& heute;
    Date tagesbeginn; // start of the reference day
};

Treffer zuAufgabe(const Flow& flow, Ausloeser a, const ProjektAufgabe& aufgabe)
{
    return Treffer{.flow = flow, .ausloeser = std::move(a.deutsch), .aufgabeId = aufgabe.id, .gateId = std::nullopt,
                   .text = std::move(a.text)};
}

Treffer zuGate(const Flow& flow, Ausloeser a, const QUuid& gateId)
{
    return Treffer{.flow = flow, .ausloeser = std::move(a.deutsch), .aufgabeId = std::nullopt, .gateId = gateId,
                   .text = std::move(a.text)};
}

void zurAbnahmeOhnePruefTask(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    // Every entry that checks another counts, whatever its own kind or status, so even an accepted
    // check task keeps this rule quiet. Collecting them first makes the result independent of the
    // order of the tasks.
    QSet<QUuid> geprueft;
    for (const ProjektAufgabe& a : l.projekt.aufgaben)
        if (a.prueftFuerId)
            geprueft.insert(*a.prueftFuerId);
    for (const ProjektAufgabe& a : l.projekt.aufgaben) {
        if (a.art == Art::task && a.status == Status::zurAbnahme && !geprueft.contains(a.id))
            out.push_back(zuAufgabe(flow, ausloeser(wartetAufAbnahme, a.titel), a));
    }
}

// Whole days as the calendar counts them between the due moment and the
// start of the reference day: wall-clock days, so a daylight-saving change
// in between neither adds nor loses one.
qint64 tageUeberfaellig(const Date& faellig, const Date& tagesbeginn)
{
    const QDateTime von = faellig.toDateTime();
    const QDateTime bis = tagesbeginn.toDateTime();
    qint64 tage = von.date().daysTo(bis.date());
    // The last day counts only when it is complete: due on the 1st at 15:00 with the reference day
    // starting on the 4th, the calendar difference is 3, but the 1st plus 3 days is the 4th at
    // 15:00, so the answer is 2.
    if (tage > 0 && von.addDays(tage) > bis)
        --tage;
    return tage;
}

void fristUeberschritten(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    for (const ProjektAufgabe& a : l.projekt.aufgaben) {
        // No test of the kind, so topics and milestones are reported as well. The limit is the
        // start of the reference day, so something due earlier today is not yet overdue.
        if (a.status == Status::abgenommen || !a.faellig || !(*a.faellig < l.tagesbeginn))
            continue;
        const qint64 tage = tageUeberfaellig(*a.faellig, l.tagesbeginn);
        // The day count is part of the stored text, so neueLaeufe sees a new situation whenever
        // the count changes.
        out.push_back(zuAufgabe(flow, ausloeser(ueberfaellig, a.titel, tage), a));
    }
}

// A threshold that is no finite whole 64-bit number counts as the default;
// others are cut toward zero (2.9 counts as 2).
qint64 stilleSchwelle(std::optional<double> schwelle)
{
    constexpr double grenze = 9223372036854775808.0; // 2^63
    const double wert = schwelle.value_or(5.0);
    // The bounds are uneven because -2^63 fits into qint64 and 2^63 does not. Casting a value
    // outside them would be undefined.
    if (!std::isfinite(wert) || wert >= grenze || wert < -grenze)
        return 5;
    return qint64(std::trunc(wert));
}

// The latest feedback of each participant, over the tasks that belong to
// them: by assignment, by responsible id, or, without a responsible id, by
// name in the responsible text. Names are normalised once per evaluation.
class LetzteRueckmeldung {
public:
    explicit LetzteRueckmeldung(const Project& projekt)
    {
        // First the latest date per task, then its spread to the people of that task; this way
        // each task's names are taken apart only once, however many feedbacks it has.
        QHash<QUuid, Date> jeAufgabe;
        for (const Rueckmeldung& r : projekt.rueckmeldungen)
            merke(jeAufgabe, r.aufgabeId, r.datum);
        for (const ProjektAufgabe& a : projekt.aufgaben) {
            const auto it = jeAufgabe.constFind(a.id);
            if (it == jeAufgabe.cend())
                continue;
            // Assigned and responsible participants both receive the date, so one feedback can
            // count for two people.
            if (a.zugewiesenId)
                merke(m_jeId, *a.zugewiesenId, *it);
            // An id settles who is responsible, so the name text is then ignored and cannot credit
            // a namesake.
            if (a.verantwortlichId) {
                merke(m_jeId, *a.verantwortlichId, *it);
                continue;
            }
            for (const QString& teil : TextMatch::namensTeile(a.verantwortlich))
                if (QString kern = TextMatch::kern(teil); !kern.isEmpty())
                    merke(m_jeName, kern, *it);
        }
    }

    std::optional<Date> von(const Beteiligter& b) const
    {
        std::optional<Date> letzte;
        if (const auto it = m_jeId.constFind(b.id); it != m_jeId.cend())
            letzte = *it;
        // Without entries by name, normalising the participant's name would be wasted work.
        if (m_jeName.isEmpty())
            return letzte;
        if (const QString kern = TextMatch::kern(b.name); !kern.isEmpty()) {
            // Both ways of matching can apply to one participant, through different tasks; the
            // later date wins.
            if (const auto it = m_jeName.constFind(kern); it != m_jeName.cend() && (!letzte || *letzte < *it))
                letzte = *it;
        }
        return letzte;
    }

private:
    template<class Key> static void merke(QHash<Key, Date>& tabelle, const Key& key, const Date& datum)
    {
        // Keeps the maximum per key, so the order in which feedbacks are stored does not matter.
        const auto it = tabelle.find(key);
        if (it == tabelle.end())
            tabelle.insert(key, datum);
        else if (*it < datum)
            *it = datum;
    }

    QHash<QUuid, Date> m_jeId;
    QHash<QString, Date> m_jeName;
};

void externStill(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    // A participant without a personId counts as external. With none of them, building the
    // feedback tables below is skipped.
    const bool externeDa = std::ranges::any_of(l.projekt.beteiligte, [](const Beteiligter& b) { return !b.personId; });
    if (!externeDa)
        return;
    const qint64 schwelle = stilleSchwelle(flow.schwelle);
    const LetzteRueckmeldung letzte(l.projekt);
    for (const Beteiligter& b : l.projekt.beteiligte) {
        if (b.personId)
            continue;
        const std::optional<Date> datum = letzte.von(b);
        // Someone who has never given feedback has no date to count from and raises no hit.
        if (!datum)
            continue;
        const int tage = Arbeitspool::arbeitstage(*datum, l.tagesbeginn);
        // Strictly more: with the default of 5, five working days are still quiet and six are a
        // hit.
        if (tage > schwelle) {
            // The cast selects the overload with a count. An int would match the template better,
            // and "%n" would stay in the text.
            Ausloeser text = ausloeser(stillSeit, b.name, qint64(tage));
            // The hit concerns a person, so it carries neither a task nor a gate id; the name is
            // found only in the text.
            out.push_back(Treffer{.flow = flow,
                                  .ausloeser = std::move(text.deutsch),
                                  .aufgabeId = std::nullopt,
                                  .gateId = std::nullopt,
                                  .text = std::move(text.text)});
        }
    }
}

void taskOhneOwner(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    for (const ProjektAufgabe& a : l.projekt.aufgaben) {
        if (a.art == Art::task && a.status != Status::abgenommen && a.ohneVerantwortlichen())
            out.push_back(zuAufgabe(flow, ausloeser(ohneVerantwortlichen, a.titel), a));
    }
}

void gateKriterienErfuellt(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    struct Stand {
        bool zugeordnet = false;
        bool offen = false;
    };
    QHash<QUuid, Stand> stand;
    // One pass over the tasks gathers the state of all gates, instead of a search through the
    // tasks for every gate.
    for (const ProjektAufgabe& a : l.projekt.aufgaben) {
        if (!a.gateId)
            continue;
        Stand& s = stand[*a.gateId];
        s.zugeordnet = true;
        // A single entry not yet accepted keeps the gate open; the kind of entry makes no
        // difference.
        s.offen = s.offen || a.status != Status::abgenommen;
    }
    for (const ProjektGate& g : l.projekt.gates) {
        // A gate without entries gets the default state, where zugeordnet is false, so an empty
        // gate does not pass as fully accepted.
        const Stand s = stand.value(g.id);
        if (!g.freigegeben && s.zugeordnet && !s.offen)
            out.push_back(zuGate(flow, ausloeser(gateAbgenommen, g.name), g.id));
    }
}

void ratioUnterSchwelle(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    // The rule's own threshold goes before the project's, which serves as the fallback.
    const double schwelle = flow.schwelle.value_or(l.projekt.eskalationsSchwelle);
    // Both figures follow the interface language ("Ratio 0,50 < 0,8").
    const QString schwelleText = QLocale().toString(schwelle, 'g', QLocale::FloatingPointShortest);
    for (const Arbeitspool::GateKritikalitaet& k : Arbeitspool::kritikalitaet(l.projekt, l.personen, l.heute)) {
        // A gate without a ratio raises nothing, and a ratio equal to the threshold is not under
        // it.
        if (!k.ratio || !(*k.ratio < schwelle))
            continue;
        out.push_back(zuGate(flow, ausloeser(gateRatio, k.gate.name, ZahlText::fest(*k.ratio, 2), schwelleText), k.gate.id));
    }
}

void treffer(const Flow& flow, const Lage& l, std::vector<Treffer>& out)
{
    // There is no default branch, so a compiler can warn when a new trigger is not handled here.
    switch (flow.trigger) {
    case Flow::Trigger::zurAbnahmeOhnePruefTask: return zurAbnahmeOhnePruefTask(flow, l, out);
    case Flow::Trigger::fristUeberschritten: return fristUeberschritten(flow, l, out);
    case Flow::Trigger::externStill: return externStill(flow, l, out);
    case Flow::Trigger::taskOhneOwner: return taskOhneOwner(flow, l, out);
    case Flow::Trigger::gateKriterienErfuellt: return gateKriterienErfuellt(flow, l, out);
    case Flow::Trigger::ratioUnterSchwelle: return ratioUnterSchwelle(flow, l, out);
    }
}

} // namespace

std::vector<Flow> standardFlows()
{
    using T = Flow::Trigger;
    using A = Flow::Aktion;
    using M = Flow::Modus;
    // Only the rule for silent externals carries a threshold, and it equals the fallback in
    // stilleSchwelle.
    return {
        standardFlow(QStringLiteral("Zur Abnahme ohne Prüfaufgabe → Prüfaufgabe vorschlagen"), T::zurAbnahmeOhnePruefTask,
                     A::pruefTaskErzeugen, M::viaPLDialog),
        standardFlow(QStringLiteral("Extern still > 5 AT → Nachfass-Entwurf"), T::externStill, A::nachfassEntwurf, M::direkt, 5.0),
        standardFlow(QStringLiteral("Gate-Kriterien erfüllt → Gate-Wizard vorschlagen"), T::gateKriterienErfuellt,
                     A::wizardVorschlagen, M::direkt),
        standardFlow(QStringLiteral("Frist überschritten → Status-Vorschlag"), T::fristUeberschritten, A::statusVorschlag,
                     M::viaPLDialog),
        standardFlow(QStringLiteral("Aufgabe ohne Verantwortlichen → Benachrichtigung"), T::taskOhneOwner, A::benachrichtigung,
                     M::direkt),
    };
}

std::vector<Treffer> auswerten(const Project& projekt, const std::vector<Person>& personen, const Date& heute)
{
    // The start of the day is worked out once, so all rules of this evaluation measure against the
    // same moment.
    const Lage lage{projekt, personen, heute, Kalendertag::beginn(Kalendertag::von(heute))};
    std::vector<Treffer> alle;
    // Hits come out in the stored order of the rules and, within a rule, in the order its function
    // walks the project. Inactive rules cost nothing.
    for (const Flow& flow : projekt.flows)
        if (flow.aktiv)
            treffer(flow, lage, alle);
    return alle;
}

bool alsVorschlag(const Flow& flow)
{
    // An action that affects a status stays a proposal even when the rule's mode is direkt.
    return Flow::statuswirksam(flow.aktion) || flow.modus == Flow::Modus::viaPLDialog;
}

QString ergebnis(const Flow& flow)
{
    // The analysis action is tested first, so it reads as ready and waiting whatever the mode
    // says. The German text is used on purpose, because the outcome is stored and compared later.
    const char* muster = flow.aktion == Flow::Aktion::kiAnalyse ? bereit : alsVorschlag(flow) ? vorschlag : direkt;
    return QString::fromUtf8(muster).arg(Flow::text(flow.aktion));
}

namespace {

// An action's label in the interface language, found by its German label.
QString aktionLabel(const QString& deutsch)
{
    // Depends on the German labels being distinct, since the first match wins. An unknown label is
    // shown as stored.
    for (Flow::Aktion a : allCases<Flow::Aktion>())
        if (Flow::text(a) == deutsch)
            return Flow::uiLabel(a);
    return deutsch;
}

std::optional<QString> eigeneZeile(const QString& gespeichert)
{
    // Built at the first call and kept, since the patterns are fixed.
    static const GespeicherteZeilen ausloeserZeilen(
        "kx::Flows", {wartetAufAbnahme, ueberfaellig, stillSeit, ohneVerantwortlichen, gateAbgenommen, gateRatio});
    static const GespeicherteZeilen ergebnisZeilen("kx::Flows", {bereit, vorschlag, direkt});
    if (std::optional<QString> ausloeser = ausloeserZeilen.uebersetzt(gespeichert))
        return ausloeser;
    // The outcome lines contain an action's German label, which needs its own translation before
    // it goes into the translated line.
    return ergebnisZeilen.uebersetzt(gespeichert, [](int, const QString& teil) { return aktionLabel(teil); });
}

std::optional<QString> wizardZeile(const QString& gespeichert)
{
    // The wizards are asked in this order, and the first that recognises the line decides.
    for (const auto lesen : {&GateAbschluss::verlaufAnzeige, &ProjektEinrichtung::verlaufAnzeige, &RessourcenAufnahme::verlaufAnzeige,
                             &StatusberichtAblage::verlaufAnzeige})
        if (std::optional<QString> text = lesen(gespeichert))
            return text;
    return std::nullopt;
}

} // namespace

QString anzeige(const QString& gespeichert)
{
    // The lines of this namespace are tried whole and first, before any splitting, so a separator
    // inside a task title does not tear them apart.
    if (std::optional<QString> text = eigeneZeile(gespeichert))
        return *text;
    // A wizard's outcome is its lines joined. Taken apart first, so that a
    // line ending in a name ("Methode: %1") does not swallow the ones after it.
    const QString trenner = QStringLiteral(" · ");
    const QStringList zeilen = gespeichert.split(trenner);
    QStringList gelesen;
    // A text without the separator has one part and skips the joined reading; it is read whole
    // further down.
    bool alle = zeilen.size() > 1;
    for (const QString& zeile : zeilen) {
        const std::optional<QString> text = wizardZeile(zeile);
        // Unread parts are kept as stored, so the joined text loses nothing even if only some
        // parts are recognised.
        alle = alle && text.has_value();
        gelesen.append(text.value_or(zeile));
    }
    if (alle)
        return gelesen.join(trenner);
    // Some part was not recognised, so the separator may belong to a name inside one line; reading
    // the whole text gets its chance before the partly translated result.
    if (std::optional<QString> text = wizardZeile(gespeichert))
        return *text;
    // A name with the separator in it: the lines around it still read.
    return gelesen.join(trenner);
}

std::vector<FlowLauf> laeufe(const std::vector<Treffer>& treffer)
{
    std::vector<FlowLauf> out;
    out.reserve(treffer.size());
    for (const Treffer& t : treffer) {
        // Takes the German trigger text and not the display text, so that entries written under
        // different interface languages can be compared.
        out.push_back(FlowLauf{.id = QUuid::createUuid(),
                               .flowId = t.flow.id,
                               .flowName = t.flow.name,
                               .zeit = Date::now(),
                               .ausloeser = t.ausloeser,
                               .ergebnis = ergebnis(t.flow),
                               .alsVorschlag = alsVorschlag(t.flow)});
    }
    return out;
}

QString schluessel(const QUuid& flowId, const QString& ausloeser)
{
    // The id has a fixed length and contains no "|", so a "|" in the trigger text cannot make two
    // different pairs look alike.
    return flowId.toString(QUuid::WithoutBraces).toUpper() + u'|' + ausloeser;
}

std::vector<FlowLauf> neueLaeufe(const std::vector<Treffer>& treffer, const std::vector<FlowLauf>& bisher)
{
    struct Bekannt {
        Date zeit;
        QString ergebnis;
    };
    // The latest entry per situation; among equal times the first one met stays.
    QHash<QString, Bekannt> bekannt;
    bekannt.reserve(qsizetype(bisher.size()));
    for (const FlowLauf& l : bisher) {
        const QString key = schluessel(l.flowId, l.ausloeser);
        // The log need not be sorted by time, as an older entry met later does not replace a newer
        // one.
        const auto it = bekannt.find(key);
        if (it == bekannt.end())
            bekannt.insert(key, Bekannt{l.zeit, l.ergebnis});
        else if (it->zeit < l.zeit)
            *it = Bekannt{l.zeit, l.ergebnis};
    }
    std::vector<FlowLauf> neu;
    for (FlowLauf& l : laeufe(treffer)) {
        const auto it = bekannt.constFind(schluessel(l.flowId, l.ausloeser));
        // A known situation counts as new again when its outcome differs: switching a rule from
        // direkt to viaPLDialog changes the text and is logged once more. Only the latest outcome
        // is compared, so a switch back is logged too.
        if (it == bekannt.cend() || it->ergebnis != l.ergebnis)
            neu.push_back(std::move(l));
    }
    return neu;
}

} // namespace kx::Flows
