#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/NachfassEntwurf.h"
#include "ui/steering/SteuerungsStand.h"

class QListView;

namespace kx {

class ExterneModell;

// "Externe": external participants with open booked tasks across the
// planning projects, longest silence first, each with a follow-up draft.
// The steering view hides the card while there is none.
class ExterneSektion : public SectionCard {
    Q_OBJECT
public:
    explicit ExterneSektion(QWidget* parent = nullptr);

    // False when there is no entry (the card is then hidden).
    bool zeigen(const SteuerungsStand& stand);

    ExterneModell* modell() const { return m_modell; }
    QListView* liste() const { return m_liste; }
    // Where the "Nachfassen" button of a row sits in the list's viewport.
    QRect knopfRechteck(int row) const;

Q_SIGNALS:
    void nachfassen(const NachfassEntwurf& entwurf);

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void entwurfFuer(const QModelIndex& index);

    ExterneModell* m_modell;
    QListView* m_liste;
};

} // namespace kx
