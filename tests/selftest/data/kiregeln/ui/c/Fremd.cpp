// Both functions set the status to abgenommen; neither starts an LLM run.
void hilfe() { p.setStatus(id, Status::abgenommen); }
void fremdNur() { p.setStatus(id, Status::abgenommen); }
