#pragma once

#include "model/Project.h"

#include <QUuid>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace kx {

class PersonDropdown;
class RaciSection;

// One row of the RACI matrix: the deliverable, the Accountable warning, the
// delete button and the four role cells with their person pickers. The card
// holds its row's id and hands every edit with it to the section.
class RaciKarte : public QWidget {
    Q_OBJECT
public:
    RaciKarte(RaciSection& section, const RACIEintrag& zeile, QWidget* parent = nullptr);

    const QUuid& zeilenId() const { return m_id; }
    // Shows the row's stored texts; a field in use shows them once it is left.
    void zeigen(const RACIEintrag& zeile);
    // The pickers' participants and pool; the section sets them as a picker opens.
    void personenSetzen(const std::vector<Beteiligter>& beteiligte, const std::vector<Person>& pool,
                        const std::optional<Person>& ichSelbst);

    QLineEdit* aufgabe() const { return m_aufgabe; }
    // R, A, C, I.
    QLineEdit* zelle(int i) const { return m_zellen[std::size_t(i)]; }
    PersonDropdown* picker(int i) const { return m_picker[std::size_t(i)]; }
    QLabel* warnung() const { return m_warnung; }
    QWidget* loeschKnopf() const { return m_loeschen; }

private:
    QWidget* loeschKnopf(const QString& aufgabe);

    RaciSection& m_section;
    QUuid m_id;
    QLineEdit* m_aufgabe;
    QLabel* m_warnung;
    QWidget* m_loeschen;
    std::array<QLineEdit*, 4> m_zellen{};
    std::array<PersonDropdown*, 4> m_picker{};
    std::optional<RACIEintrag> m_gezeigt;
};

} // namespace kx
