#pragma once

#include "model/Flow.h"
#include "rules/Flows.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"

#include <QUuid>

#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kx {

class GekuerzteZeile;
class Kapsel;
class ZeilenListe;

// One rule on the rules area: its switch, name, badges, trigger and action,
// and the hits of the last evaluation (at most five rows). The card only
// tells what the user asks for; the area writes and evaluates.
class FlowKarte : public RundeFlaeche {
    Q_OBJECT
public:
    static constexpr int maxZeilen = 5;
    static constexpr qreal inaktivDeckkraft = 0.6;

    explicit FlowKarte(const QUuid& flowId, QWidget* parent = nullptr);

    // Draws the rule as stored now with its hits, in the order of the evaluation.
    void zeigen(const Flow& flow, const std::vector<const Flows::Treffer*>& treffer);

    const QUuid& flowId() const { return m_flowId; }
    qreal deckkraft() const;

    // The badges of a rule: text, symbol, colour and tooltip.
    struct Badge {
        QString art; // what the badge tells, the same whatever its language
        QString text;
        QString symbol;
        Kit::Role farbe;
        QString tooltip;
    };
    static std::vector<Badge> badgesVon(const Flow& flow);

Q_SIGNALS:
    void aktivGewuenscht(const QUuid& flowId, bool aktiv);
    void bearbeitenGewuenscht(const QUuid& flowId);
    void loeschenGewuenscht(const Flow& flow);
    void aufgabeOeffnen(const QUuid& aufgabeId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void zeigeBadges(const Flow& flow);
    QWidget* badge(const QString& art);
    void badgeFuellen(Kapsel* k, const QString& art);
    void trefferZeilenBauen();
    void zeigeTreffer(const std::vector<const Flows::Treffer*>& treffer);
    void kuerzen();

    QUuid m_flowId;
    Flow m_flow;
    QCheckBox* m_schalter;
    GekuerzteZeile* m_name;
    // The badges, kept by their kind.
    ZeilenListe* m_badges;
    std::vector<Badge> m_badgeInhalt;
    QToolButton* m_bearbeiten;
    QToolButton* m_loeschen;
    QLabel* m_regel;
    QLabel* m_hinweis;
    QVBoxLayout* m_liste;
    QLabel* m_mehr;
    struct TrefferZeile {
        QWidget* zeile;
        QPushButton* knopf; // a hit on a task
        QLabel* label;      // any other hit
    };
    std::vector<TrefferZeile> m_trefferZeilen;
    struct Treffer {
        QString text;
        std::optional<QUuid> aufgabeId;
    };
    std::vector<Treffer> m_treffer;  // the hits shown
    std::vector<QWidget*> m_zeilen; // their text widgets, in order
};

} // namespace kx
