#pragma once

#include "planning/Zuweisung.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kx {

class ProjectStore;
class ZuordnenModell;

// The sheet "Verantwortliche zuweisen": open tasks without a responsible
// person, one picker each and "Alle auf …" for all; the choices stay in the
// sheet until "Übernehmen" writes them in one change.
class ZuordnenView : public QWidget {
    Q_OBJECT
public:
    ZuordnenView(ProjectStore& projects, QString projectId, std::function<void()> onClose, QWidget* parent = nullptr);

    const Zuweisung::Wahl& wahl() const { return m_wahl; }
    // The picker menu of a row and the menu "Alle auf …", filled as they open.
    std::unique_ptr<QMenu> zeilenMenu(int row);
    QToolButton* alleAuf() const { return m_alleAuf; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QListView* liste() const { return m_liste; }
    QString kopfText() const;
    QString zaehlerText() const;
    // 0: no participants, 1: all done, 2: the list.
    int ansicht() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void menuZeigen(const QModelIndex& index);
    void folgen();
    void waehlen(const QUuid& aufgabeId, const std::optional<QUuid>& beteiligterId);
    void alleAufFragen(const QUuid& beteiligterId);
    void uebernehmen();
    void fussFolgen();
    QWidget* baueKopf();
    QWidget* baueOhneBeteiligte();
    QWidget* baueFertig();
    QWidget* baueListe();
    std::optional<QString> gewaehlterName(const QUuid& aufgabeId) const;

    ProjectStore& m_projects;
    QString m_projectId;
    std::function<void()> m_onClose;
    Zuweisung::Wahl m_wahl;
    std::optional<QUuid> m_alleZiel;

    QLabel* m_anzahl;
    QStackedWidget* m_koerper;
    ZuordnenModell* m_modell;
    QListView* m_liste;
    QToolButton* m_alleAuf;
    QLabel* m_gewaehlt;
    QPushButton* m_uebernehmen;
};

} // namespace kx
