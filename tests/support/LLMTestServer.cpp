/*
 * Builds canned answers as lists of byte pieces and plays them back over local TCP connections. A
 * request is gathered in a buffer per socket until head and body are complete, then recorded and
 * paired with an answer, which goes out at once or after a timer. Pauses between pieces are timers
 * too, so the thread that owns the server must run an event loop. The mutex guards the records,
 * the answer list and the probe settings; the buffers have no lock and belong to that thread
 * alone.
 */
#include "support/LLMTestServer.h"

#include "base/JsonWriter.h"

#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <array>

#include <sys/socket.h>

namespace kx::test {

namespace {

// Gives the text as a complete JSON string with its quotes, ready to stand as a value in the
// hand-written events.
QByteArray jsonText(QStringView text)
{
    JsonWriter w;
    w.string(text);
    return w.takeBytes();
}

// The text in pieces of a few characters, like tokens.
QList<QString> tokens(const QString& text, int zeichen)
{
    // With 4 characters per token, "abcdefg" becomes "abcd" and "efg". The size must be at least
    // 1, or the loop would not advance. An empty text gives no tokens.
    QList<QString> out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = qMin<qsizetype>(zeichen, text.size() - i);
        if (i + n < text.size() && text[i + n - 1].isHighSurrogate())
            ++n; // never split a surrogate pair
        out.append(text.mid(i, n));
        i += n;
    }
    return out;
}

QList<QByteArray> zerlegen(const QList<QByteArray>& ereignisse, const LLMTestServer::Form& form)
{
    if (form.stueck == 0)
        return ereignisse;
    // Joining first lets the cuts fall anywhere, even inside a line end or a UTF-8 character,
    // which a client's parser has to survive. No piece comes out empty.
    QByteArray alles;
    for (const QByteArray& e : ereignisse)
        alles += e;
    static constexpr int reihe[] = {1, 3, 17, 64, 256, 1024, 4096};
    QList<QByteArray> teile;
    for (qsizetype i = 0, n = 0; i < alles.size(); ++n) {
        // A negative size walks through the row and starts over: 1, 3, 17 and so on up to 4096,
        // then 1 again, 5461 bytes a round.
        const int groesse = form.stueck > 0 ? form.stueck : reihe[n % std::size(reihe)];
        teile.append(alles.mid(i, groesse));
        i += groesse;
    }
    return teile;
}

QByteArray ereignis(const QByteArray& zeilen, bool crlf)
{
    // The blank line is what ends a server-sent event. The replacement comes after it is added, so
    // the inner line breaks and the blank line change together.
    QByteArray e = zeilen + "\n\n";
    if (crlf)
        e.replace("\n", "\r\n");
    return e;
}

// The checksum a gzip trailer needs; zlib data carries Adler-32 instead, so it cannot be taken
// over from qCompress. The table holds the remainder of each byte value for the reflected
// polynomial, and the register is inverted at the start and the end.
quint32 crc32(QByteArrayView daten)
{
    static const auto tafel = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : daten)
        crc = tafel[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 401:
        return "Unauthorized";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// The text events stand between ones a client must pass over without adding text: a comment line,
// a delta with only a role and empty content, and a usage event whose choices are empty.
LLMTestServer::Antwort LLMTestServer::openAI(const QString& text, const Form& form)
{
    QList<QByteArray> ereignisse;
    ereignisse.append(ereignis(": keep-alive", form.crlf));
    ereignisse.append(ereignis(R"(data: {"id":"c1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"role":"assistant","content":""}}]})",
                               form.crlf));
    for (const QString& token : tokens(text, form.zeichenProToken))
        ereignisse.append(ereignis(R"(data: {"id":"c1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":)"
                                       + jsonText(token) + "}}]}",
                                   form.crlf));
    ereignisse.append(ereignis(R"(data: {"id":"c1","choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})", form.crlf));
    ereignisse.append(ereignis(R"(data: {"id":"c1","choices":[],"usage":{"prompt_tokens":10,"completion_tokens":5}})", form.crlf));
    if (form.endMarker)
        ereignisse.append(ereignis("data: [DONE]", form.crlf));
    Antwort a;
    a.teile = zerlegen(ereignisse, form);
    a.rahmen = form.rahmen;
    a.teilPauseMs = form.pauseMs;
    return a;
}

