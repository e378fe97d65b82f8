#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace kx::test {

// An LLM service for the tests: real HTTP/1.1 on 127.0.0.1 at a free port,
// answering every POST with the next canned answer. Streams come as real
// services send them (chunked transfer, OpenAI-style "data:" events ending
// in "data: [DONE]", Anthropic-style "event:"/"data:" pairs ending in
// "message_stop") and can be cut into pieces of any size, written with
// pauses, sent with CRLF line ends, framed by chunks, a length or the close,
// dropped mid-stream, reset, stalled or left without their end marker.
// Error answers carry JSON bodies; a packed answer can unpack to far more
// than it sends. Every request is recorded.
//
// A HEAD request is a probe of the client: it takes no canned answer and is
// recorded apart. The server answers it in its own manner of the moment: the
// raw bytes of the last answer when that one was no HTTP, else an empty 404;
// or, when told so, it closes the probe's connection unanswered or keeps it
// open without a word.
//
// It runs on the thread that made it; recorded requests and the answer list
// may be used from any thread.
class LLMTestServer : public QObject {
public:
    struct Anfrage {
        QByteArray methode;
        QByteArray pfad;
        QHash<QByteArray, QByteArray> header; // names in lower case
        QByteArray body;

        QByteArray kopf(const char* name) const { return header.value(QByteArray(name).toLower()); }
        bool hatKopf(const char* name) const { return header.contains(QByteArray(name).toLower()); }
    };

    // How the end of a 200 body is told.
    enum class Rahmen {
        chunked, // Transfer-Encoding: chunked, ended by the zero chunk
        laenge,  // Content-Length of all pieces
        schluss, // neither: the close ends the body
    };

    struct Antwort {
        int status = 200;
        QByteArray body;          // the body of an error answer
        QList<QByteArray> teile;  // a stream: each piece its own chunk and TCP write
        int ersteVerzoegerungMs = 0; // slow first byte
        int teilPauseMs = 0;         // pause between the pieces
        bool abbrechen = false;      // reset the connection after the pieces; without pieces close it unanswered
        bool stocken = false;        // after the pieces keep the connection open, silent
        QList<std::pair<QByteArray, QByteArray>> kopfzeilen; // extra header lines
        QByteArray roh;              // written as it is in place of an HTTP answer, then closed
        Rahmen rahmen = Rahmen::chunked;
    };

    // How a stream is cut and written.
    struct Form {
        int zeichenProToken = 4;  // characters of text per event
        int stueck = 0;           // bytes per piece; 0: one piece per event; -1: 1 byte to 4 KiB in turn
        bool crlf = false;        // CRLF line ends
        bool endMarker = true;    // "data: [DONE]", or the "message_stop" event
        int pauseMs = 0;          // between the pieces
        Rahmen rahmen = Rahmen::chunked;
    };

    static Antwort openAI(const QString& text, const Form& form);
    static Antwort openAI(const QString& text) { return openAI(text, Form{}); }
    static Antwort anthropic(const QString& text, const Form& form);
    static Antwort anthropic(const QString& text) { return anthropic(text, Form{}); }
    // An error answer with a JSON body as the services send it.
    static Antwort fehler(int status);
    // A redirect (301, 302, 307, 308) to the given address, with a JSON body.
    static Antwort weiterleitung(int status, const QString& ziel);
    // A 200 with "Content-Encoding: gzip" whose small body unpacks to
    // `entpackt` zero bytes.
    static Antwort gzipBombe(qsizetype entpackt);

    explicit LLMTestServer(QObject* parent = nullptr);
    ~LLMTestServer() override;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseURL() const;

    enum class Probe { antworten, schliessen, schweigen };
    void setProbe(Probe art);

    // The answers to the next requests, in order; the last one repeats.
    void antworten(QList<Antwort> antworten);
    QList<Anfrage> anfragen() const;
    QList<Anfrage> proben() const;

private:
    struct Verbindung;
    void annehmen();
    void lesen(QTcpSocket* socket);
    void beantworten(QTcpSocket* socket, const Antwort& antwort);
    void probeBeantworten(QTcpSocket* socket, const Anfrage& probe);
    void weiterSchreiben(QTcpSocket* socket, Antwort antwort, int naechstes);

    QTcpServer m_server;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<Anfrage> m_anfragen;
    QList<Anfrage> m_proben;
    QByteArray m_letztesRoh;
    Probe m_probe = Probe::antworten;
    QList<Antwort> m_antworten;
    QHash<QTcpSocket*, QByteArray> m_puffer;
};

} // namespace kx::test
