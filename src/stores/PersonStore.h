#pragma once

#include "model/Abrechnungsart.h"
#include "model/Beteiligter.h"
#include "model/LoseAufgabe.h"
#include "model/Person.h"
#include "model/Prozessvorlage.h"
#include "model/Skill.h"
#include "model/Team.h"
#include "stores/Store.h"

#include <functional>
#include <optional>
#include <vector>

namespace kx {

class ProjectStore;

// The tenant-wide people pool and what travels with it: skills, teams,
// checklist templates, the user's loose to-dos, billing types and the
// default holiday region. Kept in personen.json.
//
// Editors may change a list through its setter and then call save(), which
// numbers new entries, marks the pool for the sync, writes and counts.
class PersonStore : public Store {
    Q_OBJECT
public:
    // The file image of personen.json, also the pool document of the sync.
    struct Datei {
        std::vector<Person> personen;
        std::vector<Skill> skills;
        std::vector<Team> teams;
        std::vector<Prozessvorlage> prozessvorlagen;
        std::vector<LoseAufgabe> loseAufgaben;
        std::vector<Abrechnungsart> abrechnungsarten;
        QString region;
        qint64 serverVersion = 0;
        bool syncDirty = false;

        bool operator==(const Datei&) const = default;
    };

    explicit PersonStore(QObject* parent = nullptr);
    explicit PersonStore(Laden laden, QObject* parent = nullptr);

    // personen.json in the data folder.
    static QString file();

    const std::vector<Person>& personen() const { return m_datei.personen; }
    const std::vector<Skill>& skills() const { return m_datei.skills; }
    const std::vector<Team>& teams() const { return m_datei.teams; }
    const std::vector<Prozessvorlage>& prozessvorlagen() const { return m_datei.prozessvorlagen; }
    const std::vector<LoseAufgabe>& loseAufgaben() const { return m_datei.loseAufgaben; }
    const std::vector<Abrechnungsart>& abrechnungsarten() const { return m_datei.abrechnungsarten; }
    const QString& region() const { return m_datei.region; }
    qint64 serverVersion() const { return m_datei.serverVersion; }
    bool syncDirty() const { return m_datei.syncDirty; }
    // The whole image as it would be written.
    const Datei& datei() const { return m_datei; }

    // Change the content in memory only; save() or persist() writes it.
    void setPersonen(std::vector<Person> personen);
    void setSkills(std::vector<Skill> skills);
    void setTeams(std::vector<Team> teams);
    void setProzessvorlagen(std::vector<Prozessvorlage> vorlagen);
    void setLoseAufgaben(std::vector<LoseAufgabe> aufgaben);
    void setAbrechnungsarten(std::vector<Abrechnungsart> arten);
    void setRegion(const QString& region);

    // Numbers new entries, marks the pool for the sync, writes and counts.
    void save();
    // Writes the file as it is: no numbering, marking or counting.
    void persist();

    // For the sync: the server accepted the pool under this version.
    // nochGeaendert: the pool changed after the upload was sent; it stays
    // marked for the next run.
    void hochgeladen(qint64 version, bool nochGeaendert = false);
    // For the sync: the server's pool replaces the local one (an empty list
    // of billing types becomes the base set).
    void uebernimm(Datei pool, qint64 version);

    // Replace the entry with the same id or add it (to-dos at the front,
    // the others at the end); then save().
    // The one change path for a pool member: applies the change to the person
    // as stored now, saves once and tells once. False when the person is gone;
    // nothing is re-created then (update() is the way to add one). A change
    // that answers false leaves the record as it is, and so does one that
    // would make the pool unwritable: abgelehnt() says why.
    template<class F> [[nodiscard]] bool aendern(const QUuid& id, F&& aenderung)
    {
        return aendernGeprueft(id, aenderungVon<Person>(std::forward<F>(aenderung)));
    }
    void update(const Person& person);
    // Takes every person with that id out of the pool and saves.
    void removePerson(const QUuid& id);
    void updateLoseAufgabe(const LoseAufgabe& aufgabe);
    void updateProzessvorlage(const Prozessvorlage& vorlage);
    void updateTeam(const Team& team);

    // The pool person with that id as stored now; none when gone.
    const Person* person(const QUuid& id) const;
    std::optional<Skill> skill(const QUuid& id) const;
    std::optional<Team> team(const std::optional<QUuid>& id) const;
    std::optional<Prozessvorlage> prozessvorlage(const std::optional<QUuid>& id) const;

    // Appends a team with the trimmed name and saves; the answer still has number 0.
    Team addTeam(const QString& name);
    // Deletes the team and clears the membership of its members; saves.
    void removeTeam(const QUuid& id);
    // The skill of that name (case ignored), else a new one, saved.
    Skill addSkill(const QString& name);
    // Deletes the skill from the catalogue and from every person; saves.
    void removeSkill(const QUuid& id);
    // Adds the built-in templates missing by name; saves only when one was added.
    void standardvorlagenLaden();
    // The pool person for a project participant, found by e-mail or name key,
    // else created and saved.
    Person uebernehmen(const Beteiligter& beteiligter);
    // Clears participant links to persons that are not in the pool and
    // stores each changed project through the project store's update path.
    // Does nothing while the pool failed to load or either store is still
    // loading: an empty list would make every link look dangling.
    void repariereLinks(ProjectStore& projectStore);

    // A person's id as the record signals carry it: upper-case UUID text.
    static QString idText(const QUuid& id);

    // The name key of a person's name: folded, letters and digits only.
    static QString namensSchluessel(const QString& name);

Q_SIGNALS:
    void poolChanged();

protected:
    std::function<Uebernahme()> leser() override;

private:
    [[nodiscard]] bool aendernGeprueft(const QUuid& id, const std::function<bool(Person&)>& aenderung);
    // One part of the pool replaced in memory, and the views told; a part
    // that could not be written is refused and the old one stays.
    template<class T> void ersetzen(T& teil, T neu)
    {
        if (!schreibbar(neu, tr("den Mitarbeitern")))
            return;
        teil = std::move(neu);
        Q_EMIT poolChanged();
    }

    void uebernehmen(std::optional<Datei> geladen, std::optional<QString> ladeFehler,
                     std::shared_ptr<StoreFileSource> decoded, std::optional<QString> sicherung);
    void nummerieren();

    Datei m_datei;
};

bool fromJson(const JsonValue& v, PersonStore::Datei& d);
void toJson(JsonWriter& w, const PersonStore::Datei& d);

} // namespace kx
