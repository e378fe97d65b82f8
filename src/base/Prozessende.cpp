/*
 * Shares one stop source across the process: token() hands out its tokens, anfordern() stops them
 * for good.
 */
#include "base/Prozessende.h"

namespace kx::Prozessende {

namespace {

std::stop_source& quelle()
{
    static std::stop_source s;
    return s;
}

} // namespace

std::stop_token token()
{
    return quelle().get_token();
}

void anfordern()
{
    quelle().request_stop();
}

} // namespace kx::Prozessende
