#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kx {

// Keeps the text fields of a sheet or pane from taking the keyboard focus by
// themselves: each time the view comes on screen, once its window has given
// the focus to its first field, the window gives it up again. Typing starts
// with a click; Return still reaches the window's default button. A field the
// user takes before the window got round to it keeps the keyboard.
class KeinAutoFokus : public QObject {
    Q_OBJECT
public:
    static void anwenden(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeinAutoFokus(QWidget* view);
    void spaeterFreigeben();
    void freigeben();
    void warten(bool an);

    QPointer<QWidget> m_view;
    bool m_wartet = false; // shown, and its window not yet active
};

} // namespace kx
