#pragma once

#include "model/DailyTodoLogic.h"
#include "ui/main/SidebarModell.h"

namespace kx {

class PersonStore;
class ProjectStore;
class SyncEngine;
class UserDefaults;

// The tasks list: the four time filters and one filter per context of the
// loose to-dos, each with the number of entries it would show. The rows
// never move; a change of the stores redraws the counts.
class AufgabenModell : public SidebarModell {
    Q_OBJECT
public:
    AufgabenModell(PersonStore& personen, ProjectStore& projects, SyncEngine& sync, UserDefaults& defaults,
                   QObject* parent = nullptr);

    static QString idVon(const TodoFilter& filter);
    static TodoFilter filterVon(const QString& id);
    int anzahl(const TodoFilter& filter) const;

protected:
    bool schlichteGruppen() const override { return true; }
    bool fetteZeilen() const override { return false; }
    QVariant zeilenDaten(const QString& id, int role) const override;

private:
    PersonStore& m_personen;
    ProjectStore& m_projects;
    SyncEngine& m_sync;
    UserDefaults& m_defaults;
};

} // namespace kx
