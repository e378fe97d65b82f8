#pragma once

#include <QObject>

namespace kx {

// In a scrolling screen the mouse wheel scrolls the screen: pickers, date and
// number fields change their value by wheel only once they have the focus,
// and the wheel never gives them the focus. Outside scrolling screens the
// wheel works on them as usual. One filter for the whole program.
class RadSperre : public QObject {
    Q_OBJECT
public:
    // Installs the lock on the running application, once; later calls do nothing.
    static void installieren();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace kx
