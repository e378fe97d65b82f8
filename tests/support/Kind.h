#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace kx::test {

// The one child of that type and object name below a widget. Missing or
// ambiguous names fail the test at the lookup instead of crashing later on a
// null pointer or quietly reaching the wrong widget.
template<class T> T* kind(const QObject& eltern, const char* name)
{
    const QList<T*> treffer = eltern.findChildren<T*>(QString::fromLatin1(name));
    if (treffer.size() != 1)
        throw std::logic_error(std::to_string(treffer.size()) + " Kinder namens \"" + name + "\" unter "
                               + eltern.metaObject()->className() + " \"" + eltern.objectName().toStdString()
                               + "\"");
    return treffer.front();
}

// The child when there is one (a widget made only when needed), null when
// there is none; more than one still fails.
template<class T> T* kindWennDa(const QObject& eltern, const char* name)
{
    if (eltern.findChildren<T*>(QString::fromLatin1(name)).isEmpty())
        return nullptr;
    return kind<T>(eltern, name);
}

// The same below a pointer (plain, QPointer or owning).
template<class T, class Zeiger>
    requires(!std::is_convertible_v<const Zeiger&, const QObject&>) && requires(const Zeiger& z) { *z; }
T* kind(const Zeiger& zeiger, const char* name)
{
    if (!zeiger)
        throw std::logic_error(std::string("kein Widget, in dem \"") + name + "\" zu suchen wäre");
    return kind<T>(*zeiger, name);
}

template<class T, class Zeiger>
    requires(!std::is_convertible_v<const Zeiger&, const QObject&>) && requires(const Zeiger& z) { *z; }
T* kindWennDa(const Zeiger& zeiger, const char* name)
{
    if (!zeiger)
        throw std::logic_error(std::string("kein Widget, in dem \"") + name + "\" zu suchen wäre");
    return kindWennDa<T>(*zeiger, name);
}

} // namespace kx::test
