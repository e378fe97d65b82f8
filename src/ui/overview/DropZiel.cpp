/*
 * Makes a widget accept dragged files by filtering its events, without subclassing it. Entering
 * and moving test the offered data, and a drop takes one of two paths: local files go straight to
 * m_onFiles, while promised files are fetched through DateiZusage and arrive later in m_onEmpfang
 * or, on failure, in m_meldung. The hint overlay fades in and out with the drag, and the steps are
 * appended to a log file.
 */
#include "ui/overview/DropZiel.h"

#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/Paths.h"
#include "ui/overview/DateiZusage.h"
#include "ui/overview/DropHinweis.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QWidget>

#include <mutex>

namespace kx {

QList<QUrl> DropZiel::lokaleDateien(const QMimeData* daten)
{
    QList<QUrl> out;
    if (!daten || !daten->hasUrls())
        return out;
    for (const QUrl& url : daten->urls()) {
        if (!url.isLocalFile())
            continue;
        // "file://localhost/…" is this computer; a file of another host is not.
        if (url.host().isEmpty())
            out.append(url);
        else if (url.host().compare(u"localhost", Qt::CaseInsensitive) == 0)
            out.append(QUrl::fromLocalFile(url.path(QUrl::FullyDecoded)));
    }
    return out;
}

namespace {

// A drop folder older than this belongs to no drop still under way.
constexpr std::chrono::minutes dropOrdnerAlter{10};

void alteDropOrdnerEntfernen()
{
    // Runs once per process however many targets are created, and on the pool, so that building a
    // screen does not wait for the disk.
    static std::once_flag einmal;
    std::call_once(einmal, [] { Fadenpool::allgemein().starten([] { DateiZusage::alteOrdnerEntfernen(dropOrdnerAlter); }); });
}

} // namespace

DropZiel::DropZiel(QWidget* ziel, Dateien onFiles, Empfangen onEmpfang, Meldung meldung, QObject* parent)
    : QObject(parent)
    , m_ziel(ziel)
    , m_onFiles(std::move(onFiles))
    , m_onEmpfang(std::move(onEmpfang))
    , m_meldung(std::move(meldung))
    , m_hinweis(new DropHinweis(ziel))
    , m_blende(new QPropertyAnimation(m_hinweis, "deckkraft", this))
{
    // The animation finds the overlay's strength by the property name "deckkraft", so renaming
    // that property there would stop the fade without a compile error.
    m_blende->setDuration(150);
    m_blende->setEasingCurve(QEasingCurve::OutCubic);
    ziel->setAcceptDrops(true);
    ziel->installEventFilter(this);
    alteDropOrdnerEntfernen();
}

QString DropZiel::logPfad()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("drop-debug.log"));
}

void DropZiel::loggen(const QString& text, const QStringList& namen)
{
    QString eintrag = u'[' + Clock::now().toUTC().toString(Qt::ISODate) + QStringLiteral("] ") + text + u'\n';
    for (const QString& name : namen)
        eintrag += QStringLiteral("  ") + name + u'\n';
    // An entry without names gets an empty line in their place.
    if (namen.isEmpty())
        eintrag += u'\n';
    // Logging never affects the drop: a failure is ignored. The folder may
    // not be there yet when no store has saved since the start.
    QDir().mkpath(Paths::dataFolder());
    QFile datei(logPfad());
    if (datei.open(QIODevice::WriteOnly | QIODevice::Append))
        datei.write(eintrag.toUtf8());
}

bool DropZiel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_ziel)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        loggen(QStringLiteral("draggingEntered"), e->mimeData()->formats());
        if (!nimmt(e->mimeData())) {
            e->ignore();
            return true;
        }
        // The action is set to copy whatever the source proposed, because after a move the source
        // might remove its own file.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        setTargeted(true);
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (nimmt(e->mimeData())) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // A drop ends the drag without a DragLeave, so the hint has to be faded out here too.
        setTargeted(false);
        const QList<QUrl> dateien = lokaleDateien(e->mimeData());
        // Direct files take precedence; a promise is fetched only when the data holds no usable
        // local file.
        if (dateien.isEmpty() && DateiZusage::angeboten(e->mimeData())) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
            zusageEmpfangen(*e->mimeData());
            return true;
        }
        if (dateien.isEmpty()) {
            loggen(QStringLiteral("performDrag: urls=0 receivers=0"), {});
            e->ignore();
            return true;
        }
        QStringList namen;
        for (const QUrl& url : dateien)
            namen.append(QFileInfo(url.toLocalFile()).fileName());
        loggen(QStringLiteral("performDrag: direkte URLs"), namen);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        m_onFiles(dateien);
        return true;
    }
    case QEvent::Resize:
        // The overlay is in no layout and must follow the size by hand. The event then goes on, so
        // the target still handles its own resize.
        m_hinweis->setGeometry(m_ziel->rect());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool DropZiel::nimmt(const QMimeData* daten)
{
    return !lokaleDateien(daten).isEmpty() || DateiZusage::angeboten(daten);
}

void DropZiel::zusageEmpfangen(const QMimeData& daten)
{
    loggen(QStringLiteral("performDrag: urls=0 receivers=1"), DateiZusage::namen(daten));
    DateiZusage::empfangen(daten, this, [this](const DateiZusage::Empfang& empfang) {
        // An empty path marks a failed delivery, and fehler then holds the text for both the log
        // and the user.
        if (empfang.datei.isEmpty()) {
            loggen(QStringLiteral("promise abgelehnt"), {empfang.fehler});
            m_meldung(empfang.fehler);
            return;
        }
        // A file the source wrote itself had to be waited for.
        const QString ereignis = empfang.pruefungen > 0
            ? QStringLiteral("legacy geliefert (tries=%1)").arg(empfang.pruefungen)
            : QStringLiteral("promises geliefert");
        loggen(ereignis, {QFileInfo(empfang.datei).fileName()});
        m_onEmpfang(empfang.datei, empfang.inhalt);
    });
}

void DropZiel::setTargeted(bool targeted)
{
    // Repeated calls with the same state must not restart the fade.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    m_hinweis->setGeometry(m_ziel->rect());
    m_hinweis->raise();
    m_blende->stop();
    // Starting from the current strength avoids a jump: a drag that leaves at 0.4 during the
    // fade-in fades from 0.4 down to 0.
    m_blende->setStartValue(m_hinweis->deckkraft());
    m_blende->setEndValue(targeted ? 1.0 : 0.0);
    m_blende->start();
}

} // namespace kx
