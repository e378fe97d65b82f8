/*
 * Renders a fixed sample and small probe projects through Statusbericht::erzeugen and searches the
 * text for phrases that must or must not occur. Data runs from muster() through pruefe() into a
 * list of error texts, which run() notes after printing the reports and which decide the exit
 * code. The sample is dated relative to stichtag() and rendered with it as today, so its overdue
 * and recent entries stay the same on every run. The searched phrases are literal: rewording the
 * report means changing them here too.
 */
#include "selftest/BerichtDiagnostic.h"

#include "rules/Statusbericht.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <QRegularExpression>

namespace kx {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

// The two scopes differ in .intern alone, so any difference between two reports of one project
// comes from that flag. The underscore in extern_ avoids the keyword.
constexpr Statusbericht::Umfang intern{.tage = 7, .intern = true, .gates = true, .fristen = true, .risiken = true,
                                       .naechsteSchritte = true};
constexpr Statusbericht::Umfang extern_{.tage = 7, .intern = false, .gates = true, .fristen = true, .risiken = true,
                                        .naechsteSchritte = true};

// n calendar days after the reference date, time of day kept.
Date tageNachStichtag(int n)
{
    return Date::fromDateTime(BerichtDiagnostic::stichtag().toDateTime().addDays(n));
}

ProjektAufgabe aufgabe(const QString& titel, Art art, Status status)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    a.quelle = QStringLiteral("manuell");
    a.createdAt = Date::now();
    return a;
}

// Sets status and completion date together, as the report's period needs a date to test.
// prueftFuer marks the entry as the review task of the task with that id.
ProjektAufgabe abgenommen(const QString& titel, const Date& am, std::optional<QUuid> prueftFuer = std::nullopt)
{
    ProjektAufgabe a = aufgabe(titel, Art::task, Status::abgenommen);
    a.erledigtAm = am;
    a.prueftFuerId = prueftFuer;
    return a;
}

ProjektRisiko risiko(const QString& titel, int wahrscheinlichkeit, int auswirkung, const QString& gegenmassnahme)
{
    ProjektRisiko r;
    r.id = QUuid::createUuid();
    r.titel = titel;
    r.wahrscheinlichkeit = wahrscheinlichkeit;
    r.auswirkung = auswirkung;
    r.gegenmassnahme = gegenmassnahme;
    r.quelle = QStringLiteral("manuell");
    return r;
}

Project probe(const QString& id, const QString& name, std::vector<ProjektAufgabe> aufgaben)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date::now();
    p.aufgaben = std::move(aufgaben);
    return p;
}

QString bericht(const Project& p, const Statusbericht::Umfang& umfang, const Date& heute, const std::vector<Person>& personen = {})
{
    return Statusbericht::erzeugen(p, personen, umfang, heute);
}

// A list line without content: only a dash once horizontal blanks are gone.
int leereListenzeilen(const QString& text)
{
    // Matches a lone dash such as "  -  ", but neither "- Konzept" nor a "---" rule.
    static const QRegularExpression leer(QStringLiteral("^\\h*-\\h*$"));
    int anzahl = 0;
    for (const QString& zeile : text.split(u'\n'))
        anzahl += leer.match(zeile).hasMatch();
    return anzahl;
}

