#pragma once

#include "model/ProjektAufgabeStatus.h"
#include "planning/Board.h"

#include <QListView>

#include <functional>

namespace kx {

class EintragDelegate;
class EintragModell;

// The list of one Board group, as tall as its rows (the page scrolls, not
// the list). A click on a row's status capsule opens its change menu, a
// click anywhere else on the row opens the entry; a click on the done
// header folds the done entries in or out.
class EintragListe : public QListView {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<const Project*()> projekt;
        std::function<void(const QUuid&)> oeffnen;
        std::function<void(const QUuid&, ProjektAufgabeStatus)> status;
        std::function<void()> erledigteUmschalten;
    };

    explicit EintragListe(Aktionen aktionen, QWidget* parent = nullptr);

    void setzen(const Board::Eintraege& eintraege, bool erledigteOffen);
    EintragModell& modell() const { return *m_modell; }

    // The change menu of a row's capsule, filled as it opens (tests use it too).
    std::unique_ptr<QMenu> statusMenu(int row);
    // Where a row's capsule lies, in viewport coordinates.
    QRect kapselRect(int row) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void anpassen();
    void klick(const QModelIndex& index, const QPoint& pos);

    Aktionen m_aktionen;
    EintragModell* m_modell;
    EintragDelegate* m_delegate;
};

} // namespace kx
