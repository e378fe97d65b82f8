// Deletes in the data folder as the program does, then ends once every
// write has reached the disk: "projekt ID" deletes that project, "audio"
// the audio of the transcribed meetings.
#include "stores/AltAudio.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    kx::ProjectStore projects;
    kx::SessionStore sessions;
    if (std::strcmp(argv[1], "projekt") == 0 && argc == 3) {
        const kx::Project* p = projects.project(QString::fromLocal8Bit(argv[2]));
        if (!p)
            return 3;
        projects.remove(*p, sessions);
    } else if (std::strcmp(argv[1], "audio") == 0) {
        kx::AltAudio::aufraeumen(sessions);
    } else {
        return 2;
    }
    // Ends as the program would once idle, with nothing left to write.
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        if (projects.writer().idle() && sessions.writer().idle())
            app.quit();
    });
    warten.start(1);
    return app.exec();
}
