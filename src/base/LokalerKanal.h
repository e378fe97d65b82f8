#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace kx {

// A Unix domain socket for one-line requests between programs of the same
// user: a server that answers each line, and a client that asks once. Plain
// sockets with Qt Core's notifiers, so that Qt Network stays out of the start.
//
// The server holds a few connections at a time, each for a short time: a
// client sends its line as it connects, so one that stays silent is closed,
// and the oldest open one makes room for a new one. Idle clients, however
// many, neither use up the program's file handles nor keep a later client
// from its answer.
class LokalerKanal : public QObject {
public:
    // Gets a request line (with its "\n"); returns the answer to write.
    using Beantworten = std::function<QByteArray(const QByteArray& zeile)>;

    explicit LokalerKanal(QObject* parent = nullptr);
    ~LokalerKanal() override;

    // Listens at `pfad`, replacing a socket file left there, readable and
    // writable by this user only. The German reason when it cannot.
    std::optional<QString> lauschen(const QString& pfad, Beantworten beantworten);
    void schliessen();

    // Tries to connect to `pfad` for `verbinden` (the server may not be
    // listening yet), then sends `zeile` and reads one line of answer
    // within `antwort`. Nothing when no whole line came.
    static std::optional<QByteArray> fragen(const QString& pfad, const QByteArray& zeile, std::chrono::milliseconds verbinden,
                                            std::chrono::milliseconds antwort);

    // No request is longer than this; a longer one ends its connection.
    static constexpr qsizetype hoechstensZeile = 64;
    // Connections open at once, and how long each may take for its line.
    static constexpr int hoechstensVerbindungen = 8;
    static constexpr std::chrono::milliseconds verbindungsZeit{1000};

    // The connections open now (for tests).
    int offeneVerbindungen() const { return int(m_verbindungen.size()); }

private:
    class Verbindung;

    void annehmen();
    void lesen(Verbindung* verbindung);
    void beenden(Verbindung* verbindung);

    int m_socket = -1;
    QSocketNotifier* m_lauscher = nullptr;
    // The open connections, the oldest first.
    QList<Verbindung*> m_verbindungen;
    QString m_pfad;
    Beantworten m_beantworten;
};

} // namespace kx
