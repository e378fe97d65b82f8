#pragma once

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace kx {

// The network manager of the calling thread, made on first use. A manager
// belongs to one thread; the main thread's lives as long as the application.
QNetworkAccessManager& threadNetzwerk();

// Hands a reply to the event loop for deletion: a reply must not be deleted
// inside one of its own signals.
struct ReplyLoeschen {
    void operator()(QNetworkReply* reply) const;
};
using ReplyZeiger = std::unique_ptr<QNetworkReply, ReplyLoeschen>;

} // namespace kx
