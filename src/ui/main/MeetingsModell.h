#pragma once

#include "model/SidebarOrdnung.h"
#include "stores/RecordList.h"
#include "ui/main/SidebarModel.h"

#include <QCollator>
#include <QFutureWatcher>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kx {

class ProjectStore;
class SessionStore;
struct Date;

// The meetings list: "Neu / ohne Projekt" and one section per project with
// meetings, newest project first, each sorted by the chosen order and
// narrowed by the search. A changed meeting moves only its own row (and
// its section when its newest time changed).
class MeetingsModell : public SidebarModel {
    Q_OBJECT
public:
    MeetingsModell(SessionStore& sessions, ProjectStore& projects, QObject* parent = nullptr);
    ~MeetingsModell() override;

    // The typed search text (trimmed and lower-cased here) and the stored sort text.
    void setSuche(const QString& searchText);
    void setSortierung(const QString& sortRaw);
    QString anfrage() const { return m_anfrage; }
    bool sucht() const { return !m_anfrage.isEmpty(); }
    // Empty until the meetings and the projects they are sorted under are read.
    bool wartetAufDaten() const;
    // Search texts a search had to make itself, on the UI thread, because
    // they were not made in the background yet.
    int suchtexteBeimSuchen() const { return m_suchtexteBeimSuchen; }
    // Search texts or their index are being made, or about to be: suchtexteVorbereitet() follows.
    bool bereitetVor() const { return m_bereitetVor || m_vorbereitenAnstoss.isActive(); }
    // The index of the words of the search texts, once made; none before.
    const SuchIndex* suchIndex() const { return m_index.get(); }
    // Rows of the last key that the index did not answer, so that their
    // texts or units were looked at.
    int zeilenOhneIndex() const { return m_zeilenOhneIndex; }

Q_SIGNALS:
    // The background has made every search text the stores asked for so far,
    // and the index of them.
    void suchtexteVorbereitet();

protected:
    QVariant zeilenDaten(const QString& id, int role) const override;
    QVariant gruppenDaten(const Gruppe& gruppe, int role) const override;

private:
    using SessionPtr = RecordList<Session>::Ptr;
    // A meeting's lower-cased texts with the record they were made from: a
    // replaced record is a new pointer, so changed texts are never matched
    // against old ones.
    struct Vorbereitet {
        SessionPtr record;
        SidebarOrdnung::Suchtext text;
    };

    // Shared, so that a section's rows keep their texts at hand: a key
    // then finds them without hashing every meeting's id again.
    using TextPtr = std::shared_ptr<Vorbereitet>;

    // A section of the list without a search, its meetings in the chosen order.
    // What a key reads of every row lies side by side here, row by row: a
    // key over thousands of meetings then does not chase each one's record
    // and texts through memory.
    struct Abschnitt {
        QString id;
        QString name;
        std::vector<SessionPtr> sessions;
        QStringList ids;
        std::vector<Date> zeiten;
        // The search texts of sessions, by row, as far as a search has looked
        // them up, and the units of those made of the row's record.
        std::vector<TextPtr> texte;
        std::vector<SidebarOrdnung::SuchEinheiten> einheiten;
        std::vector<char> einheitenDa;
        // By row, where the key fundAnfrage first hit the row's texts: a key
        // that lengthens it is mostly confirmed there without reading them.
        std::vector<SidebarOrdnung::Fundstelle> funde;
        QString fundAnfrage;
        // By row, whether the list shows it, once laid out from here: a key
        // that narrows looks at those without asking the list for each id.
        std::vector<char> gezeigt;
        bool gezeigtBekannt = false;
        // By row, its slot in the index when that was made from the row's record, else -1.
        std::vector<qint32> indexStellen;
    };
    struct Kandidat {
        Abschnitt* abschnitt;
        std::size_t zeile;
    };

