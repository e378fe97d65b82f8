#pragma once

#include "model/Abrechnungsart.h"
#include "time/Zeitbuchung.h"
#include "ui/kit/GekuerzterKnopf.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kx {

class PersonStore;
class ProjectStore;
class SectionCard;
class SyncEngine;
class TaetigkeitZeile;
class UserDefaults;
class ZeilenListe;

// "Zeitnachweis": the bookings of all projects for one calendar day or
// week, newest day first, with the period's total, billable and internal
// hours and the hours per billing type. Each booking is corrected or
// discarded in place and opens its project with one click. Nothing is
// kept but the offset from the current period: every store change derives
// the lists afresh.
class ZeitnachweisView : public QWidget {
    Q_OBJECT
public:
    enum class Spanne { tag, woche };
    struct Quellen {
        ProjectStore& projekte;
        PersonStore& personen;
        SyncEngine& sync;
        UserDefaults& defaults;
    };
    struct Zeitraum {
        QDateTime von; // in
        QDateTime bis; // out
    };
    struct ArtSumme {
        QString name;
        double stunden = 0.0;
    };
    struct Tag {
        QDate tag;
        std::vector<std::size_t> eintraege; // indices into the bookings, in their order
    };

    static inline const QString spanneSchluessel = QStringLiteral("zeitnachweisSpanne");
    static inline const QString nurMeineSchluessel = QStringLiteral("zeitnachweisNurMeine");

    ZeitnachweisView(Quellen quellen, std::function<void(const QString& projektId)> onOpenProjekt, QWidget* parent = nullptr);

    // "tag" is the day; every other text the week.
    static Spanne spanneAus(const QString& raw);
    static QString rawValue(Spanne spanne);
    // The day or week `versatz` steps from the one holding `jetzt`, in calendar
    // days: a day across a clock change still runs midnight to midnight.
    static Zeitraum zeitraum(Spanne spanne, int versatz, const QDateTime& jetzt, Qt::DayOfWeek ersterTag);
    static QString zeitraumText(Spanne spanne, const Zeitraum& z);
    static QString tagText(QDate tag);
    // The bookings by local day, newest day first.
    static std::vector<Tag> proTag(const std::vector<Zeitbuchung::Buchung>& buchungen);
    // Hours per billing-type name, largest first; empty with fewer than two names.
    static std::vector<ArtSumme> nachArt(const std::vector<Zeitbuchung::Buchung>& buchungen,
                                         const std::vector<Abrechnungsart>& alleArten);

    Spanne spanne() const;
    void setSpanne(Spanne spanne);
    int versatz() const { return m_versatz; }
    void setVersatz(int versatz);
    Zeitraum zeitraum() const;
    const std::vector<Zeitbuchung::Buchung>& buchungen() const { return m_buchungen; }

    QPushButton* spannenKnopf(Spanne spanne) const;
    // The three sums as shown: Gesamt, fakturierbar, intern.
    QStringList summenTexte() const;
    // The breakdown lines as "name|hours"; empty while hidden.
    QStringList aufteilungTexte() const;
    // The built booking rows in list order.
    std::vector<TaetigkeitZeile*> zeilen() const;
    static GekuerzterKnopf* herkunftKnopf(const TaetigkeitZeile* zeile);

private:
    void aufbauen();
    void neuerTag(const QDate& geendet);
    void summenZeigen(const std::vector<ArtSumme>& arten);
    void artZeigen(QWidget* zeile, const QString& name);
    QWidget* machZeile(const QString& schluessel);
    void auffrischen(TaetigkeitZeile* zeile, const QString& schluessel);
    QWidget* herkunft(const Zeitbuchung::Buchung& b);
    bool nurMeine() const; // the stored switch; applied only with an own person

    Quellen m_q;
    std::function<void(const QString&)> m_onOpenProjekt;
    int m_versatz = 0;
    std::vector<Zeitbuchung::Buchung> m_buchungen;
    QHash<QString, Zeitbuchung::Buchung> m_zeilenBuchung; // row key -> its booking of the last rebuild

    QScrollArea* m_scroll;
    QButtonGroup* m_spannen;
    QPushButton* m_tag;
    QPushButton* m_woche;
    QToolButton* m_zurueck;
    QLabel* m_titel;
    QToolButton* m_vor;
    QPushButton* m_heute;
    QCheckBox* m_nurMeine;
    QLabel* m_gesamt;
    QLabel* m_fakturierbar;
    QLabel* m_intern;
    QWidget* m_aufteilung;
    ZeilenListe* m_aufteilungZeilen;
    QHash<QString, double> m_artStunden; // hours by kind of billing, as shown
    QLabel* m_leer;
    ZeilenListe* m_liste;
};

} // namespace kx
