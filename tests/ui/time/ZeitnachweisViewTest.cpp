/*
 * Checks the view that lists booked hours by day for one week or one day, with totals, filter and
 * links to projects. A test books entries through the project store, builds the view, then reads
 * its texts and rows or clicks its controls. Expected dates count from a present of Wednesday, 29
 * July 2026, unless uhrAuf moves the clock. Several tests book more while the view is open, so
 * they also require it to follow store changes without a reload call. The span and the person
 * filter live in UserDefaults, which outlives a single view, so a setting written earlier in a
 * test shapes the views built later.
 */
#include "base/Tageswechsel.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/GekuerzterKnopf.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/ZeitAnsichtFixture.h"
#include "ui/time/ZeitnachweisView.h"
#include "base/Tageswechsel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kx {
namespace {

using namespace test;
using Spanne = ZeitnachweisView::Spanne;

// Starts each test with one project holding one task. web and konzept are values taken during
// setup, so tests use their ids to reach the current data in the store.
class NachweisTest : public ZeitAnsichtFixture {
protected:
    void SetUp() override
    {
        // The base comes first because projekt and aufgabe need the stores it provides.
        ZeitAnsichtFixture::SetUp();
        // The answer set with setNextAnswer is static, so it is cleared on both sides of a test
        // and cannot answer a question in the next one.
        ModalQuestion::reset();
        web = projekt(QStringLiteral("Website"), "2026-07-02 09:00");
        konzept = aufgabe(web, QStringLiteral("Konzept"));
    }
    void TearDown() override
    {
        ModalQuestion::reset();
        ZeitAnsichtFixture::TearDown();
    }

    // The callback captures the fixture, so the view must go before it does. Holding the pointer
    // in a local of the test body ensures that, as locals die before TearDown runs.
    std::unique_ptr<ZeitnachweisView> ansicht()
    {
        return std::make_unique<ZeitnachweisView>(
            ZeitnachweisView::Quellen{*projekte, *personen, *sync, UserDefaults::shared()},
            [this](const QString& id) { geoeffnet.append(id); });
    }

    // Static, so that a lambda without a captured fixture can call it too. A billing type or
    // person is set on the returned entry by the tests that need one.
    static Taetigkeit notiert(double stunden, const char* datum, const char* notiz, bool fakturierbar = true)
    {
        Taetigkeit t = eintrag(stunden, ortszeit(datum));
        t.notiz = QString::fromUtf8(notiz);
        t.fakturierbar = fakturierbar;
        return t;
    }

    // Books through the store's aendern, the route by which an open view learns of the entry. A
    // refused change is reported as a failure, but the test runs on.
    void aufAufgabe(const QString& projektId, const QUuid& aufgabeId, const Taetigkeit& t)
    {
        EXPECT_TRUE(projekte->aendern(projektId, [&](Project& p) { Zeitbuchung::lege(t, aufgabeId, p); }));
    }

    // Reads the view's bookings instead of its row widgets, so the result does not depend on how
    // many rows have been built. The order is the view's own, newest first.
    static QStringList notizen(const ZeitnachweisView& v)
    {
        QStringList out;
        for (const auto& b : v.buchungen())
            out.append(b.taetigkeit.notiz);
        return out;
    }

    // Gives "title|subtitle" for each card from top to bottom. A card without a subtitle ends in
    // the bare bar.
    static QStringList karten(const ZeitnachweisView& v)
    {
        QStringList out;
        for (const SectionCard* k : kind<ZeilenListe>(v, "liste")->karten())
            out.append(k->titel() + u'|' + k->untertitel().value_or(QString()));
        return out;
    }

