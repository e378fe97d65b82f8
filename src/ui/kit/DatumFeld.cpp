#include "ui/kit/DatumFeld.h"

#include "base/Clock.h"
#include "base/DatumLesen.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FeldHinweis.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

constexpr int gezeigteZeichen = 24;

// A key that writes into the text: a character, a deletion, a paste.
bool schreibt(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The typed text as a message quotes it: trimmed, and cut when long.
QString zitat(const QString& text)
{
    const QString t = text.simplified();
    return t.size() > gezeigteZeichen ? t.left(gezeigteZeichen - 1) + QChar(0x2026) : t;
}

QLineEdit* zeileVon(const QDateTimeEdit* feld)
{
    return feld->findChild<QLineEdit*>();
}

} // namespace

FreiesTippen::FreiesTippen(QDateTimeEdit* feld, Uebernahme uebernahme)
    : m_feld(feld)
    , m_uebernahme(uebernahme)
{
    feld->setKeyboardTracking(uebernahme == Uebernahme::jeAenderung);
}

bool FreiesTippen::taste(QKeyEvent* event)
{
    QLineEdit* zeile = zeileVon(m_feld);
    if (!zeile)
        return false;
    if (!m_aktiv) {
        if (!schreibt(event))
            return false;
        // Typing from the start (all selected, or the first part as the field selects it on entry) replaces the whole text.
        if (zeile->hasSelectedText() && zeile->selectionStart() == 0)
            zeile->selectAll();
        m_aktiv = true;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!uebernehmen()) {
            event->accept();
            return true;
        }
        zeile->selectAll();
        Q_EMIT m_feld->editingFinished();
        event->ignore(); // a dialog's default button still hears of it, as with Qt's field
        return true;
    case Qt::Key_Escape:
        m_abgelehnt.clear();
        beenden();
        FeldHinweis::verbergen(m_feld);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Stepping starts from the typed value, or from the one shown when it is none.
        if (!uebernehmen())
            beenden();
        return false;
    default:
        break;
    }
    // The line takes the key as a plain text field does; the date field's own
    // handling of its parts hears nothing of it until the text is taken.
    {
        const QSignalBlocker still(zeile);
        zeile->event(event);
    }
    if (m_uebernahme == Uebernahme::jeAenderung) {
        if (const Gelesen g = lesen(); g.wann && *g.wann != m_feld->dateTime()) {
            const QString text = zeile->text();
            const int pos = zeile->cursorPosition();
            m_feld->setDateTime(*g.wann);
            const QSignalBlocker still(zeile);
            zeile->setText(text);
            zeile->setCursorPosition(pos);
        }
    }
    return true;
}

void FreiesTippen::verlassen()
{
    if (m_aktiv && !uebernehmen()) {
        m_abgelehnt = zeileVon(m_feld)->text().trimmed();
        beenden();
    }
}

int FreiesTippen::mehrBreite() const
{
    const QString format = m_feld->displayFormat();
    if (!format.contains(u"yy"_s) || format.contains(u"yyyy"_s))
        return 0;
    return m_feld->fontMetrics().horizontalAdvance(u"20"_s);
}

QString FreiesTippen::ungelesen() const
{
    if (m_aktiv && !lesen().wann)
        return zeileVon(m_feld)->text().trimmed();
    return m_aktiv ? QString() : m_abgelehnt;
}

void FreiesTippen::ungelesenZeigen()
{
    const QString getippt = ungelesen();
    QLineEdit* zeile = zeileVon(m_feld);
    if (getippt.isEmpty() || !zeile)
        return;
    m_abgelehnt.clear();
    m_feld->setFocus(Qt::OtherFocusReason);
    m_aktiv = true;
    {
        const QSignalBlocker still(zeile);
        zeile->setText(getippt);
    }
    FeldHinweis::zeigen(m_feld, lesen().meldung);
}

void FreiesTippen::beenden()
{
    m_aktiv = false;
    // Shows the value again; the same value sends no change.
    m_feld->setDateTime(m_feld->dateTime());
}

bool FreiesTippen::uebernehmen()
{
    const Gelesen g = lesen();
    if (!g.wann) {
        FeldHinweis::zeigen(m_feld, g.meldung);
        return false;
    }
    m_aktiv = false;
    m_abgelehnt.clear();
    FeldHinweis::verbergen(m_feld);
    // Also the same value: the field then shows it in its own form again.
    m_feld->setDateTime(*g.wann);
    return true;
}

