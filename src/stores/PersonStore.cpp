/*
 * Holds the pool of persons, skills, teams, process templates, loose tasks and billing types, plus
 * a region, as one image in m_datei that is kept in personen.json. Reading is split: leser() gives
 * a step that reads the file, and that step gives another which installs the result through
 * uebernehmen(), laid under anything entered meanwhile. Edits by the user end in save(), which
 * numbers, marks for the sync, writes, signals and counts. What comes from the sync goes through
 * persist() instead, which just writes, so it is not marked as a change of the user's own.
 * repariereLinks() works on the project store and needs both stores loaded.
 */
#include "stores/PersonStore.h"

#include "model/TextMatch.h"
#include "base/NaechsteNummer.h"
#include "base/Paths.h"
#include "stores/ProjectStore.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace kx {

namespace {

StoreFileSpec personenFile()
{
    return {.directory = Paths::dataFolder(),
            .fileName = QStringLiteral("personen.json"),
            .unreadableText = PersonStore::tr("personen.json ist vorhanden, aber nicht lesbar."),
            .damagedText = PersonStore::tr("personen.json konnte nicht gelesen werden. Gesichert: %1.")};
}

// A list key that is missing, null or no array takes the empty list. An
// array with an element that is no record makes the whole file unreadable:
// keeping the shortened list would drop the entries with the next save.
template<class T> bool readList(const JsonRecord& r, std::string_view key, std::vector<T>& out)
{
    const JsonValue v = r.value(key);
    // `out` is left as it came in, which for a fresh Datei is the empty list.
    if (!v.isArray())
        return true;
    auto items = JsonCodec<std::vector<T>>::read(v);
    if (!items) {
        noteDecodeFailure(QStringLiteral("Liste „%1“ enthält einen unlesbaren Eintrag")
                              .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
        return false;
    }
    out = std::move(*items);
    return true;
}

// Unnumbered entries get the numbers after the largest one of their list,
// in list order. Numbers given are never changed.
template<class T> void numberList(std::vector<T>& list)
{
    // The largest number is sought over the whole list first, since it may stand behind an
    // unnumbered entry: 0, 7, 0 becomes 8, 7, 9. Numbering in a single pass could give a number
    // out twice.
    qint64 next = 1;
    for (const auto& e : list)
        next = std::max(next, naechsteNummer(e.nummer));
    for (auto& e : list) {
        if (e.nummer == 0) {
            e.nummer = next;
            next = naechsteNummer(next);
        }
    }
}

// Replaces the first entry with the record's id, else inserts it at `at`.
template<class T> void replaceOrInsert(std::vector<T>& list, const T& record, bool atFront)
{
    // The front or back choice matters for a new record only; a replaced one keeps its place in
    // the list.
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.id == record.id; });
    if (it != list.end())
        *it = record;
    else if (atFront)
        list.insert(list.begin(), record);
    else
        list.push_back(record);
}

// Gives a copy of the first match, so the result stays valid when the list changes later.
template<class T> std::optional<T> findById(const std::vector<T>& list, const QUuid& id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.id == id; });
    if (it == list.end())
        return std::nullopt;
    return *it;
}

// Blanks and tabs around a name go; line breaks stay.
QString trimmedHorizontally(const QString& text)
{
    const auto horizontal = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // Both ends move inwards and stop where they meet, so a text of blanks alone gives an empty
    // one. Blanks inside stay: " Team  A " becomes "Team  A".
    qsizetype start = 0, end = text.size();
    while (start < end && horizontal(text[start]))
        ++start;
    while (end > start && horizontal(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool fromJson(const JsonValue& v, PersonStore::Datei& d)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // One unreadable list refuses the whole file. The three single values below are read without
    // checking the result, so they cannot make it fail.
    if (!readList(r, "personen", d.personen) || !readList(r, "skills", d.skills) || !readList(r, "teams", d.teams)
        || !readList(r, "prozessvorlagen", d.prozessvorlagen) || !readList(r, "loseAufgaben", d.loseAufgaben)
        || !readList(r, "abrechnungsarten", d.abrechnungsarten))
        return false;
    r.read("region", d.region);
    r.read("serverVersion", d.serverVersion);
    r.read("syncDirty", d.syncDirty);
    return true;
}

void toJson(JsonWriter& w, const PersonStore::Datei& d)
{
    JsonObjectWriter o(w);
    o.write("personen", d.personen);
    o.write("skills", d.skills);
    o.write("teams", d.teams);
    o.write("prozessvorlagen", d.prozessvorlagen);
    o.write("loseAufgaben", d.loseAufgaben);
    o.write("abrechnungsarten", d.abrechnungsarten);
    o.write("region", d.region);
    o.write("serverVersion", d.serverVersion);
    o.write("syncDirty", d.syncDirty);
}

PersonStore::PersonStore(QObject* parent)
    : PersonStore(Laden::sofort, parent)
{
}

PersonStore::PersonStore(Laden laden, QObject* parent)
    : Store(personenFile(), laden, parent)
{
    // Called in the body, when m_datei has been constructed; the loading ends up writing to it.
    ladenBeimStart(laden);
}

std::function<Store::Uebernahme()> PersonStore::leser()
{
    // The outer step works with its own copies of the layout and the stop token and passes `this`
    // on without using it; the store is changed in the inner step alone. The result sits behind a
    // shared pointer, so the inner step can be copied as std::function demands. That step moves
    // the contents out and may therefore run once only.
    return [this, layout = Store::file().layout(), halt = halt()]() -> Uebernahme {
        auto gelesen = std::make_shared<StoreFileRead<Datei>>(StoreFile::read<Datei>(layout, halt));
        return [this, gelesen] {
            uebernehmen(std::move(gelesen->image), std::move(gelesen->ladeFehler), gelesen->decoded,
                        std::move(gelesen->sicherung));
        };
    };
}

QString PersonStore::file()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("personen.json"));
}