    Project web;
    ProjektAufgabe konzept;
    // Project ids handed to the view's callback, in the order of the clicks.
    QStringList geoeffnet;
};

TEST_F(NachweisTest, StoredSpanChoosesTheDayOnlyForTagAndTitlesThePeriod)
{
    struct Fall {
        // nullopt means that nothing is written before the view is built.
        std::optional<const char*> gespeichert;
        Spanne spanne;
        const char* titel;
    };
    // The case without a stored value has to stay first: later cases write the setting and nothing
    // clears it between rounds. The match is exact, so "Tag" with a capital gives the week just as
    // "monat" does. The week's title names its last day, 2 August, not the exclusive end on 3
    // August.
    for (const Fall& f : {Fall{std::nullopt, Spanne::woche, "27. Juli – 2. Aug."}, Fall{"tag", Spanne::tag, "Mittwoch, 29. Juli 2026"},
                          Fall{"Tag", Spanne::woche, "27. Juli – 2. Aug."}, Fall{"", Spanne::woche, "27. Juli – 2. Aug."},
                          Fall{"monat", Spanne::woche, "27. Juli – 2. Aug."}}) {
        if (f.gespeichert)
            UserDefaults::shared().setString(ZeitnachweisView::spanneSchluessel, QString::fromUtf8(*f.gespeichert));
        auto v = ansicht();
        const char* name = f.gespeichert.value_or("(none)");
        EXPECT_EQ(v->spanne(), f.spanne) << name;
        EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), QString::fromUtf8(f.titel)) << name;
        EXPECT_TRUE(v->spannenKnopf(f.spanne)->isChecked()) << name;
    }
}

// English puts the month first, in the period and on each day's card alike.
TEST_F(NachweisTest, EnglishDatesReadInEnglishOrder)
{
    // Made before the view and kept to the end, so that both the first title and the one after the
    // click are formed in English.
    test::Englisch englisch;
    aufAufgabe(web.id, konzept.id, notiert(2, "2026-07-27 10:00", "Montag"));
    auto v = ansicht();
    // The English week starts on Sunday: from Wednesday, 29 July it goes back to the 26th and ends
    // on 1 August, where the German one runs from the 27th.
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "Jul 26 \u2013 Aug 1");
    EXPECT_EQ(karten(*v), QStringList{"Monday, July 27|2.00 h"});
    v->spannenKnopf(Spanne::tag)->click();
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "Wednesday, July 29, 2026");
}

TEST_F(NachweisTest, PeriodHoldsItsStartButNotItsEnd)
{
    // Two entries on each edge, a minute apart. The week runs from 27 July 00:00 up to, but
    // without, 3 August 00:00, so "von" and "letzte Minute" are in and the other two are out.
    for (const auto& [datum, notiz] : std::vector<std::pair<const char*, const char*>>{
             {"2026-07-26 23:59", "Sonntag davor"}, {"2026-07-27 00:00", "von"}, {"2026-08-02 23:59", "letzte Minute"},
             {"2026-08-03 00:00", "bis"}})
        imEingang(web.id, notiert(1, datum, notiz));
    auto v = ansicht();
    EXPECT_EQ(notizen(*v), (QStringList{"letzte Minute", "von"}));

    // The setting changes behind an open view, without a click on its buttons. After the next
    // bookings the view must show the day, from 29 July 00:00 up to 30 July 00:00, which leaves
    // out "morgen" and the week's earlier entries.
    UserDefaults::shared().setString(ZeitnachweisView::spanneSchluessel, QStringLiteral("tag"));
    imEingang(web.id, notiert(1, "2026-07-29 00:00", "Mitternacht"));
    imEingang(web.id, notiert(1, "2026-07-30 00:00", "morgen"));
    EXPECT_EQ(notizen(*v), QStringList{"Mitternacht"});
}

