/*
 * Looks up the speech module's entry function at run time and has it build the recogniser, turning
 * a failure of either step into a TranscribeError.
 */
#include "meetings/Spracherkennung.h"

#include "base/Zusatzmodul.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kx {

std::unique_ptr<Spracherkennung> Spracherkennung::oeffnen(const QString& akustik, const QString& sprache,
                                                          const QString& woerterbuch, int rate)
{
    QString fehler;
    // The lookup by name carries no type, so Oeffnen must match the signature the module exports.
    const auto neu = reinterpret_cast<Oeffnen>(Zusatzmodul::funktion(QLatin1String(modulDatei), eintrag, &fehler));
    if (!neu)
        throw TranscribeError::noRecognizer(fehler);
    // The encoded paths are temporaries: their pointers hold only until this statement ends.
    std::unique_ptr<Spracherkennung> erkennung(neu(QFile::encodeName(akustik).constData(), QFile::encodeName(sprache).constData(),
                                                   QFile::encodeName(woerterbuch).constData(), rate));
    if (!erkennung)
        throw TranscribeError::noRecognizer(QCoreApplication::translate("kx::Transcriber", "PocketSphinx konnte das Modell in „%1“ nicht laden.")
                                                .arg(QFileInfo(akustik).absolutePath()));
    return erkennung;
}

} // namespace kx
