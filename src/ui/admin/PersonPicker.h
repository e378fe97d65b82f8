#pragma once

#include "model/Person.h"

#include <QComboBox>

#include <functional>
#include <optional>
#include <vector>

namespace kx {

// The pool person picker of a user's person line. It holds only the chosen
// entry until it is opened or focused, and then lists what the provider
// offers: with hundreds of lines, a changed link redraws one entry per line
// instead of refilling every list.
class PersonPicker : public QComboBox {
    Q_OBJECT
public:
    using Angebot = std::function<std::vector<Person>()>;

    PersonPicker(Angebot angebot, QWidget* parent = nullptr);

    // The linked person, or none for "— nicht zugeordnet —".
    void zeigen(const std::optional<Person>& person);
    // Lists "— nicht zugeordnet —" and the persons offered, keeping the shown choice.
    void fuellen();

    static QString eintrag(const Person& person);

    void showPopup() override;

Q_SIGNALS:
    // The user chose an entry: a person's id, or none.
    void gewaehlt(const std::optional<QUuid>& personId);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Angebot m_angebot;
    std::optional<Person> m_gezeigt;
    bool m_gefuellt = false;
};

} // namespace kx
