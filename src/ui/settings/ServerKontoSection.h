#pragma once

#include "ui/settings/SettingsSection.h"
#include "ui/settings/SettingsStores.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class Kapsel;

// The section "Server & Konto": the login form while no sync account is
// signed in, else the account with its rights, the manual sync and the
// sign-out. It keeps only what the user types; the account and its token
// live in the sync engine.
class ServerKontoSection : public SettingsSection {
    Q_OBJECT
public:
    explicit ServerKontoSection(SettingsStores stores, QWidget* parent = nullptr);

    // Opens the tenant's user administration; the button shows only with it.
    void setBenutzerVerwaltung(std::function<void(QWidget* parent)> oeffnen);

    bool loggtEin() const { return m_loggtEin; }



private:
    QWidget* baueLoginForm();
    QWidget* baueKontoAnzeige();
    void anmelden();
    void folgeKonto();
    void folgeSync();
    void folgePool();
    void folgeEingaben();
    void setLoggtEin(bool an);
    // Runs on after the window has gone; only the section's own state
    // waits for it to be there.
    static QCoro::Task<> anmeldenLauf(QPointer<ServerKontoSection> self, SettingsStores stores, QString url,
                                      QString tenant, QString user, QString passwort);
    static QCoro::Task<> syncLauf(SettingsStores stores);

    SettingsStores m_stores;
    std::function<void(QWidget*)> m_benutzerVerwaltung;
    bool m_loggtEin = false;

    QWidget* m_loginForm = nullptr;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_tenant = nullptr;
    QLineEdit* m_benutzer = nullptr;
    QLineEdit* m_passwort = nullptr;
    QPushButton* m_anmelden = nullptr;
    QProgressBar* m_anmeldenLaeuft = nullptr;
    QLabel* m_fehler = nullptr;

    QWidget* m_konto = nullptr;
    QLabel* m_angemeldetAls = nullptr;
    QLabel* m_kontoURL = nullptr;
    Kapsel* m_admin = nullptr;
    Kapsel* m_anlage = nullptr;
    QPushButton* m_abmelden = nullptr;
    QPushButton* m_verwalten = nullptr;
    QWidget* m_warnung = nullptr;
    QPushButton* m_sync = nullptr;
    QProgressBar* m_syncLaeuft = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_letzterSync = nullptr;
};

} // namespace kx
