#pragma once

#include <QScrollArea>

namespace kx {

// A vertical scroll area that asks for the height of what it holds, within
// its least and most height. A sheet opens as tall as its rows where the
// screen has room; on a lower screen the rows scroll, where a least height
// grown with the rows pushed the sheet's other parts over each other. It is
// no Tab stop of its own, where no ring would show: its rows' fields scroll
// it to themselves.
class InhaltsFlaeche : public QScrollArea {
    Q_OBJECT
public:
    explicit InhaltsFlaeche(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace kx
