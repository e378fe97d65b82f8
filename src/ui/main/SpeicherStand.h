#pragma once

#include <QCoreApplication>
#include <QStringList>

class QWidget;

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;

// Whether the program's stores have their changes on disk: the texts that
// name the data not saved and why, and the question before quitting.
struct SpeicherStand {
    ProjectStore& projekte;
    SessionStore& sitzungen;
    PersonStore& personen;
    BenutzerStore& benutzer;

    // One line per store whose last write failed, in a fixed order.
    QStringList speicherFehler() const;
    // speicherFehler(), and the stores whose saving is locked while they hold changes.
    QStringList ungesichert() const;
    // Writes what is still pending and answers ungesichert().
    QStringList sichern() const;
    // Writes what is still pending; when something could not be saved asks
    // whether to quit all the same. True: the program may end.
    bool beendenErlaubt(QWidget* parent) const;

    Q_DECLARE_TR_FUNCTIONS(SpeicherStand)

private:
    static QString gesperrt(const QString& daten);
};

} // namespace kx
