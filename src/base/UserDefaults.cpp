/*
 * Holds the settings in a map in memory, filled once from the JSON file by the constructor; the
 * getters read that map and do not go back to the disk. A setter that changes something updates
 * the map, rewrites the whole file through save() and then emits changed(). Two flags steer the
 * writing: m_damagedFile makes save() move an unreadable file away before a new one is written,
 * and m_unsaved makes the next setter call write again after a failure, even if its own value is
 * unchanged.
 */
#include "base/UserDefaults.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "base/SafePath.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cmath>
#include <memory>

namespace kx {

namespace {

// Hands out the owning pointer by reference, so that shared() can fill and resetShared() can empty
// the same static.
std::unique_ptr<UserDefaults>& sharedInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

QString sharedFilePath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/kontorix/defaults.json");
}

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// One element that is no string gives nothing for the whole array. An empty array gives an empty
// list, so it counts as a list of texts.
std::optional<QStringList> stringList(const JsonValue& array)
{
    QStringList list;
    for (const JsonValue& element : array.elements()) {
        auto text = element.toString();
        if (!text)
            return std::nullopt;
        list.append(*text);
    }
    return list;
}

} // namespace

UserDefaults& UserDefaults::shared()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<UserDefaults>(sharedFilePath());
    return *instance;
}

void UserDefaults::resetShared()
{
    // Destroys the instance, so references taken from shared() before this call must not be used
    // afterwards.
    sharedInstance().reset();
}

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    load();
}

void UserDefaults::load()
{
    // A missing file is no damage: the map stays empty, the getters give their fallbacks and the
    // first save creates the file.
    if (!QFileInfo::exists(m_filePath))
        return;
    const auto bytes = SafePath::readRegularFile(m_filePath);
    if (!bytes) {
        // The map stays empty here, so writing it straight over the file would lose the old
        // settings; the flag makes save() move that file away first.
        m_damagedFile = true;
        qWarning().noquote() << "Einstellungen nicht lesbar:" << m_filePath;
        return;
    }
    QString reason;
    const auto doc = JsonDocument::parse(*bytes, &reason);
    if (!doc || !doc->root().isObject()) {
        m_damagedFile = true;
        qWarning().noquote() << "Einstellungsdatei beschädigt:" << m_filePath << reason;
        return;
    }
    for (const auto& [key, value] : doc->root().members()) {
        // Starts as raw JSON text and is replaced only when the value fits a handled type. Null,
        // objects, mixed arrays and numbers too large for a double therefore keep their text and
        // writeFile() puts it back.
        Value v = RawJson{value.toJsonText()};
        switch (value.kind()) {
        case JsonValue::Kind::Bool: v = *value.toBool(); break;
        case JsonValue::Kind::Number:
            if (const auto d = value.toDouble()) // none for a number beyond any double
                v = *d;
            break;
        case JsonValue::Kind::String: v = *value.toString(); break;
        case JsonValue::Kind::Array:
            if (auto list = stringList(value))
                v = std::move(*list);
            break;
        default: break;
        }
        m_values.insert_or_assign(fromUtf8(key), std::move(v));
    }
}

