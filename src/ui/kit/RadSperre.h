#pragma once

#include <QObject>

class QWidget;

namespace kx {

// In a scrolling form the mouse wheel scrolls the form: pickers, date and
// number fields change their value by wheel only once they have the focus.
class RadSperre : public QObject {
    Q_OBJECT
public:
    static void anwenden(QWidget* feld);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace kx
