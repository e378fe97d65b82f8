/*
 * Checks the sentences that the setup, resource, gate and report wizards produce about their own
 * effect. One routine per wizard supplies both the preview, which follows the interface language,
 * and the history entry, which is stored in German. Applying a wizard puts its entry at the front
 * of the project's history; the display function later turns the stored German into English. The
 * tests therefore read the preview first, apply the step, and then look at the newest entry.
 */
#include "rules/Flows.h"
#include "rules/GateAbschluss.h"
#include "rules/ProjektEinrichtung.h"
#include "rules/RessourcenAufnahme.h"
#include "rules/StatusberichtAblage.h"

#include "support/Sprache.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using test::Englisch;

// The fixed id matters: the resource wizard names its target projects by id.
Project projekt()
{
    Project p;
    p.id = u"p1"_s;
    p.name = u"Hafen Nord"_s;
    p.kuerzel = u"HAF"_s;
    p.planungAktiv = true;
    return p;
}

// Names count from 1, but ids are random, so tests must take them from the returned people.
std::vector<Person> pool(int anzahl)
{
    std::vector<Person> personen;
    for (int i = 0; i < anzahl; ++i) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = u"Person %1"_s.arg(i + 1);
        personen.push_back(std::move(p));
    }
    return personen;
}

// The preview counts people and gates as one or many in English; the
// history written by the same step stays German whatever the interface shows.
TEST(WizardWirkungTest, ProjectSetupPreviewIsEnglishAndItsHistoryGerman)
{
    // German writes singular and plural in one form, "1 neue(s) Gate(s)", while English needs two.
    // One row therefore uses the number one throughout and the other uses larger numbers.
    struct Fall {
        int personen;
        int gates;
        QStringList englisch;
        QString verlauf;
    };
    const Fall faelle[] = {
        {1, 1, {u"Method: Kanban"_s, u"1 new gate"_s, u"1 person as participant"_s},
         u"Methode: Kanban · 1 neue(s) Gate(s) · 1 Person(en) als Beteiligte"_s},
        {3, 2, {u"Method: Kanban"_s, u"2 new gates"_s, u"3 people as participants"_s},
         u"Methode: Kanban · 2 neue(s) Gate(s) · 3 Person(en) als Beteiligte"_s},
    };
    // A named object lives until the end of the test and so covers every preview read below; a
    // temporary would be gone after this statement.
    const Englisch englisch;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.personen);
        Project p = projekt();
        const std::vector<Person> personen = pool(f.personen);
        // The form starts from the project's present state, so only what is changed afterwards
        // appears in the preview.
        ProjektEinrichtung e = ProjektEinrichtung::aus(p);
        e.methode = Projektmethode::kanban;
        for (int i = 0; i < f.gates; ++i)
            e.gateHinzufuegen(u"G%1"_s.arg(i + 1));
        for (const Person& person : personen)
            e.gewaehltePersonen.insert(person.id);

        // Read before applying, because afterwards the project already contains the changes the
        // preview is meant to announce.
        EXPECT_EQ(e.wirkung(&p), f.englisch);
        ASSERT_TRUE(e.anwenden(p, personen, Date::now()));
        // Must stop the test here, since calling front() on an empty list is undefined behaviour.
        ASSERT_FALSE(p.flowLaeufe.empty());
        EXPECT_EQ(p.flowLaeufe.front().ergebnis, f.verlauf);
    }
}

// An untouched form yields one "no change" line, not an empty list. The second half enters texts
// containing %1 and %2: if values were filled in by chained arg() calls, a later value could land
// inside the text the user typed.
TEST(WizardWirkungTest, NothingToChangeAndTextsWithPercentSignsReadInEnglish)
{
    const Englisch englisch;
    Project p = projekt();
    ProjektEinrichtung e = ProjektEinrichtung::aus(p);
    EXPECT_EQ(e.wirkung(&p), QStringList{u"No change — everything stays as it is"_s});
    // Differs from the code "HAF" the form was filled with, which is what makes the line appear.
    e.kuerzel = u"H%1"_s;
    e.systemName = u"Jira %2"_s;
    EXPECT_EQ(e.wirkung(&p), (QStringList{u"Code will be set to “H%1”"_s, u"System “Jira %2” in the knowledge base"_s}));
}