FreiesTippen::Gelesen FreiesTippen::lesen() const
{
    const QString text = zeileVon(m_feld)->text();
    const QLocale locale = m_feld->locale();
    const QDate heute = Clock::now().toLocalTime().date();
    const QDateTime von = m_feld->minimumDateTime();
    const QDateTime bis = m_feld->maximumDateTime();
    const auto teile = m_feld->displayedSections();
    const bool mitTag = teile & QDateTimeEdit::DateSections_Mask;
    const bool mitZeit = teile & QDateTimeEdit::TimeSections_Mask;
    QDateTime wann = m_feld->dateTime();
    DatumLesen::Stand stand = DatumLesen::Stand::unlesbar;
    if (mitTag && mitZeit) {
        const DatumLesen::Zeitpunkt p = DatumLesen::zeitpunkt(text, locale, heute, von.date(), bis.date());
        stand = p.stand;
        wann.setDate(p.tag);
        if (p.zeit.isValid())
            wann.setTime(p.zeit);
    } else if (mitTag) {
        const DatumLesen::Datum d = DatumLesen::datum(text, locale, heute, von.date(), bis.date());
        stand = d.stand;
        wann.setDate(d.tag);
    } else if (const auto zeit = DatumLesen::uhrzeit(text, locale)) {
        stand = DatumLesen::Stand::gelesen;
        wann.setTime(*zeit);
    }
    if (stand == DatumLesen::Stand::gelesen && (wann < von || wann > bis))
        return {std::nullopt, ausserhalbText(locale.toString(wann, m_feld->displayFormat()), von, bis)};
    switch (stand) {
    case DatumLesen::Stand::gelesen:
        return {wann, {}};
    case DatumLesen::Stand::ausserhalb:
        return {std::nullopt, ausserhalbText(text, von, bis)};
    case DatumLesen::Stand::unlesbar:
        break;
    }
    const QString art = mitTag && mitZeit ? QCoreApplication::translate("DatumFeld", "„%1“ ist kein Zeitpunkt — z. B. %2")
                        : mitTag          ? QCoreApplication::translate("DatumFeld", "„%1“ ist kein Datum — z. B. %2")
                                          : QCoreApplication::translate("DatumFeld", "„%1“ ist keine Uhrzeit — z. B. %2");
    return {std::nullopt, art.arg(zitat(text), beispiel())};
}

QString FreiesTippen::beispiel() const
{
    const QDateTime jetzt = Clock::now().toLocalTime();
    return m_feld->locale().toString(QDateTime(jetzt.date(), QTime(16, 15)), m_feld->displayFormat());
}

QString FreiesTippen::ausserhalbText(const QString& getippt, const QDateTime& von, const QDateTime& bis) const
{
    const QLocale locale = m_feld->locale();
    return QCoreApplication::translate("DatumFeld", "„%1“ liegt nicht zwischen %2 und %3")
        .arg(zitat(getippt), locale.toString(von, m_feld->displayFormat()), locale.toString(bis, m_feld->displayFormat()));
}

DatumFeld::DatumFeld(Uebernahme uebernahme, QWidget* parent)
    : QDateEdit(parent)
    , m_tippen(this, uebernahme)
{
    // The interface language's short date, as every date text of the program.
    setDisplayFormat(locale().dateFormat(QLocale::ShortFormat));
}

void DatumFeld::zeigen(const QDate& tag)
{
    Eingabeschutz::auffrischen(this, [this, tag] {
        if (date() != tag)
            setDate(tag);
    });
}

QSize DatumFeld::sizeHint() const
{
    return QDateEdit::sizeHint() + QSize(m_tippen.mehrBreite(), 0);
}

QSize DatumFeld::minimumSizeHint() const
{
    return QDateEdit::minimumSizeHint() + QSize(m_tippen.mehrBreite(), 0);
}

QValidator::State DatumFeld::validate(QString& text, int& pos) const
{
    // While typed, any text waits to be read whole.
    return m_tippen.aktiv() ? QValidator::Intermediate : QDateEdit::validate(text, pos);
}

void DatumFeld::keyPressEvent(QKeyEvent* event)
{
    if (!m_tippen.taste(event))
        QDateEdit::keyPressEvent(event);
}

void DatumFeld::focusOutEvent(QFocusEvent* event)
{
    m_tippen.verlassen();
    QDateEdit::focusOutEvent(event);
}

bool DatumFeld::focusNextPrevChild(bool next)
{
    // While typed, Tab leaves the field (taking the text) instead of moving among its parts.
    return m_tippen.aktiv() ? QWidget::focusNextPrevChild(next) : QDateEdit::focusNextPrevChild(next);
}

ZeitpunktFeld::ZeitpunktFeld(Uebernahme uebernahme, QWidget* parent)
    : QDateTimeEdit(parent)
    , m_tippen(this, uebernahme)
{
}

void ZeitpunktFeld::zeigen(const QDateTime& wann)
{
    Eingabeschutz::auffrischen(this, [this, wann] {
        if (dateTime() != wann)
            setDateTime(wann);
    });
}

void ZeitpunktFeld::ausserhalbMelden(const QDateTime& von, const QDateTime& bis)
{
    FeldHinweis::zeigen(this, m_tippen.ausserhalbText(text(), von, bis));
}

QSize ZeitpunktFeld::sizeHint() const
{
    return QDateTimeEdit::sizeHint() + QSize(m_tippen.mehrBreite(), 0);
}

QSize ZeitpunktFeld::minimumSizeHint() const
{
    return QDateTimeEdit::minimumSizeHint() + QSize(m_tippen.mehrBreite(), 0);
}

QValidator::State ZeitpunktFeld::validate(QString& text, int& pos) const
{
    return m_tippen.aktiv() ? QValidator::Intermediate : QDateTimeEdit::validate(text, pos);
}

void ZeitpunktFeld::keyPressEvent(QKeyEvent* event)
{
    if (!m_tippen.taste(event))
        QDateTimeEdit::keyPressEvent(event);
}

void ZeitpunktFeld::focusOutEvent(QFocusEvent* event)
{
    m_tippen.verlassen();
    QDateTimeEdit::focusOutEvent(event);
}

bool ZeitpunktFeld::focusNextPrevChild(bool next)
{
    // While typed, Tab leaves the field (taking the text) instead of moving among its parts.
    return m_tippen.aktiv() ? QWidget::focusNextPrevChild(next) : QDateTimeEdit::focusNextPrevChild(next);
}

} // namespace kx
