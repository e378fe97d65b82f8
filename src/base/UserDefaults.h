#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace kx {

// The user's settings: typed values in one JSON file under
// $XDG_CONFIG_HOME/kontorix/. Every window observes changed(key) so a
// setting changed in one place is followed everywhere.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The program's one instance (created on first use, file in the config folder).
    static UserDefaults& shared();
    // Drops the program's instance so the next shared() reads the file of
    // the config folder afresh (tests that switch the config folder).
    static void resetShared();

    // A separate instance over the given file (tests).
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);

    QString filePath() const { return m_filePath; }

    bool contains(const QString& key) const;
    bool boolValue(const QString& key, bool fallback) const;
    int intValue(const QString& key, int fallback) const;
    double doubleValue(const QString& key, double fallback) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    QStringList stringListValue(const QString& key, const QStringList& fallback = {}) const;

    void setBool(const QString& key, bool value);
    void setInt(const QString& key, int value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    // Sets several texts with one write of the file, so that they reach the
    // disk together or not at all, and then tells each change.
    void setStrings(const std::vector<std::pair<QString, QString>>& werte);
    void remove(const QString& key);

    // The last write failure, empty when the file is in step.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void changed(const QString& key);

private:
    // A value the program does not handle itself (null, object, mixed
    // array), kept as JSON text so a rewrite does not lose it.
    struct RawJson {
        QByteArray text;
        bool operator==(const RawJson&) const = default;
    };
    // Every number is held as a double: the file does not tell 2 from 2.0.
    using Value = std::variant<bool, double, QString, QStringList, RawJson>;

    template<class T> const T* find(const QString& key) const;
    void set(const QString& key, Value value);
    void load();
    void save();
    bool writeFile();
    bool setDamagedFileAside();
    void fail(const QString& message);

    QString m_filePath;
    std::map<QString, Value> m_values;
    QString m_lastError;
    bool m_damagedFile = false; // the file on disk could not be read; keep it
    bool m_unsaved = false;     // the last write failed
};

} // namespace kx
