#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

namespace kx {

// One entry of a project's history: a rule hit or an applied wizard.
struct FlowLauf {
    QUuid id;
    QUuid flowId; // the rule that fired, or an id the wizard supplies
    QString flowName;
    Date zeit;
    QString ausloeser;
    QString ergebnis;
    bool alsVorschlag = true; // waiting for the project lead rather than done

    bool operator==(const FlowLauf&) const = default;
};

bool fromJson(const JsonValue& v, FlowLauf& l);
void toJson(JsonWriter& w, const FlowLauf& l);

} // namespace kx
