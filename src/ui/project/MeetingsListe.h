#pragma once

#include <QHash>
#include <QPushButton>
#include <QWidget>

class QLabel;

namespace kx {

class Nachzug;
class ProjectDetail;
class StatusBadge;
class ZeilenListe;
struct Session;

// One meeting of the project: start, title on one line, status; a click opens it.
class MeetingZeile : public QPushButton {
    Q_OBJECT
public:
    MeetingZeile(const Session& session, QWidget* parent = nullptr);
    // Shows the meeting as it is stored now; repaints only what changed.
    void zeigen(const Session& session);
    const QString& sessionId() const { return m_sessionId; }
    QString datumText() const { return m_datum; }
    QString titel() const { return m_titel; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_sessionId;
    QString m_datum;
    QString m_titel;
    StatusBadge* m_badge;
};

// The recorded meetings of the project, oldest first, each opening the
// meeting in its area; a dash when there are none. It follows the store once
// per turn while shown; rows are kept by meeting id, so a change of one
// meeting touches only its row.
class MeetingsListe : public QWidget {
    Q_OBJECT
public:
    explicit MeetingsListe(ProjectDetail& screen, QWidget* parent = nullptr);

    QList<MeetingZeile*> zeilen() const;
    bool leer() const;

private:
    void folgen();
    QWidget* machZeile(const QString& id);
    const Session* sitzung(const QString& id) const;

    ProjectDetail& m_screen;
    ZeilenListe* m_liste;
    QLabel* m_strich;
    Nachzug* m_nachzug;
    bool m_beobachtet = false;
    // The project's meetings by id while the list follows the store.
    QHash<QString, const Session*> m_stand;
};

} // namespace kx
