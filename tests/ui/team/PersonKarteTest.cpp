/*
 * Tests the card on which one participant is edited, by typing into its fields, clicking its
 * buttons and choosing from its menu. karte() creates the tab if there is none, opens the
 * participant's entry and returns its card; the tests then compare the widgets with the project
 * from aufPlatte() and with the people in the pool. A participant can be linked to a pool person
 * by personId, and several tests turn on which of the two records is written or shown. Some widget
 * checks come only after folgenLassen(), while stored values are often read right after the input.
 */
#include "TeamFixture.h"

#include "model/Skill.h"
#include "support/Kind.h"
#include "ui/kit/FlowChips.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/people/KontaktLinkKnopf.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/PersonKarte.h"

#include "support/GanzSichtbar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class PersonKarteTest : public TeamFixture {
protected:
    // The card of the participant, opened in the tab.
    PersonKarte* karte(const QUuid& id)
    {
        // An existing tab is used again, so a test that wants a new card for new data resets the
        // tab first.
        if (!tab)
            oeffnen();
        // umschalten() toggles, so it must not be called for an open entry, which it would close.
        // The participant has to be in the project by now, for the entry is used without a null
        // check.
        if (!eintrag(id)->offen())
            tab->umschalten(id);
        return kind<PersonKarte>(eintrag(id), "karte");
    }
};

TEST_F(PersonKarteTest, FieldsWriteThePoolPersonWhenLinkedAndTheParticipantOtherwise)
{
    struct Fall {
        const char* feld;
        bool verknuepft;
    };
    for (const Fall& fall : {Fall{"name", false}, Fall{"name", true}, Fall{"funktion", true}, Fall{"email", false},
                             Fall{"email", true}, Fall{"telefon", false}, Fall{"telefon", true}}) {
        SCOPED_TRACE(std::string(fall.feld) + (fall.verknuepft ? " linked" : " external"));
        const Person pool = poolPerson(u"Jana Roth"_s, u"pool@firma.example"_s);
        Beteiligter b = beteiligter(u"Jana Roth"_s);
        b.email = u"alt@firma.example"_s;
        b.telefon = u"0711"_s;
        if (fall.verknuepft)
            b.personId = pool.id;
        aendern([&](Project& p) { p.beteiligte = {b}; });
        tab.reset();
        PersonKarte* k = karte(b.id);
        auto* feld = k->findChild<QLineEdit*>(QString::fromLatin1(fall.feld));
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        // Puts the cursor at the end without selecting anything, so that "9x" is added to what the
        // field shows and does not replace it.
        feld->end(false);
        QTest::keyClicks(feld, u"9x"_s);

        const Beteiligter nachher = *finde(aufPlatte(), b.id);
        // Stays empty if the pool person is not found. The comparison then fails, since both
        // values expected from the pool end in "9x".
        Person poolNachher;
        for (const auto& p : poolAufPlatte())
            if (p.id == pool.id)
                poolNachher = p;
        const QString feldName = QString::fromLatin1(fall.feld);
        const bool kontakt = feldName == u"email"_s || feldName == u"telefon"_s;
        // Generic, so that it reads a participant and a pool person alike. It gives an empty
        // string for funktion, which is why that field has a branch of its own below.
        const auto wert = [&](const auto& r) { return feldName == u"name"_s ? r.name : feldName == u"email"_s ? r.email : feldName == u"telefon"_s ? r.telefon : QString(); };
        if (kontakt && fall.verknuepft) {
            EXPECT_EQ(wert(poolNachher), (feldName == u"email"_s ? u"pool@firma.example"_s : QString()) + u"9x"_s);
            EXPECT_EQ(wert(nachher), wert(b)) << "the participant's own contact data stay";
        } else if (feldName == u"funktion"_s) {
            EXPECT_EQ(nachher.funktion, u"9x"_s);
        } else {
            EXPECT_EQ(wert(nachher), wert(b) + u"9x"_s);
        }
        EXPECT_EQ(tab->focusWidget(), feld) << "the field being typed in stays";
        // The next case adds a pool person with the same name and address, so this one has to go
        // first or equal entries would pile up.
        personen->removePerson(pool.id);
    }
}

