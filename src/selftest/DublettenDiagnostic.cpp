/*
 * Prints the likely duplicate pairs among the participants of one stored project. run() picks the
 * project by a part of its name and lets beteiligteDubletten() find the pairs; the code here only
 * formats them, one line each. The exit code tells whether the project was found, not whether it
 * has duplicates.
 */
#include "selftest/DublettenDiagnostic.h"

#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <QLocale>

#include <algorithm>

namespace kx {

namespace {

// A part of the name is enough, letter case as the user's language folds it.
bool nameEnthaelt(const QString& name, const QString& teil)
{
    const QLocale locale;
    return locale.toLower(name).contains(locale.toLower(teil));
}

QString paarZeile(const Project& projekt, const Project::BeteiligtenDublette& paar)
{
    // One arg call fills all six places at once, so a %1 inside a name is printed as it stands and
    // not replaced.
    return QStringLiteral("  [%1%] %2 „%3“ -> %4 „%5“  (%6)")
        .arg(QString::number(paar.score), projekt.beteiligtenKennung(paar.a), paar.a.name,
             projekt.beteiligtenKennung(paar.b), paar.b.name, paar.grund);
}

} // namespace

int DublettenDiagnostic::run(const QString& projektName, std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("dublettentest"), out);
    const auto projekte = DiagnoseDaten::projekte();
    // The iterator points into projekte, so that list must live until the last pair is printed.
    const auto projekt = std::find_if(projekte.begin(), projekte.end(),
                                      [&](const Project& p) { return nameEnthaelt(p.name, projektName); });
    if (projekt == projekte.end()) {
        bericht.zeile(QStringLiteral("dublettentest: Projekt %1 nicht gefunden").arg(projektName));
        return 1;
    }
    const auto paare = projekt->beteiligteDubletten();
    bericht.zeile(QStringLiteral("dublettentest: %1 — %2 Beteiligte, %3 Dubletten-Paar(e)")
                      .arg(projekt->name, QString::number(projekt->beteiligte.size()), QString::number(paare.size())));
    for (const auto& paar : paare)
        bericht.zeile(paarZeile(*projekt, paar));
    return 0;
}

void DublettenDiagnostic::runAndExit(const QString& projektName)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(projektName, out); });
}

} // namespace kx
