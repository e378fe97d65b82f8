/*
 * Drives the list that manages the billing kinds and the card where a project picks from them, and
 * compares what they show with what the stores and the disk hold. Clicks and keys go to child
 * widgets found by object name; the stores change, and views already open follow them. Rows are
 * therefore read again after a change, while a QPointer marks a row that has to survive it. Where
 * a click may ask, the answer is set before the click.
 */
#include "PoolFixture.h"

#include "support/Sprache.h"

#include "ui/people/AbrechnungsChip.h"
#include "ui/people/AbrechnungsartenAuswahl.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/ZeilenListe.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Each test starts with the base set in the pool and saved. Several tests rely on its order: index
// 0 is fakturierbar, index 1 is intern.
class AbrechnungsartenTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        personen->setAbrechnungsarten(Abrechnungsart::basisSet());
        personen->save();
    }
    // Makes a booking of one hour. With nullopt it belongs to no kind, so it must not add to the
    // count of any.
    static Taetigkeit buchung(const std::optional<QUuid>& art)
    {
        return {.id = QUuid::createUuid(), .stunden = 1.0, .abrechnungsartId = art};
    }
    QStringList artNamen() const
    {
        QStringList namen;
        for (const Abrechnungsart& a : personen->abrechnungsarten())
            namen << a.name;
        return namen;
    }
    // The project has to exist, because the result of the lookup is dereferenced unchecked.
    std::vector<QUuid> auswahl(const QString& projectId) const { return projekte->project(projectId)->abrechnungsartIds; }

    // Searches at all depths and gives the first match, or null if there is none. Names such as
    // "name" and "loeschen" occur once per row, so for a part of a row pass the row and not the
    // view.
    template<class W = QWidget> static W* teil(const QWidget& w, const char* name)
    {
        return w.findChild<W*>(QString::fromLatin1(name));
    }
    // Serves both views, since both call their list "artZeilen". The result is a list of the rows
    // at this moment; call it again after a change that adds or removes one.
    static std::vector<QWidget*> zeilen(const QWidget& blattOderKarte) { return teil<ZeilenListe>(blattOderKarte, "artZeilen")->zeilen(); }
    // Reads the selection from the text given to assistive tools, in German, so it recognises a
    // chosen row only where that text is German.
    static bool gewaehlt(const QWidget* zeile) { return zeile->accessibleDescription() == u"ausgewählt"_s; }
};

// English names the projects that selected a kind as one or many.
TEST_F(AbrechnungsartenTest, TheDeleteQuestionCountsProjectsAsOneOrManyInEnglish)
{
    // Stands before the views, so that their texts are made in English.
    const Englisch englisch;
    const Project a = projekte->create(u"A"_s);
    EXPECT_TRUE(projekte->aendern(a.id, [&](Project& p) { p.abrechnungsartIds = {Abrechnungsart::idIntern}; }));
    for (const auto& [anzahl, text] :
         {std::pair{1, u"“\u2068intern\u2069” is selected in 1 project and will be removed from its selection."_s},
          std::pair{2, u"“\u2068intern\u2069” is selected in 2 projects and will be removed from their selection."_s}}) {
        if (anzahl == 2) {
            const Project b = projekte->create(u"B"_s);
            EXPECT_TRUE(projekte->aendern(b.id, [&](Project& p) { p.abrechnungsartIds = {Abrechnungsart::idIntern}; }));
        }
        AbrechnungsartenManagerView blatt(*personen, *projekte);
        const std::vector<QWidget*> alle = zeilen(blatt);
        // The row is found by its note: no project selected the other kind and nothing is booked
        // on it, so its note has no "project" in it.
        const auto intern = std::ranges::find_if(alle, [](QWidget* z) {
            const QLabel* hinweis = teil<QLabel>(*z, "hinweis");
            return hinweis && hinweis->text().contains(u"project"_s);
        });
        ASSERT_NE(intern, alle.end());
        // Cancelling keeps the kind and the selection of A, which the second pass needs to reach
        // two.
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
        teil<QToolButton>(**intern, "loeschen")->click();
        ASSERT_TRUE(ModalQuestion::lastQuestion());
        EXPECT_EQ(ModalQuestion::lastQuestion()->text, text);
    }
}

