#pragma once

#include "ui/kit/MessageBar.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

// The frame of a sheet (a dialog over a window): the title row with symbol,
// title and an optional subtitle, the sheet's message line, the body the
// sheet fills (scrolling, or fixed for a body that scrolls itself), and the
// footer with the sheet's buttons. Escape and the window's close control
// reject the sheet; the button made by addBestaetigen() or addFertig() is the
// default on Return.
//
// When edits save. A sheet that edits a stored record writes each field when
// the field loses focus (a field may also write as it is typed in), and at
// the latest when the sheet closes, however it closes: Return alone is never
// the only way to keep a text, and such a sheet has no "Speichern" that
// closing it could skip; its footer says "Fertig". Closing takes the focus
// from the field being typed in first, so that the field's save on leaving
// runs while the sheet and its record are still there. A creating sheet (one
// that makes something new) acts only on its primary button; closing it any
// other way makes nothing.
//
// Typed text a field could not read (see UngelesenerText) holds the sheet:
// its right-hand buttons, Return and accepting do nothing but show the
// field with its text and message. Closing otherwise discards it on a sheet
// with "Abbrechen"; a sheet that keeps its edits on closing shows the field
// once and closes at the next try, so that it can always be closed.
class SheetFrame : public QDialog {
    Q_OBJECT
public:
    enum class Koerper {
        rollend, // the body scrolls when it outgrows the sheet
        fest,    // the body fills the sheet; its own lists scroll
    };

    // With an empty title the frame shows no title row, for a body that draws its own.
    SheetFrame(const QString& symbol, const QString& titel, QWidget* parent = nullptr,
               Koerper koerper = Koerper::rollend);

    void setTitel(const QString& text);
    void setUntertitel(const QString& text);
    // The layout of the body; the sheet puts its sections here.
    QVBoxLayout* inhalt() const { return m_inhalt; }
    // A footer button; `rechts` puts it in the right-hand group, the last
    // added rightmost, where it acts only on fields that read.
    QPushButton* addKnopf(const QString& text, bool rechts = true);
    // A widget in the footer's left-hand group (a progress line, a note), after those added before.
    void addFussWidget(QWidget* widget, int dehnung = 0);
    // A widget at the right end of the title row (a count, a header button).
    void addKopfWidget(QWidget* widget);
    // "Abbrechen" on the left; it closes the sheet without a change.
    QPushButton* addAbbrechen();
    // The confirming button of a creating sheet on the right: checkmark, default on Return.
    QPushButton* addBestaetigen(const QString& text);
    // "Fertig" on the right, the default: it only closes, as the edits are already saved.
    QPushButton* addFertig();
    // A section heading of a sheet's body.
    static QLabel* ueberschrift(const QString& text, QWidget* parent);
    // The sheet's one message line, hidden while empty.
    MessageBar* meldung() const { return m_meldung; }

    void done(int ergebnis) override;

protected:
    // Takes the focus from the field being typed in, so that its save on
    // leaving runs; done() does it first, a sheet may before its own closing work.
    void feldVerlassen();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool festhalten(int ergebnis);

    QWidget* m_kopfRahmen;
    QWidget* m_kopfLinie;
    QLabel* m_titel;
    QLabel* m_untertitel;
    MessageBar* m_meldung;
    QVBoxLayout* m_inhalt;
    QHBoxLayout* m_kopf;
    QHBoxLayout* m_links;
    QHBoxLayout* m_rechts;
    bool m_verwirft = false; // closing other than by accepting discards what is typed
    bool m_genannt = false;  // a close was held once for unread text
};

} // namespace kx
