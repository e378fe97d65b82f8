#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

struct xcb_connection_t;

namespace kx::test {

// The smallest window manager that still behaves like a desktop's, for tests
// on an X server of their own. It maps and places windows as they ask and
// announces _NET_ACTIVE_WINDOW; the keyboard focus moves only when a window
// asks for it through that message. A bare X server instead leaves the focus
// wherever a client sets it, so a window that forgets to ask for activation
// looks active there and nowhere else.
class FensterVerwalter {
public:
    // Takes over the screen of the X display `anzeige` (e.g. ":7").
    explicit FensterVerwalter(const QByteArray& anzeige);
    ~FensterVerwalter();
    FensterVerwalter(const FensterVerwalter&) = delete;
    FensterVerwalter& operator=(const FensterVerwalter&) = delete;

    // Empty while it runs, else why it could not take the screen.
    QString fehler() const { return m_fehler; }

private:
    bool uebernehmen();
    void laufen();
    void ereignis(const void* ereignis);
    void fokus(unsigned fenster);

    xcb_connection_t* m_x = nullptr;
    unsigned m_wurzel = 0;
    unsigned m_leer = 0; // holds the focus while no window has it
    unsigned m_fokus = 0;
    unsigned m_aktiv = 0; // the atom _NET_ACTIVE_WINDOW
    QString m_fehler;
    std::atomic<bool> m_halt{false};
    std::thread m_faden;
};

} // namespace kx::test
