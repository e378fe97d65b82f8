#pragma once

#include <QString>
#include <QUuid>

class QWidget;

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;
class Store;

// What a screen says when a store did not take the user's change because its
// record is gone meanwhile or the change could not have been saved. A change
// declined while the record is still there (nothing to change, or a part of
// it gone that the screen drops as it follows the store) is not told.
namespace NichtUebernommen {

// The store's reason when it refused the change, else that the record is gone.
QString text(const Store& store);

// Shows the text beside the field that has the keyboard, when it lies within
// `ansicht`, else beside `ansicht`; nothing when the record is still there
// and the store refused nothing. Whether it told.
bool melden(QWidget* ansicht, const ProjectStore& store, const QString& projectId);
bool melden(QWidget* ansicht, const PersonStore& store, const QUuid& personId);
bool melden(QWidget* ansicht, const SessionStore& store, const QString& sessionId);

} // namespace NichtUebernommen
} // namespace kx
