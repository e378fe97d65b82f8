#pragma once

#include "base/Fadenpool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QObject>
#include <QTest>
#include <QThreadPool>
#include <QWidget>

#include <string>

namespace kx::test {

// Counts the paint events of one window's widgets while it lives: an idle
// window must not paint at all, whatever it shows.
class Zeichnungen : public QObject {
public:
    explicit Zeichnungen(QWidget* fenster)
        : m_fenster(fenster)
    {
        qApp->installEventFilter(this);
    }
    ~Zeichnungen() override { qApp->removeEventFilter(this); }

    int anzahl() const { return m_anzahl; }

    // Lets the window finish what a change started (deferred builds, late
    // layouts, files read on the pool): returns once no paint came for `ruhe`
    // ms and no pool job is left whose result would still be shown, or after
    // `hoechstens`.
    void ruhigWerden(int ruhe = 250, int hoechstens = 3000)
    {
        QElapsedTimer gesamt;
        gesamt.start();
        while (gesamt.elapsed() < hoechstens) {
            const int vorher = m_anzahl;
            QTest::qWait(ruhe);
            if (m_anzahl == vorher && Fadenpool::allgemein().offen() == 0 && QThreadPool::globalInstance()->activeThreadCount() == 0)
                return;
        }
    }

    // Paints during `ms` of doing nothing.
    int imLeerlauf(int ms = 600)
    {
        const int vorher = m_anzahl;
        m_gemalt.clear();
        QTest::qWait(ms);
        return m_anzahl - vorher;
    }

    // The widgets that painted since the last idle time began, for a failure's message.
    std::string wer() const
    {
        std::string namen;
        for (auto it = m_gemalt.cbegin(); it != m_gemalt.cend(); ++it)
            namen += " " + it.key().toStdString() + " x" + std::to_string(it.value());
        return namen;
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && objekt->isWidgetType()
            && static_cast<QWidget*>(objekt)->window() == m_fenster) {
            ++m_anzahl;
            ++m_gemalt[name(objekt)];
        }
        return false;
    }

private:
    // Class and object name, and the parent's where the widget has none (a viewport).
    static QString name(const QObject* objekt)
    {
        QString n = QString::fromLatin1(objekt->metaObject()->className());
        if (!objekt->objectName().isEmpty())
            return n + u'#' + objekt->objectName();
        if (const QObject* eltern = objekt->parent())
            n += u'<' + QString::fromLatin1(eltern->metaObject()->className()) + u'>';
        return n;
    }

    QWidget* m_fenster;
    int m_anzahl = 0;
    QMap<QString, int> m_gemalt;
};

} // namespace kx::test
