// The scan names the decisions it looks for, such as ordnerAnlegen(.
