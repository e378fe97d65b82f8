/*
 * Drives the daily to-do list and the editor sheet it opens, over stores that write into the
 * test's data directory. The tests file to-dos in personen and tasks in projects, then build a
 * view with liste() or take the one the main window holds. They act on child widgets found by
 * object name and check the widgets, the stores in memory and often the file read back by a fresh
 * store. The clock is fixed before stores() runs, so due dates and creation times can be compared
 * exactly. The editor tests derive from the list's fixture, because a sheet is opened by clicking
 * a row.
 */
#include "support/Kind.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/FristChip.h"
#include "ui/workspace/DailyTodoView.h"

#include "base/Clock.h"
#include "base/Isoliert.h"
#include "support/AppFixture.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/main/AufgabenController.h"
#include "ui/main/DetailStapel.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/workspace/ChipReihe.h"
#include "ui/workspace/LoseAufgabeEditor.h"
#include "ui/workspace/LoseAufgabenModell.h"
#include "ui/workspace/LoseZeile.h"
#include "ui/workspace/ProjektAufgabenModell.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/workspace/ProjektZeile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace kx {
namespace {

// A part of a sheet, by its object name.
template<class T> T* teil(QWidget* sheet, const char* name)
{
    // findChild matches the type as well as the object name, so a part of another class counts as
    // missing. The check is an EXPECT because gtest's ASSERT macros cannot stand in a function
    // that returns a value; the name is printed and the caller gets null.
    T* w = sheet ? sheet->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

using A = TodoFilter::Art;

// Each test starts at this moment, and expected times are derived from it: after Clock::advance(60
// * 1000) a new entry must carry dtJetzt.addSecs(60), that is 9:31. The day is a Tuesday, so
// neither today nor this week is at an edge.
const QDateTime dtJetzt(QDate(2026, 3, 10), QTime(9, 30)); // local, Europe/Berlin

// Views made by liste() report through callbacks into the three lists at the end, so a test can
// check that a callback came, how often and with which ids. The members are protected because the
// editor's fixture builds on them.
class DailyTodoViewTest : public test::AppFixture {
protected:
    // The order matters: the base prepares the environment, then the clock stands still, and
    // stores() comes last so that whatever the stores stamp already uses dtJetzt. ModalQuestion
    // keeps its next answer and last question in static state, which would otherwise carry over
    // from the test before.
    void SetUp() override
    {
        AppFixture::SetUp();
        Clock::setFixed(dtJetzt);
        ModalQuestion::reset();
        stores();
    }

    // The view works on the fixture's own stores, so several views made here see the same changes.
    // The callbacks capture this, so a view must not outlive the fixture; the tests hold it in a
    // local or in a member.
    std::unique_ptr<DailyTodoView> liste(const TodoFilter& filter)
    {
        return std::make_unique<DailyTodoView>(
            DailyTodoView::Umgebung{*personen, *projects, *sync, UserDefaults::shared()}, filter,
            DailyTodoView::Aktionen{
                .onOpenProjekt = [this](const QString& id) { geoeffneteProjekte << id; },
                .onProjektAngelegt = [this](const QString& id) { angelegteProjekte << id; },
                .aufgabeOeffnen = [this](const OffeneProjektAufgabe& a) { geoeffneteAufgaben.push_back(a); }});
    }

    // Builds the to-do in memory; it reaches a list once the caller hands it to personen. Its id
    // is set from the start, so a test can keep the local copy and use a.id later to name the
    // stored record.
    LoseAufgabe todo(const QString& titel, AufgabenKontext k = AufgabenKontext::intern,
                     std::optional<QDateTime> faellig = std::nullopt)
    {
        LoseAufgabe a = LoseAufgabe::neu();
        a.titel = titel;
        a.kontext = k;
        if (faellig)
            a.faellig = Date::fromDateTime(*faellig);
        return a;
    }

    // The loose to-dos as personen.json holds them now, read by a fresh store.
    std::vector<LoseAufgabe> gespeichert()
    {
        // A save may still be pending here. Without the flush the fresh store could read the file
        // as it was before the last change, and the test would judge an old state.
        personen->flush();
        PersonStore frisch;
        return frisch.loseAufgaben();
    }

    static ZeilenListe* loseZeilen(const DailyTodoView& v) { return v.findChild<ZeilenListe*>(QStringLiteral("loseZeilen")); }
    // An index past the rows in zeilen() gives null instead of reading beyond the vector. In a
    // long list that also happens for a to-do that is in the model while its row is not built yet,
    // so such tests scroll first.
    static LoseZeile* loseZeile(const DailyTodoView& v, std::size_t i)
    {
        const std::vector<QWidget*> zeilen = loseZeilen(v)->zeilen();
        return i < zeilen.size() ? static_cast<LoseZeile*>(zeilen[i]) : nullptr;
    }
    static ProjektZeile* projektZeile(const DailyTodoView& v, std::size_t i)
    {
        // The cast is unchecked: it relies on the list named projektZeilen holding ProjektZeile
        // widgets, as the one named loseZeilen holds LoseZeile widgets. Mixing up the two names
        // would give a pointer of the wrong type.
        const std::vector<QWidget*> zeilen = v.findChild<ZeilenListe*>(QStringLiteral("projektZeilen"))->zeilen();
        return i < zeilen.size() ? static_cast<ProjektZeile*>(zeilen[i]) : nullptr;
    }

    static QStringList zeilenTitel(DailyTodoView& v)
    {
        // Reads voll() and not text(): the label's text() can be cut with "…" to fit its width, so
        // a comparison with it would depend on the size of the view.
        QStringList out;
        for (QWidget* z : loseZeilen(v)->zeilen())
            out << test::kind<GekuerzteZeile>(static_cast<LoseZeile*>(z), "titelText")->voll();
        return out;
    }

    QStringList geoeffneteProjekte;
    // Stays empty when a promotion is refused, which is how the locked-file test sees that no new
    // project was announced.
    QStringList angelegteProjekte;
    std::vector<OffeneProjektAufgabe> geoeffneteAufgaben;
};

TEST_F(DailyTodoViewTest, TitlesListsAndEmptyStatePerFilter)
{
    // One to-do is due at dtJetzt and one has no date; the project task added below has no date
    // either. These three records are enough to tell the filters in the table apart.
    personen->setLoseAufgaben({todo(QStringLiteral("Angebot nachfassen"), AufgabenKontext::akquise, dtJetzt),
                               todo(QStringLiteral("Steuer"), AufgabenKontext::privat)});
    personen->save();
    Project p = projects->create(QStringLiteral("Neubau & Co"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = QStringLiteral("Statik prüfen");
    p.aufgaben = {t};
    projects->update(p);

    struct Fall {
        TodoFilter filter;
        const char* titel;
        QStringList zeilen;
        bool ausProjekten;
    };
    // The dated to-do passes "heute", "woche" and its own context, while the undated one shows up
    // under "offen" alone among these filters. The section with project tasks is expected for
    // "offen" only: its task has no date for the day and week filters, and the two context filters
    // here leave the section out.
    const Fall faelle[] = {
        {TodoFilter::zeit(A::offen), "Alle offenen Aufgaben", {"Angebot nachfassen", "Steuer"}, true},
        {TodoFilter::zeit(A::heute), "Heute fällig", {"Angebot nachfassen"}, false}, // the task has no date
        {TodoFilter::zeit(A::woche), "Diese Woche", {"Angebot nachfassen"}, false},
        {TodoFilter::zeit(A::erledigt), "Erledigt", {}, false},
        {TodoFilter::fuer(AufgabenKontext::akquise), "Akquise / Vertrieb", {"Angebot nachfassen"}, false},
        {TodoFilter::fuer(AufgabenKontext::lead), "Lead / Umsetzbarkeit", {}, false},
    };
    for (const Fall& f : faelle) {
        auto v = liste(f.filter);
        SCOPED_TRACE(f.titel);
        EXPECT_EQ(test::kind<GekuerzteZeile>(v, "listenTitel")->voll(), QString::fromUtf8(f.titel));
        EXPECT_EQ(zeilenTitel(*v), f.zeilen);
        // isVisibleTo() asks whether the label would show if the view did. The view itself is
        // never shown in this test, so isVisible() would be false for each part and prove nothing.
        EXPECT_EQ(test::kind<QLabel>(v, "leerText")->isVisibleTo(v.get()), f.zeilen.isEmpty());
        EXPECT_EQ(test::kind<QLabel>(v, "leerText")->text(), QStringLiteral("Keine freien Themen in dieser Ansicht."));
        EXPECT_TRUE(test::kind<QLineEdit>(v, "erfassFeld")->isVisibleTo(v.get()));
        EXPECT_EQ(test::kind<SectionCard>(v, "ausProjekten")->isVisibleTo(v.get()), f.ausProjekten);
    }
    auto v = liste(TodoFilter::zeit(A::offen));
    EXPECT_EQ(test::kind<SectionCard>(v, "ausProjekten")->untertitel(), QStringLiteral("1 offene Aufgabe — Klick öffnet sie."));
    auto* zeile = loseZeile(*v, 0);
    EXPECT_EQ(test::kind<Kapsel>(zeile, "kontextKapsel")->sichtbarerText(), QStringLiteral("Akquise"));
    EXPECT_NE(test::kind<FristChip>(zeile, "fristChip"), nullptr);
    auto* ohneFrist = loseZeile(*v, 1);
    // A row without a due date has no chip object at all, whereas its empty note label exists and
    // is hidden. That is why one is checked for null and the other for visibility.
    EXPECT_EQ(test::kindWennDa<FristChip>(ohneFrist, "fristChip"), nullptr);
    EXPECT_FALSE(test::kind<QLabel>(ohneFrist, "notizText")->isVisibleTo(ohneFrist));
    // The positions are part of the check, since the promotion test triggers actions()[1] by
    // index. An entry inserted before it would make that test press something else.
    const QStringList menu{zeile->menu()->actions()[0]->text(), zeile->menu()->actions()[1]->text(),
                           zeile->menu()->actions()[3]->text()};
    EXPECT_EQ(menu, (QStringList{"Bearbeiten", "Zu Projekt machen", "Löschen"}));

    // A project task appears under "heute" once it falls due today, and the list follows.
    auto heute = liste(TodoFilter::zeit(A::heute));
    // The test runs no event loop between the change and the check, so the open view has to react
    // to the store's change by itself. Task 0 gets today's date, and with that the whole section
    // appears.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.aufgaben[0].faellig = Date::fromDateTime(dtJetzt); }));
    EXPECT_TRUE(test::kind<SectionCard>(heute, "ausProjekten")->isVisibleTo(heute.get()));
}

// The model and the widgets are counted apart: the model knows all 70 to-dos at once, while rows
// are built in blocks. A change that built each row up front would still look right but fail here.
TEST_F(DailyTodoViewTest, LongListsGrowBlockByBlockAsTheUserScrolls)
{
    std::vector<LoseAufgabe> viele;
    for (int i = 0; i < 70; ++i)
        viele.push_back(todo(QStringLiteral("Thema %1").arg(i)));
    personen->setLoseAufgaben(viele);
    personen->save();
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(900, 600);
    v->show();
    EXPECT_EQ(test::kind<LoseAufgabenModell>(v, "loseModell")->rowCount(), 70);
    EXPECT_LT(loseZeilen(*v)->zeilenGebaut(), 70);
    // The lower bound holds even before scrolling: a list longer than mindestZeilen starts with at
    // least that many rows.
    EXPECT_GE(loseZeilen(*v)->zeilenGebaut(), ZeilenListe::mindestZeilen);
    auto* leiste = v->findChild<QScrollArea*>()->verticalScrollBar();
    // The bar is pushed to its end on each poll, not once. Rows arrive in blocks and the maximum
    // can move as the content grows, so a single jump could stop at what used to be the end.
    ASSERT_TRUE(test::warteBis([&] {
        leiste->setValue(leiste->maximum());
        return loseZeilen(*v)->zeilenGebaut() == 70;
    }));
    // The titles run from 0 to 69, so the last row carrying "Thema 69" shows that the blocks were
    // joined in order with none left out or built twice.
    EXPECT_EQ(test::kind<GekuerzteZeile>(loseZeile(*v, 69), "titelText")->voll(), QStringLiteral("Thema 69"));
}

// Two lists share one scroll area here. The 40 loose to-dos fill more than the 600 pixels of the
// view, so the project list starts below the visible part.
TEST_F(DailyTodoViewTest, ProjectTasksBelowALongListComeWhenTheViewReachesThem)
{
    std::vector<LoseAufgabe> viele;
    for (int i = 0; i < 40; ++i)
        viele.push_back(todo(QStringLiteral("Thema %1").arg(i)));
    personen->setLoseAufgaben(viele);
    Project p = projects->create(QStringLiteral("Neubau"));
    for (int i = 0; i < 30; ++i) {
        ProjektAufgabe t;
        t.id = QUuid::createUuid();
        t.titel = QStringLiteral("Aufgabe %1").arg(i);
        p.aufgaben.push_back(t);
    }
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(900, 600);
    v->show();
    // The list widget exists from the start although it has no rows yet, so the pointer taken here
    // stays usable while the rows come in during the scroll.
    auto* projektListe = v->findChild<ZeilenListe*>(QStringLiteral("projektZeilen"));
    EXPECT_EQ(projektListe->zeilenGebaut(), 0) << "out of view, none is built before the first picture";
    auto* leiste = v->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_TRUE(test::warteBis([&] {
        leiste->setValue(leiste->maximum());
        return projektListe->zeilenGebaut() == 30;
    }));
    EXPECT_EQ(test::kind<GekuerzteZeile>(projektZeile(*v, 29), "titelText")->voll(), QStringLiteral("Aufgabe 29"));
}

// A row that is not built yet has no widget to update. The change therefore has to be picked up
// from the data when the row is made, and a copy of the titles taken when the view opened would
// show the old one.
TEST_F(DailyTodoViewTest, AToDoChangedWhileItsRowWaitsBelowTheViewShowsTheChangeOnceReached)
{
    std::vector<LoseAufgabe> viele;
    for (int i = 0; i < 70; ++i)
        viele.push_back(todo(QStringLiteral("Thema %1").arg(i)));
    personen->setLoseAufgaben(viele);
    personen->save();
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(900, 600);
    v->show();
    ZeilenListe* zeilen = loseZeilen(*v);
    ASSERT_TRUE(test::warteBis([&] { return zeilen->zeilenVorrat() > 0; }));
    // With n rows built, the indices 0 to n - 1 have widgets, so n itself names the first to-do
    // still waiting. The assertion after it keeps that index inside the vector.
    const std::size_t unten = std::size_t(zeilen->zeilenGebaut());
    ASSERT_LT(unten, viele.size());

    // This is a copy, so nothing changes in the store until updateLoseAufgabe() takes it. The copy
    // keeps its id, and the record with that id is the one replaced.
    LoseAufgabe geaendert = personen->loseAufgaben()[unten];
    geaendert.titel = QStringLiteral("Thema geändert");
    personen->updateLoseAufgabe(geaendert);
    auto* leiste = v->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_TRUE(test::warteBis([&] {
        leiste->setValue(leiste->maximum());
        return zeilen->zeilenGebaut() == 70;
    }));
    EXPECT_EQ(test::kind<GekuerzteZeile>(loseZeile(*v, unten), "titelText")->voll(), QStringLiteral("Thema geändert"));
    EXPECT_EQ(test::kind<GekuerzteZeile>(loseZeile(*v, unten + 1), "titelText")->voll(),
              QStringLiteral("Thema %1").arg(unten + 1));
}

// Two views with opposite filters stay open over the same store. A tick in one must take the row
// out there and bring it into the other, without either being rebuilt by the test.
TEST_F(DailyTodoViewTest, TickingOffMovesTheToDoAndReopeningClearsTheTime)
{
    LoseAufgabe alt = todo(QStringLiteral("älter erledigt"));
    alt.erledigt = true;
    // Done two days before dtJetzt, so the to-do ticked off below is the more recent one and is
    // expected above it in the list of done items.
    alt.erledigtAm = Date::fromDateTime(dtJetzt.addDays(-2));
    personen->setLoseAufgaben({todo(QStringLiteral("Rechnung")), alt});
    personen->save();
    const QUuid id = personen->loseAufgaben()[0].id;
    auto offen = liste(TodoFilter::zeit(A::offen));
    auto erledigt = liste(TodoFilter::zeit(A::erledigt));

    // Moves the clock from 9:30 to 9:31. The completion time must then differ from the start time
    // of the test, which shows that it is taken when the box is clicked.
    Clock::advance(60 * 1000);
    QTest::mouseClick(test::kind<QToolButton>(loseZeile(*offen, 0), "hakenKnopf"), Qt::LeftButton);
    EXPECT_EQ(zeilenTitel(*offen), QStringList());
    EXPECT_EQ(zeilenTitel(*erledigt), (QStringList{"Rechnung", "älter erledigt"}));
    auto datei = gespeichert();
    ASSERT_EQ(datei.size(), 2u);
    EXPECT_TRUE(datei[0].erledigt);
    EXPECT_EQ(datei[0].erledigtAm, Date::fromDateTime(dtJetzt.addSecs(60)));
    auto* zeile = loseZeile(*erledigt, 0);
    EXPECT_TRUE(test::kind<GekuerzteZeile>(zeile, "titelText")->font().strikeOut());

    // abhaken() works as a toggle: called for a to-do that is done, it opens it again. The
    // completion time must go with the flag, so that an open to-do never carries one in the file.
    erledigt->abhaken(id);
    EXPECT_EQ(zeilenTitel(*erledigt), QStringList{"älter erledigt"});
    EXPECT_EQ(zeilenTitel(*offen), QStringList{"Rechnung"});
    datei = gespeichert();
    EXPECT_FALSE(datei[0].erledigt);
    EXPECT_FALSE(datei[0].erledigtAm.has_value());
}

TEST_F(DailyTodoViewTest, DeletingAsksFirstAndRemovesOnlyOnConfirmation)
{
    LoseAufgabe a = todo(QStringLiteral("Wartung & Pflege"));
    a.verlauf = {NotizEintrag::neu(QStringLiteral("angerufen"))};
    personen->setLoseAufgaben({a});
    personen->save();
    auto v = liste(TodoFilter::zeit(A::offen));

    // The answer is set before the call because the question is answered within it; set afterwards
    // it would come too late. Each answer is given for one question, so the second round sets its
    // own.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    v->loeschenFragen(a.id);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, QStringLiteral("Aufgabe löschen?"));
    // U+2068 and U+2069 are Unicode's first strong isolate and its end mark. They keep a title in
    // a right-to-left script from reordering the sentence around it. The "&" must arrive single,
    // not doubled as in a label with a mnemonic.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              QStringLiteral("„\u2068Wartung & Pflege\u2069“ wird gelöscht — samt Notizen und Verlauf."));
    EXPECT_EQ(gespeichert().size(), 1u);
    EXPECT_EQ(zeilenTitel(*v), QStringList{"Wartung & Pflege"});

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    v->loeschenFragen(a.id);
    EXPECT_TRUE(gespeichert().empty());
    EXPECT_TRUE(test::kind<QLabel>(v, "leerText")->isVisibleTo(v.get()));
}

// New numbers follow the highest one in use, not the count of to-dos: with 7 and 2 stored, the
// next two get 8 and 9. Counting records would give 3, and going on from the last record in the
// list would do so too.
TEST_F(DailyTodoViewTest, CaptureTrimsBlanksKeepsTheContextAndNumbersOn)
{
    LoseAufgabe sieben = todo(QStringLiteral("sieben"));
    sieben.nummer = 7;
    LoseAufgabe zwei = todo(QStringLiteral("zwei"));
    zwei.nummer = 2;
    personen->setLoseAufgaben({sieben, zwei});
    personen->persist();
    auto v = liste(TodoFilter::zeit(A::heute));
    EXPECT_EQ(v->neuKontext(), AufgabenKontext::intern);
    EXPECT_EQ(test::kind<Kapsel>(v, "kontextChip")->sichtbarerText(), QStringLiteral("Intern"));

    // Blanks alone: the button stays off and Return files nothing.
    test::kind<QLineEdit>(v, "erfassFeld")->setText(QStringLiteral(" \t "));
    // Input of blanks alone is refused on both ways in: the button is disabled, and Return neither
    // files a to-do nor clears the field.
    EXPECT_FALSE(test::kind<QPushButton>(v, "hinzufuegenKnopf")->isEnabled());
    QTest::keyClick(test::kind<QLineEdit>(v, "erfassFeld"), Qt::Key_Return);
    EXPECT_EQ(personen->loseAufgaben().size(), 2u);
    EXPECT_EQ(test::kind<QLineEdit>(v, "erfassFeld")->text(), QStringLiteral(" \t "));

    v->setNeuKontext(AufgabenKontext::akquise);
    EXPECT_EQ(test::kind<Kapsel>(v, "kontextChip")->sichtbarerText(), QStringLiteral("Akquise"));
    // U+2003 is an em space, so trimming has to know Unicode blanks and not just ASCII ones. What
    // remains is "Angebot Müller", with its inner space kept.
    test::kind<QLineEdit>(v, "erfassFeld")->setText(QStringLiteral("\u2003 Angebot Müller  "));
    EXPECT_TRUE(test::kind<QPushButton>(v, "hinzufuegenKnopf")->isEnabled());
    QTest::keyClick(test::kind<QLineEdit>(v, "erfassFeld"), Qt::Key_Return);
    test::kind<QLineEdit>(v, "erfassFeld")->setText(QStringLiteral("Messe"));
    QTest::mouseClick(test::kind<QPushButton>(v, "hinzufuegenKnopf"), Qt::LeftButton);

    EXPECT_TRUE(test::kind<QLineEdit>(v, "erfassFeld")->text().isEmpty());
    // Filing empties the field but leaves the chosen context, so several topics of one kind can be
    // entered in a row. Both new to-dos below carry it.
    EXPECT_EQ(v->neuKontext(), AufgabenKontext::akquise);
    const auto datei = gespeichert();
    ASSERT_EQ(datei.size(), 4u);
    // New to-dos go to the front, so the one filed last comes first: "Messe" with 9 before
    // "Angebot Müller" with 8, and the two older ones after them.
    EXPECT_EQ(datei[0].titel, QStringLiteral("Messe"));
    EXPECT_EQ(datei[0].nummer, 9);
    EXPECT_EQ(datei[1].titel, QStringLiteral("Angebot Müller"));
    EXPECT_EQ(datei[1].nummer, 8);
    for (const LoseAufgabe& neu : {datei[0], datei[1]}) {
        EXPECT_EQ(neu.kontext, AufgabenKontext::akquise);
        EXPECT_FALSE(neu.faellig.has_value()); // also under "heute"
        EXPECT_EQ(neu.createdAt, Date::fromDateTime(dtJetzt));
    }
    EXPECT_EQ(zeilenTitel(*v), QStringList()); // undated: not due today
}

// English counts the open tasks from projects as one or many.
TEST_F(DailyTodoViewTest, TheProjectTasksCountAsOneOrManyInEnglish)
{
    // The language holds as long as this object lives, so it is made before the view and kept to
    // the end of the test; texts built earlier would be German.
    const test::Englisch englisch;
    Project p = projects->create(QStringLiteral("Neubau"));
    const auto offene = [](const QString& titel) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        return a;
    };
    p.aufgaben = {offene(QStringLiteral("Statik"))};
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    EXPECT_EQ(test::kind<SectionCard>(v, "ausProjekten")->untertitel(), QStringLiteral("1 open task — click to open it."));
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& q) { q.aufgaben.push_back(offene(QStringLiteral("Dach"))); }));
    // Lets queued work run before the caption is read again. The count goes from 1 to 2, which
    // changes both the noun and the end of the sentence.
    QCoreApplication::processEvents();
    EXPECT_EQ(test::kind<SectionCard>(v, "ausProjekten")->untertitel(), QStringLiteral("2 open tasks — click one to open it."));
}

