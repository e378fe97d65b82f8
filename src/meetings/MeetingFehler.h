#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kx {

// Every failure of capture, mixing and transcription carries the German text
// the user sees. The program's own errors also carry the name of their case,
// which diagnostic texts (mic-error.txt, the self-tests) print instead of the
// message; errors of the sound server, files and tools have no case name.
class MeetingFehler : public std::exception {
public:
    explicit MeetingFehler(QString meldung, QString fall = {});

    const QString& meldung() const { return m_meldung; }
    const QString& fall() const { return m_fall; }
    // The case name for own errors (with a carried message in parentheses and
    // double quotes), the message for platform errors.
    QString diagnoseText() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

protected:
    void setzeGetragen(QString text) { m_getragen = std::move(text); }

private:
    QString m_meldung;
    QString m_fall;
    QString m_getragen;
    QByteArray m_utf8;
};

// No output to record, or no usable input.
class RecorderError : public MeetingFehler {
public:
    static RecorderError noDisplay();

private:
    using MeetingFehler::MeetingFehler;
};

class MixerError : public MeetingFehler {
public:
    enum class Fall { write, noInput, badFormat };
    static MixerError write(const QString& nachricht);
    static MixerError noInput();
    static MixerError badFormat();

    Fall art() const { return m_art; }

private:
    MixerError(Fall art, QString meldung, QString fall);
    Fall m_art;
};

class TranscribeError : public MeetingFehler {
public:
    enum class Fall { failed, unauthorized, noRecognizer };
    static TranscribeError failed(const QString& text);
    // fehlt: what is missing on this machine, appended to the fixed text.
    static TranscribeError noRecognizer(const QString& fehlt = {});

    Fall art() const { return m_art; }

private:
    TranscribeError(Fall art, QString meldung, QString fall);
    Fall m_art;
};

// The user's message of whatever a capture, mix or transcription step threw.
QString meldungVon(std::exception_ptr fehler);
// The diagnostic text of it: case names for own errors.
QString diagnoseTextVon(std::exception_ptr fehler);

} // namespace kx
