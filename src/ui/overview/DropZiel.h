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
// `file:` addresses are accepted and show the hint over the widget, others
// are refused. Every drag that enters and every drop is logged to
// drop-debug.log in the data folder.
class DropZiel : public QObject {
    Q_OBJECT
public:
    using Dateien = std::function<void(const QList<QUrl>& dateien)>;

    DropZiel(QWidget* ziel, Dateien onFiles, QObject* parent = nullptr);

    // True while files are dragged over the target.
    bool targeted() const { return m_targeted; }
    DropHinweis* hinweis() const { return m_hinweis; }

    // The log's place: drop-debug.log in the data folder.
    static QString logPfad();
    // Appends one entry: "[time] text", then each name indented by two spaces.
    static void loggen(const QString& text, const QStringList& namen);
    // The local file addresses of a drag; others are passed over.
    static QList<QUrl> lokaleDateien(const QMimeData* daten);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);

    QWidget* m_ziel;
    Dateien m_onFiles;
    DropHinweis* m_hinweis;
    QPropertyAnimation* m_blende;
    bool m_targeted = false;
};

} // namespace kx