TEST(WizardWirkungTest, ResourcePreviewIsEnglishAndItsHistoryGerman)
{
    const Englisch englisch;
    const Project p = projekt();
    RessourcenAufnahme r;
    r.name = u"Mia Berg"_s;
    r.zielProjekte = {p.id};
    EXPECT_EQ(r.wirkung({&p}), (QStringList{u"“Mia Berg” will be added to the people pool as an internal resource"_s,
                                            u"Assigned as participant: Hafen Nord"_s, u"2 onboarding tasks per project"_s}));
    // Asking for the history version gives German from the same object while the interface is
    // still English.
    EXPECT_EQ(r.wirkung({&p}, Fassung::verlauf),
              (QStringList{u"„Mia Berg“ wird als interne Ressource im Mitarbeiter-Pool angelegt"_s,
                           u"Als Beteiligte(r) zugeordnet: Hafen Nord"_s, u"2 Onboarding-Aufgabe(n) je Projekt"_s}));
}

// Both wizards work on the same project one after the other, so front() means the gate entry first
// and the report entry after the second step.
TEST(WizardWirkungTest, GateAndReportPreviewsAreEnglishAndTheirHistoryGerman)
{
    const Englisch englisch;
    Project p = projekt();
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = u"G %1"_s;
    // The project receives a copy of the gate. From here on the local variable only supplies the
    // id, and changes to it wouldn't reach the project.
    p.gates = {gate};
    GateAbschluss abschluss;
    // A conditional release still releases the gate and adds a task for the condition, hence three
    // lines in the preview.
    abschluss.entscheidung = GateAbschluss::Entscheidung::bedingt;
    abschluss.auflage = u"Statik"_s;
    EXPECT_EQ(abschluss.wirkung(&p.gates[0]),
              (QStringList{u"Gate “G %1” will be released"_s, u"Condition task “Statik” will be created and assigned to the gate"_s,
                           u"The decision will be recorded in the gate log and the project history"_s}));
    ASSERT_TRUE(abschluss.anwenden(p, gate.id, Date::now()));
    EXPECT_EQ(p.flowLaeufe.front().ergebnis,
              u"Gate „G %1“ wird freigegeben · Auflagen-Aufgabe „Statik“ wird angelegt und dem Gate zugeordnet · "
              u"Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt"_s);

    // One moment is shared by file name, preview and filing. The name is derived from it, so
    // asking for the time again could produce a different name.
    const Date jetzt = Date::now();
    const QString datei = StatusberichtAblage::dateiname(true, jetzt);
    EXPECT_EQ(StatusberichtAblage::wirkung(true, jetzt),
              (QStringList{u"Report will be filed as project document “%1”"_s.arg(datei),
                           u"Completion will be recorded in the project history"_s}));
    ASSERT_TRUE(StatusberichtAblage::ablegen(p, u"Bericht"_s, Statusbericht::Umfang{.tage = 7, .intern = true}, jetzt));
    EXPECT_EQ(p.flowLaeufe.front().ergebnis,
              u"Bericht wird als Projektdokument „%1“ abgelegt · Abschluss wird im Projektverlauf vermerkt"_s.arg(datei));
}

