#include "base/Netzwerk.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

namespace kx {

QNetworkAccessManager& threadNetzwerk()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            manager->setParent(QCoreApplication::instance());
    }
    return *manager;
}

void ReplyLoeschen::operator()(QNetworkReply* reply) const
{
    reply->deleteLater();
}

} // namespace kx
