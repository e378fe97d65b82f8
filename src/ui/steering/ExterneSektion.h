#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/NachfassEntwurf.h"
#include "ui/steering/SteuerungsStand.h"

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class PersonChip;
class ProjektBadge;

// "Externe": external participants with open booked tasks across the
// planning projects, longest silence first, each with a follow-up draft.
// The steering view hides the card while there is none.
class ExterneSektion : public SectionCard {
    Q_OBJECT
public:
    struct Zeile {
        QWidget* widget;
        PersonChip* person;
        ProjektBadge* projekt;
        QLabel* aufgaben;
        QLabel* ueberfaellig; // none without overdue tasks
        QLabel* stille;       // none below the threshold
        QPushButton* nachfassen;
    };

    explicit ExterneSektion(QWidget* parent = nullptr);

    // False when there is no entry (the card is then hidden).
    bool zeigen(const SteuerungsStand& stand);
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }

Q_SIGNALS:
    void nachfassen(const NachfassEntwurf& entwurf);

private:
    Zeile baueZeile(const SteuerungsStand::Extern& eintrag, std::size_t index);

    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
    std::vector<SteuerungsStand::Extern> m_gezeigt; // the latest entries; rows follow when what they show changes
};

} // namespace kx
