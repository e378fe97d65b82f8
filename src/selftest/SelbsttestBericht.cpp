/*
 * Prints the lines of a self-test as it goes and keeps what its closing summary needs. There are
 * two separate tallies: the comparison checks collect failure texts that abschluss() lists, the
 * counting checks raise a number that ergebnis() prints. Neither summary looks at the other's
 * tally, so a test must close with the one that fits its checks. Output goes to the stream given
 * at construction, which must outlive the report.
 */
#include "selftest/SelbsttestBericht.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <ext/stdio_sync_filebuf.h>

namespace kx {

namespace {

QString truthText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

std::ostream& SelbsttestBericht::standardAusgabe()
{
    // The buffer std::cout writes through by default: straight into stdout,
    // in order with what printf writes there.
    static __gnu_cxx::stdio_sync_filebuf<char> puffer(stdout);
    // Declared after the buffer it points to, so at exit the stream is destroyed first.
    static std::ostream strom(&puffer);
    return strom;
}

SelbsttestBericht::SelbsttestBericht(QString name, std::ostream& out)
    : m_name(std::move(name))
    , m_out(out)
{
}

void SelbsttestBericht::zeile(const QString& text)
{
    zeile(m_out, text);
}

void SelbsttestBericht::zeile(std::ostream& out, const QString& text)
{
    // Flushed per line so a report stays readable up to a crash.
    out << text.toStdString() << std::endl;
}

void SelbsttestBericht::abschnitt(const QString& header)
{
    zeile(u'\n' + header);
}

void SelbsttestBericht::pruefe(const QString& label, bool obtained, bool expected)
{
    pruefeMitEintrag(label, obtained == expected,
                     label + QStringLiteral(": ") + truthText(obtained) + QStringLiteral(" statt ") + truthText(expected));
}

void SelbsttestBericht::pruefeMitEintrag(const QString& label, bool holds, const QString& eintrag)
{
    // The line appears at once, while the entry waits for abschluss(), so failures are seen in
    // place and once more at the end.
    zeile(QStringLiteral("   ") + (holds ? u'·' : u'✗') + u' ' + label);
    if (!holds)
        m_fehler.append(eintrag);
}

void SelbsttestBericht::gleich(const QString& label, const QString& obtained, const QString& expected)
{
    // For label "Titel", expected "A" and obtained "B" the line reads `Titel = „A“ — ist „B“`.
    // pruefe() then records that text followed by ": false statt true".
    QString full = label + QStringLiteral(" = „") + expected + u'“';
    if (obtained != expected)
        full += QStringLiteral(" — ist „") + obtained + u'“';
    pruefe(full, obtained == expected, true);
}

void SelbsttestBericht::zaehle(const QString& label, bool holds)
{
    zeile(QStringLiteral("  ") + (holds ? u'✓' : u'✗') + u' ' + label);
    if (!holds)
        ++m_gezaehlt;
}

int SelbsttestBericht::vorbereitungFehlgeschlagen(const QString& reason)
{
    // Failures recorded so far are not listed; the caller is expected to return the 1 at once.
    zeile(QStringLiteral("\n✗ ") + m_name + QStringLiteral(": ") + reason);
    return 1;
}

int SelbsttestBericht::abschluss(const QString& closingSentence)
{
    if (m_fehler.isEmpty()) {
        zeile(QStringLiteral("\n✓ ") + m_name + QStringLiteral(": ") + closingSentence);
        return 0;
    }
    zeile(QStringLiteral("\n✗ ") + m_name + u':');
    for (const QString& entry : m_fehler)
        zeile(QStringLiteral("   ") + entry);
    return 1;
}

int SelbsttestBericht::ergebnis()
{
    if (m_gezaehlt == 0) {
        zeile(QStringLiteral("\nErgebnis: ALLE BESTANDEN"));
        return 0;
    }
    zeile(QStringLiteral("\nErgebnis: ") + QString::number(m_gezaehlt) + QStringLiteral(" FEHLGESCHLAGEN"));
    return 1;
}

void SelbsttestBericht::runAndExit(const Body& body)
{
    std::ostream& out = standardAusgabe();
    const int code = body(out);
    // The stream is emptied into stdout first and stdout after it; the other way round, text still
    // held by the stream could miss the flush.
    out.flush();
    std::fflush(stdout);
    std::exit(code);
}

} // namespace kx
