#include "ui/meeting/AnalyseStand.h"

#include "base/JsonCoding.h"
#include "base/UserDefaults.h"

#include <QCryptographicHash>

namespace kx::AnalyseStand {

namespace {

QString schluessel(const QString& sessionId)
{
    return QStringLiteral("analyseStand.") + sessionId;
}

// The stored form of the analysis leaves out the ids of topics and action
// items, so the fingerprint survives a new reading of the meetings file.
QString fingerabdruck(const Analysis& analysis)
{
    const QByteArray json = encodeJson(analysis).value_or(QByteArray());
    return QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex());
}

} // namespace

void merken(const QString& sessionId, const Analysis& analysis)
{
    UserDefaults::shared().setString(schluessel(sessionId), fingerabdruck(analysis));
}

bool bearbeitet(const QString& sessionId, const Analysis& analysis)
{
    return UserDefaults::shared().stringValue(schluessel(sessionId)) != fingerabdruck(analysis);
}

} // namespace kx::AnalyseStand
