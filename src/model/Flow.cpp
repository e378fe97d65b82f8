#include "model/Flow.h"

#include <QCoreApplication>

namespace kx {

QString Flow::uiLabel(Aktion aktion)
{
    switch (aktion) {
    case Aktion::benachrichtigung: return QCoreApplication::translate("Flow", "Benachrichtigung");
    case Aktion::nachfassEntwurf: return QCoreApplication::translate("Flow", "Nachfass-Entwurf");
    case Aktion::kiAnalyse: return QCoreApplication::translate("Flow", "KI-Analyse anstoßen");
    case Aktion::wizardVorschlagen: return QCoreApplication::translate("Flow", "Wizard vorschlagen");
    case Aktion::pruefTaskErzeugen: return QCoreApplication::translate("Flow", "Prüfaufgabe erzeugen");
    case Aktion::taskErzeugen: return QCoreApplication::translate("Flow", "Aufgabe erzeugen");
    case Aktion::statusVorschlag: return QCoreApplication::translate("Flow", "Status-Vorschlag");
    }
    return {};
}

bool fromJson(const JsonValue& v, Flow& f)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", f.id);
    r.read("name", f.name);
    r.read("aktiv", f.aktiv);
    r.read("trigger", f.trigger);
    r.read("aktion", f.aktion);
    r.read("modus", f.modus);
    r.read("schwelle", f.schwelle);
    return true;
}

void toJson(JsonWriter& w, const Flow& f)
{
    JsonObjectWriter o(w);
    o.write("id", f.id);
    o.write("name", f.name);
    o.write("aktiv", f.aktiv);
    o.write("trigger", f.trigger);
    o.write("aktion", f.aktion);
    o.write("modus", f.modus);
    o.writeIfPresent("schwelle", f.schwelle);
}

} // namespace kx
