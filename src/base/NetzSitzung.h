#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QThread>

namespace kx {

// A network client's own thread with a home object for its transfers. Each
// client ends its transfers in its own order, so the end routine is its own;
// it runs when the application object goes.
struct NetzSitzung {
    QThread* thread = nullptr;
    QObject* heimat = nullptr;

    static NetzSitzung starten(const QString& name, void (*beimEnde)())
    {
        NetzSitzung neu;
        neu.thread = new QThread;
        neu.thread->setObjectName(name);
        neu.heimat = new QObject;
        neu.heimat->moveToThread(neu.thread);
        neu.thread->start();
        qAddPostRoutine(beimEnde);
        return neu;
    }

    // Whether the thread runs, started anew where the system refused it
    // before (a limit on the user's threads or on memory). Without it a
    // transfer handed over would wait for good, its time limit with it.
    bool bereit() const
    {
        if (!thread->isRunning())
            thread->start();
        return thread->isRunning();
    }

    // Why a transfer did not start when the thread is not ready.
    static QString ohneFaden()
    {
        return QCoreApplication::translate("NetzSitzung",
                                           "Das System gibt dem Programm keinen weiteren Thread für die Verbindung (zu "
                                           "viele laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere "
                                           "Programme und versuche es erneut.");
    }
};

} // namespace kx
