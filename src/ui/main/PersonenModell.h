#pragma once

#include "ui/main/SidebarModel.h"

namespace kx {

class PersonStore;

// The people list: one section per team in name order (also empty teams),
// then "Ohne Team". The pool is small; a change of a person updates its row,
// any other change of the pool lays the sections out again.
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
    void neuAufbauen();

    PersonStore& m_personen;
};

} // namespace kx
