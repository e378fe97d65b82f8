#include "base/Tageswechsel.h"
#include "support/Fotoalbum.h"
#include "support/Kind.h"
#include "support/SichtbareTexte.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/time/PulsPunkt.h"
#include "ui/time/ZeitAnsichtFixture.h"
#include "ui/time/ZeitHinweis.h"
#include "ui/time/ZeitLaufendView.h"
#include "support/Sprache.h"
#include "support/Warten.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace kx {
namespace {

using namespace test;

class LaufPanelTest : public ZeitAnsichtFixture {
protected:
    void SetUp() override
    {
        ZeitAnsichtFixture::SetUp();
        web = projekt(QStringLiteral("Website"));
    }

    void starteUm(const char* wann)
    {
        uhrAuf(wann);
        zeit->starte(web.id, web.name, Date::now());
    }

    // A run that began at start and was last seen alive now, as after a
    // quick restart: a fixed clock moved by more than the tracker's jump
    // tolerance between two ticks would read as a sleep.
    void laufSeit(const char* start, const char* jetzt)
    {
        zeit.reset();
        legeLauf(lauf(web.id, {abschnitt(start)}, ortszeit(jetzt)));
        uhrAuf(jetzt);
        zeit = std::make_unique<ZeitTracker>(*projekte);
    }

    void sekundenSpaeter(int sekunden)
    {
        Clock::advance(qint64(sekunden) * 1000);
        zeit->tick();
    }

    static QStringList eintraege(const QComboBox& box)
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out.append(box.itemText(i));
        return out;
    }

    Project web;
};

TEST(LaufPanelTexte, ElapsedAndWorkedTexts)
{
    struct Fall {
        double sekunden;
        const char* dauer;
        const char* gearbeitet;
    };
    for (const Fall& f : {Fall{0, "0:00", "0:00 h"}, Fall{59.9, "0:59", "0:00 h"}, Fall{3599, "59:59", "0:59 h"},
                          Fall{3600, "1:00:00", "1:00 h"}, Fall{3905, "1:05:05", "1:05 h"},
                          Fall{36000, "10:00:00", "10:00 h"}}) {
        EXPECT_EQ(ZeitLaufendView::dauerText(f.sekunden), f.dauer);
        EXPECT_EQ(ZeitLaufendView::gearbeitetText(f.sekunden), f.gearbeitet);
    }
}

TEST_F(LaufPanelTest, PauseAndContinueWithPauseMinutesAndTheSmallerClockFromOneHour)
{
    laufSeit("2026-07-29 09:00", "2026-07-29 09:59");
    ZeitLaufendView v(umgebung());
    v.show();
    EXPECT_EQ(kind<QLabel>(v, "dauer")->text(), "59:00");
    EXPECT_TRUE(kind<PulsPunkt>(v, "punkt")->pulsiert());
    EXPECT_TRUE(kind<Kapsel>(v, "pausenBadge")->isHidden());
    EXPECT_EQ(kind<QLabel>(v, "dauer")->font().pixelSize(), 34);

    kind<QToolButton>(v, "pauseKnopf")->click();
    EXPECT_TRUE(zeit->lauf()->pausiert());
    EXPECT_TRUE(kind<PulsPunkt>(v, "punkt")->pausiert());
    EXPECT_FALSE(kind<PulsPunkt>(v, "punkt")->pulsiert());
    EXPECT_FALSE(kind<Kapsel>(v, "pausenBadge")->isHidden());
    EXPECT_EQ(kind<Kapsel>(v, "pausenBadge")->sichtbarerText(), "pausiert");
    EXPECT_EQ(kind<QToolButton>(v, "pauseKnopf")->toolTip(), "Fortsetzen");
    EXPECT_TRUE(laufAufPlatte()->pausiert()) << "the pause is saved at once";

    Clock::advance(59000);
    {
        const ZeitLaufendView frisch(umgebung());
        EXPECT_TRUE(kind<QLabel>(frisch, "pausenLabel")->isHidden()) << "59 s of pause show no minutes";
    }
    // A paused run does not tick; the panel follows the growing pause on its own.
    Clock::advance(1000);
    ASSERT_TRUE(warteBis([&] { return !kind<QLabel>(v, "pausenLabel")->isHidden(); }));
    EXPECT_EQ(kind<QLabel>(v, "pausenLabel")->text(), "· 1 min Pause");

    kind<QToolButton>(v, "pauseKnopf")->click();
    EXPECT_FALSE(zeit->lauf()->pausiert());
    EXPECT_TRUE(kind<Kapsel>(v, "pausenBadge")->isHidden());
    sekundenSpaeter(60);
    EXPECT_EQ(kind<QLabel>(v, "dauer")->text(), "1:00:00");
    EXPECT_EQ(kind<QLabel>(v, "dauer")->font().pixelSize(), 27);
    EXPECT_EQ(kind<QLabel>(v, "summe")->text(), "ergibt 1:00 h gearbeitet");
}

