/*
 * Turns HTML into plain text in one forward scan that builds no tree. text() steps over tags and
 * copies the rest into a raw buffer, where blank runs shrink to one space, block tags become line
 * breaks and referenz() decodes character references. aufgeraeumt() then tidies that buffer line
 * by line. Both loops share one Halt, whose counter runs on from the first into the second, and
 * either returns an empty string when stopped.
 */
#include "documents/HtmlText.h"

#include <QHash>
#include <QStringList>

namespace kx::HtmlText {

using namespace Qt::StringLiterals;

namespace {

// The named references mail programs write into German and English mail.
const QHash<QString, char32_t>& benannte()
{
    // Keys are case-sensitive, since "auml" and "Auml" are different letters.
    static const QHash<QString, char32_t> tabelle{
        {u"amp"_s, U'&'},      {u"lt"_s, U'<'},       {u"gt"_s, U'>'},       {u"quot"_s, U'"'},
        {u"apos"_s, U'\''},    {u"nbsp"_s, U' '},     {u"auml"_s, U'ä'},     {u"ouml"_s, U'ö'},
        {u"uuml"_s, U'ü'},     {u"Auml"_s, U'Ä'},     {u"Ouml"_s, U'Ö'},     {u"Uuml"_s, U'Ü'},
        {u"szlig"_s, U'ß'},    {u"euro"_s, U'€'},     {u"ndash"_s, U'–'},    {u"mdash"_s, U'—'},
        {u"hellip"_s, U'…'},   {u"bdquo"_s, U'„'},    {u"ldquo"_s, U'“'},    {u"rdquo"_s, U'”'},
        {u"lsquo"_s, U'‘'},    {u"rsquo"_s, U'’'},    {u"sbquo"_s, U'‚'},    {u"laquo"_s, U'«'},
        {u"raquo"_s, U'»'},    {u"copy"_s, U'©'},     {u"reg"_s, U'®'},      {u"trade"_s, U'™'},
        {u"eacute"_s, U'é'},   {u"egrave"_s, U'è'},   {u"agrave"_s, U'à'},   {u"aacute"_s, U'á'},
        {u"ccedil"_s, U'ç'},   {u"deg"_s, U'°'},      {u"middot"_s, U'·'},   {u"bull"_s, U'•'},
        {u"para"_s, U'¶'},     {u"sect"_s, U'§'},     {u"times"_s, U'×'},    {u"shy"_s, U'\u00AD'},
        {u"zwnj"_s, U'\u200C'}, {u"zwj"_s, U'\u200D'},
    };
    return tabelle;
}

// Tags whose end starts a new line.
bool istBlock(QStringView name)
{
    static const QStringList bloecke{u"br"_s, u"p"_s,  u"div"_s, u"li"_s, u"tr"_s, u"h1"_s,         u"h2"_s,
                                     u"h3"_s, u"h4"_s, u"h5"_s,  u"h6"_s, u"ul"_s, u"ol"_s,         u"table"_s,
                                     u"hr"_s, u"pre"_s, u"blockquote"_s, u"dt"_s, u"dd"_s, u"section"_s};
    // Compares exactly, so the caller must pass the name in lower case.
    return bloecke.contains(name);
}

// Elements whose content is no text for the reader.
bool ohneInhalt(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"head" || name == u"title";
}

// The ";" of a reference is looked for this far only, so that a text of
// many "&" stays linear; no known reference is longer.
constexpr qsizetype maxReferenz = 12;

// The character a reference "&…;" at `pos` stands for, and its length.
std::optional<std::pair<QString, qsizetype>> referenz(const QString& html, qsizetype pos)
{
    // An "&" at the very end leaves an empty view here, and the search below then finds no ";".
    const QStringView danach = QStringView(html).sliced(pos + 1);
    const qsizetype laenge = danach.first(std::min(maxReferenz, danach.size())).indexOf(u';');
    if (laenge < 0)
        return std::nullopt;
    const QStringView name = danach.first(laenge);
    char32_t zeichen = 0;
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint wert = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and values past Unicode's end are no characters; the reference then
        // stays in the text as written.
        if (!ok || wert == 0 || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF))
            return std::nullopt;
        zeichen = wert;
    } else {
        const auto fund = benannte().constFind(name.toString());
        if (fund == benannte().constEnd())
            return std::nullopt;
        zeichen = *fund;
    }
    // The 2 counts the "&" and the ";": for "&amp;" laenge is 3 and the caller skips 5 characters.
    return std::pair{QString::fromUcs4(&zeichen, 1), laenge + 2};
}

