/*
 * Checks how client and sync server decide whether their protocol versions fit, and how the web
 * client saves documents. run() sends fixed version numbers, sample answers of /health, the hint
 * texts and a text search in the web client's script through one VertragBericht. A failure is
 * noted and the next group still runs. abschluss() has to come last, because it turns the notes
 * into the closing lines and the exit code.
 */
#include "selftest/VertragDiagnostic.h"

#include "base/JsonValue.h"
#include "selftest/SelbsttestBericht.h"
#include "sync/SyncVertrag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

using SyncVertrag::Befund;

// Gives a finding with the numbers that belong to its case, for check lines and failure notes
// alike.
QString befundText(const Befund& b)
{
    switch (b.fall) {
    case Befund::Fall::serverZuAlt:
        return QStringLiteral("serverZuAlt(server: %1, client: %2)").arg(b.server).arg(b.client);
    case Befund::Fall::clientZuAlt:
        return QStringLiteral("clientZuAlt(minClient: %1, client: %2)").arg(b.minClient).arg(b.client);
    case Befund::Fall::passt:
        // Leaves the switch for the return at the end, so the function also has a value after the
        // switch.
        break;
    }
    return QStringLiteral("passt");
}

// The report of this mode: its check lines carry the obtained finding, and
// its closing lines are its own.
class VertragBericht {
public:
    explicit VertragBericht(std::ostream& out) : m_bericht(QStringLiteral("Protokoll"), out) {}

    void zeile(const QString& text) { m_bericht.zeile(text); }
    void abschnitt(const QString& header) { m_bericht.abschnitt(header); }
    // Notes a failure without writing a line at once; it still turns the exit code to 1.
    void fehler(const QString& eintrag) { m_fehler.append(eintrag); }

    // Writes the obtained finding whether it fits or not. A mismatch is also noted with both
    // sides, for example "App zu alt: passt statt clientZuAlt(minClient: 3, client: 1)".
    void pruefe(const QString& label, const Befund& erhalten, const Befund& erwartet)
    {
        const bool gilt = erhalten == erwartet;
        zeile(QStringLiteral("   ") + (gilt ? u'·' : u'✗') + u' ' + label + QStringLiteral(": ") + befundText(erhalten));
        if (!gilt)
            fehler(label + QStringLiteral(": ") + befundText(erhalten) + QStringLiteral(" statt ") + befundText(erwartet));
    }

    int abschluss()
    {
        if (m_fehler.isEmpty()) {
            zeile(QStringLiteral("\n✓ Protokoll-Abgleich in Ordnung."));
            return 0;
        }
        zeile(QStringLiteral("\n✗ Protokoll:"));
        for (const QString& eintrag : m_fehler)
            zeile(QStringLiteral("   ") + eintrag);
        return 1;
    }

private:
    // Used for its line and section output only; this class keeps the failures itself, in
    // m_fehler.
    SelbsttestBericht m_bericht;
    QStringList m_fehler;
};

// The numbers are the server's version, the oldest client it accepts and the client's version. A
// newer server is fine by itself: 2, 1, 1 fits, as client 1 meets the minimum of 1. In 2, 1, 3 the
// server is behind the client, and in 3, 3, 1 the client is below the minimum.
void abgleich(VertragBericht& bericht)
{
    bericht.zeile(QStringLiteral("Abgleich Client/Server:"));
    bericht.pruefe(QStringLiteral("gleiche Fassung"), SyncVertrag::befund(1, 1, 1), Befund::passt());
    bericht.pruefe(QStringLiteral("Server neuer als App"), SyncVertrag::befund(2, 1, 1), Befund::passt());
    bericht.pruefe(QStringLiteral("Server älter als App"), SyncVertrag::befund(2, 1, 3), Befund::serverZuAlt(2, 3));
    bericht.pruefe(QStringLiteral("App zu alt"), SyncVertrag::befund(3, 3, 1), Befund::clientZuAlt(3, 1));
    // Both rules are broken here: server 1 is behind client 2, and client 2 is below the minimum
    // of 3. The server's finding has to take precedence.
    bericht.pruefe(QStringLiteral("beides unpassend -> Server gewinnt"), SyncVertrag::befund(1, 3, 2),
                   Befund::serverZuAlt(1, 2));
}

