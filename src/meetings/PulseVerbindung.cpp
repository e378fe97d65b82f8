/*
 * Connects to the sound server through the audio module and passes queries on to that connection.
 * The constructor either obtains a connection or throws, so the other methods use it without a
 * null check. Error codes become German reasons in one place, which the record streams use too.
 */
#include "meetings/PulseVerbindung.h"

#include "base/SystemFehler.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>

// Only the error codes: the library itself is in the audio module.
#include <pulse/def.h>

#include <cerrno>

namespace kx {

namespace {

QString verbindungsFehler(const QString& grund)
{
    return QCoreApplication::translate("kx::Recorder", "Keine Verbindung zum Audiodienst (PulseAudio): ") + grund;
}

} // namespace

PulseVerbindung::PulseVerbindung(const char* clientName)
{
    QString grund;
    AudioModul* modul = AudioModul::laden(&grund);
    int paFehler = 0;
    if (modul)
        m_verbindung = modul->verbinden(clientName, &grund, &paFehler);
    // Covers both failures, since a module that did not load leaves the connection null as well. A
    // reason given as text wins; the error code is translated only when there is none.
    if (!m_verbindung)
        throw MeetingFehler(verbindungsFehler(grund.isEmpty() ? fehlerText(paFehler) : grund));
}

PulseVerbindung::~PulseVerbindung() = default;

PulseVerbindung::Sperre::Sperre(PulseVerbindung& v) : m_verbindung(v.modul())
{
    // The lock is held for the lifetime of this object and is released even when an exception
    // leaves the scope. The connection must outlive it.
    m_verbindung.sperren();
}

PulseVerbindung::Sperre::~Sperre()
{
    m_verbindung.entsperren();
}

QString PulseVerbindung::letzterFehler() const
{
    return fehlerText(m_verbindung->letzterFehler());
}

QString PulseVerbindung::fehlerText(int paFehler)
{
    // Codes with a matching errno value borrow the system's text for it. A code without a case of
    // its own keeps its number in the message, so it can still be identified.
    switch (paFehler) {
    case PA_ERR_CONNECTIONREFUSED:
        return systemFehlerText(ECONNREFUSED);
    case PA_ERR_CONNECTIONTERMINATED:
        return QCoreApplication::translate("kx::Recorder", "Die Verbindung zum Audiodienst ist abgebrochen");
    case PA_ERR_KILLED:
        return QCoreApplication::translate("kx::Recorder", "Das Gerät wurde entfernt");
    case PA_ERR_NOENTITY:
        return QCoreApplication::translate("kx::Recorder", "Das Gerät ist nicht vorhanden");
    case PA_ERR_ACCESS:
        return systemFehlerText(EACCES);
    case PA_ERR_TIMEOUT:
        return systemFehlerText(ETIMEDOUT);
    case PA_ERR_INVALIDSERVER:
        return QCoreApplication::translate("kx::Recorder", "Ungültige Adresse des Audiodienstes");
    case PA_ERR_NOTSUPPORTED:
        return QCoreApplication::translate("kx::Recorder", "Vom Audiodienst nicht unterstützt");
    default:
        return QCoreApplication::translate("kx::Recorder", "Fehler des Audiodienstes (%1)").arg(paFehler);
    }
}

QString PulseVerbindung::standardAusgabe()
{
    // The module returns both default names as a pair, output first and input second.
    return m_verbindung->standardNamen().first;
}

QString PulseVerbindung::standardEingang()
{
    return m_verbindung->standardNamen().second;
}

std::optional<QString> PulseVerbindung::monitorVon(const QString& ausgabe)
{
    return m_verbindung->monitorVon(ausgabe);
}

std::vector<PulseVerbindung::Quelle> PulseVerbindung::quellen()
{
    return m_verbindung->quellen();
}

} // namespace kx
