/*
 * Works through the sheets that manage skills and teams the way a user does, by typing, clicking
 * and answering questions, and checks the widgets, the store and the disk after each step. The
 * views follow the store, so tests also change people directly and then read counts and lists from
 * a view that was already open. Entries are told apart by id and not by name, and those left alone
 * must keep their widgets. Two tests measure laid-out geometry and so have to show their windows
 * first.
 */
#include "PoolFixture.h"

#include "support/Sprache.h"
#include "support/UnterX.h"

#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/people/SkillManagerView.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ZeilenListe.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Gives the tests short ways to reach the parts of a row or card, which are found by object name
// within it.
class KatalogeTest : public PoolFixture {
protected:
    // Keeps the order of the store, so a comparison also checks where a new skill was put.
    QStringList skillNamen() const
    {
        QStringList namen;
        for (const Skill& s : personen->skills())
            namen << s.name;
        return namen;
    }
    // Takes the first match at any depth, or null. The names recur in each row or card, so hand in
    // the row or card to get its own part.
    template<class W = QWidget> static W* teil(const QWidget& w, const char* name)
    {
        return w.findChild<W*>(QString::fromLatin1(name));
    }
    // Gives the rows as they are now; a list fetched before an add or delete no longer matches the
    // view.
    static std::vector<QWidget*> skillZeilen(const SkillManagerView& blatt)
    {
        return teil<ZeilenListe>(blatt, "skillZeilen")->zeilen();
    }
    static QLineEdit* skillName(QWidget* zeile) { return teil<QLineEdit>(*zeile, "name"); }
    static std::vector<QWidget*> karten(const TeamVerwaltungView& teams)
    {
        return teil<ZeilenListe>(teams, "teamKarten")->zeilen();
    }
    static QComboBox* lead(QWidget* karte) { return teil<QComboBox>(*karte, "lead"); }
    // Includes the dash at index 0, which stands for no lead; the members begin at index 1.
    static QStringList leadEintraege(QWidget* karte)
    {
        QStringList texte;
        for (int i = 0; i < lead(karte)->count(); ++i)
            texte << lead(karte)->itemText(i);
        return texte;
    }
};

TEST_F(KatalogeTest, SkillsAreAddedOnceByNameAtTheEndAndCountTheirHolders)
{
    SkillManagerView blatt(*personen);
    EXPECT_FALSE(teil<QLabel>(blatt, "leer")->isHidden());
    EXPECT_EQ(teil<QLabel>(blatt, "leer")->text(), u"Noch keine Skills angelegt."_s);
    EXPECT_TRUE(skillZeilen(blatt).empty());

    // Blanks alone disable the button and make Return do nothing; the field keeps them, as nothing
    // was entered.
    teil<QLineEdit>(blatt, "neu")->setText(u"   "_s);
    EXPECT_FALSE(teil<QPushButton>(blatt, "anlegen")->isEnabled());
    QTest::keyClick(teil<QLineEdit>(blatt, "neu"), Qt::Key_Return);
    EXPECT_TRUE(personen->skills().empty());
    EXPECT_EQ(teil<QLineEdit>(blatt, "neu")->text(), u"   "_s);

    // " Statik " is stored trimmed, and "STATIK" matches it with case ignored, so the third entry
    // adds no skill. It still empties the field, unlike the refused blanks above.
    for (const QString& eingabe : {u" Statik "_s, u"Akustik"_s, u"STATIK"_s}) {
        teil<QLineEdit>(blatt, "neu")->setText(eingabe);
        QTest::keyClick(teil<QLineEdit>(blatt, "neu"), Qt::Key_Return);
        EXPECT_TRUE(teil<QLineEdit>(blatt, "neu")->text().isEmpty());
    }
    EXPECT_EQ(skillNamen(), (QStringList{u"Statik"_s, u"Akustik"_s})) << "trimmed, case ignored, appended";
    EXPECT_TRUE(teil<QLabel>(blatt, "leer")->isHidden());

    const QUuid statik = personen->skills()[0].id;
    Person ada = person(u"Ada"_s);
    ada.skills = {{statik, 1}};
    // Holders count whatever their level and type: Ada with level 1 and an AI agent with level 5
    // make two. Cem has no skill and counts nowhere.
    Person bot = person(u"Bot"_s, Person::Typ::kiAgent);
    bot.skills = {{statik, 5}};
    personen->setPersonen({ada, bot, person(u"Cem"_s)});
    personen->save();
    // The view has been open since before the people were added, so these counts come from
    // following the store.
    ASSERT_EQ(skillZeilen(blatt).size(), 2u);
    EXPECT_EQ(teil<QLabel>(*skillZeilen(blatt)[0], "anzahl")->text(), u"2 Personen"_s);
    EXPECT_EQ(teil<QLabel>(*skillZeilen(blatt)[1], "anzahl")->text(), u"0 Personen"_s);
    EXPECT_EQ(poolAufPlatte().skills.size(), 2u);
}

