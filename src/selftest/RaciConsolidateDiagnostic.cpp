/*
 * Looks up a project by name, has the LLM client propose a consolidated RACI table for it and
 * prints the proposal: first the merged rows with the numbers of their source rows, then the
 * removed rows with the reason. The project is only read. An unknown project or a failed request
 * gives a message and exit code 1.
 */
#include "selftest/RaciConsolidateDiagnostic.h"

#include "ai/LLMClient.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/LiveLLMLauf.h"
#include "selftest/SelbsttestBericht.h"

namespace kx::RaciConsolidateDiagnostic {

using namespace Qt::StringLiterals;

QCoro::Task<int> lauf(std::ostream& out, QString projektName)
{
    SelbsttestBericht b(u"RACI"_s, out);
    const auto gefunden = DiagnoseDaten::projekt(projektName);
    if (!gefunden) {
        b.zeile(u"racitest: Projekt "_s + projektName + u" nicht gefunden"_s);
        co_return 1;
    }
    const Project& projekt = *gefunden;
    const QString zeilenVorher = QString::number(projekt.raci.size());
    b.zeile(u"racitest: Projekt "_s + projekt.name + u", "_s + zeilenVorher + u" RACI-Zeilen, konsolidiere …"_s);

    // Declared outside the try block because the printout below needs it after the client is gone.
    RaciKonsolidierung r;
    try {
        // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
        const LLMClient client;
        QCoro::Task<RaciKonsolidierung> anfrage = client.consolidateRaci({.projekt = projekt});
        r = co_await std::move(anfrage);
    } catch (...) {
        b.zeile(u"racitest: FEHLER: "_s + LiveLLMLauf::klartext(std::current_exception()));
        co_return 1;
    }

    b.zeile(u"racitest: Vorschlag "_s + zeilenVorher + u" -> "_s + QString::number(r.zeilen.size()) + u" Zeilen"_s);
    for (const auto& z : r.zeilen) {
        QStringList quellen;
        for (qint64 n : z.quellen.value_or(std::vector<qint64>{}))
            quellen.append(QString::number(n));
        b.zeile(u"  ▸ "_s + z.aufgabe.value_or(QString()) + u"  [aus: "_s + quellen.join(u',') + u"]"_s);
        b.zeile(u"      R: "_s + z.responsible.value_or(QString()) + u" | A: "_s + z.accountable.value_or(QString()));
    }
    for (const auto& e : r.entfernt) {
        const qint64 nummer = e.nummer.value_or(-1);
        // The number comes from the reply and may be absent or point past the table, so it is
        // checked before it serves as an index. With 5 rows, 0 to 4 show the task's text; 5 prints
        // "[5] ?" and an absent number "[-1] ?".
        const bool gibtEs = e.nummer && nummer >= 0 && nummer < qint64(projekt.raci.size());
        b.zeile(u"  ✕ ["_s + QString::number(nummer) + u"] "_s
                + (gibtEs ? projekt.raci[std::size_t(nummer)].aufgabe : u"?"_s) + u" — "_s + e.grund.value_or(QString()));
    }
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    // A missing argument becomes an empty name. The lambda owns its copy and lauf() takes the name
    // by value, so the coroutine does not depend on `args`.
    QCoro::Task<> gesamt = LiveLLMLauf::runAndExit([name = args.value(0)](std::ostream& out) { return lauf(out, name); });
    co_await std::move(gesamt);
}

} // namespace kx::RaciConsolidateDiagnostic
