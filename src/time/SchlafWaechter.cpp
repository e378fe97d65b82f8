/*
 * Turns logind's PrepareForSleep signal into schlafKommt() while holding a sleep lock, which
 * exists as long as its file descriptor stays open. The constructor subscribes and asks for the
 * lock, and the reply arrives later through the event loop and fills m_sperre. The signal with
 * true tells the listeners and closes the descriptor; with false it asks for a new one.
 */
#include "time/SchlafWaechter.h"

#include "time/ZeitTracker.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace kx {

namespace {

const QString dienst = QStringLiteral("org.freedesktop.login1");
const QString pfad = QStringLiteral("/org/freedesktop/login1");
const QString schnittstelle = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SchlafWaechter::SchlafWaechter(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        meldeEinmal(QStringLiteral("kein Systembus"));
        return;
    }
    // Subscribed before the lock is requested: a lock held without this signal would not be given
    // up at sleep and would delay it for nothing.
    if (!m_bus.connect(dienst, pfad, schnittstelle, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)))) {
        meldeEinmal(m_bus.lastError().message());
        return;
    }
    nimmSperre();
}

SchlafWaechter::~SchlafWaechter()
{
    gibSperreFrei();
}

void SchlafWaechter::prepareForSleep(bool einschlafen)
{
    if (!einschlafen) {
        nimmSperre();
        return;
    }
    Q_EMIT schlafKommt();
    gibSperreFrei();
}

// Asynchronous, so that neither the start nor a wake-up waits for logind.
void SchlafWaechter::nimmSperre()
{
    // Between request and reply m_sperre is still -1, so m_angefragt is what keeps a second call
    // from requesting another lock.
    if (m_angefragt || haeltSperre())
        return;
    QDBusMessage anfrage = QDBusMessage::createMethodCall(dienst, pfad, schnittstelle, QStringLiteral("Inhibit"));
    anfrage << QStringLiteral("sleep") << QStringLiteral("Kontorix")
            << QStringLiteral("Laufende Zeiterfassung sichern") << QStringLiteral("delay");
    m_angefragt = true;
    // As a child of this object the watcher goes with it, so a late reply cannot reach a destroyed
    // receiver.
    auto* warten = new QDBusPendingCallWatcher(m_bus.asyncCall(anfrage), this);
    connect(warten, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_angefragt = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> antwort = *w;
        if (antwort.isError()) {
            meldeEinmal(antwort.error().message());
            return;
        }
        // A copy of our own; the reply's copy goes with the reply.
        const int fd = ::fcntl(antwort.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            meldeEinmal(QStringLiteral("Sperre ohne gültigen Deskriptor"));
            return;
        }
        gibSperreFrei();
        m_sperre = fd;
    });
}

void SchlafWaechter::gibSperreFrei()
{
    if (m_sperre >= 0)
        ::close(m_sperre);
    // Back to -1, so that a repeated call closes nothing; the number may belong to another open
    // file by then.
    m_sperre = -1;
}

void SchlafWaechter::meldeEinmal(const QString& grund)
{
    if (m_gemeldet)
        return;
    m_gemeldet = true;
    qCInfo(zeitLog).noquote() << "Zeiterfassung ohne Ruhezustandsmeldung von logind:" << grund;
}

} // namespace kx