// Whose tasks are "mine" is found in two steps: the account's benutzerId leads to the person with
// the same benutzerId, and that person's name is compared with verantwortlich of the task. If the
// first step finds nobody, the switch is hidden and nothing is filtered.
TEST_F(DailyTodoViewTest, NurMeineNeedsALinkedAccountAndNarrowsToOwnTasks)
{
    Person ich;
    ich.id = QUuid::createUuid();
    ich.name = QStringLiteral("Jana Kühn");
    ich.benutzerId = QStringLiteral("u-7");
    personen->setPersonen({ich});
    personen->save();
    Project p = projects->create(QStringLiteral("Neubau"));
    ProjektAufgabe meine;
    meine.id = QUuid::createUuid();
    meine.titel = QStringLiteral("meine");
    meine.verantwortlich = QStringLiteral("Jana Kühn");
    ProjektAufgabe fremde;
    fremde.id = QUuid::createUuid();
    fremde.titel = QStringLiteral("fremde");
    fremde.verantwortlich = QStringLiteral("Bernd");
    p.aufgaben = {meine, fremde};
    projects->update(p);
    // Stored before the view is made, so the view starts with the setting on. It must have no
    // effect until an account is linked, or tasks would vanish with no switch in sight to bring
    // them back.
    UserDefaults::shared().setBool(QStringLiteral("aufgabenNurMeine"), true);

    auto v = liste(TodoFilter::zeit(A::offen));
    // No account: no switch, every task, although the stored setting is on.
    EXPECT_FALSE(test::kind<QCheckBox>(v, "nurMeineSchalter")->isVisibleTo(v.get()));
    EXPECT_EQ(test::kind<ProjektAufgabenModell>(v, "projektModell")->rowCount(), 2);

    ServerKonto konto;
    konto.url = QStringLiteral("http://127.0.0.1:1");
    // An account is present now, but no person carries this id. That has to behave just like
    // having no account, with both tasks listed.
    konto.benutzerId = QStringLiteral("u-fremd");
    sync->setKonto(konto);
    EXPECT_FALSE(test::kind<QCheckBox>(v, "nurMeineSchalter")->isVisibleTo(v.get()));
    EXPECT_EQ(test::kind<ProjektAufgabenModell>(v, "projektModell")->rowCount(), 2);

    konto.benutzerId = QStringLiteral("u-7");
    sync->setKonto(konto);
    EXPECT_TRUE(test::kind<QCheckBox>(v, "nurMeineSchalter")->isVisibleTo(v.get()));
    EXPECT_TRUE(test::kind<QCheckBox>(v, "nurMeineSchalter")->isChecked());
    // An ASSERT, because the next line reads row 0 of the model and needs it to exist.
    ASSERT_EQ(test::kind<ProjektAufgabenModell>(v, "projektModell")->rowCount(), 1);
    EXPECT_EQ(test::kind<ProjektAufgabenModell>(v, "projektModell")->zeile(0).titel, QStringLiteral("meine"));

    test::kind<QCheckBox>(v, "nurMeineSchalter")->click();
    // The fallback passed is true, so false can only come from a stored value: the click has
    // written the setting and not merely changed the box.
    EXPECT_FALSE(UserDefaults::shared().boolValue(QStringLiteral("aufgabenNurMeine"), true));
    EXPECT_EQ(test::kind<ProjektAufgabenModell>(v, "projektModell")->rowCount(), 2);
    EXPECT_EQ(test::kind<SectionCard>(v, "ausProjekten")->untertitel(), QStringLiteral("2 offene Aufgaben — Klick öffnet die Aufgabe."));
    sync->setKonto(std::nullopt);
}

