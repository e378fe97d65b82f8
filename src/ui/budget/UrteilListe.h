#pragma once

#include "ui/kit/Kit.h"

#include <QListView>
#include <QUuid>

#include <functional>
#include <vector>

namespace kx {

// A list of figure rows that paint themselves (up to thousands of tasks):
// the light's symbol, an identifier, the title, an optional tag, a small
// figure, the main value in the light's colour in a fixed right column and
// a short note. It takes the height of all its rows, for a scrolling page.
class UrteilListe : public QListView {
    Q_OBJECT
public:
    struct Zeile {
        QUuid id;
        QString symbol;
        Kit::Role rolle = Kit::Role::secondary;
        QString kennung;
        QString titel;
        QString tag;
        QString figur;
        QString wert;
        QString notiz;

        bool operator==(const Zeile&) const = default;
    };

    explicit UrteilListe(QWidget* parent = nullptr);

    // Rows that stay where they are are updated in place; any other change rebuilds the list.
    void setZeilen(std::vector<Zeile> zeilen);
    const std::vector<Zeile>& zeilen() const;
    // A click on a row tells its id; without it rows do not react.
    void setOnKlick(std::function<void(const QUuid&)> onKlick);
    // Where a row lies in the viewport.
    QRect bereich(int zeile) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void hoeheAnpassen();
    void klick(const QModelIndex& index) const;

    class Modell;
    Modell* m_modell;
    std::function<void(const QUuid&)> m_onKlick;
};

} // namespace kx
