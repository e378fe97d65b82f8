#pragma once

#include "sync/ServerClient.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace kx {

class ZeilenListe;

class Kapsel;
class SectionCard;
class SeitenLeiste;
class SyncEngine;
class VerzeichnisWahl;

// "Zugriff (Server)" of a project's Team tab: who may see and edit the
// project on the sync server, with which role. A change applies to the
// shown list at once, the whole list goes to the server, and the server's
// list is loaded again; the server decides what is allowed. A failed read
// keeps the list shown, blocks every change until a read succeeds and
// offers to load again.
class ProjektZugriffSection : public QWidget {
    Q_OBJECT
public:
    ProjektZugriffSection(SyncEngine& sync, QString projectId, QWidget* parent = nullptr);

    // The section for the project; the Team tab places it.
    static ProjektZugriffSection* erstellen(SyncEngine& sync, const QString& projectId, QWidget* parent);

    // Role texts and their labels.
    static QString rollenText(const QString& rolle);

    const std::vector<ServerClient::MitgliedInfo>& mitglieder() const { return m_mitglieder; }
    const std::vector<ServerClient::MitgliedInfo>& verzeichnis() const { return m_verzeichnis; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }

    // The rows shown, in order, one page of members at a time; each has the
    // member's id as property "mitgliedId".
    QList<QWidget*> zeilen() const;
    SeitenLeiste* seitenLeiste() const { return m_blaettern; }
    // The directory users that are no members, behind "Mitglied hinzufügen".
    VerzeichnisWahl* wahl() const { return m_wahl; }
    Kapsel* rollenKapsel(const QString& mitgliedId) const;
    QMenu* rollenMenu(const QString& mitgliedId) const;
    QPushButton* hinzufuegenKnopf() const { return m_hinzufuegen; }
    QLabel* fehlerZeile() const { return m_fehlerZeile; }
    // Shown after a failed read of the members: loads them again.
    QPushButton* erneutKnopf() const { return m_erneut; }
    SectionCard* karte() const { return m_karte; }

    void laden();
    void setRolle(const QString& id, const QString& rolle);
    void hinzufuegen(const ServerClient::MitgliedInfo& eintrag);
    // Asks first ("Zugriff entziehen?"), then removes and saves.
    void entziehen(const ServerClient::MitgliedInfo& mitglied);
    void entfernen(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void speichern();
    void folgen();
    void zeilenZeigen(int seite);
    class Zeile;
    void zeileZeigen(Zeile* zeile, const QString& id);
    QMenu* baueRollenMenu(const ServerClient::MitgliedInfo& mitglied, QWidget* parent);
    void setFehler(std::optional<QString> text);

    static QCoro::Task<> ladeLauf(QPointer<ProjektZugriffSection> self, ServerClient client, QString projectId,
                                  int nummer);
    static QCoro::Task<> speichernLauf(QPointer<ProjektZugriffSection> self, ServerClient client, QString projectId,
                                       std::vector<std::pair<QString, QString>> liste);

    SyncEngine& m_sync;
    QString m_projectId;
    std::vector<ServerClient::MitgliedInfo> m_mitglieder;
    std::vector<ServerClient::MitgliedInfo> m_verzeichnis;
    bool m_laedt = true;
    // Only a list read whole from the server may be changed and sent back.
    bool m_listeGelesen = false;
    bool m_geladenEinmal = false;
    std::optional<QString> m_fehler;
    int m_ladeNummer = 0; // only the newest load's answer is taken

    SectionCard* m_karte;
    QWidget* m_ladeZeile;
    QWidget* m_liste;
    ZeilenListe* m_zeilen;
    QHash<QString, qsizetype> m_stellen; // member id -> place in m_mitglieder, for the page shown
    QPushButton* m_hinzufuegen;
    QMenu* m_hinzufuegenMenu;
    VerzeichnisWahl* m_wahl;
    SeitenLeiste* m_blaettern;
    QLabel* m_fehlerZeile;
    QPushButton* m_erneut;
};

} // namespace kx
