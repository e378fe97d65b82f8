#pragma once

#include <QString>

#include <initializer_list>
#include <map>

namespace kx {

// Values from the process environment and from one env file, for the
// provider configuration when no provider is saved.
namespace Config {

using EnvMap = std::map<QString, QString>;

// The first non-empty value for the names, in order; for each name the
// process environment first, then the env file. Empty when none.
QString env(std::initializer_list<QString> names);
// The same against a given env-file map.
QString env(std::initializer_list<QString> names, const EnvMap& fileEnv);

// The env file's map, read once per process on first use.
EnvMap fileEnv();
// Reads `ai.env` in the data folder or, only when that cannot be read,
// `.kontorix.env` in the home folder. KEY=VALUE lines, "#" comments; no
// quotes, escapes or expansion are interpreted.
EnvMap loadEnvFile();
// Parses the text of an env file.
EnvMap parseEnvText(const QString& text);

// Reads the env file again on the next use (tests that change it).
void forgetFileEnv();

} // namespace Config

} // namespace kx
