#include "documents/DocumentText.h"

#include "documents/DocxText.h"
#include "documents/MimeText.h"
#include "documents/PdfText.h"
#include "documents/RtfText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace kx::DocumentText {

using namespace Qt::StringLiterals;

namespace {

// Files are read up to this size; what lies beyond would be cut anyway.
constexpr qint64 maxLesen = 32LL * 1024 * 1024;

std::optional<QByteArray> bytesVon(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    return datei.read(maxLesen);
}

// Drops a UTF-8 sequence cut off at the end of a read that stopped early.
QByteArray ohneAngeschnittenesZeichen(QByteArray bytes)
{
    qsizetype i = bytes.size();
    int folge = 0;
    while (i > 0 && folge < 4 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++folge;
    }
    if (i == 0)
        return bytes;
    const auto kopf = static_cast<unsigned char>(bytes[i - 1]);
    const int laenge = kopf >= 0xF0 ? 4 : kopf >= 0xE0 ? 3 : kopf >= 0xC0 ? 2 : 1;
    if (laenge > 1 && folge + 1 < laenge)
        bytes.truncate(i - 1);
    return bytes;
}

std::optional<QString> alsUtf8(const QString& pfad)
{
    const auto bytes = bytesVon(pfad);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArray ganz = bytes->size() == maxLesen ? ohneAngeschnittenesZeichen(*bytes) : *bytes;
    QString text = utf8.decode(ganz);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> alsEml(const QString& pfad)
{
    const auto bytes = bytesVon(pfad);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(*bytes);
    return MimeText::emlPlaintext(text);
}

std::optional<QString> roherText(const QString& pfad)
{
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == u"pdf")
        return PdfText::text(pfad);
    if (endung == u"rtf") {
        const auto bytes = bytesVon(pfad);
        return bytes ? RtfText::text(*bytes) : std::nullopt;
    }
    if (endung == u"docx")
        return DocxText::text(pfad);
    if (endung == u"doc" || endung == u"msg")
        return std::nullopt;
    if (endung == u"eml")
        return alsEml(pfad);
    return alsUtf8(pfad);
}

// The first `anzahl` user-perceived characters, or the whole text when it is not longer.
std::optional<qsizetype> schnittNach(const QString& text, qsizetype anzahl)
{
    if (text.size() <= anzahl)
        return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype gezaehlt = 0;
    for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary()) {
        if (++gezaehlt == anzahl)
            return pos < text.size() ? std::optional(pos) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> extract(const QString& pfad)
{
    const auto roh = roherText(pfad);
    if (!roh)
        return std::nullopt;
    const QString text = roh->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const auto schnitt = schnittNach(text, maxZeichen))
        return text.left(*schnitt) + u"\n…[gekürzt]"_s;
    return text;
}

std::optional<QString> emlPlaintext(const QString& raw)
{
    return MimeText::emlPlaintext(raw);
}

} // namespace kx::DocumentText