// The event name stands on its own line before the data, and the type is repeated in the JSON.
// Without the end marker the stream still carries its stop reason, so only the closing event is
// missing.
LLMTestServer::Antwort LLMTestServer::anthropic(const QString& text, const Form& form)
{
    QList<QByteArray> ereignisse;
    ereignisse.append(ereignis("event: message_start\n"
                               R"(data: {"type":"message_start","message":{"id":"m1","type":"message","role":"assistant","content":[]}})",
                               form.crlf));
    ereignisse.append(ereignis("event: content_block_start\n"
                               R"(data: {"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})",
                               form.crlf));
    ereignisse.append(ereignis("event: ping\n"
                               R"(data: {"type": "ping"})",
                               form.crlf));
    for (const QString& token : tokens(text, form.zeichenProToken))
        ereignisse.append(ereignis("event: content_block_delta\n"
                                   R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":)"
                                       + jsonText(token) + "}}",
                                   form.crlf));
    ereignisse.append(ereignis("event: content_block_stop\n"
                               R"(data: {"type":"content_block_stop","index":0})",
                               form.crlf));
    ereignisse.append(ereignis("event: message_delta\n"
                               R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":5}})",
                               form.crlf));
    if (form.endMarker)
        ereignisse.append(ereignis("event: message_stop\n"
                                   R"(data: {"type":"message_stop"})",
                                   form.crlf));
    Antwort a;
    a.teile = zerlegen(ereignisse, form);
    a.rahmen = form.rahmen;
    a.teilPauseMs = form.pauseMs;
    return a;
}

// The status must not be 200, since beantworten() sends the body only for other codes.
LLMTestServer::Antwort LLMTestServer::fehler(int status)
{
    Antwort a;
    a.status = status;
    a.body = R"({"type":"error","error":{"type":"api_error","message":"Fehler )" + QByteArray::number(status) + R"("}})";
    return a;
}

LLMTestServer::Antwort LLMTestServer::weiterleitung(int status, const QString& ziel)
{
    Antwort a = fehler(status);
    a.kopfzeilen.append({"Location", ziel.toUtf8()});
    return a;
}

LLMTestServer::Antwort LLMTestServer::gzipBombe(qsizetype entpackt)
{
    // The zeros exist unpacked here while the answer is built, so the test process needs that much
    // memory for a moment.
    const QByteArray nullen(entpackt, '\0');
    // qCompress gives a 4-byte length, a zlib head of 2 bytes, the deflate
    // data and a 4-byte checksum; gzip wraps the same deflate data.
    const QByteArray zlib = qCompress(nullen, 9);
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end.
    QByteArray gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    // Skips 4 + 2 bytes in front and drops 4 at the end, 10 in all, which leaves the bare deflate
    // data.
    gz += zlib.sliced(6, zlib.size() - 10);
    // Lowest byte first, as gzip wants it: 0x00100000 is written as 00 00 10 00.
    const auto le32 = [&gz](quint32 wert) {
        for (int i = 0; i < 4; ++i)
            gz += char((wert >> (8 * i)) & 0xFF);
    };
    le32(crc32(nullen));
    // The trailer holds the unpacked length modulo 2^32, so the cast may cut it.
    le32(quint32(entpackt));
    Antwort a;
    a.kopfzeilen.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    a.teile = {gz};
    a.rahmen = Rahmen::laenge;
    return a;
}

LLMTestServer::LLMTestServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] { annehmen(); });
    // Port 0 lets the system choose a free one, so the number is known only after listening has
    // begun.
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
}

LLMTestServer::~LLMTestServer() = default;