// The panel says while the run's file cannot be written, and stops saying
// so once a write succeeds; a panel made meanwhile says it too.
TEST_F(LaufPanelTest, ARunFileThatCannotBeWrittenIsNamedUntilAWriteSucceeds)
{
    laufSeit("2026-07-29 09:00", "2026-07-29 09:30");
    ZeitLaufendView v(umgebung());
    v.show();
    EXPECT_TRUE(kind<QLabel>(v, "speicherFehler")->isHidden());

    // A folder where the file belongs stops root too.
    QFile::remove(ZeitTracker::datei());
    ASSERT_TRUE(QDir().mkpath(ZeitTracker::datei() + QStringLiteral("/belegt")));
    kind<QToolButton>(v, "pauseKnopf")->click();
    EXPECT_FALSE(kind<QLabel>(v, "speicherFehler")->isHidden());
    EXPECT_TRUE(kind<QLabel>(v, "speicherFehler")->text().startsWith(QStringLiteral("Die laufende Zeiterfassung lässt sich nicht sichern (")))
        << kind<QLabel>(v, "speicherFehler")->text().toStdString();
    {
        const ZeitLaufendView frisch(umgebung());
        EXPECT_EQ(kind<QLabel>(frisch, "speicherFehler")->text(), kind<QLabel>(v, "speicherFehler")->text());
    }

    ASSERT_TRUE(QDir(ZeitTracker::datei()).removeRecursively());
    kind<QToolButton>(v, "pauseKnopf")->click();
    EXPECT_TRUE(kind<QLabel>(v, "speicherFehler")->isHidden());
    EXPECT_FALSE(laufAufPlatte()->pausiert());
}

// A run the file does not hold is named on the panel, one built afterwards
// included, and the line goes with the next write that lands; the note typed
// meanwhile stays in the field.
TEST_F(LaufPanelTest, ARunItsFileDoesNotHoldIsNamedUntilTheNextWriteLands)
{
    // A folder where the file belongs: every write fails, also for root.
    ASSERT_TRUE(QDir().mkpath(ZeitTracker::datei() + QStringLiteral("/belegt")));
    starteUm("2026-07-29 10:00");
    ZeitLaufendView v(umgebung());
    v.show();
    auto* zeile = kind<QLabel>(v, "speicherFehler");
    EXPECT_TRUE(zeile->isVisible());
    EXPECT_TRUE(zeile->text().contains(QStringLiteral("lässt sich nicht sichern"))) << zeile->text().toStdString();

    QTest::keyClicks(kind<QLineEdit>(v, "notizFeld"), QStringLiteral("Ko"));
    EXPECT_TRUE(zeile->isVisible());
    ASSERT_TRUE(QDir(ZeitTracker::datei()).removeRecursively());
    QTest::keyClicks(kind<QLineEdit>(v, "notizFeld"), QStringLiteral("nzept"));
    EXPECT_FALSE(zeile->isVisible());
    EXPECT_EQ(kind<QLineEdit>(v, "notizFeld")->text(), QStringLiteral("Konzept"));
    EXPECT_EQ(laufAufPlatte()->notiz, QStringLiteral("Konzept"));
}

// The clock is held at the width of its text while the time ticks: when the
// text gains a digit in the same font (ten minutes, ten hours) the clock
// widens with it rather than cut the new digit off.
TEST_F(LaufPanelTest, TheClockWidensWhenItsTextGainsADigit)
{
    struct Fall {
        const char* start;
        const char* vorher;
        const char* nachher;
    };
    for (const Fall& f : {Fall{"2026-07-29 09:50", "9:59", "10:00"}, Fall{"2026-07-29 00:00", "9:59:59", "10:00:00"}}) {
        SCOPED_TRACE(f.nachher);
        laufSeit(f.start, "2026-07-29 09:59");
        ZeitLaufendView v(umgebung());
        v.show();
        auto* uhr = kind<QLabel>(v, "dauer");
        sekundenSpaeter(59);
        ASSERT_EQ(uhr->text(), f.vorher);
        const int schriftVorher = uhr->font().pixelSize();
        sekundenSpaeter(1);
        ASSERT_EQ(uhr->text(), f.nachher);
        EXPECT_EQ(uhr->font().pixelSize(), schriftVorher) << "the same font, one digit more";
        const int noetig = QFontMetrics(uhr->font()).horizontalAdvance(uhr->text());
        EXPECT_GE(uhr->maximumWidth(), noetig);
        EXPECT_GE(uhr->contentsRect().width(), noetig);
    }
}

