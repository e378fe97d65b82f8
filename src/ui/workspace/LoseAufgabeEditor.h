#pragma once

#include "model/LoseAufgabe.h"
#include "ui/kit/SheetFrame.h"

#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kx {

class ZahlFeld;

class DatumFeld;
class PersonStore;
class ZeilenListe;
class WachsFeld;

// The sheet that edits one loose to-do ("Thema bearbeiten"). It keeps only
// the to-do's id: every change looks the to-do up in the people store and
// writes it through at once (the effort when its field is left, as a number
// field does, and a log entry typed but not yet added when the sheet
// closes); "Fertig" only closes. A to-do that is gone shows an empty sheet
// and takes no writes. A field the user is typing in
// is never reset by its own write or by a sync update.
class LoseAufgabeEditor : public SheetFrame {
    Q_OBJECT
public:
    LoseAufgabeEditor(const QUuid& aufgabeId, PersonStore& personen, QWidget* parent = nullptr);
    ~LoseAufgabeEditor() override;

    const QUuid& aufgabeId() const { return m_id; }
    // The to-do as stored now; none when it is gone.
    const LoseAufgabe* aufgabe() const;

    // Appends the typed log entry (trimmed) and empties the input.
    void eintragHinzufuegen();
    // Asks, then deletes the to-do and closes the sheet.
    void loeschenFragen();
    // Sets the due date's day as a user picks it, keeping the shown time of day.
    void tagGewaehlt(const QDate& tag);

    // The texts of the log rows as shown, top first.
    QStringList verlaufTexte() const;

    void done(int ergebnis) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void baueKopf();
    QWidget* baueFormular();
    void baueFuss();
    QWidget* feld(const QString& titel, QWidget* control);
    QWidget* baueVerlauf();
    void zeigen();
    void verlaufZeigen(const LoseAufgabe& a);
    QWidget* machVerlaufZeile(const QString& schluessel);
    void verlaufZeileZeigen(QWidget* zeile, const QString& schluessel);
    void personenZeigen(const LoseAufgabe& a);
    void aufwandGetippt(const QString& text);
    void schreiben(const std::function<void(LoseAufgabe&)>& aenderung);
    void eintragKnopfPruefen();

    QUuid m_id;
    PersonStore& m_personen;
    QLabel* m_badge = nullptr;
    QWidget* m_formular = nullptr;
    QLineEdit* m_titel = nullptr;
    QComboBox* m_kontext = nullptr;
    QComboBox* m_verantwortlich = nullptr;
    QCheckBox* m_fristAn = nullptr;
    DatumFeld* m_frist = nullptr;
    ZahlFeld* m_aufwand = nullptr;
    WachsFeld* m_beschreibung = nullptr;
    WachsFeld* m_eintrag = nullptr;
    QToolButton* m_eintragKnopf = nullptr;
    QLabel* m_verlaufLeer = nullptr;
    ZeilenListe* m_verlaufZeilen = nullptr;
    std::vector<NotizEintrag> m_verlauf;        // the entries shown, newest first
    QHash<QString, qsizetype> m_verlaufStellen; // row key -> place in m_verlauf
};

} // namespace kx
