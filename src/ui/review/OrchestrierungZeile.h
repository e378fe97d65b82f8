#pragma once

#include "ui/review/OrchestrierungView.h"

#include <QWidget>

class QCheckBox;
class QGraphicsOpacityEffect;

namespace kx {

// One proposed assignment in the staffing review: its switch, the task, the
// person (red with a note when nobody in the team matched) and the reason.
// A switched-off row is drawn faint.
class OrchestrierungZeile : public QWidget {
    Q_OBJECT
public:
    explicit OrchestrierungZeile(const OrchestrierungView::Vorschlag& vorschlag, QWidget* parent = nullptr);

    QCheckBox* schalter() const { return m_schalter; }
    QUuid vorschlagId() const { return m_id; }

Q_SIGNALS:
    void umgeschaltet(const QUuid& vorschlagId, bool aktiv);

private:
    void folgen(bool aktiv);

    QUuid m_id;
    QCheckBox* m_schalter;
    QGraphicsOpacityEffect* m_deckkraft;
};

} // namespace kx
