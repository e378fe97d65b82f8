#pragma once

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace kx {

class SectionCard;

// A column of rows kept by key (a record id), in groups that may stand on a
// card, built only as far as its scroll area shows: a period of thousands of
// bookings makes a few dozen rows. How far the rows reach is measured from
// the rows as laid out, wherever the list stands on its page. Below them the
// column keeps about a view of room for the rows still to come, so that the
// view can scroll there; those rows are made in the idle turns after, hidden
// and outside the column until the view reaches them. Without a scroll area
// every row is built. Rows and cards are kept by key across
// setGruppen() and refreshed in place, so a row being typed in survives a
// store change and the rows of other records stay as they are.
class ZeilenListe : public QWidget {
    Q_OBJECT
public:
    struct Karte {
        QString titel;
        QString symbol;
        QString untertitel;
    };
    struct Gruppe {
        QString schluessel;
        std::optional<Karte> karte; // none: the rows stand in the column itself
        std::vector<QString> zeilen;
    };
    // Makes the row of a key; refreshes a kept one.
    using Fabrik = std::function<QWidget*(const QString& schluessel)>;
    using Auffrischen = std::function<void(QWidget* zeile, const QString& schluessel)>;

    // At least this many rows are built, whatever the view shows.
    static constexpr int mindestZeilen = 12;
    // Fewer for rows that are each about a view tall.
    void setMindestZeilen(int anzahl) { m_mindest = anzahl; }

    ZeilenListe(Fabrik fabrik, Auffrischen auffrischen, QWidget* parent = nullptr);
    ~ZeilenListe() override;

    // The scroll area whose view decides how far rows are built; without
    // one, the nearest one above the list once it is shown.
    void beobachte(QScrollArea* area);
    // The new content; as many rows as before are built at least, so the view keeps its place.
    // Kept rows are refreshed unless the caller knows their records did not change.
    void setGruppen(std::vector<Gruppe> gruppen, bool auffrischen = true);
    // One group of rows standing in the column itself.
    void setZeilen(std::vector<QString> schluessel, bool auffrischen = true);

    // Row keys of records by id, in list order, and each key's place in the
    // list: a doubled id (copied data) gets a key of its own ("<id>#2", …),
    // so every record keeps its row.
    struct Schluessel {
        std::vector<QString> liste;
        QHash<QString, qsizetype> stellen;
    };
    static Schluessel schluesselVon(const std::vector<QUuid>& ids);
    // The same for records, read through their id member (`&Record::id`).
    template<class Records, class Id> static Schluessel schluesselVon(const Records& records, Id id)
    {
        std::vector<QUuid> ids;
        ids.reserve(std::size(records));
        for (const auto& record : records)
            ids.push_back(std::invoke(id, record));
        return schluesselVon(ids);
    }
    // The record id a row key stands for.
    static QUuid idVon(const QString& schluessel);
    // Every row is built at once, for a list its caller keeps short (one page of a longer one).
    void setAlleBauen() { m_alleBauen = true; }
    // Told of the row with the keyboard when its key is no longer listed and
    // it holds typing (Eingabeschutz::inArbeit), before the list hides
    // anything: its key, the row and that text. The owner knows whether the
    // record is gone (a sync deleted it) or only moved elsewhere; it sets the
    // rows before hiding the list itself, which would take the keyboard first.
    using Verlust = std::function<void(const QString& schluessel, QWidget* zeile, const QString& getippt)>;
    void setVerlust(Verlust verlust) { m_verlust = std::move(verlust); }
    // Gap between rows; a row of chips runs left to right.
    void setAbstand(int pixel);
    void setWaagerecht();

    int zeilenGesamt() const { return m_gesamt; }
    int zeilenGebaut() const { return m_gebaut; }
    // Rows made ahead of the view, not yet in the column.
    int zeilenVorrat() const { return int(m_vorrat.size()); }
    // The built rows in list order.
    std::vector<QWidget*> zeilen() const;
    QWidget* zeile(const QString& schluessel) const { return m_zeilen.value(schluessel); }
    // The record of one key changed and nothing else: its row is refreshed
    // where it is built, and a row made ahead of the view when it is placed.
    void zeileAuffrischen(const QString& schluessel);
    // Builds the rows down to the key's one and scrolls it into view, e.g. to
    // put the keyboard in a record just added. Null when the key is not listed.
    QWidget* zeigen(const QString& schluessel);
    // Hands a built row over to another list: it leaves this one unharmed,
    // hidden, until the other places it. Null when the row is not built.
    QWidget* abgeben(const QString& schluessel);
    // The built cards in list order.
    std::vector<SectionCard*> karten() const;

    // Builds further while the view reaches past the built rows.
    void fuellen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bauen(int anzahl, bool auffrischen);
    int fehlt() const;
    int zeilenMass() const;
    int stelleImFokus() const;
    void verlustMelden() const;
    bool gelistet(const QString& schluessel) const;
    QWidget* machen(const QString& schluessel);
    void vorratPlanen();
    void vorratMachen();
    void vorratAbgleichen(bool auffrischen);
    int gebautBis() const;
    void darueberAuslegen();
    void setzen();
    void raumHalten();
    static void anStelle(QVBoxLayout* layout, QWidget* w, int index);

    Fabrik m_fabrik;
    Auffrischen m_auffrischen;
    Verlust m_verlust;
    QPointer<QScrollArea> m_area;
    QVBoxLayout* m_spalte;
    std::vector<Gruppe> m_gruppen;
    int m_gesamt = 0;
    int m_gebaut = 0;
    QHash<QString, QWidget*> m_zeilen;
    QHash<QString, SectionCard*> m_karten;
    bool m_fuellt = false;
    int m_mindest = mindestZeilen;
    bool m_alleBauen = false;
    struct Vorrat {
        QWidget* zeile;
        bool veraltet; // a refreshing setGruppen came after it was made
    };
    QHash<QString, Vorrat> m_vorrat;
    bool m_vorratGeplant = false;
    QSpacerItem* m_raum;
};

} // namespace kx
