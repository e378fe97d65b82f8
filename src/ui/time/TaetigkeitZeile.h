#pragma once

#include "model/Abrechnungsart.h"
#include "model/Person.h"
#include "model/Taetigkeit.h"
#include "ui/kit/ZahlFeld.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kx {

class DatumFeld;
class Kapsel;

// The editable row of one time booking: date, hours, person, billing and
// note in place, an optional attach button and a discard button that asks
// first. The row holds no copy of the entry: it reads it through the
// caller's binding when drawn and writes the whole entry back at every
// change; what a write or a discard means is the caller's business.
class TaetigkeitZeile : public QFrame {
    Q_OBJECT
public:
    struct Bindung {
        std::function<Taetigkeit()> lesen;
        std::function<void(const Taetigkeit&)> schreiben;
    };
    struct Angebot {
        std::vector<Person> personen;
        std::optional<Person> ichSelbst;  // offers "Mir zuweisen"
        std::vector<Abrechnungsart> arten; // empty: a billable/internal toggle instead of the menu
        std::vector<Abrechnungsart> alleArten; // only to name the entry's type

        bool operator==(const Angebot&) const = default;
    };

    // zusatz (may be null) is shown under the note and taken over.
    TaetigkeitZeile(Bindung t, Angebot angebot, std::function<void()> onLoeschen,
                    std::function<void()> onAnhang = {}, QWidget* zusatz = nullptr, QWidget* parent = nullptr);

    // New choices (persons, billing types) for the same entry; redraws.
    void setAngebot(Angebot angebot);
    // Reads the entry again and shows it; fields being typed in keep their text.
    void aktualisieren();

    // Display texts as the user sees them.
    QString personText() const;
    QString abrechnungText() const;
    // The question shown before discarding.
    QString loeschNachricht() const;

    ZahlFeld* stundenFeld() const { return m_stunden; }
    // Null while the project offers no billing types.
    QMenu* abrechnungsMenu() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void aendere(const std::function<void(Taetigkeit&)>& aenderung);
    void stundenUebernehmen(const std::optional<double>& wert);
    void fuellePersonMenu(const Taetigkeit& t);
    void fuelleAbrechnung(const Taetigkeit& t);
    void notizHoeheAnpassen(int breite = -1);
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void fragen();
    QString artName(const Taetigkeit& t) const;

    Bindung m_t;
    Angebot m_angebot;
    std::function<void()> m_onLoeschen;
    std::function<void()> m_onAnhang;
    DatumFeld* m_datum;
    ZahlFeld* m_stunden;
    QToolButton* m_person;
    QMenu* m_personMenu;
    Kapsel* m_chip;
    QMenu* m_artMenu;
    QToolButton* m_anhang = nullptr;
    QToolButton* m_loeschen;
    QPlainTextEdit* m_notiz;
    bool m_zeigt = false; // filling the fields from the entry, not the user typing
};

} // namespace kx
