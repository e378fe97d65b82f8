#pragma once

#include "ui/budget/PaarZeile.h"
#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace kx {

// One roll-up as a row that paints itself (a project has up to hundreds of
// gates and milestones): the light's symbol, the identifier, the name and
// the plan figure at the right; the bar; the label–value pairs. A clickable
// row reacts over its whole width.
class BudgetZeile : public QWidget {
    Q_OBJECT
public:
    struct Inhalt {
        QString symbol;
        Kit::Role symbolRolle = Kit::Role::secondary;
        QString kennung;
        QString name;
        Kit::Role nameRolle = Kit::Role::primary;
        QString figur;
        Kit::Role figurRolle = Kit::Role::secondary;
        std::optional<double> balken; // none: no filled part
        Kit::Role balkenRolle = Kit::Role::secondary;
        std::vector<PaarZeile::Paar> paare;

        bool operator==(const Inhalt&) const = default;
    };

    explicit BudgetZeile(QWidget* parent = nullptr);

    void setInhalt(Inhalt inhalt);
    const Inhalt& inhalt() const { return m_inhalt; }
    void setKlickbar(bool klickbar);
    bool klickbar() const { return m_klickbar; }
    // The filled width of the bar as painted at the current width.
    int balkenGefuellt() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The pairs go onto further lines where the row is narrow.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;

Q_SIGNALS:
    void geklickt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect balkenBereich() const;
    int zeilenHoehe() const;
    int paarHoehe(int breite) const;

    Inhalt m_inhalt;
    bool m_klickbar = false;
};

} // namespace kx
