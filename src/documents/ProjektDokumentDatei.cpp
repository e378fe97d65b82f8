/*
 * Converts between files and project documents. ausDatei reads a file once and uses the same bytes
 * for text, size and embedded copy; alsDatei goes the other way, from the embedded copy to a
 * private temporary file, or else to the original path. The size limit decides which of the two
 * forms a document has.
 */
#include "documents/ProjektDokumentDatei.h"

#include "base/Isoliert.h"
#include "base/ZahlText.h"
#include "base/SafePath.h"
#include "documents/DocumentText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace kx::ProjektDokumentDatei {

using namespace Qt::StringLiterals;

namespace {

QString dateiname(const QString& name)
{
    QString letzter = SafePath::lastComponent(reinerName(name), QString());
    while (letzter.startsWith(u'.'))
        letzter.remove(0, 1);
    return SafePath::isSafeComponent(letzter) ? letzter : u"anhang"_s;
}

std::optional<QString> anhangOrdner()
{
    const QString privat = SafePath::privateTempDir();
    if (privat.isEmpty())
        return std::nullopt;
    const QString ordner = QDir(privat).filePath(u"anhaenge"_s);
    // mkpath also succeeds for an existing folder and leaves its mode alone, so the rights are set
    // on each call.
    if (!QDir().mkpath(ordner) || ::chmod(QFile::encodeName(ordner).constData(), 0700) != 0)
        return std::nullopt;
    return ordner;
}

} // namespace

ProjektDokument ausDatei(const QString& pfad, QString* fehler)
{
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = reinerName(QFileInfo(pfad).fileName());
    d.originalPath = pfad;
    d.addedAt = Date::now();
    d.art = DokumentArt::anhang;
    d.fassung = 1;

    // The extra byte tells a file of exactly 10485760 bytes, which is embedded, from a larger one.
    const auto bytes = SafePath::readRegularFile(pfad, fehler, maxEingebettet + 1);
    if (!bytes)
        return d; // what cannot be read here gives no text either
    // The larger of both sizes is kept, since the file system reports 0 if the file has vanished
    // meanwhile.
    if (bytes->size() > maxEingebettet) {
        // A reference: its size from the file system; the file is never read whole, not even for its text.
        d.groesse = std::max<qint64>(QFileInfo(pfad).size(), bytes->size());
        return d;
    }
    // A file without extractable text is still embedded, with empty text.
    d.text = DocumentText::extract(pfad, *bytes).value_or(QString());
    d.groesse = bytes->size();
    d.dateiBase64 = bytes->toBase64();
    return d;
}

std::optional<QString> alsDatei(const ProjektDokument& dokument)
{
    if (dokument.dateiBase64) {
        const auto bytes = QByteArray::fromBase64Encoding(*dokument.dateiBase64, QByteArray::AbortOnBase64DecodingErrors);
        // Damaged Base64 falls through to the original path, whereas a failed write ends with
        // nothing.
        if (bytes) {
            const auto ordner = anhangOrdner();
            if (!ordner)
                return std::nullopt;
            const QString pfad = QDir(*ordner).filePath(dateiname(dokument.name));
            if (!SafePath::writePrivateFileAtomically(pfad, *bytes))
                return std::nullopt;
            return pfad;
        }
    }
    if (!dokument.originalPath.isEmpty() && QFileInfo(dokument.originalPath).isFile())
        return dokument.originalPath;
    return std::nullopt;
}

QString groesseText(const ProjektDokument& dokument)
{
    if (!dokument.groesse)
        return QString();
    return ZahlText::groesse(*dokument.groesse);
}

} // namespace kx::ProjektDokumentDatei
