/*
 * Checks the button that appears when a text mentions a known person, and the card it opens. The
 * first tests call the button directly with a text and a list of participants, while the pool
 * comes from the store the fixture fills. The later ones build a whole session page on stores of
 * their own and look at the buttons beside participants and to-dos, including after the session
 * changes, loses its project or is laid out more narrowly. Participants and pool persons are
 * joined by person id, and the card mixes data of both.
 */
#include "ai/LLMClient.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/TestEnvironment.h"
#include "ui/kit/Kapsel.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingSeite.h"
#include "ui/meeting/TodoRow.h"
#include "ui/people/PersonHinweisButton.h"
#include "ui/people/PersonQuickView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;
using Liste = AnalysisEditor::Liste;

// A participant linked to a pool person, an external participant and a pool person of the firm.
class PersonHinweisButtonTest : public test::IsolatedTest {
protected:
    // The base class sets up its environment before the store is created. Afterwards the pool
    // holds Lindner and Jan, the catalogue holds one skill, and of the two participants only Eva
    // is linked to the pool.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        personen = std::make_unique<PersonStore>();
        const Skill planung{QUuid::createUuid(), u"Tragwerksplanung"_s};
        lindner.id = QUuid::createUuid();
        lindner.name = u"Eva Lindner"_s;
        lindner.email = u"eva@firma.example"_s;
        lindner.telefon = u"+49 30 1234 567"_s;
        lindner.kapazitaetPT = 3.5;
        lindner.skills = {{planung.id, 4}, {QUuid::createUuid(), 2}}; // the second skill was deleted
        Person jan;
        jan.id = QUuid::createUuid();
        jan.name = u"Jan Meyer"_s;
        personen->setPersonen({lindner, jan});
        personen->setSkills({planung});

        eva.id = QUuid::createUuid();
        eva.name = u"Eva Lindner"_s;
        eva.funktion = u"Statikerin"_s;
        eva.organisation = u"Büro Nord"_s;
        // Differs from the pool person's address, so the card test can tell which of the two was
        // used.
        eva.email = u"privat@example.org"_s;
        // Six lines, two more than the card gives the notes.
        eva.notizen = u"eins\nzwei\ndrei\nvier\nfünf\nsechs"_s;
        eva.personId = lindner.id;
        timo.id = QUuid::createUuid();
        timo.name = u"Timo Roth"_s;
        timo.email = u"timo@extern.example"_s;
    }
    // The store goes before the base class takes its environment down, the reverse of the set-up.
    void TearDown() override
    {
        personen.reset();
        IsolatedTest::TearDown();
    }

    std::unique_ptr<PersonStore> personen;
    Person lindner;
    Beteiligter eva;
    Beteiligter timo;
};

TEST_F(PersonHinweisButtonTest, ShowsOnlyForAMentionAndOpensThatPersonsCard)
{
    QWidget fenster;
    auto* knopf = new PersonHinweisButton(*personen, &fenster);
    fenster.show();
    // No name of a participant or pool person occurs in the text, so the button hides itself.
    knopf->zeigen(u"Niemand Bekanntes"_s, {eva, timo});
    EXPECT_TRUE(knopf->isHidden());

    // The longest mentioned name wins: the full name over a first name.
    knopf->zeigen(u"Timo fragt eva lindner"_s, {eva, timo});
    ASSERT_FALSE(knopf->isHidden());
    // The text mentions "Timo" first and "eva lindner" second and in lower case. Neither order nor
    // case decides, only the length of the match, and the tooltip shows the name as it is stored.
    EXPECT_EQ(knopf->toolTip(), u"Person: Eva Lindner"_s);
    knopf->click();
    PersonQuickView* karte = knopf->karte();
    ASSERT_NE(karte, nullptr);
    EXPECT_TRUE(karte->isVisible());
    EXPECT_EQ(test::kind<QLabel>(karte, "nameLabel")->text(), u"Eva Lindner"_s);
    EXPECT_EQ(test::kind<QLabel>(karte, "art")->text(), u"Mitarbeiter"_s);
    // Function and organisation come from the participant, joined by a middle dot; the pool person
    // has neither set here.
    EXPECT_EQ(test::kind<QLabel>(karte, "funktion")->text(), u"Statikerin · Büro Nord"_s);
    // Mail and phone come from the pool person; the phone link drops its blanks.
    ASSERT_NE(test::kind<QLabel>(karte, "mail"), nullptr);
    EXPECT_TRUE(test::kind<QLabel>(karte, "mail")->text().contains(u"mailto:eva@firma.example"_s));
    ASSERT_NE(test::kind<QLabel>(karte, "telefon"), nullptr);
    // The number "+49 30 1234 567" becomes "+49301234567" in the link, while the next line checks
    // that the visible text keeps its blanks.
    EXPECT_TRUE(test::kind<QLabel>(karte, "telefon")->text().contains(u"tel:+49301234567"_s));
    EXPECT_TRUE(test::kind<QLabel>(karte, "telefon")->text().contains(u"+49 30 1234 567"_s));
    // Only skills still in the catalogue get a chip.
    ASSERT_NE(test::kind<QLabel>(karte, "skillsKopf"), nullptr);
    // Lindner has two skills, but the id of the second is not in the catalogue, so one chip
    // remains. Its level 4 is shown as "L4".
    ASSERT_EQ(karte->skillChips().size(), 1);
    EXPECT_EQ(static_cast<Kapsel*>(karte->skillChips()[0])->sichtbarerText(), u"Tragwerksplanung · L4"_s);
    // The value 3.5 is written with a decimal comma.
    EXPECT_EQ(test::kind<QLabel>(karte, "kapazitaet")->text(), u"Kapazität: 3,5 PT/Woche"_s);
    ASSERT_NE(test::kind<QLabel>(karte, "notizen"), nullptr);
    // The limit is measured in line spacings of the label's own font, so it holds for whatever
    // font the test runs with.
    EXPECT_LE(test::kind<QLabel>(karte, "notizen")->maximumHeight(), 4 * test::kind<QLabel>(karte, "notizen")->fontMetrics().lineSpacing());

    // Return closes the card.
    QTest::keyClick(karte, Qt::Key_Return);
    EXPECT_FALSE(karte->isVisible());
}