// Row widgets are compared by pointer. Equal pointers before and after a change mean the same
// widget was kept; rebuilding would cost time in long lists and drop whatever state the row holds.
TEST_F(DailyTodoViewTest, AChangedRecordRebuildsNoOtherRow)
{
    personen->setLoseAufgaben({todo(QStringLiteral("Eins")), todo(QStringLiteral("Zwei"))});
    Project p = projects->create(QStringLiteral("Neubau"));
    for (const char* titel : {"Statik", "Dach"}) {
        ProjektAufgabe t;
        t.id = QUuid::createUuid();
        t.titel = QString::fromUtf8(titel);
        p.aufgaben.push_back(t);
    }
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(900, 600);
    v->show();
    LoseZeile* eins = loseZeile(*v, 0);
    LoseZeile* zwei = loseZeile(*v, 1);
    ProjektZeile* statik = projektZeile(*v, 0);
    ProjektZeile* dach = projektZeile(*v, 1);
    ASSERT_TRUE(eins && zwei && statik && dach);

    // Only task 1 changes. Row 0 has to remain untouched, and row 1 has to stay the same widget
    // while taking over the new title.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.aufgaben[1].titel = QStringLiteral("Dach neu"); }));
    EXPECT_EQ(projektZeile(*v, 0), statik);
    EXPECT_EQ(projektZeile(*v, 1), dach);
    EXPECT_EQ(test::kind<GekuerzteZeile>(dach, "titelText")->text(), QStringLiteral("Dach neu"));

    // A new to-do changes which rows are listed: the rows of the others stay.
    std::vector<LoseAufgabe> lose = personen->loseAufgaben();
    // The title is changed before the insert, which moves every index by one. Afterwards the old
    // rows 0 and 1 are expected at 1 and 2, so they can be matched neither by position nor, for
    // the second, by title; the id is what stays the same.
    lose[1].titel = QStringLiteral("Zwei neu");
    lose.insert(lose.begin(), todo(QStringLiteral("Null")));
    personen->setLoseAufgaben(lose);
    EXPECT_EQ(zeilenTitel(*v), (QStringList{"Null", "Eins", "Zwei neu"}));
    EXPECT_EQ(loseZeile(*v, 1), eins);
    EXPECT_EQ(loseZeile(*v, 2), zwei);
    EXPECT_EQ(projektZeile(*v, 0), statik);
}

