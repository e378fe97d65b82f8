#pragma once

#include "model/Verfuegbarkeit.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kx {

class PersonStore;
class ZahlFeld;

// The absences of one member of staff: a row per period (kind, from, to,
// share still available), ordered by start for the display only, and the
// button that adds a week of holiday from today. Written through at once.
class PersonAbwesenheitenSektion : public QWidget {
    Q_OBJECT
public:
    PersonAbwesenheitenSektion(PersonStore& personen, const QUuid& personId, QWidget* parent = nullptr);

    void aktualisieren();
    // Appends a holiday from the start of today to the start of the day a week later.
    void hinzufuegen();
    void entfernen(const QUuid& id);
    // Changes one entry of the person's list, found by its id.
    void aendern(const QUuid& id, const std::function<void(Verfuegbarkeit&)>& aenderung);

    // The entries in display order: by start, equal starts in stored order.
    static std::vector<Verfuegbarkeit> sortiert(std::vector<Verfuegbarkeit> liste);

    struct Zeile {
        QUuid id;
        QWidget* widget;
        QComboBox* art;
        QDateEdit* von;
        QDateEdit* bis;
        ZahlFeld* prozent;
        QToolButton* entfernen;
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    QLabel* leerText() const { return m_leer; }
    QToolButton* hinzufuegenKnopf() const { return m_hinzu; }

private:
    Zeile baueZeile(const Verfuegbarkeit& v);
    void zeigeWerte(const Zeile& z, const Verfuegbarkeit& v);
    void datumFestlegen(const QUuid& id, QDateEdit* feld, bool von);

    PersonStore& m_personen;
    QUuid m_personId;
    QLabel* m_leer;
    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
    QToolButton* m_hinzu;
};

} // namespace kx
