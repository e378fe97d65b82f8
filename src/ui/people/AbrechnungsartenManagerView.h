#pragma once

#include "ui/people/KatalogBlatt.h"

#include <QHash>
#include <QUuid>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kx {

class AbrechnungsChip;
class PersonStore;
class ProjectStore;
class RundeFlaeche;
struct Abrechnungsart;

// The tenant-wide billing types as a sheet: add, rename, switch between
// billable and internal, retire and bring back, delete while no booking
// uses a type. Each row shows how many bookings and projects use it.
// Changes the list of types, each saved at once; deleting a type that
// projects offer asks first and takes it out of their selections.
class AbrechnungsartenManagerView : public KatalogBlatt {
    Q_OBJECT
public:
    AbrechnungsartenManagerView(PersonStore& personen, ProjectStore& projekte, QWidget* parent = nullptr);

    // Bookings per billing type over every task and time inbox of every project, in one pass.
    static QHash<QUuid, int> buchungen(const ProjectStore& projekte);
    // How many projects have the type in their selection.
    static int projekte(const ProjectStore& projekte, const QUuid& artId);
    // "3 Buchung(en) · 1 Projekt(e)", each part only when its count is at least 1.
    static QString hinweis(int buchungen, int projekte);

    void aktualisieren();
    void anlegen();
    void loeschen(const QUuid& id);
    void umbenennen(const QUuid& id, const QString& name);
    void umschaltenFakturierbar(const QUuid& id);
    void umschaltenStillgelegt(const QUuid& id);

    struct Zeile {
        QUuid id;
        RundeFlaeche* widget;
        QLineEdit* name;
        AbrechnungsChip* chip;
        QLabel* hinweis;
        QToolButton* stilllegen;
        QToolButton* loeschen;
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    QLineEdit* neu() const { return m_neu; }
    AbrechnungsChip* neuChip() const { return m_neuChip; }
    QPushButton* anlegenKnopf() const { return m_anlegen; }

private:
    Zeile baueZeile(const Abrechnungsart& art);
    void zeigeZeile(const Zeile& z, const Abrechnungsart& art, int buchungen);
    // Changes the first type with the id and saves; nothing when it is gone.
    void aendern(const QUuid& id, const std::function<void(Abrechnungsart&)>& aenderung);
    // Takes a deleted type out of every project's selection.
    void auswahlBereinigen(const QUuid& id);

    PersonStore& m_personen;
    ProjectStore& m_projekte;
    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
    QLineEdit* m_neu;
    AbrechnungsChip* m_neuChip;
    QPushButton* m_anlegen;
};

} // namespace kx
