#pragma once

#include "model/Beteiligter.h"
#include "model/Person.h"
#include "ui/kit/Kapsel.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace kx {

// The compact picker for who is responsible: the project's participants,
// "Mir zuweisen", "Niemand", people of the pool to take into the project,
// and a free-text name to adopt. It changes no data: every entry calls
// exactly one of the host's callbacks, and the host hands the new state
// back through setFelder().
class PersonDropdown : public Kapsel {
    Q_OBJECT
public:
    enum class Darstellung { kapsel, symbol };

    struct Felder {
        std::vector<Beteiligter> personen;
        QString name;
        std::optional<QUuid> selectedId;
        std::function<void(std::optional<Beteiligter>)> onSelect;
        std::function<void(QString)> onAdopt;         // none: no adoption entry
        std::vector<Person> pool;
        std::function<void(Person)> onAusPool;        // none: no pool entries
        std::optional<Person> ichSelbst;
        Darstellung darstellung = Darstellung::kapsel;
    };

    explicit PersonDropdown(Felder felder, QWidget* parent = nullptr);

    void setFelder(Felder felder);

    // The menu as it opens now. Each action carries its symbol name in the
    // property "symbol"; separators are actions too.
    std::unique_ptr<QMenu> menu();

    // True when an id is chosen or a participant's name matches the name.
    bool nameMatchesPerson() const;
    std::vector<Person> poolKandidaten() const;

private:
    void darstellen();
    void zeigeMenu();

    Felder m_felder;
};

} // namespace kx
