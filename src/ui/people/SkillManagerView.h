#pragma once

#include "ui/people/KatalogBlatt.h"

#include <QUuid>

#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class LoeschKnopf;
class PersonStore;
struct Skill;

// The tenant-wide skill catalogue as a sheet: every skill with the number
// of persons holding it, renamed in place, new skills at the end, deleted
// after a question. Every change goes to the store at once.
class SkillManagerView : public KatalogBlatt {
    Q_OBJECT
public:
    explicit SkillManagerView(PersonStore& personen, QWidget* parent = nullptr);

    // How many pool persons hold the skill at any level, agents included.
    static int traeger(const PersonStore& personen, const QUuid& skillId);

    void aktualisieren();
    void add();
    void umbenennen(const QUuid& id, const QString& name);

    struct Zeile {
        QUuid id;
        QWidget* widget;
        QLineEdit* name;
        QLabel* anzahl;
        LoeschKnopf* loeschen;
        QString loeschName; // the name the delete button asks about
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    QLabel* leerText() const { return m_leer; }
    QLineEdit* neu() const { return m_neu; }
    QPushButton* anlegen() const { return m_anlegen; }
    QScrollArea* liste() const { return m_scroll; }

private:
    Zeile baueZeile(const Skill& skill);
    void setzeLoeschKnopf(Zeile& z, const QString& name);

    PersonStore& m_personen;
    QScrollArea* m_scroll;
    QVBoxLayout* m_liste;
    QLabel* m_leer;
    std::vector<Zeile> m_zeilen;
    QLineEdit* m_neu;
    QPushButton* m_anlegen;
};

} // namespace kx
