#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>

namespace kx {

// How a date or time field hands its value on.
enum class Uebernahme {
    jeAenderung, // each change, also while a date is typed part by part
    ganz,        // whole, on Return or when the field is left: never a half-typed date
};

// The date field of every screen. Typing over all of its text (Ctrl+A, a
// triple click) begins in its first part and runs on into the next ones
// ("1311" is the 13th of November); Qt's own field refuses such a key because
// it would replace the separators too. A refresh from a store never sets it
// while the user is in it (see Eingabeschutz).
class DatumFeld : public QDateEdit {
public:
    explicit DatumFeld(Uebernahme uebernahme, QWidget* parent = nullptr);

    // Shows a stored date; never sends a change.
    void zeigen(const QDate& tag);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The same for a point in time (a date with its time, or a time alone by its display format).
class ZeitpunktFeld : public QDateTimeEdit {
public:
    explicit ZeitpunktFeld(Uebernahme uebernahme, QWidget* parent = nullptr);

    void zeigen(const QDateTime& wann);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kx
