#pragma once

#include "model/Abrechnungsart.h"
#include "ui/people/KatalogBlatt.h"

#include <QHash>
#include <QUuid>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kx {

class AbrechnungsChip;
class PersonStore;
class ProjectStore;
class ZeilenListe;

// The tenant-wide billing types as a sheet: add, rename, switch between
// billable and internal, retire and bring back, delete while no booking
// uses a type. Each row shows how many bookings and projects use it.
// Changes the list of types, each saved at once; deleting a type that
// projects offer asks first and takes it out of their selections. Rows are
// kept by type id.
class AbrechnungsartenManagerView : public KatalogBlatt {
    Q_OBJECT
public:
    AbrechnungsartenManagerView(PersonStore& personen, ProjectStore& projekte, QWidget* parent = nullptr);

    // Bookings per billing type over every task and time inbox of every project, in one pass.
    static QHash<QUuid, int> buchungen(const ProjectStore& projekte);
    // How many projects have the type in their selection.
    static int projekte(const ProjectStore& projekte, const QUuid& artId);
    // "3 Buchungen · 1 Projekt", each part only when its count is at least 1.
    static QString hinweis(int buchungen, int projekte);

    void aktualisieren();
    void anlegen();
    void loeschen(const QUuid& id);
    void umbenennen(const QUuid& id, const QString& name);
    void umschaltenFakturierbar(const QUuid& id);
    void umschaltenStillgelegt(const QUuid& id);

private:
    QWidget* machZeile(const QString& schluessel);
    void zeigeZeile(QWidget* zeile, const QString& schluessel);
    // Changes the first type with the id and saves; nothing when it is gone.
    void aendern(const QUuid& id, const std::function<void(Abrechnungsart&)>& aenderung);
    // Takes a deleted type out of every project's selection.
    void auswahlBereinigen(const QUuid& id);

    PersonStore& m_personen;
    ProjectStore& m_projekte;
    ZeilenListe* m_liste = nullptr;
    // The shown types, each row's key's place among them, and the bookings per type.
    std::vector<Abrechnungsart> m_arten;
    QHash<QString, qsizetype> m_stellen;
    QHash<QUuid, int> m_buchungen;
    QLineEdit* m_neu;
    AbrechnungsChip* m_neuChip;
    QPushButton* m_anlegen;
};

} // namespace kx
