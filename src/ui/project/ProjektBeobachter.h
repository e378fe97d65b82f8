#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"

#include <QObject>

namespace kx {

class ProjectStore;

// Watches one project of the store by id and tells its sections when that
// record has really changed: a change of another project, or a store signal
// that leaves the project as the same shared record, costs nothing.
class ProjektBeobachter : public QObject {
    Q_OBJECT
public:
    ProjektBeobachter(ProjectStore& store, QString projectId, QObject* parent);

    // The live project: the store's first one with the id; none when it is gone.
    const Project* live() const;
    const QString& projectId() const { return m_id; }

Q_SIGNALS:
    // The record of the project was replaced, or left the store.
    void geaendert();

private:
    void pruefen();

    ProjectStore& m_store;
    QString m_id;
    RecordList<Project>::Ptr m_gesehen;
};

} // namespace kx