// Renders all reports first, then collects a text for each violated expectation, so one failure
// does not hide the next. An empty list is a pass.
QStringList pruefe(const BerichtDiagnostic::Muster& m)
{
    const Date s = BerichtDiagnostic::stichtag();
    const QString a = bericht(m.projekt, intern, s, m.personen);
    const QString b = bericht(m.projekt, extern_, s, m.personen);
    // Same input as a, with the random ids already fixed in m, so a difference can only come from
    // the rendering.
    const QString a2 = bericht(m.projekt, intern, s, m.personen);

    const Date jetzt = Date::now();
    const ProjektAufgabe d1 = abgenommen(QStringLiteral("Konzept liefern"), jetzt);
    // A task and its review task, both accepted now: the report must count 1, not 2, and list the
    // task itself. The link is d1.id, not the similar title.
    const QString c = bericht(probe(QStringLiteral("dop"), QStringLiteral("Doppel"),
                                    {d1, abgenommen(QStringLiteral("Pruefen & abnehmen: Konzept liefern"), jetzt, d1.id)}),
                              intern, Date::now());
    // 7776000 seconds are 90 days, outside the seven-day scope. The reviewed task falls out of the
    // period while its review, accepted now, lies inside and has to be listed on its own.
    const ProjektAufgabe s1 = abgenommen(QStringLiteral("Alte Aufgabe"), jetzt.addSeconds(-7776000));
    const QString d = bericht(probe(QStringLiteral("solo"), QStringLiteral("Solo"),
                                    {s1, abgenommen(QStringLiteral("Pruefen & abnehmen: Alte Aufgabe"), jetzt, s1.id)}),
                              intern, Date::now());
    // One planned task without a due date and no risks: the report has to name these gaps instead
    // of sounding reassuring.
    const Project leer = probe(QStringLiteral("leer"), QStringLiteral("Ohne Pflege"),
                               {aufgabe(QStringLiteral("Etwas zu tun"), Art::task, Status::geplant)});
    const QString e = bericht(leer, intern, Date::now());
    const QString f = bericht(leer, extern_, Date::now());

    QStringList fehler;
    // The first argument is the violation, not the expectation. A required phrase is therefore
    // passed as !contains, a forbidden one as contains.
    const auto pruefeDass = [&](bool verletzt, const QString& text) {
        if (verletzt)
            fehler.append(text);
    };
    pruefeDass(a2 != a, QStringLiteral("nicht deterministisch"));
    // Without an escalation in the internal report the next check would prove nothing. The
    // sample's overdue gate and overdue task are there to provoke one.
    pruefeDass(!a.contains(QStringLiteral("## Eskalationen")),
               QStringLiteral("Muster erzeugt keine Eskalation — die extern-Pruefung waere wirkungslos"));
    pruefeDass(b.contains(QStringLiteral("Eskalationen")), QStringLiteral("extern enthaelt Eskalationen"));
    pruefeDass(b.contains(QStringLiteral("Score")), QStringLiteral("extern enthaelt Risiko-Scores"));
    pruefeDass(!b.contains(QStringLiteral("Abstimmungsbedarfe")), QStringLiteral("extern ohne Abstimmungsbedarfe"));
    pruefeDass(!a.contains(QStringLiteral("Risiken & Entscheidungsbedarfe")), QStringLiteral("intern ohne Risiko-Abschnitt"));
    pruefeDass(!b.contains(QStringLiteral("Konzept abstimmen")), QStringLiteral("extern verschweigt eine ueberfaellige Aufgabe"));
    pruefeDass(!c.contains(QStringLiteral("Im Zeitraum abgenommen: 1")),
               QStringLiteral("Pruef-Aufgabe wird neben ihrer Aufgabe mitgezaehlt"));
    pruefeDass(c.contains(QStringLiteral("Pruefen & abnehmen: Konzept liefern")), QStringLiteral("Pruef-Aufgabe steht doppelt im Bericht"));
    // The leading dash matters: the review title also ends in "Konzept liefern", but after a
    // colon, so it cannot satisfy this search.
    pruefeDass(!c.contains(QStringLiteral("- Konzept liefern")), QStringLiteral("die eigentliche Aufgabe fehlt im Bericht"));
    pruefeDass(!d.contains(QStringLiteral("Pruefen & abnehmen: Alte Aufgabe")),
               QStringLiteral("verwaiste Pruef-Aufgabe verschwindet aus dem Bericht"));
    pruefeDass(e.contains(QStringLiteral("- Keine offenen Punkte.")), QStringLiteral("leeres Risikoregister meldet Entwarnung"));
    pruefeDass(!e.contains(QStringLiteral("Keine Risiken erfasst")), QStringLiteral("leeres Risikoregister nennt seinen Grund nicht"));
    pruefeDass(!e.contains(QStringLiteral("hat keinen Termin")),
               QStringLiteral("fehlende Fristen werden als „nichts ueberfaellig\" verkauft"));
    pruefeDass(f.contains(QStringLiteral("Keine Risiken erfasst")), QStringLiteral("externe Fassung spricht von Risiken"));
    pruefeDass(!f.contains(QStringLiteral("Keine Abstimmungsbedarfe erfasst")),
               QStringLiteral("externe Fassung ohne Hinweis auf leeres Register"));
    pruefeDass(a.contains(QStringLiteral("Keine Risiken erfasst")), QStringLiteral("Muster mit Risiken meldet leeres Register"));
    for (int i = leereListenzeilen(a); i > 0; --i)
        fehler.append(QStringLiteral("leere Aufzaehlungszeile im Bericht"));
    // Kickoff, accepted three days before the reference date, is the 1; the untitled entry,
    // accepted one day before, would make it 2. Likewise the five entries less the topic and the
    // untitled one give the 3 below.
    pruefeDass(!a.contains(QStringLiteral("Im Zeitraum abgenommen: 1")),
               QStringLiteral("unbenannte Aufgabe in die Zahl gezaehlt oder Zeitraum falsch"));
    pruefeDass(!a.contains(QStringLiteral("von 3 Aufgaben")),
               QStringLiteral("Quote falsch — Topic oder unbenannter Platzhalter mitgezaehlt"));
    return fehler;
}

} // namespace

