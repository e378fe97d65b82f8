#include "selftest/RechteDiagnostic.h"

#include "selftest/QuellEinheiten.h"
#include "selftest/SelbsttestBericht.h"

#include <QRegularExpression>

#include <ostream>

using namespace Qt::StringLiterals;

namespace kx::RechteDiagnostic {

namespace {

struct Entscheidung {
    QString text; // the short source form the report prints
    QRegularExpression muster;
};

const std::vector<Entscheidung>& entscheidungen()
{
    static const std::vector<Entscheidung> liste = [] {
        const auto e = [](const char* text, const char* muster) {
            return Entscheidung{QString::fromUtf8(text), QRegularExpression(QString::fromUtf8(muster))};
        };
        return std::vector<Entscheidung>{
            e(".freigegeben =", R"(\.freigegeben\s*=(?!=))"),
            e("gates.push_back(", R"(\bgates\s*\.\s*(push_back|emplace_back|insert)\s*\()"),
            e("erase_if(gates", R"(erase_if\s*\(\s*[\w.>-]*\bgates\b|\bgates\s*\.\s*erase\s*\()"),
            e("onGateAbschluss", R"(\bonGateAbschluss\b|\bgateAbschluss\s*\()"),
            e("gateWizardId =", R"(\bgateWizardId\s*=(?!=))"),
            e("erase_if(beteiligte", R"(erase_if\s*\(\s*[\w.>-]*\bbeteiligte\b|\bbeteiligte\s*\.\s*erase\s*\()"),
            e("beteiligteZusammenfuehren(", R"(beteiligteZusammenfuehren\s*\()"),
            e("ordnerAnlegen(", R"(ordnerAnlegen\s*\()"),
            e("ordnerLoeschen(", R"(ordnerLoeschen\s*\()"),
            e("ordnerVerschieben(", R"(ordnerVerschieben\s*\()"),
            // The same decisions made through the core's operations.
            e("GateAbschluss", R"(\bGateAbschluss\b)"),
            e("ProjektEinrichtung", R"(\bProjektEinrichtung\b)"),
            e("beteiligtenEntfernen(", R"(\bbeteiligtenEntfernen\s*\()"),
            e("applyGateAnalyse(", R"(\bapplyGateAnalyse\s*\()"),
        };
    }();
    return liste;
}

const QString recht = QStringLiteral("darfStrukturAendern");

// The reason a unit is not counted, or empty when it is.
QString ausnahme(const QString& einheit)
{
    static const QStringList kern = {u"base"_s, u"model"_s, u"stores"_s, u"sync"_s, u"planning"_s,
                                     u"ai"_s, u"documents"_s, u"rules"_s, u"time"_s, u"meetings"_s};
    const QString ordner = einheit.section(u'/', 0, 0);
    if (einheit.contains(u'/') && kern.contains(ordner))
        return QStringLiteral("Modell; geprüft wird die aufrufende Ansicht");
    if (einheit == u"selftest/DemoSeed")
        return QStringLiteral("erzeugt Testdaten ohne Server-Rolle");
    if (einheit == u"selftest/RechteDiagnostic")
        return QStringLiteral("diese Prüfung selbst");
    if (ordner == u"selftest" && einheit.contains(u'/'))
        return QStringLiteral("kopflose Diagnose auf eigener Kopie");
    return {};
}

} // namespace

int run(std::ostream& out, const QStringList& args)
{
    const QString ordner = args.value(0, QStringLiteral("src"));
    const auto einheiten = QuellEinheiten::lesen(ordner);
    if (!einheiten) {
        SelbsttestBericht::zeile(out, QStringLiteral("rechtetest: Verzeichnis nicht lesbar: ") + ordner);
        return 1;
    }
    SelbsttestBericht::zeile(out, QStringLiteral("Struktur-Entscheidungen und ihre Rechteprüfung:"));
    QStringList ausgenommen, fehler;
    int gezaehlt = 0;
    for (const QuellEinheit& einheit : *einheiten) {
        const QString text = einheit.text();
        QStringList gefunden;
        for (const Entscheidung& e : entscheidungen())
            if (e.muster.match(text).hasMatch())
                gefunden.append(e.text);
        if (gefunden.isEmpty())
            continue;
        if (const QString grund = ausnahme(einheit.name); !grund.isEmpty()) {
            ausgenommen.append(einheit.name + QStringLiteral(" (") + grund + u')');
            continue;
        }
        ++gezaehlt;
        const bool fragt = text.contains(recht);
        SelbsttestBericht::zeile(out, QStringLiteral("  ") + (fragt ? u"·"_s : u"✗"_s) + u' '
                                          + QuellEinheiten::spalte(einheit.name)
                                          + (einheit.name.size() <= 26 ? u" "_s : QString()) + gefunden.join(QStringLiteral(", ")));
        if (!fragt)
            fehler.append(einheit.name + QStringLiteral(" entscheidet über Struktur, fragt aber nie ") + recht);
    }
    if (!ausgenommen.isEmpty())
        SelbsttestBericht::zeile(out, QStringLiteral("\nAusgenommen: ") + ausgenommen.join(QStringLiteral(", ")));
    if (gezaehlt <= 3)
        fehler.append(QStringLiteral("nur %1 Datei(en) erfasst — Muster oder Pfad stimmen nicht").arg(gezaehlt));
    if (fehler.isEmpty()) {
        SelbsttestBericht::zeile(
            out, QStringLiteral("\n✓ %1 Dateien entscheiden über Struktur, alle fragen nach Rechten.").arg(gezaehlt));
        return 0;
    }
    SelbsttestBericht::zeile(out, QStringLiteral("\n✗ Rechte:"));
    for (const QString& f : fehler)
        SelbsttestBericht::zeile(out, QStringLiteral("   ") + f);
    return 1;
}

void runAndExit(const QStringList& args)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(out, args); });
}

} // namespace kx::RechteDiagnostic
