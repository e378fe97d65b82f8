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

QString ZahlFeld::zahlText(double wert, int nachkomma, const QLocale& locale, bool gruppiert)
{
    QLocale ohneGruppen = locale;
    ohneGruppen.setNumberOptions(gruppiert ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString s = ohneGruppen.toString(wert, 'f', nachkomma);
    const QString komma = ohneGruppen.decimalPoint();
    if (nachkomma > 0 && s.contains(komma)) {
        while (s.endsWith(ohneGruppen.zeroDigit()))
            s.chop(1);
        if (s.endsWith(komma))
            s.chop(komma.size());
    }
    return s;
}

ZahlFeld::Eingabe ZahlFeld::lesen(const QString& text, int nachkomma, const QLocale& locale)
{
    return ZahlText::lesen(text, locale, nachkomma == 0 ? ZahlText::Stellen::ganz : ZahlText::Stellen::bruch);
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
    const QString soll = m_wert ? zahlText(*m_wert, m_nachkomma, locale(), m_gruppiert) : QString();
    if (text() != soll)
        setText(soll);
}

void ZahlFeld::festlegen()
{
    // Left untouched, the field stores nothing: what it shows may be older than a refresh held back.
    const Eingabe e = lesen(text(), m_nachkomma, locale());
    if (Eingabeschutz::getippt(this) && e.gueltig && e.wert != m_wert) {
        m_wert = e.wert;
        Q_EMIT festgelegt(e.wert);
    }
    anzeigen();
    Eingabeschutz::gespeichert(this);
}

} // namespace kx
