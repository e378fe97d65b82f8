#pragma once

#include "ui/board/BoardAktionen.h"
#include "ui/kit/Kit.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kx {

class EintragListe;

// A group of the Board outside the gate cards: the section of one kind
// (projects without gates) or "Ohne Gate" (below the gates). Header with
// fold button, title and open count, then the entries and, for a kind,
// its add button.
class GruppenAbschnitt : public QWidget {
    Q_OBJECT
public:
    // A section of one kind.
    GruppenAbschnitt(ProjektAufgabe::Art art, const BoardAktionen& aktionen, QWidget* parent = nullptr);
    // The section "Ohne Gate".
    explicit GruppenAbschnitt(const BoardAktionen& aktionen, QWidget* parent = nullptr);

    // Null project: an empty group.
    void folgen(const Project* projekt);
    EintragListe* liste() const { return m_liste; }
    QString key() const { return m_key; }

private:
    void bauen(const QString& titel, const QString& symbol, Kit::Text stil);

    std::optional<ProjektAufgabe::Art> m_art;
    BoardAktionen m_aktionen;
    QString m_key;
    QToolButton* m_chevron = nullptr;
    QLabel* m_offen = nullptr;
    QWidget* m_inhalt = nullptr;
    QLabel* m_leer = nullptr;
    EintragListe* m_liste = nullptr;
};

} // namespace kx
