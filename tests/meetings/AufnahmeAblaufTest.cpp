/*
 * Holds the recording workflow against a table written by hand, with an expected answer for every
 * pair of state and command. The first two tests ask the pure transition functions and need no
 * sound. The others drive a real controller on the fixture's sound server: one recording passes
 * through the states while refused commands are thrown at it from inside the state signal, and
 * another is ended by quitting. Commands and recorder events are separate: a command may be
 * allowed without naming a new state, which then comes with a later event.
 */
#include "PulseFixture.h"
#include "meetings/AufnahmeAblauf.h"
#include "meetings/RecordingController.h"
#include "stores/SessionStore.h"
#include "support/Warten.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace kx {
namespace {

using Z = AufnahmeZustand;
using B = AufnahmeBefehl;
using E = AufnahmeEreignis;

// The tests loop over these lists, and the table is read with at(), which throws for a missing
// pair. A new state or command has to be added here and in the table.
constexpr std::array alleZustaende{Z::idle, Z::starting, Z::recording, Z::paused, Z::stopping, Z::processing};
constexpr std::array alleBefehle{B::start, B::stop, B::pause, B::mute, B::quit, B::retranscribe};

// Spelled out here because the tests compare the exact wording, so a changed text shows up as a
// failure.
const QString zweiterStart = QStringLiteral("Es läuft bereits eine Aufnahme – ein zweiter Start ist nicht möglich.");
const QString startetNoch = QStringLiteral("Die Aufnahme startet noch – bitte einen Moment.");

struct AblaufErwartung {
    bool erlaubt;
    // Empty means that the command itself changes no state. Pausing while recording is allowed
    // with no target, for example; the change to paused follows with the event pausiert.
    std::optional<Z> nach;
    QString meldung; // empty: the status line stays as it is
};

// Allowed, and with no argument also without a state change of its own.
AblaufErwartung frei(std::optional<Z> nach = std::nullopt)
{
    return {true, nach, {}};
}

// Refused; without a text the refusal is silent.
AblaufErwartung gesperrt(const QString& meldung = {})
{
    return {false, std::nullopt, meldung};
}

// Every state × every command, written out as a user would expect it.
const std::map<Z, std::map<B, AblaufErwartung>>& ablaufTabelle()
{
    // Built once on the first call and kept, so the references the tests take into it stay valid.
    // Quitting and retranscribing are allowed in every state, and while stopping or processing the
    // other commands are refused without a text.
    static const std::map<Z, std::map<B, AblaufErwartung>> tabelle{
        {Z::idle,
         {{B::start, frei(Z::starting)}, {B::stop, gesperrt()}, {B::pause, gesperrt()}, {B::mute, gesperrt()},
          {B::quit, frei()}, {B::retranscribe, frei()}}},
        {Z::starting,
         {{B::start, gesperrt(zweiterStart)}, {B::stop, gesperrt(startetNoch)}, {B::pause, gesperrt(startetNoch)},
          {B::mute, gesperrt(startetNoch)}, {B::quit, frei(Z::idle)}, {B::retranscribe, frei()}}},
        {Z::recording,
         {{B::start, gesperrt(zweiterStart)}, {B::stop, frei(Z::stopping)}, {B::pause, frei()}, {B::mute, frei()},
          {B::quit, frei(Z::idle)}, {B::retranscribe, frei()}}},
        {Z::paused,
         {{B::start, gesperrt(zweiterStart)}, {B::stop, frei(Z::stopping)}, {B::pause, frei()}, {B::mute, frei()},
          {B::quit, frei(Z::idle)}, {B::retranscribe, frei()}}},
        {Z::stopping,
         {{B::start, gesperrt()}, {B::stop, gesperrt()}, {B::pause, gesperrt()}, {B::mute, gesperrt()},
          {B::quit, frei()}, {B::retranscribe, frei()}}},
        {Z::processing,
         {{B::start, gesperrt()}, {B::stop, gesperrt()}, {B::pause, gesperrt()}, {B::mute, gesperrt()},
          {B::quit, frei()}, {B::retranscribe, frei()}}},
    };
    return tabelle;
}

TEST(AufnahmeAblauf, JederZustandBeantwortetJedenBefehl)
{
    for (Z z : alleZustaende) {
        for (B b : alleBefehle) {
            const AblaufErwartung& soll = ablaufTabelle().at(z).at(b);
            const AufnahmeAntwort ist = AufnahmeAblauf::frage(z, b);
            const std::string fall = "Zustand " + std::to_string(int(z)) + ", Befehl " + std::to_string(int(b));
            EXPECT_EQ(ist.erlaubt, soll.erlaubt) << fall;
            EXPECT_EQ(ist.nach, soll.nach) << fall;
            EXPECT_EQ(ist.meldung, soll.meldung) << fall;
        }
    }
}

TEST(AufnahmeAblauf, MeldungenDesRecordersWirkenNurImPassendenZustand)
{
    // Lists only the pairs that have an effect: 9 of the 42 combinations of seven events and six
    // states. All others must give no new state, so a pausiert that arrives late, when the
    // recording is already stopping, changes nothing. The loop takes its events from this map, so
    // a new event is tested only once it is entered here.
    const std::map<E, std::map<Z, Z>> wirkt{
        {E::gestartet, {{Z::starting, Z::recording}}},
        {E::startGescheitert, {{Z::starting, Z::idle}}},
        {E::pausiert, {{Z::recording, Z::paused}}},
        {E::fortgesetzt, {{Z::paused, Z::recording}}},
        {E::unterbrochen, {{Z::starting, Z::stopping}, {Z::recording, Z::stopping}, {Z::paused, Z::stopping}}},
        {E::spurenZu, {{Z::stopping, Z::processing}}},
        {E::verarbeitet, {{Z::processing, Z::idle}}},
    };
    for (const auto& [ereignis, wechsel] : wirkt) {
        for (Z z : alleZustaende) {
            const auto soll = wechsel.contains(z) ? std::optional(wechsel.at(z)) : std::nullopt;
            EXPECT_EQ(AufnahmeAblauf::nach(z, ereignis), soll)
                << "Ereignis " << int(ereignis) << " im Zustand " << int(z);
        }
    }
    // Playback is held back from the start until both tracks are closed.
    for (Z z : alleZustaende) {
        const bool offen = z == Z::starting || z == Z::recording || z == Z::paused || z == Z::stopping;
        EXPECT_EQ(AufnahmeAblauf::spurenOffen(z), offen) << int(z);
        // Starting has its tracks counted as open but is not yet recording, while paused and
        // stopping still count as recording.
        EXPECT_EQ(AufnahmeAblauf::nimmtAuf(z), offen && z != Z::starting) << int(z);
    }
}

// Calls the controller's entry point of a command that the table refuses.
void verweigertenBefehlGeben(RecordingController& c, SessionStore& store, B befehl)
{
    // Gives back nothing; the caller sees the refusal only in the controller's state and status
    // line.
    switch (befehl) {
    case B::start: c.start(store); break;
    case B::stop: c.stop(store); break;
    case B::pause: c.pauseUmschalten(); break;
    case B::mute: c.stummUmschalten(); break;
    case B::quit: c.beenden(); break;
    case B::retranscribe: break; // never refused by the state
    }
}

class AufnahmeAblaufLauf : public test::MitPulse {
protected:
    void SetUp() override
    {
        MitPulse::SetUp();
        // Created only after the base class has set up its environment, which is why the member is
        // a pointer and not a plain object.
        store = std::make_unique<SessionStore>();
    }
    void TearDown() override
    {
        // The store goes before the environment it was created in.
        store.reset();
        MitPulse::TearDown();
    }
    std::unique_ptr<SessionStore> store;
};

// A real recording walks through every state; in each, every command the table
// refuses is given to the controller, which must stay put and show the table's text.
TEST_F(AufnahmeAblaufLauf, EineAufnahmeDurchlaeuftJedenZustandUndVerweigertWieDieTabelle)
{
    RecordingController controller;
    std::vector<Z> besucht;
    std::vector<std::string> abweichungen;
    // The handler runs inside the signal, so the refused commands reach the controller at the very
    // moment it enters a state. This also covers short states that polling from outside could
    // miss.
    QObject::connect(&controller, &RecordingController::zustandChanged, [&](Z z) {
        besucht.push_back(z);
        for (B b : alleBefehle) {
            const AblaufErwartung& soll = ablaufTabelle().at(z).at(b);
            // An allowed command would push the recording off the path that the test expects.
            if (soll.erlaubt)
                continue;
            // Read anew before each command, since an earlier refusal may have changed the line.
            // In starting, the refused start leaves the text about the second start, and the stop
            // after it must replace that with the text about waiting.
            const QString vorher = controller.status();
            verweigertenBefehlGeben(controller, *store, b);
            // A silent refusal must leave the line just as it was.
            const QString erwartet = soll.meldung.isEmpty() ? vorher : soll.meldung;
            if (controller.zustand() != z || controller.status() != erwartet)
                abweichungen.push_back("Zustand " + std::to_string(int(z)) + ", Befehl " + std::to_string(int(b))
                                       + ": " + controller.status().toStdString());
        }
    });

    controller.start(*store);
    ASSERT_TRUE(test::warteBis([&] { return controller.zustand() == Z::recording; }, 10000))
        << controller.status().toStdString();
    EXPECT_TRUE(controller.isRecording());
    controller.pauseUmschalten();
    // Pausing and resuming are the same toggle and take effect only later, so each has to be
    // waited for before the next call.
    ASSERT_TRUE(test::warteBis([&] { return controller.pausiert(); }, 5000));
    controller.pauseUmschalten();
    ASSERT_TRUE(test::warteBis([&] { return controller.zustand() == Z::recording; }, 5000));
    controller.stop(*store);
    EXPECT_TRUE(controller.busy());
    // The long limit covers closing the tracks as well as the processing after it.
    ASSERT_TRUE(test::warteBis([&] { return controller.zustand() == Z::idle; }, 60000))
        << controller.status().toStdString();

    // Idle at the beginning is missing because no change led to it, and recording appears twice
    // because of the resume.
    EXPECT_EQ(besucht, (std::vector{Z::starting, Z::recording, Z::paused, Z::recording, Z::stopping, Z::processing,
                                    Z::idle}));
    // front() is evaluated only when the expectation fails, that is, when the list has an entry.
    EXPECT_TRUE(abweichungen.empty()) << abweichungen.front();
    EXPECT_FALSE(controller.busy());
    EXPECT_FALSE(controller.isRecording());
    // A start was tried in every state entered on the way except the final idle, so one session
    // proves that none of them got through.
    EXPECT_EQ(store->sessions().size(), 1u) << "verweigerte Starts legen keine Sitzung an";
}

TEST_F(AufnahmeAblaufLauf, BeendenSchliesstDieSpurenUndKehrtZurRuheZurueck)
{
    RecordingController controller;
    controller.start(*store);
    ASSERT_TRUE(test::warteBis([&] { return controller.isRecording(); }, 10000)) << controller.status().toStdString();
    const QString id = *controller.activeSessionId();
    controller.beenden();
    // Checked without waiting: quitting has to be finished when the call returns, and it goes to
    // idle without passing through stopping and processing.
    EXPECT_EQ(controller.zustand(), Z::idle);
    EXPECT_FALSE(controller.recorder().isRecording());
    EXPECT_EQ(store->session(id)->status, SessionStatus::recorded);
    // A new recording can start after quitting was called off.
    controller.start(*store);
    // Starting is reached within the call itself; only the step to recording has to be waited for.
    EXPECT_EQ(controller.zustand(), Z::starting);
    ASSERT_TRUE(test::warteBis([&] { return controller.isRecording(); }, 10000));
    // Ends the second recording before the controller goes out of scope.
    controller.beenden();
}

} // namespace
} // namespace kx
