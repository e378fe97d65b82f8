// Reads gates and participants, decides nothing.
QString Hinweis::text(const Project& p)
{
    if (p.gates.empty() || p.beteiligte.size() > 3)
        return {};
    return p.gates.front().freigegeben == true ? u"frei"_s : u"zu"_s;
}
