#pragma once

#include "model/Analysis.h"
#include "model/Beteiligter.h"

#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class PersonHinweisButton;
class PersonStore;
class SessionHandle;
class TodoRow;
class WachsFeld;

// The meeting's AI analysis, corrected in place: the summary, the lists of
// participants, decisions, open questions and recommendations, the topics
// as a read-only course, and the action items. Every edit is stored at
// once through the page's write-back; there is no save button.
class AnalysisEditor : public QWidget {
    Q_OBJECT
public:
    enum class Liste { teilnehmer, entscheidungen, offeneFragen, empfehlungen };

    explicit AnalysisEditor(const SessionHandle& handle, QWidget* parent = nullptr);

    // Shows the stored analysis. Sections are built anew only when the
    // shape changes (items added, removed or moved, ticked, dated);
    // otherwise the fields follow the stored texts, except the one being
    // typed in. While the user is in a field the rows wait, each on its entry.
    void zeigen(const Analysis& analysis);

    // Where the person hints beside list entries and owners look names up:
    // the pool and the participants of the meeting's project (read at each showing).
    void setPersonen(const PersonStore& personen, std::function<std::vector<Beteiligter>()> beteiligte);

    static std::vector<QString>& liste(Analysis& a, Liste l);
    static const std::vector<QString>& liste(const Analysis& a, Liste l);

    QList<WachsFeld*> felder(Liste l) const;
    QList<QWidget*> loeschKnoepfe(Liste l) const;
    QList<PersonHinweisButton*> personHinweise(Liste l) const;
    QPushButton* hinzufuegen(Liste l) const;
    // The line that names what was typed into an entry or action item deleted meanwhile.
    QLabel* verloren(Liste l) const;
    QLabel* todoVerloren() const;
    QList<TodoRow*> todoRows() const { return m_todoRows; }

Q_SIGNALS:
    void freieAufgaben(const std::vector<Todo>& todos);

private:
    struct Form {
        std::vector<std::tuple<QUuid, bool, bool>> todos; // id, done, has a day
        std::vector<QUuid> themen;
        bool summaryLeer = true;
        bool operator==(const Form&) const = default;
    };
    static Form formVon(const Analysis& a);

    // A row of a list. Entries have no ids: the row follows the entry it was
    // built from through the stored list by text and neighbours, never by its place.
    struct Zeile {
        WachsFeld* feld;
        QWidget* weg;
        PersonHinweisButton* hinweis; // none without a person store
        std::optional<std::size_t> stelle; // in the list as last followed; none once the entry is gone
        QString herkunft; // the entry's text before the user typed in it: a peer may still hold that
    };
    template<class Teil> QList<Teil*> teile(Liste l, Teil* Zeile::*teil) const;
    // Follows the rows of a list to where their entries are in `jetzt`.
    void abgleichen(Liste l, const std::vector<QString>& jetzt);
    // Whether every row stands at its entry's place, so no rebuild is due.
    bool zeilenAnOrt() const;
    // The place now stored of the entry whose row holds `teil`; none when it is gone.
    std::optional<std::size_t> gespeicherteStelle(Liste l, const QObject* teil);
    void eintragGetippt(Liste l, const WachsFeld* feld, const QString& text);
    void eintragLoeschen(Liste l, const QObject* knopf);
    // Names the typing in the field in use when its entry or action item is gone.
    void verloreneNennen(const Analysis& a);
    // The lines of the four lists, then the action items' one.
    static constexpr std::size_t todoZeile = 4;
    void verlorenMelden(std::size_t zeile, const std::optional<QString>& text);

    void aufbauen(const Analysis& a);
    QWidget* kopf(const QString& titel, const QString& icon, QWidget* rechts = nullptr);
    void listeAufbauen(QVBoxLayout* spalte, const Analysis& a, Liste l, const QString& titel, const QString& icon,
                       const QString& platzhalter);
    void verlaufAufbauen(QVBoxLayout* spalte, const Analysis& a);
    QWidget* verlaufMachen(const Analysis& a);
    void verlaufFolgen(const Analysis& a);
    void todosAufbauen(QVBoxLayout* spalte, const Analysis& a);
    void hinweiseZeigen();
    void neuesTodoFokussieren();
    // Whether the user is in one of the analysis' text fields.
    bool imTextfeld() const;
    void felderFolgen(const Analysis& a);

    const SessionHandle& m_handle;
    std::optional<Form> m_form;
    QPointer<QWidget> m_inhalt;
    QVBoxLayout* m_rahmen;

    WachsFeld* m_summary = nullptr;
    std::array<std::vector<Zeile>, 4> m_zeilen;
    std::array<std::vector<QString>, 4> m_bekannt; // each list as its rows last followed it
    std::array<std::optional<QString>, 5> m_verloren; // kept across rebuilds
    std::array<QLabel*, 5> m_verlorenZeile{};
    const PersonStore* m_personen = nullptr;
    std::function<std::vector<Beteiligter>()> m_beteiligte;
    std::array<QPushButton*, 4> m_hinzu{};
    QList<TodoRow*> m_todoRows;
    QPushButton* m_todoHinzu = nullptr;
    QUuid m_neuesTodo; // the item just added, until its row has the keyboard
    QWidget* m_verlauf = nullptr;
    std::vector<Thema> m_themen; // as the course shows them
    QLabel* m_verlaufHinweis = nullptr;
};

} // namespace kx
