/*
 * Supplies the German labels of a rule's triggers and actions, tells which actions affect status,
 * and codes a rule as JSON. The enum value is the index into a label table, so a table must follow
 * the declaration order of its enumeration. The stored text is the table entry itself, while the
 * UI label looks that entry up as a translation key, so rewording an entry also detaches its
 * translations.
 */
#include "model/Flow.h"

#include <QCoreApplication>

#include <iterator>

namespace kx {

namespace {

// One table per enumeration, in declaration order; the German text is also the translation key.
constexpr const char* aktionTexte[] = {
    QT_TRANSLATE_NOOP("Flow", "Benachrichtigung"),
    QT_TRANSLATE_NOOP("Flow", "Nachfass-Entwurf"),
    QT_TRANSLATE_NOOP("Flow", "KI-Analyse anstoßen"),
    QT_TRANSLATE_NOOP("Flow", "Wizard vorschlagen"),
    QT_TRANSLATE_NOOP("Flow", "Prüfaufgabe erzeugen"),
    QT_TRANSLATE_NOOP("Flow", "Aufgabe erzeugen"),
    QT_TRANSLATE_NOOP("Flow", "Status-Vorschlag"),
};

constexpr const char* triggerTexte[] = {
    QT_TRANSLATE_NOOP("Flow", "Aufgabe zur Abnahme ohne Prüfaufgabe"),
    QT_TRANSLATE_NOOP("Flow", "Frist überschritten"),
    QT_TRANSLATE_NOOP("Flow", "Externe still seit n AT"),
    QT_TRANSLATE_NOOP("Flow", "Aufgabe ohne Verantwortlichen"),
    QT_TRANSLATE_NOOP("Flow", "Gate-Kriterien erfüllt"),
    QT_TRANSLATE_NOOP("Flow", "Ratio unter Schwelle"),
};

// Only the lengths are compared: a missing label stops the build, but two swapped labels compile
// and show the wrong text.
static_assert(std::size(aktionTexte) == EnumCoding<Flow::Aktion>::values.size());
static_assert(std::size(triggerTexte) == EnumCoding<Flow::Trigger>::values.size());

} // namespace

QString Flow::text(Aktion aktion)
{
    return QString::fromUtf8(aktionTexte[std::size_t(aktion)]);
}

QString Flow::text(Trigger trigger)
{
    return QString::fromUtf8(triggerTexte[std::size_t(trigger)]);
}

QString Flow::uiLabel(Aktion aktion)
{
    return QCoreApplication::translate("Flow", aktionTexte[std::size_t(aktion)]);
}

QString Flow::uiLabel(Trigger trigger)
{
    return QCoreApplication::translate("Flow", triggerTexte[std::size_t(trigger)]);
}

bool Flow::statuswirksam(Aktion aktion)
{
    // An action not named here counts as not affecting status, so a new one that creates tasks
    // must be added.
    return aktion == Aktion::pruefTaskErzeugen || aktion == Aktion::taskErzeugen || aktion == Aktion::statusVorschlag;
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
    // Without a threshold no key is written, which keeps "use the default" distinct from a
    // threshold of 0.
    o.writeIfPresent("schwelle", f.schwelle);
}

} // namespace kx
