#pragma once

#include <QString>

#include <ostream>

// Test failures print texts readably.
static inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
