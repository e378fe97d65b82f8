#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kx {

// Runs a piece of work once a window has been painted for the first time,
// from the event loop after that paint, so that the work does not delay the
// picture; at the latest after a few seconds, for a window that is not
// painted. Nothing runs when the window goes first.
class NachDemErstenBild : public QObject {
    Q_OBJECT
public:
    static constexpr int spaetestensMs = 3000;

    static void ausfuehren(QWidget& fenster, std::function<void()> arbeit);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    NachDemErstenBild(QWidget& fenster, std::function<void()> arbeit);
    void ausloesen();

    QPointer<QWidget> m_fenster;
    std::function<void()> m_arbeit;
};

} // namespace kx
