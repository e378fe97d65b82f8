#pragma once

#include "base/UserDefaults.h"

#include <QString>
#include <QStringList>

namespace kx {

// One user default: its key, its type and the value it has while the user
// never set it. Each default is declared once, beside the code it belongs
// to, as an inline constant; screens read and write it only through it:
//
//   inline const UserDefault<bool> nachtragenOffen{"zeitNachtragenOffen", false};
//   if (nachtragenOffen.read(defaults)) ...
template<class T> struct UserDefault {
    QString key;
    T fallback;

    T read(const UserDefaults& defaults) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return defaults.boolValue(key, fallback);
        else if constexpr (std::is_same_v<T, int>)
            return defaults.intValue(key, fallback);
        else if constexpr (std::is_same_v<T, double>)
            return defaults.doubleValue(key, fallback);
        else if constexpr (std::is_same_v<T, QStringList>)
            return defaults.stringListValue(key, fallback);
        else
            return defaults.stringValue(key, fallback);
    }

    void write(UserDefaults& defaults, const T& value) const
    {
        if constexpr (std::is_same_v<T, bool>)
            defaults.setBool(key, value);
        else if constexpr (std::is_same_v<T, int>)
            defaults.setInt(key, value);
        else if constexpr (std::is_same_v<T, double>)
            defaults.setDouble(key, value);
        else if constexpr (std::is_same_v<T, QStringList>)
            defaults.setStringList(key, value);
        else
            defaults.setString(key, value);
    }

    void remove(UserDefaults& defaults) const { defaults.remove(key); }
};

} // namespace kx