// An answer without the fields counts as protocol 1, so it fits client 1 but gives serverZuAlt(1,
// 2) for client 2. The last row proves that the fields are read: with 9 and 7, client 3 is too
// old, whereas falling back to protocol 1 would blame the server.
void healthAntworten(VertragBericht& bericht)
{
    bericht.abschnitt(QStringLiteral("Antwort von /health:"));
    struct Fall {
        const char* label;
        const char* antwort;
        qint64 client;
        Befund erwartet;
    };
    const Fall faelle[] = {
        {"alter Server (keine Felder)", R"({"status": "ok"})", 1, Befund::passt()},
        {"alter Server, neuer Client", R"({"status": "ok"})", 2, Befund::serverZuAlt(1, 2)},
        {"Felder werden gelesen", R"({"protokoll": 9, "min_client": 7})", 3, Befund::clientZuAlt(7, 3)},
    };
    for (const Fall& f : faelle) {
        const auto doc = JsonDocument::parse(QByteArrayView(f.antwort));
        bericht.pruefe(QString::fromUtf8(f.label), SyncVertrag::ausAntwort(doc->root(), f.client), f.erwartet);
    }
}

// Stays silent when both texts are there. value_or() makes a missing hint count like an empty one.
void hinweise(VertragBericht& bericht)
{
    for (const Befund& b : {Befund::serverZuAlt(1, 2), Befund::clientZuAlt(3, 1)})
        if (b.hinweis().value_or(QString()).isEmpty())
            bericht.fehler(QStringLiteral("kein Hinweistext für ") + befundText(b));
}

// The web client's script below the working folder, else below its parent
// (also when neither exists).
QString appJsPfad(const QString& arbeitsordner)
{
    const QString relativ = QStringLiteral("server/webapp/app.js");
    const QString hier = QDir(arbeitsordner).absoluteFilePath(relativ);
    if (QFileInfo::exists(hier))
        return QDir::cleanPath(hier);
    return QDir::cleanPath(QDir(arbeitsordner).absoluteFilePath(QStringLiteral("../") + relativ));
}

// Searches app.js for the literal code that spreads the loaded document into the saved one, which
// is what carries unknown fields along. The match is exact, so even an added space there fails the
// check, and the texts here have to follow such a change.
void durchreiche(VertragBericht& bericht, const QString& arbeitsordner)
{
    bericht.abschnitt(QStringLiteral("Drittes Clientverhalten (Ror-Ivezedo):"));
    const QString pfad = appJsPfad(arbeitsordner);
    QFile datei(pfad);
    // A script that cannot be opened counts as a failure, so the check cannot drop out unnoticed.
    if (!datei.open(QIODevice::ReadOnly)) {
        bericht.zeile(QStringLiteral("   ! app.js nicht gefunden (") + pfad + QStringLiteral(") — ungeprüft"));
        bericht.fehler(QStringLiteral("Ror-Ivezedo nicht auffindbar, Durchreiche-Prüfung entfiel"));
        return;
    }
    const QString skript = QString::fromUtf8(datei.readAll());
    const std::pair<QString, QString> aussagen[] = {
        {QStringLiteral("Projekt"), QStringLiteral("const clean={...p}")},
        {QStringLiteral("Mitarbeiter"), QStringLiteral("const clean={...(state.personenDoc||{})")},
    };
    for (const auto& [dokument, aussage] : aussagen) {
        const bool gefunden = skript.contains(aussage);
        bericht.zeile(QStringLiteral("   ") + (gefunden ? u'·' : u'✗') + u' ' + dokument
                      + QStringLiteral("-Speicherung reicht durch"));
        if (!gefunden)
            bericht.fehler(dokument + QStringLiteral("-Speicherung im Cockpit spreizt das Dokument nicht mehr "
                                                     "— unbekannte Felder gehen still verloren (Fallstrick 2)"));
    }
}

} // namespace

int VertragDiagnostic::run(std::ostream& out, const QString& arbeitsordner)
{
    VertragBericht bericht(out);
    abgleich(bericht);
    healthAntworten(bericht);
    bericht.abschnitt(QStringLiteral("Dieser Client spricht Protokoll %1.").arg(SyncVertrag::clientProtokoll));
    hinweise(bericht);
    durchreiche(bericht, arbeitsordner);
    return bericht.abschluss();
}

void VertragDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) { return run(out, QDir::currentPath()); });
}

} // namespace kx
