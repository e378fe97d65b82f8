#pragma once

#include <QObject>

#include <chrono>
#include <thread>

class QSocketNotifier;

namespace kx {

// SIGTERM, SIGHUP and SIGINT (logout, shutdown, kill, Strg+C in a terminal)
// end the program the way "Beenden" does, through the event loop: the
// handler only writes the signal into a pipe that the loop reads. A second
// signal ends the process at once, and so does the first when the orderly
// end takes longer than `frist` (a save that hangs), as the signal alone
// would have. Long reads stop at the signal itself (Prozessende), on a
// thread that waits for it.
class Signalende : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds standardFrist{10};

    // Takes the three signals over; one Signalende per process.
    explicit Signalende(std::chrono::seconds frist = standardFrist, QObject* parent = nullptr);
    // Gives them back their usual action.
    ~Signalende() override;
    Signalende(const Signalende&) = delete;
    Signalende& operator=(const Signalende&) = delete;

Q_SIGNALS:
    // In the event loop, once, for the first signal.
    void beendenGewuenscht(int signal);

private:
    QSocketNotifier* m_melder = nullptr;
    std::thread m_waechter;
};

} // namespace kx
