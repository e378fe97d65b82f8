#include "ui/kit/UngelesenerText.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace kx::UngelesenerText {

namespace {

// Holds back the events by which a button clicks.
class Schutz : public QObject {
public:
    Schutz(QAbstractButton* knopf, QWidget* bereich)
        : QObject(knopf)
        , m_knopf(knopf)
        , m_bereich(bereich)
    {
        knopf->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (objekt != m_knopf || !klickt(event) || !aufhalten(m_bereich ? m_bereich.data() : m_knopf->window()))
            return false;
        m_knopf->setDown(false);
        return true;
    }

private:
    bool klickt(QEvent* event) const
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* maus = static_cast<QMouseEvent*>(event);
            return maus->button() == Qt::LeftButton && m_knopf->isDown() && m_knopf->rect().contains(maus->position().toPoint());
        }
        case QEvent::KeyRelease: {
            const auto* taste = static_cast<QKeyEvent*>(event);
            return m_knopf->isDown() && !taste->isAutoRepeat()
                   && (taste->key() == Qt::Key_Space || taste->key() == Qt::Key_Select);
        }
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }

    QAbstractButton* m_knopf;
    QPointer<QWidget> m_bereich;
};

} // namespace

bool aufhalten(QWidget* bereich)
{
    if (!bereich)
        return false;
    for (QWidget* w : bereich->findChildren<QWidget*>()) {
        auto* feld = dynamic_cast<LesendesFeld*>(w);
        if (feld && w->isVisibleTo(bereich) && !feld->ungelesen().isEmpty()) {
            feld->ungelesenZeigen();
            return true;
        }
    }
    return false;
}

void schuetzen(QAbstractButton* knopf, QWidget* bereich)
{
    new Schutz(knopf, bereich);
}

} // namespace kx::UngelesenerText
