#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kx::test {

// Takes the addresses the program hands to the desktop, registered for a
// scheme with QDesktopServices::setUrlHandler(scheme, &sammler, "oeffnen"),
// instead of starting an application.
class UrlSammler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void oeffnen(const QUrl& url) { urls << url; }
};

} // namespace kx::test
