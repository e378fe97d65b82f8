#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

#include <QSet>
#include <QUuid>

class QLabel;

namespace kx {

class LueckenHinweis;
class RasterTabelle;

// The weekly utilisation of the internal staff, grouped under their teams,
// with the gaps hint below. Team rows fold when the pool has two or more
// teams; the unfolded teams live as long as the view.
class AuslastungsMatrix : public SectionCard {
    Q_OBJECT
public:
    explicit AuslastungsMatrix(QWidget* parent = nullptr);

    void zeigen(std::shared_ptr<const SteuerungsStand> stand, int anzahlTeams);
    void umschalten(const QUuid& teamId);

    const QSet<QUuid>& expandierteTeams() const { return m_expandiert; }
    RasterTabelle* tabelle() const { return m_tabelle; }
    LueckenHinweis* hinweis() const { return m_hinweis; }
    QLabel* leerText() const { return m_leer; }

private:
    void neuZeichnen();

    RasterTabelle* m_tabelle;
    LueckenHinweis* m_hinweis;
    QLabel* m_leer;
    std::shared_ptr<const SteuerungsStand> m_stand;
    int m_anzahlTeams = 0;
    QSet<QUuid> m_expandiert;
};

} // namespace kx
