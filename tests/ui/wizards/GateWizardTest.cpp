/*
 * Takes the wizard for closing a project gate through its three steps: check the findings, decide,
 * confirm. Each test stores a project with one gate, works the sheet as a user would and then
 * reads the stored project back to see what finishing it wrote. The findings of the first step
 * limit the decisions of the second, and the last step lists the effects before they are applied.
 * Tests on a new day, a missing role, cancelling and a deleted gate show when nothing may be
 * written or the sheet has to follow along.
 */
#include "ui/wizards/GateWizard.h"

#include "base/DateText.h"
#include "base/Tageswechsel.h"
#include "rules/GateAbschluss.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/wizards/WizardUmgebung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabe::Status;

// The number is given by hand, so the project's counter has to be set to match it, as projekt()
// does.
ProjektAufgabe gateAufgabe(const QString& titel, const QUuid& gateId, Status status, qint64 nummer)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.gateId = gateId;
    a.status = status;
    a.nummer = nummer;
    return a;
}

// One project for all tests, with blockers of both kinds: an open task and unconfirmed criteria.
// Helpers read the first step and pick a decision in the second.
class GateWizardTest : public test::WizardUmgebung {
protected:
    // Gate "Rohbau" with three criteria and one task still in review.
    const Project& projekt(std::optional<QString> rolle = std::nullopt)
    {
        // Callers copy the ids out of the returned reference before they change the project, and
        // work with the ids from then on.
        Project p;
        p.name = u"Neubau Süd"_s;
        p.kuerzel = u"NBS"_s;
        p.serverRolle = rolle;
        ProjektGate g;
        g.id = QUuid::createUuid();
        g.name = u"Rohbau"_s;
        g.zweck = u"Tragwerk steht"_s;
        g.kriterien = {u"Statik"_s, u"Abnahme"_s, u"Fotos"_s};
        g.nummer = 1;
        p.gates = {g};
        p.aufgaben = {gateAufgabe(u"Decke"_s, g.id, Status::abgenommen, 1), gateAufgabe(u"Wände"_s, g.id, Status::zurAbnahme, 2)};
        // The highest numbers given so far, so the next task gets number 3.
        p.nummernZaehler = {{u"aufgabe"_s, 2}, {u"gate"_s, 1}};
        return anlegen(p);
    }

    // Gives each visible finding as "kind: text". The kind is the icon's accessible name, the text
    // is taken from the second place in the icon's row, so the layout of that row matters here.
    // Findings hidden at the moment are left out.
    static QStringList befunde(const GateWizard& w)
    {
        QStringList out;
        for (QLabel* icon : w.findChildren<QLabel*>(u"befundArt"_s))
            if (icon->isVisibleTo(&w))
                out.append(icon->accessibleName() + u": "_s
                           + static_cast<QLabel*>(icon->parentWidget()->layout()->itemAt(1)->widget())->text());
        return out;
    }
    // The buttons carry the enum values as their ids. A real click is used, so a disabled button
    // would not respond.
    static void entscheiden(GateWizard& w, GateAbschluss::Entscheidung e)
    {
        QTest::mouseClick(w.findChild<QButtonGroup*>()->button(int(e)), Qt::LeftButton);
    }
};