// English counts holders, members, bookings and projects as one or many
// as German does.
TEST_F(KatalogeTest, CountsReadAsOneOrManyInEnglish)
{
    // Has to be there before the views are made, whose counts are compared in English.
    const Englisch englisch;
    const Skill statik{.id = QUuid::createUuid(), .name = u"Statik"_s};
    const Skill akustik{.id = QUuid::createUuid(), .name = u"Akustik"_s};
    const Team pmo{.id = QUuid::createUuid(), .name = u"PMO"_s};
    const Team backend{.id = QUuid::createUuid(), .name = u"Backend"_s};
    personen->setSkills({statik, akustik});
    personen->setTeams({pmo, backend});
    std::vector<Person> pool;
    for (const QString& n : {u"Ada"_s, u"Bo"_s, u"Cem"_s}) {
        pool.push_back(person(n));
        pool.back().skills = {{statik.id, 1}};
        pool.back().teamId = pmo.id;
    }
    // Ada alone gets the second skill and moves to the other team. That makes three holders
    // against one and two members against one, so both forms show side by side.
    pool[0].skills.push_back({akustik.id, 2});
    pool[0].teamId = backend.id;
    personen->setPersonen(pool);

    SkillManagerView skills(*personen);
    ASSERT_EQ(skillZeilen(skills).size(), 2u);
    EXPECT_EQ(teil<QLabel>(*skillZeilen(skills)[0], "anzahl")->text(), u"3 people"_s);
    EXPECT_EQ(teil<QLabel>(*skillZeilen(skills)[1], "anzahl")->text(), u"1 person"_s);

    TeamVerwaltungView teams(*personen, true);
    ASSERT_EQ(karten(teams).size(), 2u);
    EXPECT_EQ(teil<QLabel>(*karten(teams)[0], "anzahl")->text(), u"· 2 members"_s);
    EXPECT_EQ(teil<QLabel>(*karten(teams)[1], "anzahl")->text(), u"· 1 member"_s);

    // The note is made by a static function from two counts, so no view or bookings are needed.
    // Both counts inflect on their own.
    for (const auto& [buchungen, projekte, text] : {std::tuple{1, 1, u"1 booking · 1 project"_s},
                                                    std::tuple{3, 2, u"3 bookings · 2 projects"_s}})
        EXPECT_EQ(AbrechnungsartenManagerView::hinweis(buchungen, projekte), text);
}

