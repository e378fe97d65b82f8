#pragma once

#include "ui/kit/Kit.h"

#include <QAbstractButton>
#include <QPointer>

#include <optional>
#include <vector>

class QMenu;

namespace kx {

// The painter behind every capsule-shaped block of the kit (status capsule,
// person and due-date chips, action chip, choice capsule): a row of symbols
// and texts in role colours, with insets, a tinted fill and an optional
// border, in a capsule or a rounded rectangle. It takes its ideal size and
// never stretches. An interactive capsule takes keyboard focus (drawn by the
// style) and opens its menu or emits clicked(); a plain one is only shown.
class Kapsel : public QAbstractButton {
    Q_OBJECT
public:
    struct Teil {
        QString symbol;       // a symbol name, or empty for a text
        QString text;         // shown as plain text
        Kit::Text style = Kit::Text::caption;
        bool bold = false;
        qreal symbolPoints = 9;
        Kit::Role role = Kit::Role::secondary;
        qreal alpha = 1.0;

        bool operator==(const Teil&) const = default;
    };
    struct Fuellung {
        Kit::Role role = Kit::Role::quaternary;
        qreal alpha = 1.0;

        bool operator==(const Fuellung&) const = default;
    };
    struct Rand {
        Kit::Role role = Kit::Role::quaternary;
        qreal alpha = 1.0;
        bool gestrichelt = false;

        bool operator==(const Rand&) const = default;
    };

    explicit Kapsel(QWidget* parent = nullptr);

    void setTeile(std::vector<Teil> teile);
    const std::vector<Teil>& teile() const { return m_teile; }
    void setInsets(int horizontal, int vertical);
    QMargins insets() const { return m_insets; }
    void setAbstand(int spacing);
    void setFuellung(std::optional<Fuellung> fuellung);
    const std::optional<Fuellung>& fuellung() const { return m_fuellung; }
    void setRand(std::optional<Rand> rand);
    const std::optional<Rand>& rand() const { return m_rand; }
    // None: a capsule with fully rounded ends.
    void setEckenRadius(std::optional<qreal> radius);

    // Interactive capsules take focus and react to clicks.
    void setInteraktiv(bool interaktiv);
    bool interaktiv() const { return m_interaktiv; }
    // A menu opened by a click (not owned).
    void setMenu(QMenu* menu);

    // The texts of the row, joined by blanks (what a reader hears).
    QString sichtbarerText() const;

    // A shortenable capsule narrows below its text and ends its last text in "…".
    void setKuerzbar(bool kuerzbar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void oeffneMenu();
    QFont schrift(const Teil& teil) const;
    QSize teilGroesse(const Teil& teil) const;

    std::vector<Teil> m_teile;
    QMargins m_insets{8, 3, 8, 3};
    int m_abstand = Kit::space::capsuleGap;
    std::optional<Fuellung> m_fuellung;
    std::optional<Rand> m_rand;
    std::optional<qreal> m_radius;
    bool m_interaktiv = false;
    QPointer<QMenu> m_menu;
    bool m_kuerzbar = false;
};

} // namespace kx