TEST_F(DailyTodoViewTest, ARowOpensItsTaskAndTheChipItsProject)
{
    Project p = projects->create(QStringLiteral("Neubau"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = QStringLiteral("Statik");
    // A task in this status still counts as open, so it is listed under "offen".
    t.status = ProjektAufgabe::Status::inTest;
    p.aufgaben = {t};
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(900, 600);
    v->show();
    // Clicked as a user clicks: on the rows as shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    auto* zeile = projektZeile(*v, 0);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(test::kind<Kapsel>(zeile, "projektChip")->sichtbarerText(), QStringLiteral("Neubau"));
    EXPECT_EQ(test::kindWennDa<FristChip>(zeile, "fristChip"), nullptr);

    // The chip lies on the row, so its click must end there: the project opens and the row's own
    // action, opening the task, must not follow.
    QTest::mouseClick(test::kind<Kapsel>(zeile, "projektChip"), Qt::LeftButton);
    EXPECT_EQ(geoeffneteProjekte, QStringList{p.id});
    EXPECT_TRUE(geoeffneteAufgaben.empty());
    // Without a position QTest clicks the middle of the widget, which could meet something other
    // than the title. The title's centre is given so that the click means the row.
    QTest::mouseClick(zeile, Qt::LeftButton, {}, test::kind<GekuerzteZeile>(zeile, "titelText")->geometry().center());
    ASSERT_EQ(geoeffneteAufgaben.size(), 1u);
    EXPECT_EQ(geoeffneteAufgaben[0], (OffeneProjektAufgabe{p.id, t.id}));

    // A changed task updates its row in place.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.aufgaben[0].titel = QStringLiteral("Statik II"); }));
    EXPECT_EQ(projektZeile(*v, 0), zeile);
    EXPECT_EQ(test::kind<GekuerzteZeile>(zeile, "titelText")->text(), QStringLiteral("Statik II"));
}

// A long task title in a narrow list is cut with "…", never mid-letter, and
// the whole title stays its tool tip.
TEST_F(DailyTodoViewTest, ALongTitleInANarrowListEndsWithAnEllipsis)
{
    Project p = projects->create(QStringLiteral("Neubau Stadtwerke"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = QStringLiteral("Budget Straße Größe Termin Meilenstein Übergabe Schnittstelle Dokumentation");
    p.aufgaben = {t};
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(560, 600);
    v->show();
    // The new width reaches the rows through layout events. They have to run before the texts are
    // read, since the title is cut to the width its label really has.
    QCoreApplication::processEvents();
    auto* zeile = projektZeile(*v, 0);
    ASSERT_NE(zeile, nullptr);
    const QLabel* titel = test::kind<GekuerzteZeile>(zeile, "titelText");
    EXPECT_TRUE(titel->text().endsWith(QChar(0x2026))) << titel->text().toStdString();
    // With the "…" taken off, one character, the rest must be the beginning of the full title.
    EXPECT_TRUE(t.titel.startsWith(titel->text().chopped(1)));
    // The cut text has to fit into the label's own area. If it were wider, the label would clip it
    // and a letter could be cut in half.
    EXPECT_LE(titel->fontMetrics().horizontalAdvance(titel->text()), titel->contentsRect().width());
    EXPECT_EQ(titel->toolTip(), t.titel);
    EXPECT_TRUE(test::kind<Kapsel>(zeile, "projektChip")->isVisible());
}

// A long project name is cut in its chip: the rows and the head's "Aus Mail"
// stay within the list.
TEST_F(DailyTodoViewTest, ALongProjectNameIsCutInItsChip)
{
    Project p = projects->create(QStringLiteral("Neubau Verwaltungsgebäude Nordflügel mit Tiefgarage und Anbindung Süd"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = QStringLiteral("Statik");
    p.aufgaben = {t};
    projects->update(p);
    auto v = liste(TodoFilter::zeit(A::offen));
    v->resize(560, 600);
    v->show();
    QCoreApplication::processEvents();
    auto* zeile = projektZeile(*v, 0);
    ASSERT_NE(zeile, nullptr);
    // Brings the row's layout up to date, so that the widths compared next are those of the final
    // arrangement.
    zeile->layout()->activate();
    auto* chip = test::kind<Kapsel>(zeile, "projektChip");
    // sizeHint() is the width the full name would need; a smaller actual width shows that the chip
    // gave way. The accessible name still holds the whole project name.
    EXPECT_LT(chip->width(), chip->sizeHint().width()) << "the chip is cut";
    EXPECT_EQ(chip->accessibleName(), p.name);
    // Maps the right edge of a widget into the view's coordinates. x = width() is the first point
    // past the widget, so a value equal to the view's width still lies within.
    const auto innen = [&](QWidget* w) { return w->mapTo(v.get(), QPoint(w->width(), 0)).x() <= v->width(); };
    EXPECT_TRUE(innen(zeile));
    EXPECT_TRUE(innen(test::kind<QPushButton>(*v, "ausMailKnopf")));
    EXPECT_GE(test::kind<GekuerzteZeile>(zeile, "titelText")->width(), 60);
    // The title comes first: the name gets a third of the row, a short title shows whole.
    EXPECT_LE(chip->width(), zeile->width() / 3);
    EXPECT_EQ(test::kind<GekuerzteZeile>(zeile, "titelText")->text(), t.titel);
}

// In the smallest window the chips of both kinds of row step under a title
// of usual length, which shows whole in either language; in a wider window
// they stay beside it. Either way each row holds what it shows, above the next.
TEST_F(DailyTodoViewTest, AtTheLeastWindowSizeTheChipsGiveTheTitleItsRoom)
{
    // The same title goes into a loose to-do and a project task, so the two kinds of row can be
    // held to one expectation in the loop below.
    const QString titel = QStringLiteral("Angebot Brückenlager prüfen");
    LoseAufgabe a = todo(titel, AufgabenKontext::akquise, dtJetzt.addDays(3));
    a.aufwandPT = 0.25;
    personen->setLoseAufgaben({a, todo(QStringLiteral("Reisekosten"), AufgabenKontext::admin, dtJetzt.addDays(5))});
    personen->save();
    Project p = projects->create(QStringLiteral("Ersatzneubau Brücke Lindenstraße"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = titel;
    t.faellig = Date::fromDateTime(dtJetzt.addDays(2));
    p.aufgaben = {t};
    projects->update(p);

    for (const bool englisch : {false, true}) {
        // An optional, so that the English pass can switch the language for its whole length and
        // the German pass not at all. It is declared outside the if; inside, the language would
        // switch back before the window is made.
        std::optional<test::Englisch> sprache;
        if (englisch)
            sprache.emplace();
        MainWindow& w = fenster();
        w.show();
        const struct {
            // Only at the window's minimum size are the chips expected below the title. The other
            // two sizes must keep them beside it.
            QSize groesse;
            bool darunter;
        } faelle[] = {{w.minimumSize(), true}, {{1024, 700}, false}, {{1600, 1000}, false}};
        for (const auto& fall : faelle) {
            w.resize(fall.groesse);
            // A resize may take effect later, when the window system has answered, so the size is
            // awaited before anything is measured.
            ASSERT_TRUE(test::warteBis([&] { return w.size() == fall.groesse; }));
            w.showArea(SidebarMode::aufgaben);
            w.setAufgabenFilter(TodoFilter::zeit(A::offen));
            QTest::qWait(30);
            // Fetched anew for each size, because setting the filter can replace the list and
            // leave an older pointer dangling.
            DailyTodoView* v = w.aufgaben().tagesliste();
            ASSERT_NE(v, nullptr);
            const std::string wo = (englisch ? "English at " : "German at ") + std::to_string(fall.groesse.width()) + "×"
                                   + std::to_string(fall.groesse.height());
            for (QWidget* zeile : {static_cast<QWidget*>(loseZeile(*v, 0)), static_cast<QWidget*>(projektZeile(*v, 0))}) {
                ASSERT_NE(zeile, nullptr) << wo;
                const std::string art = zeile->metaObject()->className();
                EXPECT_EQ(test::kind<GekuerzteZeile>(zeile, "titelText")->text().toStdString(), titel.toStdString()) << art << ", " << wo;
                const auto* chips = test::kind<ChipReihe>(zeile, "chipReihe");
                EXPECT_EQ(chips->darunter(), fall.darunter) << art << ", " << wo;
                // The chips' rectangle is moved into the row's coordinates and must lie inside it
                // completely. Chips that stepped below the title without the row growing would
                // fail here.
                EXPECT_TRUE(zeile->rect().contains(QRect(chips->mapTo(zeile, QPoint(0, 0)), chips->size())))
                    << art << ", " << wo;
            }
            // QRect::bottom() is top + height - 1, so for rows that touch it is one less than the
            // next top. Anything above the next top means an overlap.
            EXPECT_LE(loseZeile(*v, 0)->geometry().bottom(), loseZeile(*v, 1)->geometry().top()) << wo;
        }
        // Ends the window before sprache goes out of scope, so that fenster() makes one in the
        // language of the next pass.
        window.reset();
    }
}

TEST_F(DailyTodoViewTest, APromotedToDoBecomesAProjectTheWindowShows)
{
    MainWindow& w = fenster();
    w.showArea(SidebarMode::aufgaben);
    LoseAufgabe lead = todo(QStringLiteral("Lead Stadtwerke"), AufgabenKontext::lead);
    lead.notiz = QStringLiteral("Ausschreibung im Mai");
    lead.verlauf = {NotizEintrag::neu(QStringLiteral("Kontakt"))};
    LoseAufgabe privat = todo(QStringLiteral("Umzug"), AufgabenKontext::privat);
    personen->setLoseAufgaben({lead, privat});
    personen->save();
    auto* v = w.aufgaben().tagesliste();
    ASSERT_NE(v, nullptr);
    // Taken before the promotion, which must count as exactly two changes of the project store
    // further down.
    const qint64 zaehler = projects->changeCounter();

    auto* zeile = loseZeile(*v, 0);
    zeile->menu()->actions()[1]->trigger(); // "Zu Projekt machen"
    ASSERT_EQ(projects->projects().size(), 1u);
    // A reference into the store's own list. It is used up to the check of the file and no longer,
    // since the second promotion below adds a project and may move the elements.
    const Project& neu = projects->projects()[0];
    EXPECT_EQ(neu.name, QStringLiteral("Lead Stadtwerke"));
    EXPECT_EQ(neu.notes, QStringLiteral("Ausschreibung im Mai"));
    // The context decides the group: a to-do of the kind "lead" lands in "Leads", while the
    // private one promoted later gets an empty group. Title and note become the project's name and
    // notes.
    EXPECT_EQ(neu.gruppe, QStringLiteral("Leads"));
    EXPECT_FALSE(neu.kuerzel.isEmpty());
    EXPECT_EQ(projects->changeCounter(), zaehler + 2);
    EXPECT_EQ(w.currentArea(), SidebarMode::projects);
    EXPECT_EQ(w.projectSelection(), std::optional<QString>(neu.id));
    // The to-do goes once the project is on disk.
    ASSERT_TRUE(test::warteBis([&] { return personen->loseAufgaben().size() == 1u; }));
    auto datei = gespeichert();
    ASSERT_EQ(datei.size(), 1u);
    EXPECT_EQ(datei[0].titel, QStringLiteral("Umzug"));
    projects->flush();
    // A fresh store reads the file, so the group is shown to be on disk and not just in memory.
    // The flush before it makes sure the file is current.
    EXPECT_EQ(ProjectStore().project(neu.id)->gruppe, QStringLiteral("Leads"));

    Clock::advance(2000); // project ids are creation seconds
    w.showArea(SidebarMode::aufgaben);
    v = w.aufgaben().tagesliste();
    ASSERT_TRUE(v->zuProjekt(privat.id));
    const Project* zweites = projects->project(w.projectSelection());
    ASSERT_NE(zweites, nullptr);
    EXPECT_EQ(zweites->name, QStringLiteral("Umzug"));
    EXPECT_TRUE(zweites->notes.isEmpty());
    EXPECT_TRUE(zweites->gruppe.isEmpty());
    ASSERT_TRUE(test::warteBis([&] { return personen->loseAufgaben().empty(); }));
    EXPECT_TRUE(gespeichert().empty());
}

// While the projects file cannot be written, the promoted to-do stays in the
// pool: a quit then loses neither. The next save that works completes the step.
TEST_F(DailyTodoViewTest, APromotedToDoLeavesThePoolOnlyOnceItsProjectIsWritten)
{
    LoseAufgabe a = todo(QStringLiteral("Lead"), AufgabenKontext::lead);
    personen->setLoseAufgaben({a});
    personen->save();
    auto v = liste(TodoFilter::zeit(A::offen));
    const QString datei = dataDir() + QStringLiteral("/projects.json");
    // A directory with something in it now stands where the file belongs, so neither writing nor
    // renaming onto that path can succeed. This makes the save fail without touching permissions,
    // which a test run as root would ignore.
    QFile::remove(datei);
    ASSERT_TRUE(QDir().mkpath(datei + QStringLiteral("/drin")));

    // True although nothing can be written yet: the project exists in memory, and only the removal
    // of the to-do waits for the file.
    ASSERT_TRUE(v->zuProjekt(a.id));
    ASSERT_TRUE(test::warteBis([&] { return projects->speicherFehler().has_value(); }, 10000));
    // Gives anything queued by the failed save its turn. If the to-do were removed on failure as
    // well, it would be gone by the next line.
    QCoreApplication::processEvents();
    EXPECT_EQ(gespeichert().size(), 1u);

    ASSERT_TRUE(QDir(datei).removeRecursively());
    // The path is free again, but it takes another change to cause a new save. Any edit of the
    // project will do; its success is what lets the to-do go.
    EXPECT_TRUE(projects->aendern(projects->projects()[0].id, [](Project& p) { p.notes = QStringLiteral("später"); }));
    ASSERT_TRUE(test::warteBis([&] { return personen->loseAufgaben().empty(); }, 10000));
    EXPECT_TRUE(gespeichert().empty());
    projects->flush();
    EXPECT_TRUE(ProjectStore().project(projects->projects()[0].id));
}

TEST_F(DailyTodoViewTest, PromotionIsRefusedWhileTheProjectFileIsLocked)
{
    // The stores are closed before the file is overwritten, so that none of them writes over the
    // broken content. stores() below then loads it anew and has to report the error.
    schliessen();
    QDir().mkpath(dataDir());
    QFile kaputt(dataDir() + QStringLiteral("/projects.json"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("{ kaputt");
    kaputt.close();
    stores();
    ASSERT_TRUE(projects->ladeFehler().has_value());
    LoseAufgabe a = todo(QStringLiteral("Lead"), AufgabenKontext::lead);
    personen->setLoseAufgaben({a});
    personen->save();
    auto v = liste(TodoFilter::zeit(A::offen));

    // Refusal must leave no trace: no project in memory, no callback and the to-do still in its
    // file. Otherwise the user would have a project that cannot be saved.
    EXPECT_FALSE(v->zuProjekt(a.id));
    EXPECT_TRUE(projects->projects().empty());
    EXPECT_TRUE(angelegteProjekte.isEmpty());
    EXPECT_EQ(gespeichert().size(), 1u);
    EXPECT_TRUE(test::kind<QLabel>(v, "meldung")->isVisibleTo(v.get()));
    // The view shows the store's own error text unchanged, so the user reads why the file is
    // locked and not just that the step failed.
    EXPECT_EQ(test::kind<QLabel>(v, "meldung")->text(), *projects->ladeFehler());
}

// Another filter makes a fresh list; a topic typed and not yet filed stays
// in the capture field, and filed it is gone from there.
TEST_F(DailyTodoViewTest, TextTypedForANewTopicOutlivesAnotherFilter)
{
    MainWindow& w = fenster();
    w.showArea(SidebarMode::aufgaben);
    w.setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::offen));
    // tagesliste() is asked again after each change of filter, since the list it returned before
    // has been replaced. The text has to be carried from one list to the next, here over "woche"
    // and back.
    QTest::keyClicks(test::kind<QLineEdit>(w.aufgaben().tagesliste(), "erfassFeld"), QStringLiteral("Angebot Stadtwerke"));
    w.setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::woche));
    w.setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::offen));
    auto* feld = test::kind<QLineEdit>(w.aufgaben().tagesliste(), "erfassFeld");
    EXPECT_EQ(feld->text(), QStringLiteral("Angebot Stadtwerke"));
    QTest::keyClick(feld, Qt::Key_Return);
    w.setAufgabenFilter(TodoFilter::zeit(TodoFilter::Art::heute));
    EXPECT_TRUE(test::kind<QLineEdit>(w.aufgaben().tagesliste(), "erfassFeld")->text().isEmpty());
}

TEST_F(DailyTodoViewTest, TheMainWindowShowsTheDailyListOfTheChosenFilter)
{
    MainWindow& w = fenster();
    w.showArea(SidebarMode::aufgaben);
    w.setAufgabenFilter(TodoFilter::fuer(AufgabenKontext::admin));
    auto* v = w.aufgaben().tagesliste();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(test::kind<GekuerzteZeile>(v, "listenTitel")->voll(), QStringLiteral("Admin"));
    EXPECT_EQ(w.detailStapel()->currentWidget(), v);

    Project p = projects->create(QStringLiteral("Neubau"));
    ProjektAufgabe t;
    t.id = QUuid::createUuid();
    t.titel = QStringLiteral("Statik & Prüfung");
    p.aufgaben = {t};
    projects->update(p);
    // Returns the open sheet without waiting for it to be closed, so the test can look at it and
    // close it. The title is isolated for mixed writing directions and keeps its "&".
    QDialog* blatt = w.aufgaben().aufgabeOeffnen({p.id, t.id});
    ASSERT_NE(blatt, nullptr);
    EXPECT_EQ(blatt->windowTitle(), isoliert(QStringLiteral("Statik & Prüfung")));
    EXPECT_GE(blatt->minimumWidth(), 460);
    blatt->close();
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// The list is kept in a member because the sheet is looked up below it and has to stay alive for
// the whole test. A second oeffnen() replaces the list, so pointers to the earlier sheet or its
// rows must not be used after it.
class LoseAufgabeEditorTest : public DailyTodoViewTest {
protected:
    // One stored to-do, numbered, and its editor opened from the list.
    LoseAufgabeEditor* oeffnen(LoseAufgabe a)
    {
        personen->setLoseAufgaben({a});
        personen->save();
        m_liste = liste(TodoFilter::zeit(A::offen));
        m_liste->show();
        QTest::mouseClick(loseZeile(*m_liste, 0), Qt::LeftButton, {}, QPoint(120, 8));
        return test::kind<LoseAufgabeEditor>(m_liste, "editor");
    }
    // Needs at least one to-do in the pool, as front() of an empty vector is undefined. The
    // reference points into the store, so a caller that wants to change the record takes a copy
    // first.
    const LoseAufgabe& jetzt() const { return personen->loseAufgaben().front(); }

    std::unique_ptr<DailyTodoView> m_liste;
};

TEST_F(LoseAufgabeEditorTest, EveryFieldWritesThroughAtOnce)
{
    Person ada;
    ada.id = QUuid::createUuid();
    ada.name = QStringLiteral("Ada & Co");
    personen->setPersonen({ada});
    LoseAufgabe a = todo(QStringLiteral(""));
    LoseAufgabeEditor* e = oeffnen(a);
    ASSERT_NE(e, nullptr);
    // The to-do was handed over without a number; storing it gave it the first one, 1, which the
    // badge shows as "A-1".
    EXPECT_EQ(teil<QLabel>(e, "nummerBadge")->text(), QStringLiteral("A-1"));
    EXPECT_TRUE(teil<QLabel>(e, "nummerBadge")->isVisibleTo(e));
    EXPECT_EQ(test::kind<LoseAufgabeEditor>(m_liste, "editor")->aufgabeId(), a.id);

    const qint64 vorher = personen->changeCounter();
    teil<QLineEdit>(e, "titelFeld")->setFocus();
    QTest::keyClicks(teil<QLineEdit>(e, "titelFeld"), QStringLiteral("Abc"));
    // Three letters make three changes: the title is written with each keystroke, so nothing typed
    // there waits for the field to be left.
    EXPECT_EQ(personen->changeCounter(), vorher + 3);
    EXPECT_EQ(jetzt().titel, QStringLiteral("Abc"));
    // The list row follows the edit without being rebuilt.
    auto* zeile = loseZeile(*m_liste, 0);
    EXPECT_EQ(test::kind<GekuerzteZeile>(zeile, "titelText")->text(), QStringLiteral("Abc"));

    teil<QComboBox>(e, "kontextAuswahl")->setCurrentIndex(2);
    // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so the test
    // sends the signal itself. Without it the stored context would stay as it was.
    Q_EMIT teil<QComboBox>(e, "kontextAuswahl")->activated(2);
    EXPECT_EQ(jetzt().kontext, AufgabenKontext::akquise);
    EXPECT_EQ(test::kind<Kapsel>(zeile, "kontextKapsel")->sichtbarerText(), QStringLiteral("Akquise"));

    ASSERT_EQ(teil<QComboBox>(e, "verantwortlichAuswahl")->count(), 2);
    EXPECT_EQ(teil<QComboBox>(e, "verantwortlichAuswahl")->itemText(0), QStringLiteral("— niemand —"));
    EXPECT_EQ(teil<QComboBox>(e, "verantwortlichAuswahl")->itemText(1), QStringLiteral("Ada & Co")) << "a combo box shows \"&\" as it is";
    // The signal is sent without moving the current index, so the editor has to go by the index it
    // is given. Entry 1 is the first person; entry 0 stands for nobody and clears the id.
    Q_EMIT teil<QComboBox>(e, "verantwortlichAuswahl")->activated(1);
    EXPECT_EQ(jetzt().verantwortlichId, std::optional<QUuid>(ada.id));
    Q_EMIT teil<QComboBox>(e, "verantwortlichAuswahl")->activated(0);
    EXPECT_FALSE(jetzt().verantwortlichId.has_value());

    teil<WachsFeld>(e, "beschreibungFeld")->setFocus();
    QTest::keyClicks(teil<WachsFeld>(e, "beschreibungFeld"), QStringLiteral("Worum"));
    EXPECT_EQ(jetzt().notiz, QStringLiteral("Worum"));

    personen->flush();
    EXPECT_EQ(gespeichert().front().notiz, QStringLiteral("Worum"));
}

TEST_F(LoseAufgabeEditorTest, AnUnknownResponsibleIdStaysUntilSomeoneIsPicked)
{
    LoseAufgabe a = todo(QStringLiteral("Thema"));
    const QUuid fremd = QUuid::createUuid();
    a.verantwortlichId = fremd;
    LoseAufgabeEditor* e = oeffnen(a);
    // The id belongs to nobody in the list, so the box shows no entry at all. Showing "niemand"
    // would be wrong, and saving it along with the title would lose an id whose person may still
    // arrive.
    EXPECT_EQ(teil<QComboBox>(e, "verantwortlichAuswahl")->currentIndex(), -1);
    QTest::keyClicks(teil<QLineEdit>(e, "titelFeld"), QStringLiteral("!"));
    EXPECT_EQ(gespeichert().front().verantwortlichId, std::optional<QUuid>(fremd));
}

TEST_F(LoseAufgabeEditorTest, DueDateToggleAndDayPickKeepTheTimeOfDay)
{
    LoseAufgabeEditor* e = oeffnen(todo(QStringLiteral("Thema")));
    EXPECT_FALSE(teil<QDateEdit>(e, "fristDatum")->isVisibleTo(e));
    teil<QCheckBox>(e, "fristSchalter")->click();
    // Switching the due date on sets the start of today, 0:00, and not the current 9:30.
    EXPECT_EQ(jetzt().faellig, Date::fromDateTime(dtJetzt.date().startOfDay()));
    EXPECT_TRUE(teil<QDateEdit>(e, "fristDatum")->isVisibleTo(e));
    EXPECT_EQ(teil<QDateEdit>(e, "fristDatum")->date(), dtJetzt.date());

    // A stored time of day survives picking another day.
    personen->updateLoseAufgabe([&] {
        // Takes a copy, since jetzt() refers into the store and the changed record has to go
        // through updateLoseAufgabe() for the sheet to hear of it.
        LoseAufgabe x = jetzt();
        x.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 12), QTime(14, 45)));
        return x;
    }());
    // Only the day is replaced: 12 March at 14:45 becomes 20 March at 14:45. Writing the picked
    // date alone would set the time back to midnight.
    e->tagGewaehlt(QDate(2026, 3, 20));
    EXPECT_EQ(jetzt().faellig, Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(14, 45))));

    teil<QCheckBox>(e, "fristSchalter")->click();
    EXPECT_FALSE(jetzt().faellig.has_value());
    EXPECT_FALSE(teil<QDateEdit>(e, "fristDatum")->isVisibleTo(e));
}

