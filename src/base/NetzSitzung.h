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
};

} // namespace kx
