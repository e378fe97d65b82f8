#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kx::bench {

// A figure for printf's "%s", with a fixed number of decimals and always a
// point: the benches make a Qt application, which takes the user's locale.
QByteArray zahl(double wert, int nachkomma);

// A figure printed by a child process, read back; a text that is no figure
// ends the bench with exit code 1 and says which figure it was.
double zahlLesen(QByteArrayView text, const char* was);
// A whole number given on the command line, read the same strict way.
int anzahlLesen(QByteArrayView text, const char* was);

} // namespace kx::bench