TEST_F(LoseAufgabeEditorTest, TheDueDateReadsInTheInterfaceLanguage)
{
    // Made before the sheet, because the date's format is set for the language in force. 20 March
    // reads month first, as "3/20/26".
    test::Englisch englisch;
    LoseAufgabe a = todo(QStringLiteral("Thema"));
    a.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    LoseAufgabeEditor* e = oeffnen(a);
    EXPECT_EQ(teil<QDateEdit>(e, "fristDatum")->text(), QStringLiteral("3/20/26"));
}

TEST_F(LoseAufgabeEditorTest, EffortIsReadInTheLocaleAndOnlyFiniteNumbersAreWritten)
{
    LoseAufgabe a = todo(QStringLiteral("Thema"));
    a.aufwandPT = 2;
    LoseAufgabeEditor* e = oeffnen(a);
    EXPECT_EQ(teil<QLineEdit>(e, "aufwandFeld")->text(), QStringLiteral("2"));

    const auto tippen = [&](const QString& text) {
        teil<QLineEdit>(e, "aufwandFeld")->setFocus();
        // Selects the old text so that the typed one replaces it; otherwise "1,5" would be added
        // to the "2" already there.
        teil<QLineEdit>(e, "aufwandFeld")->selectAll();
        QTest::keyClicks(teil<QLineEdit>(e, "aufwandFeld"), text);
    };
    tippen(QStringLiteral("1,5"));
    EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2)) << "written when the field is left";
    QTest::keyClick(teil<QLineEdit>(e, "aufwandFeld"), Qt::Key_Return);
    EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(1.5));
    auto* zeile = loseZeile(*m_liste, 0);
    EXPECT_EQ(test::kind<QLabel>(zeile, "aufwandText")->text(), QStringLiteral("1,5 PT"));

    // The entries fail in different ways: "1e400" is beyond the range of a double, "inf" and "nan"
    // are not finite, and "1.5" has a point where German uses a comma. None may reach the store,
    // where 1.5 has to remain.
    for (const char* falsch : {"1e400", "inf", "nan", "-", "1,2,3", "abc", "1.5"}) {
        tippen(QString::fromLatin1(falsch));
        EXPECT_FALSE(teil<QLineEdit>(e, "aufwandFeld")->styleSheet().isEmpty()) << falsch; // shown as invalid
        QTest::keyClick(teil<QLineEdit>(e, "aufwandFeld"), Qt::Key_Return);
        EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(1.5)) << falsch;
        // Leaving the field shows what is stored.
        EXPECT_EQ(teil<QLineEdit>(e, "aufwandFeld")->text(), QStringLiteral("1,5")) << falsch;
        EXPECT_TRUE(teil<QLineEdit>(e, "aufwandFeld")->styleSheet().isEmpty()) << falsch;
    }

    // An emptied field is a valid entry and means no effort. It has to be told apart from
    // unreadable text, which leaves the stored value alone.
    teil<QLineEdit>(e, "aufwandFeld")->selectAll();
    QTest::keyClick(teil<QLineEdit>(e, "aufwandFeld"), Qt::Key_Delete);
    QTest::keyClick(teil<QLineEdit>(e, "aufwandFeld"), Qt::Key_Return);
    EXPECT_FALSE(jetzt().aufwandPT.has_value());
    EXPECT_FALSE(test::kind<QLabel>(zeile, "aufwandText")->isVisibleTo(zeile)); // no effort, no text

    // The unit the field's caption names may follow the number.
    tippen(QStringLiteral("2,5 PT"));
    EXPECT_TRUE(teil<QLineEdit>(e, "aufwandFeld")->styleSheet().isEmpty());
    QTest::keyClick(teil<QLineEdit>(e, "aufwandFeld"), Qt::Key_Return);
    EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2.5));

    // The pool file stays readable whatever was typed.
    personen->flush();
    // A fresh store must load the file without an error. JSON has no notation for infinity or NaN,
    // so a value of that kind let through could spoil the whole pool.
    PersonStore frisch;
    EXPECT_FALSE(frisch.ladeFehler().has_value());
    EXPECT_EQ(frisch.loseAufgaben().size(), 1u);
}

