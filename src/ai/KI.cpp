/*
 * Reads the AI switch from the shared user defaults and gives the help text while the LLM settings
 * are not ready.
 */
#include "ai/KI.h"

#include "ai/LLMEinstellungen.h"
#include "base/UserDefaults.h"

#include <QCoreApplication>

namespace kx::KI {

bool aktiv()
{
    return aktivDefault.read(UserDefaults::shared());
}

std::optional<QString> hinweis()
{
    if (LLMEinstellungen::shared().bereit())
        return std::nullopt;
    return QCoreApplication::translate("KI", "Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional).");
}

} // namespace kx::KI
