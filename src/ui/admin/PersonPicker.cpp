/*
 * Fills a combo box lazily: zeigen puts in a single entry and marks the list as unfilled, and
 * opening or focusing the box calls fuellen for the full offer. Each refresh through zeigen starts
 * that cycle again.
 */
#include "ui/admin/PersonPicker.h"

#include "ui/kit/Eingabeschutz.h"

#include <QSignalBlocker>

namespace kx {

PersonPicker::PersonPicker(Angebot angebot, QWidget* parent)
    : QComboBox(parent)
    , m_angebot(std::move(angebot))
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setAccessibleName(tr("Mitarbeiter"));
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Only the unassigned entry carries no data, so an invalid variant means unlink.
        const QVariant id = itemData(index);
        Q_EMIT gewaehlt(id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt);
        Eingabeschutz::gespeichert(this);
    });
    zeigen(std::nullopt);
}

QString PersonPicker::eintrag(const Person& person)
{
    if (person.typ == Person::Typ::kiAgent)
        return person.name + tr(" (KI-Agent)");
    return person.name;
}

// While the user steps through the list, the link shown waits: the list stays under the keys.
void PersonPicker::zeigen(const std::optional<Person>& person)
{
    Eingabeschutz::auffrischen(this, [this, person] {
        m_gezeigt = person;
        m_gefuellt = false;
        clear();
        if (person)
            addItem(eintrag(*person), person->id);
        else
            addItem(tr("— nicht zugeordnet —"));
    });
}

void PersonPicker::fuellen()
{
    // Rebuilding moves the current index, which listeners must not take for a choice.
    const QSignalBlocker still(this);
    clear();
    addItem(tr("— nicht zugeordnet —"));
    // Index 0 is the unassigned entry and stays selected when the linked person is not among those
    // offered.
    int gewaehlt = 0;
    for (const Person& p : m_angebot()) {
        addItem(eintrag(p), p.id);
        if (m_gezeigt && p.id == m_gezeigt->id)
            gewaehlt = count() - 1;
    }
    setCurrentIndex(gewaehlt);
    m_gefuellt = true;
    // A longer list is no change of the user's.
    Eingabeschutz::gespeichert(this);
}

void PersonPicker::showPopup()
{
    if (!m_gefuellt)
        fuellen();
    QComboBox::showPopup();
}

void PersonPicker::focusInEvent(QFocusEvent* event)
{
    // Filled before the arrow keys can act, which would otherwise find one entry only.
    if (!m_gefuellt)
        fuellen();
    QComboBox::focusInEvent(event);
}

} // namespace kx
