#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace kx {

// A sidebar list: sections (the top-level rows) holding the rows of records
// by id. Subclasses decide where a record belongs and change the list one
// row at a time through the protected operations, so a view keeps its
// selection and scroll position when one record changes.
class SidebarModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Rolle {
        IdRolle = Qt::UserRole + 1, // the record's or the section's id
        IstGruppeRolle,             // bool: a section header
        SymbolRolle,                // symbol name at the left
        SymbolFarbeRolle,           // int of Kit::Role for that symbol
        TextFarbeRolle,             // int of Kit::Role for the title, when not the primary colour
        UntertitelRolle,            // caption line under the title
        UntertitelSymboleRolle,     // symbols inside the caption line, "name=text" pairs
        ZusatzSymboleRolle,         // QStringList of small symbols after the title
        RechtsTextRolle,            // text at the right (a count)
        KapselTextRolle,            // text of a capsule at the right
        KapselFarbeRolle,           // int of Kit::Role of that capsule
        AmpelSymbolRolle,           // symbol of a light at the right
        AmpelFarbeRolle,
        OffenRolle,                 // bool: section expanded
        AnzahlRolle,                // int: count of a section
        SchlichtRolle,              // bool: a plain section title (no chevron, no count)
        FettRolle,                  // bool: the row's title in semibold
        KlappbarRolle,              // bool: a section that folds (chevron, count on a capsule)
    };

    struct Gruppe {
        QString id;
        QString name;
        QStringList zeilen;
    };

    explicit SidebarModel(QObject* parent = nullptr);
    ~SidebarModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row of a record, invalid when it is not listed.
    QModelIndex indexFuer(const QString& id) const;
    QModelIndex gruppenIndex(const QString& gruppenId) const;
    bool istGruppe(const QModelIndex& index) const;
    QString idVon(const QModelIndex& index) const;

    // For tests and the bench: the sections with their rows as shown.
    std::vector<Gruppe> gruppen() const;
    int anzahlZeilen() const { return int(m_zeileIn.size()); }

protected:
    virtual QVariant zeilenDaten(const QString& id, int role) const = 0;
    virtual QVariant gruppenDaten(const Gruppe& gruppe, int role) const;
    // Fixed lists show plain section titles and regular row titles.
    virtual bool schlichteGruppen() const { return false; }
    virtual bool fetteZeilen() const { return true; }
    // Sections that open and close by a click show a chevron and their count
    // on a capsule; the others end in a plain count.
    virtual bool klappbareGruppen() const { return true; }

    // Whether the rows that stay show other data after a new layout.
    enum class Zeilen { geaendert, gleich };
    // The new list; rows and sections already listed are kept by id in one
    // change of the layout, a first filling or doubled ids reset the list.
    void setzeGruppen(std::vector<Gruppe> gruppen, Zeilen zeilen = Zeilen::geaendert);
    int gruppenPosition(const QString& gruppenId) const;
    const Gruppe* gruppe(const QString& gruppenId) const;
    const Gruppe& gruppeAn(int position) const { return *m_gruppen[std::size_t(position)]; }
    int gruppenAnzahl() const { return int(m_gruppen.size()); }
    // The section of a listed record, nullptr when it is not listed.
    const Gruppe* gruppeVon(const QString& id) const;

    void gruppeEinfuegen(int position, const QString& id, const QString& name);
    void gruppeEntfernen(int position);
    void gruppeVerschieben(int von, int nach);
    void gruppeUmbenennen(int position, const QString& name);
    void gruppeGeaendert(int position);
    void zeileEinfuegen(const QString& gruppenId, int position, const QString& id);
    // Takes the record's row out; an emptied section stays.
    void zeileEntfernen(const QString& id);
    void zeileGeaendert(const QString& id);
    void alleZeilenGeaendert();

private:
    // Whether the list shows exactly these sections and rows.
    bool wieGezeigt(const std::vector<Gruppe>& gruppen) const;
    // A new list made ready: its sections and where each row stands.
    struct Aufbau {
        std::vector<std::unique_ptr<Gruppe>> gruppen;
        QHash<QString, Gruppe*> zeileIn;
        bool eindeutig = true; // no section and no row listed twice
    };
    static Aufbau aufbauen(std::vector<Gruppe> gruppen);
    void uebernehmen(Aufbau neu);
    void umordnen(Aufbau neu);
    void zeilenEinfuegen(Gruppe* g, int position, const QStringList& ids);
    Gruppe* gruppeMitId(const QString& gruppenId) const;
    int positionVon(const Gruppe* g) const;
    // The row of `id` in `g`, which holds it.
    int zeileIn(const Gruppe& g, const QString& id) const;

    std::vector<std::unique_ptr<Gruppe>> m_gruppen;
    QHash<QString, Gruppe*> m_zeileIn;
    // Where the last row was found: a hint only, checked before use.
    mutable std::pair<const Gruppe*, qsizetype> m_zuletzt{nullptr, 0};
};

} // namespace kx
