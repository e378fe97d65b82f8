#pragma once

#include "model/Abrechnungsart.h"
#include "ui/kit/SectionCard.h"

#include <QHash>
#include <QUuid>

#include <vector>

class QLabel;

namespace kx {

class PersonStore;
class ProjectStore;
class ZeilenListe;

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

private:
    QWidget* machZeile(const QString& schluessel);
    void zeigeZeile(QWidget* zeile, const QString& schluessel);

    const PersonStore& m_personen;
    ProjectStore& m_projekte;
    QString m_projectId;
    QLabel* m_leer;
    ZeilenListe* m_liste;
    // The active types shown, and each row's key's place among them.
    std::vector<Abrechnungsart> m_arten;
    QHash<QString, qsizetype> m_stellen;
};

} // namespace kx
