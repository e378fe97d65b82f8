#pragma once

#include "base/Date.h"
#include "base/Wirkungszeile.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// The input of taking a resource in: an internal person or an AI agent
// becomes a pool person, and any kind joins the chosen projects as a
// participant, with onboarding tasks and one history entry per project.
struct RessourcenAufnahme {
    enum class Typ { intern, extern_, kiAgent };

    Typ typ = Typ::intern;
    QString name;
    QString email;
    QString telefon;
    QString kapazitaetPT;   // texts as typed; see zahl()
    QString tagessatz;
    std::optional<QUuid> teamId;
    QSet<QUuid> gewaehlteSkills;
    QString organisation;
    QString funktion;
    QString budgetProWoche;
    QSet<QString> zielProjekte;
    bool tasksErzeugen = true;
    QString zugangHinweis;

    // A typed number, read as every number field reads it (ZahlText::lesen)
    // in the interface language: "1.500" is 1500 in German, never 1.5.
    // Text that is no finite number stays unset; the wizard's fields name it.
    static std::optional<double> zahl(const QString& text, const QLocale& locale = QLocale());

    QString getrimmterName() const;
    bool weiterMoeglich(int schritt) const;
    bool abschlussMoeglich() const;
    // Why "Anlegen" is not possible.
    QString fehlendText() const;
    QStringList aufgabenTitel() const;
    // The preview against the projects as stored now, in their order.
    QStringList wirkung(const std::vector<const Project*>& projekte, Fassung fassung = Fassung::anzeige) const;
    // A text of the history entry inProjekt() writes (its name or one line)
    // in the interface language; none for any other text.
    static std::optional<QString> verlaufAnzeige(const QString& gespeichert);

    // The new pool person, for an internal person or AI agent only.
    std::optional<Person> poolPerson() const;
    // Adds the participant, the onboarding tasks and the history entry
    // (result: the preview lines) to the project; answers the participant's id.
    QUuid inProjekt(Project& projekt, const std::optional<QUuid>& personId, const QStringList& wirkung, const Date& jetzt) const;
};

} // namespace kx
