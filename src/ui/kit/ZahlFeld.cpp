#include "ui/kit/ZahlFeld.h"

#include "ui/kit/Eingabeschutz.h"

#include <QLocale>


namespace kx {

ZahlFeld::ZahlFeld(int nachkomma, const QString& platzhalter, QWidget* parent)
    : QLineEdit(parent), m_nachkomma(nachkomma)
{
    setPlaceholderText(platzhalter);
    connect(this, &QLineEdit::editingFinished, this, &ZahlFeld::festlegen);
}

void ZahlFeld::setWert(const std::optional<double>& wert)
{
    m_wert = wert;
    Eingabeschutz::auffrischen(this, [this] { anzeigen(); });
}

void ZahlFeld::setGruppiert(bool gruppiert)
{
    m_gruppiert = gruppiert;
    Eingabeschutz::auffrischen(this, [this] { anzeigen(); });
}

void ZahlFeld::anzeigen()
{
    const QString soll = m_wert ? ZahlText::kurz(*m_wert, m_nachkomma, locale(), m_gruppiert) : QString();
    if (text() != soll)
        setText(soll);
}

void ZahlFeld::festlegen()
{
    // Left untouched, the field stores nothing: what it shows may be older than a refresh held back.
    const ZahlText::Eingabe e = ZahlText::lesen(text(), locale(), m_nachkomma == 0 ? ZahlText::Stellen::ganz : ZahlText::Stellen::bruch);
    if (Eingabeschutz::getippt(this) && e.gueltig && e.wert != m_wert) {
        m_wert = e.wert;
        Q_EMIT festgelegt(e.wert);
    }
    anzeigen();
    Eingabeschutz::gespeichert(this);
}

} // namespace kx