QString LLMTestServer::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LLMTestServer::antworten(QList<Antwort> antworten)
{
    QMutexLocker lock(&m_mutex);
    // Replaces what was left of the earlier list; the recorded requests stay.
    m_antworten = std::move(antworten);
}

QList<LLMTestServer::Anfrage> LLMTestServer::anfragen() const
{
    QMutexLocker lock(&m_mutex);
    return m_anfragen;
}

void LLMTestServer::setProbe(Probe art)
{
    QMutexLocker lock(&m_mutex);
    m_probe = art;
}

QList<LLMTestServer::Anfrage> LLMTestServer::proben() const
{
    QMutexLocker lock(&m_mutex);
    return m_proben;
}

void LLMTestServer::probeBeantworten(QTcpSocket* socket, const Anfrage& probe)
{
    QByteArray roh;
    Probe art = Probe::antworten;
    {
        // State is copied under the lock and the socket is used after it, so other threads never
        // wait for network calls.
        QMutexLocker lock(&m_mutex);
        m_proben.append(probe);
        roh = m_letztesRoh;
        art = m_probe;
    }
    // The socket stays open until the client closes it or the server is destroyed.
    if (art == Probe::schweigen)
        return;
    if (art == Probe::antworten)
        socket->write(roh.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n") : roh);
    // Bytes still waiting are sent before the connection closes. For Probe::schliessen there are
    // none, so the client sees a bare close.
    socket->disconnectFromHost();
}

void LLMTestServer::annehmen()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lesen(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The key is a plain pointer; a later socket at the same address must not inherit old
            // bytes.
            m_puffer.remove(socket);
            socket->deleteLater();
        });
    }
}

void LLMTestServer::lesen(QTcpSocket* socket)
{
    QByteArray& puffer = m_puffer[socket];
    puffer += socket->readAll();
    // A request may arrive in several reads. Until the blank line after the head is there, the
    // bytes just stay in the buffer.
    const qsizetype kopfEnde = puffer.indexOf("\r\n\r\n");
    if (kopfEnde < 0)
        return;
    Anfrage anfrage;
    const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
    const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
    anfrage.methode = erste.value(0);
    anfrage.pfad = erste.value(1);
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const qsizetype doppelpunkt = zeilen[i].indexOf(':');
        if (doppelpunkt > 0)
            anfrage.header.insert(zeilen[i].left(doppelpunkt).trimmed().toLower(), zeilen[i].mid(doppelpunkt + 1).trimmed());
    }
    // Without the header the value is empty and converts to 0, a request without a body. With the
    // head ending at 120 and a length of 30, 154 bytes must be there.
    const qsizetype laenge = anfrage.kopf("content-length").toLongLong();
    if (puffer.size() < kopfEnde + 4 + laenge)
        return; // the body is still coming
    anfrage.body = puffer.mid(kopfEnde + 4, laenge);
    // Must come before any answer: closing the socket can remove the map entry that this reference
    // points into.
    puffer.clear();
    if (anfrage.methode == "HEAD") {
        probeBeantworten(socket, anfrage);
        return;
    }

    Antwort antwort;
    {
        QMutexLocker lock(&m_mutex);
        m_anfragen.append(anfrage);
        // Answers A and B serve three requests as A, B, B. An empty list gives a 500. Recording
        // and choosing share one lock, so both keep the same order.
        antwort = m_antworten.size() > 1 ? m_antworten.takeFirst() : m_antworten.value(0, fehler(500));
        m_letztesRoh = antwort.roh;
    }
    if (antwort.ersteVerzoegerungMs > 0) {
        // The client may hang up during the delay, and the socket is then deleted; the guarded
        // pointer turns null instead of dangling.
        QPointer<QTcpSocket> lebt(socket);
        QTimer::singleShot(antwort.ersteVerzoegerungMs, this, [this, lebt, antwort] {
            if (lebt)
                beantworten(lebt, antwort);
        });
    } else {
        beantworten(socket, antwort);
    }
}

