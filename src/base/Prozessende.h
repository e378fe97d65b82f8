#pragma once

#include <stop_token>

namespace kx::Prozessende {

// Stopped once the process is to end (a signal): a long read stops there,
// at once, not only when its owner goes after the event loop has heard of it.
std::stop_token token();
// Any thread, not from a signal handler.
void anfordern();

} // namespace kx::Prozessende
