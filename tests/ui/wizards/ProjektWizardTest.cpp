/*
 * Drives a project setup wizard through its widgets and checks what reaches the project store. The
 * fixture fills the person pool, then stores a project that refers to it. The tests open the
 * wizard on that project's id, go forward four times to the closing page, read its preview lines
 * and either finish or find finishing locked. Results are read back from the store by id, and the
 * change counter is taken beforehand to show how many updates were made.
 */
#include "ui/wizards/ProjektWizard.h"

#include "support/Warten.h"
#include "ui/wizards/WizardUmgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Starts from a pool of two internal people and one agent. projekt() links its participant to the
// first pool entry, so it relies on SetUp having run and on the order of the list there.
class ProjektWizardTest : public test::WizardUmgebung {
protected:
    void SetUp() override
    {
        WizardUmgebung::SetUp();
        std::vector<Person> pool;
        for (const auto& [name, typ] : {std::pair{u"Eva Roth"_s, Person::Typ::intern}, std::pair{u"Bot-7"_s, Person::Typ::kiAgent},
                                        std::pair{u"Jan Ott"_s, Person::Typ::intern}}) {
            Person p;
            p.id = QUuid::createUuid();
            p.name = name;
            p.typ = typ;
            p.email = name.section(u' ', 0, 0).toLower() + u"@firma.de"_s;
            p.telefon = u"0711 1"_s;
            pool.push_back(p);
        }
        personen->setPersonen(pool);
        personen->save();
    }

    // Gates B (order 1) and A (order 0); Eva already a participant.
    const Project& projekt(std::optional<QString> rolle = std::nullopt)
    {
        Project p;
        p.name = u"Hafen Nord"_s;
        p.kuerzel = u"HAF"_s;
        p.governance = u"Lenkungskreis monatlich"_s;
        p.planungAktiv = true;
        // An unset role leaves the wizard editable in these tests; the last test passes one that
        // locks it.
        p.serverRolle = rolle;
        // Stored against their order on purpose: the wizard has to sort by reihenfolge to show A
        // before B.
        for (const auto& [name, reihenfolge] : {std::pair{u"B"_s, 1}, std::pair{u"A"_s, 0}}) {
            ProjektGate g;
            g.id = QUuid::createUuid();
            g.name = name;
            g.reihenfolge = reihenfolge;
            p.gates.push_back(g);
        }
        Beteiligter eva;
        eva.id = QUuid::createUuid();
        eva.name = u"Eva Roth"_s;
        // This link to the pool entry, not just the equal name, makes Eva a participant taken from
        // the pool.
        eva.personId = personen->personen()[0].id;
        p.beteiligte = {eva};
        for (int i = 0; i < 3; ++i)
            p.flowLaeufe.push_back(FlowLauf{.id = QUuid::createUuid(), .flowId = QUuid::createUuid(), .flowName = u"Regel"_s});
        return anlegen(p);
    }

    // Reads the visible gate rows back as text. A row is found by its number label, a text of at
    // most three characters ending in a dot ("1." to "99."); the name is taken from the second
    // item of the same layout. " [-]" marks rows with a remove button, which here are the gates
    // added in this run.
    static QStringList gateZeilen(const QWidget& w)
    {
        QStringList out;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(&w) && l->text().endsWith(u'.') && l->text().size() <= 3) {
                // The cast below is unchecked, so the second item of a row must stay a QLabel.
                auto* reihe = l->parentWidget()->layout();
                const bool weg = l->parentWidget()->findChild<QToolButton*>() != nullptr;
                out.append(l->text() + u' ' + static_cast<QLabel*>(reihe->itemAt(1)->widget())->text() + (weg ? u" [-]"_s : u""_s));
            }
        return out;
    }
};