// Effort that is no number is named at the field with the number meant:
// Return keeps the sheet open with the text to correct; left, the field shows
// the stored effort again.
TEST_F(LoseAufgabeEditorTest, EffortThatIsNoNumberIsNamedAtTheField)
{
    LoseAufgabe a = todo(QStringLiteral("Thema"));
    a.aufwandPT = 2;
    LoseAufgabeEditor* e = oeffnen(a);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
    auto* feld = teil<QLineEdit>(e, "aufwandFeld");
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, QStringLiteral("1.5"));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_TRUE(e->isVisible()) << "the sheet stays open";
    EXPECT_EQ(feld->text(), QStringLiteral("1.5"));
    EXPECT_EQ(FeldHinweis::text(feld), QStringLiteral("„1.5“ ist hier keine Zahl — schreibe 1,5"));
    EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2));

    // Tab leaves the field, unlike Return above. The text falls back to the stored "2", but the
    // message stays, so the user can still read why the entry was not taken.
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2));
    EXPECT_EQ(feld->text(), QStringLiteral("2"));
    EXPECT_EQ(FeldHinweis::text(feld), QStringLiteral("„1.5“ ist hier keine Zahl — schreibe 1,5"));
}

// Typed text that does not read holds the sheet: "Fertig" clicked straight
// from the field and the first Escape bring the field back with its text,
// its message and the keyboard; the next Escape is the user's choice and
// closes (a date field's own Escape first gives its text up and shows the
// stored date). Nothing is stored from the text.
TEST_F(LoseAufgabeEditorTest, TextThatDoesNotReadHoldsTheSheetUntilClosedTwice)
{
    struct Fall {
        const char* feld;
        QString getippt;
        QString aufgegeben; // shown after the field's own Escape, when it has one
    };
    // February has no 31st, so the second text looks like a date and still is none. The third
    // value is filled for the date field alone, as it takes one Escape for itself and returns to
    // the stored 21 January.
    const Fall faelle[] = {{"aufwandFeld", u"1.5"_s, {}}, {"fristDatum", u"31.02.27"_s, u"21.01.27"_s}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        LoseAufgabe a = todo(u"Thema"_s, AufgabenKontext::intern, QDateTime(QDate(2027, 1, 21), QTime(9, 0)));
        a.aufwandPT = 2;
        LoseAufgabeEditor* e = oeffnen(a);
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        // Closing may delete the sheet. The QPointer then turns null, where the plain pointer e
        // would dangle.
        QPointer<LoseAufgabeEditor> offen(e);
        auto* feld = teil<QWidget>(e, f.feld);
        // The effort field is a line edit itself, while the date field has one inside. Text is
        // read and selected through this pointer in both cases.
        auto* zeile = qobject_cast<QLineEdit*>(feld) ? qobject_cast<QLineEdit*>(feld) : feld->findChild<QLineEdit*>();
        feld->setFocus();
        zeile->selectAll();
        QTest::keyClicks(feld, f.getippt);
        const auto gehalten = [&](const char* wie) {
            SCOPED_TRACE(wie);
            EXPECT_TRUE(e->isVisible()) << "the sheet stays open";
            EXPECT_EQ(zeile->text(), f.getippt);
            EXPECT_TRUE(FeldHinweis::text(feld).contains(f.getippt)) << FeldHinweis::text(feld).toStdString();
            // A field can hand its focus to a proxy, which is then the widget that reports it;
            // comparing with the field alone would fail although the keyboard is in the right
            // place.
            EXPECT_EQ(QApplication::focusWidget(), feld->focusProxy() ? feld->focusProxy() : feld);
        };
        QPushButton* fertig = nullptr;
        for (QPushButton* k : e->findChildren<QPushButton*>())
            if (k->text() == u"Fertig"_s)
                fertig = k;
        ASSERT_NE(fertig, nullptr);
        fertig->setFocus(Qt::MouseFocusReason); // as the press of a click moves it
        QTest::mouseClick(fertig, Qt::LeftButton);
        gehalten("Fertig");
        // Sent to the sheet, not to the field, so this is the sheet's first Escape even for the
        // date field. The later ones go to the widget with the focus, as real keys would.
        QTest::keyClick(e, Qt::Key_Escape);
        gehalten("first Escape");
        if (!f.aufgegeben.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(zeile->text(), f.aufgegeben);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // deleteLater() takes effect in an event loop, which this test does not run here. The
        // pending deletions are sent by hand, so the check below accepts a sheet that is gone as
        // well as one that is hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(offen.isNull() || !offen->isVisible()) << "the next Escape closes";
        EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2));
        EXPECT_EQ(jetzt().faellig->toDateTime().date(), QDate(2027, 1, 21));
    }
}

