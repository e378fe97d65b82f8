#pragma once

#include "ui/team/TeamZugriff.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kx {

class FlowChips;
class KontaktLinkKnopf;
class LoeschKnopf;
class ZeilenListe;
struct Person;

// The open card of one participant in the Team tab: name, function, firm,
// contact data and notes are written as typed (the contact data of a
// participant linked to the pool go to the pool person); the participant is
// adopted into the pool or removed; its open responsibilities, pool skills
// and misheard spellings show. It follows the stores through folgen().
class PersonKarte : public QWidget {
    Q_OBJECT
public:
    PersonKarte(const TeamZugriff& zugriff, const QUuid& beteiligterId, QWidget* parent = nullptr);

    const QUuid& beteiligterId() const { return m_id; }
    // Shows the participant as the stores hold it now.
    void folgen();
    // Where typing starts in a card just added: its name, or its function when the pool named it.
    QLineEdit* erstesFeld() const;

    // Filled from the stores each time it opens (aboutToShow).
    // One remove button per spelling variant, named "alias" with the fix's id as property "korrekturId".
    QList<QToolButton*> aliasKnoepfe() const;

private:
    QWidget* kopfZeile();
    QWidget* kontaktZeile();
    void setzeWennAnders(QLineEdit* feld, const QString& text);
    void loeschKnopfFuer(const QString& name);
    void firmaMenuFuellen();
    void skillsZeigen(const Person* pool);
    void aliaseZeigen(const Project& p);
    const NamensKorrektur& alias(const QString& schluessel) const;
    QWidget* machAlias(const QString& schluessel);
    void kontaktSchreiben(bool email, const QString& text);
    // One text field of the participant, written through at once.
    void setzen(QString Beteiligter::*feld, const QString& text);
    void aufnehmen();

    TeamZugriff m_z;
    QUuid m_id;
    bool m_setzt = false; // the card itself is filling its fields

    QLineEdit* m_name;
    QLineEdit* m_funktion;
    QToolButton* m_firma;
    QMenu* m_firmaMenu;
    QWidget* m_loeschPlatz;
    LoeschKnopf* m_loeschen = nullptr;
    QLineEdit* m_email;
    KontaktLinkKnopf* m_mailLink;
    QLineEdit* m_telefon;
    KontaktLinkKnopf* m_telefonLink;
    QLabel* m_mitarbeiter;
    QWidget* m_extern;
    QToolButton* m_aufnehmen;
    QWidget* m_skillBlock;
    FlowChips* m_skills;
    QPlainTextEdit* m_notizen;
    QWidget* m_verantwortungBlock;
    FlowChips* m_verantwortung;
    QWidget* m_aliasBlock;
    ZeilenListe* m_aliase;
    std::vector<NamensKorrektur> m_korrekturen; // the spellings shown
    QHash<QString, qsizetype> m_stellen;        // row key -> place in m_korrekturen
};

} // namespace kx
