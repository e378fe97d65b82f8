#pragma once

#include "model/SkillLevel.h"

#include <QUuid>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kx {

class PersonStore;

// The skills of one pool person: a row per assigned skill with its level
// (1 to 5) and a remove button, then the assign menu of the catalogue and
// the field for a new skill. Every change is written through at once.
class PersonSkillsSektion : public QWidget {
    Q_OBJECT
public:
    PersonSkillsSektion(PersonStore& personen, const QUuid& personId, QWidget* parent = nullptr);

    // Draws the rows again from the store.
    void aktualisieren();

    // The level of a skill at the person as stored; 3 when the person or the entry is missing.
    qint64 level(const QUuid& skillId) const;
    void setLevel(const QUuid& skillId, qint64 level);
    void entfernen(const QUuid& skillId);
    void zuordnen(const QUuid& skillId);
    // Assigns the skill named in the field, creating it in the catalogue when new.
    void addNeuerSkill();

    struct Zeile {
        QUuid skillId;
        QWidget* widget;
        QButtonGroup* stufen;
        QToolButton* entfernen;
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    QToolButton* zuordnenMenu() const { return m_zuordnen; }
    QLineEdit* neuerSkill() const { return m_neu; }
    QToolButton* neuKnopf() const { return m_neuKnopf; }

private:
    QWidget* baueZeile(const QUuid& id, const QString& skillName);
    void zeigeLevel(const Zeile& z, qint64 level);
    void menuFuellen();

    PersonStore& m_personen;
    QUuid m_personId;
    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
    std::vector<QUuid> m_gezeigteIds;
    std::vector<QString> m_gezeigteNamen;
    QToolButton* m_zuordnen;
    QLineEdit* m_neu;
    QToolButton* m_neuKnopf;
};

} // namespace kx
