#pragma once

#include <QProcess>
#include <QString>

namespace kx::test {

// A D-Bus daemon of our own, listening in the given folder: no session or
// system bus of the machine is ever touched. Empty address when it did not start.
class PrivaterBus {
public:
    explicit PrivaterBus(const QString& ordner);
    ~PrivaterBus();
    PrivaterBus(const PrivaterBus&) = delete;
    PrivaterBus& operator=(const PrivaterBus&) = delete;

    QString adresse;

private:
    QProcess m_daemon;
};

} // namespace kx::test
