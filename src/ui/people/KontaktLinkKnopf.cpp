/*
 * Turns the text of a contact field into an optional link and ties the button's visibility to it.
 * setText recomputes the link at each call, and a click runs oeffnen, which hands the stored link
 * to the desktop and emits a message when that fails.
 */
#include "ui/people/KontaktLinkKnopf.h"

#include "model/KontaktLink.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QDesktopServices>

namespace kx {

KontaktLinkKnopf::KontaktLinkKnopf(Art art, QWidget* parent)
    : QToolButton(parent), m_art(art)
{
    const QString symbol = art == Art::mail ? QStringLiteral("envelope.circle.fill") : QStringLiteral("phone.circle.fill");
    setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(20), Kit::colour(Kit::Role::accent, palette()),
                               devicePixelRatioF())));
    setIconSize(QSize(Kit::symbolPixels(20), Kit::symbolPixels(20)));
    setAutoRaise(true);
    setAccessibleName(art == Art::mail ? tr("E-Mail schreiben") : tr("Anrufen"));
    // Reads back the accessible name, so it has to follow that call.
    setToolTip(accessibleName());
    // Its place stays while hidden: the first valid address typed would
    // otherwise make the row taller and move the form under the cursor.
    QSizePolicy platz = sizePolicy();
    platz.setRetainSizeWhenHidden(true);
    setSizePolicy(platz);
    hide();
    connect(this, &QToolButton::clicked, this, &KontaktLinkKnopf::oeffnen);
}

// Hides QAbstractButton::setText, which is not virtual: a call through a QToolButton pointer would
// set the button's caption and leave the link alone.
void KontaktLinkKnopf::setText(const QString& text)
{
    m_ziel = m_art == Art::mail ? KontaktLink::mail(text) : KontaktLink::telefon(text);
    setVisible(m_ziel.has_value());
}

void KontaktLinkKnopf::oeffnen()
{
    if (!m_ziel)
        return;
    if (!QDesktopServices::openUrl(*m_ziel))
        Q_EMIT nichtGeoeffnet(m_art == Art::mail ? tr("Für E-Mail-Links ist kein Programm eingerichtet.")
                                                 : tr("Für Telefon-Links ist kein Programm eingerichtet."));
}

} // namespace kx
