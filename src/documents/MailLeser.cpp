#include "documents/MailLeser.h"

#include "base/Isoliert.h"
#include "base/SafePath.h"
#include "documents/DocumentText.h"
#include "documents/HtmlText.h"
#include "documents/MimeStrom.h"
#include "documents/MimeText.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kx::MailLeser {

using namespace Qt::StringLiterals;

namespace {

// More fields in one header block are skipped, more parts in one mail not visited.
constexpr std::size_t maxFelder = 1000;
constexpr int maxTeile = 10'000;

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::MailLeser", text);
}

MailFehler unlesbar()
{
    return {tr("Die Mail konnte nicht gelesen werden.")};
}

// The work a read may do: a few passes over the mail's bytes, whatever its
// parts hold, and nothing more once the caller stopped it. Every loop over
// the mail takes from it.
class Arbeit {
public:
    Arbeit(qsizetype groesse, std::stop_token halt) : m_rest(8 * groesse + (1 << 20)), m_halt(std::move(halt)) {}

    // False once the budget is spent or the read stopped.
    bool nimm(qsizetype menge)
    {
        m_rest -= menge;
        return !aus();
    }
    bool aus() const { return m_rest < 0 || gestoppt(); }
    bool gestoppt() const { return m_halt.stop_requested(); }
    const std::stop_token& halt() const { return m_halt; }

private:
    qsizetype m_rest;
    std::stop_token m_halt;
};

struct Feld {
    QByteArray name; // lower case
    QByteArray wert; // unfolded, without the blanks after the colon
};

struct Kopf {
    std::vector<Feld> felder;
    qsizetype koerperAb = 0;

    QByteArrayView wert(QByteArrayView name) const
    {
        for (const Feld& f : felder)
            if (f.name == name)
                return f.wert;
        return {};
    }
};

// The length of a field name with its colon at the start of the line, 0 when there is none.
qsizetype feldnameLaenge(QByteArrayView zeile)
{
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const auto c = static_cast<unsigned char>(zeile[i]);
        if (c == ':')
            return i > 0 ? i + 1 : 0;
        if (c < 33 || c > 126)
            return 0;
    }
    return 0;
}

// A field value grows up to the length a header line is decoded to, cut
// before a character's continuation bytes: a 60 MB subject is never copied
// or decoded whole.
void anhaengen(QByteArray& wert, QByteArrayView zeile)
{
    const qsizetype platz = MimeText::maxKopfzeile - wert.size();
    if (platz <= 0)
        return;
    if (zeile.size() > platz) {
        qsizetype schnitt = platz;
        while (schnitt > 0 && (static_cast<unsigned char>(zeile[schnitt]) & 0xC0) == 0x80)
            --schnitt;
        zeile = zeile.first(schnitt);
    }
    wert += zeile;
}

// The header block at the start of an entity: up to its empty line, or up to
// the first line that is neither a field nor a continuation (where the body
// then starts, as tolerant readers do). A spent budget leaves no body.
Kopf kopfLesen(QByteArrayView daten, Arbeit& arbeit)
{
    Kopf kopf;
    qsizetype pos = 0;
    while (pos < daten.size()) {
        qsizetype ende = daten.indexOf('\n', pos);
        if (ende < 0)
            ende = daten.size();
        if (!arbeit.nimm(ende - pos + 1))
            break;
        const QByteArrayView zeile = daten.sliced(pos, ende - pos);
        if (zeile.isEmpty()) {
            kopf.koerperAb = std::min(ende + 1, daten.size());
            return kopf;
        }
        if ((zeile[0] == ' ' || zeile[0] == '\t') && pos > 0) {
            if (!kopf.felder.empty() && kopf.felder.size() < maxFelder)
                anhaengen(kopf.felder.back().wert, zeile);
        } else if (const qsizetype name = feldnameLaenge(zeile)) {
            if (kopf.felder.size() < maxFelder) {
                kopf.felder.push_back({zeile.first(name - 1).toByteArray().toLower(), {}});
                anhaengen(kopf.felder.back().wert, zeile.sliced(name).trimmed());
            }
        } else {
            kopf.koerperAb = pos;
            return kopf;
        }
        pos = ende + 1;
    }
    kopf.koerperAb = daten.size();
    return kopf;
}

QString alsText(QByteArrayView wert)
{
    return MimeText::decodeCharset(wert, u"utf-8");
}

// What a part holds, from its header fields.
struct Inhalt {
    QByteArray typ; // "text/plain", lower case
    QByteArray boundary;
    QString charset;
    QByteArray kodierung; // transfer encoding, lower case
    bool anhang = false;
};

