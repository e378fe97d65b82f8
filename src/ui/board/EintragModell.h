#pragma once

#include "planning/Board.h"

#include <QAbstractListModel>

#include <functional>

namespace kx {

// One group of the Board as rows: its open entries, then, when it has done
// ones, the header "Abgeschlossen (n)" and, while that is expanded, the done
// entries. The entries are pointers into the project record the Board holds.
// A new state with the same rows changes only the rows whose entry changed,
// or whose texts (texte(): code, person and remaining effort are read from
// the project, its short code, participants and hours per day) now read
// otherwise. The delegate paints those texts, so a row shows nothing the
// model does not compare; a screen reader reads the same texts.
class EintragModell : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rolle {
        EintragRolle = Qt::UserRole + 1,
        KopfRolle,
        ErledigtRolle,
        KennungRolle,      // "ABC-12"; empty before numbering
        PersonRolle,       // the responsible person's name, empty for nobody named; none where no chip shows
        PersonExternRolle, // bool: that person has no pool person
        RestRolle,         // the remaining effort as written, "2,8 PT"; empty on none
        TexteRolle,        // Texte
    };

    // What an entry's row shows in words, in the order painted; empty where
    // the row shows nothing of that part.
    struct Texte {
        QString kennung;
        QString status;
        QString art;     // the kind's mark, none for a task
        QString pruefung; // the review task's mark
        QString titel;
        QString notizen; // the notes mark
        std::optional<Board::PersonAnzeige> person;
        QString frist;
        QString rest;
        bool operator==(const Texte&) const = default;
        // The whole row for a screen reader.
        QString vorlesen() const;
    };
    // The one place a row's texts are made; the project may be gone.
    static Texte texte(const Project* projekt, const ProjektAufgabe& e);

    using Projekt = std::function<const Project*()>;
    explicit EintragModell(Projekt projekt, QObject* parent = nullptr);

    void setzen(const Board::Eintraege& eintraege, bool erledigteOffen);
    // The same entries, unchanged, in a newer record: only the pointers move.
    void umhaengen(const Board::Eintraege& eintraege);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The entry of a row; none on the header.
    const ProjektAufgabe* eintrag(int row) const;
    bool istKopf(int row) const;
    qint64 erledigte() const { return qint64(m_teilung.erledigt.size()); }

private:
    static QString artText(ProjektAufgabe::Art art);
    std::vector<const ProjektAufgabe*> zeilen() const;
    std::vector<Texte> alleTexte() const;

    Projekt m_projekt;

    Board::Teilung m_teilung;
    bool m_erledigteOffen = false;
    std::vector<const ProjektAufgabe*> m_zeilen; // nullptr: the header
    std::vector<Texte> m_texte; // one per row, empty for the header
};

} // namespace kx

Q_DECLARE_METATYPE(kx::EintragModell::Texte)
