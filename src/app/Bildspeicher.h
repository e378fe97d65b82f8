#pragma once

#include <QFuture>

#include <functional>

class QWidget;

namespace kx {

// A window's backing store is made at its first paint: under X a shared
// memory image the display server hands out (a round trip), offscreen a
// plain image. Its pages are fresh, and the paint that fills the window's
// background takes a page fault for each: some 900 for a window of
// 1180×760, 2 ms of the UI thread between the server's expose and the paint.
//
// Made ahead for a window that has its native window and its final size, at
// that size, the first paint finds it and paints into it as into its own;
// its pages are faulted in on the pool meanwhile. Nothing is painted.
class Bildspeicher {
public:
    // Makes the store and starts faulting its pages in. A store that cannot
    // be had at the window's size, and any under a limit on the process's
    // memory, is left to the first paint, as without this.
    explicit Bildspeicher(QWidget& fenster);
    // Waits for the pages.
    ~Bildspeicher();
    Bildspeicher(const Bildspeicher&) = delete;
    Bildspeicher& operator=(const Bildspeicher&) = delete;

    // The pages are in once it returns: faulted in here if no thread has begun.
    void abwarten();

private:
    QFuture<void> m_seiten;
    std::function<void()> m_uebernahme;
};

} // namespace kx