void PersonStore::uebernehmen(std::optional<Datei> geladen, std::optional<QString> ladeFehler,
                              std::shared_ptr<StoreFileSource> decoded, std::optional<QString> sicherung)
{
    // Without a readable image the pool starts empty. The basic set of billing types is filled in
    // just for an image that was read, so a failed load does not pass for a pool with content.
    Datei datei = geladen ? std::move(*geladen) : Datei{};
    if (geladen && datei.abrechnungsarten.empty())
        datei.abrechnungsarten = Abrechnungsart::basisSet();
    // What was entered while the file was still being read stays, laid over it.
    const bool eigene = !(m_datei == Datei{});
    // Any difference from a default image means that something was entered before the file was in.
    if (eigene) {
        // Entries are matched by id and the one in memory wins: a file with A and B and a memory
        // with a changed B and a new C give A, the changed B, C. The server version and the dirty
        // mark stay those of the file.
        for (const auto& e : m_datei.personen)
            replaceOrInsert(datei.personen, e, false);
        for (const auto& e : m_datei.skills)
            replaceOrInsert(datei.skills, e, false);
        for (const auto& e : m_datei.teams)
            replaceOrInsert(datei.teams, e, false);
        for (const auto& e : m_datei.prozessvorlagen)
            replaceOrInsert(datei.prozessvorlagen, e, false);
        for (const auto& e : m_datei.loseAufgaben)
            replaceOrInsert(datei.loseAufgaben, e, true);
        for (const auto& e : m_datei.abrechnungsarten)
            replaceOrInsert(datei.abrechnungsarten, e, false);
        if (!m_datei.region.isEmpty())
            datei.region = m_datei.region;
    }
    m_datei = std::move(datei);
    Store::file().loaded(std::move(ladeFehler), decoded, std::move(sicherung));
    if (eigene) {
        // Counted when they were made; now they are numbered, marked and written.
        nummerieren();
        // After a load error the entries are still numbered and handed to persist(), but not
        // marked for upload, for the same reason as in save().
        if (!this->ladeFehler())
            m_datei.syncDirty = true;
        // Not save(), which would count these changes a second time.
        persist();
    }
    Q_EMIT poolChanged();
}

void PersonStore::setPersonen(std::vector<Person> personen)
{
    ersetzen(m_datei.personen, std::move(personen));
}

void PersonStore::setSkills(std::vector<Skill> skills)
{
    ersetzen(m_datei.skills, std::move(skills));
}

void PersonStore::setTeams(std::vector<Team> teams)
{
    ersetzen(m_datei.teams, std::move(teams));
}

void PersonStore::setProzessvorlagen(std::vector<Prozessvorlage> vorlagen)
{
    ersetzen(m_datei.prozessvorlagen, std::move(vorlagen));
}

void PersonStore::setLoseAufgaben(std::vector<LoseAufgabe> aufgaben)
{
    ersetzen(m_datei.loseAufgaben, std::move(aufgaben));
}

void PersonStore::setAbrechnungsarten(std::vector<Abrechnungsart> arten)
{
    ersetzen(m_datei.abrechnungsarten, std::move(arten));
}

void PersonStore::setRegion(const QString& region)
{
    ersetzen(m_datei.region, region);
}

void PersonStore::nummerieren()
{
    // Skills and billing types are left out; they get no number here.
    numberList(m_datei.personen);
    numberList(m_datei.teams);
    numberList(m_datei.prozessvorlagen);
    numberList(m_datei.loseAufgaben);
}

