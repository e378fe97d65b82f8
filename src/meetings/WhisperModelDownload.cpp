#include "meetings/WhisperModelDownload.h"

#include "base/SystemFehler.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <memory>

namespace kx::WhisperModelDownload {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::WhisperTranscriber", text);
}

// A host that names the file's SHA-256 does so in its ETag (as Hugging Face does for model files).
QByteArray erwarteteSumme(const QNetworkReply& reply)
{
    for (const QByteArray& kopf : {QByteArray("X-Linked-ETag"), QByteArray("ETag")}) {
        QByteArray wert = reply.rawHeader(kopf).trimmed();
        if (wert.startsWith("W/"))
            wert = wert.mid(2);
        if (wert.startsWith('"') && wert.endsWith('"') && wert.size() >= 2)
            wert = wert.mid(1, wert.size() - 2);
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
        if (hex.match(QString::fromLatin1(wert)).hasMatch())
            return wert.toLower();
    }
    return {};
}

// The German reason of a failed transfer.
QString netzGrund(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return systemFehlerText(ECONNREFUSED);
    case QNetworkReply::RemoteHostClosedError:
        return systemFehlerText(ECONNRESET);
    case QNetworkReply::TimeoutError:
        return systemFehlerText(ETIMEDOUT);
    case QNetworkReply::HostNotFoundError:
        return tr("Server nicht gefunden");
    case QNetworkReply::SslHandshakeFailedError:
        return tr("Keine sichere Verbindung möglich");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return systemFehlerText(ENETDOWN);
    case QNetworkReply::OperationCanceledError:
        return tr("Übertragung abgebrochen");
    default:
        return tr("Netzwerkfehler %1").arg(int(reply.error()));
    }
}

// The ggml magic number 0x67676d6c as the file holds it (little-endian).
const QByteArray ggmlMagie("lmgg");

} // namespace

bool siehtAusWieModell(const QByteArray& anfang, qint64 groesse, QString* grund)
{
    QString fehler;
    if (!anfang.startsWith(ggmlMagie))
        fehler = tr("die Datei ist kein Whisper-Modell (ggml)");
    else if (groesse < mindestGroesse)
        fehler = tr("die Datei ist mit %1 Bytes zu klein für ein Modell").arg(groesse);
    if (grund)
        *grund = fehler;
    return fehler.isEmpty();
}

bool siehtAusWieModell(const QString& pfad, QString* grund)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (grund)
            *grund = tr("die Datei ist nicht lesbar");
        return false;
    }
    return siehtAusWieModell(datei.read(ggmlMagie.size()), datei.size(), grund);
}

QCoro::Task<> laden(QUrl adresse, QString ziel, Transcribing::Progress onProgress)
{
    QNetworkAccessManager netz;
    QNetworkRequest anfrage(adresse);
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(netz.get(anfrage));

    QDir().mkpath(QFileInfo(ziel).absolutePath());
    QSaveFile datei(ziel);
    errno = 0;
    if (!datei.open(QIODevice::WriteOnly))
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + systemFehlerText(errno ? errno : EIO));
    QCryptographicHash summe(QCryptographicHash::Sha256);
    QByteArray anfang;
    bool ohnePruefung = false;
    // Neither a length nor a checksum: refused before the body is fetched.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (code == 200 && !reply->header(QNetworkRequest::ContentLengthHeader).isValid()
            && erwarteteSumme(*reply).isEmpty()) {
            ohnePruefung = true;
            reply->abort();
        }
    });
    qint64 empfangen = 0;
    int letzterProzent = -1;
    int schreibFehler = 0; // errno of the first failed write
    auto abholen = [&] {
        const QByteArray stueck = reply->readAll();
        if (stueck.isEmpty())
            return;
        errno = 0;
        if (datei.write(stueck) != stueck.size() && !schreibFehler)
            schreibFehler = errno ? errno : EIO;
        if (anfang.size() < ggmlMagie.size())
            anfang += stueck.left(ggmlMagie.size() - anfang.size());
        summe.addData(stueck);
        empfangen += stueck.size();
        const qint64 gesamt = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (gesamt > 0) {
            const int prozent = int(empfangen * 100 / gesamt);
            if (prozent != letzterProzent) {
                letzterProzent = prozent;
                onProgress(TranscribeStatus::von(tr("Whisper-Modell wird geladen … %1 %").arg(prozent),
                                                 double(empfangen) / double(gesamt)));
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), abholen);
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    abholen();

    if (ohnePruefung) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell nicht geladen (%1): der Server nennt weder Größe noch Prüfsumme, ein "
                               "abgebrochener Download wäre nicht zu erkennen.")
                                .arg(adresse.toString()));
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        datei.cancelWriting();
        const QString grund = status >= 400 ? QStringLiteral("HTTP %1").arg(status) : netzGrund(*reply);
        throw MeetingFehler(tr("Whisper-Modell konnte nicht geladen werden (%1): %2").arg(adresse.toString(), grund));
    }
    if (empfangen == 0) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell konnte nicht geladen werden (%1): leere Antwort").arg(adresse.toString()));
    }
    const qint64 erwartet = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (erwartet > 0 && empfangen != erwartet) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell unvollständig geladen: %1 von %2 Bytes.").arg(empfangen).arg(erwartet));
    }
    const QByteArray sha = erwarteteSumme(*reply);
    if (!sha.isEmpty() && summe.result().toHex() != sha) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell beschädigt: die SHA-256-Prüfsumme stimmt nicht."));
    }
    if (QString grund; !siehtAusWieModell(anfang, empfangen, &grund)) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell unbrauchbar (%1): %2.").arg(adresse.toString(), grund));
    }
    if (schreibFehler) {
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + systemFehlerText(schreibFehler));
    }
    // The last buffered bytes are written here; commit() alone may report
    // success after this write failed on a full disk.
    errno = 0;
    if (!datei.flush()) {
        const int fehler = errno ? errno : EIO;
        datei.cancelWriting();
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + systemFehlerText(fehler));
    }
    errno = 0;
    if (!datei.commit() || QFileInfo(ziel).size() != empfangen) {
        const int fehler = errno ? errno : EIO;
        QFile::remove(ziel);
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + systemFehlerText(fehler));
    }
}

} // namespace kx::WhisperModelDownload
