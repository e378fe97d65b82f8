/*
 * Sends Qt's messages through a static handler into a list, which alle() returns as a copy. A Qt
 * handler carries no user data, so a static pointer leads it to the recorder. That pointer holds
 * one recorder, so two must not live at once.
 */
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kx::test {

// Records Qt's messages from every thread while it lives, in place of
// printing them.
class QtMeldungen {
public:
    // The handler is installed before the mutex and the list are built; the pointer is set after
    // them, and earlier messages are dropped.
    QtMeldungen() : m_vorher(qInstallMessageHandler(&QtMeldungen::merken)) { aktiv() = this; }
    ~QtMeldungen()
    {
        qInstallMessageHandler(m_vorher);
        aktiv() = nullptr;
    }
    QtMeldungen(const QtMeldungen&) = delete;
    QtMeldungen& operator=(const QtMeldungen&) = delete;

    QStringList alle() const
    {
        QMutexLocker lock(&m_mutex);
        return m_texte;
    }

private:
    static QtMeldungen*& aktiv()
    {
        static QtMeldungen* meldungen = nullptr;
        return meldungen;
    }
    static void merken(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (QtMeldungen* m = aktiv()) {
            QMutexLocker lock(&m->m_mutex);
            m->m_texte.append(text);
        }
    }

    QtMessageHandler m_vorher;
    mutable QMutex m_mutex;
    QStringList m_texte;
};

} // namespace kx::test