// Numbers and the dirty mark are part of the image, so both are set before persist(); otherwise
// the file would lack them until the next save. Listeners are told last and find the finished
// pool.
void PersonStore::save()
{
    // Numbers follow the largest one of the pool: none before the pool is read.
    if (!laedt())
        nummerieren();
    // A pool that failed to load (or is still loading) is not the user's
    // pool: marking it would let the sync put the empty list over the server's.
    if (!ladeFehler() && !laedt())
        m_datei.syncDirty = true;
    persist();
    Q_EMIT poolChanged();
    countChange();
}

void PersonStore::persist()
{
    // Writes the image as it stands, without numbering, marking, signalling or counting. Sync
    // results need exactly this, since save() would mark them as the user's own changes and have
    // them uploaded again.
    Store::file().save(m_datei);
}

void PersonStore::hochgeladen(qint64 version, bool nochGeaendert)
{
    m_datei.serverVersion = version;
    // The mark stays set when the pool changed after the upload was sent, so that later change
    // still goes up with the next one.
    m_datei.syncDirty = nochGeaendert;
    persist();
}

void PersonStore::uebernimm(Datei pool, qint64 version)
{
    // An empty list of billing types gets the basic set here too, as when the file is read.
    if (pool.abrechnungsarten.empty())
        pool.abrechnungsarten = Abrechnungsart::basisSet();
    // The version and mark that came inside the pool are overwritten: what was just taken from the
    // server is by definition not waiting for upload.
    pool.serverVersion = version;
    pool.syncDirty = false;
    m_datei = std::move(pool);
    persist();
    Q_EMIT poolChanged();
}

void PersonStore::update(const Person& person)
{
    if (!schreibbar(person, tr("„%1“").arg(person.name)))
        return;
    // Has to be asked before the record goes in, because afterwards the id is always found; it
    // decides between the changed and the inserted signal.
    const bool known = std::any_of(m_datei.personen.begin(), m_datei.personen.end(),
                                   [&](const Person& p) { return p.id == person.id; });
    replaceOrInsert(m_datei.personen, person, false);
    save();
    if (known)
        Q_EMIT recordsChanged({idText(person.id)});
    else
        Q_EMIT recordsInserted({idText(person.id)});
}

bool PersonStore::aendernGeprueft(const QUuid& gesucht, const std::function<bool(Person&)>& aenderung)
{
    // A copy: the caller's id may live in the record that is replaced here.
    const QUuid id = gesucht;
    const auto it = std::find_if(m_datei.personen.begin(), m_datei.personen.end(),
                                 [&](const Person& p) { return p.id == id; });
    if (it == m_datei.personen.end())
        return false;
    // The change is tried on a copy, so a refusal by `aenderung` or by schreibbar() leaves the
    // stored record as it was. `it` is held across the call, so `aenderung` must not add or remove
    // persons in this store.
    Person geaendert = *it;
    if (!aenderung(geaendert))
        return false;
    geaendert.id = id; // the change path never moves a record to another id
    // The message names the person as stored, not by a name the refused change would have given.
    if (!schreibbar(geaendert, tr("„%1“").arg(it->name)))
        return false;
    *it = std::move(geaendert);
    save();
    Q_EMIT recordsChanged({idText(id)});
    return true;
}

void PersonStore::removePerson(const QUuid& id)
{
    const auto removed = std::erase_if(m_datei.personen, [&](const Person& p) { return p.id == id; });
    // Runs for an unknown id as well and then still marks and counts; only the removal signal
    // depends on a match.
    save();
    if (removed > 0)
        Q_EMIT recordsRemoved({idText(id)});
}

