#pragma once

#include <QHash>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace kx {

class EmptyState;

// The detail column: a placeholder while nothing is chosen, and one page
// per kind of record, made by the factory registered for that kind.
class DetailStapel : public QStackedWidget {
    Q_OBJECT
public:
    enum class Art { meeting, projekt, person, aufgaben, hilfe, teams, notizen, prozesse, auswertung, steuerung, zeiten };
    // Makes the page of one record.
    using Fabrik = std::function<QWidget*(const QString& id)>;

    explicit DetailStapel(QWidget* parent = nullptr);

    void registrieren(Art art, Fabrik fabrik);

    // Shows the placeholder (its symbol, title and text).
    void leer(const QString& symbol, const QString& titel, const QString& text);
    // Shows the page of the record: the one of its kind when it shows that
    // record already, else a fresh one. Answers the page; none, and no
    // change, for a kind without a factory.
    QWidget* zeige(Art art, const QString& id);
    // Drops the page of a kind, so that the next zeige() makes a fresh one.
    void verwerfen(Art art);
    // The page of a kind, as last made; none before.
    QWidget* seite(Art art) const { return m_seiten.value(art); }
    EmptyState* platzhalter() const { return m_platzhalter; }

private:
    EmptyState* m_platzhalter;
    QHash<Art, Fabrik> m_fabriken;
    QHash<Art, QPointer<QWidget>> m_seiten;
    QHash<Art, QString> m_seitenIds;
};

} // namespace kx