QByteArray vorSemikolon(QByteArrayView wert)
{
    const qsizetype semikolon = wert.indexOf(';');
    return (semikolon < 0 ? wert : wert.first(semikolon)).trimmed().toByteArray().toLower();
}

Inhalt inhaltVon(const Kopf& kopf)
{
    Inhalt inhalt;
    const QByteArrayView typ = kopf.wert("content-type");
    inhalt.typ = vorSemikolon(typ);
    if (!inhalt.typ.contains('/'))
        inhalt.typ = "text/plain";
    const QString parameter = QString::fromLatin1(typ);
    inhalt.boundary = MimeText::headerValue(parameter, u"boundary"_s).value_or(QString()).toLatin1();
    inhalt.charset = MimeText::headerValue(parameter, u"charset"_s).value_or(QString());
    inhalt.kodierung = vorSemikolon(kopf.wert("content-transfer-encoding"));
    inhalt.anhang = vorSemikolon(kopf.wert("content-disposition")) == "attachment";
    return inhalt;
}

bool nurLeerraum(QByteArrayView text)
{
    return text.trimmed().isEmpty();
}

enum class Trenner { keiner, teil, schluss };

// Whether a line is a delimiter line (RFC 2046: "--" and the boundary at the
// line start, then "--" for the closing one, then only blanks).
Trenner trennerIn(QByteArrayView zeile, QByteArrayView trenner)
{
    if (!zeile.startsWith(trenner))
        return Trenner::keiner;
    const QByteArrayView rest = zeile.sliced(trenner.size());
    const bool schluss = rest.startsWith("--");
    if (!nurLeerraum(schluss ? rest.sliced(2) : rest))
        return Trenner::keiner;
    return schluss ? Trenner::schluss : Trenner::teil;
}

using MimeStrom::stueck;

// The start of the first line at or after `ab` that begins with "--" and
// the boundary; the body's size when there is none, -1 once the budget is
// spent. `gesucht` is a line end, "--" and the boundary: searching for it
// directly, a body of millions of short lines costs no step per line, and
// memmem stays linear however the body repeats the boundary. The search
// goes in pieces, each taken from the budget, which also heeds the stop.
qsizetype trennerzeile(QByteArrayView koerper, QByteArrayView gesucht, qsizetype ab, Arbeit& arbeit)
{
    if (ab == 0 && koerper.startsWith(gesucht.sliced(1)))
        return 0;
    const qsizetype n = koerper.size();
    for (qsizetype von = std::max<qsizetype>(ab - 1, 0); von + gesucht.size() <= n; von += stueck) {
        const qsizetype bis = std::min(n, von + stueck + gesucht.size() - 1);
        const void* const treffer = memmem(koerper.data() + von, std::size_t(bis - von), gesucht.data(), std::size_t(gesucht.size()));
        const qsizetype bei = treffer ? static_cast<const char*>(treffer) - koerper.data() : -1;
        if (!arbeit.nimm((bei < 0 ? bis : bei + gesucht.size()) - von))
            return -1;
        if (bei >= 0)
            return bei + 1;
    }
    return n;
}

// The parts of a multipart body between its delimiter lines; a closing
// delimiter that never comes lets the last part run to the end. Only the
// lines the search finds are looked at, each once.
std::vector<QByteArrayView> teile(QByteArrayView koerper, const QByteArray& boundary, int hoechstens, Arbeit& arbeit)
{
    const QByteArray gesucht = "\n--" + boundary;
    const QByteArrayView trenner = QByteArrayView(gesucht).sliced(1);
    std::vector<QByteArrayView> out;
    qsizetype teilAnfang = -1;
    for (qsizetype pos = 0; int(out.size()) < hoechstens;) {
        pos = trennerzeile(koerper, gesucht, pos, arbeit);
        if (pos < 0)
            return {};
        if (pos >= koerper.size())
            break;
        qsizetype ende = koerper.indexOf('\n', pos);
        if (ende < 0)
            ende = koerper.size();
        if (!arbeit.nimm(ende - pos + 1))
            return {};
        const Trenner art = trennerIn(koerper.sliced(pos, ende - pos), trenner);
        if (art != Trenner::keiner) {
            if (teilAnfang >= 0)
                out.push_back(koerper.sliced(teilAnfang, std::max<qsizetype>(0, pos - 1 - teilAnfang)));
            teilAnfang = art == Trenner::schluss ? -1 : std::min(ende + 1, koerper.size());
            if (art == Trenner::schluss)
                break;
        }
        pos = ende + 1;
    }
    if (teilAnfang >= 0 && int(out.size()) < hoechstens)
        out.push_back(koerper.sliced(teilAnfang));
    return out;
}

