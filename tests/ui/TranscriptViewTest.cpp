/*
 * Opens a meeting page on a stored session and checks how its transcript rows are built, kept,
 * drawn and played. Changes reach the page through the session store, scrolling or a click on a
 * row, and where it follows later the tests poll while the event loop runs. The playback tests
 * derive a second fixture that shares one sound server across the suite and need the recording on
 * disk before the page is opened. Colour checks grab a label and judge the pixels, so they cover
 * what is painted and not merely what is set.
 */
#include "base/UserDefaults.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioPlayer.h"
#include "meetings/LevelMeter.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/Rechenzeit.h"
#include "support/PulseTestDaemon.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "ui/kit/Kit.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/MeterBars.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/SessionDetail.h"
#include "MeetingFixture.h"
#include "MeetingSeite.h"
#include "ui/meeting/TranscriptView.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "BeispielMeeting.h"
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kx {
namespace {

using namespace ui_test;

using namespace Qt::StringLiterals;

using ui_test::meetingId;

using test::warteBis;

// The page lives in the inherited member seite. oeffne fills it and leiste reads it, so leiste may
// be called only after oeffne.
class TranscriptViewTest : public ui_test::MeetingFixture {
protected:
    void SetUp() override
    {
        MeetingFixture::SetUp();
        stores();
    }
    // Segments lie end to end: number i covers i * laenge to (i + 1) * laenge, so with the default
    // of 2.0 segment 3 runs from 6.0 to 8.0. Tests work out a row's expected start from its index
    // by this rule. With n = 0 the list is empty.
    static std::vector<Segment> segmente(int n, double laenge = 2.0)
    {
        std::vector<Segment> s;
        for (int i = 0; i < n; ++i)
            s.push_back({.start = i * laenge, .end = (i + 1) * laenge, .text = u"Satz %1 des Gesprächs"_s.arg(i)});
        return s;
    }
    // The session is added to the store before the page is built, since tests later change it
    // there with update under the same id. The page is owned by seite, so a second call destroys
    // the former page and leaves references to it dangling.
    SessionDetail& oeffne(std::vector<Segment> seg, SessionStatus status = SessionStatus::transcribed)
    {
        Session s;
        s.id = meetingId;
        s.title = u"Aufnahme "_s + meetingId;
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        s.status = status;
        s.segments = std::move(seg);
        sessions->add(s);
        seite = std::make_unique<SessionDetail>(s, *sessions, *projects, *personen, *controller);
        seite->resize(900, 1000);
        seite->show();
        // EXPECT and not ASSERT, because a fatal googletest check can stand only in a function
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(seite.get()));
        QCoreApplication::sendPostedEvents(); // the first layout
        return *seite;
    }
    QScrollBar* leiste() const { return seite->findChild<QScrollArea*>()->verticalScrollBar(); }

};

TEST_F(TranscriptViewTest, LongTranscriptBuildsRowsOnlyAsTheyComeIntoView)
{
    // Processor time: the wait for the window to be shown, which a busy X
    // server or machine makes long, is not the page's.
    const std::clock_t start = std::clock();
    // 3000 segments of two seconds are 100 minutes of talk, far more than a window 1000 pixels
    // high can hold. Building them at once would break the bound of 300 below.
    SessionDetail& s = oeffne(segmente(3000));
    TranscriptView* t = transkript(s);
    const qsizetype anfangs = transkriptZeilen(t).size();
    EXPECT_GT(anfangs, 0);
    EXPECT_LT(anfangs, 300) << "only what fills the window and a little more";
    EXPECT_LT(test::rechenzeitSeit(start), 3.0 * test::rechenzeitFaktor) << "the page opens at once";

    // Scrolling down builds the rows that come into view, in order.
    qsizetype vorher = anfangs;
    // Each pass jumps to the present bottom, then waits for both more rows and a larger maximum.
    // With the row count alone, the next pass could read the old maximum before the layout has
    // grown and jump nowhere.
    for (int schritt = 0; schritt < 3; ++schritt) {
        // The page's height catches up with the rows built so far.
        ASSERT_TRUE(warteBis([&] { return leiste()->maximum() > 0; }, 5000));
        const int ziel = leiste()->maximum();
        leiste()->setValue(ziel);
        ASSERT_TRUE(warteBis([&] { return transkriptZeilen(t).size() > vorher && leiste()->maximum() > ziel; }, 5000)) << schritt;
        vorher = transkriptZeilen(t).size();
    }
    EXPECT_LT(vorher, 3000);
    // An exact comparison is fine here: small whole numbers times 2.0 have no rounding error in a
    // double.
    for (qsizetype i = 0; i < vorher; ++i)
        ASSERT_EQ(transkriptZeilen(t)[i]->segment().start, i * 2.0) << "rows in stored order";
    // Down to the last row, and no further.
    ASSERT_TRUE(warteBis(
        [&] {
            // Scrolls again on every poll, since new rows push the bottom further down. A single
            // jump would reach only the rows near that one position.
            leiste()->setValue(leiste()->maximum());
            return transkriptZeilen(t).size() >= 3000;
        },
        int(10000 * test::rechenzeitFaktor)));
    // The wait ends at 3000 or more and this line demands exactly 3000, so surplus rows show up as
    // a wrong count and not as a timeout.
    ASSERT_EQ(transkriptZeilen(t).size(), 3000);
    // Segment 2999 starts at 5998 seconds, which is 99 * 60 + 58. The minutes run on past 59 and
    // do not turn into hours.
    EXPECT_EQ(transkriptZeilen(t).last()->accessibleName(), u"99:58 Satz 2999 des Gesprächs"_s);

    // A new transcript (a re-transcription) starts over with its own rows.
    Session neu = s.current();
    // Ten-second segments put the new row 4 at 40.0, where the old row 4 started at 8.0, so a row
    // left over from the first transcript cannot pass the check.
    neu.segments = segmente(5, 10.0);
    sessions->update(neu);
    ASSERT_TRUE(warteBis([&] { return transkriptZeilen(t).size() == 5; }, 5000));
    EXPECT_EQ(transkriptZeilen(t)[4]->segment().start, 40.0);
}

TEST_F(TranscriptViewTest, AnEditedLongerOrShorterTranscriptKeepsTheRowsOfItsPlaces)
{
    SessionDetail& s = oeffne(segmente(4));
    TranscriptView* t = transkript(s);
    const QList<SegmentRow*> vorher = transkriptZeilen(t);
    ASSERT_EQ(vorher.size(), 4);

    Session neu = s.current();
    neu.segments[1].text = u"Satz 1, berichtigt"_s;
    neu.segments.push_back({.start = 8.0, .end = 10.0, .text = u"Nachtrag"_s});
    sessions->update(neu);
    ASSERT_TRUE(warteBis([&] { return transkriptZeilen(t).size() == 5; }, 5000));
    const QList<SegmentRow*> nachher = transkriptZeilen(t);
    // The lists hold pointers, so equality means the very same widgets. Rows rebuilt with equal
    // content would fail, while row 1 must show its new text in the old widget.
    EXPECT_EQ(nachher.mid(0, 4), vorher);
    EXPECT_EQ(nachher[1]->accessibleName(), u"00:02 Satz 1, berichtigt"_s);
    EXPECT_EQ(nachher[4]->accessibleName(), u"00:08 Nachtrag"_s);

    // neu still holds the five segments of the first update, so cutting it to two drops places 2,
    // 3 and 4, the appended one included.
    neu.segments.resize(2);
    sessions->update(neu);
    ASSERT_TRUE(warteBis([&] { return transkriptZeilen(t).size() == 2; }, 5000));
    // Only the first two old pointers are compared: the rows of places 2 and 3 have left the list
    // and must not be used any more.
    EXPECT_EQ(transkriptZeilen(t), vorher.mid(0, 2));
}

TEST_F(TranscriptViewTest, FoldedTranscriptBuildsNoRowsUntilOpened)
{
    // Set before oeffne, so that the page finds the transcript folded when it is built.
    UserDefaults::shared().setBool(TranscriptView::offenKey, false);
    SessionDetail& s = oeffne(segmente(500));
    TranscriptView* t = transkript(s);
    EXPECT_TRUE(transkriptZeilen(t).isEmpty());
    transkriptKopf(t)->click();
    ASSERT_TRUE(warteBis([&] { return transkriptZeilen(t).size() > 0; }, 5000));
    // Opening the fold follows the same rule as scrolling: some rows appear, but not all 500.
    EXPECT_LT(transkriptZeilen(t).size(), 500);
}

// The darkest pixel of a label as drawn: the colour its text is written in.
QColor textFarbe(QLabel* label)
{
    // Works for dark text on a lighter ground. The search starts at white and keeps the pixel of
    // lowest lightness; smoothed edge pixels are mixtures with the ground and so lose to the core
    // of a stroke. A label without text yields its background.
    const QImage bild = label->grab().toImage();
    QColor dunkelste = Qt::white;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (const QColor c = bild.pixelColor(x, y); c.lightness() < dunkelste.lightness())
                dunkelste = c;
    return dunkelste;
}

// Without audio a row is disabled but its time and its text stay readable:
// drawn nearer the kit's secondary colour than the style's disabled grey.
TEST_F(TranscriptViewTest, RowsWithoutAudioStayDisabledButReadable)
{
    SessionDetail& s = oeffne(segmente(3));
    const QList<SegmentRow*> rows = transkriptZeilen(transkript(s));
    ASSERT_FALSE(rows.isEmpty());
    SegmentRow* row = rows.first();
    EXPECT_FALSE(row->isEnabled()) << "no audio: nothing to play from";
    const QList<QLabel*> labels = row->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    ASSERT_EQ(labels.first()->text(), u"00:00"_s);
    ASSERT_EQ(labels.last()->text(), u"Satz 0 des Gesprächs"_s);
    // A disabled widget hands out its palette with the Disabled group current. Switching this copy
    // to Active makes a lookup through the current group return the colour of an enabled row.
    QPalette aktiv = row->palette();
    aktiv.setCurrentColorGroup(QPalette::Active);
    for (QLabel* label : labels) {
        // A colour as drawn on the label's background.
        const auto gemalt = [&](const QColor& c) {
            const QColor grund = label->palette().color(QPalette::Window);
            // Ordinary alpha blending per channel: ground 1.0, colour 0.0 and alpha 0.6 give 0.4.
            // The grabbed pixels are already blended, so a translucent palette colour has to be
            // blended too before the two are compared.
            const auto mix = [&](double g, double f) { return g * (1 - c.alphaF()) + f * c.alphaF(); };
            return QColor::fromRgbF(float(mix(grund.redF(), c.redF())), float(mix(grund.greenF(), c.greenF())),
                                    float(mix(grund.blueF(), c.blueF())));
        };
        const QColor zweit = gemalt(Kit::colour(Kit::Role::secondary, aktiv));
        const QColor grau = gemalt(aktiv.color(QPalette::Disabled, QPalette::WindowText));
        ASSERT_GT(std::abs(zweit.lightness() - grau.lightness()), 10) << "the two colours must differ to tell them apart";
        const int gezeichnet = textFarbe(label).lightness();
        // Compares distances in lightness. With a secondary of 100 and a grey of 180, a drawn 120
        // passes, being 20 from the one and 60 from the other.
        EXPECT_LT(std::abs(gezeichnet - zweit.lightness()), std::abs(gezeichnet - grau.lightness()))
            << label->text().toStdString() << " in " << textFarbe(label).name().toStdString() << ": nearer the disabled "
            << grau.name().toStdString() << " than the secondary " << zweit.name().toStdString();
    }
}

// The time of the row being played is drawn in the accent colour, and in
// the secondary one again when playback moves on.
TEST(SegmentRowFarbe, TheTimeOfTheCurrentRowIsAccented)
{
    // The row stands alone, without page, store or audio. 62 seconds read as 01:02.
    SegmentRow row({.start = 62.0, .end = 64.0, .text = u"Zwei Sätze später"_s});
    auto* zeit = row.findChildren<QLabel*>().first();
    ASSERT_EQ(zeit->text(), u"01:02"_s);
    const QColor akzent = Kit::colour(Kit::Role::accent, row.palette());
    // Blue minus red is 0 for a neutral grey and large for a blue accent. If the accent scores
    // 200, the lit time must score above 100 and the unlit one below 50, which leaves a gap for
    // smoothed pixels.
    const auto blau = [](const QColor& c) { return c.blue() - c.red(); };
    ASSERT_GT(blau(akzent), 60) << "the test tells the accent by its blue";
    row.setAktuell(true);
    EXPECT_GT(blau(textFarbe(zeit)), blau(akzent) / 2) << textFarbe(zeit).name().toStdString();
    row.setAktuell(false);
    EXPECT_LT(blau(textFarbe(zeit)), blau(akzent) / 4) << textFarbe(zeit).name().toStdString();
}

TEST_F(TranscriptViewTest, RecordingCardShowsTheLiveLevelsWhileRecording)
{
    SessionDetail& s = oeffne({}, SessionStatus::recording);
    MeterBars* pegel = test::kind<MeterBars>(aufnahmeKarte(s), "pegel");
    ASSERT_FALSE(pegel->isHidden());
    LevelMeter& meter = controller->meter();
    // The bar shows a level times 2.2, capped at full.
    meter.setLevelMic(0.25);
    meter.setLevelSystem(0.5);
    // 0.25 * 2.2 is 0.55, compared with a tolerance because 2.2 has no exact binary form. The
    // system level gives 1.1 and is capped, so it can be compared with 1.0 exactly. No wait stands
    // between setter and check: the bars must be current at once.
    EXPECT_NEAR(pegel->mikro()->wert(), 0.55, 1e-9);
    EXPECT_EQ(pegel->mikro()->farbe(pegel->mikro()->wert()), int(Kit::Role::green));
    EXPECT_EQ(pegel->system()->wert(), 1.0);
    EXPECT_EQ(pegel->system()->farbe(1.0), int(Kit::Role::red));
    // Neither bar above reaches the yellow band, so the colour rule is asked directly: 0.55 is
    // green, 0.85 yellow and 1.0 red.
    EXPECT_EQ(Pegel::farbe(0.85), int(Kit::Role::yellow));
    // The controller records nothing here: the bars are dimmed.
    EXPECT_FALSE(pegel->mikro()->aktiv());
    EXPECT_FALSE(pegel->system()->aktiv());
}

// Rows that play the recording through a private sound server.
class TranscriptPlaybackTest : public TranscriptViewTest {
protected:
    // One server serves every test of this suite and is stopped with the suite, not at program
    // exit.
    static void SetUpTestSuite() { s_daemon = std::make_unique<test::PulseTestDaemon>(); }
    static void TearDownTestSuite() { s_daemon.reset(); }
    void SetUp() override
    {
        TranscriptViewTest::SetUp();
        ASSERT_TRUE(s_daemon->laeuft()) << s_daemon->fehler().toStdString();
    }
    // The mixed recording: 16 kHz mono WAV of a quiet tone.
    static void aufnahme(double sekunden)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        const QString ordner = RecordingController::meetingFolder(meetingId);
        ASSERT_TRUE(QDir().mkpath(ordner));
        auto datei = AudioDatei::schreiben(ordner + u"/audio.wav"_s, AudioDatei::Art::wav16, 16000, 1);
        ASSERT_TRUE(datei);
        // 4.0 seconds make 64000 samples, and a fraction of a sample is cut off.
        std::vector<float> samples(std::size_t(sekunden * 16000));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2f * float(std::sin(2.0 * std::numbers::pi * 330.0 * double(i) / 16000.0));
        ASSERT_TRUE(datei->schreibe(samples.data(), qint64(samples.size())));
    }
    static inline std::unique_ptr<test::PulseTestDaemon> s_daemon;
};

