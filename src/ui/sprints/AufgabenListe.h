#pragma once

#include "model/ProjektAufgabe.h"
#include "ui/sprints/AufgabenDelegate.h"

#include <QListView>

#include <functional>
#include <memory>

class QMenu;

namespace kx {

class SprintAufgabenModell;

// A list of task rows or cards, as tall as its rows (the page scrolls, not
// the list). A click on a capsule opens its change menu, on the title or
// card opens the task, on the assignment symbol opens that menu. From the
// keyboard Tab and the arrow keys move a ring among the rows, Space or
// Return opens the task and the menu key its change menu.
class AufgabenListe : public QListView {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void(const QUuid&)> oeffnen;
        std::function<void(const QUuid&, ProjektAufgabe::Status)> status;
        // The assignment menu of a row; none for lists without one.
        std::function<std::unique_ptr<QMenu>(const ProjektAufgabe&, QWidget* parent)> zuordnen;
    };

    AufgabenListe(AufgabenDelegate* delegate, Aktionen aktionen, QWidget* parent = nullptr);

    // Rows as pointers into the record the owner keeps alive.
    void setzen(std::vector<const ProjektAufgabe*> aufgaben);
    SprintAufgabenModell& modell() const { return *m_modell; }

    // The menus of a row as they open (tests use them too).
    std::unique_ptr<QMenu> statusMenu(int row);
    std::unique_ptr<QMenu> zuordnenMenu(int row);
    // Where a part of a row lies, in viewport coordinates.
    QRect teilRect(int row, AufgabenDelegate::Teil teil) const;
    // Clicks a part of a row as the mouse does; menus are shown by exec().
    void klicken(int row, AufgabenDelegate::Teil teil);
    // The hover help of the assignment symbol.
    void setZuordnenHilfe(const QString& text) { m_zuordnenHilfe = text; }
    const QString& zuordnenHilfe() const { return m_zuordnenHilfe; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void anpassen();
    void zeileZeigen();
    AufgabenDelegate::Teil teilBei(const QPoint& pos, int* row) const;
    QStyleOptionViewItem optionFuer(int row) const;

    Aktionen m_aktionen;
    SprintAufgabenModell* m_modell;
    AufgabenDelegate* m_delegate;
    QString m_zuordnenHilfe;
};

} // namespace kx
