#pragma once

#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kx::test {

// A port on 127.0.0.1 that refuses every connection for as long as this
// object lives: bound, never listening. A port found free and let go again
// can be taken meanwhile by any server of the tests running beside, which
// then answers or keeps silent; and a client whose own side happens to get
// that port connects to itself.
class AbgelehnterPort {
public:
    AbgelehnterPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof adresse;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&adresse), laenge) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&adresse), &laenge) == 0)
            m_port = ntohs(adresse.sin_port);
    }
    ~AbgelehnterPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AbgelehnterPort(const AbgelehnterPort&) = delete;
    AbgelehnterPort& operator=(const AbgelehnterPort&) = delete;

    // 0 when no port could be bound.
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

} // namespace kx::test
