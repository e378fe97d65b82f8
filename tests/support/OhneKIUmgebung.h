#pragma once

#include "ai/Config.h"

#include <QtGlobal>

namespace kx::test {

// No provider from the process environment or ai.env: a test sets up the
// one it wants itself.
inline void ohneKIUmgebung()
{
    for (const char* name : {"KONTX_OPENAI_BASE_URL", "KONTX_OPENAI_MODEL", "KONTX_OPENAI_API_KEY"})
        qunsetenv(name);
    Config::forgetFileEnv();
}

} // namespace kx::test
