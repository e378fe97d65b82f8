#include "ui/kit/DatumFeld.h"

#include "ui/kit/Eingabeschutz.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

namespace {

void einrichten(QDateTimeEdit* feld, Uebernahme uebernahme)
{
    feld->setKeyboardTracking(uebernahme == Uebernahme::jeAenderung);
}

// Only a character typed over the whole text; the keys that move or step keep their ways.
void ueberGanzenText(QDateTimeEdit* feld, const QKeyEvent* taste)
{
    if (feld->sectionCount() < 2)
        return;
    const QString text = taste->text();
    const QLineEdit* zeile = feld->findChild<QLineEdit*>();
    if (zeile && !text.isEmpty() && text.front().isPrint() && zeile->hasSelectedText()
        && zeile->selectedText() == zeile->text())
        feld->setSelectedSection(feld->sectionAt(0));
}

} // namespace

DatumFeld::DatumFeld(Uebernahme uebernahme, QWidget* parent)
    : QDateEdit(parent)
{
    einrichten(this, uebernahme);
}

void DatumFeld::zeigen(const QDate& tag)
{
    Eingabeschutz::auffrischen(this, [this, tag] {
        if (date() != tag)
            setDate(tag);
    });
}

void DatumFeld::keyPressEvent(QKeyEvent* event)
{
    ueberGanzenText(this, event);
    QDateEdit::keyPressEvent(event);
}

ZeitpunktFeld::ZeitpunktFeld(Uebernahme uebernahme, QWidget* parent)
    : QDateTimeEdit(parent)
{
    einrichten(this, uebernahme);
}

void ZeitpunktFeld::zeigen(const QDateTime& wann)
{
    Eingabeschutz::auffrischen(this, [this, wann] {
        if (dateTime() != wann)
            setDateTime(wann);
    });
}

void ZeitpunktFeld::keyPressEvent(QKeyEvent* event)
{
    ueberGanzenText(this, event);
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace kx
