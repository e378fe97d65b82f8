#include "ui/c/Fremd.h"
// Callers in reverse order, so that each pass reaches one level more.
void oben4() { oben3(); }
void oben3() { oben2(); }
void oben2() { oben1(); }
void oben1() { kiLauf(); }

void kiLauf()
{
    auto lauf = LLMClient().tiefe({.stufe = 0});
    eins();
    hilfe();
    fremdNur();
}

void eins() { zwei(); }
void zwei() { drei(); }
void drei()
{
    m_aufgabe->setStatus(Status::erledigt);
    vier();
}
void vier() { m_projekt.aufgaben.insert(m_projekt.aufgaben.end(), neu); }
void hilfe() { }

Tiefe::Tiefe()
{
    oben3();
    oben4();
}
