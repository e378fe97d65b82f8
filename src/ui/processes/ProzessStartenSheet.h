#pragma once

#include "ui/kit/DatumFeld.h"
#include "ui/kit/SheetFrame.h"

#include <QHash>
#include <QUuid>

#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace kx {

class EmptyState;
class PersonStore;
class ProjectStore;
class ProzessVorlagenZeile;
struct Prozessvorlage;
class ZeilenListe;

// Starts a template of the pool as a running checklist in one project: a
// template chosen from the list grouped by category, a start day, "Starten".
// With an empty pool it offers the standard templates instead.
class ProzessStartenSheet : public SheetFrame {
    Q_OBJECT
public:
    ProzessStartenSheet(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent = nullptr);

    const std::optional<QUuid>& auswahl() const { return m_auswahl; }
    void waehle(const QUuid& vorlageId);
    // Template ids in the order listed.
    std::vector<QUuid> reihenfolge() const;
    // The built rows in list order.
    std::vector<ProzessVorlagenZeile*> zeilen() const;

    QDateEdit* startDatum() const { return m_datum; }
    QPushButton* startenKnopf() const { return m_starten; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    QPushButton* ladenKnopf() const { return m_laden; }
    bool zeigtLeer() const;

    void starten();

private:
    void aktualisieren();
    const Prozessvorlage& vorlage(const QString& schluessel) const;

    ProjectStore& m_projects;
    PersonStore& m_personen;
    QString m_projectId;
    std::optional<QUuid> m_auswahl;
    QStackedWidget* m_stapel;
    QWidget* m_listenSeite;
    QWidget* m_leerSeite;
    QScrollArea* m_scroll;
    ZeilenListe* m_liste;
    std::vector<const Prozessvorlage*> m_vorlagen;  // as listed, valid until the pool changes
    QHash<QString, qsizetype> m_stellen;            // row key -> place in m_vorlagen
    EmptyState* m_leer;
    QPushButton* m_laden;
    QWidget* m_start;
    DatumFeld* m_datum;
    QPushButton* m_abbrechen;
    QPushButton* m_starten;
};

} // namespace kx
