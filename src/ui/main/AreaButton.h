#pragma once

#include "ui/main/SidebarMode.h"

#include <QAbstractButton>

namespace kx {

// One button of the area switcher: icon over label on a rounded tile that is
// tinted with the accent colour while its area is shown. Whether it is checked
// follows the stored area, never the click itself.
class AreaButton : public QAbstractButton {
    Q_OBJECT
public:
    AreaButton(SidebarMode area, const QString& label, const QString& symbol, QWidget* parent = nullptr);

    SidebarMode area() const { return m_area; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QFont labelFont() const;
    QColor contentColour() const;

    SidebarMode m_area;
    QString m_symbol;
};

} // namespace kx
