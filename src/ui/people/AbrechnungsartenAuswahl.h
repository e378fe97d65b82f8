#pragma once

#include "ui/kit/SectionCard.h"

#include <QUuid>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class AbrechnungsChip;
class PersonStore;
class ProjectStore;
struct Abrechnungsart;

// The card in which a project chooses the billing types it offers from the
// pool's active types. The selection keeps the click order; its last active
// entry cannot be switched off, so the card never leaves a project offering
// no type.
class AbrechnungsartenAuswahl : public SectionCard {
    Q_OBJECT
public:
    AbrechnungsartenAuswahl(const PersonStore& personen, ProjectStore& projekte, const QString& projectId,
                            QWidget* parent = nullptr);

    void aktualisieren();
    // Switches the type in or out of the project's selection and saves the project.
    void umschalten(const QUuid& artId);

    struct Zeile {
        QUuid id;
        QPushButton* knopf;
        QLabel* haken;
        QLabel* name;
        AbrechnungsChip* chip;
        bool gewaehlt = false;
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    QLabel* leerHinweis() const { return m_leer; }

private:
    Zeile baueZeile(const Abrechnungsart& art);

    const PersonStore& m_personen;
    ProjectStore& m_projekte;
    QString m_projectId;
    QLabel* m_leer;
    QVBoxLayout* m_liste;
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