// What was typed and not yet confirmed is kept however the sheet closes, also
// when its window's focus change comes late or not at all.
TEST_F(LoseAufgabeEditorTest, TypedEffortAndLogEntryAreStoredWhenTheSheetCloses)
{
    // Each way closes the sheet differently. In the second the window is never activated on
    // purpose, so storing cannot rely on the field losing the focus.
    struct Weg {
        const char* name;
        bool aktiv;
        std::function<void(LoseAufgabeEditor*)> schliessen;
    };
    const std::vector<Weg> wege{
        {"Escape", true, [](LoseAufgabeEditor* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"close control, window not active", false, [](LoseAufgabeEditor* e) { e->close(); }},
    };
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.name);
        LoseAufgabeEditor* e = oeffnen(todo(QStringLiteral("Thema")));
        if (weg.aktiv) {
            e->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        }
        QTest::keyClicks(teil<WachsFeld>(e, "eintragFeld"), QStringLiteral("Angerufen"));
        // Moves on to the effort without submitting the log entry, so two unconfirmed texts are
        // open when the sheet closes. Both have to be stored.
        teil<QLineEdit>(e, "aufwandFeld")->setFocus();
        QTest::keyClicks(teil<QLineEdit>(e, "aufwandFeld"), QStringLiteral("2,5"));
        weg.schliessen(e);
        EXPECT_EQ(jetzt().aufwandPT, std::optional<double>(2.5));
        ASSERT_EQ(jetzt().verlauf.size(), 1u);
        EXPECT_EQ(jetzt().verlauf.front().text, QStringLiteral("Angerufen"));
        EXPECT_EQ(gespeichert().front().verlauf.size(), 1u);
    }
}

