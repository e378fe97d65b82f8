#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kx::test {

// A full disk for this process: no file it writes may grow beyond `bytes`
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write fails with EFBIG
// instead of ending the process). The old limit returns at the end of scope.
class DateiGrenze {
public:
    explicit DateiGrenze(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        rlimit neu = m_vorher;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~DateiGrenze()
    {
        setrlimit(RLIMIT_FSIZE, &m_vorher);
        std::signal(SIGXFSZ, m_signal);
    }
    DateiGrenze(const DateiGrenze&) = delete;
    DateiGrenze& operator=(const DateiGrenze&) = delete;

private:
    rlimit m_vorher{};
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace kx::test