TEST_F(AbrechnungsartenTest, UsageNotesCountBookingsOnTasksAndInTheTimeInboxAndGuardDeletion)
{
    const QUuid fakt = Abrechnungsart::idFakturierbar, intern = Abrechnungsart::idIntern;
    const Project a = projekte->create(u"A"_s), b = projekte->create(u"B"_s);
    // For fakturierbar this gives three bookings: one on the task of A, one in A's inbox and one
    // in B's inbox below. The booking without a kind is left out. It counts one project, not two,
    // because projects are counted by their selection and B has only booked on it.
    EXPECT_TRUE(projekte->aendern(a.id, [&](Project& p) {
        p.aufgaben.push_back({.id = QUuid::createUuid(), .titel = u"T"_s});
        p.aufgaben[0].taetigkeiten = {buchung(fakt), buchung(std::nullopt)};
        p.zeitEingang = {buchung(fakt)};
        p.abrechnungsartIds = {fakt, intern};
    }));
    EXPECT_TRUE(projekte->aendern(b.id, [&](Project& p) { p.zeitEingang = {buchung(fakt)}; }));

    // A part that is zero is dropped together with its separator, so 3 and 0 give "3 Buchungen"
    // and two zeros give an empty text.
    struct Fall {
        int buchungen, projekte;
        QString text;
    };
    for (const Fall& f : {Fall{3, 1, u"3 Buchungen · 1 Projekt"_s}, Fall{3, 0, u"3 Buchungen"_s},
                          Fall{0, 1, u"1 Projekt"_s}, Fall{0, 0, QString()}})
        EXPECT_EQ(AbrechnungsartenManagerView::hinweis(f.buchungen, f.projekte), f.text);

    AbrechnungsartenManagerView blatt(*personen, *projekte);
    ASSERT_EQ(zeilen(blatt).size(), 2u);
    QWidget* z0 = zeilen(blatt)[0];
    QWidget* z1 = zeilen(blatt)[1];
    EXPECT_EQ(teil<QLabel>(*z0, "hinweis")->text(), u"3 Buchungen · 1 Projekt"_s);
    // Bookings block deletion outright, whereas a mere selection, as in the next row, only leads
    // to a question.
    EXPECT_FALSE(teil<QToolButton>(*z0, "loeschen")->isEnabled());
    EXPECT_EQ(teil<QToolButton>(*z0, "loeschen")->toolTip(), u"Nicht löschbar — es hängen Buchungen daran. Stattdessen stilllegen."_s);
    EXPECT_EQ(teil<QLabel>(*z1, "hinweis")->text(), u"1 Projekt"_s);
    EXPECT_TRUE(teil<QToolButton>(*z1, "loeschen")->isEnabled());
    EXPECT_EQ(teil<QToolButton>(*z1, "loeschen")->toolTip(), u"Löschen"_s);

    // Selected by a project but never booked: asked first, then taken out of the selection too.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<QToolButton>(*z1, "loeschen")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Abrechnungsart löschen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068intern\u2069“ ist in 1 Projekt ausgewählt und wird dort aus der Auswahl entfernt."_s);
    // After the cancel neither the pool nor the project's selection may have changed.
    EXPECT_EQ(artNamen(), (QStringList{u"fakturierbar"_s, u"intern"_s}));
    EXPECT_EQ(auswahl(a.id), (std::vector<QUuid>{fakt, intern}));
    // A QPointer turns null when its widget is destroyed, so a rebuilt row fails the comparison
    // below instead of being compared by a stale address.
    const QPointer<QWidget> erste = z0;
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    teil<QToolButton>(*z1, "loeschen")->click();
    EXPECT_EQ(artNamen(), QStringList{u"fakturierbar"_s});
    ASSERT_EQ(zeilen(blatt).size(), 1u);
    EXPECT_EQ(zeilen(blatt)[0], erste.data()) << "the other type keeps its row";
    EXPECT_EQ(auswahl(a.id), std::vector<QUuid>{fakt});
    // The count comes first, because the loop below would pass over an empty list without checking
    // a thing.
    EXPECT_EQ(projekteAufPlatte().size(), 2u);
    for (const Project& p : projekteAufPlatte())
        EXPECT_EQ(std::ranges::count(p.abrechnungsartIds, intern), 0) << p.name.toStdString();
    blatt.loeschen(fakt); // booked: refused even without the button
    // Read from disk: fakturierbar is still there after the refused call, and intern is gone.
    EXPECT_EQ(poolAufPlatte().abrechnungsarten.size(), 1u);

    // A type no project offers goes without a question.
    ModalQuestion::reset();
    teil<QLineEdit>(blatt, "neu")->setText(u"Support"_s);
    QTest::keyClick(teil<QLineEdit>(blatt, "neu"), Qt::Key_Return);
    teil<QToolButton>(*zeilen(blatt)[1], "loeschen")->click();
    // The reset above cleared the earlier question, so having none here means that this click did
    // not ask.
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    EXPECT_EQ(artNamen(), QStringList{u"fakturierbar"_s});

    // A new booking elsewhere shows at once.
    EXPECT_TRUE(projekte->aendern(b.id, [&](Project& p) { p.zeitEingang.push_back(buchung(fakt)); }));
    // The view was built before this booking and is not rebuilt here; its note goes from 3 to 4 by
    // following the store. The project count stays at 1, as B still selects nothing.
    EXPECT_EQ(teil<QLabel>(*zeilen(blatt)[0], "hinweis")->text(), u"4 Buchungen · 1 Projekt"_s);
}

