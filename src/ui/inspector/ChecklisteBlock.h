#pragma once

#include "ui/inspector/InspektorPfad.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kx {

class PunktListe;

// The content of "Checkliste / DoD": the task's items, then the field for a
// new one, added with Return or the plus button.
class ChecklisteBlock : public QWidget {
    Q_OBJECT
public:
    explicit ChecklisteBlock(const InspektorPfad& pfad, QWidget* parent = nullptr);

    void zeigen(const ProjektAufgabe& aufgabe);

    PunktListe* liste() const { return m_liste; }
    QLineEdit* neuerPunkt() const { return m_neu; }
    QToolButton* hinzufuegen() const { return m_plus; }

private:
    void punktHinzufuegen();
    void aendernPunkt(const QUuid& id, const std::function<void(ChecklistenPunkt&)>& f);

    const InspektorPfad& m_pfad;
    PunktListe* m_liste;
    QLineEdit* m_neu;
    QToolButton* m_plus;
};

} // namespace kx