TEST_F(PersonHinweisButtonTest, CardOfAnExternalParticipantAndOfAPoolPerson)
{
    QWidget fenster;
    auto* knopf = new PersonHinweisButton(*personen, &fenster);
    fenster.show();
    knopf->zeigen(u"Timo Roth übernimmt"_s, {eva, timo});
    knopf->click();
    // The trailing underscore is needed because extern is a keyword.
    PersonQuickView* extern_ = knopf->karte();
    ASSERT_NE(extern_, nullptr);
    EXPECT_EQ(test::kind<QLabel>(extern_, "art")->text(), u"extern"_s);
    EXPECT_TRUE(test::kind<QLabel>(extern_, "mail")->text().contains(u"mailto:timo@extern.example"_s));
    EXPECT_EQ(test::kindWennDa<QLabel>(extern_, "telefon"), nullptr) << "no phone, no link";
    // Timo has no person id, so there is no pool person to supply skills or capacity and their
    // labels are not created at all.
    EXPECT_EQ(test::kindWennDa<QLabel>(extern_, "skillsKopf"), nullptr);
    EXPECT_EQ(test::kindWennDa<QLabel>(extern_, "kapazitaet"), nullptr);
    extern_->close();

    // A pool person who is no participant: no function line, no notes.
    knopf->zeigen(u"Jan Meyer"_s, {eva, timo});
    knopf->click();
    PersonQuickView* pool = knopf->karte();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(test::kind<QLabel>(pool, "nameLabel")->text(), u"Jan Meyer"_s);
    EXPECT_EQ(test::kind<QLabel>(pool, "art")->text(), u"Mitarbeiter"_s);
    // Function and notes belong to a participant. Jan is known only from the pool, so neither
    // label exists, though he still counts as "Mitarbeiter".
    EXPECT_EQ(test::kindWennDa<QLabel>(pool, "funktion"), nullptr);
    EXPECT_EQ(test::kindWennDa<QLabel>(pool, "notizen"), nullptr);
}

