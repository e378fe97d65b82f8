/*
 * Builds a project's status report as Markdown from stored data and a given point in time; no
 * clock is read here. erzeugen() creates a short-lived Bericht whose constructor fixes the day
 * boundaries and sorts the tasks into shared lists. text() then runs the sections in a fixed
 * order, each appending to the same list of lines, which is joined at the end. Sections that find
 * nothing mostly say so in a sentence, so that missing data is not mistaken for good news.
 */
#include "rules/Statusbericht.h"

#include "base/DateText.h"
#include "model/TextMatch.h"
#include "planning/Arbeitspool.h"
#include "planning/Kalendertag.h"
#include "planning/SkillEngpass.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kx::Statusbericht {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;
using Aufgaben = std::vector<const ProjektAufgabe*>;

QString tag(const Date& d)
{
    return DateText::isoDay(d);
}

// The report's own words for a gate's light; a document stays German
// whatever the interface language.
QString lageWort(Arbeitspool::Ampel ampel)
{
    switch (ampel) {
    case Arbeitspool::Ampel::gruen: return QStringLiteral("im Plan");
    case Arbeitspool::Ampel::gelb: return QStringLiteral("eng");
    case Arbeitspool::Ampel::rot: return QStringLiteral("kritisch");
    case Arbeitspool::Ampel::grau: return QStringLiteral("nicht bewertbar");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a light is added.
    return {};
}

// A title of blanks counts as none; such tasks and risks stay out of the report and its counts.
bool hatTitel(const QString& titel)
{
    return !TextMatch::horizontalGetrimmt(titel).isEmpty();
}

// Earliest due date first; equal dates keep the stored order.
void nachFaelligkeit(Aufgaben& aufgaben)
{
    // Reads the due date unchecked, so callers must first filter out tasks without one.
    std::ranges::stable_sort(aufgaben, {}, [](const ProjektAufgabe* a) { return *a->faellig; });
}

QString mitVerantwortlichem(QString zeile, const ProjektAufgabe& a)
{
    if (!a.verantwortlich.isEmpty())
        zeile += QStringLiteral(" — ") + a.verantwortlich;
    return zeile;
}

// Keeps references to the caller's objects and pointers into the project's tasks, so these must
// outlive it and stay unchanged meanwhile. text() appends to the member list of lines, so it is
// meant to be called once per object.
class Bericht {
public:
    Bericht(const Project& projekt, const std::vector<Person>& personen, const Umfang& umfang, const Date& heute)
        : p(projekt)
        , personen(personen)
        , umfang(umfang)
        , heute(heute)
    {
        const QDate heuteTag = Kalendertag::von(heute);
        start = Kalendertag::beginn(heuteTag);
        // With 7 days and today 2025-03-07, the period begins on 2025-02-28. If the day count
        // leads outside the range of QDate, the result is invalid and the period falls back to the
        // start of today.
        const QDate periodenTag = heuteTag.addDays(-qint64(umfang.tage));
        periodenStart = periodenTag.isValid() ? Kalendertag::beginn(periodenTag) : start;
        // The horizon is the start of the day 14 days ahead, for 2025-03-07 that of 2025-03-21. It
        // is an inclusive bound: a task due exactly at that moment still belongs to the next
        // steps.
        const QDate horizontTag = heuteTag.addDays(14);
        horizontEnde = horizontTag.isValid() ? Kalendertag::beginn(horizontTag) : start;

        // Only titled tasks and milestones enter the figures. The lists of open and accepted tasks
        // are both drawn from this one, so its filter holds for them too.
        for (const ProjektAufgabe& a : p.aufgaben) {
            if ((a.art == Art::task || a.art == Art::milestone) && hatTitel(a.titel))
                gezaehlt.push_back(&a);
        }
        for (const ProjektAufgabe* a : gezaehlt)
            if (a->status != Status::abgenommen)
                offen.push_back(a);
        // Must come last, as it needs both the counted tasks and the start of the period.
        zeitraumListe();
    }

    // The situation section is always written. Escalations have no switch of their own and follow
    // the internal audience, and gates also need at least one gate in the project.
    QString text()
    {
        zeile(QStringLiteral("# Statusbericht ") + p.name);
        zeile({});
        zeile(QStringLiteral("Zeitraum ") + tag(periodenStart) + QStringLiteral(" bis ") + tag(start) + QStringLiteral(" · ")
              + (umfang.intern ? QStringLiteral("intern") : QStringLiteral("extern")));
        zeile({});
        lage();
        if (umfang.gates && !p.gates.empty())
            gates();
        if (umfang.fristen)
            ueberfaellig();
        if (umfang.risiken)
            risiken();
        if (umfang.intern)
            eskalationen();
        if (umfang.naechsteSchritte)
            naechsteSchritte();
        // Each section ends with an empty line, so the joined text ends in a line break.
        return zeilen.join(u'\n');
    }

private:
    void zeile(const QString& text) { zeilen.append(text); }

    void abschnitt(const QString& ueberschrift, const QStringList& inhalt)
    {
        zeile(ueberschrift);
        zeilen += inhalt;
        zeile({});
    }

    // Accepted within the period; a review task accepted together with the
    // task it reviews is not counted beside it.
    void zeitraumListe()
    {
        // The completion date decides here, not the status. The upper end is the given moment
        // rather than the start of today, so work accepted earlier today counts.
        Aufgaben imZeitraum;
        for (const ProjektAufgabe* a : gezaehlt)
            if (a->erledigtAm && periodenStart <= *a->erledigtAm && *a->erledigtAm <= heute)
                imZeitraum.push_back(a);
        // The ids are gathered in a separate pass because a review may be stored before the task
        // it reviews. If task A and its review B both fall in the period, only A is listed; if A
        // was accepted before the period, B counts by itself.
        QSet<QUuid> ids;
        for (const ProjektAufgabe* a : imZeitraum)
            ids.insert(a->id);
        for (const ProjektAufgabe* a : imZeitraum)
            if (!a->prueftFuerId || !ids.contains(*a->prueftFuerId))
                periode.push_back(a);
    }

    void lage()
    {
        QStringList inhalt;
        // Also keeps the percentage below from dividing by zero.
        if (gezaehlt.empty()) {
            inhalt << QStringLiteral("- Keine Aufgaben erfasst.");
        } else {
            const auto anzahl = qsizetype(gezaehlt.size());
            const auto abgenommen = anzahl - qsizetype(offen.size());
            // Rounds to whole percent, halves upwards: 3 of 8 is 37.5 and shows as 38.
            const auto prozent = qint64(std::round(double(abgenommen) / double(anzahl) * 100.0));
            // The last percent sign has no digit after it, so arg() leaves it as text.
            inhalt << QStringLiteral("- %1 von %2 Aufgaben abgenommen (%3 %)").arg(abgenommen).arg(anzahl).arg(prozent);
        }
        inhalt << QStringLiteral("- Im Zeitraum abgenommen: ") + QString::number(periode.size());
        // At most ten titles, the rest as a number: 12 accepted tasks give ten titles and "… und 2
        // weitere".
        for (std::size_t i = 0; i < std::min<std::size_t>(periode.size(), 10); ++i)
            inhalt << QStringLiteral("  - ") + periode[i]->titel;
        if (periode.size() > 10)
            inhalt << QStringLiteral("  - … und %1 weitere").arg(periode.size() - 10);
        const auto wartend = std::ranges::count_if(gezaehlt, [](const ProjektAufgabe* a) {
            return a->status == Status::inTest || a->status == Status::zurAbnahme;
        });
        // Left out at zero, unlike the accepted count above, which is printed even then.
        if (wartend > 0)
            inhalt << QStringLiteral("- Warten auf Test/Abnahme: ") + QString::number(wartend);
        abschnitt(QStringLiteral("## Lage"), inhalt);
    }

    void gates()
    {
        QStringList inhalt;
        for (const Arbeitspool::GateKritikalitaet& k : Arbeitspool::kritikalitaet(p, personen, heute)) {
            QString z = QStringLiteral("- ") + k.gate.name + QStringLiteral(": ")
                + (k.gate.freigegeben ? QStringLiteral("freigegeben") : QStringLiteral("offen"));
            if (k.gate.zieldatum)
                z += QStringLiteral(" · Ziel ") + tag(*k.gate.zieldatum);
            // A released gate gets no light, as the question of whether it will be met is settled.
            if (!k.gate.freigegeben)
                z += QStringLiteral(" · Lage ") + lageWort(k.ampel);
            // Tests whether a buffer is present, not its size, so a buffer of 0 is still printed.
            if (k.pufferAT)
                z += QStringLiteral(" · Puffer %1 AT").arg(*k.pufferAT);
            inhalt << z;
        }
        abschnitt(QStringLiteral("## Gates"), inhalt);
    }

    void ueberfaellig()
    {
        Aufgaben ueber;
        // Strictly before the start of today: on 2025-03-07 a task due on the 6th is overdue,
        // while one due on the 7th belongs to naechsteSchritte() whatever its time of day.
        for (const ProjektAufgabe* a : offen)
            if (a->faellig && *a->faellig < start)
                ueber.push_back(a);
        nachFaelligkeit(ueber);

        QStringList inhalt;
        for (std::size_t i = 0; i < std::min<std::size_t>(ueber.size(), 15); ++i) {
            const ProjektAufgabe& a = *ueber[i];
            inhalt << mitVerantwortlichem(QStringLiteral("- ") + a.titel + QStringLiteral(" (fällig ") + tag(*a.faellig) + u')', a);
        }
        if (ueber.size() > 15)
            inhalt << QStringLiteral("- … und %1 weitere").arg(ueber.size() - 15);
        if (ueber.empty())
            inhalt << keineUeberfaelligen();
        abschnitt(QStringLiteral("## Überfällig"), inhalt);
    }

    // Says why nothing is overdue: nothing open, all in time, or no dates to judge by.
    QString keineUeberfaelligen() const
    {
        const auto mitTermin = std::ranges::count_if(offen, [](const ProjektAufgabe* a) { return a->faellig.has_value(); });
        if (offen.empty())
            return QStringLiteral("- Keine offenen Aufgaben.");
        // Called only when nothing is overdue, so dated tasks here are due today or later. With 5
        // open tasks, 2 of them dated, the line reads "2 von 5" and shows how thin the basis is.
        if (mitTermin > 0)
            return QStringLiteral("- Keine Fristüberschreitung (%1 von %2 offenen Aufgaben mit Termin).").arg(mitTermin).arg(offen.size());
        if (offen.size() == 1)
            return QStringLiteral("- Die einzige offene Aufgabe hat keinen Termin — die Terminlage ist damit nicht bewertbar.");
        return QStringLiteral("- Keine der %1 offenen Aufgaben hat einen Termin — die Terminlage ist damit nicht bewertbar.")
            .arg(offen.size());
    }

    void risiken()
    {
        using RS = ProjektRisiko::RisikoStatus;
        // Kept apart from the active risks so that an empty section can tell "none recorded" from
        // "recorded, but none active".
        std::vector<const ProjektRisiko*> benannt;
        for (const ProjektRisiko& r : p.risiken)
            if (hatTitel(r.titel))
                benannt.push_back(&r);
        std::vector<const ProjektRisiko*> aktiv;
        for (const ProjektRisiko* r : benannt)
            if (r->status == RS::offen || r->status == RS::eingetreten)
                aktiv.push_back(r);
        // Highest product of probability and impact first: 4 × 3 = 12 comes before 2 × 5 = 10.
        // Equal products keep the stored order.
        std::ranges::stable_sort(aktiv, std::greater<>(), [](const ProjektRisiko* r) { return r->wahrscheinlichkeit * r->auswirkung; });

        QStringList inhalt;
        if (benannt.empty()) {
            inhalt << (umfang.intern ? QStringLiteral("- Keine Risiken erfasst — die Risikolage ist damit nicht bewertbar.")
                                     : QStringLiteral("- Keine Abstimmungsbedarfe erfasst."));
        } else if (aktiv.empty()) {
            inhalt << QStringLiteral("- Keine offenen Punkte (%1 erfasst, alle geschlossen).").arg(benannt.size());
        }
        // The sort above makes these the ten highest scores.
        for (std::size_t i = 0; i < std::min<std::size_t>(aktiv.size(), 10); ++i) {
            const ProjektRisiko& r = *aktiv[i];
            QString z = QStringLiteral("- ") + r.titel;
            // Score and status word are for internal readers; title and countermeasure appear for
            // both audiences.
            if (umfang.intern) {
                z += QStringLiteral(" (Score %1, %2)")
                         .arg(r.wahrscheinlichkeit * r.auswirkung)
                         .arg(r.status == RS::offen ? QStringLiteral("offen") : QStringLiteral("eingetreten"));
            }
            if (!r.gegenmassnahme.isEmpty())
                z += QStringLiteral(" — ") + r.gegenmassnahme;
            inhalt << z;
        }
        abschnitt(umfang.intern ? QStringLiteral("## Risiken & Entscheidungsbedarfe") : QStringLiteral("## Abstimmungsbedarfe"),
                  inhalt);
    }

    void eskalationen()
    {
        const QStringList saetze = Arbeitspool::eskalationen(p, personen, {}, heute);
        // Without escalations the whole section is dropped, heading included.
        if (saetze.isEmpty())
            return;
        QStringList inhalt;
        for (const QString& s : saetze)
            inhalt << QStringLiteral("- ") + s;
        abschnitt(QStringLiteral("## Eskalationen"), inhalt);
    }

    void naechsteSchritte()
    {
        Aufgaben bald;
        // The lower bound meets the overdue limit exactly, so no open task appears in both
        // sections.
        for (const ProjektAufgabe* a : offen)
            if (a->faellig && start <= *a->faellig && *a->faellig <= horizontEnde)
                bald.push_back(a);
        nachFaelligkeit(bald);

        QStringList inhalt;
        for (std::size_t i = 0; i < std::min<std::size_t>(bald.size(), 12); ++i) {
            const ProjektAufgabe& a = *bald[i];
            inhalt << mitVerantwortlichem(QStringLiteral("- ") + a.titel + QStringLiteral(" (bis ") + tag(*a.faellig) + u')', a);
        }
        if (bald.empty())
            inhalt << QStringLiteral("- Keine terminierten Aufgaben in den nächsten 14 Tagen.");
        abschnitt(QStringLiteral("## Nächste Schritte (14 Tage)"), inhalt);
    }

    const Project& p;
    const std::vector<Person>& personen;
    const Umfang& umfang;
    const Date& heute;
    // Start of today, the border between overdue and upcoming.
    Date start;
    Date periodenStart;
    Date horizontEnde;
    Aufgaben gezaehlt; // tasks and milestones with a title
    // Counted tasks whose status is anything but accepted.
    Aufgaben offen;
    Aufgaben periode;
    QStringList zeilen;
};

} // namespace

QString erzeugen(const Project& projekt, const std::vector<Person>& personen, const Umfang& umfang, const Date& heute)
{
    // The temporary lives until text() has returned, so the references it holds to the arguments
    // stay valid.
    return Bericht(projekt, personen, umfang, heute).text();
}

} // namespace kx::Statusbericht
