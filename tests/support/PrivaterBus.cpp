/*
 * Writes a bus configuration into the given folder, starts dbus-daemon with it and keeps the
 * address the daemon prints, until the destructor ends the process.
 */
#include "support/PrivaterBus.h"

#include <QFile>

namespace kx::test {

PrivaterBus::PrivaterBus(const QString& ordner)
{
    const QString konfig = ordner + QStringLiteral("/bus.conf");
    const QString text = QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(ordner);
    QFile datei(konfig);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(text.toUtf8()) < 0)
        return;
    // Closing writes out the buffered text, so the daemon started next reads the complete
    // configuration.
    datei.close();
    // With --nofork the daemon stays this object's direct child, so terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"), QStringLiteral("--config-file=") + konfig});
    if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000))
        adresse = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivaterBus::~PrivaterBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

} // namespace kx::test
