#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kx {

class ZeilenListe;

// The rows of a small item list of a task (checklist, sub-tasks): a tick,
// an editable text and a remove mark per item, kept by item id. A refresh
// touches only what changed, so the field being typed in keeps its cursor.
class PunktListe : public QWidget {
    Q_OBJECT
public:
    struct Eintrag {
        QUuid id;
        QString text;
        bool erledigt = false;

        bool operator==(const Eintrag&) const = default;
    };
    struct Aussehen {
        QString platzhalter;        // of the text field
        QString symbolErledigt;     // tick when done (green)
        QString symbolOffen;        // tick when open
        int loeschSymbolPunkte = 10;
        // Names what was typed into an item a sync deleted ("%1": that text).
        QString verloren;
    };
    struct Aktionen {
        std::function<void(const QUuid&)> umschalten;
        std::function<void(const QUuid&, const QString&)> text;
        std::function<void(const QUuid&)> entfernen;
    };

    PunktListe(Aussehen aussehen, Aktionen aktionen, QWidget* parent = nullptr);

    void zeigen(const std::vector<Eintrag>& eintraege);

    // For the rows in their order.
    std::vector<QUuid> ids() const { return m_reihe; }
    QLineEdit* feld(const QUuid& id) const;
    QToolButton* haken(const QUuid& id) const;
    QToolButton* entfernen(const QUuid& id) const;
    // What was typed into an item deleted meanwhile, until the user types in the block around again.
    QLabel* verloren() const { return m_verloren; }

private:
    class Zeile;
    const Eintrag& eintrag(const QString& schluessel) const;
    Zeile* zeile(const QUuid& id) const;

    Aussehen m_aussehen;
    Aktionen m_aktionen;
    ZeilenListe* m_liste;
    QLabel* m_verloren;
    std::vector<Eintrag> m_eintraege;
    bool m_gezeigt = false;
    QHash<QString, qsizetype> m_stellen; // row key -> place in m_eintraege
    std::vector<QUuid> m_reihe;
};

} // namespace kx
