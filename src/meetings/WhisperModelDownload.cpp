#include "meetings/WhisperModelDownload.h"

#include "base/AtomicFile.h"
#include "base/Netzwerk.h"
#include "base/SystemFehler.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <memory>

namespace kx::WhisperModelDownload {

namespace {

std::optional<std::chrono::milliseconds> gesetzteStille;

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::WhisperModelDownload", text);
}

// A host that names the file's SHA-256 does so in its ETag (as Hugging Face does for model files).
QByteArray erwarteteSumme(const NetzTransfer& transfer)
{
    for (const QByteArray& kopf : {QByteArray("X-Linked-ETag"), QByteArray("ETag")}) {
        QByteArray wert = transfer.kopf(kopf).value_or(QByteArray()).trimmed();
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
QString netzGrund(const NetzTransfer& transfer)
{
    switch (transfer.fehler()) {
    case NetzFehler::verbindungAbgelehnt:
        return systemFehlerText(ECONNREFUSED);
    case NetzFehler::verbindungGeschlossen:
        return systemFehlerText(ECONNRESET);
    case NetzFehler::zeitUeberschritten:
    // Qt ends a transfer that stayed silent as cancelled; the download
    // cancels nothing of its own that comes this far.
    case NetzFehler::abgebrochen:
        return systemFehlerText(ETIMEDOUT);
    case NetzFehler::hostUnbekannt:
        return tr("Server nicht gefunden");
    case NetzFehler::tlsFehlgeschlagen:
        return tr("Keine sichere Verbindung möglich");
    case NetzFehler::netzAusgefallen:
        return systemFehlerText(ENETDOWN);
    case NetzFehler::modulFehlt:
        return transfer.fehlerText();
    default:
        return tr("Netzwerkfehler %1").arg(transfer.fehlerNummer());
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

std::chrono::milliseconds stille()
{
    return gesetzteStille.value_or(std::chrono::minutes(1));
}

void setStille(std::optional<std::chrono::milliseconds> stille)
{
    gesetzteStille = stille;
}

QCoro::Task<> laden(QUrl adresse, QString ziel, Transcribing::Progress onProgress)
{
    NetzAnfrage anfrage;
    anfrage.adresse = adresse;
    // Without it, a host that takes the connection and never answers leaves
    // the transcription waiting for ever.
    anfrage.stille = stille();
    // Model hosts hand the file out from another address; no credential goes along.
    anfrage.umleitung = NetzAnfrage::Umleitung::sicherer;
    NetzTransfer::Zeiger reply = NetzTransfer::senden(anfrage);

    (void)QDir().mkpath(QFileInfo(ziel).absolutePath()); // a folder that cannot be made fails the file with its reason
    // QSaveFile's commit() passes over a failed sync: a model cut short on
    // the disk would pass for whole until whisper fails on it.
    AtomicFile datei(ziel);
    if (datei.failed())
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + datei.reason());
    QCryptographicHash summe(QCryptographicHash::Sha256);
    QByteArray anfang;
    bool ohnePruefung = false;
    // Neither a length nor a checksum: refused before the body is fetched.
    QObject::connect(reply.get(), &NetzTransfer::kopfDa, reply.get(), [&] {
        if (reply->status() == 200 && !reply->laenge() && erwarteteSumme(*reply).isEmpty()) {
            ohnePruefung = true;
            reply->abbrechen();
        }
    });
    qint64 empfangen = 0;
    int letzterProzent = -1;
    auto abholen = [&] {
        const QByteArray stueck = reply->lesen();
        if (stueck.isEmpty())
            return;
        (void)datei.write(stueck); // the first failure stays in datei and ends the download below
        if (anfang.size() < ggmlMagie.size())
            anfang += stueck.left(ggmlMagie.size() - anfang.size());
        summe.addData(stueck);
        empfangen += stueck.size();
        const qint64 gesamt = reply->laenge().value_or(0);
        if (gesamt > 0) {
            const int prozent = int(empfangen * 100 / gesamt);
            if (prozent != letzterProzent) {
                letzterProzent = prozent;
                onProgress(TranscribeStatus::von(tr("Whisper-Modell wird geladen … %1 %").arg(prozent),
                                                 double(empfangen) / double(gesamt)));
            }
        }
    };
    QObject::connect(reply.get(), &NetzTransfer::datenDa, reply.get(), abholen);
    if (!reply->istFertig())
        co_await qCoro(reply.get(), &NetzTransfer::fertig);
    abholen();

    if (ohnePruefung)
        throw MeetingFehler(tr("Whisper-Modell nicht geladen (%1): der Server nennt weder Größe noch Prüfsumme, ein "
                               "abgebrochener Download wäre nicht zu erkennen.")
                                .arg(adresse.toString()));
    const int status = reply->status().value_or(0);
    if (reply->fehler() != NetzFehler::keiner || (status != 0 && status != 200)) {
        const QString grund = status >= 400 ? QStringLiteral("HTTP %1").arg(status) : netzGrund(*reply);
        throw MeetingFehler(tr("Whisper-Modell konnte nicht geladen werden (%1): %2").arg(adresse.toString(), grund));
    }
    if (empfangen == 0)
        throw MeetingFehler(tr("Whisper-Modell konnte nicht geladen werden (%1): leere Antwort").arg(adresse.toString()));
    const qint64 erwartet = reply->laenge().value_or(0);
    if (erwartet > 0 && empfangen != erwartet)
        throw MeetingFehler(tr("Whisper-Modell unvollständig geladen: %1 von %2 Bytes.").arg(empfangen).arg(erwartet));
    const QByteArray sha = erwarteteSumme(*reply);
    if (!sha.isEmpty() && summe.result().toHex() != sha)
        throw MeetingFehler(tr("Whisper-Modell beschädigt: die SHA-256-Prüfsumme stimmt nicht."));
    if (QString grund; !siehtAusWieModell(anfang, empfangen, &grund))
        throw MeetingFehler(tr("Whisper-Modell unbrauchbar (%1): %2.").arg(adresse.toString(), grund));
    if (!datei.commit())
        throw MeetingFehler(tr("Whisper-Modell kann nicht gespeichert werden: ") + datei.reason());
}

} // namespace kx::WhisperModelDownload