TEST_F(KatalogeTest, RenamingKeepsTheIdAndDeletingAsksFirst)
{
    const Skill statik{QUuid::createUuid(), u"Statik"_s}, bim{QUuid::createUuid(), u"BIM"_s};
    personen->setSkills({statik, bim});
    Person ada = person(u"Ada"_s);
    ada.skills = {{statik.id, 4}, {bim.id, 2}};
    personen->setPersonen({ada});
    personen->save();
    SkillManagerView blatt(*personen);
    // Taken before the renaming and held by a QPointer, which turns null if the button is
    // destroyed, to prove that typing in a row does not replace its parts.
    const QPointer<LoeschKnopf> statikLoeschen = teil<LoeschKnopf>(*skillZeilen(blatt)[0], "loeschen");

    skillName(skillZeilen(blatt)[0])->selectAll();
    QTest::keyClick(skillName(skillZeilen(blatt)[0]), Qt::Key_Backspace);
    EXPECT_EQ(personen->skills()[0], (Skill{statik.id, QString()})) << "an empty name is kept";
    // Typing stores the name as it grows. The check for duplicates belongs to adding, so a rename
    // may end in a name that is already taken.
    QTest::keyClicks(skillName(skillZeilen(blatt)[0]), u"BIM"_s);
    EXPECT_EQ(skillNamen(), (QStringList{u"BIM"_s, u"BIM"_s})) << "a duplicate name too";
    // Adding ignores case and returns the existing skill instead of a new one. Both are now called
    // "BIM", so the first in the list is found, which is the renamed one.
    EXPECT_EQ(personen->addSkill(u"bim"_s).id, statik.id) << "the first with that name";
    EXPECT_EQ(poolAufPlatte().skills[0].name, u"BIM"_s);

    // The renamed skill's button stays and asks with the name it has now.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    // Gives work queued by the renames a turn, so that a late replacement of the button would show
    // here.
    QCoreApplication::processEvents();
    ASSERT_TRUE(statikLoeschen);
    EXPECT_EQ(teil<LoeschKnopf>(*skillZeilen(blatt)[0], "loeschen"), statikLoeschen.data());
    statikLoeschen->click();
    // The button was made when the skill was called "Statik"; the question has to use the name at
    // the time of the click.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, LoeschKnopf::nachricht(u"BIM"_s, u"Der Skill verschwindet bei allen Personen."_s));

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<LoeschKnopf>(*skillZeilen(blatt)[1], "loeschen")->click();
    EXPECT_EQ(personen->skills().size(), 2u);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, LoeschKnopf::nachricht(u"BIM"_s, u"Der Skill verschwindet bei allen Personen."_s));

    // The row of the second skill, which must move up to index 0 as the same widget.
    const QPointer<QWidget> bimZeile = skillZeilen(blatt)[1];
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    teil<LoeschKnopf>(*skillZeilen(blatt)[0], "loeschen")->click();
    // Both skills read "BIM" at this point, so the deletion has to go by id: the first goes, the
    // second stays.
    EXPECT_EQ(personen->skills(), std::vector<Skill>{bim});
    ASSERT_FALSE(skillZeilen(blatt).empty());
    EXPECT_EQ(skillZeilen(blatt)[0], bimZeile.data()) << "the other skill keeps its row";
    // Ada held {statik, 4} and {bim, 2}. The deleted skill takes its level with it, and the other
    // keeps level 2, in the store as on disk.
    EXPECT_EQ(gespeichert(ada.id).skills, (std::vector<SkillLevel>{{bim.id, 2}}));
    EXPECT_EQ(skillZeilen(blatt).size(), 1u);
    EXPECT_EQ(personAufPlatte(ada.id)->skills.size(), 1u);
}

