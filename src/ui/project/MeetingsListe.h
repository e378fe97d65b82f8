#pragma once

#include <QPushButton>
#include <QWidget>

class QVBoxLayout;

namespace kx {

class ProjectDetail;
struct Session;

// One meeting of the project: start, title on one line, status; a click opens it.
class MeetingZeile : public QPushButton {
    Q_OBJECT
public:
    MeetingZeile(const Session& session, QWidget* parent = nullptr);
    const QString& sessionId() const { return m_sessionId; }
    QString datumText() const { return m_datum; }
    QString titel() const { return m_titel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_sessionId;
    QString m_datum;
    QString m_titel;
    QWidget* m_badge;
};

// The recorded meetings of the project, oldest first, each opening the
// meeting in its area; a dash when there are none.
class MeetingsListe : public QWidget {
    Q_OBJECT
public:
    explicit MeetingsListe(ProjectDetail& screen, QWidget* parent = nullptr);

    QList<MeetingZeile*> zeilen() const;
    bool leer() const;

private:
    void folgen();

    ProjectDetail& m_screen;
    QVBoxLayout* m_zeilen;
};

} // namespace kx