TEST_F(NachweisTest, ArrowsTodayAndTheSpanSwitchMoveAndResetTheOffset)
{
    auto v = ansicht();
    // Offset 0 is the current period, and there is no way forward from it into the future.
    EXPECT_FALSE(kind<QToolButton>(v, "vorKnopf")->isEnabled());
    // The view is never shown here, so isVisible would be false for its children whatever their
    // state. isHidden tells whether the button itself is hidden.
    EXPECT_TRUE(kind<QPushButton>(v, "heuteKnopf")->isHidden());

    kind<QToolButton>(v, "zurueckKnopf")->click();
    EXPECT_EQ(v->versatz(), -1);
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "20. Juli – 26. Juli");
    EXPECT_TRUE(kind<QToolButton>(v, "vorKnopf")->isEnabled());
    EXPECT_FALSE(kind<QPushButton>(v, "heuteKnopf")->isHidden());
    // Goes to -2 and back to -1, so the forward arrow takes one step and does not jump to today.
    kind<QToolButton>(v, "zurueckKnopf")->click();
    kind<QToolButton>(v, "vorKnopf")->click();
    EXPECT_EQ(v->versatz(), -1);
    kind<QPushButton>(v, "heuteKnopf")->click();
    EXPECT_EQ(v->versatz(), 0);
    EXPECT_TRUE(kind<QPushButton>(v, "heuteKnopf")->isHidden());

    // The offset counts in units of the span: -1 is a week before the switch and would be a day
    // after it. Switching therefore returns to 0, in both directions, and stores the new span.
    kind<QToolButton>(v, "zurueckKnopf")->click();
    v->spannenKnopf(Spanne::tag)->click();
    EXPECT_EQ(v->versatz(), 0);
    EXPECT_EQ(UserDefaults::shared().stringValue(ZeitnachweisView::spanneSchluessel), "tag");
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "Mittwoch, 29. Juli 2026");
    kind<QToolButton>(v, "zurueckKnopf")->click();
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "Dienstag, 28. Juli 2026");
    v->spannenKnopf(Spanne::woche)->click();
    EXPECT_EQ(v->versatz(), 0);
    EXPECT_EQ(UserDefaults::shared().stringValue(ZeitnachweisView::spanneSchluessel), "woche");
}

// A new day moves a view of today on with it; a period the user went back to
// stays the period shown, as far as it is not in the future.
TEST_F(NachweisTest, ANewDayKeepsThePeriodTheUserWentBackTo)
{
    // zurueck is the number of clicks back before the clock moves from vorher to nachher. To keep
    // the same period in view the offset has to grow: 28 July is -1 seen from the 29th, -2 from
    // the 30th and -3 from the 31st. In the last case the clock falls to the 27th, which would put
    // the 28th in the future, so the view shows the 27th.
    const struct {
        const char* fall;
        Spanne spanne;
        int zurueck;
        const char* vorher;
        const char* nachher;
        const char* zeigt;
    } faelle[] = {
        {"today", Spanne::tag, 0, "2026-07-29 23:59", "2026-07-30 00:01", "Donnerstag, 30. Juli 2026"},
        {"the day before", Spanne::tag, 1, "2026-07-29 23:59", "2026-07-30 00:01", "Dienstag, 28. Juli 2026"},
        {"woken two days later", Spanne::tag, 1, "2026-07-29 23:59", "2026-07-31 09:00", "Dienstag, 28. Juli 2026"},
        {"this week", Spanne::woche, 0, "2026-08-02 23:59", "2026-08-03 00:01", "3. Aug. – 9. Aug."},
        {"last week", Spanne::woche, 1, "2026-08-02 23:59", "2026-08-03 00:01", "20. Juli – 26. Juli"},
        {"set back before the day shown", Spanne::tag, 1, "2026-07-29 00:01", "2026-07-27 23:00", "Montag, 27. Juli 2026"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        uhrAuf(f.vorher);
        // Tageswechsel::programm() is shared by all rounds and last saw the previous round's later
        // date. It has to take in the starting date before the view exists, or the check further
        // down would not stand for the intended change of day.
        Tageswechsel::programm().pruefen();
        auto v = ansicht();
        // Sets the span in every round, since the setting left by the round before would otherwise
        // decide it.
        v->spannenKnopf(f.spanne)->click();
        for (int i = 0; i < f.zurueck; ++i)
            kind<QToolButton>(v, "zurueckKnopf")->click();
        uhrAuf(f.nachher);
        Tageswechsel::programm().pruefen();
        EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), QString::fromUtf8(f.zeigt));
        // Holds for kept and moved periods alike: the button back to today is hidden exactly when
        // the offset is 0.
        EXPECT_EQ(kind<QPushButton>(v, "heuteKnopf")->isHidden(), v->versatz() == 0);
    }
}