// "\r\n" as "\n"; with `loseCr` a lone CR as "\n" too. In pieces: empty once stopped.
QByteArray zeilenEnden(QByteArrayView bytes, bool loseCr, const std::stop_token& halt)
{
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype pos = 0;
    qsizetype seitBlick = 0;
    while (pos < bytes.size()) {
        if (seitBlick >= stueck) {
            if (halt.stop_requested())
                return {};
            seitBlick = 0;
        }
        const QByteArrayView fenster = bytes.sliced(pos, std::min(stueck, bytes.size() - pos));
        const qsizetype cr = fenster.indexOf('\r');
        const qsizetype bis = cr < 0 ? fenster.size() : cr;
        out.append(fenster.first(bis));
        pos += bis;
        seitBlick += bis + 1;
        if (cr < 0)
            continue;
        const bool crlf = pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
        if (!crlf)
            out.append(loseCr ? '\n' : '\r');
        ++pos;
    }
    return out;
}

// Base64 or quoted-printable undone piece by piece; nothing for a body
// without either, and an empty body once stopped. A body that is no Base64
// stays as it is.
std::optional<QByteArray> transferDekodiert(QByteArrayView koerper, const QByteArray& kodierung, const std::stop_token& halt)
{
    const bool base64 = kodierung == "base64";
    if (!base64 && kodierung != "quoted-printable")
        return std::nullopt;
    QByteArray out;
    out.reserve(base64 ? koerper.size() / 4 * 3 + 3 : koerper.size());
    MimeStrom::Base64 b64;
    MimeStrom::QuotedPrintable qp;
    for (qsizetype ab = 0; ab < koerper.size(); ab += stueck) {
        if (halt.stop_requested())
            return QByteArray();
        const QByteArrayView teil = koerper.sliced(ab, std::min(stueck, koerper.size() - ab));
        if (!base64)
            qp.weiter(teil, out);
        else if (!b64.weiter(teil, out))
            return koerper.toByteArray();
    }
    if (!base64)
        qp.schluss(out);
    else if (!b64.schluss(out))
        return koerper.toByteArray();
    return out;
}

// "\r\n" as "\n" in place, in pieces; empty once stopped.
QString ohneCr(QString text, const std::stop_token& halt)
{
    QChar* const anfang = text.data();
    const qsizetype n = text.size();
    qsizetype ziel = 0;
    for (qsizetype ab = 0; ab < n; ab += stueck) {
        if (halt.stop_requested())
            return {};
        const qsizetype bis = std::min(ab + stueck, n);
        for (qsizetype i = ab; i < bis; ++i)
            if (anfang[i] != u'\r' || i + 1 == n || anfang[i + 1] != u'\n')
                anfang[ziel++] = anfang[i];
    }
    text.truncate(ziel);
    return text;
}

// A body's text: transfer encoding, charset and line ends undone, each in
// pieces; empty once stopped.
QString dekodiert(QByteArrayView koerper, const Inhalt& inhalt, const std::stop_token& halt)
{
    const std::optional<QByteArray> entpackt = transferDekodiert(koerper, inhalt.kodierung, halt);
    if (halt.stop_requested())
        return {};
    std::optional<QString> text = MimeStrom::text(entpackt ? QByteArrayView(*entpackt) : koerper, inhalt.charset, halt);
    return text ? ohneCr(*std::move(text), halt) : QString();
}

// The walk through a mail's parts in order, for the first plain text that is
// no attachment; the first HTML part is kept in case there is none.
class Suche {
public:
    explicit Suche(Arbeit& arbeit) : m_arbeit(arbeit) {}

    void entitaet(QByteArrayView daten, int tiefe)
    {
        const Kopf kopf = kopfLesen(daten, m_arbeit);
        koerper(daten.sliced(kopf.koerperAb), inhaltVon(kopf), tiefe);
    }

    void koerper(QByteArrayView koerper, const Inhalt& inhalt, int tiefe)
    {
        // What lies beyond the budget is not read: a part cut short would read wrong.
        if (m_text || --m_teile < 0 || inhalt.anhang || m_arbeit.aus())
            return;
        if (inhalt.typ.startsWith("multipart/")) {
            // Each level scans its body once; the budget keeps crafted nesting linear.
            if (tiefe >= maxTiefe || inhalt.boundary.isEmpty())
                return;
            for (const QByteArrayView teil : teile(koerper, inhalt.boundary, std::max(m_teile, 0), m_arbeit)) {
                entitaet(teil, tiefe + 1);
                if (m_text)
                    return;
            }
        } else if (inhalt.typ == "message/rfc822") {
            if (tiefe < maxTiefe)
                entitaet(koerper, tiefe + 1);
        } else if (inhalt.typ == "text/plain") {
            m_text = dekodiert(koerper, inhalt, m_arbeit.halt());
        } else if (inhalt.typ == "text/html" && !m_html) {
            m_html = std::pair{koerper, inhalt};
        }
    }