    void neuAufbauen();
    // The sections as the search and order want them. nurGezeigte: the
    // search only narrowed, so only listed rows can still pass.
    std::vector<Gruppe> aufbau(bool nurGezeigte);
    // The list without a search, sorted and grouped once per change of the
    // stores or the order: a search only narrows its sections.
    std::vector<Abschnitt>& ungefiltert();
    void textePlatzieren(Abschnitt& a) const;
    void indexPlatzieren(Abschnitt& a) const;
    static void einheitenSetzen(Abschnitt& a, std::size_t r, const SidebarOrdnung::SuchEinheiten& einheiten);
    // Whether each meeting of the candidates passes the search; the rows of
    // the sections that are no candidates are those an earlier key hid.
    std::vector<char> passende(const std::vector<Kandidat>& kandidaten, std::vector<Abschnitt>& abschnitte);
    // The texts kept for a meeting, made empty when there are none.
    const TextPtr& eintrag(const QString& id);
    bool passt(const SessionPtr& s);
    // Makes the texts anew when they came from another record; safe on
    // several threads for distinct entries.
    bool passtMit(Vorbereitet& v, const SessionPtr& s, const SidebarOrdnung::Suchschritt& schritt,
                  SidebarOrdnung::Fundstelle& fund) const;
    // The search texts of read or changed meetings are made on the pool, so
    // that the first key after a load does not make them all.
    void vorbereitenVormerken(const QStringList& ids);
    void vorbereiten();
    void vorbereitetUebernehmen(std::vector<TextPtr> texte);
    // A key that comes while texts are being made, or about to be, takes
    // them from that job rather than making them a second time beside it.
    void texteAbwarten();
    void texteJobFertig();
    // The index of every text made so far, made on the pool.
    void indexMachen();
    void platzieren(const QString& id);
    void projektGeaendert(const QStringList& ids);
    void projektMengeGeaendert(const QString& projectId);
    // The section a meeting belongs to; empty when the search hides it.
    QString zielGruppe(const SessionPtr& s);
    bool zeileVor(const Session& a, const Session& b) const;
    bool gruppeVor(const QString& a, const QString& b) const;
    const QCollator& order() const;
    Date neueste(const Gruppe& g) const;
    void gruppeEinordnen(const QString& gruppenId);
    int storeIndex(const QString& id) const;
    int projektIndex(const QString& id) const;

    SessionStore& m_sessions;
    ProjectStore& m_projects;
    QString m_anfrage;
    QString m_sortRaw;
    mutable std::optional<QCollator> m_order;
    mutable QHash<QString, int> m_storeIndex;
    mutable bool m_storeIndexAlt = true;
    mutable QHash<QString, int> m_projektIndex;
    mutable bool m_projektIndexAlt = true;
    QHash<QString, TextPtr> m_suchtexte;
    QSet<QString> m_vorzubereiten;
    bool m_alleVorzubereiten = true;
    bool m_bereitetVor = false;
    QTimer m_vorbereitenAnstoss;
    QFutureWatcher<std::vector<TextPtr>>* m_texteJob = nullptr;
    std::function<void()> m_texteJobHier; // runs the job on the waiting thread unless the pool has begun it
    // Set when the list goes: its running job makes no more texts nobody reads.
    std::shared_ptr<std::atomic<bool>> m_aufgegeben = std::make_shared<std::atomic<bool>>(false);
    int m_suchtexteBeimSuchen = 0;
    // The words of the texts made in the background, by meeting, for the
    // next index: never changed once made, so a job reads a copy of the hash.
    SuchIndex::Eintraege m_woerter;
    std::shared_ptr<const SuchIndex> m_index;
    bool m_indexAlt = true; // texts came that the index does not hold
    int m_zeilenOhneIndex = 0;
    std::optional<std::vector<Abschnitt>> m_ungefiltert;
    // A row's caption texts, made once from its record and the day: the
    // date through ICU was most of a row's paint, asked on every repaint.
    struct Zeilentexte {
        SessionPtr record;
        QString untertitel;
        QStringList symbole;
    };
    const Zeilentexte& zeilentexte(const QString& id, const SessionPtr& s) const;
    mutable QHash<QString, Zeilentexte> m_zeilentexte;
};

} // namespace kx
