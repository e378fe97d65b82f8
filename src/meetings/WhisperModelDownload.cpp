#include "meetings/WhisperModelDownload.h"

#include "meetings/MeetingFehler.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>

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

} // namespace

QCoro::Task<> laden(QUrl adresse, QString ziel, Transcribing::Progress onProgress)
{
    QNetworkAccessManager netz;
    QNetworkRequest anfrage(adresse);
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(netz.get(anfrage));

    QDir().mkpath(QFileInfo(ziel).absolutePath());
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly))
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + datei.errorString());
    QCryptographicHash summe(QCryptographicHash::Sha256);
    qint64 empfangen = 0;
    int letzterProzent = -1;
    bool schreibFehler = false;
    auto abholen = [&] {
        const QByteArray stueck = reply->readAll();
        if (stueck.isEmpty())
            return;
        if (datei.write(stueck) != stueck.size())
            schreibFehler = true;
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

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        datei.cancelWriting();
        const QString grund = status >= 400 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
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
    if (schreibFehler || !datei.commit())
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + datei.errorString());
}

} // namespace kx::WhisperModelDownload
