/*
 * Opens a record stream through the audio module and turns a failure into an exception with a
 * German reason, so a constructed object holds a stream.
 */
#include "meetings/PulseAufnahme.h"

#include "meetings/MeetingFehler.h"
#include "meetings/PulseVerbindung.h"

#include <QCoreApplication>

namespace kx {

PulseAufnahme::PulseAufnahme(PulseVerbindung& verbindung, const QString& quelle, int rate, int kanaele,
                             int blockFrames, Daten daten, Abbruch abbruch, Beginn beginn)
{
    // Stays empty when the caller gave no `abbruch`; a wrapper around an empty function would
    // throw when called.
    AudioModul::Abbruch mitGrund;
    if (abbruch)
        mitGrund = [abbruch = std::move(abbruch)](int fehler) { abbruch(fehler, PulseVerbindung::fehlerText(fehler)); };
    bool angelegt = false;
    m_stream = verbindung.modul().aufnahme(quelle, rate, kanaele, blockFrames, std::move(daten), std::move(mitGrund),
                                           std::move(beginn), &angelegt);
    if (m_stream)
        return;
    // `angelegt` picks the message: while it is still false the failure is reported in general
    // terms, otherwise together with the source's name.
    if (!angelegt)
        throw MeetingFehler(QCoreApplication::translate("kx::Recorder", "Aufnahme nicht möglich: ")
                            + verbindung.letzterFehler());
    throw MeetingFehler(QCoreApplication::translate("kx::Recorder", "Aufnahme von „%1“ nicht möglich: %2")
                            .arg(quelle, verbindung.letzterFehler()));
}

PulseAufnahme::~PulseAufnahme() = default;

} // namespace kx