// Walks all pages with one change or more on each, then checks that the preview, the stored
// project and the history entry agree.
TEST_F(ProjektWizardTest, AppliesEveryStepInOneUpdateWithItsHistoryEntry)
{
    const Project& p = projekt();
    const QString id = p.id;
    ProjektWizard w(*projects, *personen, id);
    zeigen(w);
    EXPECT_EQ(w.kopfZeilen(), (QStringList{u"Projekt einrichten"_s, u"Hafen Nord"_s}));
    EXPECT_EQ(finde<QLineEdit>(w, u"Kürzel (für Kennungen wie „ABC-T3“)"_s)->text(), u"HAF"_s);
    // Blanks around the same code change nothing in the preview.
    QTest::keyClicks(finde<QLineEdit>(w, u"Kürzel (für Kennungen wie „ABC-T3“)"_s), u" "_s);
    QComboBox* methode = finde<QComboBox>(w, u"Methode"_s);
    methode->setCurrentIndex(3);
    // Qt sends activated only for a choice made by the user, so setting the index in code needs
    // the signal sent by hand.
    Q_EMIT methode->activated(3);
    QPlainTextEdit* governance = finde<QPlainTextEdit>(w, u"Governance"_s);
    governance->moveCursor(QTextCursor::End);
    // In the multi-line field Return is text: it adds the line break found again in the stored
    // governance, and that alone counts as a change.
    QTest::keyClick(governance, Qt::Key_Return);

    weiter(w);
    // Only the two stored gates so far, sorted, and without a remove button.
    EXPECT_EQ(gateZeilen(w), (QStringList{u"1. A"_s, u"2. B"_s}));
    // Blank names cannot be added; Return adds and does not step on.
    QLineEdit* neu = w.neuerGateFeld();
    QTest::keyClicks(neu, u"   "_s);
    EXPECT_FALSE(w.hinzufuegenKnopf()->isEnabled());
    QTest::keyClick(neu, Qt::Key_Return);
    EXPECT_EQ(w.index(), 1);
    // Drops the refused blanks, so the next entry starts from an empty field.
    neu->clear();
    QTest::keyClicks(neu, u"  G3 Abnahme "_s);
    QTest::keyClick(neu, Qt::Key_Return);
    EXPECT_EQ(w.index(), 1) << "Return in the gate field never presses Weiter";
    QTest::keyClicks(neu, u"weg damit"_s);
    QTest::mouseClick(w.hinzufuegenKnopf(), Qt::LeftButton);
    EXPECT_EQ(gateZeilen(w), (QStringList{u"1. A"_s, u"2. B"_s, u"3. G3 Abnahme [-]"_s, u"4. weg damit [-]"_s}));
    QToolButton* letzter = nullptr;
    // Keeps the last match, which is the button of the newest row, "weg damit". Hidden buttons are
    // passed over.
    for (QToolButton* b : w.findChildren<QToolButton*>())
        if (b->isVisibleTo(&w) && b->accessibleName() == u"Gate entfernen"_s)
            letzter = b;
    ASSERT_NE(letzter, nullptr);
    QTest::mouseClick(letzter, Qt::LeftButton);
    // Lets queued events run before the rows are read again.
    QApplication::processEvents();
    EXPECT_EQ(gateZeilen(w), (QStringList{u"1. A"_s, u"2. B"_s, u"3. G3 Abnahme [-]"_s}));

    weiter(w);
    QCheckBox* eva = finde<QCheckBox>(w, u"Eva Roth"_s);
    // Already a participant: ticked and locked, so the wizard can neither add her twice nor remove
    // her.
    EXPECT_TRUE(eva->isChecked());
    EXPECT_FALSE(eva->isEnabled());
    finde<QCheckBox>(w, u"Bot-7 · KI-Agent"_s)->click();
    finde<QCheckBox>(w, u"Jan Ott"_s)->click();

    weiter(w);
    QTest::keyClicks(finde<QLineEdit>(w, u"Name des Systems"_s), u" Jira "_s);
    QTest::keyClicks(finde<QLineEdit>(w, u"URL des Systems"_s), u"https://jira.example "_s);
    QTest::keyClicks(finde<QLineEdit>(w, u"Zugangshinweis"_s), u"SSO"_s);
    // An address without a name makes no entry.
    QTest::keyClicks(finde<QLineEdit>(w, u"URL der Ablage"_s), u"smb://ablage"_s);

    weiter(w);
    // projekt() stores the planning module as active, so this click turns it off.
    finde<QCheckBox>(w, u"Planungs-Modul aktivieren (Arbeitspool, Gate-Ampel, Auslastung)"_s)->click();
    // Shows just what differs from the stored project. The code "HAF " gets no line, one gate is
    // left of the two added, Eva is not counted among the people, and the nameless storage address
    // is missing.
    const QStringList zeilen{u"Methode: Hybrid"_s, u"Governance-Text wird übernommen"_s, u"1 neues Gate"_s,
                             u"2 Personen als Beteiligte"_s, u"System „Jira“ in der Wissensbasis"_s, u"Planungs-Modul wird deaktiviert"_s};
    EXPECT_EQ(wirkung(w), zeilen);
    const qint64 zaehler = projects->changeCounter();
    abschliessen(w);
    // One step of the counter proves that gates, people, system and history went in together.
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);

    const Project s = gespeichert(id);
    EXPECT_EQ(s.kuerzel, u"HAF"_s);
    EXPECT_EQ(s.methode, Projektmethode::hybrid);
    EXPECT_EQ(s.governance, u"Lenkungskreis monatlich\n"_s);
    EXPECT_FALSE(s.planungAktiv);
    ASSERT_EQ(s.gates.size(), 3u);
    EXPECT_EQ(s.gates[2].name, u"G3 Abnahme"_s);
    // Existing orders are 0 and 1, so the new gate gets 2.
    EXPECT_EQ(s.gates[2].reihenfolge, 2) << "the gate count, whatever the existing orders";
    EXPECT_FALSE(s.gates[2].freigegeben || s.gates[2].zieldatum);
    // Numbers are given on storing and go on from the highest one in use.
    EXPECT_EQ(s.gates[2].nummer, std::max(s.gates[0].nummer, s.gates[1].nummer) + 1);
    ASSERT_EQ(s.beteiligte.size(), 3u);
    // Sorted because the order in which new participants are appended is not part of the check.
    QStringList neue{s.beteiligte[1].name, s.beteiligte[2].name};
    neue.sort();
    EXPECT_EQ(neue, (QStringList{u"Bot-7"_s, u"Jan Ott"_s}));
    // Contact data is copied from the pool entry, while function and organisation start empty.
    for (const Beteiligter& b : {s.beteiligte[1], s.beteiligte[2]}) {
        EXPECT_TRUE(b.funktion.isEmpty() && b.organisation.isEmpty());
        EXPECT_EQ(b.telefon, u"0711 1"_s);
        EXPECT_TRUE(b.email.endsWith(u"@firma.de"_s));
        EXPECT_NE(b.nummer, 0);
    }
    ASSERT_EQ(s.wissen.size(), 1u);
    EXPECT_EQ(s.wissen[0].art, WissensEintrag::Art::system);
    EXPECT_EQ(s.wissen[0].name, u"Jira"_s);
    EXPECT_EQ(s.wissen[0].url, u"https://jira.example"_s);
    EXPECT_EQ(s.wissen[0].zugangshinweis, u"SSO"_s);
    // The three runs from projekt() plus the new one, which goes to the front.
    ASSERT_EQ(s.flowLaeufe.size(), 4u);
    EXPECT_EQ(s.flowLaeufe[0].flowName, u"Projekt-Onboarding"_s);
    EXPECT_EQ(s.flowLaeufe[0].ausloeser, u"Hafen Nord"_s);
    // The history keeps the stored wording; the screen reads its counts.
    QStringList gespeichert = zeilen;
    // Only the two lines with counts differ, "1 neues Gate" on screen against "1 neue(s) Gate(s)"
    // in the history. The indexes follow the order of zeilen.
    gespeichert.replace(2, u"1 neue(s) Gate(s)"_s);
    gespeichert.replace(3, u"2 Person(en) als Beteiligte"_s);
    EXPECT_EQ(s.flowLaeufe[0].ergebnis, gespeichert.join(u" · "_s));
    EXPECT_FALSE(s.flowLaeufe[0].alsVorschlag);
}