TEST_F(KatalogeTest, TeamsAreCreatedNumberedAndListTheirMembersByName)
{
    TeamVerwaltungView teams(*personen, true);
    EXPECT_FALSE(teil<QLabel>(teams, "leer")->isHidden());
    // A tab counts as blank as well.
    teil<QLineEdit>(teams, "neu")->setText(u" \t "_s);
    EXPECT_FALSE(teil<QPushButton>(teams, "anlegen")->isEnabled());

    // The first team is entered with Return and the next two with the button, so both ways in are
    // covered.
    teil<QLineEdit>(teams, "neu")->setText(u"  PMO  "_s);
    QTest::keyClick(teil<QLineEdit>(teams, "neu"), Qt::Key_Return);
    // Unlike skills, teams may share a name: both entries are kept and get the next numbers, T-2
    // and T-3.
    for (int i = 0; i < 2; ++i) {
        teil<QLineEdit>(teams, "neu")->setText(u"Backend"_s);
        teil<QPushButton>(teams, "anlegen")->click();
    }
    EXPECT_TRUE(teil<QLineEdit>(teams, "neu")->text().isEmpty());
    ASSERT_EQ(karten(teams).size(), 3u);
    EXPECT_TRUE(teil<QLabel>(teams, "leer")->isHidden());
    // The card is held on to while people are added below, so it has to be updated in place.
    QWidget* pmo = karten(teams)[0];
    EXPECT_EQ(teil<QLineEdit>(*pmo, "name")->text(), u"PMO"_s);
    EXPECT_EQ(teil<QLabel>(*pmo, "nummer")->text(), u"T-1"_s);
    EXPECT_EQ(teil<QLabel>(*karten(teams)[2], "nummer")->text(), u"T-3"_s) << "the same name twice: two teams";
    EXPECT_EQ(teil<QLabel>(*pmo, "anzahl")->text(), u"· 0 Mitglieder"_s);
    EXPECT_EQ(leadEintraege(pmo), QStringList{u"—"_s});
    EXPECT_EQ(lead(pmo)->currentIndex(), 0);
    EXPECT_TRUE(teil<QLabel>(*pmo, "namen")->isHidden());

    const QUuid id = personen->teams()[0].id;
    std::vector<Person> pool;
    // Sorted, these read Alpha, bravo, Charlie, Écho: case is ignored. By plain character codes
    // "bravo" would come after "Charlie".
    for (const QString& n : {u"bravo"_s, u"Alpha"_s, u"Écho"_s, u"Charlie"_s}) {
        pool.push_back(person(n));
        pool.back().teamId = id;
    }
    // One person in another team and one in none; neither may show up on the first card.
    pool.push_back(person(u"Anderswo"_s));
    pool.back().teamId = personen->teams()[1].id;
    pool.push_back(person(u"Ohne"_s));
    personen->setPersonen(pool);
    personen->save();
    EXPECT_EQ(leadEintraege(pmo), (QStringList{u"—"_s, u"Alpha"_s, u"bravo"_s, u"Charlie"_s, u"Écho"_s}));
    EXPECT_EQ(teil<GekuerzteZeile>(*pmo, "namen")->voll(), u"Alpha, bravo, Charlie, Écho"_s);
    EXPECT_EQ(teil<QLabel>(*pmo, "anzahl")->text(), u"· 4 Mitglieder"_s);
    EXPECT_EQ(leadEintraege(karten(teams)[1]), (QStringList{u"—"_s, u"Anderswo"_s}));

    // Emits the signal of a user's choice, which setting the index in code would not send. Index 2
    // is "bravo", after the dash and "Alpha", and that is pool[0], as the pool keeps the order of
    // entry.
    lead(pmo)->activated(2);
    EXPECT_EQ(personen->teams()[0].leadPersonId, pool[0].id) << "bravo";
    // A lead who leaves stays stored; the picker shows no entry.
    EXPECT_TRUE(personen->aendern(pool[0].id, [](Person& p) { p.teamId.reset(); }));
    EXPECT_EQ(personen->teams()[0].leadPersonId, pool[0].id);
    // Index -1 is an empty picker. Index 0 would be the dash and claim that the team has no lead,
    // while the store still names one.
    EXPECT_EQ(lead(pmo)->currentIndex(), -1);
    EXPECT_EQ(poolAufPlatte().teams[0].leadPersonId, pool[0].id);
}