TEST_F(LaufPanelTest, AutomaticPausesNameTheirReason)
{
    // Sleep nobody announced: the clock jumps between two ticks.
    laufSeit("2026-07-29 09:00", "2026-07-29 09:05");
    ZeitLaufendView v(umgebung());
    sekundenSpaeter(120);
    EXPECT_EQ(kind<Kapsel>(v, "pausenBadge")->sichtbarerText(), "pausiert (Ruhezustand)");
    EXPECT_TRUE(kind<PulsPunkt>(v, "punkt")->pausiert());

    // The program was closed for longer than the tolerance.
    zeit.reset();
    legeLauf(lauf(web.id, {abschnitt("2026-07-29 09:00")}, ortszeit("2026-07-29 09:30")));
    uhrAuf("2026-07-29 11:00");
    zeit = std::make_unique<ZeitTracker>(*projekte);
    ZeitLaufendView neu(umgebung());
    EXPECT_EQ(kind<Kapsel>(neu, "pausenBadge")->sichtbarerText(), "pausiert (App war zu)");
    EXPECT_EQ(kind<QLabel>(neu, "dauer")->text(), "30:00");
}

TEST_F(LaufPanelTest, CorrectionsStayWithinTheTrackersRanges)
{
    laufSeit("2026-07-29 09:00", "2026-07-29 09:30");
    ZeitLaufendView v(umgebung());
    ASSERT_FALSE(kind<QToolButton>(v, "korrekturKnopf")->isHidden());
    EXPECT_TRUE(kind<QWidget>(v, "korrekturBox")->isHidden());
    kind<QToolButton>(v, "korrekturKnopf")->click();
    EXPECT_FALSE(kind<QWidget>(v, "korrekturBox")->isHidden());
    EXPECT_FALSE(kind<QWidget>(v, "startZeile")->isHidden());
    EXPECT_TRUE(kind<QWidget>(v, "endeZeile")->isHidden()) << "a running run has no end to move";

    const auto start = *zeit->startGrenzen(Date::now());
    EXPECT_EQ(kind<QDateTimeEdit>(v, "startFeld")->minimumDateTime(), start.von.toDateTime());
    EXPECT_EQ(kind<QDateTimeEdit>(v, "startFeld")->maximumDateTime(), start.bis.toDateTime());
    kind<QDateTimeEdit>(v, "startFeld")->setDateTime(ortszeit("2026-07-29 08:15").toDateTime());
    EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit("2026-07-29 08:15"));
    EXPECT_EQ(kind<QLabel>(v, "summe")->text(), "ergibt 1:15 h gearbeitet");
    EXPECT_EQ(kind<QLabel>(v, "seitLabel")->text(), "· seit 08:15");
    // Before midnight of its day the field does not go.
    kind<QDateTimeEdit>(v, "startFeld")->setDateTime(ortszeit("2026-07-28 23:00").toDateTime());
    EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit("2026-07-29 00:00"));
    EXPECT_EQ(kind<QDateTimeEdit>(v, "startFeld")->dateTime(), ortszeit("2026-07-29 00:00").toDateTime());

    // Paused, the last end may move forward up to now, shortening the pause.
    kind<QToolButton>(v, "pauseKnopf")->click();
    uhrAuf("2026-07-29 10:00");
    kind<QToolButton>(v, "korrekturKnopf")->click(); // closed and opened again: drawn anew with the new now
    kind<QToolButton>(v, "korrekturKnopf")->click();
    EXPECT_FALSE(kind<QWidget>(v, "endeZeile")->isHidden());
    EXPECT_EQ(kind<QDateTimeEdit>(v, "endeFeld")->maximumDateTime(), ortszeit("2026-07-29 10:00").toDateTime());
    kind<QDateTimeEdit>(v, "endeFeld")->setDateTime(ortszeit("2026-07-29 09:45").toDateTime());
    EXPECT_EQ(laufAufPlatte()->abschnitte.back().bis, ortszeit("2026-07-29 09:45"));
    kind<QDateTimeEdit>(v, "endeFeld")->setDateTime(ortszeit("2026-07-29 11:00").toDateTime());
    EXPECT_EQ(laufAufPlatte()->abschnitte.back().bis, ortszeit("2026-07-29 10:00")) << "not past now";
}

// Typed digit by digit, a time is taken whole on Return ("0" of "0815" is not
// midnight), and a refresh meanwhile (a sync, a change of the run) leaves the
// digits typed so far alone; the arrow keys still take at once.
TEST_F(LaufPanelTest, ATypedStartIsTakenWholeAndNoRefreshResetsItWhileTyped)
{
    laufSeit("2026-07-29 09:00", "2026-07-29 09:30");
    ZeitLaufendView v(umgebung());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    kind<QToolButton>(v, "korrekturKnopf")->click();
    auto* feld = kind<QDateTimeEdit>(v, "startFeld");
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("08"));
    EXPECT_EQ(zeit->lauf()->abschnitte.front().von, ortszeit("2026-07-29 09:00")) << "half typed, nothing is taken";

    Project p = *projekte->project(web.id);
    p.name += QStringLiteral(" neu");
    projekte->applyFromSync(p);
    zeit->aendereLauf([](ZeitLauf& l) { l.notiz = QStringLiteral("Abstimmung"); });
    QCoreApplication::processEvents();
    QTest::keyClicks(feld, QStringLiteral("15"));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit("2026-07-29 08:15"));
    EXPECT_EQ(feld->text(), QStringLiteral("08:15"));
    EXPECT_EQ(kind<QLabel>(v, "seitLabel")->text(), "· seit 08:15");

    QTest::keyClick(feld, Qt::Key_Up);
    EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit("2026-07-29 08:16"));
    EXPECT_EQ(feld->text(), QStringLiteral("08:16"));
}

