#pragma once

#include "ui/team/TeamZugriff.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <vector>

class QToolButton;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace kx {

class AktionsChip;
class Nachzug;
class BeteiligteDublettenView;
class FirmaSection;
class PersonEintrag;
class ZeilenListe;

// The Team tab: a project's participants under their firms in role order,
// then those without a firm; the add row for pool staff, external persons
// and firms; the hint that opens the duplicates sheet; and, for a project on
// the sync server with an account signed in, the server access section.
// Sections and entries are kept by firm and participant id, so a store
// change updates them in place and a field being typed in stays; the tab
// follows its project once per turn of the event loop, while shown.
class ProjectTeamView : public QWidget {
    Q_OBJECT
public:
    ProjectTeamView(const TeamZugriff& zugriff, QWidget* parent = nullptr);

    // Shows the stores as they are now.
    void aktualisieren();

    void umschalten(const QUuid& beteiligterId);
    void dublettenZeigen();
    // What was typed into a firm or person a sync deleted, until the user types here again.
    QLabel* verloren() const { return m_verloren; }

private:
    QWidget* hinzufuegenZeile();
    void mitarbeiterMenuFuellen();
    void uebernehmen(const Person& person);
    void externHinzufuegen();
    void firmaHinzufuegen();
    // Puts the keyboard into the record just added, once its row is built.
    void neuFokussieren();
    PersonEintrag* eintragAufsuchen(const QString& beteiligterId);
    PersonEintrag* machEintrag(const QString& beteiligterId);
    void eintragZeigen(QWidget* eintrag, const QString& beteiligterId);
    FirmaSection* machFirma(const QString& firmaId);
    void firmaZeigen(QWidget* section, const QString& firmaId);
    void hinweisZeigen(std::size_t paare);
    void zugriffZeigen(const Project* p);
    void verlust(QWidget* zeile, const QString& getippt);

    TeamZugriff m_z;
    Nachzug* m_nachzug;
    QSet<QUuid> m_offen;
    QUuid m_neuePerson;
    QUuid m_neueFirma;
    AktionsChip* m_hinweis;
    QLabel* m_verloren;
    // What the lists show now: the participants by id, and each firm with
    // its count and the participants listed under it, by firm id.
    struct FirmaDaten {
        ProjektFirma firma;
        std::vector<QString> personen;
        int anzahl;
    };
    QHash<QString, Beteiligter> m_beteiligte;
    QHash<QString, FirmaDaten> m_firmen;
    ZeilenListe* m_firmenListe;
    QWidget* m_ohneFirma;
    ZeilenListe* m_ohneFirmaListe;
    QToolButton* m_mitarbeiter;
    QMenu* m_mitarbeiterMenu;
    QVBoxLayout* m_zugriffPlatz;
    QWidget* m_zugriff = nullptr;
    QPointer<BeteiligteDublettenView> m_blatt;
};

} // namespace kx