// In a column as narrow as the smallest window leaves, a team's name field
// takes the room of its row before the space beside it, up to its widest:
// a long name shows whole.
TEST_F(KatalogeTest, ATeamsNameShowsWholeInANarrowColumn)
{
    TeamVerwaltungView teams(*personen, true);
    teil<QLineEdit>(teams, "neu")->setText(u"Softwareentwicklung"_s);
    teil<QPushButton>(teams, "anlegen")->click();
    // The same view is laid out twice, first narrow and then wide, so the field has to adapt in
    // both directions.
    for (const int breite : {400, 1000}) {
        teams.resize(breite, 400);
        teams.show();
        // Lets the layout run, so that the widths read below are those of this pass.
        QCoreApplication::processEvents();
        auto* name = teil<QLineEdit>(*karten(teams)[0], "name");
        // The field's room for text, as the line edit lays it out: its contents less two pixels a side.
        QStyleOptionFrame feld;
        // initFrom() copies the general state of the widget but not the frame width, which the
        // style needs to work out the contents rectangle.
        feld.initFrom(name);
        feld.lineWidth = name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &feld, name);
        const int textBreite = name->style()->subElementRect(QStyle::SE_LineEditContents, &feld, name).width() - 4
                               - name->textMargins().left() - name->textMargins().right();
        // The text is measured in the field's own font, so the check does not hang on a certain
        // font; two pixels are kept spare.
        EXPECT_GE(textBreite, name->fontMetrics().horizontalAdvance(name->text()) + 2)
            << "at " << breite << " px: a field of " << name->width() << " px";
    }
}

TEST_F(KatalogeTest, DeletingATeamAsksAndKeepsItsMembersInThePool)
{
    const QUuid id = personen->addTeam(u"Backend"_s).id;
    personen->addTeam(u"Frontend"_s);
    std::vector<Person> pool{person(u"A"_s), person(u"B"_s), person(u"C"_s)};
    // All three belong to the team that is going to be deleted, and none to the other.
    for (Person& p : pool)
        p.teamId = id;
    personen->setPersonen(pool);
    personen->save();
    TeamVerwaltungView teams(*personen, true);

    // Renamed to nothing: the question shows nothing between the quotation marks.
    teil<QLineEdit>(*karten(teams)[0], "name")->selectAll();
    QTest::keyClick(teil<QLineEdit>(*karten(teams)[0], "name"), Qt::Key_Backspace);
    EXPECT_EQ(personen->teams()[0].name, QString());
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<QToolButton>(*karten(teams)[0], "loeschen")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Team löschen?"_s);
    // With an empty name the two isolates stand directly next to each other; they are still part
    // of the text.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068\u2069“ wird tenant-weit gelöscht. Die Mitglieder bleiben im Pool, nur die Zuordnung entfällt."_s);
    EXPECT_EQ(personen->teams().size(), 2u);

    // The card of the team that stays, which must move up to index 0 without being rebuilt.
    const QPointer<QWidget> frontend = karten(teams)[1];
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    teil<QToolButton>(*karten(teams)[0], "loeschen")->click();
    ASSERT_EQ(karten(teams).size(), 1u);
    EXPECT_EQ(karten(teams)[0], frontend.data()) << "the other team keeps its card";
    EXPECT_EQ(teil<QLineEdit>(*karten(teams)[0], "name")->text(), u"Frontend"_s);
    // Read once, so that the number of people and their teams come from the same state on disk.
    const auto platte = poolAufPlatte();
    // All three people must still be there before their teams are looked at; the loop alone would
    // accept an empty pool.
    ASSERT_EQ(platte.personen.size(), 3u);
    for (const Person& p : platte.personen)
        EXPECT_EQ(p.teamId, std::nullopt);
}

