#pragma once

#include <QString>
#include <QUuid>

class QWidget;

namespace kx {

class PersonStore;
struct Project;
class ProjectStore;
class SessionStore;
class Store;

// What a screen says when a store did not take the user's change because its
// record is gone meanwhile or the change could not have been saved. A change
// declined while the record is still there (nothing to change) is not told;
// one of a part of a project that is gone is, through meldenTeil().
namespace NichtUebernommen {

// The store's reason when it refused the change, else that the record is gone.
QString text(const Store& store);

// Shows the text beside the field that has the keyboard, when it lies within
// `ansicht`, else beside `ansicht`; nothing when the record is still there
// and the store refused nothing. Whether it told.
bool melden(QWidget* ansicht, const ProjectStore& store, const QString& projectId);
bool melden(QWidget* ansicht, const PersonStore& store, const QUuid& personId);
bool melden(QWidget* ansicht, const SessionStore& store, const QString& sessionId);

// The same for a change of one part of a project (ProjektTeil): tells as
// well when the project is there but the part is gone, as when a sync took
// the risk or row the user is typing into.
bool melden(QWidget* ansicht, const ProjectStore& store, const QString& projectId, bool teilDa);
// The project as stored now, none when it is gone.
const Project* projekt(const ProjectStore& store, const QString& projectId);
template<class Teil>
bool meldenTeil(QWidget* ansicht, const ProjectStore& store, const QString& projectId, const Teil& teil)
{
    const Project* p = projekt(store, projectId);
    return melden(ansicht, store, projectId, p && teil.in(*p));
}

} // namespace NichtUebernommen
} // namespace kx
