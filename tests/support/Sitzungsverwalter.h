#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kx::test {

// A session manager of the test's own, speaking XSMP over ICE as a
// desktop's does: a program started with SESSION_MANAGER = adresse()
// registers with it; the test then asks it to save as a logout does and
// tells it to end. One per test; its ICE messages are handled only while
// one of its calls waits.
class Sitzungsverwalter {
public:
    Sitzungsverwalter();
    ~Sitzungsverwalter();
    Sitzungsverwalter(const Sitzungsverwalter&) = delete;
    Sitzungsverwalter& operator=(const Sitzungsverwalter&) = delete;

    // Empty, or why it cannot listen.
    QString fehler() const;
    // The value of SESSION_MANAGER for the program.
    QString adresse() const;

    // Waits up to ms for a program to register.
    bool warteAufAnmeldung(int ms);
    // The logout's request: save, the session ending (shutdown, no
    // interaction). Waits up to ms for the answer; true once the program
    // said it has saved.
    bool speichernLassen(int ms);
    // The logout's last word to the program: end now.
    void endenLassen();
    // Handles messages for up to ms, or until bedingung holds.
    bool warteBis(const std::function<bool()>& bedingung, int ms);

    struct Zustand;

private:
    std::unique_ptr<Zustand> m;
};

} // namespace kx::test