TEST_F(AbrechnungsartenTest, TypesAreAddedRenamedSwitchedAndRetiredWithoutTouchingBookings)
{
    const Project a = projekte->create(u"A"_s);
    EXPECT_TRUE(projekte->aendern(a.id, [&](Project& p) { p.zeitEingang = {buchung(Abrechnungsart::idFakturierbar)}; }));
    AbrechnungsartenManagerView blatt(*personen, *projekte);

    // A name of blanks is refused on both ways in: the button is disabled, and Return adds
    // nothing, so the two base kinds remain the only ones.
    teil<QLineEdit>(blatt, "neu")->setText(u"   "_s);
    EXPECT_FALSE(teil<QPushButton>(blatt, "anlegen")->isEnabled());
    QTest::keyClick(teil<QLineEdit>(blatt, "neu"), Qt::Key_Return);
    EXPECT_EQ(personen->abrechnungsarten().size(), 2u);

    // The chip for new kinds starts as billable; one click turns it over for both kinds added
    // below.
    EXPECT_TRUE(teil<AbrechnungsChip>(blatt, "neuChip")->fakturierbar());
    teil<AbrechnungsChip>(blatt, "neuChip")->click();
    // The blanks around the first name are trimmed, so both entries end up as "Support". Kinds may
    // share a name and are told apart by id. The field empties after each entry, but the chip is
    // not reset.
    for (const QString& name : {u"  Support  "_s, u"Support"_s}) {
        teil<QLineEdit>(blatt, "neu")->setText(name);
        QTest::keyClick(teil<QLineEdit>(blatt, "neu"), Qt::Key_Return);
        EXPECT_TRUE(teil<QLineEdit>(blatt, "neu")->text().isEmpty());
    }
    EXPECT_EQ(artNamen(), (QStringList{u"fakturierbar"_s, u"intern"_s, u"Support"_s, u"Support"_s}));
    EXPECT_FALSE(personen->abrechnungsarten()[2].fakturierbar) << "the chip keeps its state";
    EXPECT_FALSE(personen->abrechnungsarten()[3].fakturierbar);
    EXPECT_NE(personen->abrechnungsarten()[2].id, personen->abrechnungsarten()[3].id);

    // This one pointer is used for all the edits that follow, so the row has to be updated in
    // place and not replaced when the store changes.
    QWidget* basis = zeilen(blatt)[0];
    teil<QLineEdit>(*basis, "name")->selectAll();
    QTest::keyClick(teil<QLineEdit>(*basis, "name"), Qt::Key_Backspace);
    // The edit reaches the store with the key press, without Return or a change of focus, and an
    // empty name is accepted.
    EXPECT_EQ(personen->abrechnungsarten()[0].name, QString());

    teil<AbrechnungsChip>(*basis, "chip")->click();
    EXPECT_FALSE(personen->abrechnungsarten()[0].fakturierbar);
    // The chip's text follows the flag and not the kind's name, which is empty at this point.
    EXPECT_EQ(teil<AbrechnungsChip>(*basis, "chip")->sichtbarerText(), u"intern"_s);
    // A booking carries a flag of its own. Switching the kind must not change what has already
    // been booked, so this one stays billable although its kind no longer is.
    EXPECT_TRUE(projekte->project(a.id)->zeitEingang[0].fakturierbar) << "bookings keep their flag";

    teil<QToolButton>(*basis, "stilllegen")->click();
    EXPECT_TRUE(personen->abrechnungsarten()[0].stillgelegt);
    EXPECT_EQ(teil<QToolButton>(*basis, "stilllegen")->toolTip(), u"Wieder anbieten"_s);
    EXPECT_NE(basis->graphicsEffect(), nullptr) << "a retired row is dimmed";
    // The same button works both ways: the second click offers the kind again and takes the
    // dimming effect off the row.
    teil<QToolButton>(*basis, "stilllegen")->click();
    EXPECT_FALSE(personen->abrechnungsarten()[0].stillgelegt);
    EXPECT_EQ(basis->graphicsEffect(), nullptr);

    const auto platte = poolAufPlatte().abrechnungsarten;
    ASSERT_EQ(platte.size(), 4u);
    // The fields are id, name, billable and retired: the emptied name and the switched flag were
    // saved, and retiring and bringing back left the last one false.
    EXPECT_EQ(platte[0], (Abrechnungsart{Abrechnungsart::idFakturierbar, QString(), false, false}));
}

