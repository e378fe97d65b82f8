#pragma once

#include <QScrollArea>

namespace kx {

class SyncEngine;
class VersionsInfoView;

// The about window: the version card, padded, in a vertical scroll view.
class UeberFenster : public QScrollArea {
    Q_OBJECT
public:
    explicit UeberFenster(SyncEngine& sync, QWidget* parent = nullptr);

    VersionsInfoView* karte() const { return m_karte; }

private:
    VersionsInfoView* m_karte;
};

} // namespace kx