TEST_F(PersonHinweisButtonTest, EditorPutsHintsBesideListEntriesAndOwners)
{
    SessionStore sessions;
    ProjectStore projects;
    RecordingController controller;
    Project p = projects.create(u"Neubau Nord"_s);
    // p is a local copy, so the participants reach the store only through the update below.
    p.beteiligte = {eva, timo};
    projects.update(p);
    Session s;
    s.id = u"20260305-143000"_s;
    s.title = u"Baubesprechung"_s;
    s.status = SessionStatus::analyzed;
    s.projectId = p.id;
    // The analysis must exist before the next lines write through it.
    s.analysis = Analysis{};
    // "Gast" matches nobody; it stands for an entry whose button is there but hidden.
    s.analysis->teilnehmer = {u"Timo Roth"_s, u"Gast"_s};
    s.analysis->todos = {Todo{.id = QUuid::createUuid(), .aufgabe = u"Statik prüfen"_s, .owner = u"Eva"_s},
                         Todo{.id = QUuid::createUuid(), .aufgabe = u"Gerüst"_s}};
    sessions.add(s);
    SessionDetail seite(s, sessions, projects, *personen, controller);
    seite.resize(900, 1400);
    seite.show();

    // There is one button for each entry, in the order of the entries, and a missing match hides
    // the button instead of leaving it out. That is why indexes can be used here.
    const QList<PersonHinweisButton*> hinweise = editor(seite)->personHinweise(Liste::teilnehmer);
    ASSERT_EQ(hinweise.size(), 2);
    EXPECT_FALSE(hinweise[0]->isHidden());
    EXPECT_EQ(hinweise[0]->toolTip(), u"Person: Timo Roth"_s);
    EXPECT_TRUE(hinweise[1]->isHidden());
    const QList<TodoRow*> rows = editor(seite)->todoRows();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_NE(test::kind<PersonHinweisButton>(rows[0], "personHinweis"), nullptr);
    // The tooltip carries the name that matched, here the first name "Eva", not the full name.
    EXPECT_EQ(test::kind<PersonHinweisButton>(rows[0], "personHinweis")->toolTip(), u"Person: Eva"_s) << "the unique first name of a participant";
    EXPECT_TRUE(test::kind<PersonHinweisButton>(rows[1], "personHinweis")->isHidden()) << "no owner, no hint";

    // Typing a name into an entry brings its hint.
    Session neu = *sessions.session(s.id);
    neu.analysis->teilnehmer[1] = u"Jan Meyer"_s;
    sessions.update(neu);
    folgenLassen();
    // The list is asked for again instead of reusing the earlier pointers, as the page may have
    // rebuilt its rows. Jan is no participant, so this match comes from the pool.
    EXPECT_EQ(editor(seite)->personHinweise(Liste::teilnehmer)[1]->toolTip(), u"Person: Jan Meyer"_s);

    // Without a project only the pool is searched: the external participant is unknown there.
    aktionen(seite).assignProject(std::nullopt);
    folgenLassen();
    // "Timo Roth" is still the text of the entry, but Timo was known only as a participant of the
    // project.
    EXPECT_TRUE(editor(seite)->personHinweise(Liste::teilnehmer)[0]->isHidden());
    EXPECT_FALSE(test::kind<PersonHinweisButton>(editor(seite)->todoRows()[0], "personHinweis")->isHidden()) << "Eva Lindner of the pool";
}

// A to-do's caption stays one line where the page has room, its person hint
// beside its end; in a narrow page it wraps rather than widening the row.
TEST_F(PersonHinweisButtonTest, ATodosCaptionIsOneLineWhereThereIsRoomAndWrapsWhereNot)
{
    SessionStore sessions;
    ProjectStore projects;
    RecordingController controller;
    Project p = projects.create(u"Neubau Nord"_s);
    p.beteiligte = {eva};
    projects.update(p);
    Session s;
    s.id = u"20260305-143000"_s;
    s.status = SessionStatus::analyzed;
    s.projectId = p.id;
    s.analysis = Analysis{};
    s.analysis->todos = {Todo{.id = QUuid::createUuid(), .aufgabe = u"Frist setzen"_s, .owner = u"Eva Lindner"_s,
                              .frist = u"Ende nächster Woche"_s, .zeitmarke = u"02:00"_s}};
    sessions.add(s);
    SessionDetail seite(s, sessions, projects, *personen, controller);
    seite.resize(1400, 900);
    seite.show();
    folgenLassen();
    TodoRow* row = editor(seite)->todoRows().front();
    auto* unterzeile = test::kind<QLabel>(row, "unterzeileLabel");
    auto* hinweis = test::kind<PersonHinweisButton>(row, "personHinweis");
    // One line's height serves as the unit below: with a spacing of 16 a single line needs about
    // 16 and stays under 32, while two lines reach it.
    const int zeile = unterzeile->fontMetrics().lineSpacing();
    EXPECT_LT(unterzeile->heightForWidth(unterzeile->width()), 2 * zeile) << unterzeile->text().toStdString() << " at " << unterzeile->width() << " px";
    // Both positions are relative to the parent widget, so the comparison only makes sense while
    // label and button share one. QRect::right() is the last pixel inside, so widgets that touch
    // differ by 1.
    EXPECT_LT(hinweis->x() - unterzeile->geometry().right(), 16);

    seite.resize(560, 900);
    // The row and its labels are used again after the resize, so the pointers from above rely on a
    // resize not rebuilding the rows.
    folgenLassen();
    EXPECT_GE(unterzeile->heightForWidth(unterzeile->width()), 2 * zeile) << "wrapped at " << unterzeile->width() << " px";
    // Wrapping is not enough: the label must also have been given the height its wrapped text
    // needs, or the last line would be cut off.
    EXPECT_GE(unterzeile->height(), unterzeile->heightForWidth(unterzeile->width()));
    // The row's minimum must fit the narrow page, otherwise it would push the page wider.
    EXPECT_LE(row->minimumSizeHint().width(), row->width());
}

} // namespace
} // namespace kx
