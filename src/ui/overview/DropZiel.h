#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QMimeData;
class QPropertyAnimation;
class QWidget;

namespace kx {

class DropHinweis;

// Turns a widget into a drop target for local files: drags that carry
// `file:` addresses or the promise of a file (DateiZusage) are accepted and
// show the hint over the widget, others are refused. A promised file is
// handed on with its content once it has been received (its place on disk
// is gone by then); a promise that cannot be kept is reported through
// `meldung`. The first target also removes drop folders left by an
// earlier run. Every drag that enters, every drop and every
// received promise is logged to drop-debug.log in the data folder.
class DropZiel : public QObject {
    Q_OBJECT
public:
    using Dateien = std::function<void(const QList<QUrl>& dateien)>;
    using Empfangen = std::function<void(const QString& datei, const QByteArray& inhalt)>;
    using Meldung = std::function<void(const QString& text)>;

    DropZiel(QWidget* ziel, Dateien onFiles, Empfangen onEmpfang, Meldung meldung, QObject* parent = nullptr);

    // True while files are dragged over the target.
    bool targeted() const { return m_targeted; }
    DropHinweis* hinweis() const { return m_hinweis; }

    // The log's place: drop-debug.log in the data folder.
    static QString logPfad();
    // Appends one entry: "[time] text", then each name indented by two spaces.
    static void loggen(const QString& text, const QStringList& namen);
    // The addresses of this computer's files in a drag, without a host;
    // others are passed over.
    static QList<QUrl> lokaleDateien(const QMimeData* daten);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);
    static bool nimmt(const QMimeData* daten);
    void zusageEmpfangen(const QMimeData& daten);

    QWidget* m_ziel;
    Dateien m_onFiles;
    Empfangen m_onEmpfang;
    Meldung m_meldung;
    DropHinweis* m_hinweis;
    QPropertyAnimation* m_blende;
    bool m_targeted = false;
};

} // namespace kx