TEST_F(NachweisTest, SumsFollowEachFlagWhileTheBreakdownFollowsTheTypeName)
{
    // Wartung is an internal type and Altvertrag a billable, retired one. The entries w and a
    // below carry the opposite flag to their type, so a total that followed the type would come
    // out differently.
    const Abrechnungsart wartung{QUuid::createUuid(), QStringLiteral("Wartung"), false, false};
    const Abrechnungsart alt{QUuid::createUuid(), QStringLiteral("Altvertrag"), true, true};
    auto arten = Abrechnungsart::basisSet();
    arten.push_back(wartung);
    arten.push_back(alt);
    personen->setAbrechnungsarten(arten);

    auto v = ansicht();
    // The three figures are all hours, billable hours and the rest.
    EXPECT_EQ(v->summenTexte(), (QStringList{"0,00 h", "0,00 h", "0,00 h"}));
    EXPECT_TRUE(v->aufteilungTexte().isEmpty());
    EXPECT_FALSE(kind<QLabel>(v, "leerText")->isHidden());
    EXPECT_EQ(kind<QLabel>(v, "leerText")->text(), "Keine Buchungen in diesem Zeitraum.");

    aufAufgabe(web.id, konzept.id, notiert(2, "2026-07-28 10:00", "a"));
    imEingang(web.id, notiert(1, "2026-07-29 09:00", "b"));
    EXPECT_TRUE(kind<QLabel>(v, "leerText")->isHidden());
    EXPECT_EQ(v->summenTexte(), (QStringList{"3,00 h", "3,00 h", "0,00 h"}));
    // With a single name the breakdown would only repeat the total, so it stays empty until a
    // second name appears.
    EXPECT_TRUE(v->aufteilungTexte().isEmpty()) << "one name only";

    imEingang(web.id, notiert(0.5, "2026-07-29 08:00", "intern", false));
    EXPECT_EQ(v->aufteilungTexte(), (QStringList{"fakturierbar|3,00 h", "intern|0,50 h"}));

    // A billable entry of an internal type: billable in the figures, "Wartung" in the breakdown;
    // a retired type still names its hours; an unknown type counts by the flag.
    Taetigkeit w = notiert(4, "2026-07-27 10:00", "w");
    w.abrechnungsartId = wartung.id;
    Taetigkeit a = notiert(0.25, "2026-07-27 11:00", "alt", false);
    a.abrechnungsartId = alt.id;
    Taetigkeit u = notiert(1, "2026-07-27 12:00", "unbekannt", false);
    u.abrechnungsartId = QUuid::createUuid();
    for (const Taetigkeit& t : {w, a, u})
        imEingang(web.id, t);
    // Billable by flag are 2 + 1 + 4 = 7 hours; not billable are 0.5 + 0.25 + 1 = 1.75; together
    // 8.75.
    EXPECT_EQ(v->summenTexte(), (QStringList{"8,75 h", "7,00 h", "1,75 h"}));
    // Rows run from most hours to fewest. The entry with the unknown type adds its 1 hour to the
    // 0.5 of "intern", while w leaves "fakturierbar" at 3.
    EXPECT_EQ(v->aufteilungTexte(),
              (QStringList{"Wartung|4,00 h", "fakturierbar|3,00 h", "intern|1,50 h", "Altvertrag|0,25 h"}));
}

