#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <map>
#include <optional>

namespace kx::test {

// A small HTTP file host on 127.0.0.1 (port 0) for downloads in tests: serves
// prepared files by path, can name a SHA-256 as the ETag, announce a length
// it does not deliver (a broken transfer) or answer with an error status.
// Records the paths asked for. Runs on the test's event loop.
class DateiHost : public QObject {
    Q_OBJECT
public:
    struct Datei {
        QByteArray inhalt;
        int status = 200;
        QByteArray etag;                     // sent as given, in quotes
        std::optional<qint64> angekuendigt;  // Content-Length to announce instead of the real one
        bool ohneLaenge = false;             // no Content-Length: the end of the connection ends the file
    };

    DateiHost();

    void anbieten(const QString& pfad, Datei datei) { m_dateien[pfad] = std::move(datei); }
    // The address of a path on this host.
    QUrl adresse(const QString& pfad = QStringLiteral("/")) const;
    const QStringList& anfragen() const { return m_anfragen; }

private:
    void verbindung();

    QTcpServer m_server;
    std::map<QString, Datei> m_dateien;
    QStringList m_anfragen;
};

} // namespace kx::test