// The history entry a wizard writes is German on disk; the history sheet
// reads its name, trigger and every line of its outcome in English.
TEST(WizardWirkungTest, EveryWizardsHistoryEntryReadsInEnglish)
{
    Project p = projekt();
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    // The name contains the same " · " that separates the parts of an outcome, so a display
    // routine that splits on it carelessly would tear the name apart.
    gate.name = u"G · 1"_s;
    p.gates = {gate};
    const std::vector<Person> personen = pool(2);

    const Englisch englisch;
    ProjektEinrichtung e = ProjektEinrichtung::aus(p);
    e.methode = Projektmethode::scrum;
    e.gateHinzufuegen(u"G2"_s);
    e.gewaehltePersonen = {personen[0].id};
    ASSERT_TRUE(e.anwenden(p, personen, Date::now()));
    RessourcenAufnahme r;
    r.name = u"Mia Berg"_s;
    r.zielProjekte = {p.id};
    // This step stores the lines it is handed, so the caller has to pass the history version; the
    // default one would put English text into the history.
    r.inProjekt(p, std::nullopt, r.wirkung({&p}, Fassung::verlauf), Date::now());
    GateAbschluss abschluss;
    // Postponing moves the target date and leaves the gate open, the branch the conditional
    // release above doesn't reach.
    abschluss.entscheidung = GateAbschluss::Entscheidung::verschieben;
    abschluss.neuesZieldatum = Date::fromDateTime(QDateTime(QDate(2026, 5, 4), QTime(12, 0)));
    ASSERT_TRUE(abschluss.anwenden(p, gate.id, Date::now()));
    ASSERT_TRUE(StatusberichtAblage::ablegen(p, u"Bericht"_s, Statusbericht::Umfang{.tage = 1, .intern = false}, Date::now()));
    // Each of the four steps adds exactly one entry. The checks below index up to 3, so a missing
    // entry has to end the test here.
    ASSERT_EQ(p.flowLaeufe.size(), 4u);

    struct Eintrag {
        QString name, ausloeser, ergebnis;
    };
    std::vector<Eintrag> gespeichert, angezeigt;
    // The display function sees nothing but the stored text, so it must recognise each German
    // sentence from its wording and keep the inserted names.
    for (const FlowLauf& l : p.flowLaeufe) {
        gespeichert.push_back({l.flowName, l.ausloeser, l.ergebnis});
        angezeigt.push_back({Flows::anzeige(l.flowName), Flows::anzeige(l.ausloeser), Flows::anzeige(l.ergebnis)});
    }
    // Newest first: report, gate, resource, setup.
    EXPECT_EQ(gespeichert[0].name, u"Statusbericht"_s);
    // The stored text says "1 Tage" even for a single day; the English reading picks the singular
    // from the number.
    EXPECT_EQ(gespeichert[0].ausloeser, u"1 Tage · extern"_s);
    EXPECT_EQ(angezeigt[0].name, u"Status report"_s);
    EXPECT_EQ(angezeigt[0].ausloeser, u"1 day · external"_s);
    // The middle of the file name depends on the current time, so only the beginning and the end
    // are compared.
    EXPECT_TRUE(angezeigt[0].ergebnis.startsWith(u"Report will be filed as project document “statusbericht-extern-"_s))
        << angezeigt[0].ergebnis.toStdString();
    EXPECT_TRUE(angezeigt[0].ergebnis.endsWith(u".md” · Completion will be recorded in the project history"_s));

    EXPECT_EQ(gespeichert[1].name, u"Gate-Abschluss"_s);
    EXPECT_EQ(gespeichert[1].ausloeser, u"Gate „G · 1“"_s);
    EXPECT_EQ(angezeigt[1].name, u"Gate closing"_s);
    EXPECT_EQ(angezeigt[1].ausloeser, u"Gate “G · 1”"_s);
    EXPECT_TRUE(gespeichert[1].ergebnis.startsWith(u"Zieldatum wird auf "_s)) << gespeichert[1].ergebnis.toStdString();
    EXPECT_TRUE(angezeigt[1].ergebnis.startsWith(u"Target date will be set to "_s)) << angezeigt[1].ergebnis.toStdString();
    EXPECT_TRUE(angezeigt[1].ergebnis.endsWith(
        u" · Gate stays open · The decision will be recorded in the gate log and the project history"_s));

    EXPECT_EQ(angezeigt[2].name, u"Resource onboarding"_s);
    // A person's name has no translation and must come through unchanged, as must the project name
    // in the last entry.
    EXPECT_EQ(angezeigt[2].ausloeser, u"Mia Berg"_s);
    EXPECT_EQ(angezeigt[2].ergebnis, u"“Mia Berg” will be added to the people pool as an internal resource · "
                                     u"Assigned as participant: Hafen Nord · 2 onboarding tasks per project"_s);

    // Method name and counts sit inside one joined line, so each part is translated separately: "1
    // neue(s) Gate(s)" becomes "1 new gate".
    EXPECT_EQ(gespeichert[3].ergebnis, u"Methode: Scrum / Agil · 1 neue(s) Gate(s) · 1 Person(en) als Beteiligte"_s);
    EXPECT_EQ(angezeigt[3].name, u"Project onboarding"_s);
    EXPECT_EQ(angezeigt[3].ausloeser, u"Hafen Nord"_s);
    EXPECT_EQ(angezeigt[3].ergebnis, u"Method: Scrum / agile · 1 new gate · 1 person as participant"_s);
}

} // namespace
} // namespace kx
