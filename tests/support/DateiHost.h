#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace kx::test {

// A small HTTP file host on 127.0.0.1 (port 0) for downloads in tests: serves
// prepared files by path, can name a SHA-256 as the ETag, announce a length
// it does not deliver (a broken transfer), answer with an error status or a
// redirect, or trickle the body a byte at a time. Records the paths asked
// for and tells a watcher after each answer. Runs on the test's event loop.
class DateiHost : public QObject {
    Q_OBJECT
public:
    struct Datei {
        QByteArray inhalt;
        int status = 200;
        QByteArray etag;                     // sent as given, in quotes
        std::optional<qint64> angekuendigt;  // Content-Length to announce instead of the real one
        bool ohneLaenge = false;             // no Content-Length: the end of the connection ends the file
        QByteArray weiterleitung;            // sent as the Location header
        int tropfenMs = 0;                   // when set, the body goes out one byte per this many ms
    };

    DateiHost();

    void anbieten(const QString& pfad, Datei datei) { m_dateien[pfad] = std::move(datei); }
    // The address of a path on this host.
    QUrl adresse(const QString& pfad = QStringLiteral("/")) const;
    const QStringList& anfragen() const { return m_anfragen; }
    // Called with the path after each answer has been handed to the socket.
    void nachAntwort(std::function<void(const QString&)> beobachter) { m_nachAntwort = std::move(beobachter); }

private:
    void verbindung();
    static void tropfen(QTcpSocket* socket, const QByteArray& inhalt, int ms);

    QTcpServer m_server;
    std::map<QString, Datei> m_dateien;
    QStringList m_anfragen;
    std::function<void(const QString&)> m_nachAntwort;
};

} // namespace kx::test
