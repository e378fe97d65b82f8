#pragma once

#include "model/Project.h"
#include "ui/kit/Kit.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kx {

class RaciKarte;
class ZeilenListe;

// The RACI matrix of the Team tab: filter bar from six rows on, one card per
// row with the Accountable warning and person pickers per cell, the template,
// the exports and the AI consolidation. Every edit is written at once; a card
// finds its row by the row's id, so a row gone under it takes no edit.
class RaciSection : public QWidget {
    Q_OBJECT
public:
    RaciSection(UebersichtUmgebung umgebung, std::function<void()> onKonsolidieren, QWidget* parent = nullptr);

    struct Warnung {
        Kit::Role farbe;
        QString text;
    };
    // Orange without an Accountable, yellow when the cell names several persons.
    static std::optional<Warnung> accountableWarnung(const RACIEintrag& zeile);
    // The rows that pass the person filter and the text filter, in stored order.
    static std::vector<RACIEintrag> gefiltert(const Project& p, const QString& filter, const std::optional<QUuid>& person);

    // The filter field and the cards in list order, as far as built.
    QLineEdit* suche() const { return m_suche; }
    QList<RaciKarte*> karten() const;
    void setPersonFilter(const std::optional<QUuid>& id);

    // The edits of one card, by row id; nothing happens when the row is gone.
    void zelleSchreiben(const QUuid& zeile, QString RACIEintrag::*feld, const QString& text);
    void nameAnhaengen(const QUuid& zeile, QString RACIEintrag::*feld, const QString& name);
    void ausPool(const QUuid& zeile, QString RACIEintrag::*feld, const Person& person);
    void zeileLoeschen(const QUuid& zeile);
    // Hands a card's pickers the participants and the pool as they are now;
    // called as a picker opens, so no card holds a copy of the pool.
    void pickerFuellen(RaciKarte& karte) const;
    void zeileHinzufuegen();
    void vorlageAnwenden();

private:
    void folgen();
    const RACIEintrag& zeile(const QString& schluessel) const;
    RaciKarte* karte(const QString& schluessel);
    void personMenueFuellen();
    void exportieren(const QString& dateiName, int format);

    UebersichtUmgebung m_u;
    QString m_filter;
    std::optional<QUuid> m_personFilter;
    QPushButton* m_konsolidieren = nullptr;
    QToolButton* m_export;
    QLabel* m_exportFehler = nullptr;
    QLabel* m_verloren; // what was typed into a row a sync deleted
    QWidget* m_filterLeiste;
    QLineEdit* m_suche;
    QToolButton* m_person;
    QLabel* m_zaehler;
    ZeilenListe* m_karten;
    QLabel* m_keine;
    // The shown rows, and each card's key's place among them.
    std::vector<RACIEintrag> m_zeilen;
    QHash<QString, qsizetype> m_stellen;
    QUuid m_neu; // the row just added, until its card has the keyboard
};

} // namespace kx
