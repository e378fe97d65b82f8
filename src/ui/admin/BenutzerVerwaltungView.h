#pragma once

#include "model/Person.h"
#include "sync/ServerClient.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>

#include <map>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class ZeilenListe;

class BenutzerZeile;
class CheckboxLikeToggle;
class PersonStore;
class SeitenLeiste;
class SyncEngine;

// The tenant's users on the sync server for a tenant administrator: their
// two rights and the active mark, a new password, new users, and under
// each user the pool person that stands for it. Every change goes to the
// server at once and the list is reloaded; only the person links are kept
// locally, in the people pool.
class BenutzerVerwaltungView : public SheetFrame {
    Q_OBJECT
public:
    BenutzerVerwaltungView(SyncEngine& sync, PersonStore& personen, QWidget* parent = nullptr);
    ~BenutzerVerwaltungView() override;

    // The sheet over parent; the settings' "Benutzer verwalten …".
    static BenutzerVerwaltungView* oeffnen(SyncEngine& sync, PersonStore& personen, QWidget* parent);

    // The persons the picker of a server user offers: unlinked ones and the
    // user's own, by name in code-point order of the composed text, stable.
    static std::vector<Person> waehlbar(const QString& benutzerId, const std::vector<Person>& personen);
    // Unlinks every person linked to the user, then links the chosen one (none: nobody).
    // False, changing nothing, when the chosen person is gone from the pool.
    [[nodiscard]] static bool setzeZuordnung(PersonStore& personen, const QString& benutzerId, const std::optional<QUuid>& personId);

    const std::vector<ServerClient::BenutzerInfo>& benutzer() const { return m_benutzer; }
    // Entries of the last answer that could not be read and are not listed.
    int unlesbar() const { return m_unlesbar; }
    // Rows are made for one page of users at a time: a tenant of any size
    // costs the widgets of one page.
    SeitenLeiste* seitenLeiste() const { return m_blaettern; }
    void zeigeSeite(int seite);
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }

    BenutzerZeile* zeile(const QString& benutzerId) const;
    QList<BenutzerZeile*> zeilen() const;
    QLineEdit* usernameFeld() const { return m_neuUsername; }
    QLineEdit* nameFeld() const { return m_neuName; }
    QLineEdit* passwortFeld() const { return m_neuPasswort; }
    CheckboxLikeToggle* tenantAdminSchalter() const { return m_neuTenantAdmin; }
    CheckboxLikeToggle* projekteSchalter() const { return m_neuProjekte; }
    QPushButton* anlegenKnopf() const { return m_anlegen; }
    QPushButton* fertigKnopf() const { return m_fertig; }
    QLabel* fehlerZeile() const { return m_fehlerZeile; }
    QLabel* hinweisZeile() const { return m_hinweis; }
    QLabel* ohneKontoZeile() const { return m_ohneKonto; }
    QLabel* tenantZeile() const { return m_tenant; }
    // The open password dialog, if any, with its field.
    QDialog* passwortDialog() const { return m_passwortDialog; }
    QLineEdit* passwortDialogFeld() const;

    // Loads the user list (the sheet does this once when shown).
    void laden();
    std::optional<ServerClient> client();
    void ladenBeendet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* baueListe();
    QWidget* baueForm();
    void listeZeigen(std::vector<ServerClient::BenutzerInfo> liste);
    void seiteZeigen(int seite);
    void zuordnungFolgen();
    void formPruefen();
    void setFehler(std::optional<QString> text);
    void anlegen();
    void aendern(const QString& id, const QByteArray& body);
    void passwortFragen(const ServerClient::BenutzerInfo& benutzer);
    void passwortSetzen(const QString& id, const QString& passwort);
    BenutzerZeile* neueZeile(const ServerClient::BenutzerInfo& benutzer);
    void zeileZuordnen(BenutzerZeile* zeile) const;

    static QCoro::Task<> ladeLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client, int nummer);
    static QCoro::Task<> anlegenLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client, QByteArray body);
    static QCoro::Task<> aendernLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client, QString id,
                                     QByteArray body);

    SyncEngine& m_sync;
    PersonStore& m_personen;
    std::vector<ServerClient::BenutzerInfo> m_benutzer;
    std::vector<std::size_t> m_eindeutig; // the first entry of each id, in server order
    int m_unlesbar = 0;
    bool m_laedt = true;
    bool m_geladenEinmal = false;
    std::optional<QString> m_fehler;
    int m_ladeNummer = 0; // only the newest load's answer is taken

    QLabel* m_tenant;
    QWidget* m_ladeZeile;
    QScrollArea* m_scroll;
    QWidget* m_liste;
    ZeilenListe* m_zeilen;
    QHash<QString, std::size_t> m_stelleVon; // user id -> place in m_benutzer
    QLineEdit* m_neuUsername;
    QLineEdit* m_neuName;
    QLineEdit* m_neuPasswort;
    CheckboxLikeToggle* m_neuTenantAdmin;
    CheckboxLikeToggle* m_neuProjekte;
    QPushButton* m_anlegen;
    QLabel* m_ohneKonto;
    QLabel* m_fehlerZeile;
    QLabel* m_hinweis;
    SeitenLeiste* m_blaettern;
    QPushButton* m_fertig;
    QPointer<QDialog> m_passwortDialog;
};

} // namespace kx