// In English a base type still named by the program reads in English, in one
// row with the hours that name no type; a renamed one reads as typed.
TEST_F(NachweisTest, InEnglishTheBreakdownNamesTheBaseTypesInEnglish)
{
    test::Englisch englisch;
    auto arten = Abrechnungsart::basisSet();
    // Entry 1 of the base set is the internal type, the one booked through idIntern below.
    arten[1].name = QStringLiteral("Kulanz");
    personen->setAbrechnungsarten(arten);
    Taetigkeit basis = notiert(2, "2026-07-27 10:00", "a");
    basis.abrechnungsartId = Abrechnungsart::idFakturierbar;
    Taetigkeit kulanz = notiert(0.5, "2026-07-27 11:00", "b", false);
    kulanz.abrechnungsartId = Abrechnungsart::idIntern;
    for (const Taetigkeit& t : {basis, notiert(1, "2026-07-27 12:00", "c"), kulanz, notiert(0.25, "2026-07-27 13:00", "d", false)})
        imEingang(web.id, t);
    auto v = ansicht();
    // 2 hours with the billable base type and 1 hour without a type share the name "billable". The
    // renamed internal type no longer matches the program's name, so its 0.5 stays apart from the
    // 0.25 that names no type.
    EXPECT_EQ(v->aufteilungTexte(), (QStringList{"billable|3.00 h", "Kulanz|0.50 h", "internal|0.25 h"}));
    // Translation happens on display only; the stored types keep their names.
    EXPECT_EQ(personen->abrechnungsarten(), arten);
}

TEST_F(NachweisTest, ABreakdownRowIsUpdatedInPlaceAndTheOtherStays)
{
    auto v = ansicht();
    aufAufgabe(web.id, konzept.id, notiert(2, "2026-07-28 10:00", "a"));
    imEingang(web.id, notiert(0.5, "2026-07-29 08:00", "intern", false));
    // Finds a row by its shown name. Hidden rows are skipped, so that only one the user can see
    // counts as a match.
    const auto zeile = [&](const QString& name) -> QWidget* {
        for (QWidget* z : v->findChildren<QWidget*>(QStringLiteral("art")))
            if (!z->isHidden() && z->findChild<QLabel*>(QStringLiteral("name"))->text() == name)
                return z;
        return nullptr;
    };
    // Guarded: a row deleted at once could leave its address to a new one.
    const QPointer<QWidget> fakturierbar = zeile(QStringLiteral("fakturierbar"));
    const QPointer<QWidget> intern = zeile(QStringLiteral("intern"));
    ASSERT_TRUE(fakturierbar && intern);

    // Only "intern" grows, from 0.5 to 1.5 hours. Both row widgets must survive, the changed one
    // with a new text.
    imEingang(web.id, notiert(1, "2026-07-29 09:00", "noch intern", false));
    EXPECT_EQ(v->aufteilungTexte(), (QStringList{"fakturierbar|2,00 h", "intern|1,50 h"}));
    // A QPointer turns null once its widget is deleted, so this fails if a row was replaced,
    // before the addresses are compared.
    ASSERT_TRUE(fakturierbar && intern);
    EXPECT_EQ(zeile(QStringLiteral("fakturierbar")), fakturierbar.data());
    EXPECT_EQ(zeile(QStringLiteral("intern")), intern.data());
}

TEST_F(NachweisTest, DaysNewestFirstInOneCardEachAndOriginsOpenTheirProject)
{
    // The ampersand in the name matters: in a button's text Qt takes a single one as a shortcut
    // mark, so it has to be doubled to be seen.
    Project messe = projekt(QStringLiteral("Messe & Co"), "2026-07-03 09:00");
    const ProjektAufgabe ohneTitel = aufgabe(messe, QString());
    aufAufgabe(web.id, konzept.id, notiert(2, "2026-07-27 10:00", "Montag"));
    imEingang(messe.id, notiert(1, "2026-07-29 11:00", "Eingang"));
    aufAufgabe(messe.id, ohneTitel.id, notiert(0.5, "2026-07-29 09:00", "ohne Titel"));

    auto v = ansicht();
    EXPECT_EQ(karten(*v), (QStringList{"Mittwoch, 29. Juli|1,50 h", "Montag, 27. Juli|2,00 h"}));
    QStringList herkunft;
    for (const TaetigkeitZeile* z : v->zeilen()) {
        const QToolButton* k = ZeitnachweisView::herkunftKnopf(z);
        // The symbol tells the two origins apart: "tray" for the project's inbox, "folder" for a
        // task. A task without a title leaves just the project's name, with no dangling separator.
        herkunft.append(k->property("symbol").toString() + u' ' + k->text());
        EXPECT_EQ(k->toolTip(), "Zum Projekt springen");
    }
    EXPECT_EQ(herkunft, (QStringList{"tray Messe && Co", "folder Messe && Co", "folder Website · Konzept"}));

    // Row 2 is the Website task and row 0 the inbox entry; both must hand over the id of their
    // project.
    ZeitnachweisView::herkunftKnopf(v->zeilen()[2])->click();
    ZeitnachweisView::herkunftKnopf(v->zeilen()[0])->click();
    EXPECT_EQ(geoeffnet, (QStringList{web.id, messe.id}));
}

