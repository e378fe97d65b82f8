#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kx {

enum class NetzFehler;

// The errors of the LLM tasks; meldung() is the German text the user sees
// after the caller's own step text.
class AIError : public std::exception {
public:
    enum class Art { http, jsonFehler, notConfigured, empty, badJSON, abgeschnitten, steuerzeichen };

    // HTTP status other than 200, or -1 when the answer was no HTTP answer.
    static AIError http(int status);
    // The answer could not be decoded; grund is a German reason. The text
    // points to the raw answer in the bad-answer log only where it landed there.
    static AIError jsonFehler(const QString& grund, bool rohantwortAbgelegt);
    static AIError notConfigured();
    static AIError empty();
    static AIError badJSON();
    static AIError abgeschnitten();
    // The key or model holds a control character; nothing is sent.
    static AIError steuerzeichen();

    Art art() const { return m_art; }
    int status() const { return m_status; }
    const QString& grund() const { return m_grund; }
    QString meldung() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

    bool operator==(const AIError& other) const
    {
        return m_art == other.m_art && m_status == other.m_status && m_grund == other.m_grund;
    }

private:
    AIError(Art art, int status, QString grund, bool rohantwortAbgelegt = false);

    Art m_art;
    int m_status = 0;
    QString m_grund;
    bool m_rohantwortAbgelegt = false;
    QByteArray m_utf8;
};

// A transfer that failed before a whole answer arrived. The codes name what
// happened in the terms of the re-send rule; the transfer's errors are
// mapped onto them by ausNetz().
class LLMTransferFehler : public std::exception {
public:
    enum class Code {
        networkConnectionLost,  // the connection broke during the transfer
        timedOut,               // no data within the time-out
        cannotConnectToHost,    // refused, or the host is unknown
        notConnectedToInternet, // no network at all
        badURL,
        unsupportedURL,
        userAuthenticationRequired,
        unreadableContent, // a body that cannot be unpacked, or unpacks beyond Qt's bound
        tooLarge,          // an answer beyond the client's bound; the detail names it
        cancelled, // the user's cancel
        other,
    };

    explicit LLMTransferFehler(Code code, QString detail = {});

    // ownTimeout: the client aborted the transfer itself because no data came
    // in time; any other abort is a cancel. text: the transfer's own words.
    static LLMTransferFehler ausNetz(NetzFehler fehler, bool ownTimeout, const QString& text);

    Code code() const { return m_code; }
    QString meldung() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Code m_code;
    QString m_detail;
    QByteArray m_utf8;
};

// The German message of whatever an LLM task threw.
QString aiFehlerMeldung(std::exception_ptr fehler);

} // namespace kx
