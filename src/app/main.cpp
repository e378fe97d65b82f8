#include "app/Anzeigeverlust.h"
#include "app/DBusFaden.h"
#include "app/Einzelstart.h"
#include "app/GehalteneAenderung.h"
#include "app/KontorixApp.h"
#include "app/NachDemErstenBild.h"
#include "app/SchriftVorlauf.h"
#include "app/SelfTestDispatcher.h"
#include "app/Sperrvorlauf.h"
#include "app/Signalende.h"
#include "app/StartMessung.h"
#include "ai/LLMEinstellungen.h"
#include "base/Fadenpool.h"
#include "base/SprachEinstellung.h"
#include "base/HeapWachstum.h"
#include "base/HugePageHeap.h"
#include "base/Paths.h"
#include "base/Ortszeit.h"
#include "base/SafePath.h"
#include "base/Speichermangel.h"
#include "base/UserDefaults.h"
#include "ui/kit/KitStil.h"
#include "ui/main/MainWindow.h"

#include <QApplication>

#include <cstdio>
#include <optional>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // Before anything allocates much: memory that runs out ends the program in order.
    kx::Speichermangel::einrichten();
    kx::Ortszeit::festlegen();
    kx::SafePath::relativenLaufzeitordnerVerwerfen();
    // Before any thread starts: room on the heap for large stores, and
    // thread heaps writable in one piece.
    kx::HugePageHeap::fuerDatenOrdner(kx::Paths::dataFolder());
    kx::HeapWachstum::festlegen();
    // Self-test modes and tools end the process here, before any window or store exists.
    kx::SelfTestDispatcher::run(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kontorix"));
    // The UI thread keeps GLib's event loop (the desktop's theme and secret
    // store hang on it); every other thread takes Qt's own. GLib's allocator
    // ends the process where memory runs out, and a new thread builds its
    // GLib loop just while a large load fills the memory; Qt's allocates
    // through operator new, which the memory handler catches.
    qputenv("QT_NO_THREADED_GLIB", "1");
    if (!kx::DBusFaden::starten()) {
        kx::SprachEinstellung::anwenden(app, kx::UserDefaults::shared());
        std::fprintf(stderr, "%s\n", qUtf8Printable(kx::DBusFaden::meldung()));
        return kx::Speichermangel::status;
    }
    // After Qt's D-Bus thread, which must come first: fontconfig's
    // configuration is read meanwhile, for the window's first font.
    kx::SchriftVorlauf schriftVorlauf;
    int status = 0;
    {
        kx::KitStil::einrichten();
        kx::StartMessung::einrichten(app);
        kx::SprachEinstellung::anwenden(app, kx::UserDefaults::shared());
        kx::Speichermangel::meldungUebersetzen();
        // From here a logout or kill ends the program in order; one that comes
        // before the loop runs waits in its pipe.
        kx::Signalende signalende;
        // One program per data folder. The lock is taken on a thread while the
        // stores start reading and the window is built; nothing is written
        // before it is settled (see Schreibfreigabe).
        kx::Einzelstart einzelstart(kx::Paths::dataFolder());
        kx::Sperrvorlauf sperrVorlauf(kx::Paths::dataFolder());
        auto start = kx::Einzelstart::Ergebnis::erster;
        // The window comes first; the stores read their files meanwhile and fill it.
        std::optional<kx::KontorixApp> kontorix(std::in_place, kx::UserDefaults::shared(), kx::Store::Laden::spaeter);
        // The window is built while fontconfig's configuration is still read,
        // and waits for it before its first font. (A font asked for earlier
        // waits on Qt's own lock for the reading.) The lock is settled first,
        // before anything read is taken over or a native window is made.
        kx::MainWindow* const fenster = kontorix->erstesFensterOeffnen(
            [&] {
                start = einzelstart.starten(sperrVorlauf);
                return start == kx::Einzelstart::Ergebnis::erster;
            },
            [&] { schriftVorlauf.abwarten(); });
        if (!fenster) {
            // The stores end their reads and take nothing over before a
            // message box's event loop could hand them on.
            kontorix.reset();
            einzelstart.melden(start);
            return start == kx::Einzelstart::Ergebnis::weitergereicht ? 0 : 1;
        }
        // An old key in the secret store moves into the key file, answered through
        // the event loop; after the first picture, since asking loads the secret store's library.
        kx::NachDemErstenBild::ausfuehren(*fenster, [] { kx::LLMEinstellungen::shared().altenSchluesselUebernehmen(); });
        QObject::connect(&einzelstart, &kx::Einzelstart::zeigenGewuenscht, &*kontorix, &kx::KontorixApp::fensterAnzeigen);
        QObject::connect(&signalende, &kx::Signalende::beendenGewuenscht, &*kontorix, &kx::KontorixApp::beendenAufSignal);
        // A logout that takes the display away first ends the program in order too.
        const kx::Anzeigeverlust anzeigeverlust([&] {
            kontorix->endeSichern();
            einzelstart.freigeben();
            return 0;
        });
        kx::GehalteneAenderung::einrichten(*kontorix);
        status = QApplication::exec();
    }
    // Everything is saved by now. A Qt thread pool that lost a thread to the
    // system would wait for it for ever as it goes (the global one with the
    // application): the program ends without taking them down.
    if (kx::Fadenpool::fadenVerweigert()) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}