    QString text() const
    {
        if (m_text)
            return *m_text;
        if (!m_html || m_arbeit.gestoppt())
            return {};
        return HtmlText::text(dekodiert(m_html->first, m_html->second, m_arbeit.halt()), m_arbeit.halt());
    }

private:
    std::optional<QString> m_text;
    std::optional<std::pair<QByteArrayView, Inhalt>> m_html;
    int m_teile = maxTeile;
    Arbeit& m_arbeit;
};

// A mail whose first line ends in a lone CR (as old Mac mail programs
// wrote) has CR line ends throughout; "\r\r\n" is a doubled CRLF writer.
bool nurCr(QByteArrayView bytes)
{
    const auto ende = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (ende == bytes.end() || *ende != '\r')
        return false;
    const QByteArrayView danach(ende + 1, bytes.end());
    return !danach.startsWith('\n') && !danach.startsWith("\r\n");
}

// The bytes with LF line ends only; empty once stopped.
QByteArray mitLf(QByteArrayView bytes, const std::stop_token& halt)
{
    return zeilenEnden(bytes, nurCr(bytes), halt);
}

QString idAus(QByteArrayView wert)
{
    QString id = alsText(wert);
    const qsizetype auf = id.indexOf(u'<');
    const qsizetype zu = auf < 0 ? -1 : id.indexOf(u'>', auf + 1);
    if (zu > auf)
        id = id.mid(auf + 1, zu - auf - 1);
    const auto rand = [](QChar c) { return c == u'<' || c == u'>' || c == u' ' || c == u'\n' || c == u'\t'; };
    qsizetype anfang = 0;
    qsizetype ende = id.size();
    while (anfang < ende && rand(id[anfang]))
        ++anfang;
    while (ende > anfang && rand(id[ende - 1]))
        --ende;
    return id.mid(anfang, ende - anfang);
}

} // namespace

Ergebnis lesen(QByteArrayView bytes, std::stop_token halt)
{
    QByteArray daten = mitLf(bytes, halt);
    if (halt.stop_requested())
        return abgebrochen();
    if (daten.startsWith("From ")) { // the separator line of an mbox file
        const qsizetype ende = daten.indexOf('\n');
        daten.remove(0, ende < 0 ? daten.size() : ende + 1);
    }
    Arbeit arbeit(daten.size(), std::move(halt));
    const Kopf kopf = kopfLesen(daten, arbeit);
    if (arbeit.gestoppt())
        return abgebrochen();
    if (kopf.felder.empty() || QByteArrayView(daten).first(kopf.koerperAb).contains('\0'))
        return unlesbar();

    Suche suche(arbeit);
    suche.koerper(QByteArrayView(daten).sliced(kopf.koerperAb), inhaltVon(kopf), 0);
    if (arbeit.gestoppt())
        return abgebrochen();
    const QString text = suche.text();
    if (arbeit.gestoppt())
        return abgebrochen();
    MailBezug bezug;
    bezug.absender = MimeText::decodeHeader(alsText(kopf.wert("from")), arbeit.halt()).trimmed();
    if (arbeit.gestoppt())
        return abgebrochen();
    // The subject becomes a title: no direction override in it.
    bezug.betreff = ohneRichtungszeichen(MimeText::decodeHeader(alsText(kopf.wert("subject")), arbeit.halt())).trimmed();
    bezug.text = DocumentText::gekuerzt(QStringView(text).trimmed()); // not a copy of a long text
    bezug.url = link(idAus(kopf.wert("message-id")));
    bezug.datum = Date::now();
    // A stop that came at any point of the read is its answer.
    if (arbeit.gestoppt())
        return abgebrochen();
    return bezug;
}

Ergebnis ausDatei(const QString& pfad, std::stop_token halt)
{
    QString fehler;
    const auto bytes = SafePath::readRegularFile(pfad, &fehler, maxDatei);
    if (!bytes)
        return MailFehler{tr("Mail-Datei nicht lesbar: ") + fehler};
    return lesen(*bytes, std::move(halt));
}

MailFehler abgebrochen()
{
    return {tr("Das Lesen der Mail wurde abgebrochen.")};
}

QString link(const QString& messageId)
{
    if (messageId.isEmpty())
        return {};
    return u"mid:"_s + QString::fromLatin1(QUrl::toPercentEncoding(messageId, "@"));
}

} // namespace kx::MailLeser
