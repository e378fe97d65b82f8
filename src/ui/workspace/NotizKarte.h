#pragma once

#include "model/Project.h"

#include <QFrame>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

// The card of one note in the notes list: origin, title, state and
// project, the current text, its versions and suggestions, and the actions
// its state allows. It shows one set of values and says what the user
// asked for; the screen does the work.
class NotizKarte : public QFrame {
    Q_OBJECT
public:
    // Everything the card shows; a card is rebuilt only when this changes.
    struct Daten {
        Notiz notiz;
        std::optional<QString> projektId; // none: "Projekt fehlt"
        QString projektName;
        Project::NotizWirkung wirkung;
        std::optional<QUuid> laueft;
        bool kiAktiv = true;
        bool kiKonfiguriert = false;
        std::optional<QString> kiHinweis;
        bool nurImSpeicher = false; // a draft benutzer.json does not hold

        bool operator==(const Daten&) const = default;
    };

    // korrektur: the unsaved correction text, none for the current text.
    NotizKarte(Daten daten, const std::optional<QString>& korrektur, bool korrekturOffen, QWidget* parent = nullptr);

    const Daten& daten() const { return m_daten; }
    void setDaten(Daten daten, const std::optional<QString>& korrektur, bool korrekturOffen);

    // Symbol and label of an origin and a state, as the form and the badge show them.
    static QString herkunftSymbol(Notiz::Herkunft herkunft);
    static QString herkunftLabel(Notiz::Herkunft herkunft);
    static QString zustandLabel(Notiz::Zustand zustand);

Q_SIGNALS:
    void freigeben();
    void verwerfen();
    void neueFassung();
    void auswerten();
    void protokoll();
    void zurueckziehen();
    void ablegen();
    void projektOeffnen(const QString& projektId);
    void korrekturGeaendert(const QString& text);
    void korrekturUmgeschaltet(bool offen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void aufbauen(const std::optional<QString>& korrektur, bool korrekturOffen);
    QWidget* kopfzeile();
    QWidget* entwurfsAktionen();
    QWidget* offeneAktionen(const std::optional<QString>& korrektur, bool korrekturOffen);
    QWidget* korrekturBox(const std::optional<QString>& korrektur, bool korrekturOffen);
    QWidget* aktionsZeile();
    void korrekturPruefen();

    Daten m_daten;
    QWidget* m_inhalt = nullptr;
    QPlainTextEdit* m_korrektur = nullptr;
    QPushButton* m_fassungSichern = nullptr;
};

} // namespace kx
