#pragma once

#include "model/DailyTodoLogic.h"
#include "ui/main/SidebarModel.h"

#include <map>

namespace kx {

class PersonStore;
class ProjectStore;
class SyncEngine;
class UserDefaults;

// The tasks list: the four time filters and one filter per context of the
// loose to-dos, each with the number of entries it would show. The rows
// never move; a change of the stores redraws the counts, and so does a
// new day, which moves the day windows.
class AufgabenModell : public SidebarModel {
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
    // The project part of a count; kept until projects, account, switch,
    // the user's person or the day change, so typing in a to-do stays cheap.
    int projektAnzahl(const TodoFilter& filter) const;
    void projekteNeuZaehlen();

    PersonStore& m_personen;
    ProjectStore& m_projects;
    SyncEngine& m_sync;
    UserDefaults& m_defaults;
    mutable std::map<TodoFilter::Art, int> m_projektAnzahl;
    std::optional<Person> m_eigene;
};

} // namespace kx
