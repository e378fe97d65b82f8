#include "ui/people/VerlinkterText.h"

#include "model/KontaktLink.h"
#include "ui/kit/Kit.h"
#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"

#include <QDesktopServices>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>

namespace kx {

namespace {

qint64 s_textLayouts = 0;

// Escaped text with its line breaks kept.
QString sichtbar(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QChar(u'\n'), QStringLiteral("<br>"));
    html.replace(QChar(u'\r'), QStringLiteral("<br>"));
    html.replace(QChar(QChar::LineSeparator), QStringLiteral("<br>"));
    html.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("<br>"));
    return html;
}

} // namespace

VerlinkterText::VerlinkterText(PersonLinkKontext& kontext, QWidget* parent)
    : QLabel(parent), m_kontext(kontext)
{
    QLabel::setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &VerlinkterText::linkAktivieren);
    connect(&m_kontext, &PersonLinkKontext::geaendert, this, &VerlinkterText::verlinken);
}

void VerlinkterText::setText(const QString& text)
{
    m_text = text;
    verlinken();
}

void VerlinkterText::verlinken()
{
    m_muster = m_kontext.muster();
    m_verweise = m_muster->verweise(m_text);
    // A project change sets the same text again: the label keeps its layout.
    const QString neu = html(m_text, m_verweise, Kit::colour(Kit::Role::accent, palette()));
    if (neu == QLabel::text())
        return;
    hoehenVergessen();
    QLabel::setText(neu);
}

int VerlinkterText::heightForWidth(int breite) const
{
    const auto bekannt = std::find_if(m_hoehen.begin(), m_hoehen.begin() + qsizetype(m_hoehenAnzahl),
                                      [&](const auto& h) { return h.first == breite; });
    if (bekannt != m_hoehen.begin() + qsizetype(m_hoehenAnzahl))
        return bekannt->second;
    return hoeheLegen(breite);
}

int VerlinkterText::hoeheLegen(int breite) const
{
    // The label lays the whole text out again for each question, and the
    // nested layouts of a screen ask the same few widths again and again.
    ++s_textLayouts;
    const int hoehe = QLabel::heightForWidth(breite);
    std::move_backward(m_hoehen.begin(), m_hoehen.end() - 1, m_hoehen.end());
    m_hoehen.front() = {breite, hoehe};
    m_hoehenAnzahl = std::min(m_hoehenAnzahl + 1, m_hoehen.size());
    return hoehe;
}

void VerlinkterText::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    // A question to the label lays its text out at the new size first. With
    // the heights known that question may not come, and the paint would lay
    // it out, asking from within for a second paint.
    if (isVisible())
        hoeheLegen(width());
}

bool VerlinkterText::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        hoehenVergessen();
        break;
    default:
        break;
    }
    return QLabel::event(e);
}

void VerlinkterText::hoehenVergessen()
{
    m_hoehenAnzahl = 0;
}

qint64 VerlinkterText::textLayouts()
{
    return s_textLayouts;
}

QString VerlinkterText::html(const QString& text, const std::vector<PersonLinker::Verweis>& verweise, const QColor& farbe)
{
    // white-space: pre-wrap keeps runs of blanks as written.
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap;\">");
    qsizetype stelle = 0;
    for (const PersonLinker::Verweis& v : verweise) {
        html += sichtbar(text.mid(stelle, v.start - stelle));
        html += QStringLiteral("<a href=\"person://match/%1\" style=\"color: %2; text-decoration: none;\">")
                    .arg(v.nummer)
                    .arg(farbe.name());
        html += sichtbar(text.mid(v.start, v.laenge)) + QStringLiteral("</a>");
        stelle = v.start + v.laenge;
    }
    html += sichtbar(text.mid(stelle)) + QStringLiteral("</span>");
    return html;
}

bool VerlinkterText::linkAktivieren(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (schema == u"person") {
        const QString nummerText = url.path().section(u'/', -1);
        bool ok = !nummerText.isEmpty()
            && std::all_of(nummerText.begin(), nummerText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qint64 nummer = ok ? nummerText.toLongLong(&ok) : -1;
        const auto kandidat = ok && m_muster ? m_muster->kandidat(nummer) : std::nullopt;
        if (!kandidat)
            return false;
        if (m_karte)
            m_karte->close();
        m_karte = m_kontext.karteOeffnen(*kandidat, window());
        return true;
    }
    if (schema == u"http" || schema == u"https")
        return url.isValid() && QDesktopServices::openUrl(url);
    if (schema == u"mailto") {
        const auto mail = KontaktLink::mail(url.path());
        return mail && url.query().isEmpty() && QDesktopServices::openUrl(*mail);
    }
    return false;
}

} // namespace kx
