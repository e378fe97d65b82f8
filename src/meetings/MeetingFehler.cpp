/*
 * Builds the errors that capture, mixing and transcription throw, and turns a caught exception
 * back into text. The factories pair a user message with a fixed, untranslated case name, and some
 * also keep the caller's text as carried text. On the way back, textVon rethrows the stored
 * exception and lets its caller choose between message and diagnostic text.
 */
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>

namespace kx {

// m_utf8 is made from the member m_meldung, because the parameter has been moved from by then.
// This relies on m_meldung being declared before m_utf8. The stored bytes keep the pointer that
// what() returns valid for the life of the object.
MeetingFehler::MeetingFehler(QString meldung, QString fall)
    : m_meldung(std::move(meldung)), m_fall(std::move(fall)), m_utf8(m_meldung.toUtf8())
{
}

QString MeetingFehler::diagnoseText() const
{
    if (m_fall.isEmpty())
        return m_meldung;
    // Null means that no text was ever carried, so the bare case name is enough. An empty but
    // non-null text still prints its quotes: write("").
    if (m_getragen.isNull())
        return m_fall;
    return m_fall + QStringLiteral("(\"") + m_getragen + QStringLiteral("\")");
}

RecorderError RecorderError::noDisplay()
{
    return RecorderError(QCoreApplication::translate("kx::Recorder",
                             "Kein Audiogerät gefunden: keine Standardausgabe oder kein nutzbarer Eingang."),
                         QStringLiteral("noDisplay"));
}

MixerError::MixerError(Fall art, QString meldung, QString fall)
    : MeetingFehler(std::move(meldung), std::move(fall)), m_art(art)
{
}

MixerError MixerError::write(const QString& nachricht)
{
    MixerError e(Fall::write, QCoreApplication::translate("kx::Mixer", "Schreiben fehlgeschlagen: ") + nachricht,
                 QStringLiteral("write"));
    e.setzeGetragen(nachricht);
    return e;
}

MixerError MixerError::noInput()
{
    return MixerError(Fall::noInput, QCoreApplication::translate("kx::Mixer", "Keine lesbaren Audiospuren gefunden."),
                      QStringLiteral("noInput"));
}

MixerError MixerError::badFormat()
{
    return MixerError(Fall::badFormat,
                      QCoreApplication::translate("kx::Mixer", "Audioformat konnte nicht verarbeitet werden."),
                      QStringLiteral("badFormat"));
}

TranscribeError::TranscribeError(Fall art, QString meldung, QString fall)
    : MeetingFehler(std::move(meldung), std::move(fall)), m_art(art)
{
}

TranscribeError TranscribeError::failed(const QString& text)
{
    TranscribeError e(Fall::failed, text, QStringLiteral("failed"));
    // The same text serves twice: the user reads it unchanged, while the diagnostic text reads
    // failed("...").
    e.setzeGetragen(text);
    return e;
}

TranscribeError TranscribeError::noRecognizer(const QString& fehlt)
{
    QString text = QCoreApplication::translate("kx::Transcriber", "Keine Spracherkennung für die Sprache verfügbar.");
    if (!fehlt.isEmpty())
        text += QLatin1Char(' ') + fehlt;
    // The missing part goes into the message only. Nothing is carried, so the diagnostic text
    // stays the plain case name.
    return TranscribeError(Fall::noRecognizer, text, QStringLiteral("noRecognizer"));
}

namespace {

template<class Wandlung> QString textVon(std::exception_ptr fehler, Wandlung wandlung)
{
    try {
        // Rethrowing a null pointer is undefined, so null skips the throw and ends at the fixed
        // text below, as does an exception of a foreign type. The MeetingFehler handler must stay
        // ahead of the std::exception one, its base, or the case names would be lost.
        if (fehler)
            std::rethrow_exception(fehler);
    } catch (const MeetingFehler& e) {
        return wandlung(e);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QCoreApplication::translate("kx::Recorder", "Unbekannter Fehler");
}

} // namespace

QString meldungVon(std::exception_ptr fehler)
{
    return textVon(fehler, [](const MeetingFehler& e) { return e.meldung(); });
}

QString diagnoseTextVon(std::exception_ptr fehler)
{
    return textVon(fehler, [](const MeetingFehler& e) { return e.diagnoseText(); });
}

} // namespace kx