QString PersonStore::idText(const QUuid& id)
{
    // Upper case without braces is the form the record signals carry, so a receiver has to compare
    // ids in this form.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void PersonStore::updateLoseAufgabe(const LoseAufgabe& aufgabe)
{
    if (!schreibbar(aufgabe, tr("den Mitarbeitern")))
        return;
    // A new task goes to the front, while new templates and teams go to the back.
    replaceOrInsert(m_datei.loseAufgaben, aufgabe, true);
    save();
}

void PersonStore::updateProzessvorlage(const Prozessvorlage& vorlage)
{
    if (!schreibbar(vorlage, tr("den Mitarbeitern")))
        return;
    replaceOrInsert(m_datei.prozessvorlagen, vorlage, false);
    save();
}

void PersonStore::updateTeam(const Team& team)
{
    if (!schreibbar(team, tr("den Mitarbeitern")))
        return;
    replaceOrInsert(m_datei.teams, team, false);
    save();
}

const Person* PersonStore::person(const QUuid& id) const
{
    const auto it = std::find_if(m_datei.personen.begin(), m_datei.personen.end(),
                                 [&](const Person& p) { return p.id == id; });
    // Points into the list itself, unlike the lookups below, which return copies. It must not be
    // kept across a change of the persons, which may move or remove the record.
    return it == m_datei.personen.end() ? nullptr : &*it;
}

std::optional<Skill> PersonStore::skill(const QUuid& id) const
{
    return findById(m_datei.skills, id);
}

std::optional<Team> PersonStore::team(const std::optional<QUuid>& id) const
{
    return id ? findById(m_datei.teams, *id) : std::nullopt;
}

std::optional<Prozessvorlage> PersonStore::prozessvorlage(const std::optional<QUuid>& id) const
{
    return id ? findById(m_datei.prozessvorlagen, *id) : std::nullopt;
}

Team PersonStore::addTeam(const QString& name)
{
    // Names are not compared with those of existing teams, so two teams may share one; addSkill()
    // does compare.
    Team team{.id = QUuid::createUuid(), .name = trimmedHorizontally(name)};
    m_datei.teams.push_back(team);
    save();
    return team;
}

void PersonStore::removeTeam(const QUuid& id)
{
    std::erase_if(m_datei.teams, [&](const Team& t) { return t.id == id; });
    // Persons of the removed team lose their reference in the same save, so the file never holds
    // this team's id without the team.
    for (auto& p : m_datei.personen)
        if (p.teamId == id)
            p.teamId.reset();
    save();
}

Skill PersonStore::addSkill(const QString& name)
{
    // Trimmed before the comparison, so " excel " finds an existing "Excel", which is returned
    // under its stored spelling and without a save.
    const QString trimmed = trimmedHorizontally(name);
    for (const auto& s : m_datei.skills)
        if (s.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return s;
    Skill skill{.id = QUuid::createUuid(), .name = trimmed};
    m_datei.skills.push_back(skill);
    save();
    return skill;
}

void PersonStore::removeSkill(const QUuid& id)
{
    std::erase_if(m_datei.skills, [&](const Skill& s) { return s.id == id; });
    // The levels persons hold for this skill go with it, or they would point to a skill that no
    // longer exists.
    for (auto& p : m_datei.personen)
        std::erase_if(p.skills, [&](const SkillLevel& l) { return l.skillId == id; });
    save();
}

void PersonStore::standardvorlagenLaden()
{
    // Templates are recognised by name alone, regardless of case. One that was renamed counts as
    // missing and is added again under its standard name.
    std::set<QString> present;
    for (const auto& v : m_datei.prozessvorlagen)
        present.insert(v.name.toLower());
    bool added = false;
    for (auto& v : Prozessvorlage::standardvorlagen()) {
        if (present.count(v.name.toLower()))
            continue;
        m_datei.prozessvorlagen.push_back(std::move(v));
        added = true;
    }
    // One save for all additions, and none when every name was there already, so a repeated call
    // changes nothing.
    if (added)
        save();
}

QString PersonStore::namensSchluessel(const QString& name)
{
    return TextMatch::kern(name);
}

Person PersonStore::uebernehmen(const Beteiligter& beteiligter)
{
    // The first person in list order that matches by mail or by name key is returned as stored; a
    // differing mail or phone number of the participant is not taken over. Only without a match is
    // a new person made.
    const QString schluessel = namensSchluessel(beteiligter.name);
    for (const auto& p : m_datei.personen) {
        // Both addresses must be filled in, since two empty ones would compare as equal and match
        // people who have nothing in common.
        const bool sameMail = !beteiligter.email.isEmpty() && !p.email.isEmpty()
            && p.email.compare(beteiligter.email, Qt::CaseInsensitive) == 0;
        if (sameMail || namensSchluessel(p.name) == schluessel)
            return p;
    }
    Person person{.id = QUuid::createUuid(),
                  .name = beteiligter.name,
                  .email = beteiligter.email,
                  .telefon = beteiligter.telefon};
    m_datei.personen.push_back(person);
    save();
    return person;
}

void PersonStore::repariereLinks(ProjectStore& projectStore)
{
    // With a pool that failed to load or is still loading, ids would be missing from the set
    // below, and good links would be cut as orphaned.
    if (ladeFehler() || laedt() || projectStore.laedt())
        return;
    std::set<QUuid> ids;
    for (const auto& p : m_datei.personen)
        ids.insert(p.id);
    // A participant without a link is not orphaned; only an id that no person has counts.
    const auto verwaist = [&](const Beteiligter& b) { return b.personId && !ids.count(*b.personId); };
    // A copy of the list, because update() below changes the project store while the loop is still
    // running.
    const auto snapshot = projectStore.projects();
    for (const auto& project : snapshot) {
        if (std::none_of(project.beteiligte.begin(), project.beteiligte.end(), verwaist))
            continue; // copied only when it changes
        Project repaired = project;
        for (auto& b : repaired.beteiligte)
            if (verwaist(b))
                b.personId.reset();
        projectStore.update(repaired); // a project gone meanwhile is left alone there
    }
}

} // namespace kx