void LLMTestServer::beantworten(QTcpSocket* socket, const Antwort& antwort)
{
    // The order of the cases decides: a reset without pieces wins over raw bytes, and raw bytes
    // win over status and headers.
    if (antwort.abbrechen && antwort.teile.isEmpty()) {
        socket->abort(); // no answer at all
        return;
    }
    if (!antwort.roh.isEmpty()) {
        socket->write(antwort.roh);
        socket->disconnectFromHost();
        return;
    }
    QByteArray kopf = "HTTP/1.1 " + QByteArray::number(antwort.status) + ' ' + statusText(antwort.status) + "\r\n";
    for (const auto& [name, wert] : antwort.kopfzeilen)
        kopf += name + ": " + wert + "\r\n";
    if (antwort.status != 200) {
        kopf += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(antwort.body.size())
                + "\r\nConnection: close\r\n\r\n";
        socket->write(kopf + antwort.body);
        socket->disconnectFromHost();
        return;
    }
    // From here on the pieces are the body, and the answer's body field is not used.
    kopf += "Content-Type: text/event-stream\r\nCache-Control: no-cache\r\n";
    if (antwort.rahmen == Rahmen::chunked) {
        kopf += "Transfer-Encoding: chunked\r\n";
    } else if (antwort.rahmen == Rahmen::laenge) {
        qsizetype laenge = 0;
        for (const QByteArray& teil : antwort.teile)
            laenge += teil.size();
        kopf += "Content-Length: " + QByteArray::number(laenge) + "\r\n";
    }
    kopf += "Connection: close\r\n\r\n";
    socket->write(kopf);
    // Sends the head off before the pieces, so a client can see the headers while the body is
    // still paused.
    socket->flush();
    weiterSchreiben(socket, antwort, 0);
}

// Takes the answer by value and the index of the next piece, so each timer can carry on from its
// own copy even when the answer list has changed meanwhile.
void LLMTestServer::weiterSchreiben(QTcpSocket* socket, Antwort antwort, int naechstes)
{
    while (naechstes < antwort.teile.size()) {
        const QByteArray& teil = antwort.teile[naechstes++];
        // A chunk starts with its size in hex: 26 bytes are announced as "1a". A piece must not be
        // empty here, since size 0 would end the body.
        socket->write(antwort.rahmen != Rahmen::chunked ? teil : QByteArray::number(teil.size(), 16) + "\r\n" + teil + "\r\n");
        if (antwort.teilPauseMs > 0) {
            socket->flush();
            QPointer<QTcpSocket> lebt(socket);
            // The index has already moved on, so the timer resumes with the following piece. The
            // pause also follows the last piece, before the ending below.
            QTimer::singleShot(antwort.teilPauseMs, this, [this, lebt, antwort, naechstes] {
                if (lebt)
                    weiterSchreiben(lebt, antwort, naechstes);
            });
            return;
        }
    }
    if (antwort.abbrechen) {
        // Once the pieces have arrived, the connection is reset, as when a
        // proxy or the service drops it. (A plain close inside a chunked body
        // is taken by Qt's HTTP client as the end of the answer.)
        socket->flush();
        QPointer<QTcpSocket> lebt(socket);
        QTimer::singleShot(50, this, [lebt] {
            if (!lebt)
                return;
            // Lingering for zero seconds makes the close send a reset and drop unsent data, which
            // is why the pieces get 50 ms to leave first.
            const linger sofort{1, 0};
            ::setsockopt(int(lebt->socketDescriptor()), SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
            lebt->abort();
        });
        return;
    }
    // With a length or chunks the client has no end of body to go by unless the length is already
    // reached, so it keeps waiting.
    if (antwort.stocken)
        return;
    if (antwort.rahmen != Rahmen::chunked) {
        socket->disconnectFromHost(); // the close ends the body, or follows it
        return;
    }
    // The zero chunk completes the body, so the close after it does not look like a broken stream.
    socket->write("0\r\n\r\n");
    socket->disconnectFromHost();
}

} // namespace kx::test
