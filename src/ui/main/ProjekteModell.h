#pragma once

#include "ui/main/SidebarModel.h"

#include "base/Date.h"

#include <QCollator>
#include <QTimer>

#include <optional>

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;
struct Project;

// The projects list: one section per group name in text order, then the
// projects without a group; inside a section the store order. Each row
// shows the meeting count, the open topics and the light of the most
// critical gate. A changed project touches only its own row.
class ProjekteModell : public SidebarModel {
    Q_OBJECT
public:
    ProjekteModell(ProjectStore& projects, SessionStore& sessions, PersonStore& personen, QObject* parent = nullptr);


protected:
    QVariant zeilenDaten(const QString& id, int role) const override;
    QVariant gruppenDaten(const Gruppe& gruppe, int role) const override;

private:
    void neuAufbauen();
    void meetingsZaehlen();
    void platzieren(const QString& id);
    bool gruppeVor(const QString& a, const QString& b) const;
    int storeIndex(const QString& id) const;
    void ohneGruppeBenennen();
    void meetingGeaendert(const QString& sessionId);
    void zaehlen(const QString& projectId, int delta);
    std::optional<int> ampel(const Project& projekt) const;

    // A light holds until the next midnight or the next gate date, whichever comes first.
    struct GemerktesLicht {
        std::optional<int> ampel;
        Date gueltigBis;
    };

    ProjectStore& m_projects;
    SessionStore& m_sessions;
    PersonStore& m_personen;
    mutable std::optional<QCollator> m_order;
    QHash<QString, int> m_meetings;          // meetings per project id
    QHash<QString, QString> m_projektVon;    // meeting id -> its project id
    mutable QHash<QString, GemerktesLicht> m_ampeln; // light per project, computed on first draw
    mutable QTimer m_ablauf;                // repaints the rows when the first light runs out
    mutable QHash<QString, int> m_storeIndex;
    mutable bool m_storeIndexAlt = true;
};

} // namespace kx