TEST_F(TranscriptPlaybackTest, RowsPlayFromTheirStartAndLightUpWhilePlaying)
{
    // Written before the page is opened, which then finds audio for the meeting and enables the
    // rows.
    aufnahme(4.0);
    SessionDetail& s = oeffne({{.start = 0.0, .end = 1.0, .text = u"Eins"_s},
                               {.start = 1.2, .end = 1.2, .text = u"Zwei ohne Länge"_s},
                               {.start = 2.0, .end = 3.0, .text = u"Drei"_s}});
    AudioPlayer& audio = aktionen(s).audio();
    const QList<SegmentRow*> rows = transkriptZeilen(transkript(s));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2]->isEnabled());
    EXPECT_FALSE(transkriptHinweis(transkript(s))->isHidden());

    // Paused: a click starts playback at the row's start.
    rows[2]->click();
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_GE(audio.currentTime(), 2.0);
    // Waiting past 2.2 shows that the position moves on and was not merely set to the row's start.
    ASSERT_TRUE(warteBis([&] { return audio.currentTime() > 2.2; }, 10000));
    EXPECT_TRUE(rows[2]->aktuell());
    EXPECT_FALSE(rows[0]->aktuell());

    // Playing: another row jumps there without pausing.
    rows[1]->click();
    EXPECT_TRUE(audio.isPlaying());
    // Playback stood beyond 2.2, so a position below 2.0 proves the jump back to row 1 at 1.2.
    EXPECT_LT(audio.currentTime(), 2.0);
    EXPECT_FALSE(rows[2]->aktuell());
    // A row without length stays lit from its start on while playback runs.
    ASSERT_TRUE(warteBis([&] { return audio.currentTime() > 2.1; }, 10000));
    // At 2.1 two rows are lit: row 2 because it spans 2.0 to 3.0, and row 1 because its start
    // equals its end and so gives no point at which to go dark.
    EXPECT_TRUE(rows[1]->aktuell());
    EXPECT_TRUE(rows[2]->aktuell());
    EXPECT_TRUE(test::kind<QLabel>(player(s), "zeit")->text().startsWith(u"00:02 / 00:04"_s));

    // At the end the player stops by itself and no row stays lit.
    ASSERT_TRUE(warteBis([&] { return !audio.isPlaying(); }, 10000));
    // The position returns to 0.0, which is also the start of row 0. That row must stay dark all
    // the same, so being lit depends on playback and not on the position alone.
    EXPECT_EQ(audio.currentTime(), 0.0);
    for (SegmentRow* r : rows)
        EXPECT_FALSE(r->aktuell());
}

} // namespace
} // namespace kx