// Two visits to the same project: the first changes nothing, the second empties the code field.
TEST_F(ProjektWizardTest, NothingChangedStillRecordsTheVisitAndAnEmptiedCodeIsSuggested)
{
    const Project& p = projekt();
    const QString id = p.id;
    {
        // The block closes the first wizard before the second one opens on the saved state.
        ProjektWizard w(*projects, *personen, id);
        zeigen(w);
        for (int i = 0; i < 4; ++i)
            weiter(w);
        EXPECT_EQ(wirkung(w), QStringList{u"Keine Änderung — es bleibt alles, wie es ist"_s});
        const qint64 zaehler = projects->changeCounter();
        abschliessen(w);
        // Even a visit without changes is one update, because its history entry is stored.
        EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    }
    Project s = gespeichert(id);
    EXPECT_EQ(s.flowLaeufe.front().ergebnis, u"Keine Änderung — es bleibt alles, wie es ist"_s);
    EXPECT_TRUE(s.syncDirty);

    ProjektWizard w(*projects, *personen, id);
    zeigen(w);
    finde<QLineEdit>(w, u"Kürzel (für Kennungen wie „ABC-T3“)"_s)->clear();
    // clear() does not send textEdited, which Qt keeps for edits by the user, so it is sent by
    // hand.
    Q_EMIT finde<QLineEdit>(w, u"Kürzel (für Kennungen wie „ABC-T3“)"_s)->textEdited(QString());
    for (int i = 0; i < 4; ++i)
        weiter(w);
    // The preview shows the empty code as entered; the suggestion made from the project name takes
    // its place on saving.
    EXPECT_EQ(wirkung(w), QStringList{u"Kürzel wird auf „“ gesetzt"_s});
    abschliessen(w);
    s = gespeichert(id);
    EXPECT_EQ(s.kuerzel, Project::kuerzelVorschlag(u"Hafen Nord"_s));
    EXPECT_FALSE(s.kuerzel.isEmpty());
}

// With this role the wizard can still be paged through, but its inputs and the finish button are
// locked.
TEST_F(ProjektWizardTest, PlainProjectUserChangesNoStructure)
{
    const Project& p = projekt(u"projekt_user"_s);
    const QString id = p.id;
    ProjektWizard w(*projects, *personen, id);
    zeigen(w);
    weiter(w);
    EXPECT_FALSE(w.neuerGateFeld()->isEnabled());
    weiter(w);
    EXPECT_FALSE(finde<QCheckBox>(w, u"Jan Ott"_s)->isEnabled());
    weiter(w);
    weiter(w);
    EXPECT_FALSE(w.abschlussKnopf()->isEnabled());
    const qint64 zaehler = projects->changeCounter();
    Project kopie = *projects->project(id);
    const Project vorher = kopie;
    // Calls the apply step directly, past the locked button: it must refuse by itself and leave
    // the copy untouched.
    EXPECT_FALSE(w.eingabe().anwenden(kopie, personen->personen(), Date::now()));
    EXPECT_EQ(kopie, vorher);
    // Return must not get round the locked button either; the unchanged counter shows nothing was
    // stored.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(projects->changeCounter(), zaehler);
}

} // namespace
} // namespace kx
