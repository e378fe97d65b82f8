#pragma once

#include "model/SkillLevel.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLineEdit;
class QToolButton;

namespace kx {

class PersonStore;
class ZeilenListe;

// The skills of one pool person: a row per assigned skill with its level
// (1 to 5) and a remove button, then the assign menu of the catalogue and
// the field for a new skill. Every change is written through at once; rows
// are kept by skill id, so a change of one leaves the others as they are.
class PersonSkillsSection : public QWidget {
    Q_OBJECT
public:
    PersonSkillsSection(PersonStore& personen, const QUuid& personId, QWidget* parent = nullptr);

    // Shows the person's skills as stored now.
    void aktualisieren();

    // The level of a skill at the person as stored; 3 when the person or the entry is missing.
    qint64 level(const QUuid& skillId) const;
    void setLevel(const QUuid& skillId, qint64 level);
    void entfernen(const QUuid& skillId);
    void zuordnen(const QUuid& skillId);
    // Assigns the skill named in the field, creating it in the catalogue when new.
    void addNeuerSkill();

private:
    QWidget* machZeile(const QString& schluessel);
    void zeigen(QWidget* zeile, const QString& schluessel);
    void menuFuellen();

    PersonStore& m_personen;
    QUuid m_personId;
    ZeilenListe* m_liste;
    // The shown skills, and each row's key's place among them.
    std::vector<SkillLevel> m_skills;
    QHash<QString, qsizetype> m_stellen;
    QToolButton* m_zuordnen;
    QLineEdit* m_neu;
    QToolButton* m_neuKnopf;
};

} // namespace kx
