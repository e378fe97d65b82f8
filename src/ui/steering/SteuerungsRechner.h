#pragma once

#include "ui/steering/SteuerungsStand.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

namespace kx {

class PersonStore;
class ProjectStore;

// The one utilisation computation of a steering view, shared by all its
// sections. It runs once per change of the stores, the horizon or the day,
// never per drawing. The first one waits until a result is asked for, so a
// horizon set before the view shows is computed once, not twice. A
// computation that took longer than a frame moves the next ones to a worker
// thread; meanwhile the last result stays shown.
class SteuerungsRechner : public QObject {
    Q_OBJECT
public:
    SteuerungsRechner(ProjectStore& projects, PersonStore& personen, QObject* parent = nullptr);

    // The last finished result; the first call computes it here.
    const SteuerungsStand& stand() const { return *geteilt(); }
    std::shared_ptr<const SteuerungsStand> geteilt() const;

    int wochen() const { return m_wochen; }
    void setWochen(int wochen);

    // The inputs as the stores hold them now, with the horizon and the clock's today.
    SteuerungsStand::Eingabe eingabe() const;
    // True while a change waits for its result.
    bool veraltet() const { return m_veraltet || m_laeuft; }

Q_SIGNALS:
    void neuerStand();

private:
    void anstossen();
    void rechnen();
    void uebernehmen(SteuerungsStand stand, qint64 dauerMs);

    ProjectStore& m_projects;
    PersonStore& m_personen;
    QTimer m_anstoss;
    mutable std::shared_ptr<const SteuerungsStand> m_stand;
    int m_wochen = 6;
    mutable qint64 m_dauerMs = 0;
    bool m_veraltet = false;
    bool m_laeuft = false;
};

} // namespace kx
