/*
 * Opens an address through the desktop and turns a failure into a text that names the address as
 * it was tried.
 */
#include "ui/kit/Oeffner.h"

#include "base/Isoliert.h"
#include "ui/kit/PfadText.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace kx::Kit {

std::optional<QString> imDesktopOeffnen(const QUrl& adresse)
{
    QUrl sicher = adresse;
    if (sicher.scheme().compare(QStringLiteral("mailto"), Qt::CaseInsensitive) == 0) {
        // A null QString removes the query altogether, where an empty one would leave a bare
        // question mark.
        sicher.setQuery(QString());
        sicher.setFragment(QString());
    }
    if (QDesktopServices::openUrl(sicher))
        return std::nullopt;
    return QCoreApplication::translate("Oeffner", "Kein Programm konnte „%1“ öffnen.").arg(adressText(sicher));
}

QString adressText(const QUrl& adresse)
{
    return isoliert(umbrechbarerPfad(adresse.isLocalFile() ? adresse.toLocalFile() : adresse.toDisplayString()));
}

} // namespace kx::Kit
