#pragma once

#include "model/WissensEintrag.h"
#include "ui/kit/Oeffner.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kx {

class ProjectStore;
class WissensEintragKarte;
class ZeilenListe;

// The project's knowledge entries in four fixed groups by kind, edited in
// place: every change goes at once through the store's change path; access
// data are only ever named by where they are kept.
class WissensbasisSection : public QWidget {
    Q_OBJECT
public:
    WissensbasisSection(QString projectId, ProjectStore& projects, Oeffner onOpenAdresse,
                        QWidget* parent = nullptr);

    static QString titel(WissensEintrag::Art art);

    // What a user sees, per group.
    QLabel* gruppenTitel(WissensEintrag::Art art) const;
    QLabel* oeffnenFehler(WissensEintrag::Art art) const { return m_gruppen[std::size_t(art)].oeffnenFehler; }
    QToolButton* hinzufuegenKnopf(WissensEintrag::Art art) const;
    // The cards of a group in the order shown.
    QList<WissensEintragKarte*> karten(WissensEintrag::Art art) const;
    WissensEintragKarte* karte(const QUuid& id) const;

    void hinzufuegen(WissensEintrag::Art art);

private:
    struct Gruppe {
        QLabel* titel = nullptr;
        QToolButton* plus = nullptr;
        ZeilenListe* liste = nullptr;
        QLabel* oeffnenFehler = nullptr; // an address of the group the desktop did not open
    };
    QWidget* gruppeBauen(WissensEintrag::Art art);
    void folgen();
    void bearbeiten(const QUuid& id, QString WissensEintrag::*feld, const QString& text);
    void loeschen(const QUuid& id);
    WissensEintragKarte* karteBauen(const WissensEintrag& eintrag);

    ProjectStore& m_projects;
    QString m_projectId;
    Oeffner m_onOpenAdresse;
    QSet<QUuid> m_expanded;
    QUuid m_neu; // added here, its name takes the keyboard once its card is there
    std::array<Gruppe, WissensEintrag::allCases.size()> m_gruppen;
    // The entries by row key, as of the last follow; cards built later read them here.
    QHash<QString, WissensEintrag> m_stand;
};

} // namespace kx
