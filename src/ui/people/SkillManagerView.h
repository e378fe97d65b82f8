#pragma once

#include "model/Skill.h"
#include "ui/people/KatalogBlatt.h"

#include <QHash>
#include <QUuid>

#include <vector>

class QLabel;
class QLineEdit;

namespace kx {

class InhaltsFlaeche;
class PersonStore;
class ZeilenListe;

// The tenant-wide skill catalogue as a sheet: every skill with the number
// of persons holding it, renamed in place, new skills at the end, deleted
// after a question. Every change goes to the store at once; rows are kept
// by skill id.
class SkillManagerView : public KatalogBlatt {
    Q_OBJECT
public:
    explicit SkillManagerView(PersonStore& personen, QWidget* parent = nullptr);

    // How many pool persons hold the skill at any level, agents included.
    static int traeger(const PersonStore& personen, const QUuid& skillId);

    void aktualisieren();
    void add();
    void umbenennen(const QUuid& id, const QString& name);

private:
    QWidget* machZeile(const QString& schluessel);
    void zeigen(QWidget* zeile, const QString& schluessel);

    PersonStore& m_personen;
    InhaltsFlaeche* m_scroll;
    ZeilenListe* m_liste;
    QLabel* m_leer;
    // The shown skills, and each row's key's place among them.
    std::vector<Skill> m_skills;
    QHash<QString, qsizetype> m_stellen;
    QLineEdit* m_neu;
    QPushButton* m_anlegen;
};

} // namespace kx