Date BerichtDiagnostic::stichtag()
{
    // The literal counts from the Unix epoch, Date from its own; subtracting unixOffset converts
    // between them.
    static const Date s = Date::fromSeconds(1780000000.0 - double(Date::unixOffset));
    return s;
}

BerichtDiagnostic::Muster BerichtDiagnostic::muster()
{
    const Date s = stichtag();
    Muster m;
    Person person;
    person.id = QUuid::createUuid();
    person.name = QStringLiteral("Mara");
    person.kapazitaetPT = 5.0;
    m.personen = {person};

    Project& p = m.projekt;
    p.id = QStringLiteral("sample-bericht");
    p.name = QStringLiteral("Sample Bericht");
    p.createdAt = s;
    p.planungAktiv = true;

    ProjektGate g1;
    g1.id = QUuid::createUuid();
    g1.name = QStringLiteral("G1 Konzept");
    g1.zieldatum = tageNachStichtag(-1);
    g1.reihenfolge = 0;
    ProjektGate g2;
    g2.id = QUuid::createUuid();
    g2.name = QStringLiteral("G2 Umsetzung");
    g2.zieldatum = tageNachStichtag(20);
    g2.reihenfolge = 1;
    p.gates = {g1, g2};

    ProjektAufgabe k1 = aufgabe(QStringLiteral("Kickoff durchführen"), Art::task, Status::abgenommen);
    k1.erledigtAm = tageNachStichtag(-3);
    ProjektAufgabe k2 = aufgabe(QStringLiteral("Konzept abstimmen"), Art::task, Status::inBearbeitung);
    k2.faellig = tageNachStichtag(-2);
    k2.verantwortlich = person.name;
    ProjektAufgabe k3 = aufgabe(QStringLiteral("Review vorbereiten"), Art::task, Status::geplant);
    k3.faellig = tageNachStichtag(5);
    ProjektAufgabe k4 = aufgabe(QStringLiteral("Lizenzfrage"), Art::topic, Status::geplant);
    ProjektAufgabe k5 = aufgabe(QString(), Art::task, Status::abgenommen);
    k5.erledigtAm = tageNachStichtag(-1);
    // Works through pointers to change the locals themselves, so it has to run before they are
    // copied into p.aufgaben. The topic k4 stays without a gate.
    for (ProjektAufgabe* a : {&k1, &k2, &k3, &k5})
        a->gateId = g1.id;
    p.aufgaben = {k1, k2, k3, k4, k5};

    // The second risk has neither title nor countermeasure, which gives the search for empty list
    // lines its input.
    p.risiken = {risiko(QStringLiteral("Zulieferung verspätet"), 3, 3, QStringLiteral("Zweitquelle prüfen")),
                 risiko(QString(), 2, 2, QString())};
    return m;
}

int BerichtDiagnostic::run(const std::optional<QString>& projektName, std::ostream& stream)
{
    SelbsttestBericht out(QStringLiteral("Statusbericht"), stream);
    const Muster m = muster();
    const QStringList fehler = pruefe(m);

    out.zeile(QStringLiteral("berichttest — Muster „") + m.projekt.name + u'“');
    out.zeile(bericht(m.projekt, intern, stichtag(), m.personen));

    if (projektName) {
        const std::vector<Person> personen = DiagnoseDaten::pool().personen;
        // Stored projects are rendered as of now and only printed, since the fixed phrases fit the
        // sample alone. A name without a match adds a line but no error.
        const std::vector<Project> treffer = DiagnoseDaten::projekteMit(*projektName);
        for (const Project& p : treffer) {
            out.zeile(QStringLiteral("\n\n===== ") + p.name + QStringLiteral(" ====="));
            out.zeile(bericht(p, intern, Date::now(), personen));
        }
        if (treffer.empty())
            out.zeile(QStringLiteral("\nberichttest: kein Projekt zu „") + *projektName + u'“');
    }

    for (const QString& f : fehler)
        out.vermerke(f);
    return out.abschluss(QStringLiteral("deterministisch, extern ohne Interna."));
}

void BerichtDiagnostic::runAndExit(const std::optional<QString>& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
