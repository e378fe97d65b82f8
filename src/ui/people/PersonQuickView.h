#pragma once

#include "model/Beteiligter.h"
#include "model/Person.h"
#include "model/PersonLinker.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace kx {

class PersonStore;

// Whose card is open: copies of the participant and the pool person taken
// at the click (either may be missing). Every opening gets a fresh id.
struct PersonQuickTarget {
    QUuid id = QUuid::createUuid();
    std::optional<Beteiligter> beteiligter;
    std::optional<Person> mitarbeiter;

    QString name() const;

    // Whom a linker candidate names: copies of its participant among `beteiligte`
    // and of its pool person, taken now (either may be missing).
    static PersonQuickTarget fuer(const PersonLinker::Kandidat& kandidat, const std::vector<Beteiligter>& beteiligte,
                                  const PersonStore& personen);
};

// The quick card of a person: name and kind, function and firm, mail and
// phone links, skills and weekly capacity of the pool person, the
// participant's notes. Changes no data.
class PersonQuickView : public QDialog {
    Q_OBJECT
public:
    PersonQuickView(PersonQuickTarget target, const PersonStore& personen, QWidget* parent = nullptr);

    // The pool person behind the card: the target's own, else the one the participant is linked to.
    static std::optional<Person> kartenPerson(const PersonQuickTarget& target, const PersonStore& personen);

    const PersonQuickTarget& target() const { return m_target; }
    QList<QWidget*> skillChips() const { return m_chips; }

private:
    PersonQuickTarget m_target;
    QLabel* m_name;
    QLabel* m_art;
    QLabel* m_funktion = nullptr;
    QLabel* m_mail = nullptr;
    QLabel* m_telefon = nullptr;
    QList<QWidget*> m_chips;
    QLabel* m_skillsKopf = nullptr;
    QLabel* m_kapazitaet = nullptr;
    QLabel* m_notizen = nullptr;
    QPushButton* m_schliessen;
};

} // namespace kx
