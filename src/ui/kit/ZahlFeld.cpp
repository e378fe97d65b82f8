#include "ui/kit/ZahlFeld.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FeldHinweis.h"

#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// A currency may also stand before the amount, as English writes it ("€850").
const QStringList& waehrung()
{
    static const QStringList woerter = {u"€"_s, u"EUR"_s, u"Euro"_s, u"Euros"_s};
    return woerter;
}

// The words that name one unit, in both languages and the short and long
// forms people type: a field in hours also reads "1,5 Std." and "1.5 hrs".
const QList<QStringList>& gleichbedeutend()
{
    static const QList<QStringList> gruppen = {
        {u"h"_s, u"Std"_s, u"Std."_s, u"Stunde"_s, u"Stunden"_s, u"hr"_s, u"hr."_s, u"hrs"_s, u"hrs."_s, u"hour"_s,
         u"hours"_s},
        {u"Tg"_s, u"Tg."_s, u"Tag"_s, u"Tage"_s, u"d"_s, u"day"_s, u"days"_s},
        {u"PT"_s, u"PD"_s},
        // Working days are not calendar days: "5 Tage" is no figure of them.
        {u"AT"_s, u"Arbeitstag"_s, u"Arbeitstage"_s, u"WD"_s, u"working day"_s, u"working days"_s, u"workday"_s,
         u"workdays"_s},
        {u"je Woche"_s, u"pro Woche"_s, u"/Woche"_s, u"per week"_s, u"a week"_s, u"/week"_s},
        {u"%"_s, u"Prozent"_s, u"percent"_s, u"per cent"_s},
        waehrung(),
    };
    return gruppen;
}

} // namespace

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

void ZahlFeld::setBereich(double von, double bis)
{
    m_bereich = {von, bis};
}

void ZahlFeld::anzeigen()
{
    const QString soll = m_wert ? ZahlText::kurz(*m_wert, m_nachkomma, locale(), m_gruppiert) : QString();
    if (text() != soll)
        setText(soll);
}

void ZahlFeld::setStunden()
{
    m_stunden = true;
}

void ZahlFeld::setEinheiten(const QStringList& einheiten)
{
    // Each unit with its other words, and a rate's ("€/PT") with its currency's.
    m_einheiten.clear();
    for (const QString& einheit : einheiten)
        for (const QString& teil : {einheit, einheit.section(u'/', 0, 0)}) {
            m_einheiten << teil;
            for (const QStringList& gruppe : gleichbedeutend())
                if (gruppe.contains(teil, Qt::CaseInsensitive))
                    m_einheiten << gruppe;
        }
    m_einheiten.removeAll(QString());
    m_einheiten.removeDuplicates();
    // The longest first: "3 Tage" is read away as "Tage", not cut after "Tag".
    std::ranges::stable_sort(m_einheiten, std::greater{}, &QString::size);
}

ZahlText::Eingabe ZahlFeld::gelesen(const QString& text) const
{
    return ZahlText::lesen(ohneEinheit(text), locale(), stellen());
}

bool ZahlFeld::koennteLesen(const QString& text) const
{
    // The rest of a unit begun at the end, then digits still to come.
    const QString t = text.trimmed();
    QStringList einheitRest = {QString()};
    for (const QString& einheit : m_einheiten)
        for (qsizetype n = 1; n < einheit.size(); ++n)
            if (t.endsWith(einheit.left(n), Qt::CaseInsensitive))
                einheitRest << einheit.mid(n);
    for (const QString& rest : std::as_const(einheitRest))
        for (const QString& ziffern : {u""_s, u"0"_s, u"00"_s, u"000"_s})
            if (gelesen(t + rest + ziffern).gueltig)
                return true;
    return false;
}

QString ZahlFeld::ohneEinheit(const QString& text) const
{
    QString t = text.trimmed();
    for (const QString& einheit : m_einheiten) {
        // A whole word only: the "d" of days is not the end of "3 Std".
        const qsizetype rest = t.size() - einheit.size();
        QString zahl;
        if (t.endsWith(einheit, Qt::CaseInsensitive) && rest > 0 && !t[rest - 1].isLetter())
            zahl = t.left(rest).trimmed();
        else if (waehrung().contains(einheit, Qt::CaseInsensitive) && t.startsWith(einheit, Qt::CaseInsensitive) && rest > 0
                 && !t[einheit.size()].isLetter())
            zahl = t.mid(einheit.size()).trimmed();
        if (!zahl.isEmpty()) { // the unit alone is no number
            t = zahl;
            break;
        }
    }
    // Whole amounts as prices write them: "850,-" and "850,–" are 850.
    const bool betrag = std::ranges::any_of(m_einheiten, [](const QString& e) { return waehrung().contains(e, Qt::CaseInsensitive); });
    for (const QChar strich : {QChar(u'-'), QChar(0x2013)})
        if (betrag && t.size() > 2 && t.endsWith(locale().decimalPoint() + strich))
            return t.chopped(1 + locale().decimalPoint().size());
    return t;
}

