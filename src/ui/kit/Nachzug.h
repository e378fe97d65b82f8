#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace kx {

// Recomputes a view at most once per turn of the event loop and only while
// it is shown: changes that arrive while it is hidden are caught up when it
// is shown again, before it is painted.
class Nachzug : public QObject {
    Q_OBJECT
public:
    Nachzug(QWidget* ansicht, std::function<void()> rechnen);

    // Something the view shows has changed.
    void anstossen();
    // Recomputes now if something is waiting, shown or not.
    void jetzt();
    bool faellig() const { return m_faellig; }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void ausfuehren();

    QWidget* m_ansicht;
    std::function<void()> m_rechnen;
    bool m_faellig = false;
    bool m_geplant = false;
};

} // namespace kx