// The start field and the "since" beside it write a time alike in each
// language, and a time typed in English's form is taken.
TEST_F(LaufPanelTest, TheStartFieldAndItsSinceWriteTheTimeAlikeInEachLanguage)
{
    struct Fall {
        bool englisch;
        const char* getippt;
        const char* gespeichert;
    };
    for (const Fall& f : {Fall{false, "2340", "2026-07-29 23:40"}, Fall{true, "1140pm", "2026-07-29 23:40"},
                          Fall{true, "0915am", "2026-07-29 09:15"}}) {
        std::optional<Englisch> englisch;
        if (f.englisch)
            englisch.emplace();
        laufSeit("2026-07-29 22:29", "2026-07-29 23:59");
        ZeitLaufendView v(umgebung());
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        kind<QToolButton>(v, "korrekturKnopf")->click();
        auto* feld = kind<QDateTimeEdit>(v, "startFeld");
        const auto seit = [&] { return kind<QLabel>(v, "seitLabel")->text().replace(QChar(0x202F), u' '); };
        const auto gezeigt = [&] { return feld->text().replace(QChar(0x202F), u' '); };
        EXPECT_EQ(gezeigt(), f.englisch ? "10:29 PM" : "22:29");
        EXPECT_TRUE(seit().endsWith(gezeigt())) << seit().toStdString() << " beside " << gezeigt().toStdString();
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit(f.gespeichert)) << f.getippt;
        EXPECT_TRUE(seit().endsWith(gezeigt())) << seit().toStdString() << " beside " << gezeigt().toStdString();
    }
}

// The note field takes its row, so its placeholder shows whole where there is room.
TEST_F(LaufPanelTest, TheNoteFieldTakesItsRowAndShowsItsPlaceholderWhole)
{
    for (const bool englisch : {false, true}) {
        std::optional<Englisch> sprache;
        if (englisch)
            sprache.emplace();
        starteUm("2026-07-29 09:00");
        ZeitLaufendView v(umgebung());
        v.setFixedWidth(312);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        auto* notiz = kind<QLineEdit>(v, "notizFeld");
        const QWidget* zeile = notiz->parentWidget();
        EXPECT_EQ(notiz->geometry().right(), zeile->contentsRect().right()) << "English: " << englisch;
        EXPECT_LT(notiz->fontMetrics().horizontalAdvance(notiz->placeholderText()), notiz->width() - 16)
            << notiz->placeholderText().toStdString() << " in " << notiz->width() << " px";
        zeit->verwerfen();
    }
}

