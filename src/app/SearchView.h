#pragma once

#include "ai/KIFrage.h"

#include <QCoroTask>
#include <QDialog>
#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kx {

class ProjectStore;
class SearchHitRow;
class SectionCard;
class SessionStore;
class ZeilenListe;

// The sheet "KI-Suche": while the user types, the local hits among meetings
// and projects follow the query 250 ms after the last change; on request
// the LLM answers the query from the best of them. Both run off the UI
// thread, so typing never waits. Choosing a hit closes the sheet and hands
// its id back. The sheet reads the stores and changes nothing.
//
//   auto* suche = new SearchView(sessions, projects, {.initialScope = SearchScope::global(),
//                                .onOpenMeeting = …, .onOpenProject = …}, &window);
//   suche->setAttribute(Qt::WA_DeleteOnClose);
//   suche->open();
class SearchView : public QDialog {
    Q_OBJECT
public:
    struct Uebergaben {
        SearchScope initialScope;
        std::function<void(QString)> onOpenMeeting;
        std::function<void(QString)> onOpenProject;
    };

    static constexpr int wartezeitMs = 250;

    SearchView(const SessionStore& store, const ProjectStore& projects, Uebergaben uebergaben, QWidget* parent = nullptr);


    const SearchScope& scope() const { return m_scope; }
    const std::vector<SearchHit>& hits() const { return m_hits; }
    const std::optional<QString>& answer() const { return m_answer; }
    bool asking() const { return m_asking; }
    // True from a change of the query, the scope or the stores until its hits are shown.
    bool sucht() const { return m_warten.isActive() || m_sucheOffen; }

    // Asks the LLM from the local hits of the trimmed query (Return, the button).
    void ask();
    // Closes the sheet, then hands the hit's id to the main window.
    void oeffnen(const SearchHit& hit);

Q_SIGNALS:
    // The local hits were replaced by a finished search.
    void trefferGeliefert();
    // A question ended, with an answer or a message.
    void frageBeendet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* baueKopf();
    QWidget* baueAnfrage();
    QWidget* baueErgebnisse();
    void scopeGewaehlt(int index);
    void suchraumFolgen();
    void planeSuche();
    void sucheStarten();
    void setHits(std::vector<SearchHit> hits);
    QWidget* trefferZeile(const QString& schluessel);
    void folgeErgebnis();
    void folgeFrage();
    // One search on copies of the stores' lists, on the thread pool. A
    // search whose generation has been passed stops between records.
    QFuture<KIFrage::Suchlauf> imHintergrund(const QString& query, const std::optional<QString>& frage, quint64 generation) const;
    // The coroutines outlive a closed sheet; they only write back while it is there.
    static QCoro::Task<> sucheLauf(QPointer<SearchView> self, QFuture<KIFrage::Suchlauf> lauf, quint64 generation);
    static QCoro::Task<> frageLauf(QPointer<SearchView> self, QFuture<KIFrage::Suchlauf> lauf, quint64 generation,
                                   QString frage);

    const SessionStore& m_store;
    const ProjectStore& m_projects;
    Uebergaben m_uebergaben;
    SearchScope m_scope;
    std::vector<SearchHit> m_hits;
    std::optional<QString> m_answer;
    std::optional<QString> m_fehlerText;
    bool m_asking = false;
    bool m_sucheOffen = false;
    QTimer m_warten;
    // Bumped by every new search; a running one compares and gives up.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);

    QComboBox* m_suchraum = nullptr;
    QLineEdit* m_feld = nullptr;
    QPushButton* m_fragen = nullptr;
    QLabel* m_fehler = nullptr;
    QWidget* m_fortschritt = nullptr;
    QLabel* m_fortschrittText = nullptr;
    SectionCard* m_antwortKarte = nullptr;
    QLabel* m_antwortText = nullptr;
    QLabel* m_anzahl = nullptr;
    QLabel* m_keineTreffer = nullptr;
    ZeilenListe* m_zeilen = nullptr;
    // Each row key's place in m_hits.
    QHash<QString, qsizetype> m_stellen;
};

} // namespace kx
