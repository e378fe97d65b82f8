/*
 * Turns a firm's role into a display label and moves a firm to and from JSON. Labels are for
 * display only: the role texts for coding are declared apart from them in the header, so rewording
 * a label does not touch those.
 */
#include "model/ProjektFirma.h"

#include <QCoreApplication>

namespace kx {

QString ProjektFirma::uiLabel(Rolle rolle)
{
    switch (rolle) {
    case Rolle::auftraggeber: return QCoreApplication::translate("ProjektFirma", "Auftraggeber");
    case Rolle::generalunternehmer: return QCoreApplication::translate("ProjektFirma", "Generalunternehmer");
    case Rolle::partner: return QCoreApplication::translate("ProjektFirma", "Partner");
    case Rolle::subunternehmer: return QCoreApplication::translate("ProjektFirma", "Subunternehmer");
    // Apart from capital letters, the one label that differs from its case name.
    case Rolle::intern: return QCoreApplication::translate("ProjektFirma", "Eigene Firma");
    case Rolle::sonstige: return QCoreApplication::translate("ProjektFirma", "Sonstige");
    }
    // Reached only by a value outside the enum.
    return {};
}

bool fromJson(const JsonValue& v, ProjektFirma& f)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", f.id);
    r.read("name", f.name);
    r.read("rolle", f.rolle);
    r.read("notizen", f.notizen);
    return true;
}

void toJson(JsonWriter& w, const ProjektFirma& f)
{
    JsonObjectWriter o(w);
    o.write("id", f.id);
    o.write("name", f.name);
    o.write("rolle", f.rolle);
    o.write("notizen", f.notizen);
}

} // namespace kx