TEST_F(LoseAufgabeEditorTest, TheLogAddsTrimmedEntriesAtTheEndAndShowsTheNewestFirst)
{
    LoseAufgabe a = todo(QStringLiteral("Thema"));
    NotizEintrag erst = NotizEintrag::neu(QStringLiteral("gleichzeitig 1"));
    NotizEintrag zweit = NotizEintrag::neu(QStringLiteral("gleichzeitig 2"));
    // Equal times make the order between the two depend on the sort alone: entries of the same
    // moment must keep the order in which they are stored.
    zweit.zeit = erst.zeit;
    a.verlauf = {erst, zweit};
    LoseAufgabeEditor* e = oeffnen(a);
    EXPECT_FALSE(teil<QLabel>(e, "verlaufLeer")->isVisibleTo(e));

    teil<WachsFeld>(e, "eintragFeld")->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(teil<QToolButton>(e, "eintragKnopf")->isEnabled());
    QTest::keyClick(teil<WachsFeld>(e, "eintragFeld"), Qt::Key_Return);
    EXPECT_EQ(jetzt().verlauf.size(), 2u);
    EXPECT_EQ(teil<WachsFeld>(e, "eintragFeld")->text(), QStringLiteral("   "));
    teil<WachsFeld>(e, "eintragFeld")->setPlainText(QStringLiteral("\n\n"));
    // Line breaks alone leave the button enabled, unlike spaces, yet the click adds nothing. The
    // check for an empty entry therefore has to be made when adding too, and the text stays in the
    // field.
    EXPECT_TRUE(teil<QToolButton>(e, "eintragKnopf")->isEnabled());
    teil<QToolButton>(e, "eintragKnopf")->click();
    EXPECT_EQ(jetzt().verlauf.size(), 2u);
    EXPECT_EQ(teil<WachsFeld>(e, "eintragFeld")->text(), QStringLiteral("\n\n"));

    Clock::advance(60 * 1000);
    teil<WachsFeld>(e, "eintragFeld")->setPlainText(QStringLiteral(" \n Rückruf \n"));
    QTest::keyClick(teil<WachsFeld>(e, "eintragFeld"), Qt::Key_Return);
    ASSERT_EQ(jetzt().verlauf.size(), 3u);
    EXPECT_EQ(jetzt().verlauf.back().text, QStringLiteral("Rückruf"));
    EXPECT_EQ(jetzt().verlauf.back().zeit, Date::fromDateTime(dtJetzt.addSecs(60)));
    EXPECT_TRUE(teil<WachsFeld>(e, "eintragFeld")->text().isEmpty());
    // Stored at the end but shown first: the new entry is a minute younger than the other two,
    // which follow in their stored order.
    EXPECT_EQ(e->verlaufTexte(), (QStringList{"Rückruf", "gleichzeitig 1", "gleichzeitig 2"}));

    // The delete button of an entry asks nothing; the other entries keep their rows.
    const qint64 vorher = personen->changeCounter();
    const std::vector<QWidget*> zeilen = e->findChild<ZeilenListe*>()->zeilen();
    ASSERT_EQ(zeilen.size(), 3u);
    // If the list were rebuilt after the deletion, these two would turn null. They are also
    // compared with the remaining rows below, so the widgets must be the same ones.
    const QPointer<QWidget> oben = zeilen[0], unten = zeilen[2];
    zeilen[1]->findChild<QToolButton*>()->click();
    EXPECT_FALSE(ModalQuestion::lastQuestion().has_value());
    EXPECT_EQ(personen->changeCounter(), vorher + 1);
    EXPECT_EQ(e->verlaufTexte(), (QStringList{"Rückruf", "gleichzeitig 2"}));
    ASSERT_TRUE(oben && unten);
    EXPECT_EQ(e->findChild<ZeilenListe*>()->zeilen(), (std::vector<QWidget*>{oben.data(), unten.data()}));
    EXPECT_EQ(gespeichert().front().verlauf.size(), 2u);
}

TEST_F(LoseAufgabeEditorTest, DeletingAsksAndClosesAndAVanishedToDoEmptiesTheSheet)
{
    LoseAufgabe a = todo(QString());
    LoseAufgabeEditor* e = oeffnen(a);
    QPointer<LoseAufgabeEditor> offen(e);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<QPushButton>(e, "loeschenKnopf")->click();
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, QStringLiteral("„\u2068\u2069“ wird gelöscht — samt Notizen und Verlauf."));
    EXPECT_EQ(gespeichert().size(), 1u);
    EXPECT_TRUE(e->isVisible());

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    teil<QPushButton>(e, "loeschenKnopf")->click();
    EXPECT_TRUE(gespeichert().empty());
    // Either outcome is fine: the sheet may be deleted already or merely closed and waiting for
    // it.
    EXPECT_TRUE(!offen || !offen->isVisible());

    // A sync that takes the to-do away: the form goes, writes go nowhere.
    LoseAufgabe b = todo(QStringLiteral("Sync"));
    e = oeffnen(b);
    QTest::keyClicks(teil<WachsFeld>(e, "eintragFeld"), QStringLiteral("unsent"));
    // Empties the pool while the sheet is open with an unsent log entry, as a sync could. The
    // sheet has to notice that its record is gone and hide the form.
    personen->setLoseAufgaben({});
    EXPECT_FALSE(teil<QWidget>(e, "formular")->isVisibleTo(e));
    EXPECT_FALSE(teil<QLabel>(e, "nummerBadge")->isVisibleTo(e));
    QTest::keyClicks(teil<QLineEdit>(e, "titelFeld"), QStringLiteral("x"));
    EXPECT_TRUE(personen->loseAufgaben().empty()); // nothing re-created
    // Closing normally stores what is still typed, as the test of the closing ways shows. Here the
    // record no longer exists, and the unsent entry must not bring it back.
    teil<QPushButton>(e, "fertigKnopf")->click();
    EXPECT_TRUE(personen->loseAufgaben().empty());
}

} // namespace
} // namespace kx
