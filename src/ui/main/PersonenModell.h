#pragma once

#include "ui/main/SidebarModel.h"

#include <QHash>

namespace kx {

class PersonStore;
struct Person;

// The people list: one section per team in name order (also empty teams),
// then "Ohne Team". Each change of the pool lays the sections out again and
// tells the view of the rows whose texts changed, and of those only.
class PersonenModell : public SidebarModel {
    Q_OBJECT
public:
    explicit PersonenModell(PersonStore& personen, QObject* parent = nullptr);

protected:
    bool fetteZeilen() const override { return false; }
    // Teams do not fold: their headers end in a plain count.
    bool klappbareGruppen() const override { return false; }
    QVariant zeilenDaten(const QString& id, int role) const override;
    QVariant gruppenDaten(const Gruppe& gruppe, int role) const override;

private:
    // What a row shows of its person.
    struct Anzeige {
        QString name;
        QString symbol;
        QString untertitel;
        bool operator==(const Anzeige&) const = default;
    };
    static Anzeige anzeigeVon(const Person& p);
    void neuAufbauen();

    PersonStore& m_personen;
    QHash<QString, Anzeige> m_anzeige;
};

} // namespace kx