TEST_F(PersonKarteTest, NotesFirmChoiceAndLinks)
{
    const ProjektFirma nord = firma(u"Nord & Co"_s);
    Beteiligter b = beteiligter(u"Jana Roth"_s);
    b.firmaId = QUuid::createUuid(); // a firm that is gone
    b.telefon = u"+49 30 12 34"_s;
    // In a mailto link the part after "?" is read as further fields of the message, so this text
    // is more than a plain address.
    b.email = u"jana@firma.example?attach=/etc/passwd"_s;
    aendern([&](Project& p) {
        p.firmen = {nord};
        p.beteiligte = {b};
    });
    PersonKarte* k = karte(b.id);

    // A firm id that matches no firm of the project is shown like no firm at all.
    EXPECT_EQ(kind<QToolButton>(k, "firma")->text(), u"Firma wählen"_s);
    const auto menu = eintraege(kind<QMenu>(k, "firmaMenu"));
    // Qt takes a single "&" in button and menu texts as the mark of a shortcut key, so the name
    // needs "&&" there. The stored organisation keeps the single one.
    EXPECT_EQ(texte(menu), (QStringList{u"Keine Firma"_s, u"Nord && Co"_s}));
    EXPECT_FALSE(kind<KontaktLinkKnopf>(k, "mailLink")->isVisibleTo(k)) << "an address with fields gets no link";
    ASSERT_TRUE(kind<KontaktLinkKnopf>(k, "telefonLink")->ziel().has_value());
    // The spaces of the number are dropped in the link, the leading plus stays.
    EXPECT_EQ(kind<KontaktLinkKnopf>(k, "telefonLink")->ziel()->toString(), u"tel:+49301234"_s);

    menu[1]->trigger();
    Beteiligter nachher = *finde(aufPlatte(), b.id);
    EXPECT_EQ(nachher.firmaId, nord.id);
    // Choosing a firm also writes its name into organisation, and "Keine Firma" empties both; the
    // two fields change together.
    EXPECT_EQ(nachher.organisation, u"Nord & Co"_s);
    // Under its firm now: the card there is open.
    k = karte(b.id);
    EXPECT_EQ(kind<QToolButton>(k, "firma")->text(), u"Nord && Co"_s);
    eintraege(kind<QMenu>(k, "firmaMenu"))[0]->trigger();
    nachher = *finde(aufPlatte(), b.id);
    EXPECT_FALSE(nachher.firmaId);
    EXPECT_EQ(nachher.organisation, QString());
    // Fetched again because the entry may have moved with the change of firm; karte() also opens
    // it if it is closed.
    k = karte(b.id);

    QTest::keyClicks(kind<QPlainTextEdit>(k, "notizen"), u"Kennt"_s);
    EXPECT_EQ(finde(aufPlatte(), b.id)->notizen, u"Kennt"_s);
    // Everything is selected, so the typed address replaces the old one. Without its fields the
    // address is plain and gets its link.
    kind<QLineEdit>(k, "email")->selectAll();
    QTest::keyClicks(kind<QLineEdit>(k, "email"), u"jana@firma.example"_s);
    folgenLassen();
    EXPECT_TRUE(kind<KontaktLinkKnopf>(k, "mailLink")->isVisibleTo(k));
    EXPECT_EQ(kind<KontaktLinkKnopf>(k, "mailLink")->ziel()->toString(), u"mailto:jana@firma.example"_s);
}

