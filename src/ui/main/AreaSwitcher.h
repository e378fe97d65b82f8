#pragma once

#include "ui/main/SidebarMode.h"

#include <QList>
#include <QWidget>

namespace kx {

class AreaButton;

// The row of five area buttons at the top of the sidebar.
class AreaSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit AreaSwitcher(QWidget* parent = nullptr);

    // Highlights the button of the area shown.
    void setCurrent(SidebarMode area);

    const QList<AreaButton*>& buttons() const { return m_buttons; }

Q_SIGNALS:
    void areaChosen(SidebarMode area);

private:
    void addButton(SidebarMode area, const QString& label, const QString& symbol);

    QList<AreaButton*> m_buttons;
};

} // namespace kx
