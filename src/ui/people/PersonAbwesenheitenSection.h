#pragma once

#include "model/Verfuegbarkeit.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QDate;
class QLabel;

namespace kx {

class PersonStore;
class ZahlFeld;
class ZeilenListe;

// The absences of one member of staff: a row per period (kind, from, to,
// share still available), ordered by start for the display only, and the
// button that adds a week of holiday from today. Written through at once;
// rows are kept by entry id and move when a start moves.
class PersonAbwesenheitenSection : public QWidget {
    Q_OBJECT
public:
    PersonAbwesenheitenSection(PersonStore& personen, const QUuid& personId, QWidget* parent = nullptr);

    void aktualisieren();
    // Appends a holiday from the start of today to the start of the day a week later.
    void hinzufuegen();
    void entfernen(const QUuid& id);
    // Changes one entry of the person's list, found by its id.
    void aendern(const QUuid& id, const std::function<void(Verfuegbarkeit&)>& aenderung);

    // The entries in display order: by start, equal starts in stored order.
    static std::vector<Verfuegbarkeit> sortiert(std::vector<Verfuegbarkeit> liste);

private:
    QWidget* machZeile(const QString& schluessel);
    void zeigeWerte(QWidget* zeile, const QString& schluessel);
    void datumFestlegen(const QUuid& id, const QDate& tag, bool von);

    PersonStore& m_personen;
    QUuid m_personId;
    QLabel* m_leer;
    ZeilenListe* m_liste;
    // The shown entries in display order, and each row's key's place among them.
    std::vector<Verfuegbarkeit> m_eintraege;
    QHash<QString, qsizetype> m_stellen;
    QUuid m_neu; // the period just added, until its row has the keyboard
};

} // namespace kx