template<class T> const T* UserDefaults::find(const QString& key) const
{
    const auto it = m_values.find(key);
    // A value of another type gives null just like a missing key, so the getters return the
    // fallback for both, while contains() still says true.
    return it == m_values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool UserDefaults::contains(const QString& key) const
{
    return m_values.count(key) > 0;
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const
{
    const bool* v = find<bool>(key);
    return v ? *v : fallback;
}

int UserDefaults::intValue(const QString& key, int fallback) const
{
    const double* v = find<double>(key);
    // The range is checked before the cast, since converting a double outside int is undefined. A
    // stored 2.0 gives 2; 2.5 and 3000000000 give the fallback.
    if (!v || std::trunc(*v) != *v || *v < double(INT_MIN) || *v > double(INT_MAX))
        return fallback;
    return int(*v);
}

double UserDefaults::doubleValue(const QString& key, double fallback) const
{
    const double* v = find<double>(key);
    return v ? *v : fallback;
}

QString UserDefaults::stringValue(const QString& key, const QString& fallback) const
{
    const QString* v = find<QString>(key);
    return v ? *v : fallback;
}

QStringList UserDefaults::stringListValue(const QString& key, const QStringList& fallback) const
{
    const QStringList* v = find<QStringList>(key);
    return v ? *v : fallback;
}

void UserDefaults::setBool(const QString& key, bool value)
{
    set(key, value);
}

// A double holds every 32-bit int exactly, so intValue() gives back the same number.
void UserDefaults::setInt(const QString& key, int value)
{
    set(key, double(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    // JSON has no form for these; storing one would make every later write fail.
    if (!std::isfinite(value)) {
        qWarning().noquote() << "Einstellung" << key << "nicht gesetzt: Zahl ist nicht endlich";
        return;
    }
    set(key, value);
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    set(key, value);
}

void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    set(key, value);
}

void UserDefaults::set(const QString& key, Value value)
{
    const auto it = m_values.find(key);
    // The comparison covers the type as well: a stored text "1" and the number 1 differ, so
    // replacing one by the other is a change.
    const bool changes = it == m_values.end() || it->second != value;
    if (changes)
        m_values.insert_or_assign(key, std::move(value));
    if (changes || m_unsaved)
        save();
    // Emitted after the save, even if that failed: the new value already holds in memory, and
    // lastError() tells a slot about the write.
    if (changes)
        Q_EMIT changed(key);
}

void UserDefaults::setStrings(const std::vector<std::pair<QString, QString>>& werte)
{
    QStringList geaendert;
    for (const auto& [key, value] : werte) {
        const Value neu(value);
        const auto it = m_values.find(key);
        if (it != m_values.end() && it->second == neu)
            continue;
        m_values.insert_or_assign(key, neu);
        geaendert.append(key);
    }
    if (!geaendert.isEmpty() || m_unsaved)
        save();
    // The signals wait until all values are stored, so a slot reacting to the first key already
    // reads the new values of the others.
    for (const QString& key : geaendert)
        Q_EMIT changed(key);
}

void UserDefaults::remove(const QString& key)
{
    const bool changes = m_values.erase(key) > 0;
    if (changes || m_unsaved)
        save();
    if (changes)
        Q_EMIT changed(key);
}

void UserDefaults::save()
{
    // Set before the first step that can fail, so both early returns leave it set for the next
    // attempt.
    m_unsaved = true;
    // This must come before writeFile(), which would otherwise write over the file that is to be
    // kept.
    if (m_damagedFile && !setDamagedFileAside())
        return;
    if (!writeFile())
        return;
    m_unsaved = false;
    m_lastError.clear();
}

void UserDefaults::fail(const QString& message)
{
    m_lastError = message;
    qWarning().noquote() << message;
}

bool UserDefaults::setDamagedFileAside()
{
    const QFileInfo info(m_filePath);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral(".beschaedigt-") + QString::number(Clock::now().toSecsSinceEpoch());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Moved whole, never copied: a FIFO there would hold the copy's read, and
    // a file that cannot be read can still move. Never onto another file.
    QString grund;
    // For defaults.json at second 1000, n = 1 gives defaults.beschaedigt-1000.json and n = 2 gives
    // defaults.beschaedigt-1000-2.json.
    const auto name = [&](int n) { return n == 1 ? stem + suffix : stem + QLatin1Char('-') + QString::number(n) + suffix; };
    // Gone meanwhile (ENOENT): nothing left to keep.
    if (SafePath::zumFreienNamen(m_filePath, name, &grund).has_value() || errno == ENOENT) {
        m_damagedFile = false;
        return true;
    }
    fail(tr("Die beschädigte Einstellungsdatei %1 konnte nicht beiseitegelegt werden; "
            "Änderungen werden nicht gesichert.")
             .arg(m_filePath));
    // The flag stays set, so nothing is written over the damaged file and the next save tries the
    // move again.
    return false;
}

bool UserDefaults::writeFile()
{
    JsonWriter w;
    w.beginObject();
    // The map is sorted by key, so the same settings are written in the same order each time.
    for (const auto& [key, value] : m_values) {
        w.key(key.toUtf8().toStdString());
        std::visit(
            [&w](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    w.boolean(v);
                else if constexpr (std::is_same_v<T, double>)
                    w.number(v);
                else if constexpr (std::is_same_v<T, QString>)
                    w.string(QStringView(v));
                else if constexpr (std::is_same_v<T, QStringList>) {
                    w.beginArray();
                    for (const QString& s : v)
                        w.string(QStringView(s));
                    w.endArray();
                } else
                    w.raw(std::string_view(v.text.constData(), size_t(v.text.size())));
            },
            value);
    }
    w.endObject();

    // Both places are filled by one arg() call with two values, so a "%2" inside the path is not
    // taken for the place of the reason.
    const QString failed = tr("Die Einstellungen konnten nicht in %1 gesichert werden: %2");
    // Checked before the folder or the file is touched, so a failure while building the JSON
    // leaves the disk as it was.
    if (w.failed()) {
        fail(failed.arg(m_filePath, w.failure()));
        return false;
    }
    const QString dir = QFileInfo(m_filePath).path();
    if (!QDir().mkpath(dir)) {
        fail(failed.arg(m_filePath, tr("Der Ordner %1 kann nicht angelegt werden.").arg(dir)));
        return false;
    }
    QString reason;
    if (!AtomicFile::write(m_filePath, w.takeBytes(), AtomicFile::Access::standard, &reason)) {
        fail(failed.arg(m_filePath, reason));
        return false;
    }
    return true;
}

} // namespace kx
