#pragma once

#include "stores/RecordList.h"
#include "ui/team/TeamZugriff.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QMenu;
class QVBoxLayout;

namespace kx {

class AktionsChip;
class BeteiligteDublettenView;
class FirmaSection;
class PersonEintrag;
class ZeilenListe;

// The Team tab: a project's participants under their firms in role order,
// then those without a firm; the add row for pool staff, external persons
// and firms; the hint that opens the duplicates sheet; and, for a project on
// the sync server with an account signed in, the server access section.
// Sections and entries are kept by firm and participant id, so a store
// change updates them in place and a field being typed in stays.
class ProjectTeamView : public QWidget {
    Q_OBJECT
public:
    ProjectTeamView(const TeamZugriff& zugriff, QWidget* parent = nullptr);

    // Shows the stores as they are now.
    void aktualisieren();

    // The firm sections in display order.
    QList<FirmaSection*> firmen() const;
    FirmaSection* firma(const QUuid& id) const;
    PersonEintrag* eintrag(const QUuid& beteiligterId) const;
    // The entries listed under "Ohne Firma", in order.
    QList<PersonEintrag*> ohneFirma() const;
    QWidget* ohneFirmaGruppe() const { return m_ohneFirma; }
    AktionsChip* dublettenHinweis() const { return m_hinweis; }
    QToolButton* mitarbeiterKnopf() const { return m_mitarbeiter; }
    QMenu* mitarbeiterMenu() const { return m_mitarbeiterMenu; }
    QPushButton* externKnopf() const { return m_extern; }
    QPushButton* firmaKnopf() const { return m_firmaNeu; }
    QWidget* zugriffSection() const { return m_zugriff; }
    BeteiligteDublettenView* dublettenBlatt() const;

    void umschalten(const QUuid& beteiligterId);
    void dublettenZeigen();

private:
    QWidget* hinzufuegenZeile();
    void mitarbeiterMenuFuellen();
    void uebernehmen(const Person& person);
    void externHinzufuegen();
    void firmaHinzufuegen();
    PersonEintrag* machEintrag(const QString& beteiligterId);
    void eintragZeigen(QWidget* eintrag, const QString& beteiligterId);
    FirmaSection* machFirma(const QString& firmaId);
    void wandernLassen(const QHash<QString, QString>& listeJePerson);
    void hinweisZeigen(std::size_t paare);
    void zugriffZeigen(const Project* p);
    void projekteGeaendert();

    TeamZugriff m_z;
    RecordList<Project>::Ptr m_gesehen; // the record last shown
    QSet<QUuid> m_offen;
    AktionsChip* m_hinweis;
    // What the lists show now, by id: the project's participants and firms.
    QHash<QString, Beteiligter> m_beteiligte;
    QHash<QString, ProjektFirma> m_firmenDaten;
    ZeilenListe* m_firmenListe;
    QWidget* m_ohneFirma;
    ZeilenListe* m_ohneFirmaListe;
    QHash<QString, QWidget*> m_wandernd; // entries between their old and new list, during aktualisieren()
    QToolButton* m_mitarbeiter;
    QMenu* m_mitarbeiterMenu;
    QPushButton* m_extern;
    QPushButton* m_firmaNeu;
    QVBoxLayout* m_zugriffPlatz;
    QWidget* m_zugriff = nullptr;
    QPointer<BeteiligteDublettenView> m_blatt;
};

} // namespace kx