// A long project name is cut in the row's "project · task" line, so the
// row stays within the list; with room the whole line shows.
TEST_F(NachweisTest, ALongOriginIsCutToTheRowAndWholeWithRoom)
{
    Project lang = projekt(QStringLiteral("Sanierung Verwaltungsgebäude Nordflügel mit Tiefgarage & Anbindung Süd"), "2026-07-03 09:00");
    const ProjektAufgabe a = aufgabe(lang, QStringLiteral("Statik"));
    aufAufgabe(lang.id, a.id, notiert(1, "2026-07-29 09:00", "lang"));
    auto v = ansicht();
    const QString voll = lang.name + QStringLiteral(" · Statik");
    for (const int breite : {480, 1400}) {
        v->resize(breite, 700);
        // Positions mean something only after a layout pass, so the view is shown, events are
        // processed and the row's own layout is activated before measuring.
        v->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(v->zeilen().size(), 1);
        const TaetigkeitZeile* zeile = v->zeilen()[0];
        zeile->layout()->activate();
        QToolButton* k = ZeitnachweisView::herkunftKnopf(zeile);
        // Maps the button's right edge into the row, and the next check maps the row's into the
        // view: the button could fit a row that itself sticks out.
        EXPECT_LE(k->mapTo(zeile, QPoint(k->width(), 0)).x(), zeile->width()) << breite;
        EXPECT_LE(zeile->mapTo(v.get(), QPoint(zeile->width(), 0)).x(), v->width()) << breite;
        // The accessible name stays whole at both widths and keeps the single ampersand, as it is
        // not button text.
        EXPECT_EQ(k->accessibleName(), voll);
        if (breite < 1000)
            EXPECT_TRUE(k->text().endsWith(QChar(0x2026))) << k->text().toStdString();
        else
            EXPECT_EQ(k->text(), QString(voll).replace(u'&', QStringLiteral("&&")));
    }
}

TEST_F(NachweisTest, EditsAndDeletesAreWrittenBackAndAGoneProjectTakesNone)
{
    aufAufgabe(web.id, konzept.id, notiert(2, "2026-07-28 10:00", "Entwurf"));
    imEingang(web.id, notiert(1, "2026-07-27 10:00", "Eingang"));
    auto v = ansicht();
    ASSERT_EQ(v->zeilen().size(), 2u);

    // The expected counter goes up by exactly one per action, so an edit that is written twice
    // fails as well as one that is not written.
    qint64 zaehler = projekte->changeCounter();
    kind<QPlainTextEdit>(v->zeilen()[0], "notizFeld")->setPlainText(QStringLiteral("Feinkonzept"));
    EXPECT_EQ(projekte->changeCounter(), ++zaehler);
    projekte->flush();
    // A newly made ProjectStore reads what flush has written, so this checks the stored data and
    // not the copy in memory.
    EXPECT_EQ(ProjectStore().project(web.id)->aufgaben.back().taetigkeiten[0].notiz, "Feinkonzept");

    // The answer has to be ready before the click, because deleting asks for confirmation while
    // the click is being handled.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<QToolButton>(v->zeilen()[1], "loeschKnopf")->click();
    EXPECT_EQ(projekte->changeCounter(), ++zaehler);
    projekte->flush();
    EXPECT_TRUE(ProjectStore().project(web.id)->zeitEingang.empty());
    EXPECT_EQ(notizen(*v), QStringList{"Feinkonzept"});

    // The project goes while its row is still in hand: the row's edit is dropped.
    TaetigkeitZeile* zeile = v->zeilen()[0];
    SessionStore sitzungen;
    // Lasts to the end of the test. With the store's signals blocked the view does not rebuild, so
    // the row pointer taken above stays usable after the project is gone.
    const QSignalBlocker still(projekte.get()); // the view does not hear of it yet
    projekte->remove(*projekte->project(web.id), sitzungen);
    // Read again because the removal may count as a change itself; only the late edit is to be
    // measured.
    zaehler = projekte->changeCounter();
    kind<QPlainTextEdit>(zeile, "notizFeld")->setPlainText(QStringLiteral("zu spät"));
    EXPECT_EQ(projekte->changeCounter(), zaehler);
    EXPECT_FALSE(projekte->project(web.id));
}

