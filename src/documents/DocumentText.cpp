#include "documents/DocumentText.h"

#include "base/SafePath.h"
#include "documents/DocxText.h"
#include "documents/MimeText.h"
#include "documents/PdfText.h"
#include "documents/RtfText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace kx::DocumentText {

using namespace Qt::StringLiterals;

namespace {

// Text files are read up to this size; what lies beyond would be cut anyway.
constexpr qint64 maxLesen = 32LL * 1024 * 1024;
// PDF and Word files are read whole, up to this size.
constexpr qint64 maxDokument = 256LL * 1024 * 1024;

std::optional<QByteArray> bytesVon(const QString& pfad, QString* fehler)
{
    return SafePath::readRegularFile(pfad, fehler, maxLesen);
}

// A whole document file; nothing when it is larger than maxDokument.
std::optional<QByteArray> dokumentVon(const QString& pfad, QString* fehler)
{
    auto bytes = SafePath::readRegularFile(pfad, fehler, maxDokument + 1);
    if (bytes && bytes->size() > maxDokument) {
        if (fehler)
            *fehler = QCoreApplication::translate("DocumentText", "%1 ist zu groß, um Text daraus zu lesen.").arg(pfad);
        return std::nullopt;
    }
    return bytes;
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

std::optional<QString> alsUtf8(const QByteArray& bytes)
{
    const QByteArray ganz = bytes.size() == maxLesen ? ohneAngeschnittenesZeichen(bytes) : bytes;
    // Checked before decoding: a binary file fails within its first bytes,
    // instead of being decoded whole into replacement characters.
    if (!ganz.isValidUtf8())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(ganz);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> alsEml(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return MimeText::emlPlaintext(text);
}

enum class Art { pdf, rtf, docx, ohneLeser, eml, text };

Art artVon(const QString& pfad)
{
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == u"pdf")
        return Art::pdf;
    if (endung == u"rtf")
        return Art::rtf;
    if (endung == u"docx")
        return Art::docx;
    if (endung == u"doc" || endung == u"msg")
        return Art::ohneLeser;
    if (endung == u"eml")
        return Art::eml;
    return Art::text;
}

std::optional<QString> roherText(Art art, const QByteArray& bytes, QString* fehler = nullptr)
{
    switch (art) {
    case Art::pdf: return PdfText::text(bytes, fehler);
    case Art::rtf: return RtfText::text(bytes);
    case Art::docx: return DocxText::text(bytes, fehler);
    case Art::ohneLeser: return std::nullopt;
    case Art::eml: return alsEml(bytes);
    case Art::text: return alsUtf8(bytes);
    }
    return std::nullopt;
}

std::optional<QString> roherText(const QString& pfad, QString* fehler)
{
    const Art art = artVon(pfad);
    if (art == Art::ohneLeser)
        return std::nullopt;
    const bool ganzesDokument = art == Art::pdf || art == Art::docx;
    const auto bytes = ganzesDokument ? dokumentVon(pfad, fehler) : bytesVon(pfad, fehler);
    return bytes ? roherText(art, *bytes, fehler) : std::nullopt;
}

std::optional<QString> fertig(const std::optional<QString>& roh)
{
    if (!roh)
        return std::nullopt;
    const QString text = roh->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return gekuerzt(text);
}

// The first `anzahl` user-perceived characters, or the whole text when it is not longer.
// Looked for in a front part that grows until it holds them: a boundary
// before the part's end depends only on the characters around it, and a
// long text is not taken apart whole for a cut near its start.
std::optional<qsizetype> schnittNach(QStringView text, qsizetype anzahl)
{
    if (text.size() <= anzahl)
        return std::nullopt;
    for (qsizetype teil = 4 * anzahl + 16;; teil *= 2) {
        const bool ganz = teil >= text.size();
        const QStringView vorn = ganz ? text : text.first(teil);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, vorn.data(), vorn.size());
        qsizetype gezaehlt = 0;
        for (qsizetype pos = finder.toNextBoundary(); pos != -1 && pos < vorn.size(); pos = finder.toNextBoundary())
            if (++gezaehlt == anzahl)
                return pos;
        if (ganz)
            return std::nullopt;
    }
}

} // namespace

std::optional<QString> extract(const QString& pfad, QString* fehler)
{
    return fertig(roherText(pfad, fehler));
}

std::optional<QString> extract(const QString& pfad, const QByteArray& inhalt)
{
    // The bounds of reading the file, applied to what is in hand; the
    // path is not opened.
    const Art art = artVon(pfad);
    if (art == Art::pdf || art == Art::docx)
        return inhalt.size() > maxDokument ? std::nullopt : fertig(roherText(art, inhalt));
    if (inhalt.size() > maxLesen)
        return fertig(roherText(art, inhalt.first(maxLesen)));
    return fertig(roherText(art, inhalt));
}

QString gekuerzt(QStringView text)
{
    if (const auto schnitt = schnittNach(text, maxZeichen))
        return text.first(*schnitt).toString() + u"\n…[gekürzt]"_s;
    return text.toString();
}

std::optional<QString> emlPlaintext(const QString& raw)
{
    return MimeText::emlPlaintext(raw);
}

} // namespace kx::DocumentText