ZahlText::Stellen ZahlFeld::stellen() const
{
    if (m_stunden)
        return ZahlText::Stellen::stunden;
    return m_nachkomma == 0 ? ZahlText::Stellen::ganz : ZahlText::Stellen::bruch;
}

bool ZahlFeld::liest() const
{
    const ZahlText::Eingabe e = gelesen(text());
    return e.gueltig && (!e.wert || !m_bereich || (*e.wert >= m_bereich->first && *e.wert <= m_bereich->second));
}

QString ZahlFeld::meldung(const QString& getippt) const
{
    if (m_bereich && gelesen(getippt).gueltig)
        return tr("„%1“ liegt nicht zwischen %2 und %3")
            .arg(getippt.trimmed(), ZahlText::kurz(m_bereich->first, m_nachkomma, locale()),
                 ZahlText::kurz(m_bereich->second, m_nachkomma, locale()));
    return keineZahl(ohneEinheit(getippt), locale(), m_nachkomma);
}

void ZahlFeld::festlegen()
{
    const ZahlText::Eingabe e = gelesen(text());
    if (!liest()) {
        FeldHinweis::zeigen(this, meldung(text()));
        if (!hasFocus()) {
            m_abgelehnt = text().trimmed();
            anzeigen();
        }
        return;
    }
    m_abgelehnt.clear();
    FeldHinweis::verbergen(this);
    // Left untouched, the field stores nothing: what it shows may be older than a refresh held back.
    if (Eingabeschutz::getippt(this) && e.wert != m_wert) {
        m_wert = e.wert;
        Q_EMIT festgelegt(e.wert);
    }
    anzeigen();
    Eingabeschutz::gespeichert(this);
}

void ZahlFeld::keyPressEvent(QKeyEvent* event)
{
    // Return on text that is no number is answered here and goes no further:
    // a sheet's default button would act on the old value.
    const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (eingabe && !liest()) {
        festlegen();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ZahlFeld::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Refused on Return and left unchanged since: the stored value shows again.
    if (!liest()) {
        m_abgelehnt = text().trimmed();
        anzeigen();
    }
}

bool ZahlFeld::focusNextPrevChild(bool next)
{
    const bool weiter = QLineEdit::focusNextPrevChild(next);
    // The window's only Tab stop keeps the focus and sends no editingFinished: Tab stores all the same.
    if (hasFocus())
        festlegen();
    return weiter;
}

QString ZahlFeld::ungelesen() const
{
    return liest() ? m_abgelehnt : text().trimmed();
}

void ZahlFeld::ungelesenZeigen()
{
    const QString getippt = ungelesen();
    m_abgelehnt.clear();
    setFocus(Qt::OtherFocusReason);
    if (text() != getippt)
        setText(getippt);
    FeldHinweis::zeigen(this, meldung(getippt));
}

QString ZahlFeld::keineZahl(const QString& text, const QLocale& locale, int nachkomma)
{
    // The number meant, when the text reads as one under the other language's separators.
    const QLocale andere = locale.decimalPoint() == u',' ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                          : QLocale(QLocale::German, QLocale::Germany);
    const ZahlText::Eingabe gemeint =
        ZahlText::lesen(text, andere, nachkomma == 0 ? ZahlText::Stellen::ganz : ZahlText::Stellen::bruch);
    const QString getippt = text.trimmed();
    // A fraction where only whole numbers count is a number all the same.
    if (nachkomma == 0) {
        const ZahlText::Eingabe bruch = ZahlText::lesen(text, locale, ZahlText::Stellen::bruch);
        if (bruch.wert && *bruch.wert != std::trunc(*bruch.wert))
            return tr("„%1“ ist keine ganze Zahl").arg(getippt);
    }
    if (gemeint.gueltig && gemeint.wert)
        return tr("„%1“ ist hier keine Zahl — schreibe %2")
            .arg(getippt, ZahlText::kurz(*gemeint.wert, nachkomma, locale));
    return tr("„%1“ ist keine Zahl").arg(getippt);
}

} // namespace kx