// How many steps a loop takes between two looks at the stop request: a
// few microseconds' work.
constexpr int schritteBisHalt = 4096;

class Halt {
public:
    explicit Halt(std::stop_token token) : m_token(std::move(token)) {}
    // True once the caller asked to stop; looks only every few thousand steps.
    bool jetzt()
    {
        if (++m_schritte < schritteBisHalt)
            return false;
        // The restart means true comes for one call only, so a caller must return at once.
        m_schritte = 0;
        return m_token.stop_requested();
    }

private:
    std::stop_token m_token;
    int m_schritte = 0;
};

// Blanks at line ends go, and more than one empty line in a row.
QString aufgeraeumt(const QString& roh, Halt& halt)
{
    QStringList zeilen;
    int leere = 0;
    for (const QStringView zeile : QStringView(roh).tokenize(u'\n')) {
        if (halt.jetzt())
            return {};
        const QStringView t = zeile.trimmed();
        // The first empty line of a run is kept: "a", "", "", "b" becomes "a", "", "b".
        leere = t.isEmpty() ? leere + 1 : 0;
        if (leere <= 1)
            zeilen.append(t.toString());
    }
    return zeilen.join(u'\n').trimmed();
}

} // namespace

QString text(const QString& html, std::stop_token stop)
{
    Halt halt(std::move(stop));
    QString roh;
    // The raw text never outgrows the input, as each tag or reference is longer than what replaces
    // it.
    roh.reserve(html.size());
    bool leerraum = false;
    qsizetype i = 0;
    while (i < html.size()) {
        if (halt.jetzt())
            return {};
        const QChar c = html[i];
        if (c == u'<') {
            if (QStringView(html).sliced(i).startsWith(u"<!--")) {
                // Searching from i + 4 keeps the opening dashes from counting as the end. An
                // unclosed comment swallows the rest.
                const qsizetype ende = html.indexOf(u"-->"_s, i + 4);
                i = ende < 0 ? html.size() : ende + 3;
                continue;
            }
            const qsizetype ende = html.indexOf(u'>', i + 1);
            if (ende < 0)
                break;
            qsizetype n = i + 1;
            const bool schliessend = n < ende && html[n] == u'/';
            if (schliessend)
                ++n;
            qsizetype m = n;
            // Stops at the first other character, so "<br/>" gives "br" and "<h1 class=x>" gives
            // "h1".
            while (m < ende && (html[m].isLetterOrNumber()))
                ++m;
            const QString name = html.mid(n, m - n).toLower();
            i = ende + 1;
            if (!schliessend && ohneInhalt(name)) {
                // The content is skipped unparsed, so a "<" inside a script opens no tag. Without
                // a closing tag the rest is dropped.
                const qsizetype zu = html.indexOf(u"</"_s + name, i, Qt::CaseInsensitive);
                const qsizetype zuEnde = zu < 0 ? -1 : html.indexOf(u'>', zu);
                i = zuEnde < 0 ? html.size() : zuEnde + 1;
            } else if (istBlock(name)) {
                // Opening and closing tags both break: "<p>a</p><p>b</p>" ends as "a", an empty
                // line, "b".
                roh += u'\n';
                leerraum = false;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            leerraum = true;
            ++i;
            continue;
        }
        // A blank is written only once visible text follows, and not at a line start. Inline tags
        // leave the flag set, so "a <b> b" gives "a b".
        if (leerraum && !roh.isEmpty() && !roh.endsWith(u'\n'))
            roh += u' ';
        leerraum = false;
        if (c == u'&') {
            if (const auto ref = referenz(html, i)) {
                roh += ref->first;
                // Jumping past the whole reference prevents double decoding: "&amp;lt;" yields
                // "&lt;". An unknown one falls through and its "&" is copied.
                i += ref->second;
                continue;
            }
        }
        roh += c;
        ++i;
    }
    return aufgeraeumt(roh, halt);
}

} // namespace kx::HtmlText
