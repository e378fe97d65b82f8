/*
 * Asks the LLM to distribute the open tasks of a project among the people, then prints its
 * assessment, the assignments and the measures. The task pool is built here as well, because the
 * answer refers to tasks only by number and the titles have to be looked up again. An unknown
 * project or a failed request prints one line and yields 1; a received answer yields 0, even with
 * empty lists.
 */
#include "selftest/OrchestrierungDiagnostic.h"

#include "ai/LLMClient.h"
#include "base/Graphemes.h"
#include "planning/PoolEintrag.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/LiveLLMLauf.h"
#include "selftest/SelbsttestBericht.h"

namespace kx::OrchestrierungDiagnostic {

using namespace Qt::StringLiterals;

QCoro::Task<int> lauf(std::ostream& out, QString projektName)
{
    SelbsttestBericht b(u"Orchestrierung"_s, out);
    const auto gefunden = DiagnoseDaten::projekt(projektName);
    if (!gefunden) {
        b.zeile(u"orchtest: Projekt "_s + projektName + u" nicht gefunden"_s);
        co_return 1;
    }
    const Project& projekt = *gefunden;
    // The same persons and skills go into the pool and into the request, so both rest on the same
    // data.
    const DiagnoseDaten::Pool daten = DiagnoseDaten::pool();
    const auto pool = Arbeitspool::pool(projekt, daten.personen, daten.skills, Date::now());
    b.zeile(u"orchtest: "_s + projekt.name + u" — "_s + QString::number(pool.size()) + u" Pool-Tasks, orchestriere …"_s);

    OrchestrierungResult r;
    try {
        // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
        const LLMClient client;
        QCoro::Task<OrchestrierungResult> anfrage =
            client.orchestrate({.projekt = projekt, .personen = daten.personen, .skills = daten.skills, .heute = Date::now()});
        r = co_await std::move(anfrage);
    } catch (...) {
        b.zeile(u"orchtest: FEHLER: "_s + LiveLLMLauf::klartext(std::current_exception()));
        co_return 1;
    }

    b.zeile(u"\nEinschätzung: "_s + r.einschaetzung);
    b.zeile(u"\nZuweisungen:"_s);
    if (r.zuweisungen.empty())
        b.zeile(u"  (keine)"_s);
    for (const auto& z : r.zuweisungen) {
        const qint64 nummer = z.nummer.value_or(-1);
        // The number comes from the model and is checked before it is used as an index counted
        // from zero. With three tasks, 0 to 2 show a title, while 3 or a missing number (printed
        // as -1) shows "?".
        const bool imPool = z.nummer && nummer >= 0 && nummer < qint64(pool.size());
        const QString titel =
            imPool ? Graphemes::split(pool[std::size_t(nummer)].aufgabe.titel).mid(0, 60).join(QString()) : u"?"_s;
        b.zeile(u"  ["_s + QString::number(nummer) + u"] "_s + titel + u" -> "_s + z.person.value_or(u"?"_s));
        if (z.begruendung)
            b.zeile(u"      "_s + *z.begruendung);
    }
    b.zeile(u"\nMaßnahmen:"_s);
    if (r.massnahmen.empty())
        b.zeile(u"  (keine)"_s);
    for (const QString& m : r.massnahmen)
        b.zeile(u"  ! "_s + m);
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    // The name is captured by value, so the lambda does not depend on args.
    QCoro::Task<> gesamt = LiveLLMLauf::runAndExit([name = args.value(0)](std::ostream& out) { return lauf(out, name); });
    co_await std::move(gesamt);
}

} // namespace kx::OrchestrierungDiagnostic
