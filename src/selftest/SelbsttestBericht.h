#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>

namespace kx {

// The dash the reports print for a missing value.
inline const QString strich = QStringLiteral("—");

// The report of one self-test mode: check lines, section headers and the
// closing summary, written to a stream so a mode's body can be run and read
// in-process. A mode's runAndExit hands its body to runAndExit() below, which
// writes to standard output and ends the process with the body's exit code.
class SelbsttestBericht {
public:
    // name: the report name of the closing summary ("Aktenplan", "Dokumente", ...).
    SelbsttestBericht(QString name, std::ostream& out);

    // One line of text as it stands; a text starting with "\n" prints an empty line first.
    void zeile(const QString& text);
    // One line to any stream, flushed like the report's own lines.
    static void zeile(std::ostream& out, const QString& text);
    // An empty line, then the header ("Verschieben:").
    void abschnitt(const QString& header);

    // Comparison form: "   · label" or "   ✗ label"; a mismatch records
    // "label: <obtained> statt <expected>".
    void pruefe(const QString& label, bool obtained, bool expected);
    // Text comparison through pruefe, the label extended by the expected
    // text and, on a mismatch, by the obtained one.
    void gleich(const QString& label, const QString& obtained, const QString& expected);
    // A mode's own variant of pruefe: the same line for `label`, and on a
    // failure the entry `eintrag` as the mode words it.
    void pruefeMitEintrag(const QString& label, bool holds, const QString& eintrag);

    // A failure text of a check that prints no line of its own.
    void vermerke(const QString& eintrag) { m_fehler.append(eintrag); }

    // Counting form: "  ✓ label" or "  ✗ label"; a failed check adds one to the counter.
    void zaehle(const QString& label, bool holds);

    // A record the later checks need could not be built: "\n✗ <name>: <reason>". Returns 1.
    int vorbereitungFehlgeschlagen(const QString& reason);
    // Closing summary of the comparison form. Returns the exit code (0 or 1).
    int abschluss(const QString& closingSentence);
    // Closing summary of the counting form. Returns the exit code (0 or 1).
    int ergebnis();

    const QStringList& fehler() const { return m_fehler; }
    int fehlgeschlagen() const { return m_gezaehlt; }

    // Standard output as a stream, made on first use (std::cout, through
    // <iostream>, would make every standard stream before main() at each start).
    static std::ostream& standardAusgabe();

    using Body = std::function<int(std::ostream&)>;
    // Runs the body against standard output, flushes and ends the process with its exit code.
    [[noreturn]] static void runAndExit(const Body& body);

private:
    QString m_name;
    std::ostream& m_out;
    QStringList m_fehler;
    int m_gezaehlt = 0;
};

} // namespace kx
