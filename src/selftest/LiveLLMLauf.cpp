/*
 * Runs a live LLM self-test coroutine on standard output and ends the process with the exit code
 * it returns, and turns a caught exception into short text for the report.
 */
#include "selftest/LiveLLMLauf.h"

#include "ai/AIError.h"
#include "ai/LLMNetz.h"
#include "selftest/SelbsttestBericht.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace kx::LiveLLMLauf {

QString klartext(std::exception_ptr fehler)
{
    // Rethrowing makes the stored exception's type visible to the handlers, so the pointer must
    // not be null.
    try {
        std::rethrow_exception(std::move(fehler));
    } catch (const AIError& e) {
        using Art = AIError::Art;
        switch (e.art()) {
        case Art::http: return QStringLiteral("http(%1)").arg(e.status());
        case Art::jsonFehler: return QStringLiteral("jsonFehler(%1)").arg(e.grund());
        case Art::notConfigured: return QStringLiteral("notConfigured");
        case Art::empty: return QStringLiteral("empty");
        case Art::badJSON: return QStringLiteral("badJSON");
        case Art::abgeschnitten: return QStringLiteral("abgeschnitten");
        case Art::steuerzeichen: return QStringLiteral("steuerzeichen");
        }
        // Reached only when art() holds a value that no case names.
        return {};
    } catch (const LLMTransferFehler& e) {
        return e.meldung();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

void beenden(int code)
{
    SelbsttestBericht::standardAusgabe().flush();
    std::fflush(stdout);
    LLMNetz::herunterfahren();
    std::exit(code);
}

QCoro::Task<> runAndExit(Body body)
{
    // beenden() never returns, so code awaiting this task is not resumed after the body finishes.
    const int code = co_await body(SelbsttestBericht::standardAusgabe());
    beenden(code);
}

} // namespace kx::LiveLLMLauf
