#pragma once

#include "model/ProjektAufgabe.h"

#include <QAbstractListModel>

#include <functional>
#include <vector>

namespace kx {

// Task rows of one list as pointers into the project record its view holds.
// A new state with the same tasks in the same order updates only the rows
// whose task changed or whose row reads otherwise: a row also paints what
// the project's settings make of its task (the estimate in the project's
// unit), so the model keeps each row's text as painted, which a screen
// reader gets too. Another set of tasks resets the list.
class SprintAufgabenModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle { IdRolle = Qt::UserRole + 1 };

    // A row as its delegate paints it, in words.
    using Vorlesen = std::function<QString(const ProjektAufgabe&)>;
    explicit SprintAufgabenModell(Vorlesen vorlesen, QObject* parent = nullptr);

    // The old record must still live while this compares against it.
    void setzen(std::vector<const ProjektAufgabe*> aufgaben);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const ProjektAufgabe* aufgabe(int row) const;
    // The row of a task; -1 when the list does not show it.
    int zeileVon(const QUuid& id) const;

private:
    std::vector<QString> texte(const std::vector<const ProjektAufgabe*>& aufgaben) const;

    Vorlesen m_vorlesen;
    std::vector<const ProjektAufgabe*> m_zeilen;
    std::vector<QString> m_texte; // one per row
};

} // namespace kx
