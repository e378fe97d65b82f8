#pragma once

#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

#include <vector>

class QLabel;
class QVBoxLayout;

namespace kx {

class ProjektBadge;

// "Skill-Engpässe": skills a planning project's team lacks or has too
// little of up to the next gate, project by project. Hidden while there is none.
class EngpassSektion : public SectionCard {
    Q_OBJECT
public:
    struct Zeile {
        QWidget* widget;
        Kit::Role farbe;
        QString symbol;
        QLabel* text;
        ProjektBadge* projekt;
    };

    explicit EngpassSektion(QWidget* parent = nullptr);

    bool zeigen(const SteuerungsStand& stand);
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }

    // "SAP: ×1.5 überbucht" or "SAP: kein Träger im Team".
    static QString text(const Arbeitspool::SkillEngpass& engpass);

private:
    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
    std::vector<SteuerungsStand::Engpass> m_gezeigt; // rows are rebuilt only when these change
};

} // namespace kx