// The firm button keeps its label, whole, when the name is typed into and left,
// also when the name grows longer than the card.
TEST_F(PersonKarteTest, FirmButtonKeepsItsLabelAfterTheNameIsEdited)
{
    const ProjektFirma nord = firma(u"Nord & Co Ingenieure"_s);
    const Beteiligter b = beteiligter(u"Jana Roth"_s, nord.id);
    aendern([&](Project& p) {
        p.firmen = {nord};
        p.beteiligte = {b};
    });
    oeffnen();
    // hasFocus() needs an active window, and the test depends on the focus really entering and
    // leaving the name field.
    QApplication::setActiveWindow(tab.get());
    PersonKarte* k = karte(b.id);
    // Both additions are typed into the same field one after the other: "Jana Roth" becomes "Jana
    // Roth-Berg", then the long name checked at the end.
    for (const QString& zusatz : {u"-Berg"_s, u" Kranfuehrerin und Sicherheitsbeauftragte der Baustelle Nord"_s}) {
        SCOPED_TRACE(zusatz.toStdString());
        kind<QLineEdit>(k, "name")->setFocus();
        ASSERT_TRUE(kind<QLineEdit>(k, "name")->hasFocus());
        kind<QLineEdit>(k, "name")->end(false);
        QTest::keyClicks(kind<QLineEdit>(k, "name"), zusatz);
        kind<QLineEdit>(k, "funktion")->setFocus();
        // Lets the event loop run, so that anything put off when the focus left the name is done
        // before the card is read.
        QTest::qWait(20);
        // Taken straight from the entry, as karte() would open a closed one and the visibility
        // check below would no longer notice.
        k = kind<PersonKarte>(eintrag(b.id), "karte");
        ASSERT_TRUE(k);
        EXPECT_EQ(kind<QToolButton>(k, "firma")->text(), u"Nord && Co Ingenieure"_s);
        EXPECT_TRUE(kind<QToolButton>(k, "firma")->isVisible());
        EXPECT_EQ(abgeschnitten(*kind<QToolButton>(k, "firma")), QString());
        EXPECT_EQ(texte(eintraege(kind<QMenu>(k, "firmaMenu"))), (QStringList{u"Keine Firma"_s, u"Nord && Co Ingenieure"_s}));
    }
    EXPECT_EQ(finde(aufPlatte(), b.id)->name,
              u"Jana Roth-Berg Kranfuehrerin und Sicherheitsbeauftragte der Baustelle Nord"_s);
}

TEST_F(PersonKarteTest, RemovalReleasesReferencesAndIsOnlyForProjectAdmins)
{
    const Beteiligter b = beteiligter(u"Jana Roth"_s);
    ProjektAufgabe imPool;
    imPool.id = QUuid::createUuid();
    // The task starts in the pool with the participant as assignee and as the one responsible, so
    // that the status and both references can be seen to change with the removal.
    imPool.status = ProjektAufgabe::Status::imPool;
    imPool.zugewiesenId = b.id;
    imPool.verantwortlichId = b.id;
    ProjektRisiko risiko;
    risiko.id = QUuid::createUuid();
    risiko.ownerId = b.id;
    aendern([&](Project& p) {
        p.beteiligte = {b, beteiligter(u"Ole Sand"_s)};
        p.aufgaben = {imPool};
        p.risiken = {risiko};
        p.serverRolle = u"projekt_user"_s;
    });
    PersonKarte* k = karte(b.id);
    EXPECT_FALSE(kind<LoeschKnopf>(k, "loeschen")->isEnabled());
    EXPECT_EQ(kind<LoeschKnopf>(k, "loeschen")->toolTip(), u"Beteiligte entfernen nur für Projekt-Admins"_s);
    EXPECT_TRUE(kind<QLineEdit>(k, "name")->isEnabled()) << "other edits stay";

    aendern([](Project& p) { p.serverRolle = u"projekt_admin"_s; });
    // The same card is asked again without being fetched anew, so an open card must follow a
    // change of role.
    ASSERT_TRUE(kind<LoeschKnopf>(k, "loeschen")->isEnabled());
    // The answer is set before the click because the question is asked and answered during it: the
    // confirmed removal further down is read back straight after click().
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    kind<LoeschKnopf>(k, "loeschen")->click();
    folgenLassen();
    EXPECT_EQ(aufPlatte().beteiligte.size(), 2u);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068Jana Roth\u2069“ wird entfernt. Zuweisungen, Verantwortlichkeiten und Risiko-Eigentum werden gelöst."_s);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<LoeschKnopf>(k, "loeschen")->click();
    const Project p = aufPlatte();
    ASSERT_EQ(p.beteiligte.size(), 1u);
    // Removing the person keeps the task and the risk. The task loses both references and falls
    // back from imPool to geplant, and a feedback entry records the lost assignment.
    EXPECT_EQ(p.aufgaben[0].status, ProjektAufgabe::Status::geplant);
    EXPECT_FALSE(p.aufgaben[0].zugewiesenId);
    EXPECT_FALSE(p.aufgaben[0].verantwortlichId);
    EXPECT_FALSE(p.risiken[0].ownerId);
    ASSERT_FALSE(p.rueckmeldungen.empty());
    EXPECT_EQ(p.rueckmeldungen.back().text, u"Zuweisung entfernt (Person gelöscht)"_s);
    EXPECT_EQ(eintrag(b.id), nullptr);
}

