#pragma once

#include "model/Analysis.h"
#include "model/Beteiligter.h"
#include "model/Todo.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kx {

class DatumFeld;

class PersonHinweisButton;
class PersonStore;
class SessionHandle;
class WachsFeld;

// One action item of the analysis: tick box, task text, due day or the
// button that sets one, the said deadline, owner and time mark, take-over
// into the loose to-dos and delete. Every change is stored at once.
class TodoRow : public QWidget {
    Q_OBJECT
public:
    TodoRow(const Todo& todo, const SessionHandle& handle, QWidget* parent = nullptr);

    // Follows the stored item's texts and day (the editor rebuilds rows when
    // it is ticked or a day is set or taken away).
    void folgen(const Todo& todo);
    const QUuid& todoId() const { return m_todo.id; }

    // Puts the person hint beside the owner, looked up in the pool and the project's participants.
    void setPersonen(const PersonStore& personen, const std::vector<Beteiligter>& beteiligte);

    // The caption text: said deadline (while no day is set), owner, time mark.
    static QString unterzeile(const Todo& todo);


Q_SIGNALS:
    void freieAufgabe(const Todo& todo);
    // Text typed for an item deleted meanwhile, which nothing keeps; none once typing is stored again.
    void nichtGespeichert(const std::optional<QString>& getippt);

private:
    // Changes the stored analysis only while it still holds this item; else
    // nothing is saved and the answer is false.
    bool imGespeicherten(const std::function<void(Analysis&)>& change);
    bool aendern(const std::function<void(Todo&)>& change);
    void setFrist(std::optional<Date> datum);
    // The item as stored now: a change just typed may not have come back to the row yet.
    Todo gespeichert() const;
    void unterzeileZeigen();

    Todo m_todo;
    const SessionHandle& m_handle;
    QToolButton* m_haken;
    WachsFeld* m_text;
    QToolButton* m_fristSetzen;
    DatumFeld* m_datum;
    QToolButton* m_fristEntfernen;
    QLabel* m_unterzeile;
    QToolButton* m_uebernehmen;
    QToolButton* m_loeschen;
    QHBoxLayout* m_unten;
    PersonHinweisButton* m_person = nullptr;
};

} // namespace kx
