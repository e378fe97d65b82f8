/*
 * Converts inline Markdown to HTML in one pass from left to right. Umsetzer::html looks at the
 * character at hand and passes marks to code, link or betonung; these append to the output and
 * return the index after what they used. Link labels and emphasised text go back through html with
 * a narrower range, so marks nest but cannot close outside their parent. A mark without a partner
 * is written out as plain text.
 */
#include "ui/kit/InlineMarkdown.h"

#include <QUrl>

#include <optional>

namespace kx {

namespace {

bool wortzeichen(QChar c)
{
    return c.isLetterOrNumber();
}

// The characters a backslash can escape: "\*" becomes "*", while "\a" keeps its backslash.
bool asciiSatzzeichen(QChar c)
{
    return QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").contains(c);
}

QString escaped(QStringView text)
{
    return text.toString().toHtmlEscaped();
}

// The address a link may carry, or none when it must stay plain text.
std::optional<QString> sichereAdresse(const QString& adresse)
{
    const QUrl url(adresse, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString schema = url.scheme().toLower();
    // A web address needs a host, so "http:abc" gives no link.
    if ((schema == u"http" || schema == u"https") && !url.host().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    // Taking only the path drops a query, such as a preset subject or body.
    if (schema == u"mailto" && !url.path().isEmpty())
        return QStringLiteral("mailto:") + url.path();
    return std::nullopt;
}

class Umsetzer {
public:
    explicit Umsetzer(const QString& text) : t(text) {}

    // Converts the half-open range from von to bis. Each branch moves i forward by at least one,
    // which is what ends the loop.
    QString html(qsizetype von, qsizetype bis) const
    {
        QString out;
        qsizetype i = von;
        while (i < bis) {
            const QChar c = t[i];
            if (c == u'\\' && i + 1 < bis && asciiSatzzeichen(t[i + 1])) {
                out += escaped(QStringView(t).mid(i + 1, 1));
                i += 2;
            } else if (c == u'`') {
                i = code(i, bis, out);
            } else if (c == u'[') {
                i = link(i, bis, out);
            } else if (c == u'*' || c == u'_' || c == u'~') {
                i = betonung(i, bis, out);
            } else if (c == u'\n') {
                out += QStringLiteral("<br>");
                ++i;
            } else if (c == u'\r') {
                // Dropped so that "\r\n" gives one line break, written for the "\n".
                ++i;
            } else {
                out += escaped(QStringView(t).mid(i, 1));
                ++i;
            }
        }
        return out;
    }

private:
    // Length of the run of equal characters at i, ending at bis at the latest: 2 for "**a". The
    // caller must pass an i below bis.
    qsizetype lauf(qsizetype i, qsizetype bis) const
    {
        qsizetype j = i;
        while (j < bis && t[j] == t[i])
            ++j;
        return j - i;
    }

    // The end of the code span or link that starts at i, so a search for a
    // closing mark skips over it; i + 1 when none starts there.
    qsizetype ueberspringe(qsizetype i, qsizetype bis) const
    {
        // An escaped character is stepped over together with its backslash, so it can't close
        // anything; the min keeps the index in range when the backslash comes last.
        if (t[i] == u'\\')
            return std::min(i + 2, bis);
        if (t[i] == u'`') {
            const qsizetype n = lauf(i, bis);
            if (const auto ende = codeEnde(i + n, n, bis))
                return *ende + n;
            // The whole unclosed run is skipped, or its tail would be tried as a shorter opening
            // run.
            return i + n;
        }
        return i + 1;
    }

    // Finds the next backtick run of exactly n, passing over other lengths. In "``a`b``" the
    // search starts at 2 with n = 2, skips the single backtick at 3 and returns 5.
    std::optional<qsizetype> codeEnde(qsizetype ab, qsizetype n, qsizetype bis) const
    {
        for (qsizetype j = ab; j < bis;) {
            if (t[j] != u'`') {
                ++j;
                continue;
            }
            const qsizetype m = lauf(j, bis);
            if (m == n)
                return j;
            j += m;
        }
        return std::nullopt;
    }

    qsizetype code(qsizetype i, qsizetype bis, QString& out) const
    {
        const qsizetype n = lauf(i, bis);
        const auto ende = codeEnde(i + n, n, bis);
        if (!ende) {
            out += escaped(QStringView(t).mid(i, n));
            return i + n;
        }
        QStringView inhalt = QStringView(t).mid(i + n, *ende - i - n);
        // One blank on either side is taken off, so that a span can begin or end with a backtick;
        // a span of blanks alone stays as it is.
        if (inhalt.size() >= 2 && inhalt.front() == u' ' && inhalt.back() == u' ' && !inhalt.trimmed().isEmpty())
            inhalt = inhalt.mid(1, inhalt.size() - 2);
        QString text = escaped(inhalt);
        text.replace(u'\n', u' ');
        out += QStringLiteral("<code>") + text + QStringLiteral("</code>");
        return *ende + n;
    }

    // For "[a](b)" the bracket closes at k = 2, the address starts at 4, m stops at 5 and the
    // result is 6.
    qsizetype link(qsizetype i, qsizetype bis, QString& out) const
    {
        // The bracket that closes this one, then "(address)" right after it.
        int tiefe = 0;
        qsizetype k = i;
        // Stepping with ueberspringe keeps brackets that are escaped or inside code spans out of
        // the depth count.
        for (; k < bis; k = ueberspringe(k, bis)) {
            if (t[k] == u'[')
                ++tiefe;
            else if (t[k] == u']' && --tiefe == 0)
                break;
        }
        if (k >= bis || k + 1 >= bis || t[k + 1] != u'(') {
            // Only the bracket is written as text; parsing resumes right after it, so marks
            // further on still work.
            out += QStringLiteral("[");
            return i + 1;
        }
        qsizetype m = k + 2;
        // The address ends at the first ")"; white space before that means this is no link.
        while (m < bis && t[m] != u')' && !t[m].isSpace())
            ++m;
        if (m >= bis || t[m] != u')') {
            out += QStringLiteral("[");
            return i + 1;
        }
        const QString inhalt = html(i + 1, k);
        if (const auto adresse = sichereAdresse(t.mid(k + 2, m - k - 2)))
            out += QStringLiteral("<a href=\"") + adresse->toHtmlEscaped() + QStringLiteral("\">") + inhalt
                + QStringLiteral("</a>");
        else
            out += inhalt;
        return m + 1;
    }

    // Where the closing mark of `n` characters like t[i] lies, or none.
    std::optional<qsizetype> schliessend(QChar zeichen, qsizetype ab, qsizetype n, qsizetype bis) const
    {
        // The caller starts after an opening mark, so t[j - 1] exists. For "*a **b** c*" with n =
        // 1 the double runs at 3 and 6 are passed over and 10 is returned.
        for (qsizetype j = ab; j < bis;) {
            if (t[j] != zeichen) {
                j = ueberspringe(j, bis);
                continue;
            }
            const qsizetype m = lauf(j, bis);
            const bool nachText = !t[j - 1].isSpace();
            // An underscore followed by a letter or digit lies within a word and doesn't close.
            const bool wortende = zeichen != u'_' || j + m >= bis || !wortzeichen(t[j + m]);
            // A run of another length is a nested mark of its own.
            if (nachText && wortende && m == n)
                return j;
            j += m;
        }
        return std::nullopt;
    }

    qsizetype betonung(qsizetype i, qsizetype bis, QString& out) const
    {
        const QChar zeichen = t[i];
        const qsizetype r = lauf(i, bis);
        const bool vorWort = i > 0 && wortzeichen(t[i - 1]);
        // An opening mark must touch the text after it, and "_" must not follow a letter or digit,
        // so "snake_case_name" stays as written.
        const bool oeffnet = i + r < bis && !t[i + r].isSpace() && !(zeichen == u'_' && vorWort);
        // The run must equal n to count as a mark: a single "~" or four "*" fail this test and are
        // written as text.
        const qsizetype n = zeichen == u'~' ? 2 : std::min<qsizetype>(r, 3);
        if (oeffnet && r == n) {
            if (const auto j = schliessend(zeichen, i + n, n, bis); j && *j > i + n) {
                static const QStringList auf{QStringLiteral("<i>"), QStringLiteral("<b>"), QStringLiteral("<b><i>")};
                static const QStringList zu{QStringLiteral("</i>"), QStringLiteral("</b>"), QStringLiteral("</i></b>")};
                // For "**a**" n is 2 and j is 3, so html(2, 3) yields "a", wrapped in the tags at
                // index 1, and parsing goes on at 5.
                const QString innen = html(i + n, *j);
                if (zeichen == u'~')
                    out += QStringLiteral("<s>") + innen + QStringLiteral("</s>");
                else
                    out += auf[n - 1] + innen + zu[n - 1];
                return *j + n;
            }
        }
        // The run is written as one piece; going on at i + 1 would try its tail as a shorter mark.
        out += escaped(QStringView(t).mid(i, r));
        return i + r;
    }

    // A reference, so the text must outlive the converter.
    const QString& t;
};

} // namespace

QString inlineMarkdownHtml(const QString& text)
{
    // pre-wrap keeps runs of blanks; line breaks are written as <br>.
    return QStringLiteral("<span style=\"white-space: pre-wrap;\">") + Umsetzer(text).html(0, text.size())
        + QStringLiteral("</span>");
}

} // namespace kx