TEST_F(NachweisTest, WeekAndDayAcrossTheClockChangeRunMidnightToMidnight)
{
    uhrAuf("2026-10-25 12:00"); // Sunday; the clocks went back at 03:00
    // The late Sunday entry is the telling one. That day has 25 hours, so 23:30 lies 24.5 hours
    // after its midnight: a day of 24 hours, or a week of 7 times 24, would end at 23:00 and lose
    // it.
    for (const auto& [datum, notiz] : std::vector<std::pair<const char*, const char*>>{
             {"2026-10-19 00:00", "Montag"}, {"2026-10-25 23:30", "Sonntag spät"}, {"2026-10-26 00:00", "nächste Woche"}})
        imEingang(web.id, notiert(1, datum, notiz));
    auto v = ansicht();
    const auto woche = v->zeitraum();
    EXPECT_EQ(woche.von, QDateTime(QDate(2026, 10, 19), QTime(0, 0), berlin));
    EXPECT_EQ(woche.bis, QDateTime(QDate(2026, 10, 26), QTime(0, 0), berlin));
    // secsTo counts elapsed time, not clock readings: 604800 seconds for seven plain days plus the
    // repeated hour make 608400.
    EXPECT_EQ(woche.von.secsTo(woche.bis), 7 * 86400 + 3600);
    EXPECT_EQ(kind<QLabel>(v, "zeitraumLabel")->text(), "19. Okt. – 25. Okt.");
    EXPECT_EQ(notizen(*v), (QStringList{"Sonntag spät", "Montag"}));
    EXPECT_EQ(karten(*v), (QStringList{"Sonntag, 25. Oktober|1,00 h", "Montag, 19. Oktober|1,00 h"}));

    v->spannenKnopf(Spanne::tag)->click();
    EXPECT_EQ(v->zeitraum().von.secsTo(v->zeitraum().bis), 25 * 3600);
    EXPECT_EQ(notizen(*v), QStringList{"Sonntag spät"});

    // Spring: the week holding 29 March is an hour short, the day 23 hours.
    uhrAuf("2026-03-29 12:00");
    // The click makes the view work out its period from the clock that was just moved.
    v->spannenKnopf(Spanne::woche)->click();
    EXPECT_EQ(v->zeitraum().von.secsTo(v->zeitraum().bis), 7 * 86400 - 3600);
    // The static form needs no view: span, offset, present and first weekday are all passed in.
    EXPECT_EQ(ZeitnachweisView::zeitraum(Spanne::tag, 0, Clock::now(), Qt::Monday).von.secsTo(
                  ZeitnachweisView::zeitraum(Spanne::tag, 0, Clock::now(), Qt::Monday).bis),
              23 * 3600);
    // The week starts on the locale's first day.
    EXPECT_EQ(ZeitnachweisView::zeitraum(Spanne::woche, 0, Clock::now(), Qt::Sunday).von.date(), QDate(2026, 3, 29));
}

