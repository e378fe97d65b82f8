#pragma once

#include "model/DailyTodoLogic.h"

#include <QAbstractListModel>

namespace kx {

class PersonStore;
class ProjectStore;
class SyncEngine;
class UserDefaults;

// The open project tasks that one filter of the daily list shows ("Aus
// Projekten"), narrowed to the user's own while "Nur meine Aufgaben" is on
// and a person is linked. Rows keep only what a row shows, never a project.
class ProjektAufgabenModell : public QAbstractListModel {
    Q_OBJECT
public:
    struct Zeile {
        QString projektId;
        QString projektName;
        QUuid aufgabeId;
        QString titel;
        ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant;
        std::optional<Date> faellig;
        bool operator==(const Zeile&) const = default;
    };

    ProjektAufgabenModell(ProjectStore& projects, PersonStore& personen, SyncEngine& sync, UserDefaults& defaults,
                          const TodoFilter& filter, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const Zeile& zeile(int row) const { return m_zeilen[std::size_t(row)]; }

    // Reads the stores, the account, the switch and the clock again.
    void neuBerechnen();

private:
    std::vector<Zeile> berechnen() const;

    ProjectStore& m_projects;
    PersonStore& m_personen;
    SyncEngine& m_sync;
    UserDefaults& m_defaults;
    TodoFilter m_filter;
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
