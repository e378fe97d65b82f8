#pragma once

#include "base/UserDefault.h"

#include <QString>

#include <array>
#include <optional>

class QCoreApplication;

namespace kx {

// The interface language: the system's, German or English.
enum class AppSprache { system, de, en };

inline constexpr std::array alleAppSprachen{AppSprache::system, AppSprache::de, AppSprache::en};

inline const UserDefault<QString> appSpracheDefault{QStringLiteral("appSprache"), QStringLiteral("system")};

// Reads and writes the stored choice. It applies from the next start on:
// the translator is installed once, before the first window.
namespace SprachEinstellung {

QString rohwert(AppSprache sprache);
std::optional<AppSprache> ausRohwert(const QString& text);
// "Systemsprache" (translated), "Deutsch", "English" (as written).
QString label(AppSprache sprache);

AppSprache aktuell(const UserDefaults& defaults);
void setzen(UserDefaults& defaults, AppSprache sprache);

// The language the interface runs in for a choice: "de" or "en". The
// system choice takes the first German or English language of the
// system's preferred list, German when there is neither.
QString wirksam(AppSprache sprache, const QStringList& systemSprachen);

// Installs the tables of a language ("de" or "en") from a folder: English
// reads the program's English table; German, and English whose table is
// missing, the program's German table (the singular and plural of counted
// texts) and Qt's own. Makes that language the default locale and returns it.
QString einrichten(QCoreApplication& app, const QString& sprache, const QString& tabellenOrdner);

// Sets up the language of the stored choice from the tables built into the
// program. Returns the language now in force.
QString anwenden(QCoreApplication& app, const UserDefaults& defaults);

} // namespace SprachEinstellung
} // namespace kx