// The base types read in the interface language while their names are the
// program's; a renamed one reads as typed. Looking, and a name field left as
// it shows, store nothing: the pool keeps the German names.
TEST_F(AbrechnungsartenTest, BaseTypesReadInTheInterfaceLanguageAndStayGermanInThePool)
{
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    // This kind shares its name with a base kind but has an id of its own. It must read "intern"
    // in English too, so the name alone may not decide what is translated.
    arten.push_back({QUuid::createUuid(), u"intern"_s, false, false});
    arten[1].name = u"Kulanz & Co"_s;
    personen->setAbrechnungsarten(arten);
    personen->save();
    const Project p = projekte->create(u"P"_s);
    const struct {
        bool englisch;
        QStringList namen;
    } faelle[] = {
        {false, {u"fakturierbar"_s, u"Kulanz & Co"_s, u"intern"_s}},
        {true, {u"billable"_s, u"Kulanz & Co"_s, u"intern"_s}},
    };
    for (const auto& fall : faelle) {
        // The optional creates the English guard for the second case only. Being declared before
        // the views, it is destroyed after them, so the language holds for as long as they live.
        std::optional<Englisch> englisch;
        if (fall.englisch)
            englisch.emplace();
        AbrechnungsartenManagerView blatt(*personen, *projekte);
        // Inside this loop the local name hides the fixture's auswahl() method.
        AbrechnungsartenAuswahl auswahl(*personen, *projekte, p.id);
        QStringList felder;
        for (QWidget* z : zeilen(blatt))
            felder << teil<QLineEdit>(*z, "name")->text();
        QStringList liste;
        for (QWidget* z : zeilen(auswahl))
            liste << teil<QLabel>(*z, "name")->text();
        EXPECT_EQ(felder, fall.namen) << "English " << fall.englisch;
        EXPECT_EQ(liste, fall.namen) << "English " << fall.englisch;

        // Typed away from the shown name and back to it: the German name again.
        QLineEdit* basis = teil<QLineEdit>(*zeilen(blatt)[0], "name");
        basis->setFocus();
        // Puts the cursor behind the last character without marking anything, so the x is appended
        // and does not replace the name.
        basis->end(false);
        QTest::keyClicks(basis, u"x"_s);
        // What is stored now is the shown name plus the x: "fakturierbarx" in the first case,
        // "billablex" in the second.
        EXPECT_EQ(personen->abrechnungsarten()[0].name, fall.namen[0] + u"x"_s);
        QTest::keyClick(basis, Qt::Key_Backspace);
        // In English the field reads "billable" again, which equals the shown base name, so the
        // pool gets "fakturierbar" and not the translation.
        EXPECT_EQ(artNamen(), (QStringList{u"fakturierbar"_s, u"Kulanz & Co"_s, u"intern"_s})) << "English " << fall.englisch;
    }
    // After both languages the saved kinds equal the starting ones in full, ids and flags
    // included.
    EXPECT_EQ(poolAufPlatte().abrechnungsarten, arten);
}

