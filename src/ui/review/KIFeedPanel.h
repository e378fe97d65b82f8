#pragma once

#include "model/Person.h"
#include "model/Project.h"
#include "model/Skill.h"
#include "stores/RecordList.h"
#include "ui/kit/ProjectTab.h"
#include "ui/review/KIFeedKarte.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace kx {

class FragDieKI;
class Kapsel;
class KIFeedKarteView;
class Nachzug;
class OrchestrierungView;
class ZeilenListe;
class PersonStore;
class ProjectStore;
class SessionStore;

// The narrow side panel of a project: the inbox button with the number of
// open suggestions, hint cards computed from the project and the stores
// (escalations, overdue tasks, review tasks, rules that fire, meetings not
// yet evaluated, staffing), and the question box. The panel changes no
// data: every button asks the host through a signal, except the staffing
// buttons, which open the staffing review sheet (it changes the project
// only on confirmation). The cards follow what they are computed from: the
// project, the internal pool persons linked to it, the skills, the
// project's meetings and the AI switch; once per turn, while shown. Card
// widgets are kept by kind and updated in place.
class KIFeedPanel : public QWidget {
    Q_OBJECT
public:
    KIFeedPanel(QString projectId, ProjectStore& projects, PersonStore& personen, SessionStore& sessions,
                QWidget* parent = nullptr);

    QString projectId() const { return m_projectId; }
    // The cards as now shown, in display order.
    std::vector<KIFeedKarteView*> kartenViews() const;
    // The note under the cards when there is nothing to say; null otherwise.
    QLabel* ruhigHinweis() const;
    QLabel* titel() const { return m_titel; }
    // The inbox button; hidden while no project has the panel's id.
    Kapsel* inboxKnopf() const { return m_inbox; }
    FragDieKI* frage() const { return m_frage; }
    // The staffing review sheet while it is shown; null otherwise.
    OrchestrierungView* orchestrierung() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void openTask(const QUuid& aufgabeId);
    void wechselTab(kx::ProjectTab tab);
    void openMeeting(const QString& sessionId);
    void openVorschlaege();
    void gateAbschluss(const QUuid& gateId);

private:
    // What the cards are computed from, as last computed.
    struct Grundlage {
        RecordList<Project>::Ptr projekt;
        std::vector<Person> team;
        std::vector<Skill> skills;
        std::vector<std::pair<QString, QString>> meetings; // id, title
        bool ki = false;
        QDate tag; // the deadlines weigh against it
        bool operator==(const Grundlage&) const = default;
    };
    Grundlage grundlage() const;
    // Computes the cards and the header when their ground changed.
    void folgen();
    // True when a change of these meetings may touch the project's meetings.
    bool betrifftMeetings(const QStringList& ids) const;
    void knopf(const KIFeedKarte::Knopf& knopf);
    void zeile(const KIFeedKarte::Zeile& zeile);
    void zeigeKopf(const Project* projekt);
    void zeigeOrchestrierung();
    const KIFeedKarte& karte(const QString& schluessel) const;
    KIFeedKarteView* machKarte(const QString& schluessel);

    QString m_projectId;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    SessionStore& m_sessions;

    QLabel* m_titelSymbol;
    QLabel* m_titel;
    Kapsel* m_inbox;
    QWidget* m_karten;
    ZeilenListe* m_liste;
    QLabel* m_ruhig;
    std::vector<KIFeedKarte> m_gezeigt;
    QHash<QString, qsizetype> m_stellen; // card key -> place in m_gezeigt
    FragDieKI* m_frage;
    QPointer<OrchestrierungView> m_orchestrierung;
    Nachzug* m_nachzug;
    std::optional<Grundlage> m_grundlage;
};

} // namespace kx