// In the narrowest panel name and "since" are both whole in each language:
// where they do not fit side by side the "since" takes the next line. Only
// a name wider than the panel gives way, cut with "…" and whole in its tool tip.
TEST_F(LaufPanelTest, TheProjectNameAndTheSinceLineStayWholeInTheNarrowestPanel)
{
    const auto ganz = [](const QLabel* l) {
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    const QString name = QStringLiteral("Kundenportal Relaunch");
    const QString zuLang = QStringLiteral("Kundenportal Relaunch mit Partnerportal und Händlerbereich Süd");
    for (const bool englisch : {false, true}) {
        std::optional<Englisch> sprache;
        if (englisch)
            sprache.emplace();
        for (const QString& projektName : {name, zuLang}) {
            SCOPED_TRACE(projektName.toStdString() + (englisch ? " English" : " German"));
            ASSERT_TRUE(projekte->aendern(web.id, [&](Project& p) { p.name = projektName; }));
            laufSeit("2026-07-28 23:30", "2026-07-29 00:30");
            ZeitLaufendView v(umgebung());
            v.setFixedWidth(300);
            v.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
            QCoreApplication::processEvents();
            const auto* seit = kind<QLabel>(v, "seitLabel");
            const auto* projekt = kind<QLabel>(v, "projektLabel");
            EXPECT_TRUE(ganz(seit)) << seit->text().toStdString() << " in " << seit->width() << " px";
            EXPECT_TRUE(seit->text().contains(englisch ? QStringLiteral("yesterday") : QStringLiteral("gestern"))) << seit->text().toStdString();
            const QRect n = projekt->geometry();
            const QRect z = seit->geometry();
            EXPECT_FALSE(n.intersects(z)) << "the name runs under the since line";
            EXPECT_LE(z.right(), projekt->parentWidget()->contentsRect().right());
            if (auto album = Fotoalbum::ausUmgebung(QStringLiteral("laufpanel-300-%1-%2").arg(QLatin1String(englisch ? "en" : "de")).arg(projektName.size())))
                album->aufnehmen(QStringLiteral("300 px"));
            if (projektName == name) {
                EXPECT_EQ(projekt->text(), name);
                EXPECT_TRUE(ganz(projekt)) << projekt->width() << " px";
            } else {
                EXPECT_TRUE(ganz(projekt)) << projekt->text().toStdString();
                EXPECT_TRUE(projekt->text().endsWith(u'…')) << projekt->text().toStdString();
                EXPECT_TRUE(zuLang.startsWith(projekt->text().chopped(1))) << projekt->text().toStdString();
                EXPECT_EQ(projekt->toolTip(), zuLang);
            }
        }
    }
}

// A run begun before midnight shows its real start with its day, and a time
// typed in its start range is taken on the day it falls in that range.
TEST_F(LaufPanelTest, AStartBeforeMidnightShowsItsDayAndTakesATypedTimeOnIt)
{
    laufSeit("2026-07-28 23:30", "2026-07-29 00:30");
    ZeitLaufendView v(umgebung());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    kind<QToolButton>(v, "korrekturKnopf")->click();
    auto* feld = kind<QDateTimeEdit>(v, "startFeld");
    EXPECT_EQ(feld->text(), QStringLiteral("23:30"));
    EXPECT_EQ(kind<QLabel>(v, "startTag")->text(), QStringLiteral("gestern"));
    EXPECT_FALSE(kind<QLabel>(v, "startTag")->isHidden());
    EXPECT_EQ(kind<QLabel>(v, "seitLabel")->text(), "· seit gestern, 23:30");

    struct Fall {
        const char* getippt;
        const char* start;
        const char* meldung; // empty: none
    };
    // Once the start moved past midnight, the day before is out of its range.
    // A time past now is named at the field and moves nothing.
    for (const Fall& f : {Fall{"2340", "2026-07-28 23:40", ""}, Fall{"2200", "2026-07-28 22:00", ""},
                          Fall{"0010", "2026-07-29 00:10", ""},
                          Fall{"0500", "2026-07-29 00:10", "„05:00“ liegt nicht zwischen 00:00 und 00:30"}}) {
        SCOPED_TRACE(f.getippt);
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_EQ(laufAufPlatte()->abschnitte.front().von, ortszeit(f.start));
        EXPECT_EQ(FeldHinweis::text(feld), QString::fromUtf8(f.meldung));
    }
    // Begun today, the field needs no day.
    feld->clearFocus();
    ASSERT_TRUE(zeit->korrigiereStart(ortszeit("2026-07-29 00:05"), Date::now()));
    QCoreApplication::processEvents();
    EXPECT_EQ(feld->text(), QStringLiteral("00:05"));
    EXPECT_TRUE(kind<QLabel>(v, "startTag")->isHidden());
}

// A run that goes on over midnight: its since line and its start's day follow
// the new day as a panel opened then shows them, also after a sleep.
TEST_F(LaufPanelTest, ARunOverMidnightNamesItsStartDayAsAFreshPanelDoes)
{
    // Ticked on over midnight, or woken two days later (the run then pauses).
    for (const int sekunden : {60, 120, 2 * 86400}) {
        SCOPED_TRACE(sekunden);
        laufSeit("2026-07-28 23:30", "2026-07-28 23:59");
        Tageswechsel::programm().pruefen();
        ZeitLaufendView gefolgt(umgebung());
        gefolgt.resize(420, 600);
        gefolgt.show();
        kind<QToolButton>(gefolgt, "korrekturKnopf")->click();
        EXPECT_EQ(kind<QLabel>(gefolgt, "seitLabel")->text(), "· seit 23:30");

        // One minute a tick, as the tracker counts on; a sleep is one jump.
        const int schritt = sekunden > 120 ? sekunden : 60;
        for (int s = 0; s < sekunden; s += schritt)
            sekundenSpaeter(schritt);
        Tageswechsel::programm().pruefen();
        QTest::qWait(50);
        ZeitLaufendView frisch(umgebung());
        frisch.resize(420, 600);
        frisch.show();
        kind<QToolButton>(frisch, "korrekturKnopf")->click();
        QTest::qWait(50);
        EXPECT_NE(kind<QLabel>(frisch, "seitLabel")->text(), "· seit 23:30");
        EXPECT_EQ(sichtbareTexte(gefolgt).join(u'\n').toStdString(), sichtbareTexte(frisch).join(u'\n').toStdString());
    }
}

// The end of a run paused before midnight shows its day like the start, and
// a typed time lands on the day within the end's range nearest to it.
TEST_F(LaufPanelTest, AnEndBeforeMidnightShowsItsDayAndTakesATypedTimeOnIt)
{
    struct Fall {
        const char* getippt;
        const char* ende;
        const char* tag; // empty: today, no label
    };
    // The end moves only forward, up to now: a time past now is named at the
    // field, neither held at now nor put on the day before.
    for (const Fall& f : {Fall{"2355", "2026-07-28 23:55", "gestern"}, Fall{"0010", "2026-07-29 00:10", ""},
                          Fall{"0100", "2026-07-28 23:50", "gestern"}}) {
        SCOPED_TRACE(f.getippt);
        zeit.reset();
        legeLauf(lauf(web.id, {abschnitt("2026-07-28 23:00", "2026-07-28 23:50")}, ortszeit("2026-07-29 00:30")));
        uhrAuf("2026-07-29 00:30");
        zeit = std::make_unique<ZeitTracker>(*projekte);
        ZeitLaufendView v(umgebung());
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        kind<QToolButton>(v, "korrekturKnopf")->click();
        auto* feld = kind<QDateTimeEdit>(v, "endeFeld");
        auto* tag = kind<QLabel>(v, "endeTag");
        ASSERT_FALSE(kind<QWidget>(v, "endeZeile")->isHidden());
        EXPECT_EQ(feld->text(), QStringLiteral("23:50"));
        EXPECT_EQ(tag->text(), QStringLiteral("gestern"));
        EXPECT_FALSE(tag->isHidden());

        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_EQ(laufAufPlatte()->abschnitte.back().bis, ortszeit(f.ende));
        EXPECT_EQ(FeldHinweis::text(feld).isEmpty(), QByteArray(f.getippt) != "0100") << FeldHinweis::text(feld).toStdString();
        // Ended at now, the end has nowhere left to move and its row goes.
        EXPECT_EQ(tag->isVisibleTo(&v) ? tag->text() : QString(), QString::fromLatin1(f.tag));
    }
}

TEST_F(LaufPanelTest, TaskListDropsTopicsAndAcceptedOnesPutsOwnFirstAndStopsAt25)
{
    const Person ich = anmelden();
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = ich.name;
    b.personId = ich.id;
    web.beteiligte.push_back(b);
    projekte->update(web);
    web = *projekte->project(web.id);
    aufgabe(web, QStringLiteral("Thema"), ProjektAufgabe::Art::topic);
    aufgabe(web, QStringLiteral("Termin"), ProjektAufgabe::Art::termin);
    aufgabe(web, QStringLiteral("Fertig"), ProjektAufgabe::Art::task, ProjektAufgabe::Status::abgenommen);
    for (int i = 0; i < 28; ++i)
        aufgabe(web, QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    aufgabe(web, QStringLiteral("a eigen"));
    aufgabe(web, QStringLiteral("Z eigen"), ProjektAufgabe::Art::milestone);
    for (ProjektAufgabe& a : web.aufgaben)
        if (a.titel.endsWith(u"eigen"))
            a.zugewiesenId = b.id;
    projekte->update(web);

    starteUm("2026-07-29 09:00");
    ZeitLaufendView v(umgebung());
    const QStringList liste = eintraege(*kind<QComboBox>(v, "aufgabeWahl"));
    ASSERT_EQ(liste.size(), 26);
    EXPECT_EQ(liste.mid(0, 5), (QStringList{"noch offen", "Z eigen", "a eigen", "t00", "t01"}));
    EXPECT_EQ(liste.back(), "t22");

    kind<QComboBox>(v, "aufgabeWahl")->setCurrentIndex(2);
    Q_EMIT kind<QComboBox>(v, "aufgabeWahl")->activated(2);
    EXPECT_EQ(laufAufPlatte()->aufgabeId, gespeichert(web.id).aufgaben[31].id);
    EXPECT_TRUE(kind<ZeitHinweis>(v, "eingangHinweis")->isHidden()) << "with a task no inbox hint";
    kind<QLineEdit>(v, "notizFeld")->setText(QString());
    QTest::keyClicks(kind<QLineEdit>(v, "notizFeld"), QStringLiteral("Login"));
    EXPECT_EQ(laufAufPlatte()->notiz, "Login");
}

TEST_F(LaufPanelTest, BillingMenuOrSegmentsAndInboxHints)
{
    const Abrechnungsart beratung{QUuid::createUuid(), QStringLiteral("Beratung"), true, false};
    const Abrechnungsart intern{QUuid::createUuid(), QStringLiteral("Intern (Projekt)"), false, false};
    personen->setAbrechnungsarten({beratung, intern});
    personen->save();
    starteUm("2026-07-29 09:00");
    ZeitLaufendView v(umgebung());
    EXPECT_TRUE(kind<QWidget>(v, "segmente")->isHidden());
    EXPECT_EQ(kind<QToolButton>(v, "abrechnungKnopf")->text(), "fakturierbar");
    menuEintrag(*kind<QMenu>(v, "abrechnungsMenu"), QStringLiteral("Intern (Projekt)"))->trigger();
    EXPECT_FALSE(laufAufPlatte()->fakturierbar);
    EXPECT_EQ(laufAufPlatte()->abrechnungsartId, intern.id);
    EXPECT_EQ(kind<QToolButton>(v, "abrechnungKnopf")->text(), "Intern (Projekt)");
    EXPECT_EQ(menuEintrag(*kind<QMenu>(v, "abrechnungsMenu"), QStringLiteral("Intern (Projekt)"))->property("symbol"), "checkmark");
    EXPECT_EQ(menuEintrag(*kind<QMenu>(v, "abrechnungsMenu"), QStringLiteral("Beratung"))->property("symbol"), "eurosign");

    // A type gone from the pool reads by the flag.
    personen->setAbrechnungsarten({beratung});
    personen->save();
    EXPECT_EQ(kind<QToolButton>(v, "abrechnungKnopf")->text(), "intern");

    // No type offered: two segments; "intern" drops the type.
    personen->setAbrechnungsarten({{beratung.id, beratung.name, true, true}});
    personen->save();
    EXPECT_FALSE(kind<QWidget>(v, "segmente")->isHidden());
    EXPECT_TRUE(kind<QToolButton>(v, "abrechnungKnopf")->isHidden());
    v.segment(true)->click();
    EXPECT_TRUE(laufAufPlatte()->fakturierbar);
    EXPECT_EQ(laufAufPlatte()->abrechnungsartId, std::nullopt);

    // Inbox hints: plain while nothing waits, emphasised with the sum.
    EXPECT_FALSE(kind<ZeitHinweis>(v, "eingangHinweis")->isHidden());
    EXPECT_FALSE(kind<ZeitHinweis>(v, "eingangHinweis")->betont());
    imEingang(web.id, eintrag(0.5, Date::now()));
    imEingang(web.id, eintrag(1.0, Date::now()));
    EXPECT_TRUE(kind<ZeitHinweis>(v, "eingangHinweis")->betont());
    EXPECT_EQ(kind<ZeitHinweis>(v, "eingangHinweis")->text(),
              "Im Eingang dieses Projekts warten bereits 1,50 h ohne Aufgabe — sie zählen noch nicht in die Planung.");
}

TEST_F(LaufPanelTest, StopAcrossMidnightBooksTwoDaysWithTheOwnPerson)
{
    const Person ich = anmelden();
    const ProjektAufgabe konzept = aufgabe(web, QStringLiteral("Konzept"));
    laufSeit("2026-07-29 23:00", "2026-07-30 01:30");
    ZeitLaufendView v(umgebung());
    Q_EMIT kind<QComboBox>(v, "aufgabeWahl")->activated(1);
    const qint64 zaehler = projekte->changeCounter();
    kind<QPushButton>(v, "stoppKnopf")->click();
    EXPECT_FALSE(zeit->laeuft());
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    projekte->flush();
    EXPECT_TRUE(warteBis([] { return !QFile::exists(ZeitTracker::datei()); })) << "gone once the booking is written";

    const ProjectStore platte;
    const auto& gebucht = platte.project(web.id)->aufgaben.back().taetigkeiten;
    ASSERT_EQ(platte.project(web.id)->aufgaben.back().id, konzept.id);
    ASSERT_EQ(gebucht.size(), 2u);
    EXPECT_EQ(gebucht[0].datum, ortszeit("2026-07-29 00:00"));
    EXPECT_DOUBLE_EQ(gebucht[0].stunden, 1.0);
    EXPECT_EQ(gebucht[1].datum, ortszeit("2026-07-30 00:00"));
    EXPECT_DOUBLE_EQ(gebucht[1].stunden, 1.5);
    for (const Taetigkeit& t : gebucht)
        EXPECT_EQ(t.personId, ich.id);
}

// "Stopp" clicked straight from a start typed that is no time stops nothing:
// the field gets its text, message and the keyboard back.
TEST_F(LaufPanelTest, AStartThatIsNoTimeHoldsTheStop)
{
    anmelden();
    aufgabe(web, QStringLiteral("Konzept"));
    laufSeit("2026-07-29 09:00", "2026-07-29 09:30");
    ZeitLaufendView v(umgebung());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Q_EMIT kind<QComboBox>(v, "aufgabeWahl")->activated(1);
    kind<QToolButton>(v, "korrekturKnopf")->click();
    auto* feld = kind<QDateTimeEdit>(v, "startFeld");
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("2599"));
    auto* stopp = kind<QPushButton>(v, "stoppKnopf");
    stopp->setFocus(Qt::MouseFocusReason); // as the press of a click moves it
    QTest::mouseClick(stopp, Qt::LeftButton);
    EXPECT_TRUE(zeit->laeuft());
    EXPECT_EQ(feld->findChild<QLineEdit*>()->text(), QStringLiteral("2599"));
    EXPECT_EQ(FeldHinweis::text(feld), QStringLiteral("„2599“ ist keine Uhrzeit — z. B. 16:15"));
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(zeit->lauf()->abschnitte.front().von, ortszeit("2026-07-29 09:00"));
}

TEST_F(LaufPanelTest, DiscardAsksFirst)
{
    starteUm("2026-07-29 09:00");
    ZeitLaufendView v(umgebung());
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    kind<QToolButton>(v, "verwerfenKnopf")->click();
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, "Aufnahme verwerfen?");
    EXPECT_TRUE(zeit->laeuft());
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    kind<QToolButton>(v, "verwerfenKnopf")->click();
    EXPECT_FALSE(zeit->laeuft());
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
    ModalQuestion::reset();
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// "Begonnen um" of a running timer and "Gearbeitet bis" of a paused run,
// typed key by key with separators in each language: 24-hour time also in
// English, am/pm in any of its written forms. A time that cannot be read, or
// lies outside the run's range, is named at the field and moves nothing;
// nothing is held at now without a word.
TEST_F(LaufPanelTest, TimesTypedInTheirWrittenFormsAreStoredAsMeantInEachLanguage)
{
    struct Zeile {
        const char* getippt;
        const char* gespeichert; // null: refused
        const char* meldung;
    };
    struct Fall {
        bool englisch;
        bool ende; // "Gearbeitet bis" of a paused run, else "Begonnen um"
        std::vector<Zeile> zeilen;
    };
    const std::vector<Zeile> englischeZeilen = {
        {"4:15 PM", "2026-07-29 16:15", ""}, {"4:15pm", "2026-07-29 16:15", ""},
        {"415p", "2026-07-29 16:15", ""},    {"0415pm", "2026-07-29 16:15", ""},
        {"16:15", "2026-07-29 16:15", ""},   {"1615", "2026-07-29 16:15", ""},
        {"2229", "2026-07-29 22:29", ""},    {"25:00", nullptr, "“25:00” is not a time — e.g. 4:15 PM"},
        {"11:50 PM", nullptr, "“11:50 PM” is not between "},
    };
    const std::vector<Zeile> deutscheZeilen = {
        {"1615", "2026-07-29 16:15", ""},    {"16:15", "2026-07-29 16:15", ""},
        {"16.15", "2026-07-29 16:15", ""},   {"2229", "2026-07-29 22:29", ""},
        {"4:15 PM", "2026-07-29 16:15", ""}, {"2460", nullptr, "„2460“ ist keine Uhrzeit — z. B. 16:15"},
        {"2350", nullptr, "„23:50“ liegt nicht zwischen "},
    };
    const Fall faelle[] = {{true, false, englischeZeilen}, {true, true, englischeZeilen},
                           {false, false, deutscheZeilen}, {false, true, deutscheZeilen}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ende ? "end" : "start");
        std::optional<Englisch> englisch;
        if (f.englisch)
            englisch.emplace();
        for (const Zeile& z : f.zeilen) {
            SCOPED_TRACE(z.getippt);
            // Each row on a fresh run: an end moves only forward.
            zeit.reset();
            if (f.ende)
                legeLauf(lauf(web.id, {abschnitt("2026-07-29 08:00", "2026-07-29 12:00")}, ortszeit("2026-07-29 23:00")));
            else
                legeLauf(lauf(web.id, {abschnitt("2026-07-29 22:45")}, ortszeit("2026-07-29 23:00")));
            uhrAuf("2026-07-29 23:00");
            zeit = std::make_unique<ZeitTracker>(*projekte);
            ZeitLaufendView v(umgebung());
            v.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
            kind<QToolButton>(v, "korrekturKnopf")->click();
            auto* feld = kind<QDateTimeEdit>(v, f.ende ? "endeFeld" : "startFeld");
            const auto gespeichert = [&] {
                return f.ende ? *laufAufPlatte()->abschnitte.back().bis : laufAufPlatte()->abschnitte.front().von;
            };
            const Date vorher = gespeichert();
            feld->setFocus();
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(feld, QString::fromUtf8(z.getippt));
            QTest::keyClick(feld, Qt::Key_Return);
            EXPECT_EQ(gespeichert(), z.gespeichert ? ortszeit(z.gespeichert) : vorher);
            const QString meldung = FeldHinweis::text(feld).replace(QChar(0x202F), u' ');
            if (*z.meldung)
                EXPECT_TRUE(meldung.startsWith(QString::fromUtf8(z.meldung))) << meldung.toStdString();
            else
                EXPECT_EQ(meldung, QString());
        }
    }
}

} // namespace
} // namespace kx
