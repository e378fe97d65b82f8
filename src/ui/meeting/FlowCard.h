#pragma once

#include "model/Session.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kx {

class StepTile;

// The pipeline of a recorded meeting: recording → transcript → AI minutes
// as tiles, the one next step as a button, and the red line of a failed
// recording run. It holds no state: the page hands it the current Stand.
class FlowCard : public QWidget {
    Q_OBJECT
public:
    enum class StepState { done, running, ready, waiting };

    // Everything the card is worked out from.
    struct Stand {
        bool hatAudio = false;
        bool hatSpuren = false;         // recorded tracks a run can mix afresh
        bool hatSegmente = false;
        SessionStatus status = SessionStatus::recorded;
        bool hatAnalyse = false;
        bool busy = false;              // the recording controller, for any meeting
        QString controllerStatus;
        std::optional<QString> fehlschlag; // why the last run for this meeting failed
        bool analyzing = false;         // a run started on this page
        bool kiAktiv = true;
        bool llmKonfiguriert = false;
    };

    static StepState aufnahmeState(const Stand& s);
    static StepState transcriptState(const Stand& s);
    static StepState analyzeState(const Stand& s);
    static bool zeigtStatuszeile(const Stand& s);
    static QString statuszeile(const Stand& s);
    // A failed meeting that never recorded a sound.
    static bool ohneTon(const Stand& s);

    explicit FlowCard(QWidget* parent = nullptr);
    void zeigen(const Stand& stand);


Q_SIGNALS:
    void transkribieren();
    void analysieren();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void primaerGeklickt();

    StepTile* m_aufnahme;
    QWidget* m_verbinder1;
    StepTile* m_transkript;
    QWidget* m_verbinder2;
    StepTile* m_ki;
    QPushButton* m_primaer;
    QLabel* m_hinweis;
    QLabel* m_statuszeile;
    bool m_primaerAnalysiert = false;
};

} // namespace kx