TEST_F(KatalogeTest, EmbeddedTheListGrowsAsASheetItStopsAndEndsWithFertig)
{
    // Numbers below 1 are never shown as a tag, and -2 is such a value.
    Team alt{.id = QUuid::createUuid(), .name = u"Alt"_s, .nummer = -2};
    personen->setTeams({alt});
    TeamVerwaltungView eingebettet(*personen, true);
    // QWIDGETSIZE_MAX is Qt's value for no limit: embedded, the list does not cap its own height,
    // whereas in the sheet it stops at 380 pixels.
    EXPECT_EQ(teil<QScrollArea>(eingebettet, "liste")->maximumHeight(), QWIDGETSIZE_MAX);
    // Looks at direct children only, so the buttons inside the cards are left out of the count.
    EXPECT_TRUE(eingebettet.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size() == 1) << "only Anlegen";
    EXPECT_TRUE(teil<QLabel>(*karten(eingebettet)[0], "nummer")->isHidden()) << "no tag below 1";

    QWidget fenster;
    QDialog* blatt = TeamVerwaltungView::alsBlatt(*personen, &fenster);
    auto* view = blatt->findChild<TeamVerwaltungView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(teil<QScrollArea>(*view, "liste")->maximumHeight(), 380);
    QPushButton* fertig = nullptr;
    // Found by its text, as the dialog is searched at all depths and holds other buttons too.
    for (QPushButton* k : blatt->findChildren<QPushButton*>())
        if (k->text() == u"Fertig"_s)
            fertig = k;
    ASSERT_NE(fertig, nullptr);
    EXPECT_TRUE(fertig->isDefault());
    // Blocks the window it belongs to and leaves other windows usable.
    EXPECT_EQ(blatt->windowModality(), Qt::WindowModal);
    // Deleted by hand here; this also takes it off the parent window, which then does not delete
    // it again.
    delete blatt;
}

// On a small screen the sheet opens as tall as its three cards ask, where
// the screen has room: none is cut off under the new team's row.
TEST_F(KatalogeTest, TheTeamsSheetShowsItsCardsWholeWhereTheScreenHasRoom)
{
    // Qt opens a window at two thirds of the screen: only a low screen shows it.
    if (!test::aufX()) {
        // Without X this run measures nothing itself: it hands over to unterX() with a screen of
        // 760 by 520 and returns. The checks below need X.
        test::unterX(QSize(760, 520));
        return;
    }
    personen->setTeams({Team{.id = QUuid::createUuid(), .name = u"Softwareentwicklung"_s, .nummer = 1},
                        Team{.id = QUuid::createUuid(), .name = u"Beratung & PMO"_s, .nummer = 2},
                        Team{.id = QUuid::createUuid(), .name = u"Infrastruktur"_s, .nummer = 3}});
    QWidget fenster;
    // The parent is as large as that low screen.
    fenster.resize(760, 520);
    fenster.show();
    // Declared after the parent, so it is destroyed first and leaves the parent's children; the
    // other way round the parent would delete it and the pointer would do so again.
    std::unique_ptr<QDialog> blatt(TeamVerwaltungView::alsBlatt(*personen, &fenster));
    // Closing must not delete the dialog, since the unique_ptr owns it.
    blatt->setAttribute(Qt::WA_DeleteOnClose, false);
    blatt->show();
    // Sizes are final only once the window is on the screen, so nothing is measured before.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(blatt.get()));
    auto* view = blatt->findChild<TeamVerwaltungView*>();
    ASSERT_NE(view, nullptr);
    // A sheet taller than the room on the screen could show all its cards and still be cut off, so
    // this is settled first.
    ASSERT_LE(blatt->height(), blatt->screen()->availableGeometry().height());
    auto* liste = teil<QScrollArea>(*view, "liste");
    const QWidget* letzte = karten(*view).back();
    // The place of the last card in the coordinates of the visible part of the list. If the list
    // had to scroll, the card's lower edge would lie beyond the viewport and the check would fail.
    const QRect imBild(letzte->mapTo(liste->viewport(), QPoint(0, 0)), letzte->size());
    EXPECT_TRUE(liste->viewport()->rect().contains(imBild))
        << "card at " << imBild.y() << ".." << imBild.bottom() << " in " << liste->viewport()->height()
        << " of a sheet " << blatt->height() << " high";
    const QWidget* neu = teil(*view, "neu");
    // Both are mapped into the sheet, as they have different parents: the field for a new team
    // must start at or below the lower edge of the list and not cover it.
    EXPECT_GE(neu->mapTo(blatt.get(), QPoint(0, 0)).y(), liste->mapTo(blatt.get(), QPoint(0, liste->height())).y());
}

} // namespace
} // namespace kx::test