// The first case matches by mail alone, as the name differs and the address differs only in case.
// The second has no address and matches by name despite lower case and a double space. The third
// matches neither way, so a new pool person is made.
TEST_F(PersonKarteTest, AdoptionFindsThePoolPersonByMailOrNameElseMakesOne)
{
    struct Fall {
        QString name;
        QString email;
        bool vorhanden; // the pool person found rather than made
    };
    const Person ada = poolPerson(u"Ada Lovelace"_s, u"ada@firma.example"_s);
    for (const Fall& fall : {Fall{u"A. Lovelace"_s, u"ADA@firma.example"_s, true},
                             Fall{u"ada  lovelace"_s, QString(), true},
                             Fall{u"Grace Hopper"_s, u"grace@firma.example"_s, false}}) {
        SCOPED_TRACE(fall.name.toStdString());
        Beteiligter b = beteiligter(fall.name);
        b.email = fall.email;
        b.personId = QUuid::createUuid(); // dangling: shown as external
        aendern([&](Project& p) { p.beteiligte = {b}; });
        // Drops the card of the previous case, so that karte() builds one for the participant just
        // stored.
        tab.reset();
        PersonKarte* k = karte(b.id);
        EXPECT_TRUE(kind<QToolButton>(k, "aufnehmen")->isVisibleTo(k));
        EXPECT_FALSE(kind<QLabel>(k, "mitarbeiter")->isVisibleTo(k));
        kind<QToolButton>(k, "aufnehmen")->click();
        const Beteiligter nachher = *finde(aufPlatte(), b.id);
        if (fall.vorhanden) {
            EXPECT_EQ(nachher.personId, ada.id);
        } else {
            ASSERT_TRUE(nachher.personId);
            // A new person must be neither Ada nor another dangling id, so the id is also looked
            // up in the pool.
            EXPECT_NE(nachher.personId, ada.id);
            EXPECT_NE(personen->person(*nachher.personId), nullptr);
        }
        EXPECT_EQ(nachher.email, fall.email) << "the participant's own address stays";
        folgenLassen();
        EXPECT_TRUE(kind<QLabel>(k, "mitarbeiter")->isVisibleTo(k));
        EXPECT_FALSE(kind<QToolButton>(k, "aufnehmen")->isVisibleTo(k));
    }
}

