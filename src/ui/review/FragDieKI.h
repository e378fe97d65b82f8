#pragma once

#include "ai/KIFrage.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QToolButton;

namespace kx {

class ProjectStore;
class SessionStore;

// The question box at the foot of the AI feed: a free question about the
// shown project, answered by the LLM from what the local search finds in
// the project and its meetings. The LLM is asked only when the search found
// something. Nothing is stored; question, answer and message live as long
// as the box.
class FragDieKI : public QWidget {
    Q_OBJECT
public:
    FragDieKI(QString projectId, ProjectStore& projects, SessionStore& sessions, QWidget* parent = nullptr);

    // Asks the current question; nothing while one runs or the question is
    // shorter than three characters. The search runs on the thread pool,
    // the LLM call in a task; frageBeendet() tells when either is done.
    void fragen();

    const std::optional<QString>& antwort() const { return m_antwort; }
    const std::optional<QString>& frageFehler() const { return m_fehler; }
    bool frageLaeuft() const { return m_laeuft; }

    QLineEdit* frageFeld() const { return m_feld; }
    QToolButton* sendenKnopf() const { return m_senden; }
    QScrollArea* antwortBox() const { return m_antwortBox; }
    QLabel* antwortText() const { return m_antwortText; }
    QLabel* meldungText() const { return m_meldung; }
    QWidget* hinweis() const { return m_hinweis; }

    // Whether the input row can be used: AI functions on and a provider configured.
    static bool eingabeMoeglich();

    // The longest answer box, in device-independent pixels.
    static constexpr int maxAntwortHoehe = 180;

public Q_SLOTS:
    // Re-reads the AI switch and the provider configuration and shows the state.
    void folgen();

Q_SIGNALS:
    void frageBeendet();

private:
    static QCoro::Task<> frageLauf(QPointer<FragDieKI> self, QFuture<KIFrage::Suchlauf> suche, QString frage);
    void zeigeAntwort();

    QString m_projectId;
    ProjectStore& m_projects;
    SessionStore& m_sessions;

    std::optional<QString> m_antwort;
    std::optional<QString> m_fehler;
    bool m_laeuft = false;

    QScrollArea* m_antwortBox;
    QLabel* m_antwortText;
    QLabel* m_meldung;
    QWidget* m_eingabe;
    QLineEdit* m_feld;
    QToolButton* m_senden;
    QProgressBar* m_spinner;
    QWidget* m_hinweis;
};

} // namespace kx
