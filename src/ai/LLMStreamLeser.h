#pragma once

#include "ai/LLMConfig.h"
#include "base/JsonValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kx {

// Reads a streamed answer as it arrives, in pieces of any size: splits the
// bytes into lines (LF or CRLF), takes the "data:" events of the format and
// collects the text they carry. Every other line, and an event that is no
// JSON object, adds nothing.
class LLMStreamLeser {
public:
    explicit LLMStreamLeser(APIStyle stil);

    // The next bytes of the body.
    void lesen(QByteArrayView bytes);
    // The body ended: a last line without a line end still counts.
    void ende();

    // The format's end marker was read: "[DONE]" of the chat completions,
    // the "message_stop" event of the messages format. Nothing after it counts.
    bool fertig() const { return m_fertig; }
    QString antwort() const { return QString::fromUtf8(m_antwort); }
    // Bytes of text collected so far.
    qsizetype laenge() const { return m_antwort.size(); }

private:
    void zeile(QByteArrayView zeile);
    void openAIEreignis(const JsonValue& ereignis);
    void anthropicEreignis(const JsonValue& ereignis);

    APIStyle m_stil;
    QByteArray m_rest;    // an unfinished line
    QByteArray m_antwort; // UTF-8, converted once at the end
    JsonDocument m_doc;   // one parser for every event
    bool m_fertig = false;
};

} // namespace kx
