#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>

#include "ui/kit/UngelesenerText.h"

#include <optional>

namespace kx {

// How a date or time field hands its value on.
enum class Uebernahme {
    jeAenderung, // each change, also while a date is typed part by part
    ganz,        // whole, on Return or when the field is left: never a half-typed date
};

// What is typed into a date or time field, taken as text and read whole by
// DatumLesen in the interface language's written forms ("21.01.27",
// "5.1.27", "210127"; "1/21/27"; "4:15 PM", "1615"). Qt's own field moves
// on by itself after two digits and once more at the typed separator, so
// "21.01.27" would land a part too far. Typing from the field's start
// replaces the whole text; a part selected further on is replaced alone. On
// Return or when the field is left the text is taken, or refused at the
// field with a message naming it: never another value, never a value held
// into the range without a word; refused when the field is left, the text
// is kept for a sheet's accepting action to bring back (see
// UngelesenerText). Escape gives the text up and shows the value again; the
// arrow keys step the parts as before.
class FreiesTippen {
public:
    FreiesTippen(QDateTimeEdit* feld, Uebernahme uebernahme);

    // Whether the key was the typed text's; else the field handles it.
    bool taste(QKeyEvent* event);
    void verlassen();
    bool aktiv() const { return m_aktiv; }

    // The message for a value outside a range, in the field's display form.
    QString ausserhalbText(const QString& getippt, const QDateTime& von, const QDateTime& bis) const;

    // The width a field showing a two-digit year needs more, so that a date
    // typed with four ("21.01.2027") is seen whole while typed.
    int mehrBreite() const;

    // As LesendesFeld.
    QString ungelesen() const;
    void ungelesenZeigen();

private:
    struct Gelesen {
        std::optional<QDateTime> wann;
        QString meldung;
    };
    Gelesen lesen() const;
    bool uebernehmen();
    void beenden();
    QString beispiel() const;

    QDateTimeEdit* m_feld;
    Uebernahme m_uebernahme;
    bool m_aktiv = false;
    QString m_abgelehnt; // refused when the field was left
};

// The date field of every screen (see FreiesTippen). A refresh from a store
// never sets it while the user is in it (see Eingabeschutz).
class DatumFeld : public QDateEdit, public LesendesFeld {
public:
    explicit DatumFeld(Uebernahme uebernahme, QWidget* parent = nullptr);

    // Shows a stored date; never sends a change.
    void zeigen(const QDate& tag);

    QValidator::State validate(QString& text, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString ungelesen() const override { return m_tippen.ungelesen(); }
    void ungelesenZeigen() override { m_tippen.ungelesenZeigen(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FreiesTippen m_tippen;
};

// The same for a point in time (a date with its time, or a time alone by its display format).
class ZeitpunktFeld : public QDateTimeEdit, public LesendesFeld {
public:
    explicit ZeitpunktFeld(Uebernahme uebernahme, QWidget* parent = nullptr);

    void zeigen(const QDateTime& wann);
    // Tells at the field that the typed value lies outside [von, bis] and was not taken.
    void ausserhalbMelden(const QDateTime& von, const QDateTime& bis);

    QValidator::State validate(QString& text, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString ungelesen() const override { return m_tippen.ungelesen(); }
    void ungelesenZeigen() override { m_tippen.ungelesenZeigen(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FreiesTippen m_tippen;
};

} // namespace kx
