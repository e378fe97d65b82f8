QCoro::Task<> Anleger::uebernehmen(Project& p) const
{
    const auto antwort = co_await LLMClient().entwurf({.projekt = p});
    p.aufgaben.push_back(antwort.aufgabe);
}
