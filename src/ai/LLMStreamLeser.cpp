/*
 * Turns the bytes of an event stream into the answer's text. lesen() cuts them into lines and
 * keeps an unfinished one in m_rest; zeile() parses the data lines and passes each event to the
 * handler of the chosen format, which collects text in m_antwort. The end marker sets m_fertig,
 * after which further input is ignored.
 */
#include "ai/LLMStreamLeser.h"

namespace kx {

namespace {

QByteArrayView ohneLeerzeichen(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

void textAnhaengen(QByteArray& antwort, const JsonValue& wert)
{
    // A value that is no string, such as a null content, adds nothing.
    if (const auto text = wert.toStringView())
        antwort.append(text->data(), qsizetype(text->size()));
}

} // namespace

LLMStreamLeser::LLMStreamLeser(APIStyle stil)
    : m_stil(stil)
{
}

void LLMStreamLeser::lesen(QByteArrayView bytes)
{
    // Checked before each line, so lines behind the end marker in the same piece are dropped too.
    while (!m_fertig && !bytes.isEmpty()) {
        const qsizetype lf = bytes.indexOf('\n');
        if (lf < 0) {
            m_rest.append(bytes);
            return;
        }
        // A line that lies whole in the piece is read in place. One split as "data: {" and "}"
        // plus LF is joined in m_rest first, so neither JSON nor a multi-byte character is parsed
        // in halves.
        if (m_rest.isEmpty()) {
            zeile(bytes.first(lf));
        } else {
            m_rest.append(bytes.first(lf));
            zeile(m_rest);
            m_rest.clear();
        }
        bytes = bytes.sliced(lf + 1);
    }
}

void LLMStreamLeser::ende()
{
    if (!m_fertig && !m_rest.isEmpty())
        zeile(m_rest);
    m_rest.clear();
}

void LLMStreamLeser::zeile(QByteArrayView zeile)
{
    if (zeile.endsWith('\r'))
        zeile.chop(1);
    if (!zeile.startsWith("data:"))
        return;
    const QByteArrayView nutzlast = ohneLeerzeichen(zeile.sliced(5));
    // Compared before parsing, because this marker is not a JSON object and would be skipped
    // below.
    if (m_stil == APIStyle::openAI && nutzlast == "[DONE]") {
        m_fertig = true;
        return;
    }
    if (!m_doc.parseAgain(nutzlast))
        return;
    const JsonValue ereignis = m_doc.root();
    if (!ereignis.isObject())
        return;
    if (m_stil == APIStyle::openAI)
        openAIEreignis(ereignis);
    else
        anthropicEreignis(ereignis);
}

void LLMStreamLeser::openAIEreignis(const JsonValue& ereignis)
{
    const JsonValue choices = ereignis.member("choices");
    if (!choices.isArray())
        return;
    for (const JsonValue erste : choices.elements()) {
        if (erste.isObject())
            textAnhaengen(m_antwort, erste.member("delta").member("content"));
        // Leaves in the first pass, whatever the element was; an empty list adds nothing.
        return; // only the first choice counts
    }
}

void LLMStreamLeser::anthropicEreignis(const JsonValue& ereignis)
{
    const auto typ = ereignis.member("type").toStringView();
    if (typ && *typ == "content_block_delta")
        textAnhaengen(m_antwort, ereignis.member("delta").member("text"));
    else if (typ && *typ == "message_stop")
        m_fertig = true;
}

} // namespace kx
