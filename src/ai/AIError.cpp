/*
 * Turns failures of a request to the AI provider into sentences for the user. AIError covers what
 * the app itself or the answer gives as a reason, LLMTransferFehler what went wrong on the way,
 * and ausNetz sorts network errors into the codes of the latter. Both keep a kind plus details,
 * build their text from these in meldung(), and store it as UTF-8 once when constructed.
 * aiFehlerMeldung is the way back: it takes a caught exception of any type and returns the text to
 * show.
 */
#include "ai/AIError.h"

#include "ai/RohJSON.h"
#include "base/Netzwerk.h"

#include <QCoreApplication>

#include <utility>

namespace kx {

// meldung() runs while the object is still being built and reads the four members above it.
// Members are initialised in the order of their declaration in the class, so m_utf8 has to be
// declared after them. The stored bytes keep the language of this moment, while a later meldung()
// translates anew.
AIError::AIError(Art art, int status, QString grund, bool rohantwortAbgelegt)
    : m_art(art)
    , m_status(status)
    , m_grund(std::move(grund))
    , m_rohantwortAbgelegt(rohantwortAbgelegt)
    , m_utf8(meldung().toUtf8())
{
}

AIError AIError::http(int status)
{
    return AIError(Art::http, status, {});
}

// grund is set in the middle of the message, with another sentence following, so it should be a
// full sentence with its own full stop. The flag tells whether the raw answer was stored; the
// caller must have tried that before creating the error.
AIError AIError::jsonFehler(const QString& grund, bool rohantwortAbgelegt)
{
    return AIError(Art::jsonFehler, 0, grund, rohantwortAbgelegt);
}

AIError AIError::notConfigured()
{
    return AIError(Art::notConfigured, 0, {});
}

AIError AIError::empty()
{
    return AIError(Art::empty, 0, {});
}

// For an unreadable answer with no reason to give; unlike jsonFehler, its message says nothing
// about the raw answer.
AIError AIError::badJSON()
{
    return AIError(Art::badJSON, 0, {});
}

AIError AIError::abgeschnitten()
{
    return AIError(Art::abgeschnitten, 0, {});
}

AIError AIError::steuerzeichen()
{
    return AIError(Art::steuerzeichen, 0, {});
}

// The switch has no default branch, so a compiler that checks enum switches can point out a kind
// without text. Status and reason enter only where the kind uses them: status 429 gives
// "Server-Fehler (HTTP 429).".
QString AIError::meldung() const
{
    switch (m_art) {
    case Art::http:
        return QCoreApplication::translate("AIError", "Server-Fehler (HTTP %1).").arg(m_status);
    case Art::jsonFehler:
        // The message names ai-error.log as the place of the raw answer only if it was really
        // stored there; otherwise it says that storing failed.
        if (!m_rohantwortAbgelegt)
            return QCoreApplication::translate("AIError",
                                               "Antwort nicht als JSON lesbar — %1 Die Rohantwort ließ sich nicht in "
                                               "ai-error.log (Ablage der App) ablegen.")
                .arg(m_grund);
        return QCoreApplication::translate("AIError", "Antwort nicht als JSON lesbar — %1 Die Rohantwort liegt in ai-error.log (Ablage der App).")
            .arg(m_grund);
    case Art::notConfigured:
        return QCoreApplication::translate("AIError", "KI-Anbieter nicht konfiguriert (Einstellungen → Anbieter/API-Key).");
    case Art::empty:
        return QCoreApplication::translate(
            "AIError", "Leere Antwort vom Anbieter. Bei Reasoning-Modellen teilt sich das interne Denken das Ausgabebudget mit der "
                       "Antwort — hilft ein erneuter Lauf nicht, in den Einstellungen ein anderes Modell wählen (z. B. claude-sonnet-4-6).");
    case Art::badJSON:
        return QCoreApplication::translate("AIError", "Antwort nicht als JSON lesbar.");
    case Art::abgeschnitten:
        return QCoreApplication::translate(
            "AIError", "Die Antwort der KI bricht mitten im Text ab — sie war für das Ausgabebudget zu lang. Erneut versuchen; bleibt "
                       "es dabei, ist das Gespräch für einen Durchgang zu umfangreich.");
    case Art::steuerzeichen:
        return QCoreApplication::translate(
            "AIError", "API-Key oder Modell enthält Steuerzeichen (etwa einen Zeilenumbruch) und wird nicht verwendet "
                       "(Einstellungen → Anbieter/API-Key oder Umgebung prüfen).");
    }
    return {};
}

// As with AIError, m_utf8 depends on the members before it. detail has been moved from by then, so
// meldung() must read m_detail.
LLMTransferFehler::LLMTransferFehler(Code code, QString detail)
    : m_code(code)
    , m_detail(std::move(detail))
    , m_utf8(meldung().toUtf8())
{
}

// Reduces the network layer's errors to the codes that have a text of their own. text is used only
// for an answer that is too large and for the remaining cases; elsewhere it is dropped.
LLMTransferFehler LLMTransferFehler::ausNetz(NetzFehler fehler, bool ownTimeout, const QString& text)
{
    switch (fehler) {
    case NetzFehler::verbindungGeschlossen:
    case NetzFehler::erneutSenden: // Qt would have posted the body again after the drop
        return LLMTransferFehler(Code::networkConnectionLost);
    case NetzFehler::zeitUeberschritten:
        return LLMTransferFehler(Code::timedOut);
    case NetzFehler::abgebrochen:
        // The network layer reports an abort in both cases. ownTimeout tells whether the app's own
        // time limit caused it, which the user should read as a timeout and not as a cancellation.
        return LLMTransferFehler(ownTimeout ? Code::timedOut : Code::cancelled);
    case NetzFehler::verbindungAbgelehnt:
    case NetzFehler::hostUnbekannt:
        return LLMTransferFehler(Code::cannotConnectToHost);
    case NetzFehler::netzAusgefallen:
        return LLMTransferFehler(Code::notConnectedToInternet);
    case NetzFehler::protokollUnbekannt:
        return LLMTransferFehler(Code::unsupportedURL);
    case NetzFehler::inhaltUnlesbar: // also a body that unpacks far beyond its size
        return LLMTransferFehler(Code::unreadableContent);
    case NetzFehler::anmeldungVerlangt:
        return LLMTransferFehler(Code::userAuthenticationRequired);
    case NetzFehler::zuGross:
        // text has to be the size limit here, such as "20 MB", because the message puts it after
        // "größer als".
        return LLMTransferFehler(Code::tooLarge, text);
    // These have no code of their own and end as other, where text carries the explanation. Naming
    // them instead of using default keeps the switch complete.
    case NetzFehler::keiner:
    case NetzFehler::tlsFehlgeschlagen:
    case NetzFehler::modulFehlt:
    case NetzFehler::ohneFaden:
    case NetzFehler::anderer:
        break;
    }
    return LLMTransferFehler(Code::other, text);
}

// m_detail shows up only for tooLarge and other. badURL is not among the codes ausNetz returns, so
// it has to be set by whoever creates the error directly.
QString LLMTransferFehler::meldung() const
{
    switch (m_code) {
    case Code::networkConnectionLost:
        return QCoreApplication::translate("AIError", "Die Verbindung zum KI-Anbieter ist abgebrochen.");
    case Code::timedOut:
        return QCoreApplication::translate("AIError", "Der KI-Anbieter hat nicht rechtzeitig geantwortet.");
    case Code::cannotConnectToHost:
        return QCoreApplication::translate("AIError", "Keine Verbindung zum KI-Anbieter möglich.");
    case Code::notConnectedToInternet:
        return QCoreApplication::translate("AIError", "Keine Netzwerkverbindung.");
    case Code::badURL:
        return QCoreApplication::translate("AIError", "Die Adresse des KI-Anbieters ist ungültig.");
    case Code::unsupportedURL:
        return QCoreApplication::translate("AIError", "Die Adresse des KI-Anbieters wird nicht unterstützt.");
    case Code::userAuthenticationRequired:
        return QCoreApplication::translate("AIError", "Der KI-Anbieter verlangt eine Anmeldung.");
    case Code::unreadableContent:
        return QCoreApplication::translate("AIError",
                                           "Die Antwort des KI-Anbieters ist nicht lesbar (beschädigt oder beim Entpacken zu groß).");
    case Code::tooLarge:
        return QCoreApplication::translate("AIError", "Die Antwort des KI-Anbieters ist größer als %1 und wurde nicht gelesen.")
            .arg(m_detail);
    case Code::cancelled:
        return QCoreApplication::translate("AIError", "Abgebrochen.");
    case Code::other:
        return QCoreApplication::translate("AIError", "Übertragung zum KI-Anbieter fehlgeschlagen: %1").arg(m_detail);
    }
    return {};
}

// fehler must hold an exception, since rethrowing an empty pointer is undefined behaviour.
QString aiFehlerMeldung(std::exception_ptr fehler)
{
    // An exception_ptr does not reveal its type, so it is thrown again and sorted by the handlers.
    // The first match wins, which is why the specific types must stand before std::exception.
    try {
        std::rethrow_exception(std::move(fehler));
    } catch (const AIError& e) {
        return e.meldung();
    } catch (const LLMTransferFehler& e) {
        return e.meldung();
    } catch (const Dekodierfehler& e) {
        // A decoding error that arrives here directly shows its bare reason, without the frame
        // jsonFehler puts around it.
        return RohJSON::grund(e);
    } catch (const std::exception& e) {
        // what() is read as UTF-8 and copied into a QString before the exception goes away.
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("AIError", "Unbekannter Fehler.");
    }
}

} // namespace kx