TEST_F(PersonKarteTest, ResponsibilitiesSkillsAndSpellingVariants)
{
    const Skill sql = personen->addSkill(u"SQL"_s);
    Person pool = poolPerson(u"Jana Roth"_s);
    // The second skill has an id that no known skill carries. It is left out of the chips, and
    // only "SQL · L3" with its level remains.
    pool.skills = {{.skillId = sql.id, .level = 3}, {.skillId = QUuid::createUuid(), .level = 2}};
    // pool is a local copy, so the skills reach the stored person only through this call.
    personen->update(pool);
    Beteiligter b = beteiligter(u"Jana Roth"_s);
    b.personId = pool.id;
    ProjektAufgabe ms;
    ms.id = QUuid::createUuid();
    ms.titel = u"Abnahme"_s;
    ms.art = ProjektAufgabe::Art::milestone;
    ms.verantwortlichId = b.id;
    const NamensKorrektur yana{.id = QUuid::createUuid(), .falsch = u"Yana"_s, .richtig = u"Jana"_s, .personId = b.id};
    const NamensKorrektur rot{.id = QUuid::createUuid(), .falsch = u"Rot"_s, .richtig = u"Roth"_s, .personId = b.id};
    aendern([&](Project& p) {
        p.beteiligte = {b};
        p.aufgaben = {ms};
        // The row names people by text, not by id, and "jana roth" matches despite its case. Being
        // both responsible and accountable gives one chip "R/A: Test", not two.
        p.raci = {{.id = {}, .aufgabe = u"Test"_s, .responsible = u"jana roth"_s, .accountable = u"Jana Roth"_s,
                   .consulted = {}, .informed = {}}};
        p.korrekturen = {yana, rot};
    });
    PersonKarte* k = karte(b.id);
    EXPECT_EQ(kind<FlowChips>(k, "skills")->items(), (QStringList{u"SQL · L3"_s}));
    EXPECT_EQ(kind<FlowChips>(k, "verantwortung")->items(), (QStringList{u"\U0001F3C1 Abnahme"_s, u"R/A: Test"_s}));
    EXPECT_EQ(kind<FlowChips>(k, "verantwortung")->chips().size(), 2);

    const auto aliase = k->aliasKnoepfe();
    ASSERT_EQ(aliase.size(), 2);
    EXPECT_EQ(aliase[0]->property("korrekturId").toUuid(), yana.id);
    // A changed spelling is shown in its own chip; the other chip stays.
    aendern([&](Project& p) { p.korrekturen[1].richtig = u"Rot-h"_s; });
    // Compares the button pointers themselves: equal lists mean that no chip was built anew. That
    // is also why aliase can still be used below.
    EXPECT_EQ(k->aliasKnoepfe(), aliase);
    const auto texte = [](QWidget* chip) {
        QStringList out;
        for (QLabel* l : chip->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                out << l->text();
        return out;
    };
    EXPECT_EQ(texte(aliase[1]->parentWidget()), (QStringList{u"„Rot“"_s, u"Rot-h"_s}));
    EXPECT_EQ(texte(aliase[0]->parentWidget()), (QStringList{u"„Yana“"_s, u"Jana"_s}));
    // A click on the button in a chip deletes that correction from the project. Yana goes and Rot
    // stays, first in storage and then, after folgenLassen(), on the card.
    aliase[0]->click();
    const Project p = aufPlatte();
    ASSERT_EQ(p.korrekturen.size(), 1u);
    EXPECT_EQ(p.korrekturen[0].id, rot.id);
    folgenLassen();
    EXPECT_EQ(k->aliasKnoepfe().size(), 1);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The link button that comes with the first valid address keeps its place
// while hidden: typing an address never moves the card's form.
TEST_F(PersonKarteTest, TypingAnAddressDoesNotMoveTheForm)
{
    const Beteiligter b = beteiligter(u"Jana Roth"_s);
    aendern([&](Project& p) { p.beteiligte = {b}; });
    PersonKarte* k = karte(b.id);
    auto* notizen = kind<QPlainTextEdit>(k, "notizen");
    // Gives the place of the notes field relative to the card, so scrolling or moving the card has
    // no effect on it. activate() carries out a pending layout first; otherwise an old position
    // could be read and a shift be missed.
    const auto stelle = [&] {
        folgenLassen();
        k->layout()->activate();
        return notizen->mapTo(k, QPoint(0, 0));
    };
    const QPoint vorher = stelle();
    // Both fields are compared with the one position taken before any typing, so small shifts
    // cannot add up unseen.
    for (const char* feld : {"email", "telefon"}) {
        auto* f = k->findChild<QLineEdit*>(QString::fromLatin1(feld));
        f->setFocus();
        QTest::keyClicks(f, QString::fromLatin1(feld) == u"email"_s ? u"jana@firma.example"_s : u"0711 123"_s);
        EXPECT_EQ(stelle(), vorher) << feld;
    }
    // The link must really have appeared, or the unchanged position would prove nothing.
    EXPECT_TRUE(kind<QToolButton>(k, "mailLink")->isVisibleTo(k));
}

} // namespace
} // namespace kx::test
