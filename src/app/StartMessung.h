#pragma once

#include <QObject>
#include <QStringList>

class QApplication;

namespace kx {

// "--startmessung": the program starts as usual and ends once its first
// window has been painted. It prints the monotonic clock at that paint
// ("erstes-bild <ns>"), whether the heap has huge pages ("grosse-seiten
// ja|nein"), the bytes the UI thread has read by then ("ui-gelesen <n>"),
// whether the UI thread paints in place ("malt-selbst ja|nein") and every
// shared library mapped then ("bibliothek <path>"), for the start-up bench
// and the tests that keep the speech and PDF libraries and fontconfig's
// reading out of the start.
class StartMessung : public QObject {
    Q_OBJECT
public:
    static constexpr char argument[] = "--startmessung";

    // Watches for the first painted window when the argument is given.
    static void einrichten(QApplication& app);

    // The shared libraries mapped into this process, each path once.
    static QStringList geladeneBibliotheken();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    explicit StartMessung(QObject* parent);
    bool m_gemeldet = false;
};

} // namespace kx
