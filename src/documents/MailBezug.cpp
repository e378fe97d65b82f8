/*
 * Builds a mail's origin line for display; sender and date are added independently, so with
 * neither the opening words stand alone.
 */
#include "documents/MailBezug.h"

#include "base/DateText.h"

#include <QCoreApplication>

namespace kx {

QString MailBezug::herkunft() const
{
    QString text = QCoreApplication::translate("MailBezug", "Aus Mail");
    if (!absender.isEmpty())
        text += QCoreApplication::translate("MailBezug", " von ") + absender;
    if (datum)
        text += QCoreApplication::translate("MailBezug", " am ") + DateText().abbreviatedDate(*datum);
    return text;
}

} // namespace kx
