#pragma once

#include "model/Person.h"
#include "sync/ServerClient.h"

#include <QWidget>

#include <functional>
#include <vector>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kx {

class CheckboxLikeToggle;
class GekuerzteZeile;
class PersonPicker;

// One server user in the user administration: the row with its three
// checkboxes and the password key, and under it the person line with the
// linked pool person. It changes nothing itself: it reports what the user
// asks for and shows what it is given.
class BenutzerZeile : public QWidget {
    Q_OBJECT
public:
    // angebot: the persons the picker lists when opened.
    BenutzerZeile(const ServerClient::BenutzerInfo& benutzer, bool istIch, std::function<std::vector<Person>()> angebot,
                  QWidget* parent = nullptr);

    const ServerClient::BenutzerInfo& benutzer() const { return m_benutzer; }
    void setBenutzer(const ServerClient::BenutzerInfo& benutzer);
    // The linked person, and the proposal by name (shown only while nobody is linked).
    void setZuordnung(const std::optional<Person>& verknuepft, const std::optional<Person>& vorschlag);

    GekuerzteZeile* nameLabel() const { return m_name; }
    GekuerzteZeile* usernameLabel() const { return m_username; }
    QLabel* symbol() const { return m_symbol; }
    CheckboxLikeToggle* adminSchalter() const { return m_admin; }
    CheckboxLikeToggle* anlageSchalter() const { return m_anlage; }
    CheckboxLikeToggle* aktivSchalter() const { return m_aktiv; }
    QToolButton* passwortKnopf() const { return m_passwort; }
    PersonPicker* picker() const { return m_picker; }
    QPushButton* vorschlagKnopf() const { return m_vorschlagKnopf; }
    QLabel* duBistLabel() const { return m_duBist; }
    const std::optional<Person>& vorschlag() const { return m_vorschlag; }

Q_SIGNALS:
    // One checkbox asks for a value: its wire key and the new value.
    void aendernGewuenscht(const QString& schluessel, bool wert);
    void passwortGewuenscht();
    void zuordnen(const std::optional<QUuid>& personId);

private:
    QWidget* baueZeile();
    QWidget* bauePersonZeile(std::function<std::vector<Person>()> angebot);
    CheckboxLikeToggle* schalter(const QString& label, const QString& schluessel, QWidget* parent);

    ServerClient::BenutzerInfo m_benutzer;
    bool m_istIch;
    QLabel* m_symbol = nullptr;
    GekuerzteZeile* m_name = nullptr;
    GekuerzteZeile* m_username = nullptr;
    CheckboxLikeToggle* m_admin = nullptr;
    CheckboxLikeToggle* m_anlage = nullptr;
    CheckboxLikeToggle* m_aktiv = nullptr;
    QToolButton* m_passwort = nullptr;
    PersonPicker* m_picker = nullptr;
    QPushButton* m_vorschlagKnopf = nullptr;
    QLabel* m_duBist = nullptr;
    std::optional<Person> m_vorschlag;
};

} // namespace kx