TEST_F(GateWizardTest, BlockerStopsPlainReleaseAndPostponingKeepsTheGateOpen)
{
    const Project& p = projekt();
    const QString id = p.id;
    const QUuid gateId = p.gates[0].id;
    GateWizard w(*projects, id, gateId);
    zeigen(w);
    EXPECT_EQ(w.kopfZeilen(), (QStringList{u"Gate abschließen"_s, u"Rohbau"_s}));
    // "Wände" is still in review and counts as open, "Decke" is accepted: 1 of 2. No criterion is
    // ticked yet: 3 of 3.
    EXPECT_EQ(befunde(w), (QStringList{u"Blocker: 1 von 2 Aufgaben noch offen"_s,
                                       u"Blocker: 3 von 3 Freigabe-Kriterien noch nicht bestätigt"_s}));
    // Ticking follows at once; two of three still block.
    finde<QCheckBox>(w, u"Statik"_s)->click();
    finde<QCheckBox>(w, u"Fotos"_s)->click();
    EXPECT_EQ(befunde(w).last(), u"Blocker: 1 von 3 Freigabe-Kriterien noch nicht bestätigt"_s);

    weiter(w);
    ASSERT_EQ(hinweise(w).size(), 1);
    EXPECT_TRUE(hinweise(w)[0].startsWith(u"Nicht möglich, solange oben ein Blocker steht."_s));
    // The blocked release can be carried to the last step, but there the finish button stays off
    // and the reason is given.
    weiter(w);
    EXPECT_FALSE(w.abschlussKnopf()->isEnabled());
    EXPECT_EQ(hinweise(w), QStringList{u"Ein Blocker aus Schritt 1 steht der Freigabe entgegen."_s});

    // Postponing: the picker starts on the day the sheet was opened (the gate had no date).
    zurueck(w);
    entscheiden(w, GateAbschluss::Entscheidung::verschieben);
    QDateEdit* datum = finde<QDateEdit>(w, u"Neues Zieldatum"_s);
    EXPECT_EQ(datum->date(), jetzt.date());
    datum->setDate(QDate(2026, 4, 2));
    weiter(w);
    const QString tag = DateText().abbreviatedDate(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    EXPECT_EQ(wirkung(w), (QStringList{u"Zieldatum wird auf "_s + tag + u" gesetzt"_s, u"Gate bleibt offen"_s,
                                       u"Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt"_s}));
    EXPECT_TRUE(w.abschlussKnopf()->isEnabled());
    const qint64 zaehler = projects->changeCounter();
    abschliessen(w);
    EXPECT_FALSE(w.isVisible());
    // Date, protocol and history entry go in as one change, not as three.
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);

    const Project s = gespeichert(id);
    const ProjektGate& g = s.gates[0];
    EXPECT_FALSE(g.freigegeben);
    ASSERT_TRUE(g.zieldatum.has_value());
    EXPECT_EQ(g.zieldatum->toDateTime(), QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    // The protocol is appended to the purpose text after a blank line, and the old text stays.
    // Statik and Fotos were ticked, hence 2/3; postponing does not ask for all of them.
    EXPECT_EQ(g.zweck, u"Tragwerk steht\n\n["_s + DateText().abbreviatedDateTime(jetzt) + u"] Verschoben · Kriterien bestätigt: 2/3"_s);
    EXPECT_EQ(s.aufgaben.size(), 2u);
    ASSERT_EQ(s.flowLaeufe.size(), 1u);
    EXPECT_EQ(s.flowLaeufe[0].flowId, gateId);
    EXPECT_EQ(s.flowLaeufe[0].flowName, u"Gate-Abschluss"_s);
    EXPECT_EQ(s.flowLaeufe[0].ausloeser, u"Gate „Rohbau“"_s);
    EXPECT_FALSE(s.flowLaeufe[0].alsVorschlag);
    EXPECT_TRUE(s.syncDirty);
}

// Open over midnight, the check weighs the target date against the new day,
// as a wizard opened then does.
TEST_F(GateWizardTest, TheCheckFollowsTheNewDay)
{
    // Three seconds before midnight, and set before the wizard is built, so its first findings
    // belong to the old day.
    Clock::setFixed(QDateTime(jetzt.date(), QTime(23, 59, 57)));
    Tageswechsel::programm().pruefen();
    Project p = projekt();
    // Due this evening: still today for the first check, a day late for the second. p is a copy,
    // so the date has to be put into the store through aendern().
    p.gates[0].zieldatum = Date::fromDateTime(QDateTime(jetzt.date(), QTime(18, 0)));
    ASSERT_TRUE(projects->aendern(p.id, [&](Project& q) { q.gates = p.gates; }));
    GateWizard gefolgt(*projects, p.id, p.gates[0].id);
    zeigen(gefolgt);
    const QStringList abends = befunde(gefolgt);

    Clock::setFixed(QDateTime(jetzt.date().addDays(1), QTime(0, 0, 2)));
    Tageswechsel::programm().pruefen();
    QApplication::processEvents();
    GateWizard frisch(*projects, p.id, p.gates[0].id);
    zeigen(frisch);
    // Makes sure the new day changes the findings at all; without that, the comparison below would
    // hold even for a wizard that never updates.
    EXPECT_NE(befunde(frisch), abends);
    EXPECT_EQ(befunde(gefolgt), befunde(frisch));
}

// The new target date reads as dates do in the interface language.
TEST_F(GateWizardTest, ThePostponedDateReadsInTheInterfaceLanguage)
{
    test::Englisch englisch;
    const Project& p = projekt();
    GateWizard w(*projects, p.id, p.gates[0].id);
    zeigen(w);
    weiter(w);
    entscheiden(w, GateAbschluss::Entscheidung::verschieben);
    // Found by its type, because the label used elsewhere is German and the sheet is now in
    // English.
    auto* datum = w.findChild<QDateEdit*>();
    ASSERT_TRUE(datum);
    datum->setDate(QDate(2026, 4, 2));
    // The month comes first, so 2 April reads 4/2/26.
    EXPECT_EQ(datum->text(), u"4/2/26"_s);
}

TEST_F(GateWizardTest, ConditionalReleaseAppendsTheConditionAsNumberedTaskAndRunsStackInHistory)
{
    const Project& p = projekt();
    const QString id = p.id;
    const QUuid gateId = p.gates[0].id;
    {
        // The block closes the first wizard before the project is read and a second one is opened.
        GateWizard w(*projects, id, gateId);
        zeigen(w);
        finde<QCheckBox>(w, u"Statik"_s)->click();
        finde<QCheckBox>(w, u"Abnahme"_s)->click();
        weiter(w);
        entscheiden(w, GateAbschluss::Entscheidung::bedingt);
        QLineEdit* auflage = finde<QLineEdit>(w, u"Auflage"_s);
        // Without a condition (blanks are none) step 2 says why and "Weiter" waits.
        const QString ohneAuflage = u"Ohne Auflage lässt sich nicht bedingt freigeben — sonst bliebe die Restarbeit nirgends stehen."_s;
        // Empty and blanks only are treated alike.
        for (const QString& text : {QString(), u"   "_s}) {
            auflage->clear();
            QTest::keyClicks(auflage, text);
            EXPECT_EQ(hinweise(w), QStringList{ohneAuflage});
            EXPECT_FALSE(w.weiterKnopf()->isEnabled());
            weiter(w);
            // Steps count from 0, so this is still step 2.
            EXPECT_EQ(w.index(), 1);
        }
        // Another decision, or a condition, lets the user go on.
        entscheiden(w, GateAbschluss::Entscheidung::verschieben);
        EXPECT_TRUE(w.weiterKnopf()->isEnabled());
        entscheiden(w, GateAbschluss::Entscheidung::bedingt);
        EXPECT_FALSE(w.weiterKnopf()->isEnabled());
        zurueck(w);
        EXPECT_TRUE(w.weiterKnopf()->isEnabled()) << "step 1 never waits for the condition";
        weiter(w);
        // The blanks and the tab at the end are cut off; the task is created as "Fotos".
        tippen(auflage, u"Fotos  \t"_s);
        EXPECT_TRUE(w.weiterKnopf()->isEnabled());
        weiter(w);
        // Line breaks and blanks around the note are trimmed as well, so it fills a single line in
        // the protocol.
        tippen(finde<QPlainTextEdit>(w, u"Gate-Protokoll"_s), u"\n  Bauleitung einverstanden \n"_s);
        EXPECT_EQ(wirkung(w), (QStringList{u"Gate „Rohbau“ wird freigegeben"_s,
                                           u"Auflagen-Aufgabe „Fotos“ wird angelegt und dem Gate zugeordnet"_s,
                                           u"Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt"_s}));
        abschliessen(w);
    }
    Project s = gespeichert(id);
    ASSERT_EQ(s.aufgaben.size(), 3u);
    const ProjektAufgabe& auflage = s.aufgaben.back();
    EXPECT_EQ(auflage.titel, u"Fotos"_s);
    EXPECT_EQ(auflage.quelle, u"Gate-Abschluss"_s);
    EXPECT_EQ(auflage.status, Status::geplant);
    EXPECT_EQ(auflage.gateId, gateId);
    EXPECT_FALSE(auflage.faellig || auflage.verantwortlichId);
    EXPECT_TRUE(auflage.verantwortlich.isEmpty());
    // The counter stood at 2, so the new task takes 3 like any other task.
    EXPECT_EQ(auflage.nummer, 3);
    EXPECT_TRUE(s.gates[0].freigegeben);
    EXPECT_EQ(s.gates[0].zweck, u"Tragwerk steht\n\n["_s + DateText().abbreviatedDateTime(jetzt)
                                    + u"] Bedingt freigegeben · Kriterien bestätigt: 2/3\nBauleitung einverstanden"_s);
    ASSERT_EQ(s.flowLaeufe.size(), 1u);
    // The history keeps the effects shown in the last step, joined by " · ".
    EXPECT_EQ(s.flowLaeufe[0].ergebnis, u"Gate „Rohbau“ wird freigegeben · Auflagen-Aufgabe „Fotos“ wird angelegt und dem Gate "
                                         u"zugeordnet · Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt"_s);

    // A second run on the accepted gate: plain release, no protocol line, newest history entry first.
    EXPECT_TRUE(projects->aendern(id, [](Project& x) { x.aufgaben[1].status = Status::abgenommen; x.aufgaben[2].status = Status::abgenommen; }));
    // Both runs would otherwise bear the same time, and the strict comparison of the history
    // entries below would fail.
    Clock::advance(60'000);
    GateWizard zweiter(*projects, id, gateId);
    zeigen(zweiter);
    // A new wizard starts with nothing ticked, whatever the first run confirmed. One click on each
    // of the three gives 3/3.
    for (const QString& k : {u"Statik"_s, u"Abnahme"_s, u"Fotos"_s})
        finde<QCheckBox>(zweiter, k)->click();
    weiter(zweiter);
    EXPECT_EQ(hinweise(zweiter), QStringList{u"Alle Prüfpunkte erfüllt. Das Gate wird freigegeben."_s});
    weiter(zweiter);
    abschliessen(zweiter);
    s = gespeichert(id);
    ASSERT_EQ(s.flowLaeufe.size(), 2u);
    EXPECT_GT(s.flowLaeufe[0].zeit, s.flowLaeufe[1].zeit);
    EXPECT_EQ(s.flowLaeufe[0].ergebnis, u"Gate „Rohbau“ wird freigegeben · Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt"_s);
    EXPECT_TRUE(s.gates[0].zweck.endsWith(u"] Freigegeben · Kriterien bestätigt: 3/3"_s));
    // Still the three tasks: a plain release adds none.
    EXPECT_EQ(s.aufgaben.size(), 3u);
}

TEST_F(GateWizardTest, PlainProjectUserMayCheckButNeverFinish)
{
    const Project& p = projekt(u"projekt_user"_s);
    const QString id = p.id;
    GateWizard w(*projects, id, p.gates[0].id);
    zeigen(w);
    finde<QCheckBox>(w, u"Statik"_s)->click();
    EXPECT_EQ(befunde(w).last(), u"Blocker: 2 von 3 Freigabe-Kriterien noch nicht bestätigt"_s);
    weiter(w);
    // Blockers do not stand in the way of postponing, so the disabled finish button can only come
    // from the role.
    entscheiden(w, GateAbschluss::Entscheidung::verschieben);
    weiter(w);
    EXPECT_FALSE(w.abschlussKnopf()->isEnabled());
    ASSERT_EQ(hinweise(w).size(), 1);
    EXPECT_TRUE(hinweise(w)[0].startsWith(u"Die Freigabe entscheidet ein Projekt-Admin."_s));

    // The apply refuses on its own, whatever reaches it.
    const Project vorher = *projects->project(id);
    Project kopie = vorher;
    // Calls the apply directly on a copy, past the disabled button. It has to return false and
    // leave the project exactly as it was.
    EXPECT_FALSE(w.eingabe().anwenden(kopie, p.gates[0].id, Date::now()));
    EXPECT_EQ(kopie, vorher);
    const qint64 zaehler = projects->changeCounter();
    // Return must not finish the sheet by way of the keyboard either.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(projects->changeCounter(), zaehler);
    EXPECT_EQ(gespeichert(id).flowLaeufe.size(), 0u);
}

TEST_F(GateWizardTest, CancelAndAGateDeletedMeanwhileChangeNothing)
{
    const Project& p = projekt();
    const QString id = p.id;
    const QUuid gateId = p.gates[0].id;
    const qint64 zaehler = projects->changeCounter();
    {
        GateWizard w(*projects, id, gateId);
        zeigen(w);
        weiter(w);
        entscheiden(w, GateAbschluss::Entscheidung::verschieben);
        // Escape on step 2, with a decision already made, closes the sheet and discards it.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(projects->changeCounter(), zaehler);

    GateWizard w(*projects, id, gateId);
    zeigen(w);
    // The gate vanishes under the open sheet, which then drops its name from the heading and has
    // neither findings nor effects to show.
    EXPECT_TRUE(projects->aendern(id, [](Project& x) { x.gates.clear(); }));
    EXPECT_EQ(w.kopfZeilen(), QStringList{u"Gate abschließen"_s});
    EXPECT_TRUE(befunde(w).isEmpty());
    weiter(w);
    weiter(w);
    EXPECT_TRUE(wirkung(w).isEmpty());
    // Finishing stays possible so that the sheet can be closed, but it writes nothing.
    EXPECT_TRUE(w.abschlussKnopf()->isEnabled());
    // Taken after the deletion, which counts as a change itself.
    const qint64 nachLoeschen = projects->changeCounter();
    abschliessen(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(projects->changeCounter(), nachLoeschen);
    EXPECT_TRUE(gespeichert(id).flowLaeufe.empty());
}

} // namespace
} // namespace kx
