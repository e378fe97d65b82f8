#include "documents/RtfText.h"

#include <QSet>

#include <algorithm>
#include <cctype>
#include <optional>

#include <vector>

namespace kx::RtfText {

namespace {

// Windows-1252 at 0x80…0x9F; the rest of the code page equals Latin-1.
constexpr char16_t cp1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// For example, 0x93 reads cp1252[0x13] and gives the quotation mark 0x201C, while 0xE4 passes
// through unchanged as U+00E4.
QChar ausCodepage(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(cp1252[byte - 0x80]);
    return QChar(byte);
}

bool istAuslassGruppe(const QByteArray& wort)
{
    static const QSet<QByteArray> gruppen{
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "revtbl", "rsidtbl", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "filetbl", "generator", "pgdsctbl", "nonshppict",
    };
    return gruppen.contains(wort);
}

// Settings scoped by braces: an opening brace copies them to a new level and the closing brace
// brings the outer values back.
struct Gruppe {
    bool auslassen = false;
    int ucSkip = 1; // fallback characters after \uN
};

// An instance reads its document once: neither the position nor the collected text is reset, so
// lesen is not meant to be called again.
class Leser {
public:
    explicit Leser(const QByteArray& rtf) : m_rtf(rtf) {}

    QString lesen()
    {
        m_stapel.push_back({});
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            switch (c) {
            case '{':
                // The copy lets nested groups inherit auslassen, so everything inside a skipped
                // group is skipped too.
                m_stapel.push_back(m_stapel.back());
                m_gruppenAnfang = true;
                // Jumps past the reset below, so the flag is still set while the group's first
                // token is handled.
                continue;
            case '}':
                // The bottom level stays even with surplus closing braces, because gruppe() needs
                // a non-empty stack.
                if (m_stapel.size() > 1)
                    m_stapel.pop_back();
                break;
            case '\\':
                steuerung();
                break;
            case '\r':
            case '\n':
                break;
            default:
                zeichen(ausCodepage(static_cast<unsigned char>(c)));
            }
            m_gruppenAnfang = false;
        }
        return m_text;
    }

private:
    Gruppe& gruppe() { return m_stapel.back(); }

    void zeichen(QChar c)
    {
        // Counted before the auslassen test, so fallback characters are used up in skipped groups
        // as well. An escape such as \'e4 or a word such as \tab arrives here as one character and
        // counts as one.
        if (m_ueberspringen > 0) {
            --m_ueberspringen;
            return;
        }
        if (!gruppe().auslassen)
            m_text.append(c);
    }

    void steuerung()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            steuerzeichen(c);
            return;
        }
        const qsizetype anfang = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const QByteArray wort = m_rtf.mid(anfang, m_pos - anfang);
        std::optional<long long> parameter;
        const qsizetype zahlAnfang = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
            ++m_pos;
        // At most 12 characters, sign included, are taken as the number, which keeps toLongLong
        // and the sum for \bin within range.
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])) && m_pos - zahlAnfang < 12)
            ++m_pos;
        // A minus without digits is no parameter: the position goes back, so "\tab-x" gives a tab
        // followed by "-x".
        if (m_pos > zahlAnfang && !(m_pos == zahlAnfang + 1 && m_rtf[zahlAnfang] == '-'))
            parameter = m_rtf.mid(zahlAnfang, m_pos - zahlAnfang).toLongLong();
        else
            m_pos = zahlAnfang;
        // One space ends the control word and belongs to it; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        steuerwort(wort, parameter);
    }

    void steuerzeichen(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            zeichen(QChar(c));
            break;
        case '\'': {
            bool ok = false;
            const int wert = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            // If the digits do not parse, the position stays and the following characters are read
            // as ordinary input.
            if (ok) {
                m_pos += 2;
                zeichen(ausCodepage(static_cast<unsigned char>(wert)));
            }
            break;
        }
        case '*':
            gruppe().auslassen = true;
            break;
        case '~':
            zeichen(QChar(0x00A0));
            break;
        case '_':
            zeichen(QChar(u'-'));
            break;
        case '\r':
        case '\n':
            zeichen(QChar(u'\n'));
            break;
        default: // "\-" (optional hyphen) and unknown symbols show nothing
            break;
        }
    }

    // Unknown words are ignored, and their parameter with them. \binN moves the position past N
    // raw bytes, at most to the end, so that braces and backslashes in binary data are not parsed.
    void steuerwort(const QByteArray& wort, std::optional<long long> parameter)
    {
        // These names count only as the first token of a group; elsewhere they must not silence
        // the text around them.
        if (m_gruppenAnfang && istAuslassGruppe(wort)) {
            gruppe().auslassen = true;
            return;
        }
        if (wort == "par" || wort == "line" || wort == "sect" || wort == "page" || wort == "row")
            zeichen(QChar(u'\n'));
        else if (wort == "tab" || wort == "cell")
            zeichen(QChar(u'\t'));
        else if (wort == "emdash")
            zeichen(QChar(0x2014));
        else if (wort == "endash")
            zeichen(QChar(0x2013));
        else if (wort == "bullet")
            zeichen(QChar(0x2022));
        else if (wort == "lquote")
            zeichen(QChar(0x2018));
        else if (wort == "rquote")
            zeichen(QChar(0x2019));
        else if (wort == "ldblquote")
            zeichen(QChar(0x201C));
        else if (wort == "rdblquote")
            zeichen(QChar(0x201D));
        else if (wort == "uc" && parameter)
            gruppe().ucSkip = int(std::clamp<long long>(*parameter, 0, 16));
        else if (wort == "u" && parameter)
            unicode(*parameter);
        else if (wort == "bin" && parameter)
            m_pos = std::min<qsizetype>(m_rtf.size(), m_pos + qsizetype(std::max<long long>(0, *parameter)));
    }

    void unicode(long long wert)
    {
        if (wert < 0)
            wert += 65536;
        m_ueberspringen = 0;
        if (!gruppe().auslassen && wert >= 0 && wert <= 0xFFFF)
            m_text.append(QChar(char16_t(wert)));
        // Set even when nothing was appended, so the fallback of a dropped or out-of-range value
        // does not show up as text.
        m_ueberspringen = gruppe().ucSkip;
    }

    // Only a reference: the caller's bytes must outlive the reader.
    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
    std::vector<Gruppe> m_stapel;
    QString m_text;
    int m_ueberspringen = 0;
    bool m_gruppenAnfang = false;
};

} // namespace

std::optional<QString> text(const QByteArray& rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return std::nullopt;
    return Leser(rtf).lesen();
}

} // namespace kx::RtfText
