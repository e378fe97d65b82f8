#pragma once

#include "model/Prozessvorlage.h"
#include "ui/kit/RundeFlaeche.h"

#include <QHash>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kx {

class PersonStore;
class ProzessSchrittZeile;
class ZeilenListe;

// The collapsible card of one template in the library (collapsed at first).
// Every field writes the whole template to the pool at once; it reads the
// pool's template with its id, or the one it was last drawn with when the
// pool no longer holds it.
class ProzessvorlageKarte : public RundeFlaeche {
    Q_OBJECT
public:
    ProzessvorlageKarte(PersonStore& personen, const Prozessvorlage& vorlage, QWidget* parent = nullptr);

    const QUuid& vorlageId() const { return m_gezeigt.id; }
    void zeigen(const Prozessvorlage& vorlage);

    bool aufgeklappt() const;
    void setAufgeklappt(bool auf);


Q_SIGNALS:
    void loeschenGewuenscht(const Prozessvorlage& vorlage);

private:
    void bauKopf(QVBoxLayout* spalte);
    void bauInhalt(QVBoxLayout* spalte);
    Prozessvorlage gelesen() const;
    void schreiben(const std::function<void(Prozessvorlage&)>& aenderung);
    void zeigeSchritte(const Prozessvorlage& vorlage);
    QWidget* neueSchrittZeile(const QString& schluessel);
    void zeigeSchritt(QWidget* zeile, const QString& schluessel);

    PersonStore& m_personen;
    Prozessvorlage m_gezeigt;
    QToolButton* m_klappe;
    QLabel* m_nummer;
    QLabel* m_symbol;
    QLineEdit* m_name;
    QComboBox* m_kategorie;
    QLabel* m_anzahl;
    QToolButton* m_loeschen;
    QWidget* m_inhalt;
    QPlainTextEdit* m_beschreibung;
    ZeilenListe* m_schritte;
    // Each row key's place among the steps as last drawn.
    QHash<QString, qsizetype> m_stellen;
    QPushButton* m_hinzufuegen;
    QUuid m_neuerSchritt; // the step just added, until its row has the keyboard
};

} // namespace kx
