#pragma once

#include <QScrollArea>

namespace kx {

class SyncEngine;
class VersionsInfoView;

// The in-app help: four cards of short instructions and the version card,
// in one column of at most 820 pixels, centred in a wider window.
class HilfeView : public QScrollArea {
    Q_OBJECT
public:
    explicit HilfeView(SyncEngine& sync, QWidget* parent = nullptr);

    VersionsInfoView* versionsKarte() const { return m_version; }

private:
    VersionsInfoView* m_version;
};

} // namespace kx
