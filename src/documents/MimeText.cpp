/*
 * Turns mail text into readable text along two separate paths. For a whole message, emlPlaintext
 * splits header from body, runs a few header lines through decodeMIMEWord and lets koerperText
 * pick one part, which decodeMIMEPart and decodeTransferEncoding decode as UTF-8 with an
 * ISO-8859-1 fallback. For single header values, decodeHeader collects the raw bytes of encoded
 * words and converts them in each word's own charset. Both paths rest on quotedPrintableBytes and
 * base64Bytes, which run the piecewise decoders of MimeStrom over one complete piece. Input that
 * does not decode mostly comes back as text.
 */
#include "documents/MimeText.h"

#include "documents/MimeStrom.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace kx::MimeText {

using namespace Qt::StringLiterals;

namespace {

// An encoded word's closing "?=" is looked for this far only: real words
// stay below a line's 998 characters, and a line of words that never close
// must not be searched to its end once per word.
constexpr qsizetype maxWort = 2000;

// UTF-8 when the bytes are valid UTF-8, else ISO-8859-1 (which takes any bytes).
QString utf8OderLatin1(QByteArrayView bytes)
{
    // The result is empty only once a stop is requested, and the default token never requests one,
    // so it can be dereferenced unchecked.
    return *MimeStrom::text(bytes, u"utf-8");
}

// Strict counterpart of utf8OderLatin1: bytes that are no valid UTF-8 give nothing, so that the
// caller can keep its raw text.
std::optional<QString> nurUtf8(const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end count as an error; otherwise the decoder
    // would hold it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The conversion runs when the result is stored in the QString, so the error flag means
    // something only after that line.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> base64(QByteArrayView encoded)
{
    // Without the abort flag, Qt would skip characters foreign to Base64 and return bytes for text
    // that is none.
    auto result = QByteArray::fromBase64Encoding(encoded.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// Takes what stands between "=?" and "?=", such as "utf-8?Q?a_b", and gives "a b". The charset in
// front is not looked at. On failure the inner text returns without its delimiters, so the caller
// does not find the same word again.
QString encodedWordErsatz(const QString& inner)
{
    const QStringList teile = inner.split(u'?');
    if (teile.size() < 3)
        return inner;
    const QString kodierung = teile[1].toUpper();
    // Further question marks belong to the text, so the pieces behind the second one are joined
    // again.
    const QString kodiert = teile.mid(2).join(u'?');
    if (kodierung == u"B") {
        const auto bytes = base64(kodiert.toLatin1());
        if (!bytes)
            return inner;
        return nurUtf8(*bytes).value_or(inner);
    }
    // Underscores become blanks before the escapes are decoded, so that an escaped underscore,
    // "=5F", stays one.
    if (kodierung == u"Q")
        return decodeQuotedPrintable(QString(kodiert).replace(u'_', u' '));
    return inner;
}

// Picks the first piece that mentions text/plain, else the first longer one that does not mention
// text/html, else the raw body. The pointer refers into the local list, which lives until the
// return.
QString koerperText(const QString& header, const QString& body)
{
    const auto boundary = headerValue(header, u"boundary"_s);
    if (!boundary)
        return decodeTransferEncoding(body, header);
    const QStringList teile = body.split(u"--"_s + *boundary);
    const QString* gewaehlt = nullptr;
    for (const QString& teil : teile) {
        if (teil.toLower().contains(u"content-type: text/plain")) {
            gewaehlt = &teil;
            break;
        }
    }
    if (!gewaehlt) {
        for (const QString& teil : teile) {
            // The closing delimiter leaves a piece of little more than "--", and the text before
            // the first delimiter is often empty; the minimum length passes over such scraps.
            if (!teil.toLower().contains(u"content-type: text/html") && teil.size() > 40) {
                gewaehlt = &teil;
                break;
            }
        }
    }
    return gewaehlt ? decodeMIMEPart(*gewaehlt) : body;
}

std::optional<QString> nichtLeer(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeQuotedPrintable(const QString& text)
{
    // "=" and hex digits are ASCII, so the UTF-8 bytes of the text keep every
    // escape as it is and give every other character its UTF-8 bytes.
    return utf8OderLatin1(quotedPrintableBytes(text.toUtf8()));
}

QByteArray quotedPrintableBytes(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    MimeStrom::QuotedPrintable qp;
    qp.weiter(text, bytes);
    // An escape cut off at the end of the text is still held back in the decoder; this call tells
    // it that no rest will come.
    qp.schluss(bytes);
    return bytes;
}

std::optional<QByteArray> base64Bytes(QByteArrayView text)
{
    QByteArray bytes;
    MimeStrom::Base64 base64;
    // When the first call fails, the second is not made, and bytes already written are dropped
    // with the local array.
    if (!base64.weiter(text, bytes) || !base64.schluss(bytes))
        return std::nullopt;
    return bytes;
}

QString decodeCharset(QByteArrayView bytes, QStringView charset)
{
    return *MimeStrom::text(bytes, charset);
}

// Replaces words in place and goes on searching in the replaced text, so a decoded word can itself
// form part of a further one.
QString decodeMIMEWord(const QString& line)
{
    QString text = line.left(maxKopfzeile);
    qsizetype ab = 0;
    for (;;) {
        const qsizetype start = text.indexOf(u"=?"_s, ab);
        if (start < 0)
            return text;
        const qsizetype innen = start + 2;
        const qsizetype frage1 = text.indexOf(u'?', innen);
        const qsizetype frage2 = frage1 < 0 ? -1 : text.indexOf(u'?', frage1 + 1);
        // The closing "?=" is sought behind the second question mark, because Q text may begin
        // with "=". In "=?utf-8?Q?=41?=" a search from index 2 would stop at 9, inside the word;
        // from index 10 it finds 13, and the word becomes "A".
        const qsizetype ende = frage2 < 0 ? text.indexOf(u"?="_s, innen) : text.indexOf(u"?="_s, frage2 + 1);
        if (ende < 0)
            return text;
        text.replace(start, ende + 2 - start, encodedWordErsatz(text.mid(innen, ende - innen)));
        // Nothing before the replaced word held "=?"; only a "=" right before
        // it can pair with what the replacement begins with.
        ab = std::max<qsizetype>(0, start - 1);
    }
}

// Base64 that does not decode falls through to the quoted-printable check and from there to the
// unchanged body.
QString decodeTransferEncoding(const QString& body, const QString& header)
{
    const QString kopf = header.toLower();
    if (kopf.contains(u"content-transfer-encoding: base64")) {
        QByteArray kompakt;
        kompakt.reserve(body.size());
        bool nurAscii = true;
        for (const QChar c : body) {
            if (c.isSpace())
                continue;
            if (c.unicode() > 0x7F)
                nurAscii = false;
            // The mask only alters characters that have already cleared nurAscii, and then these
            // bytes are not used.
            kompakt.append(char(c.unicode() & 0x7F));
        }
        if (nurAscii) {
            if (const auto bytes = base64Bytes(kompakt))
                return utf8OderLatin1(*bytes);
        }
    }
    if (kopf.contains(u"content-transfer-encoding: quoted-printable"))
        return decodeQuotedPrintable(body);
    return body;
}

QString decodeMIMEPart(const QString& part)
{
    // A part starts with the line feed behind its delimiter, so one without headers begins with
    // two and splits at 0 into an empty header and its body.
    const qsizetype trenner = part.indexOf(u"\n\n"_s);
    if (trenner < 0)
        return part;
    return decodeTransferEncoding(part.mid(trenner + 2), part.left(trenner));
}

// Takes the first place where the name stands directly before "=". For "boundary=xyz; a=b" the
// value starts at 9 and ends at the semicolon at 12, giving "xyz".
std::optional<QString> headerValue(const QString& header, const QString& param)
{
    const qsizetype fund = header.indexOf(param + u'=', 0, Qt::CaseInsensitive);
    if (fund < 0)
        return std::nullopt;
    const qsizetype wert = fund + param.size() + 1;
    if (wert < header.size() && header[wert] == u'"') {
        const qsizetype schluss = header.indexOf(u'"', wert + 1);
        // Without a closing quote the length is -1, which means everything up to the end of the
        // header.
        return header.mid(wert + 1, schluss < 0 ? -1 : schluss - wert - 1);
    }
    qsizetype ende = wert;
    while (ende < header.size() && header[ende] != u';' && header[ende] != u'\n' && header[ende] != u' ')
        ++ende;
    return header.mid(wert, ende - wert);
}

std::optional<QString> emlPlaintext(const QString& raw)
{
    // The searches for empty lines and header ends below know only "\n", so CRLF has to go first.
    const QString text = QString(raw).replace(u"\r\n"_s, u"\n"_s);
    const qsizetype trenner = text.indexOf(u"\n\n"_s);
    if (trenner < 0)
        return nichtLeer(text.trimmed());
    const QString header = text.left(trenner);
    const QString body = text.mid(trenner + 2);

    QStringList zeilen;
    const QStringList kopfzeilen = header.split(u'\n');
    // The output follows the order of this list, not that of the message, and takes the first line
    // for each label.
    for (const auto label : {u"Subject:", u"From:", u"To:", u"Date:"}) {
        for (const QString& zeile : kopfzeilen) {
            if (zeile.startsWith(label)) {
                zeilen.append(decodeMIMEWord(zeile));
                break;
            }
        }
    }
    zeilen.append(QString());
    zeilen.append(koerperText(header, body));
    return nichtLeer(zeilen.join(u'\n').trimmed());
}

namespace {

// One encoded word "=?charset?B|Q?text?=" starting at `start`.
struct KodiertesWort {
    qsizetype ende = 0; // just behind the closing "?="
    QString charset;
    QByteArray bytes;
};

// `start` must point at "=?". In "=?utf-8?Q?=41?=" frage1 is 7, the text starts at 10, bis is 3
// and ende becomes 15. The bytes stay unconverted, so that decodeHeader can join them with those
// of a neighbour.
std::optional<KodiertesWort> kodiertesWortAb(const QString& text, qsizetype start)
{
    const qsizetype frage1 = text.indexOf(u'?', start + 2);
    if (frage1 < 0 || frage1 + 2 >= text.size() || text[frage1 + 2] != u'?')
        return std::nullopt;
    const QChar art = text[frage1 + 1].toUpper();
    const QStringView danach = QStringView(text).sliced(frage1 + 3);
    const qsizetype bis = danach.first(std::min(maxWort, danach.size())).indexOf(u"?=");
    if (bis < 0 || (art != u'B' && art != u'Q'))
        return std::nullopt;
    const qsizetype schluss = frage1 + 3 + bis;
    QString charset = text.mid(start + 2, frage1 - start - 2);
    if (charset.isEmpty() || charset.contains(u' '))
        return std::nullopt;
    if (const qsizetype sprache = charset.indexOf(u'*'); sprache >= 0)
        charset.truncate(sprache); // RFC 2231 language suffix
    QByteArray kodiert = text.mid(frage1 + 3, schluss - frage1 - 3).toLatin1();
    std::optional<QByteArray> bytes;
    if (art == u'B') {
        // "QQ" becomes "QQ==", a full quad.
        while (kodiert.size() % 4 != 0) // writers that drop the padding
            kodiert.append('=');
        bytes = base64Bytes(kodiert);
    } else {
        bytes = quotedPrintableBytes(kodiert.replace('_', ' '));
    }
    if (!bytes)
        return std::nullopt;
    return KodiertesWort{schluss + 2, charset, *std::move(bytes)};
}

// Also true for empty text, so words that touch count as adjacent.
bool nurLeerraum(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// Header text stays one line whatever its words decode to: control
// characters (NUL, CR, LF and the like) and the Unicode line separators go;
// the tab stays, a blank like any other.
QString ohneSteuerzeichen(QString text)
{
    text.removeIf([](QChar c) {
        return c != u'\t' && (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                              || c.category() == QChar::Separator_Paragraph);
    });
    return text;
}

} // namespace

QString decodeHeader(const QString& value, const std::stop_token& halt)
{
    const QString text = value.left(maxKopfzeile);
    QString ergebnis;
    // Adjacent words of one charset are decoded together: a writer may split
    // a character's bytes between them.
    QByteArray offen;
    QString offenCharset;
    const auto abschliessen = [&] {
        if (!offen.isEmpty())
            ergebnis += decodeCharset(offen, offenCharset);
        offen.clear();
    };
    qsizetype pos = 0;
    bool nachWort = false;
    while (pos < text.size() && !halt.stop_requested()) {
        const qsizetype start = text.indexOf(u"=?"_s, pos);
        const auto wort = start < 0 ? std::nullopt : kodiertesWortAb(text, start);
        if (!wort) {
            // A "=?" that opens no word is copied as text and stepped over, so each round moves
            // forward.
            const qsizetype bis = start < 0 ? text.size() : start + 2;
            abschliessen();
            ergebnis += QStringView(text).sliced(pos, bis - pos);
            pos = bis;
            nachWort = false;
            continue;
        }
        const QStringView zwischen = QStringView(text).sliced(pos, start - pos);
        // Collected bytes stay open only if nothing but blanks separates the words and the charset
        // is the same. "=?utf-8?Q?=C3?= =?utf-8?Q?=A4?=" thus gives the bytes C3 A4 and one "ä";
        // converted singly, neither byte is valid UTF-8. With a change of charset the bytes are
        // converted first, but the blanks between the words are still dropped.
        if (!(nachWort && nurLeerraum(zwischen)) || wort->charset.compare(offenCharset, Qt::CaseInsensitive) != 0) {
            abschliessen();
            if (!(nachWort && nurLeerraum(zwischen)))
                ergebnis += zwischen;
        }
        offen += wort->bytes;
        offenCharset = wort->charset;
        pos = wort->ende;
        nachWort = true;
    }
    // Converts the last run of words, also after a stop.
    abschliessen();
    // Filtering comes last, so that control characters hidden in encoded words are caught too.
    return ohneSteuerzeichen(std::move(ergebnis));
}

} // namespace kx::MimeText
