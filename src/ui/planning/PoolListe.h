#pragma once

#include "model/ProjektAufgabeStatus.h"

#include <QHash>
#include <QListView>
#include <QUuid>

#include <functional>
#include <map>
#include <vector>

class QMenu;

namespace kx {

class PoolModell;
struct PoolZeile;

// Size hints of a row's kit blocks by what they show: measuring the rows
// of a large pool then builds a block only for each status, name and date
// not seen before, not for every row.
class PoolMasse {
public:
    template<class Machen> QSize groesse(const QString& schluessel, const Machen& machen)
    {
        auto it = m_groessen.constFind(schluessel);
        if (it == m_groessen.cend())
            it = m_groessen.insert(schluessel, machen()->sizeHint());
        return *it;
    }
    // The width of a text in one of the row's fonts (`schrift` names which),
    // shaped once: the layout asks for a pool's height at several widths.
    template<class Schrift> int breite(QChar schrift, const QString& text, const Schrift& font)
    {
        const QString schluessel = schrift + text;
        auto it = m_breiten.constFind(schluessel);
        if (it == m_breiten.cend())
            it = m_breiten.insert(schluessel, QFontMetrics(font()).horizontalAdvance(text));
        return *it;
    }
    void vergessen()
    {
        m_groessen.clear();
        m_breiten.clear();
    }

private:
    QHash<QString, QSize> m_groessen;
    QHash<QString, int> m_breiten;
};

// The rows of the ready work pool. Each row is drawn from its model entry;
// a click on the status capsule opens the status menu, on "Abnehmen" or
// "Ablehnen" decides a review task, and anywhere else opens the task. By
// keyboard, Return opens the task, Space the status menu and the menu key
// the row's actions. The list is as tall as its rows; the page around it
// scrolls.
class PoolListe : public QListView {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void(const QUuid& aufgabeId)> onOpenTask;
        std::function<void(const QUuid& aufgabeId, ProjektAufgabeStatus neu)> onStatus;
        std::function<void(const QUuid& pruefAufgabeId, bool angenommen)> onEntscheiden;
    };

    // Where a click lands in a row.
    enum class Ziel { zeile, status, abnehmen, ablehnen, auge };

    PoolListe(PoolModell& modell, Aktionen aktionen, QWidget* parent = nullptr);

    PoolModell& modell() const { return m_modell; }
    // The area of one part of a row, in viewport coordinates; empty when the row has none.
    QRect bereich(const QUuid& aufgabeId, Ziel ziel) const;
    // The status menu of a row, as a click on its capsule opens it.
    QMenu* statusMenu(const QUuid& aufgabeId);
    // The row's actions for the keyboard (menu key, Shift+F10) and the right
    // button: open, and on a review task accept or reject.
    QMenu* zeilenMenu(const QUuid& aufgabeId);

    // The rows' lines follow the width, and with them the list's height.
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height of row `zeile` at a row width of `zeilenBreite`.
    int zeilenHoehe(int zeile, int zeilenBreite) const;
    // How many times a row was measured (for tests: a change measures again
    // only the rows it changed).
    qint64 gemesseneZeilen() const { return m_gemessen; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& erste, const QModelIndex& letzte, const QList<int>& rollen = QList<int>()) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    Ziel zielBei(const QModelIndex& index, const QPoint& punkt) const;
    void hoeheAnpassen();
    // How wide a row is in a list `listenBreite` wide.
    int zeilenBreite(int listenBreite) const;

    PoolModell& m_modell;
    Aktionen m_aktionen;
    QPersistentModelIndex m_gedrueckt;
    // Measured row heights per row width, -1 where not measured yet.
    // Measuring a row builds its parts, and layouts ask for the list's
    // height again and again: a large pool took seconds per change.
    mutable std::map<int, std::vector<int>> m_hoehen;
    mutable PoolMasse m_masse;
    mutable qint64 m_gemessen = 0;
};

} // namespace kx
