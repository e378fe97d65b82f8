#include "ui/kit/GanzzahlFeld.h"

#include "base/ZahlText.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace kx {

GanzzahlFeld::GanzzahlFeld(QWidget* parent)
    : QSpinBox(parent)
{
    // Typed digits count once read whole: "8," must not leave 8 behind.
    setKeyboardTracking(false);
}

QValidator::State GanzzahlFeld::validate(QString& text, int& pos) const
{
    // Any text waits to be read whole, instead of keys being refused or
    // taken out (Qt's own reading drops a space typed after the number).
    QString kopie = text;
    int stelle = pos;
    const QValidator::State stand = QSpinBox::validate(kopie, stelle);
    return stand == QValidator::Invalid || kopie != text ? QValidator::Intermediate : stand;
}

QString GanzzahlFeld::ohneEinheit() const
{
    // The unit it shows, typed after the number as well, is read away: "10 Wochen" before " Wochen".
    QString t = cleanText().trimmed();
    const QString einheit = suffix().trimmed();
    if (!einheit.isEmpty() && t.endsWith(einheit, Qt::CaseInsensitive) && t.size() > einheit.size())
        t = t.chopped(einheit.size()).trimmed();
    return t;
}

QString GanzzahlFeld::meldung(const QString& getippt) const
{
    if (getippt.isEmpty())
        return tr("Leer gelassen — es bleibt bei %1").arg(value());
    const ZahlText::Eingabe e = ZahlText::lesen(getippt, locale(), ZahlText::Stellen::ganz);
    if (e.gueltig && e.wert)
        return tr("„%1“ liegt nicht zwischen %2 und %3").arg(getippt).arg(minimum()).arg(maximum());
    return ZahlFeld::keineZahl(getippt, locale(), 0);
}

bool GanzzahlFeld::lesen()
{
    const QString getippt = ohneEinheit();
    const ZahlText::Eingabe e = ZahlText::lesen(getippt, locale(), ZahlText::Stellen::ganz);
    if (!e.gueltig || !e.wert || *e.wert < minimum() || *e.wert > maximum()) {
        FeldHinweis::zeigen(this, meldung(getippt));
        return false;
    }
    m_abgelehnt.clear();
    FeldHinweis::verbergen(this);
    setValue(int(std::lround(*e.wert)));
    return true;
}

void GanzzahlFeld::keyPressEvent(QKeyEvent* event)
{
    const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (eingabe && !lesen()) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void GanzzahlFeld::focusOutEvent(QFocusEvent* event)
{
    // The field then shows its value again; text that did not read is kept for a sheet to bring back.
    if (!lesen() && !ohneEinheit().isEmpty())
        m_abgelehnt = ohneEinheit();
    QSpinBox::focusOutEvent(event);
}

QString GanzzahlFeld::ungelesen() const
{
    if (!hasFocus())
        return m_abgelehnt;
    const QString getippt = ohneEinheit();
    const ZahlText::Eingabe e = ZahlText::lesen(getippt, locale(), ZahlText::Stellen::ganz);
    const bool liest = getippt.isEmpty() || (e.gueltig && e.wert && *e.wert >= minimum() && *e.wert <= maximum());
    return liest ? QString() : getippt;
}

void GanzzahlFeld::ungelesenZeigen()
{
    const QString getippt = ungelesen();
    m_abgelehnt.clear();
    setFocus(Qt::OtherFocusReason);
    lineEdit()->setText(prefix() + getippt + suffix());
    FeldHinweis::zeigen(this, meldung(getippt));
}

} // namespace kx