TEST_F(AbrechnungsartenTest, AProjectChoosesInClickOrderAndNeverEndsUpOfferingNoType)
{
    const Project p = projekte->create(u"P"_s);
    // Three active kinds and, with the last flag set, a retired one called "Alt".
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    arten.push_back({QUuid::createUuid(), u"Support"_s, true, false});
    arten.push_back({QUuid::createUuid(), u"Alt"_s, true, true});
    personen->setAbrechnungsarten(arten);
    personen->save();
    const QUuid fakt = arten[0].id, intern = arten[1].id, support = arten[2].id, alt = arten[3].id;

    AbrechnungsartenAuswahl karte(*personen, *projekte, p.id);
    ASSERT_EQ(zeilen(karte).size(), 3u) << "retired types are not shown";
    EXPECT_TRUE(teil<QLabel>(karte, "leer")->isHidden());
    for (const QWidget* z : zeilen(karte))
        EXPECT_FALSE(gewaehlt(z));

    // Finds the row by its artId property, as rows carry no index into the pool. An id without a
    // row, such as that of a retired kind, clicks nothing and reports nothing.
    const auto klick = [&](const QUuid& id) {
        for (QWidget* z : zeilen(karte))
            if (z->property("artId").toUuid() == id)
                static_cast<QPushButton*>(z)->click();
    };
    // The counter tells a refused click from one that writes the same selection again: the first
    // click adds one, the second click on the only chosen kind adds nothing.
    qint64 zaehler = projekte->changeCounter();
    klick(support);
    EXPECT_EQ(auswahl(p.id), std::vector<QUuid>{support});
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    klick(support); // the last one stays
    EXPECT_EQ(auswahl(p.id), std::vector<QUuid>{support});
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    klick(intern);
    klick(fakt);
    EXPECT_EQ(auswahl(p.id), (std::vector<QUuid>{support, intern, fakt}));
    // Taking support out of {support, intern, fakt} leaves {intern, fakt}; choosing it again
    // appends it. The order is that of the clicks, not of the pool or the rows.
    klick(support);
    klick(support); // off and on again: to the end
    EXPECT_EQ(auswahl(p.id), (std::vector<QUuid>{intern, fakt, support}));
    EXPECT_EQ(projekte->project(p.id)->abrechnungsarten(personen->abrechnungsarten()).size(), 3u);
    EXPECT_EQ(projekteAufPlatte().front().abrechnungsartIds, (std::vector<QUuid>{intern, fakt, support}));

    // Only active types count for the last-entry rule: retired and deleted ids offer nothing.
    struct Fall {
        const char* was;
        std::vector<QUuid> vorher, nachher;
    };
    // A fresh id that no kind in the pool has, which is what a selection holds once a kind is
    // gone.
    const QUuid geloescht = QUuid::createUuid();
    // In the first three cases support is the only active kind chosen, so the click leaves the
    // list as it was. In the last one intern is active too, so support goes, and the retired id
    // keeps its place in the stored selection.
    for (const Fall& f : {Fall{"retired", {alt, support}, {alt, support}},
                          Fall{"deleted", {geloescht, support}, {geloescht, support}},
                          Fall{"retired and deleted", {alt, support, geloescht}, {alt, support, geloescht}},
                          Fall{"another active one", {alt, support, intern}, {alt, intern}}}) {
        // The selection is set in the store, past the card, so the open card has to know the new
        // state before the click.
        EXPECT_TRUE(projekte->aendern(p.id, [&](Project& q) { q.abrechnungsartIds = f.vorher; }));
        klick(support);
        EXPECT_EQ(auswahl(p.id), f.nachher) << f.was;
        // Resolves the stored ids against the pool: whatever was clicked, at least one kind must
        // still be on offer.
        EXPECT_FALSE(projekte->project(p.id)->abrechnungsarten(personen->abrechnungsarten()).empty()) << f.was;
    }
}

// An empty list is judged by active kinds: the pool holds two here, but both are retired.
TEST_F(AbrechnungsartenTest, WithoutActiveTypesOnlyTheHintShowsAndAnUnknownProjectTakesNoClicks)
{
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    for (auto& a : arten)
        a.stillgelegt = true;
    personen->setAbrechnungsarten(arten);
    AbrechnungsartenAuswahl leer(*personen, *projekte, u"fehlt"_s);
    EXPECT_TRUE(zeilen(leer).empty());
    EXPECT_FALSE(teil<QLabel>(leer, "leer")->isHidden());
    EXPECT_EQ(teil<QLabel>(leer, "leer")->text(), u"Kein globales Set gepflegt — im Mitarbeiter-Bereich anlegen."_s);

    personen->setAbrechnungsarten(Abrechnungsart::basisSet());
    // The same card is used on purpose: offering the kinds again in the store brings back the rows
    // and hides the hint without a new card.
    ASSERT_EQ(zeilen(leer).size(), 2u);
    EXPECT_TRUE(teil<QLabel>(leer, "leer")->isHidden());
    const qint64 zaehler = projekte->changeCounter();
    static_cast<QPushButton*>(zeilen(leer)[0])->click();
    // With no project behind the card the click writes nothing, and it must not create a project
    // under the unknown id either.
    EXPECT_EQ(projekte->changeCounter(), zaehler);
    EXPECT_TRUE(projekte->projects().empty());

    // Retiring one type takes its row away; the other row stays the same widget.
    const QPointer<QWidget> zweite = zeilen(leer)[1];
    std::vector<Abrechnungsart> eineStill = Abrechnungsart::basisSet();
    eineStill[0].stillgelegt = true;
    personen->setAbrechnungsarten(eineStill);
    ASSERT_EQ(zeilen(leer).size(), 1u);
    // The row of intern moves from index 1 to 0 and keeps its widget.
    EXPECT_EQ(zeilen(leer)[0], zweite.data());
}

} // namespace
} // namespace kx::test
