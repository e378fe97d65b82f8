#pragma once

#include "model/Project.h"
#include "ui/kit/Kit.h"
#include "ui/sprints/AufgabenListe.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace kx {

class ZahlFeld;

// One column of the Kanban board: short label, card count and limit, the
// WIP field, the cards. Tinted orange while over its limit.
class KanbanSpalte : public QWidget {
    Q_OBJECT
public:
    static constexpr int breite = 190;

    // `setzen` stores a typed limit (none: remove it).
    KanbanSpalte(ProjektAufgabe::Status status, AufgabenListe::Aktionen aktionen,
                 std::function<void(ProjektAufgabe::Status, std::optional<qint64>)> setzen, QWidget* parent = nullptr);

    ProjektAufgabe::Status status() const { return m_status; }
    void folgen(const Project& p);

    QString anzahlText() const;
    // "/ 3", empty without a limit; orange while over it.
    QString limitText() const;
    Kit::Role limitRolle() const { return m_limitRolle; }
    bool ueber() const { return m_ueber; }
    bool zeigtDreieck() const;
    bool zeigtLeer() const;
    ZahlFeld* wipFeld() const { return m_wip; }
    AufgabenListe* liste() const { return m_liste; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    ProjektAufgabe::Status m_status;
    std::function<void(ProjektAufgabe::Status, std::optional<qint64>)> m_setzen;
    std::optional<qint64> m_gespeichert;
    bool m_ueber = false;
    Kit::Role m_limitRolle = Kit::Role::tertiary;
    QLabel* m_anzahl;
    QLabel* m_limit;
    QLabel* m_dreieck;
    ZahlFeld* m_wip;
    AufgabenListe* m_liste;
    QLabel* m_leer;
};

} // namespace kx
