#pragma once

#include "base/NetzTreiber.h"

#include <QByteArrayView>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace kx {

// Tells a server that does not speak HTTP from a dropped connection. Qt's
// HTTP client reports both alike (closed before any status line); a probe
// on a fresh connection asks the server for its first bytes: a bare
// `HEAD /` with Host and `Connection: close`, no credential, no body. TLS
// for https with the default configuration and checks; no proxy (callers
// do not probe when one is in use). The connection is made in the network
// module; one that cannot be loaded gives no verdict.
class ProtokollProbe : public QObject {
public:
    enum class Befund {
        http,     // the answer starts with "HTTP/"
        keinHTTP, // bytes that cannot begin an HTTP answer
        unklar,   // closed without bytes, failed or timed out
    };

    // The verdict on the first bytes of an answer as far as they came;
    // leading white space is skipped as Qt's client skips it. `unklar` while
    // they are still a beginning of "HTTP/".
    static Befund befund(QByteArrayView ersteBytes);

    // Reports once, in this object's thread; not at all once deleted.
    ProtokollProbe(QUrl adresse, std::chrono::milliseconds limit, std::function<void(Befund)> fertig, QObject* parent);
    ~ProtokollProbe() override;

private:
    void lesen(const QByteArray& bytes, bool geschlossen);
    void melden(Befund befund);

    std::unique_ptr<NetzTreiber::Sonde> m_sonde;
    QTimer m_uhr{this};
    QByteArray m_gelesen;
    std::function<void(Befund)> m_fertig;
};

} // namespace kx