TEST_F(NachweisTest, OnlyMineAppliesWhileAnOwnPersonExists)
{
    const Person ben = fremd(QStringLiteral("Ben Kurz"));
    // The filter is stored as on before anyone is known as the user, so the first checks show that
    // the setting alone filters nothing.
    UserDefaults::shared().setBool(ZeitnachweisView::nurMeineSchluessel, true);
    imEingang(web.id, notiert(1, "2026-07-29 10:00", "ohne"));
    Taetigkeit fremdeZeit = notiert(1, "2026-07-29 09:00", "Ben");
    fremdeZeit.personId = ben.id;
    imEingang(web.id, fremdeZeit);

    auto v = ansicht();
    EXPECT_TRUE(kind<QCheckBox>(v, "nurMeineSchalter")->isHidden());
    EXPECT_EQ(notizen(*v), (QStringList{"ohne", "Ben"})) << "no own person: the switch does nothing";

    // From here on there is an own person, and the open view has to bring up the switch, already
    // checked from the stored value.
    const Person ich = anmelden();
    Taetigkeit meine = notiert(1, "2026-07-29 08:00", "meine");
    meine.personId = ich.id;
    imEingang(web.id, meine);
    EXPECT_FALSE(kind<QCheckBox>(v, "nurMeineSchalter")->isHidden());
    EXPECT_TRUE(kind<QCheckBox>(v, "nurMeineSchalter")->isChecked());
    // Only hours of somebody else are left out; an entry that names no person stays in the list.
    EXPECT_EQ(notizen(*v), (QStringList{"ohne", "meine"}));
    kind<QCheckBox>(v, "nurMeineSchalter")->click();
    // The fallback is true, so a value that was never written would fail here too.
    EXPECT_FALSE(UserDefaults::shared().boolValue(ZeitnachweisView::nurMeineSchluessel, true));
    EXPECT_EQ(notizen(*v), (QStringList{"ohne", "Ben", "meine"}));
}

TEST_F(NachweisTest, ALongDayBuildsTheRowsInViewAndMoreAsItScrolls)
{
    // All 300 entries go in with one change to the store, on one day and so into one card.
    EXPECT_TRUE(projekte->aendern(web.id, [](Project& p) {
        for (int i = 0; i < 300; ++i) {
            Taetigkeit t = notiert(0.25, "2026-07-29 08:00", "");
            t.notiz = QStringLiteral("Nr. %1").arg(i);
            p.zeitEingang.push_back(t);
        }
    }));
    auto v = ansicht();
    v->resize(1000, 700);
    v->show();
    const int anfangs = kind<ZeilenListe>(v, "liste")->zeilenGebaut();
    EXPECT_GE(anfangs, ZeilenListe::mindestZeilen);
    EXPECT_LT(anfangs, 100);
    EXPECT_EQ(kind<ZeilenListe>(v, "liste")->zeilenGesamt(), 300);

    // Scrolled to the end as the layout settles, more rows come; never all at once.
    auto* leiste = v->findChild<QScrollArea*>()->verticalScrollBar();
    // The maximum is set again on each try, because it grows as rows are added and a single jump
    // could stop short of the new end.
    EXPECT_TRUE(warteBis([&] {
        leiste->setValue(leiste->maximum());
        return kind<ZeilenListe>(v, "liste")->zeilenGebaut() > anfangs;
    }));
    EXPECT_LT(kind<ZeilenListe>(v, "liste")->zeilenGebaut(), 300);

    // A change keeps what was built and the row in hand.
    TaetigkeitZeile* erste = v->zeilen()[0];
    const int gebaut = kind<ZeilenListe>(v, "liste")->zeilenGebaut();
    // Typing changes the store and so refreshes the view. The row must remain the same widget,
    // since the user is still writing in its field.
    kind<QPlainTextEdit>(erste, "notizFeld")->setPlainText(QStringLiteral("geändert"));
    EXPECT_EQ(v->zeilen()[0], erste);
    EXPECT_GE(kind<ZeilenListe>(v, "liste")->zeilenGebaut(), gebaut);
}

} // namespace
} // namespace kx
