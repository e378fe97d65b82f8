// Saves one generation after the other into <folder>/generationen.json
// through the store file scheme until it is killed.
#include "Generation.h"

#include "stores/StoreFile.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    kx::StoreFile file({.directory = QString::fromLocal8Bit(argv[1]), .fileName = QStringLiteral("generationen.json")});
    qint64 n = 1;
    file.save(kx::test::generation(n));
    file.flush();
    std::printf("bereit\n");
    std::fflush(stdout);

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { file.save(kx::test::generation(++n)); });
    tick.start(0);
    return app.exec();
}
